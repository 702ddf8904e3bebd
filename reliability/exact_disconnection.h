// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "failure_graph.h"

namespace dualcut {

inline constexpr std::size_t kDefaultMemoryBudget = std::size_t{1} << 30;
// Most vertices the program keeps open at once; a graph that needs more is not computed exactly.
inline constexpr int kMaxExactOpenVertices = 16;

// Where the exact program runs: on the dual itself (the failed edges contain a cycle), on the
// network rebuilt from it (the working edges do not connect it), or on whichever of the two
// keeps fewer states.
enum class ExactSide { Dual, Network, Cheaper };

struct ExactDisconnection {
    std::vector<double> q;  // Q(p), one for each p given, in their order
    int order = 0;          // D: the shortest dual cycle; 0 when no failure disconnects (Q ≡ 0)
    double leading = 0;     // C: coefficient of p^D in Q's expansion
    double next = 0;        // c1: coefficient of p^(D+1)
    bool on_network = false;
    int frontier = 0;        // most vertices the program held open at once
    std::size_t states = 0;  // most connectivity states held at once
};

// Q(p), the probability that the failed edges of the dual contain a cycle, that is that the
// network falls apart, by a dynamic program over the connectivity of the vertices on a moving
// frontier. Every term it adds is a probability, so Q keeps its relative precision however small
// it is. A sweep of p whose states do not fit in memory_budget bytes is computed in parts. Empty
// when even one p does not fit, when more than kMaxExactOpenVertices vertices would be open at
// once, or when side asks for the network of a dual that is not planar.
std::optional<ExactDisconnection> ExactDisconnectionProbability(
    const FailureGraph& dual, std::span<const double> ps,
    std::size_t memory_budget = kDefaultMemoryBudget, ExactSide side = ExactSide::Cheaper);

// The most vertices the program would keep open at once on this dual (0 when it has no cycle
// or side asks for the network of a dual that is not planar).
int ExactOpenVertices(const FailureGraph& dual, ExactSide side = ExactSide::Cheaper);

}  // namespace dualcut
