// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "network_graph.h"

namespace dualcut::planar {

struct Faces {
    // For each face, its network edges (indices) in walking order.
    std::vector<std::vector<std::size_t>> edges;
    // For each network edge, the faces on its two sides.
    std::vector<std::array<std::size_t, 2>> sides;
};

// The faces of a connected network's planar embedding.
Faces TraceFaces(const NetworkGraph& graph, const Embedding& embedding);

}  // namespace dualcut::planar
