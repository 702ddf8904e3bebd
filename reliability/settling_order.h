// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <span>

#include "failure_graph.h"
#include "frontier_order.h"

namespace dualcut {

// An order for a network whose vertices fail. A failed vertex keeps states of its own only while
// it has two or more edges left: alone with one, a working vertex can join no two blocks and
// shares the failed one's states. So an order that sweeps row by row, each open vertex waiting
// on one edge, may hold far fewer states than the diagonal the planner prefers for perfect
// vertices. Greedy orders that keep few such vertices open are weighed against `planned` by the
// planner's cost with each of them doubling a level's states, and the cheapest is kept.
FrontierOrder PlanSettlingOrder(const FailureGraph& graph, std::span<const std::size_t> failing,
                                FrontierOrder planned);

}  // namespace dualcut
