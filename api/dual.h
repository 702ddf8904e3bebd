// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

#include "dual_graph.h"
#include "network.h"

// The dual of a planar network held in memory, as the matrices the window takes.
namespace dualcut {

struct DualResult {
    std::size_t order = 0;  // faces of the network, vertices of the dual
    // order × order, row by row: how many network edges two faces share, and their weight.
    std::vector<int> adjacency;
    std::vector<double> weights;
    // For each face, its network edges (indices into the network's edges) in walking order.
    std::vector<std::vector<std::size_t>> faces;
};

// Throws Refusal for a network that is not connected or not planar, has a bridge or unequal
// weights across the same two faces, or more than `maxFaces` faces.
DualResult Dual(const planar::Network& network, std::size_t maxFaces = planar::kMaxFaces);

}  // namespace dualcut
