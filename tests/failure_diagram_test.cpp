// SPDX-License-Identifier: GPL-3.0-or-later

#include "failure_diagram.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "enumerated_disconnection.h"
#include "exact_disconnection.h"
#include "frontier_order.h"
#include "planar_networks.h"

namespace dualcut::testing {
namespace {

using boost::multiprecision::cpp_int;
using boost::multiprecision::cpp_rational;
using namespace dualcut::networks;

bool Split(const FailureGraph& g, std::uint32_t failed) {
    std::vector<std::size_t> parent(g.vertices);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    const auto find = [&parent](std::size_t v) {
        while (parent[v] != v)
            v = parent[v];
        return v;
    };
    std::size_t components = g.vertices;
    for (std::size_t e = 0; e < g.edges.size(); ++e) {
        if (failed >> e & 1) continue;
        const std::size_t a = find(g.edges[e].u);
        const std::size_t b = find(g.edges[e].v);
        if (a != b) {
            parent[a] = b;
            --components;
        }
    }
    return components > 1;
}

bool Happens(const FailureGraph& g, FailureEvent event, std::uint32_t failed) {
    return event == FailureEvent::FailedCycle ? ContainsCycle(g, failed) : Split(g, failed);
}

// Each edge's own failure probability, all different.
std::vector<double> Failures(const FailureGraph& g) {
    std::vector<double> q;
    for (std::size_t e = 0; e < g.edges.size(); ++e)
        q.push_back(0.03 + 0.9 * std::fmod(0.37 * static_cast<double>(e + 1), 1.0));
    return q;
}

double EnumeratedProbability(const FailureGraph& g, FailureEvent event,
                             const std::vector<double>& q) {
    double sum = 0;
    for (std::uint32_t failed = 0; failed < (std::uint32_t{1} << g.edges.size()); ++failed) {
        if (!Happens(g, event, failed)) continue;
        double probability = 1;
        for (std::size_t e = 0; e < g.edges.size(); ++e)
            probability *= (failed >> e & 1) ? q[e] : 1 - q[e];
        sum += probability;
    }
    return sum;
}

struct Case {
    std::string name;
    FailureGraph graph;
    FailureEvent event;
};

std::vector<Case> Cases() {
    return {
        {"K4 dual", K4(), FailureEvent::FailedCycle},
        {"3x3 grid dual", DualOf(Grid(3, 3)), FailureEvent::FailedCycle},
        {"3x3 grid network", Grid(3, 3), FailureEvent::NetworkSplit},
        {"wheel network", Weighted(Wheel(6)), FailureEvent::NetworkSplit},
        // Unequal parallel edges, a bridge, a loop and an isolated-by-bridges leaf.
        {"network with a bridge and a loop", BridgeAndLoop(), FailureEvent::NetworkSplit},
        {"two components", {5, {{0, 1, 1}, {1, 2, 1}, {3, 4, 1}}}, FailureEvent::NetworkSplit},
    };
}

FailureDiagram Build(const FailureGraph& g, FailureEvent event) {
    return *FailureDiagram::Build(g, event, PlanFrontierOrder(g), kDefaultMemoryBudget);
}

TEST(FailureDiagram, MatchesEveryFailureSet) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.graph.edges.size(), 20u);
        const FailureDiagram diagram = Build(c.graph, c.event);
        const std::vector<double> q = Failures(c.graph);
        const double expected = EnumeratedProbability(c.graph, c.event, q);
        EXPECT_NEAR(diagram.Probability(q), expected, 1e-14 * expected);

        std::vector<cpp_int> counts(c.graph.edges.size() + 1);
        for (std::uint32_t failed = 0; failed < (std::uint32_t{1} << c.graph.edges.size());
             ++failed)
            if (Happens(c.graph, c.event, failed)) ++counts[std::popcount(failed)];
        EXPECT_EQ(diagram.FailureSetCounts(), counts);

        // Birnbaum's importance is the difference of the two conditioned probabilities.
        const std::vector<double> importance = diagram.Importance(q);
        for (std::size_t e = 0; e < q.size(); ++e) {
            std::vector<double> failed = q;
            std::vector<double> works = q;
            failed[e] = 1;
            works[e] = 0;
            const double difference = EnumeratedProbability(c.graph, c.event, failed) -
                                      EnumeratedProbability(c.graph, c.event, works);
            EXPECT_NEAR(importance[e], difference, 1e-14) << "edge " << e;
        }
    }
}

TEST(FailureDiagram, ConnectedSpanningSubgraphsOfGrids) {
    // Published counts (OEIS A359993): 2^M − Σ N_k for the m × n grid graph.
    struct Grid {
        std::size_t rows;
        std::size_t columns;
        const char* connected;
    };
    for (const Grid& g : std::vector<Grid>{{2, 2, "5"},
                                           {3, 3, "431"},
                                           {2, 6, "2185"},
                                           {4, 4, "555195"},
                                           {5, 5, "10286937043"},
                                           {4, 6, "2698167665"},
                                           {6, 6, "2692324030864335"},
                                           {7, 7, "9852929684161379901975"}}) {
        SCOPED_TRACE(std::to_string(g.rows) + "x" + std::to_string(g.columns));
        const FailureGraph grid = networks::Grid(g.rows, g.columns);
        const std::vector<cpp_int> counts =
            Build(grid, FailureEvent::NetworkSplit).FailureSetCounts();
        const cpp_int all = cpp_int(1) << grid.edges.size();
        const cpp_int split = std::accumulate(counts.begin(), counts.end(), cpp_int(0));
        EXPECT_EQ(all - split, cpp_int(g.connected));
        // The dual side counts the same sets.
        EXPECT_EQ(Build(DualOf(grid), FailureEvent::FailedCycle).FailureSetCounts(), counts);
    }
}

// Blocks joined in a chain, each one's first vertex the last one's last: the chain stays
// connected exactly when every block does, so its connected counts by number of failed edges
// are the product of the blocks' polynomials, each block's found by enumeration.
struct Chain {
    FailureGraph graph;
    std::vector<cpp_int> counts;  // N_k
};

Chain ChainOf(const std::vector<FailureGraph>& blocks) {
    Chain chain;
    chain.graph.vertices = 1;
    std::vector<cpp_int> connected{1};
    for (const FailureGraph& block : blocks) {
        const std::size_t first = chain.graph.vertices - 1;
        for (const FailureEdge& e : block.edges)
            chain.graph.edges.push_back({first + e.u, first + e.v, 1});
        chain.graph.vertices += block.vertices - 1;
        std::vector<cpp_int> own(block.edges.size() + 1);
        for (std::uint32_t failed = 0; failed < (std::uint32_t{1} << block.edges.size()); ++failed)
            if (!Split(block, failed)) ++own[std::popcount(failed)];
        std::vector<cpp_int> product(connected.size() + own.size() - 1);
        for (std::size_t a = 0; a < connected.size(); ++a)
            for (std::size_t b = 0; b < own.size(); ++b)
                product[a + b] += connected[a] * own[b];
        connected = product;
    }
    const std::size_t m = chain.graph.edges.size();
    cpp_int binomial = 1;
    for (std::size_t k = 0; k <= m; ++k) {
        chain.counts.push_back(binomial - connected[k]);
        binomial = binomial * (m - k) / (k + 1);
    }
    return chain;
}

TEST(FailureDiagram, FailureSetCountsAtEveryIntegerWidth) {
    // Widths of 1, 2, 3 and 16 words around where each ends, and past the widest, where the
    // counts are arbitrary-precision. The middle counts, near C(M, M/2), fill the top word.
    const FailureGraph grid = Grid(3, 3);  // 12 edges
    const FailureGraph triangle{3, {{0, 1, 1}, {1, 2, 1}, {0, 2, 1}}};
    const FailureGraph bridge{2, {{0, 1, 1}}};
    for (const std::size_t m : {1, 2, 63, 64, 65, 127, 128, 129, 191, 192, 193, 1024, 1025}) {
        SCOPED_TRACE("M = " + std::to_string(m));
        std::vector<FailureGraph> blocks(m / 12, grid);
        for (std::size_t rest = m % 12; rest > 0; rest -= rest >= 3 ? 3 : 1)
            blocks.push_back(rest >= 3 ? triangle : bridge);
        const Chain chain = ChainOf(blocks);
        ASSERT_EQ(chain.graph.edges.size(), m);
        const FailureDiagram diagram = Build(chain.graph, FailureEvent::NetworkSplit);
        EXPECT_EQ(diagram.FailureSetCounts(), chain.counts);
    }
}

TEST(FailureDiagram, BelowTheSmallestDoubleQKeepsItsLogarithm) {
    // A 4 x 4 grid at p = 1e-200: Q ≈ 4·p² = 4e-400, zero as a double.
    const auto exact =
        ExactDisconnectionProbability(DualOf(Grid(4, 4)), std::vector<double>{1e-200, 1e-160});
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->q[0], 0);
    EXPECT_NEAR(exact->log10_q[0], std::log10(4.0) - 400, 1e-12);
    EXPECT_NEAR(exact->log10_q[1], std::log10(4.0) - 320, 1e-12);
}

// Σ N_k qᵏ(1−q)ᴹ⁻ᵏ exactly, q = a/2ˢ being a double, then rounded once.
double ExactPolynomial(const std::vector<cpp_int>& counts, double q) {
    int exponent = 0;
    const double fraction = std::frexp(q, &exponent);
    constexpr int kDigits = std::numeric_limits<double>::digits;
    const cpp_int a(std::ldexp(fraction, kDigits));
    const unsigned shift = static_cast<unsigned>(kDigits - exponent);
    const cpp_int b = (cpp_int(1) << shift) - a;  // 1 − q = b/2ˢ
    const std::size_t m = counts.size() - 1;
    cpp_int sum = 0;
    for (std::size_t k = 0; k <= m; ++k)
        if (counts[k] != 0)
            sum += counts[k] * boost::multiprecision::pow(a, static_cast<unsigned>(k)) *
                   boost::multiprecision::pow(b, static_cast<unsigned>(m - k));
    return static_cast<double>(cpp_rational(sum, cpp_int(1) << (shift * m)));
}

TEST(FailureDiagram, OneFailureProbabilityForAllEdgesGivesTheExactPolynomial) {
    struct Network {
        std::string name;
        FailureGraph graph;
        FailureEvent event;
        double slope;
    };
    const std::vector<Network> networks = {
        {"8x8 grid", Grid(8, 8), FailureEvent::NetworkSplit, 1},
        {"6x6 grid dual", DualOf(Grid(6, 6)), FailureEvent::FailedCycle, 1},
        {"triangulated 6x6 grid", TriangulatedGrid(6, 6), FailureEvent::NetworkSplit, 1},
        {"wheel", Wheel(20), FailureEvent::NetworkSplit, 1},
        {"5x5 grid, all weights 2", Grid(5, 5), FailureEvent::NetworkSplit, 2},
        {"network with a bridge and a loop", Cases()[4].graph, FailureEvent::NetworkSplit, 1},
    };
    const std::vector<double> ps = {1e-10, 1e-4, 0.01, 0.1, 1.0 / 3, 0.5, 0.7, 0.99};
    for (const Network& n : networks) {
        SCOPED_TRACE(n.name);
        const FailureDiagram diagram = Build(n.graph, n.event);
        const std::vector<cpp_int> counts = diagram.FailureSetCounts();
        const std::vector<double> slope(n.graph.edges.size(), n.slope);
        std::vector<double> settings;
        for (const double p : ps)
            if (n.slope * p <= 1) settings.push_back(p);
        const std::vector<double> q = diagram.Sweep(slope, settings);
        const std::vector<long double> extended = diagram.SweepExtended(slope, settings);
        for (std::size_t k = 0; k < settings.size(); ++k) {
            const double expected = ExactPolynomial(counts, n.slope * settings[k]);
            EXPECT_NEAR(q[k], expected, 1e-14 * expected) << "p = " << settings[k];
            EXPECT_NEAR(static_cast<double>(extended[k]), expected, 1e-14 * expected)
                << "p = " << settings[k];
        }
        // The ends: no failure gives the event only where it needs none; every failure does.
        const std::vector<double> ends = diagram.Sweep(slope, std::vector<double>{0, 1 / n.slope});
        EXPECT_EQ(ends[0], 0);
        EXPECT_EQ(ends[1], 1);
    }
}

// Without the counts a diagram gives the same Q, D, C and c1 from passes, and a p alone the
// bits it gives in a sweep; without merging its nodes, the same bits again.
TEST(FailureDiagram, PassesOnlyKeepsQAndTheLeadingTerms) {
    struct Network {
        std::string name;
        FailureGraph graph;
        FailureEvent event;
        double slope;
    };
    const std::vector<Network> networks = {
        {"8x8 grid", Grid(8, 8), FailureEvent::NetworkSplit, 1},
        {"6x6 grid dual, all 2", DualOf(Grid(6, 6)), FailureEvent::FailedCycle, 2},
        {"network with a bridge and a loop", Cases()[4].graph, FailureEvent::NetworkSplit, 1},
    };
    const std::vector<double> ps = {1e-10, 1e-4, 0.01, 0.1, 0.4};
    for (const Network& n : networks) {
        SCOPED_TRACE(n.name);
        const FailureDiagram counted = Build(n.graph, n.event);
        FailureDiagram passed = counted;
        passed.PassesOnly();
        const std::vector<cpp_int> counts = counted.FailureSetCounts();
        const std::vector<double> slope(n.graph.edges.size(), n.slope);
        const std::vector<double> q = passed.Sweep(slope, ps);
        for (std::size_t k = 0; k < ps.size(); ++k) {
            const double expected = ExactPolynomial(counts, n.slope * ps[k]);
            EXPECT_NEAR(q[k], expected, 1e-14 * expected) << "p = " << ps[k];
            EXPECT_EQ(q[k], passed.Probability(std::vector<double>(slope.size(), n.slope * ps[k])))
                << "p = " << ps[k];
        }
        // Whole slopes keep every coefficient a whole number, exact either way.
        const FailureDiagram::LeadingTerms from_counts = counted.Leading(slope);
        const FailureDiagram::LeadingTerms from_passes = passed.Leading(slope);
        EXPECT_GT(from_passes.fewest, 0);
        EXPECT_EQ(from_passes.fewest, from_counts.fewest);
        EXPECT_EQ(from_passes.leading, from_counts.leading);
        EXPECT_EQ(from_passes.next, from_counts.next);

        FailureDiagram unmerged = *FailureDiagram::Build(
            n.graph, n.event, PlanFrontierOrder(n.graph), kDefaultMemoryBudget, {}, {}, false);
        unmerged.PassesOnly();
        EXPECT_GT(unmerged.nodes(), passed.nodes());
        const std::vector<double> unequal = Failures(n.graph);
        EXPECT_EQ(unmerged.Sweep(slope, ps), q);
        EXPECT_EQ(unmerged.Sweep(unequal, ps), passed.Sweep(unequal, ps));
        const FailureDiagram::LeadingTerms apart = unmerged.Leading(unequal);
        const FailureDiagram::LeadingTerms merged = passed.Leading(unequal);
        EXPECT_EQ(apart.fewest, merged.fewest);
        EXPECT_EQ(apart.leading, merged.leading);
        EXPECT_EQ(apart.next, merged.next);
    }
}

// D, C and c1 from the counts where every slope is the same, from passes otherwise.
TEST(FailureDiagram, LeadingTermsAgreeWithTheExpansion) {
    struct Setting {
        std::string name;
        FailureGraph graph;
        FailureEvent event;
        std::vector<double> slope;
    };
    const FailureGraph grid = Grid(8, 8);
    const FailureGraph triangulated = TriangulatedGrid(6, 6);
    const FailureGraph dual = DualOf(Grid(6, 6));
    std::vector<double> one_zero(grid.edges.size(), 1.0);
    one_zero[5] = 0;
    const std::vector<Setting> settings = {
        {"8x8 grid", grid, FailureEvent::NetworkSplit, std::vector<double>(grid.edges.size(), 1.0)},
        {"8x8 grid, one slope 0", grid, FailureEvent::NetworkSplit, one_zero},
        {"triangulated 6x6 grid, all 0.3", triangulated, FailureEvent::NetworkSplit,
         std::vector<double>(triangulated.edges.size(), 0.3)},
        {"6x6 grid dual, all 2", dual, FailureEvent::FailedCycle,
         std::vector<double>(dual.edges.size(), 2.0)},
        {"8x8 grid, unequal slopes", grid, FailureEvent::NetworkSplit, Failures(grid)},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        const FailureDiagram diagram = Build(s.graph, s.event);
        const int d = diagram.FewestFailures(s.slope);
        ASSERT_GT(d, 0);
        const std::vector<double> expansion =
            diagram.Expansion(s.slope, static_cast<std::size_t>(d) + 1);
        const double c = expansion[static_cast<std::size_t>(d)];
        const double c1 = expansion[static_cast<std::size_t>(d) + 1];
        const FailureDiagram::LeadingTerms terms = diagram.Leading(s.slope);
        EXPECT_EQ(terms.fewest, d);
        EXPECT_NEAR(terms.leading, c, 1e-13 * std::abs(c));
        EXPECT_NEAR(terms.next, c1, 1e-13 * std::abs(c1));
    }
}

// A ring of four splits with any two failed edges: Q = 6p² − 8p³ + 3p⁴ at slope 1.
TEST(FailureDiagram, LeadingTermsOfARing) {
    const FailureGraph ring{4, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 0, 1}}};
    const FailureDiagram diagram = Build(ring, FailureEvent::NetworkSplit);
    struct Expected {
        std::vector<double> slope;
        int fewest;
        double leading;
        double next;
    };
    const std::vector<Expected> cases = {
        {{1, 1, 1, 1}, 2, 6, -8},
        {{2, 2, 2, 2}, 2, 24, -64},
        // Only three edges can fail: any two of them, and all three are one set less.
        {{1, 1, 1, 0}, 2, 3, -2},
        {{0, 0, 0, 0}, 0, 0, 0},
    };
    for (const Expected& e : cases) {
        const FailureDiagram::LeadingTerms terms = diagram.Leading(e.slope);
        EXPECT_EQ(terms.fewest, e.fewest) << e.slope[0] << " " << e.slope[3];
        EXPECT_EQ(terms.leading, e.leading) << e.slope[0] << " " << e.slope[3];
        EXPECT_EQ(terms.next, e.next) << e.slope[0] << " " << e.slope[3];
    }
    // Failed or not, the two components are apart: no failure is needed.
    const FailureGraph apart{5, {{0, 1, 1}, {1, 2, 1}, {3, 4, 1}}};
    const FailureDiagram::LeadingTerms none =
        Build(apart, FailureEvent::NetworkSplit).Leading(std::vector<double>(3, 1.0));
    EXPECT_EQ(none.fewest, 0);
    EXPECT_EQ(none.leading, 0);
}

TEST(FailureDiagram, QToFourteenDigitsOnA10x10Grid) {
    // Edges of different slopes, so every p is a pass over the nodes.
    const FailureGraph grid = Grid(10, 10);
    const FailureDiagram diagram = Build(grid, FailureEvent::NetworkSplit);
    const std::vector<double> slope = Failures(grid);
    const std::vector<double> ps = {1e-6, 1e-3, 0.01, 0.1, 0.4};
    const std::vector<double> q = diagram.Sweep(slope, ps);
    const std::vector<long double> reference = diagram.SweepExtended(slope, ps);
    for (std::size_t k = 0; k < ps.size(); ++k)
        EXPECT_NEAR(q[k], static_cast<double>(reference[k]),
                    1e-14 * static_cast<double>(reference[k]))
            << "p = " << ps[k];
}

TEST(FailureDiagram, ManySettingsAreEachBitIdenticalToOneAlone) {
    // Enough blocks of settings on a large enough diagram that threads share them out, and a
    // last block left short; with and without terminals.
    const FailureGraph grid = Grid(10, 10);
    std::vector<std::vector<double>> failures;
    std::vector<double> ps;
    const std::vector<double> slope = Failures(grid);
    for (std::size_t k = 0; k < 101; ++k) {
        ps.push_back(std::pow(10.0, -4 + 3.5 * static_cast<double>(k) / 100));
        // Every third setting the same for all edges, which takes the other way.
        std::vector<double> failure(grid.edges.size(), ps.back());
        if (k % 3 != 0)
            for (std::size_t e = 0; e < failure.size(); ++e)
                failure[e] = slope[(e + k) % slope.size()] * ps.back();
        failures.push_back(std::move(failure));
    }
    const std::vector<std::size_t> two = {33, 66};
    for (const std::span<const std::size_t> terminals :
         {std::span<const std::size_t>(), std::span<const std::size_t>(two)}) {
        SCOPED_TRACE(terminals.empty() ? "all vertices" : "two terminals");
        const FailureDiagram diagram =
            *FailureDiagram::Build(grid, FailureEvent::NetworkSplit, PlanFrontierOrder(grid),
                                   kDefaultMemoryBudget, terminals);
        const std::vector<double> each = diagram.Probabilities(failures);
        const std::vector<double> swept = diagram.Sweep(slope, ps);
        ASSERT_EQ(each.size(), failures.size());
        ASSERT_EQ(swept.size(), ps.size());
        for (std::size_t k = 0; k < failures.size(); ++k) {
            EXPECT_EQ(each[k], diagram.Probability(failures[k])) << "setting " << k;
            std::vector<double> scaled(slope.size());
            for (std::size_t e = 0; e < slope.size(); ++e)
                scaled[e] = slope[e] * ps[k];
            EXPECT_EQ(swept[k], diagram.Probability(scaled)) << "p = " << ps[k];
        }
        EXPECT_NE(each.front(), each.back());

        const std::vector<double> same(grid.edges.size(), 1.0);
        const std::vector<double> uniform = diagram.Sweep(same, ps);
        for (std::size_t k = 0; k < ps.size(); ++k) {
            EXPECT_EQ(uniform[k], diagram.Probability(std::vector<double>(same.size(), ps[k])))
                << "p = " << ps[k];
            if (k % 3 == 0) {
                EXPECT_EQ(uniform[k], each[k]) << "p = " << ps[k];
            }
        }
    }
}

}  // namespace
}  // namespace dualcut::testing
