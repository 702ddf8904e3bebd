// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "failure_graph.h"
#include "network.h"
#include "network_faces.h"

namespace dualcut {

// A network with the faces of its planar embedding and the dual over them, kept sparse so that
// any number of faces, bridges and unequal parallel edges are taken.
struct NetworkWithDual {
    planar::Network network;
    planar::Faces faces;  // numbered as in the dual's matrices, from 0
    // Dual edge i crosses network edge i, with its weight; a bridge is a loop.
    FailureGraph dual;
};

// Throws NetworkError when the network is not connected or not planar.
NetworkWithDual WithSparseDual(planar::Network network);

}  // namespace dualcut
