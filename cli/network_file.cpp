// SPDX-License-Identifier: GPL-3.0-or-later

#include "network_file.h"

#include "network_formats.h"
#include "refusal.h"
#include "text_files.h"

namespace dualcut::cli {

NetworkDual LoadNetworkDual(const std::string& path, char32_t separator, std::ostream& notes,
                            std::size_t maxFaces, planar::NetworkFormat format) {
    const std::string text = ReadInputFile(path);
    try {
        return planar::LoadNetworkDual(
            text, DisplayName(path), separator,
            [&notes](const std::string& note) { notes << "dualcut-cli: " << note << '\n'; },
            maxFaces, format);
    } catch (const planar::NetworkError& e) {
        throw Refusal(e.what());
    }
}

void AddInputFormatOption(CLI::App& app, planar::NetworkFormat& format) {
    app.add_option_function<std::string>(
           "--input-format",
           [&format](const std::string& name) {
               format = planar::FormatNamed(name).value_or(planar::NetworkFormat::kAuto);
           },
           "How to read the network: edges, graphml, gml or dot (default: by its extension, "
           ".graphml, .gml, .dot or .gv; an edge list otherwise)")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"edges", "graphml", "gml", "dot"}));
}

DualMatrices MatricesOf(const planar::DualGraph& dual, char32_t separator) {
    planar::DualTexts texts = planar::DualMatrixTexts(dual, separator);
    return {std::move(texts.adjacency), std::move(texts.weights)};
}

CellBlock FaceTable(const NetworkDual& networkDual) {
    return planar::FaceRows(networkDual);
}

}  // namespace dualcut::cli
