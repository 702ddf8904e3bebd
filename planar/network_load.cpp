// SPDX-License-Identifier: GPL-3.0-or-later

#include "network_load.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "network_reader.h"
#include "numeric_text.h"

namespace dualcut::planar {

NetworkDual LoadNetworkDual(std::string_view text, const std::string& file, char32_t separator,
                            const NoteSink& notes, std::size_t maxFaces) {
    Network network = ReadNetwork(text, file, separator);
    if (notes) {
        for (const std::string& note : network.notes)
            notes(note);
    }
    DualGraph dual = DualOf(network, maxFaces);
    return {std::move(network), std::move(dual)};
}

NetworkDual LoadNetworkDualFile(const std::string& path, char32_t separator, const NoteSink& notes,
                                std::size_t maxFaces) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in.is_open()) text.assign(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) {
        throw NetworkError(path + ": cannot be read",
                           NetworkFault(NetworkProblem::kUnreadable, path));
    }
    return LoadNetworkDual(text, path, separator, notes, maxFaces);
}

DualTexts DualMatrixTexts(const DualGraph& dual, char32_t separator) {
    DualTexts texts;
    texts.adjacency.reserve(dual.order);
    texts.weights.reserve(dual.order);
    for (std::size_t i = 0; i < dual.order; ++i) {
        auto& adjacency = texts.adjacency.emplace_back();
        auto& weights = texts.weights.emplace_back();
        adjacency.reserve(dual.order);
        weights.reserve(dual.order);
        for (std::size_t j = 0; j < dual.order; ++j) {
            adjacency.push_back(IntToText(dual.Multiplicity(i, j)));
            weights.push_back(RealToText(dual.Weight(i, j), separator));
        }
    }
    return texts;
}

TextRows FaceRows(const NetworkDual& networkDual) {
    const Network& network = networkDual.network;
    TextRows rows{{"face", "line", "from", "to"}};
    for (std::size_t face = 0; face < networkDual.dual.faces.size(); ++face) {
        for (const std::size_t index : networkDual.dual.faces[face]) {
            const NetworkEdge& edge = network.edges[index];
            rows.push_back({std::to_string(face + 1), std::to_string(edge.line),
                            network.vertices[edge.from], network.vertices[edge.to]});
        }
    }
    return rows;
}

}  // namespace dualcut::planar
