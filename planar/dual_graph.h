// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

#include "network.h"

namespace dualcut::planar {

inline constexpr std::size_t kMaxFaces = 100;

// The dual of a planar network: one vertex per face, one edge across each network edge.
struct DualGraph {
    std::size_t order = 0;
    // Row by row, order × order: parallel edges between two faces, and their common weight.
    std::vector<int> multiplicity;
    std::vector<double> weight;
    // For each face, its network edges (indices into Network::edges) in walking order.
    std::vector<std::vector<std::size_t>> faces;

    int Multiplicity(std::size_t i, std::size_t j) const { return multiplicity[i * order + j]; }
    double Weight(std::size_t i, std::size_t j) const { return weight[i * order + j]; }
};

// The dual of the network's planar embedding. Throws NetworkError, in this order, when the
// network is not connected, not planar, has a bridge, has more than `maxFaces` faces, or has
// two edges between the same two faces with different weights (the weight matrix holds one
// weight per pair of faces).
DualGraph DualOf(const Network& network, std::size_t maxFaces = kMaxFaces);

}  // namespace dualcut::planar
