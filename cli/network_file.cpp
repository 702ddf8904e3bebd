// SPDX-License-Identifier: GPL-3.0-or-later

#include "network_file.h"

#include "refusal.h"
#include "text_files.h"

namespace dualcut::cli {

NetworkDual LoadNetworkDual(const std::string& path, char32_t separator, std::ostream& notes) {
    const std::string text = ReadInputFile(path);
    try {
        return planar::LoadNetworkDual(
            text, DisplayName(path), separator,
            [&notes](const std::string& note) { notes << "dualcut-cli: " << note << '\n'; });
    } catch (const planar::NetworkError& e) {
        throw Refusal(e.what());
    }
}

DualMatrices MatricesOf(const planar::DualGraph& dual, char32_t separator) {
    planar::DualTexts texts = planar::DualMatrixTexts(dual, separator);
    return {std::move(texts.adjacency), std::move(texts.weights)};
}

CellBlock FaceTable(const NetworkDual& networkDual) {
    return planar::FaceRows(networkDual);
}

}  // namespace dualcut::cli
