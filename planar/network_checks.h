// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "network.h"
#include "network_faces.h"
#include "network_graph.h"

// The refusals of a network whose dual the estimate cannot take. Each throws NetworkError.
namespace dualcut::planar {

// A disconnected network is embedded without complaint, one outer face per component, so
// this comes first. The message gives the component sizes.
void CheckConnected(const Network& network, const NetworkGraph& graph);

// The planar embedding; a network that has none is refused with the edges of a Kuratowski
// subgraph (a subdivision of K5 or K3,3).
Embedding EmbedPlanar(const Network& network, const NetworkGraph& graph);

// The edges with the same face on both sides: the bridges, each of which alone disconnects the
// network. In edge order.
std::vector<std::size_t> Bridges(const Faces& faces);

// Refuses a network with bridges, naming them all.
void CheckNoBridge(const Network& network, const Faces& faces);

}  // namespace dualcut::planar
