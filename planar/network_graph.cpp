// SPDX-License-Identifier: GPL-3.0-or-later

#include "network_graph.h"

namespace dualcut::planar {

NetworkGraph GraphOf(const Network& network) {
    NetworkGraph graph(network.vertices.size());
    for (std::size_t i = 0; i < network.edges.size(); ++i)
        boost::add_edge(network.edges[i].from, network.edges[i].to, i, graph);
    return graph;
}

}  // namespace dualcut::planar
