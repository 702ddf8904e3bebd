// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <sstream>
#include <string>

#include "network.h"

// What a reader makes of a text, down to names, order, attribute texts and positions, or its
// refusal: two readers of one format are held to the same result by comparing these.
namespace dualcut::planar {

template <typename Reader>
std::string NetworkOutcome(Reader read, const std::string& text, const std::string& file) {
    std::ostringstream out;
    out.precision(17);
    try {
        const Network network = read(text, file);
        for (std::size_t v = 0; v < network.vertices.size(); ++v)
            out << network.vertices[v] << " (" << network.x[v] << ", " << network.y[v] << ")\n";
        for (const NetworkEdge& e : network.edges)
            out << e.from << "-" << e.to << " " << e.weightText << " " << e.q.value_or(-1) << " "
                << e.rate.value_or(-1) << " " << e.line << "\n";
        for (const std::string& note : network.notes)
            out << note << "\n";
    } catch (const NetworkError& e) {
        out << "refused: " << e.what();
    }
    return out.str();
}

}  // namespace dualcut::planar
