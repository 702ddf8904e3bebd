// SPDX-License-Identifier: GPL-3.0-or-later

#include "failure_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "planar_dual.h"
#include "planar_networks.h"

namespace dualcut::testing {
namespace {

struct Refusal {
    std::string name;
    std::vector<int> adjacency;
    std::vector<double> weights;
    std::string message;
};

TEST(DualFromMatrices, RefusesNamingTheFirstOffendingCell) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<int> triangle = {0, 1, 1, 1, 0, 1, 1, 1, 0};
    const std::vector<double> unit = {0, 1, 1, 1, 0, 1, 1, 1, 0};
    const std::vector<Refusal> refusals = {
        {"asymmetric count",
         {0, 1, 0, 0, 0, 1, 0, 1, 0},
         unit,
         "adjacency (1, 2) is 1 but adjacency (2, 1) is 0: the matrix must be symmetric"},
        {"loop",
         {0, 1, 1, 1, 2, 1, 1, 1, 0},
         unit,
         "adjacency (2, 2) is 2: the diagonal must be 0 (a dual edge cannot be a loop)"},
        {"negative count",
         {0, 1, -1, 1, 0, 1, -1, 1, 0},
         unit,
         "adjacency (1, 3) is -1: an edge count cannot be negative"},
        {"asymmetric weight",
         triangle,
         {0, 1, 1, 1, 0, 2, 1, 1, 0},
         "weights (2, 3) is 2 but weights (3, 2) is 1: the matrix must be symmetric"},
        {"weight on the diagonal",
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0.5},
         "weights (3, 3) is 0.5: the diagonal must be 0"},
        {"probability above 1",
         triangle,
         {0, 1, 30, 1, 0, 1, 30, 1, 0},
         "weights (1, 3) is 30: the failure probability weight·p = 3 at p = 0.1 is outside [0, 1]"},
        {"negative probability",
         triangle,
         {0, -1, 1, -1, 0, 1, 1, 1, 0},
         "weights (1, 2) is -1: the failure probability weight·p = -0.01 at p = 0.01 is outside "
         "[0, 1]"},
        {"not a number",
         triangle,
         {0, nan, 1, nan, 0, 1, 1, 1, 0},
         "weights (1, 2) is nan: a weight must be a finite number"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        try {
            DualFromMatrices(3, r.adjacency, r.weights, std::vector<double>{0.01, 0.1});
            ADD_FAILURE() << "accepted";
        } catch (const InvalidDual& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, r.message.size()), r.message);
        }
    }
}

TEST(DualFromMatrices, BuildsParallelEdgesAndLeavesOutWhatNeverFails) {
    // Two edges 1–2 of weight 2, an edge 2–3 of weight 0 (never fails), a weight with no edge.
    const FailureGraph g =
        DualFromMatrices(3, std::vector<int>{0, 2, 0, 2, 0, 1, 0, 1, 0},
                         std::vector<double>{0, 2, 9, 2, 0, 0, 9, 0, 0}, std::vector<double>{0.5});
    EXPECT_EQ(g.vertices, 3);
    ASSERT_EQ(g.edges.size(), 2u);
    for (const FailureEdge& e : g.edges) {
        EXPECT_EQ(e.u, 0);
        EXPECT_EQ(e.v, 1);
        EXPECT_EQ(e.weight, 2);
    }
    EXPECT_EQ(ShortestCycle(g), 2);
}

// The graph or the refusal, written out with each weight's bits.
template <typename Build>
std::string DualOutcome(Build build) {
    try {
        const FailureGraph g = build();
        std::ostringstream out;
        out << g.vertices << ':';
        for (const FailureEdge& e : g.edges) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &e.weight, sizeof bits);
            out << ' ' << e.u << '-' << e.v << '/' << bits;
        }
        return out.str();
    } catch (const InvalidDual& e) {
        return std::string("refused: ") + e.what();
    }
}

TEST(DualFromCells, GivesWhatTheMatricesGive) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int counts[] = {1, 1, 2, 3, 0, -1};
    const double weights[] = {1, 1, 0.25, 2.5, 0, -0.0, 30, -1, inf, nan, 1e-300};
    const std::vector<std::vector<double>> p_sets = {{}, {0.01}, {0.01, 0.1}, {0.5, 0}};
    std::mt19937 random(7);
    std::size_t refused = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::size_t n = 1 + random() % 6;
        std::vector<int> a(n * n, 0);
        std::vector<double> w(n * n, 0);
        std::vector<DualCell> cells;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i; j < n; ++j) {
                // Diagonal cells are rare, as in a dual; most pairs are empty.
                if (random() % (i == j ? 40 : 3) != 0) continue;
                const DualCell cell{i, j, counts[random() % std::size(counts)],
                                    weights[random() % std::size(weights)]};
                cells.push_back(cell);
                a[i * n + j] = a[j * n + i] = cell.count;
                w[i * n + j] = w[j * n + i] = cell.weight;
            }
        std::shuffle(cells.begin(), cells.end(), random);
        const std::vector<double>& ps = p_sets[random() % p_sets.size()];
        const std::string dense = DualOutcome([&] { return DualFromMatrices(n, a, w, ps); });
        ASSERT_EQ(DualOutcome([&] { return DualFromCells(n, cells, ps); }), dense)
            << "round " << round;
        refused += dense.starts_with("refused") ? 1 : 0;
    }
    // Both sides of the comparison were exercised.
    EXPECT_GT(refused, 300U);
    EXPECT_LT(refused, 2700U);
    EXPECT_THROW(DualFromCells(3, {{2, 1, 1, 1}}, {}), std::invalid_argument);
    EXPECT_THROW(DualFromCells(3, {{0, 3, 1, 1}}, {}), std::invalid_argument);
    EXPECT_THROW(DualFromCells(3, {{0, 1, 1, 1}, {0, 1, 1, 1}}, {}), std::invalid_argument);
}

TEST(ShortestCycle, FindsGirth) {
    using namespace dualcut::networks;
    EXPECT_EQ(ShortestCycle(Grid(4, 4)), 4);
    EXPECT_EQ(ShortestCycle(Wheel(7)), 3);
    EXPECT_EQ(ShortestCycle({5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}}}), 5);
    EXPECT_EQ(ShortestCycle({4, {{0, 1}, {1, 2}, {1, 3}}}), 0);
    // The dual of a grid: corner faces meet the outer face twice.
    EXPECT_EQ(ShortestCycle(DualOf(Grid(5, 5))), 2);
    // A loop is shorter than the triangle found first, wherever it lies.
    EXPECT_EQ(ShortestCycle({5, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 4}}}), 1);
}

TEST(PlanarDual, GivesFacesAndTheNetworkBack) {
    using namespace dualcut::networks;
    // A 3x3 grid network has 4 inner faces and the outer one.
    const FailureGraph dual = DualOf(Grid(3, 3));
    EXPECT_EQ(dual.vertices, 5);
    EXPECT_EQ(dual.edges.size(), 12u);
    const std::optional<FailureGraph> network = PlanarDual(dual);
    ASSERT_TRUE(network);
    EXPECT_EQ(network->vertices, 9);
    EXPECT_EQ(network->edges.size(), 12u);
    // A bridge borders one face on both sides and is left out; K5 has no embedding.
    const std::optional<FailureGraph> with_bridge =
        PlanarDual({4, {{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {2, 3, 1}}});
    ASSERT_TRUE(with_bridge);
    EXPECT_EQ(with_bridge->vertices, 2);
    EXPECT_EQ(with_bridge->edges.size(), 3u);
    FailureGraph k5{5, {}};
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t j = i + 1; j < 5; ++j)
            k5.edges.push_back({i, j, 1});
    EXPECT_FALSE(PlanarDual(k5));
}

}  // namespace
}  // namespace dualcut::testing
