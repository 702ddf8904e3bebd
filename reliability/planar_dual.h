// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "failure_graph.h"

namespace dualcut {

// The dual of a planar multigraph, from a planar embedding of it: one vertex per face, one edge
// per edge joining the faces on its two sides, with the edge's weight. Applied to the dual typed
// by the user it gives the network back: the network is disconnected exactly when the failed dual
// edges contain a cycle. Components of a disconnected graph give duals joined at one shared
// vertex, which keeps that equivalence. Edges with the same face on both sides (bridges) would
// become loops, which never disconnect anything, and are left out. Empty when the graph is not
// planar.
std::optional<FailureGraph> PlanarDual(const FailureGraph& graph);

}  // namespace dualcut
