// SPDX-License-Identifier: GPL-3.0-or-later

#include "network.h"

namespace dualcut::planar {

std::string ShownText(const std::string& text, std::size_t longest) {
    // Keeps every message short and on one line whatever bytes a file holds.
    std::string shown = text.size() > longest ? text.substr(0, longest - 3) + "..." : text;
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = '?';
    }
    return shown;
}

std::string ShownName(const std::string& name) {
    return ShownText(name, 40);
}

std::string ShownEdge(const Network& network, const NetworkEdge& edge) {
    return ShownName(network.vertices[edge.from]) + '-' + ShownName(network.vertices[edge.to]);
}

std::string WhereIs(const Network& network, const NetworkEdge& edge) {
    return network.HasLines() ? network.file + ':' + std::to_string(edge.line) : network.file;
}

}  // namespace dualcut::planar
