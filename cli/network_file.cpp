// SPDX-License-Identifier: GPL-3.0-or-later

#include "network_file.h"

#include "network_reader.h"
#include "numeric_text.h"
#include "refusal.h"
#include "text_files.h"

namespace dualcut::cli {

NetworkDual LoadNetworkDual(const std::string& path, char32_t separator, std::ostream& notes) {
    const std::string text = ReadInputFile(path);
    try {
        planar::Network network = planar::ReadNetwork(text, DisplayName(path), separator);
        for (const std::string& note : network.notes)
            notes << "dualcut-cli: " << note << '\n';
        planar::DualGraph dual = planar::DualOf(network);
        return {std::move(network), std::move(dual)};
    } catch (const planar::NetworkError& e) {
        throw Refusal(e.what());
    }
}

DualMatrices MatricesOf(const planar::DualGraph& dual, char32_t separator) {
    DualMatrices matrices;
    for (std::size_t i = 0; i < dual.order; ++i) {
        auto& adjacency = matrices.adjacency.emplace_back();
        auto& weights = matrices.weights.emplace_back();
        for (std::size_t j = 0; j < dual.order; ++j) {
            adjacency.push_back(IntToText(dual.Multiplicity(i, j)));
            weights.push_back(RealToText(dual.Weight(i, j), separator));
        }
    }
    return matrices;
}

CellBlock FaceTable(const NetworkDual& networkDual) {
    const planar::Network& network = networkDual.network;
    CellBlock table{{"face", "line", "from", "to"}};
    for (std::size_t face = 0; face < networkDual.dual.faces.size(); ++face) {
        for (const std::size_t index : networkDual.dual.faces[face]) {
            const planar::NetworkEdge& edge = network.edges[index];
            table.push_back({std::to_string(face + 1), std::to_string(edge.line),
                             network.vertices[edge.from], network.vertices[edge.to]});
        }
    }
    return table;
}

}  // namespace dualcut::cli
