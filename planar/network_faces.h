// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "network_graph.h"

// The one face tracer: the dual of a network, the network given back from a typed dual, and
// every other caller that needs the faces of a planar embedding.
namespace dualcut::planar {

struct Faces {
    // For each face, its edges (indices) in walking order.
    std::vector<std::vector<std::size_t>> edges;
    // For each edge, the faces on its two sides; both the same for a bridge.
    std::vector<std::array<std::size_t, 2>> sides;
};

// The faces of a connected network's planar embedding.
Faces TraceFaces(const NetworkGraph& graph, const Embedding& embedding);

// The faces of a planar embedding of the connected multigraph on vertices 0..vertices−1 with
// these edges (no self-loops); empty when it has none.
std::optional<Faces> FacesOf(std::size_t vertices,
                             const std::vector<std::pair<std::size_t, std::size_t>>& edges);

}  // namespace dualcut::planar
