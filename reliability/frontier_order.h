// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

#include "failure_graph.h"

namespace dualcut {

// A vertex order for a frontier program: each edge is taken when its later end arrives, and a
// vertex stays open from its arrival until its last edge is taken.
struct FrontierOrder {
    std::vector<std::size_t> vertices;
    int width = 0;    // most vertices open at once
    double cost = 0;  // rough count of state updates, for comparing orders
};

// Non-crossing partitions of k open vertices: what a planar frontier of width k can hold, and
// the planner's weight of a level.
double Catalan(int k);

// The most vertices a decision diagram keeps open at once (kMaxDiagramOpenVertices).
inline constexpr int kMaxPlannedOpenVertices = 25;

// A greedy order that keeps few vertices open: from each of several start vertices it takes next
// the vertex that leaves the fewest open, and keeps the cheapest of the orders found. Orders that
// keep more than `widest` vertices open are given up early, so that a network too wide for the
// exact engine costs a few passes over its edges: its plan is then the narrowest of those
// passes' orders, wider than `widest`.
FrontierOrder PlanFrontierOrder(const FailureGraph& graph, int widest = kMaxPlannedOpenVertices);

}  // namespace dualcut
