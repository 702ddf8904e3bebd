// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <boost/graph/adjacency_list.hpp>
#include <cstddef>
#include <vector>

#include "network.h"

// The network as a Boost graph for the planarity test and the face walk.
namespace dualcut::planar {

// Each graph edge carries the index of its network edge.
using NetworkGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                          boost::property<boost::edge_index_t, std::size_t>>;
using GraphEdge = NetworkGraph::edge_descriptor;

// For each vertex, its edges in clockwise order.
using Embedding = std::vector<std::vector<GraphEdge>>;

NetworkGraph GraphOf(const Network& network);

}  // namespace dualcut::planar
