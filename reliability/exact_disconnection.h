// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "failure_diagram.h"
#include "failure_graph.h"

namespace dualcut {

inline constexpr std::size_t kDefaultMemoryBudget = std::size_t{1} << 30;
// Most vertices the program keeps open at once; a graph that needs more is not computed exactly.
inline constexpr int kMaxExactOpenVertices = kMaxDiagramOpenVertices;

// Where the exact program runs: on the dual itself (the failed edges contain a cycle), on the
// network rebuilt from it (the working edges do not connect it), or on whichever of the two
// keeps fewer states.
enum class ExactSide { Dual, Network, Cheaper };

struct ExactDisconnection {
    std::vector<double> q;  // Q(p), one for each p given, in their order
    // log10 Q(p), from extended precision where Q is below the smallest normal double (and q
    // holds a subnormal or 0); −∞ only when Q is 0.
    std::vector<double> log10_q;
    int order = 0;       // D: the shortest dual cycle; 0 when no failure disconnects (Q ≡ 0)
    double leading = 0;  // C: coefficient of p^D in Q's expansion
    double next = 0;     // c1: coefficient of p^(D+1)
    bool on_network = false;
    int frontier = 0;        // most vertices the program held open at once
    std::size_t states = 0;  // most connectivity states held at once (the widest level)
    std::size_t nodes = 0;   // nodes of the decision diagram
};

// What kept the exact program from running, for a caller that says why.
struct ExactShortfall {
    int open_vertices = 0;    // the most vertices the planned order keeps open at once
    bool not_planar = false;  // side asked for the network of a dual that is not planar
};

// Q(p), the probability that the failed edges of the dual contain a cycle, that is that the
// network falls apart, from a decision diagram over the connectivity of the vertices on a moving
// frontier, built once and evaluated at every p. Every term it adds is a probability, so Q keeps
// its relative precision however small it is. Empty when the diagram does not fit in
// memory_budget bytes, when more than kMaxExactOpenVertices vertices would be open at once, or
// when side asks for the network of a dual that is not planar; `shortfall`, when given, then
// says which. `network`, when the caller has the network whose dual this is (each of its edges
// failing with weight·p exactly when its dual edge fails, weight-0 edges of the dual left out),
// is the network side as it is, in place of the one PlanarDual would rebuild by embedding the
// dual again; Q then differs from the rebuilt side's in rounding only.
std::optional<ExactDisconnection> ExactDisconnectionProbability(
    const FailureGraph& dual, std::span<const double> ps,
    std::size_t memory_budget = kDefaultMemoryBudget, ExactSide side = ExactSide::Cheaper,
    ExactShortfall* shortfall = nullptr, const FailureGraph* network = nullptr);

// The most vertices the program would keep open at once on this dual (0 when it has no cycle
// or side asks for the network of a dual that is not planar).
int ExactOpenVertices(const FailureGraph& dual, ExactSide side = ExactSide::Cheaper);

// The same on a network given as it is, bridges and loops included: Q(p) is the probability
// that its working edges leave it in pieces, edge e failing with probability weight·p. `order`
// and the expansion come from the diagram itself.
std::optional<ExactDisconnection> ExactNetworkDisconnection(
    const FailureGraph& network, std::span<const double> ps,
    std::size_t memory_budget = kDefaultMemoryBudget);

// The diagram the two functions above evaluate, with the weights of the edges it is over; empty
// as they are.
struct ExactDiagram {
    FailureDiagram diagram;
    std::vector<double> weights;  // slope of each edge of the graph it was built on
    bool on_network = false;
    int frontier = 0;
};
std::optional<ExactDiagram> BuildExactDiagram(const FailureGraph& dual, std::size_t memory_budget,
                                              ExactSide side = ExactSide::Cheaper,
                                              ExactShortfall* shortfall = nullptr,
                                              const FailureGraph* network = nullptr);
std::optional<ExactDiagram> BuildNetworkDiagram(const FailureGraph& network,
                                                std::size_t memory_budget);

}  // namespace dualcut
