// SPDX-License-Identifier: GPL-3.0-or-later

// Vertices that fail in the frontier engine: a failed vertex takes its edges with it, and the
// terminals must stay connected through what works. Against every failure set of vertices and
// edges on small networks.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "exact_disconnection.h"
#include "failure_diagram.h"
#include "forward_disconnection.h"
#include "frontier_order.h"
#include "monte_carlo_disconnection.h"
#include "planar_networks.h"
#include "settling_order.h"

namespace dualcut::testing {
namespace {

using namespace dualcut::networks;

struct Case {
    std::string name;
    FailureGraph graph;
    std::vector<std::size_t> terminals;
    std::vector<std::size_t> failing;  // vertices that fail, none of them a terminal
};

// Whether the terminals are apart when the edges and vertices of `failed` fail: bit e for edge
// e, bit M + k for failing[k].
bool Apart(const Case& c, std::uint64_t failed) {
    const std::size_t m = c.graph.edges.size();
    std::vector<bool> down(c.graph.vertices, false);
    for (std::size_t k = 0; k < c.failing.size(); ++k)
        down[c.failing[k]] = (failed >> (m + k) & 1) != 0;
    std::vector<std::size_t> parent(c.graph.vertices);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    const auto find = [&parent](std::size_t v) {
        while (parent[v] != v)
            v = parent[v];
        return v;
    };
    for (std::size_t e = 0; e < m; ++e) {
        const FailureEdge& edge = c.graph.edges[e];
        if ((failed >> e & 1) == 0 && !down[edge.u] && !down[edge.v])
            parent[find(edge.u)] = find(edge.v);
    }
    for (std::size_t t : c.terminals)
        if (find(t) != find(c.terminals.front())) return true;
    return false;
}

// q holds the edges' probabilities and then the failing vertices'.
double Enumerated(const Case& c, const std::vector<double>& q) {
    long double sum = 0;
    const std::size_t n = q.size();
    for (std::uint64_t failed = 0; failed < (std::uint64_t{1} << n); ++failed) {
        if (!Apart(c, failed)) continue;
        long double probability = 1;
        for (std::size_t i = 0; i < n; ++i)
            probability *= (failed >> i & 1) ? q[i] : 1 - static_cast<long double>(q[i]);
        sum += probability;
    }
    return static_cast<double>(sum);
}

std::vector<std::size_t> AllBut(std::size_t n, const std::vector<std::size_t>& terminals) {
    std::vector<std::size_t> rest;
    for (std::size_t v = 0; v < n; ++v)
        if (std::find(terminals.begin(), terminals.end(), v) == terminals.end()) rest.push_back(v);
    return rest;
}

// Each edge and vertex its own q, and all one small q.
std::vector<std::vector<double>> Settings(const Case& c) {
    const std::size_t n = c.graph.edges.size() + c.failing.size();
    std::vector<std::vector<double>> settings(2);
    for (std::size_t i = 0; i < n; ++i) {
        settings[0].push_back(0.03 + 0.9 * std::fmod(0.37 * static_cast<double>(i + 1), 1.0));
        settings[1].push_back(0.05);
    }
    return settings;
}

std::vector<Case> Cases() {
    // Two triangles that share vertex 2, the cut vertex.
    const FailureGraph bowtie{5,
                              {{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {2, 3, 1}, {3, 4, 1}, {4, 2, 1}}};
    // A ring of four: 1 and 3 have degree 2, each a path between 0 and 2.
    const FailureGraph ring{4, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 0, 1}}};
    // 0 and 1 joined twice, and through 2 by parallel edges too.
    const FailureGraph parallel{3, {{0, 1, 1}, {0, 1, 1}, {0, 2, 1}, {2, 1, 1}, {2, 1, 1}}};
    const FailureGraph grid = Grid(3, 3);
    return {
        {"grid of 2 × 4", Grid(2, 4), {0, 7}, AllBut(8, {0, 7})},
        {"the cut vertex between the terminals", bowtie, {0, 4}, {1, 2, 3}},
        {"the cut vertex a terminal", bowtie, {0, 2}, {1, 3, 4}},
        {"terminals on one side of the cut vertex", bowtie, {0, 1}, {2, 3}},
        {"degree 2", ring, {0, 2}, {1, 3}},
        {"degree 2, one of two failing", ring, {0, 2}, {3}},
        {"parallel edges", parallel, {0, 1}, {2}},
        {"a bridge and a loop", BridgeAndLoop(), {0, 4}, {1, 2, 3, 5}},
        {"grid, opposite corners", grid, {0, 8}, AllBut(9, {0, 8})},
        {"grid, three terminals", grid, {1, 3, 8}, AllBut(9, {1, 3, 8})},
    };
}

// Each case in the planner's order and in index order, which on a grid is row by row: vertices
// left alone with one edge then settle both as they are taken and as their block's other
// vertices leave.
std::vector<FrontierOrder> Orders(const FailureGraph& graph) {
    FrontierOrder index = PlanFrontierOrder(graph);
    std::iota(index.vertices.begin(), index.vertices.end(), std::size_t{0});
    index.width = static_cast<int>(graph.vertices);
    return {PlanFrontierOrder(graph), index};
}

TEST(VertexFailures, DiagramAndForwardPassAgreeWithEveryFailureSet) {
    for (const Case& c : Cases())
        for (const FrontierOrder& order : Orders(c.graph)) {
            SCOPED_TRACE(c.name);
            const std::optional<FailureDiagram> diagram =
                FailureDiagram::Build(c.graph, FailureEvent::NetworkSplit, order,
                                      kDefaultMemoryBudget, c.terminals, c.failing);
            ASSERT_TRUE(diagram);
            const std::vector<std::vector<double>> settings = Settings(c);
            const std::optional<std::vector<double>> forward =
                ForwardProbabilities({c.graph, FailureEvent::NetworkSplit, order,
                                      kDefaultMemoryBudget, 0, c.terminals, c.failing},
                                     settings);
            ASSERT_TRUE(forward);
            for (std::size_t k = 0; k < settings.size(); ++k) {
                const double want = Enumerated(c, settings[k]);
                EXPECT_NEAR(diagram->Probability(settings[k]), want, 1e-13 * want) << k;
                EXPECT_NEAR((*forward)[k], want, 1e-13 * want) << k;
            }
            // N_k counts the failure sets of vertices and edges alike.
            const std::vector<boost::multiprecision::cpp_int> counts = diagram->FailureSetCounts();
            std::vector<std::size_t> want(settings[0].size() + 1, 0);
            for (std::uint64_t failed = 0; failed < (std::uint64_t{1} << settings[0].size());
                 ++failed)
                if (Apart(c, failed)) ++want[static_cast<std::size_t>(std::popcount(failed))];
            ASSERT_EQ(counts.size(), want.size());
            for (std::size_t k = 0; k < want.size(); ++k)
                EXPECT_EQ(counts[k], want[k]) << k;
        }
}

// Vertices with q = 0 are perfect: the levels they add change Q and the importance only by
// rounding, since a vertex left alone with one edge shares the failed vertices' states and the
// sums are taken in another order. (Checks keep such vertices out of the engine, and so give the
// edges-only bits.)
TEST(VertexFailures, PerfectVerticesGiveTheEdgesOnlyResult) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const FrontierOrder order = PlanFrontierOrder(c.graph);
        const FailureDiagram edges = *FailureDiagram::Build(
            c.graph, FailureEvent::NetworkSplit, order, kDefaultMemoryBudget, c.terminals);
        const FailureDiagram vertices =
            *FailureDiagram::Build(c.graph, FailureEvent::NetworkSplit, order, kDefaultMemoryBudget,
                                   c.terminals, c.failing);
        {
            std::vector<double> q = Settings(c).front();
            q.resize(c.graph.edges.size());
            const double want = edges.Probability(q);
            const std::vector<double> importance = edges.Importance(q);
            const std::vector<std::vector<double>> one = {q};
            q.resize(c.graph.edges.size() + c.failing.size(), 0.0);
            const auto near = [](double got, double expected) {
                EXPECT_NEAR(got, expected, 1e-15 * std::abs(expected));
            };
            near(vertices.Probability(q), want);
            const std::vector<double> with = vertices.Importance(q);
            for (std::size_t e = 0; e < c.graph.edges.size(); ++e)
                near(with[e], importance[e]);
            const std::vector<std::vector<double>> both = {q};
            near(ForwardProbabilities({c.graph, FailureEvent::NetworkSplit, order,
                                       kDefaultMemoryBudget, 0, c.terminals, c.failing},
                                      both)
                     ->front(),
                 ForwardProbabilities({c.graph, FailureEvent::NetworkSplit, order,
                                       kDefaultMemoryBudget, 0, c.terminals},
                                      one)
                     ->front());
        }
    }
}

// On a grid whose vertices fail, the planner's diagonal sweep keeps every open vertex waiting on
// two edges, each with states failed and working; row by row they wait on one and share them.
// However the vertices are numbered: a greedy sweep alone turns down a column too early.
TEST(VertexFailures, SettlingOrderHoldsFewerStatesOnAGrid) {
    for (const std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{11}}) {
        SCOPED_TRACE(step);
        // Vertex v of the plain grid is number step·v mod 36 here.
        const FailureGraph plain = Grid(6, 6);
        FailureGraph grid{36, {}};
        for (const FailureEdge& e : plain.edges)
            grid.edges.push_back({e.u * step % 36, e.v * step % 36, e.weight});
        const std::vector<std::size_t> terminals = {0, 35 * step % 36};
        const std::vector<std::size_t> failing = AllBut(36, terminals);
        const FrontierOrder planned = PlanFrontierOrder(grid);
        const FrontierOrder settling = PlanSettlingOrder(grid, failing, planned);
        const auto states = [&](const FrontierOrder& order) {
            return CountForwardStates({grid, FailureEvent::NetworkSplit, order,
                                       kDefaultMemoryBudget, 1, terminals, failing},
                                      std::size_t{1} << 30)
                .total;
        };
        EXPECT_LT(states(settling), states(planned) * 9 / 10);
        std::vector<double> q(grid.edges.size() + failing.size(), 0.02);
        q.front() = 0.1;
        const std::vector<std::vector<double>> one = {q};
        const auto forward = [&](const FrontierOrder& order) {
            return ForwardProbabilities({grid, FailureEvent::NetworkSplit, order,
                                         kDefaultMemoryBudget, 1, terminals, failing},
                                        one)
                ->front();
        };
        EXPECT_NEAR(forward(settling), forward(planned), 1e-15 * forward(planned));
        EXPECT_EQ(PlanSettlingOrder(grid, {}, planned).vertices, planned.vertices);
    }
}

// A vertex's importance is Q when it fails less Q when it works.
TEST(VertexFailures, ImportanceOfAVertexIsItsConditionedDifference) {
    const Case c = Cases().back();
    const FailureDiagram diagram =
        *FailureDiagram::Build(c.graph, FailureEvent::NetworkSplit, PlanFrontierOrder(c.graph),
                               kDefaultMemoryBudget, c.terminals, c.failing);
    const std::vector<double> q = Settings(c).front();
    const std::vector<double> importance = diagram.Importance(q);
    ASSERT_EQ(importance.size(), q.size());
    for (std::size_t i = c.graph.edges.size(); i < q.size(); ++i) {
        std::vector<double> failed = q;
        std::vector<double> works = q;
        failed[i] = 1;
        works[i] = 0;
        EXPECT_NEAR(importance[i], Enumerated(c, failed) - Enumerated(c, works), 1e-13) << i;
    }
}

// Spokes in pairs, each pair joined, all open until the hub when taken in index order: the
// wide keys of failing vertices against the planner's narrow order.
TEST(VertexFailures, WideFrontiersMatchNarrowOrders) {
    for (const std::size_t pairs : {std::size_t{6}, std::size_t{8}, std::size_t{9}}) {
        const std::size_t hub = 2 * pairs;
        Case c{"wide", {hub + 1, {}}, {0, 5, hub - 1}, {}};
        for (std::size_t i = 0; i < pairs; ++i)
            c.graph.edges.push_back({2 * i, 2 * i + 1, 1});
        for (std::size_t v = 0; v < hub; ++v)
            c.graph.edges.push_back({v, hub, 1});
        // A few only: every spoke failing would take more states than a test's budget.
        c.failing = {1, 2, 9, hub};
        std::vector<std::size_t> wide_order(hub + 1);
        std::iota(wide_order.begin(), wide_order.end(), std::size_t{0});
        const FailureDiagram narrow =
            *FailureDiagram::Build(c.graph, FailureEvent::NetworkSplit, PlanFrontierOrder(c.graph),
                                   kDefaultMemoryBudget, c.terminals, c.failing);
        const std::optional<FailureDiagram> wide =
            FailureDiagram::Build(c.graph, FailureEvent::NetworkSplit, {wide_order, 0, 0},
                                  kDefaultMemoryBudget, c.terminals, c.failing);
        ASSERT_EQ(wide.has_value(), hub + 1 <= kMaxVertexFailureOpenVertices) << pairs;
        if (!wide) continue;
        for (const std::vector<double>& q : Settings(c)) {
            const double want = narrow.Probability(q);
            EXPECT_NEAR(wide->Probability(q), want, 1e-13 * want) << pairs;
        }
    }
}

// The sampler's 95 % intervals cover the exact Q over seeds, with an edge that never fails
// beside a failing vertex and vertices whose q differ by orders of magnitude.
TEST(VertexFailures, SampledIntervalsCoverTheExactQOverSeeds) {
    FailureGraph network = Weighted(Grid(4, 4));
    network.edges[4].weight = 0;
    const std::vector<std::size_t> terminals = {0, 15};
    std::vector<double> vertex_q(network.vertices, 0.0);
    const std::vector<std::size_t> failing = {1, 5, 6, 9, 10, 14};
    const double qs[] = {0.2, 0.01, 0.1, 1e-4, 0.05, 0.3};
    for (std::size_t k = 0; k < failing.size(); ++k)
        vertex_q[failing[k]] = qs[k];
    constexpr double p = 0.1;
    std::vector<double> q;
    for (const FailureEdge& e : network.edges)
        q.push_back(e.weight * p);
    for (const std::size_t v : failing)
        q.push_back(vertex_q[v]);
    const double exact =
        FailureDiagram::Build(network, FailureEvent::NetworkSplit, PlanFrontierOrder(network),
                              kDefaultMemoryBudget, terminals, failing)
            ->Probability(q);
    constexpr int kSeeds = 60;
    int covered = 0;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        MonteCarloOptions options;
        options.seed = seed;
        options.relative_error = 0.03;
        options.threads = 1;
        options.terminals = terminals;
        options.vertex_q = vertex_q;
        const MonteCarloEstimate estimate = MonteCarloOnNetwork(network, p, options);
        ASSERT_TRUE(estimate.reached);
        EXPECT_NEAR(estimate.q, exact, 0.15 * exact);
        if (estimate.low <= exact && exact <= estimate.high) ++covered;
    }
    // 95 % intervals miss 3 of 60 on average, more than 9 about once in 500.
    EXPECT_GE(covered, kSeeds - 9);
    MonteCarloOptions options;
    options.terminals = terminals;
    options.vertex_q = vertex_q;
    options.vertex_q[0] = 0.1;
    EXPECT_THROW(MonteCarloOnNetwork(network, p, options), std::invalid_argument);
}

}  // namespace
}  // namespace dualcut::testing
