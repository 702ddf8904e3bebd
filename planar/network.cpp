// SPDX-License-Identifier: GPL-3.0-or-later

#include "network.h"

namespace dualcut::planar {

std::string ShownName(const std::string& name) {
    // Keeps every message short and on one line whatever bytes a file holds.
    constexpr std::size_t kLongest = 40;
    std::string shown = name.size() > kLongest ? name.substr(0, kLongest - 3) + "..." : name;
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = '?';
    }
    return shown;
}

std::string ShownEdge(const Network& network, const NetworkEdge& edge) {
    return ShownName(network.vertices[edge.from]) + '-' + ShownName(network.vertices[edge.to]);
}

}  // namespace dualcut::planar
