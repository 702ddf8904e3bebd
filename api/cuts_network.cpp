// SPDX-License-Identifier: GPL-3.0-or-later

#include "cuts_network.h"

#include <utility>

#include "network_checks.h"
#include "network_graph.h"

namespace dualcut {

NetworkWithDual WithSparseDual(planar::Network network) {
    const planar::NetworkGraph graph = planar::GraphOf(network);
    planar::CheckConnected(network, graph);
    NetworkWithDual result;
    result.faces = planar::TraceFaces(graph, planar::EmbedPlanar(network, graph));
    result.dual.vertices = result.faces.edges.size();
    result.dual.edges.reserve(network.edges.size());
    for (std::size_t i = 0; i < network.edges.size(); ++i) {
        const auto [a, b] = result.faces.sides[i];
        result.dual.edges.push_back({a, b, network.edges[i].weight});
    }
    result.network = std::move(network);
    return result;
}

}  // namespace dualcut
