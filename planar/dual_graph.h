// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <limits>
#include <unordered_map>
#include <vector>

#include "network.h"
#include "network_faces.h"

namespace dualcut::planar {

// The most dual vertices the window's grids and the estimate take.
inline constexpr std::size_t kMaxFaces = 100;
inline constexpr std::size_t kAnyFaces = std::numeric_limits<std::size_t>::max();

// The dual of a planar network: one vertex per face, one edge across each network edge.
struct DualGraph {
    // The parallel dual edges between two faces a < b, and their common weight.
    struct Bundle {
        std::size_t a = 0;
        std::size_t b = 0;
        int multiplicity = 0;
        double weight = 0;
    };

    std::size_t order = 0;
    std::vector<Bundle> bundles;  // in order of their first network edge
    // For each face, its network edges (indices into Network::edges) in walking order.
    std::vector<std::vector<std::size_t>> faces;

    int Multiplicity(std::size_t i, std::size_t j) const {
        const Bundle* bundle = Find(i, j);
        return bundle ? bundle->multiplicity : 0;
    }
    double Weight(std::size_t i, std::size_t j) const {
        const Bundle* bundle = Find(i, j);
        return bundle ? bundle->weight : 0;
    }

    // Sparse, since a dual of any size has about as many bundles as the network has edges.
    std::unordered_map<std::size_t, std::size_t> index;  // a·order + b → bundles[…]

    const Bundle* Find(std::size_t i, std::size_t j) const {
        if (i > j) std::swap(i, j);
        const auto found = index.find(i * order + j);
        return found == index.end() ? nullptr : &bundles[found->second];
    }
};

// The dual of the network's planar embedding. Throws NetworkError, in this order, when the
// network is not connected, not planar, has bridges, has more than `maxFaces` faces, or has
// two edges between the same two faces with different weights (the weight matrix holds one
// weight per pair of faces).
DualGraph DualOf(const Network& network, std::size_t maxFaces = kMaxFaces);

// The same from the faces of the network's embedding already traced (a connected, planar
// network), without embedding it again.
DualGraph DualOf(const Network& network, const Faces& faces, std::size_t maxFaces = kMaxFaces);

}  // namespace dualcut::planar
