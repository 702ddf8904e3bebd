// SPDX-License-Identifier: GPL-3.0-or-later

#include "exact_disconnection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enumerated_disconnection.h"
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
    // Too little memory for even one p, though few vertices are open at once.
    const FailureGraph grid = DualOf(Grid(8, 8));
    EXPECT_FALSE(ExactDisconnectionProbability(grid, std::vector<double>{0.01}, 4096));
    EXPECT_LE(ExactOpenVertices(grid), kMaxExactOpenVertices);
    // Any memory, but too many open vertices.
    FailureGraph complete{20, {}};
    for (std::size_t i = 0; i < 20; ++i)
        for (std::size_t j = i + 1; j < 20; ++j)
            complete.edges.push_back({i, j, 1});
    EXPECT_FALSE(ExactDisconnectionProbability(complete, std::vector<double>{0.01}));
    EXPECT_GT(ExactOpenVertices(complete), kMaxExactOpenVertices);
}

TEST(ExactDisconnection, ASweepThatDoesNotFitRunsInParts) {
    const FailureGraph grid = DualOf(Grid(8, 8));
    std::vector<double> ps(64);
    for (std::size_t k = 0; k < ps.size(); ++k)
        ps[k] = std::pow(10.0, -4 + 3.0 * static_cast<double>(k) / 63);
    const auto whole = ExactDisconnectionProbability(grid, ps);
    ASSERT_TRUE(whole);
    // Room for the states of a few p at a time, not of all 64.
    constexpr std::size_t kBudget = std::size_t{2} << 20;
    ASSERT_GT(whole->states * ps.size() * sizeof(double), kBudget);
    const auto parts = ExactDisconnectionProbability(grid, ps, kBudget);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->q, whole->q);
    EXPECT_EQ(parts->leading, whole->leading);
    EXPECT_EQ(parts->next, whole->next);
}

}  // namespace
}  // namespace dualcut::testing
