// SPDX-License-Identifier: GPL-3.0-or-later

#include "exact_disconnection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enumerated_disconnection.h"
#include "failure_diagram.h"
#include "frontier_order.h"
#include "planar_dual.h"
#include "planar_networks.h"

namespace dualcut::testing {
namespace {

using namespace dualcut::networks;

struct SmallDual {
    std::string name;
    FailureGraph dual;
};

FailureGraph Petersen() {
    FailureGraph g{10, {}};
    for (std::size_t i = 0; i < 5; ++i) {
        g.edges.push_back({i, (i + 1) % 5, 1});
        g.edges.push_back({i, i + 5, 2});
        g.edges.push_back({i + 5, (i + 2) % 5 + 5, 0.5});
    }
    return g;
}

std::vector<SmallDual> SmallDuals() {
    return {
        {"K4", Weighted({4, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}})},
        {"parallel edges and a bridge",
         {4, {{0, 1, 1}, {0, 1, 2}, {0, 1, 0.5}, {1, 2, 3}, {1, 2, 1}, {2, 0, 1.5}, {2, 3, 2}}}},
        {"3x3 grid", DualOf(Weighted(Grid(3, 3)))},
        {"3x4 grid", DualOf(Weighted(Grid(3, 4)))},
        {"wheel", DualOf(Weighted(Wheel(6)))},
        {"cube", DualOf(Weighted(Antiprism(6)))},
        {"triangulated grid", DualOf(Weighted(TriangulatedGrid(3, 3)))},
        {"Delaunay", DualOf(Weighted(Delaunay(7, 5)))},
        {"Petersen, not planar", Petersen()},
        {"two components and an isolated vertex",
         {6, {{0, 1, 1}, {1, 2, 2}, {2, 0, 3}, {3, 4, 0.5}, {3, 4, 1.5}}}},
    };
}

const std::vector<double> kPs = {1e-7, 1e-3, 0.05, 0.25};

TEST(ExactDisconnection, MatchesEveryFailureSetOnBothSides) {
    for (const SmallDual& c : SmallDuals()) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.dual.edges.size(), 20u);
        const Enumerated expected = Enumerate(c.dual, kPs);
        const bool planar = PlanarDual(c.dual).has_value();
        for (ExactSide side : {ExactSide::Dual, ExactSide::Network, ExactSide::Cheaper}) {
            SCOPED_TRACE(static_cast<int>(side));
            const auto exact =
                ExactDisconnectionProbability(c.dual, kPs, kDefaultMemoryBudget, side);
            if (side == ExactSide::Network && !planar) {
                EXPECT_FALSE(exact);
                continue;
            }
            ASSERT_TRUE(exact);
            if (side != ExactSide::Cheaper) {
                EXPECT_EQ(exact->on_network, side == ExactSide::Network);
            }
            EXPECT_EQ(exact->order, expected.order);
            for (std::size_t k = 0; k < kPs.size(); ++k)
                EXPECT_NEAR(exact->q[k], expected.q[k], 1e-12 * expected.q[k]) << "p = " << kPs[k];
            EXPECT_NEAR(exact->leading, expected.leading, 1e-12 * expected.leading);
            EXPECT_NEAR(exact->next, expected.next, 1e-12 * expected.next_scale);
        }
    }
}

TEST(ExactDisconnection, TheGivenNetworkIsTheNetworkSide) {
    // Parallel edges, an edge that never fails and a vertex of degree two beside the usual ones:
    // the given network must fail exactly as its dual does, edge for edge.
    const FailureGraph bundled{
        4, {{0, 1, 1}, {0, 1, 2}, {1, 2, 0}, {2, 3, 1.5}, {3, 0, 3}, {0, 2, 0.5}}};
    const std::vector<SmallDual> networks = {
        {"3x3 grid", Weighted(Grid(3, 3))},
        {"wheel", Weighted(Wheel(6))},
        {"parallel edges and a weight 0", bundled},
    };
    for (const SmallDual& c : networks) {
        SCOPED_TRACE(c.name);
        const FailureGraph dual = DualOf(c.dual);
        const Enumerated expected = Enumerate(dual, kPs);
        for (ExactSide side : {ExactSide::Network, ExactSide::Cheaper}) {
            SCOPED_TRACE(static_cast<int>(side));
            const auto exact = ExactDisconnectionProbability(dual, kPs, kDefaultMemoryBudget, side,
                                                             nullptr, &c.dual);
            ASSERT_TRUE(exact);
            if (side == ExactSide::Network) {
                EXPECT_TRUE(exact->on_network);
                EXPECT_EQ(exact->frontier, PlanFrontierOrder(c.dual).width);
            }
            EXPECT_EQ(exact->order, expected.order);
            for (std::size_t k = 0; k < kPs.size(); ++k)
                EXPECT_NEAR(exact->q[k], expected.q[k], 1e-12 * expected.q[k]) << "p = " << kPs[k];
            EXPECT_NEAR(exact->leading, expected.leading, 1e-12 * expected.leading);
            EXPECT_NEAR(exact->next, expected.next, 1e-12 * expected.next_scale);
        }
    }
}

TEST(ExactDisconnection, ExpansionOfASquareDual) {
    // A 4-cycle dual with weights 1, 2, 3, 4: Q = 24p⁴ exactly, so c1 = 0.
    const FailureGraph square{4, {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {3, 0, 4}}};
    const auto exact = ExactDisconnectionProbability(square, std::vector<double>{0.01});
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->order, 4);
    EXPECT_DOUBLE_EQ(exact->leading, 24);
    EXPECT_EQ(exact->next, 0);
    EXPECT_NEAR(exact->q[0], 24e-8, 1e-21);
}

TEST(ExactDisconnection, ForestNeverDisconnects) {
    const FailureGraph path{4, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}}};
    const auto exact = ExactDisconnectionProbability(path, std::vector<double>{0.5});
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->order, 0);
    EXPECT_EQ(exact->q[0], 0);
}

TEST(ExactDisconnection, BothSidesAgreeOnLargerDuals) {
    const std::vector<double> ps = {1e-5, 1e-2};
    const std::vector<SmallDual> duals = {
        {"6x6 grid", DualOf(Grid(6, 6))},
        {"triangulated 5x5 grid", DualOf(Weighted(TriangulatedGrid(5, 5)))},
        {"wheel", DualOf(Wheel(30))},
        {"antiprism", DualOf(Weighted(Antiprism(24)))},
        {"Delaunay", DualOf(Delaunay(20, 3))},
    };
    for (const SmallDual& c : duals) {
        SCOPED_TRACE(c.name);
        const auto dual =
            ExactDisconnectionProbability(c.dual, ps, kDefaultMemoryBudget, ExactSide::Dual);
        const auto network =
            ExactDisconnectionProbability(c.dual, ps, kDefaultMemoryBudget, ExactSide::Network);
        ASSERT_TRUE(dual && network);
        EXPECT_EQ(dual->order, network->order);
        for (std::size_t k = 0; k < ps.size(); ++k)
            EXPECT_NEAR(dual->q[k], network->q[k], 1e-12 * network->q[k]);
        EXPECT_NEAR(dual->leading, network->leading, 1e-12 * network->leading);
        EXPECT_NEAR(dual->next, network->next, 1e-12 * std::abs(network->next));
    }
}

TEST(ExactDisconnection, GridLeadingTermsCountCornerCuts) {
    // A 6x6 grid network falls apart first at its four corners: C = 4 cuts of two edges.
    const auto exact = ExactDisconnectionProbability(DualOf(Grid(6, 6)), std::vector<double>{1e-3});
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->order, 2);
    EXPECT_DOUBLE_EQ(exact->leading, 4);
    EXPECT_NEAR(exact->q[0], 4e-6, 0.1e-6);
}

TEST(ExactDisconnection, RefusesWhatWouldNotFit) {
    // Too little memory, though few vertices are open at once.
    const FailureGraph grid = DualOf(Grid(8, 8));
    ExactShortfall shortfall;
    EXPECT_FALSE(ExactDisconnectionProbability(grid, std::vector<double>{0.01}, 4096,
                                               ExactSide::Cheaper, &shortfall));
    EXPECT_LE(ExactOpenVertices(grid), kMaxExactOpenVertices);
    // The refusal says what the plan found, without planning again.
    EXPECT_EQ(shortfall.open_vertices, ExactOpenVertices(grid));
    EXPECT_FALSE(shortfall.not_planar);
    // Any memory, but too many open vertices: refused before anything is built.
    FailureGraph complete{30, {}};
    for (std::size_t i = 0; i < 30; ++i)
        for (std::size_t j = i + 1; j < 30; ++j)
            complete.edges.push_back({i, j, 1});
    EXPECT_FALSE(ExactDisconnectionProbability(
        complete, std::vector<double>{0.01}, kDefaultMemoryBudget, ExactSide::Cheaper, &shortfall));
    EXPECT_GT(ExactOpenVertices(complete), kMaxExactOpenVertices);
    EXPECT_EQ(shortfall.open_vertices, ExactOpenVertices(complete));
    // Asked for the network of a dual that is not planar.
    EXPECT_FALSE(ExactDisconnectionProbability(
        complete, std::vector<double>{0.01}, kDefaultMemoryBudget, ExactSide::Network, &shortfall));
    EXPECT_TRUE(shortfall.not_planar);
}

TEST(ExactDisconnection, FrontiersWiderThanSixteen) {
    // A ring of 40 with one doubled edge, every other vertex first: 21 vertices open at once
    // but few states. The wide keys this needs must agree with a narrow order on the same
    // graph, for both events.
    constexpr std::size_t kRing = 40;
    FailureGraph ring{kRing, {{0, 1, 2}}};
    for (std::size_t i = 0; i < kRing; ++i)
        ring.edges.push_back({i, (i + 1) % kRing, i % 3 == 0 ? 0.5 : 1.0});
    FrontierOrder spread;
    for (std::size_t start : {1, 0})
        for (std::size_t i = start; i < kRing; i += 2)
            spread.vertices.push_back(i);
    std::vector<double> slope;
    for (const FailureEdge& e : ring.edges)
        slope.push_back(e.weight);
    for (FailureEvent event : {FailureEvent::FailedCycle, FailureEvent::NetworkSplit}) {
        const auto narrow = FailureDiagram::Build(ring, event, PlanFrontierOrder(ring), 1 << 28);
        const auto wide = FailureDiagram::Build(ring, event, spread, 1 << 28);
        ASSERT_TRUE(narrow && wide);
        EXPECT_EQ(wide->open_vertices(), 21);
        EXPECT_LE(narrow->open_vertices(), 16);
        const std::vector<double> ps{0.01, 0.6};
        const std::vector<double> expected = narrow->Sweep(slope, ps);
        const std::vector<double> got = wide->Sweep(slope, ps);
        for (std::size_t k = 0; k < ps.size(); ++k)
            EXPECT_NEAR(got[k], expected[k], 1e-14 * expected[k]);
    }
}

TEST(ExactDisconnection, ASweepIsBitIdenticalToEachPAlone) {
    const FailureGraph grid = DualOf(Grid(8, 8));
    std::vector<double> ps(37);
    for (std::size_t k = 0; k < ps.size(); ++k)
        ps[k] = std::pow(10.0, -4 + 3.0 * static_cast<double>(k) / 36);
    const auto whole = ExactDisconnectionProbability(grid, ps);
    ASSERT_TRUE(whole);
    for (std::size_t k = 0; k < ps.size(); k += 5) {
        const auto alone = ExactDisconnectionProbability(grid, std::vector<double>{ps[k]});
        ASSERT_TRUE(alone);
        EXPECT_EQ(alone->q[0], whole->q[k]) << "p = " << ps[k];
        EXPECT_EQ(alone->leading, whole->leading);
        EXPECT_EQ(alone->next, whole->next);
    }
}

}  // namespace
}  // namespace dualcut::testing
