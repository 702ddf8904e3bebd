// SPDX-License-Identifier: GPL-3.0-or-later

#include "minimum_cuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "cuts_network.h"
#include "enumerated_disconnection.h"
#include "network_reader.h"

namespace dualcut {
namespace {

using dualcut::NetworkWithDual;
using dualcut::WithSparseDual;

// Checks the search for minimal cuts, which works on the dual graph, against slower computations
// that share none of its steps. Network text is parsed and paired with its dual; the search gets
// the dual, while the brute force fails sets of edges in the network itself. The two results can
// be compared only because both name an edge by the same index. Further tests pin the coefficients
// and edge shares derived from the cuts, the limit on their number and the network of one vertex.
NetworkWithDual Read(const std::string& text) {
    return WithSparseDual(planar::ReadNetwork(text, "net", '.'));
}

// Joins the ends of every surviving edge and counts the groups left. In a triangle with two failed
// edges, one join takes 3 parts to 2, so the network is disconnected.
bool Disconnects(const planar::Network& network, const std::vector<std::size_t>& failed) {
    std::vector<std::size_t> parent(network.vertices.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    const auto find = [&parent](std::size_t v) {
        // The walk ends because only a root is ever given a new parent, and that parent is another
        // root, so no cycle can form.
        while (parent[v] != v)
            v = parent[v];
        return v;
    };
    std::size_t parts = network.vertices.size();
    for (std::size_t e = 0; e < network.edges.size(); ++e) {
        if (std::find(failed.begin(), failed.end(), e) != failed.end()) continue;
        const std::size_t a = find(network.edges[e].from);
        const std::size_t b = find(network.edges[e].to);
        // An edge inside one part, such as a second parallel edge, joins nothing and must not
        // lower the count.
        if (a != b) {
            parent[a] = b;
            --parts;
        }
    }
    return parts > 1;
}

// Every set of at most `most` network edges whose failure disconnects the network and no
// smaller part of which does, each with the product of its weights.
std::map<std::vector<std::size_t>, double> BruteForceCuts(const planar::Network& network,
                                                          std::size_t most) {
    std::map<std::vector<std::size_t>, double> cuts;
    std::vector<std::size_t> set;
    // Dropping one edge at a time is enough: failing more edges never reconnects a network, so if
    // any smaller part disconnected it, a part with just one edge less would too.
    const auto minimal = [&network](const std::vector<std::size_t>& edges) {
        for (std::size_t drop = 0; drop < edges.size(); ++drop) {
            std::vector<std::size_t> smaller = edges;
            smaller.erase(smaller.begin() + static_cast<std::ptrdiff_t>(drop));
            if (Disconnects(network, smaller)) return false;
        }
        return true;
    };
    // The lambda receives itself as `self` in order to recurse. Edges are added in rising index
    // order, so each set is built once and its key in the map is sorted.
    const auto visit = [&](auto& self, std::size_t from) -> void {
        if (!set.empty() && Disconnects(network, set)) {
            if (minimal(set)) {
                double term = 1;
                for (const std::size_t e : set)
                    term *= network.edges[e].weight;
                cuts[set] = term;
            }
            return;  // supersets are not minimal
        }
        // Tested after the cut check, so that sets of exactly `most` edges are still examined.
        if (set.size() == most) return;
        for (std::size_t e = from; e < network.edges.size(); ++e) {
            set.push_back(e);
            self(self, e + 1);
            set.pop_back();
        }
    };
    visit(visit, 0);
    return cuts;
}

// `order` is the expected number of edges in a smallest cut, from which the tests derive their
// size limits.
struct Case {
    const char* name;
    const char* network;
    int order;
};

// Weights, parallel edges of unequal weight, bridges, weight 0, and duals beyond simple graphs.
const Case kCases[] = {
    {"triangle", "a b 2\nb c 3\nc a 5\n", 2},
    {"K4 weighted", "a b 1\na c 2\na d 0.5\nb c 3\nb d 1.5\nc d 1\n", 3},
    {"grid 3x3",
     "a1 a2\na2 a3\nb1 b2\nb2 b3\nc1 c2\nc2 c3\na1 b1\nb1 c1\na2 b2\nb2 c2\na3 b3\nb3 c3\n", 2},
    {"two triangles and a bridge", "a b\nb c\nc a 2\nc d 3\nd e\ne f\nf d 0.5\n", 1},
    {"pendant path", "a b\nb c 2\nc a\nc d 3\nd e 4\n", 1},
    {"theta of unequal parallel edges", "a b 1\na b 2\na b 3\nb c\nc a 0.5\n", 2},
    {"wheel of 5", "h r1\nh r2\nh r3\nh r4\nh r5\nr1 r2 2\nr2 r3\nr3 r4 3\nr4 r5\nr5 r1\n", 3},
    {"cube", "a b\nb c\nc d\nd a\nA B 2\nB C\nC D\nD A\na A\nb B\nc C 0.5\nd D\n", 3},
    {"octahedron", "n a\nn b\nn c\nn d\ns a\ns b\ns c\ns d\na b\nb c\nc d\nd a 2\n", 4},
    {"weight 0 edge", "a b 0\nb c\nc d\nd a\na c\n", 2},
};

class MinimalCutsTest : public ::testing::TestWithParam<Case> {};

TEST_P(MinimalCutsTest, ListsEveryMinimalCutUpToTwoMoreEdgesAsBruteForceDoes) {
    const Case& c = GetParam();
    const NetworkWithDual net = Read(c.network);
    const CutSearch search = MinimalCuts(net.dual, c.order + 2, 100000);
    ASSERT_EQ(search.order, c.order);
    const auto expected = BruteForceCuts(net.network, static_cast<std::size_t>(c.order) + 2);
    std::map<std::vector<std::size_t>, double> found;
    // A repeated cut would vanish in the map, so the result of emplace is what reveals it.
    for (const Cut& cut : search.cuts)
        EXPECT_TRUE(found.emplace(cut.edges, cut.term).second) << "listed twice";
    // Terms are compared exactly, which works because the weights are small multiples of one half
    // and their products have no rounding error.
    EXPECT_EQ(found, expected);
    for (std::size_t i = 1; i < search.cuts.size(); ++i)
        EXPECT_LE(search.cuts[i - 1].edges.size(), search.cuts[i].edges.size());
}

TEST_P(MinimalCutsTest, CoefficientsAndSharesMatchTheExpansionOfQ) {
    const Case& c = GetParam();
    const NetworkWithDual net = Read(c.network);
    const CutSearch search = MinimalCuts(net.dual, c.order + 1, 100000);
    const testing::Enumerated truth = testing::Enumerate(net.dual, {0.01});
    EXPECT_EQ(search.order, truth.order);
    EXPECT_NEAR(LeadingCoefficient(search), truth.leading, 1e-12 * truth.leading);
    // The coefficient sums terms of both signs, so it cannot set its own tolerance: for the
    // triangle with weights 2, 3 and 5 it is 30 − 3 · 30 = −60.
    EXPECT_NEAR(NextCoefficient(search, net.dual), truth.next, 1e-12 * truth.next_scale);

    double sum = 0;
    for (const EdgeShare& share : EdgeShares(search, net.dual.edges.size()))
        sum += share.weighted;
    // Each minimum cut adds its term once for each of its `order` edges; in the weighted triangle
    // 16 + 21 + 25 = 62 = 2 · 31.
    EXPECT_NEAR(sum, c.order * truth.leading, 1e-12 * c.order * truth.leading);
}

INSTANTIATE_TEST_SUITE_P(Networks, MinimalCutsTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             // GoogleTest allows no spaces in test names, so "grid 3x3" becomes
                             // "grid_3x3"; names must stay distinct after this.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(MinimalCuts, EachEdgeCountsTheMinimumCutsHoldingIt) {
    // Weights 2, 3, 5: the 2-cuts {ab, bc}, {ab, ca}, {bc, ca} weigh 6, 10 and 15.
    const NetworkWithDual net = Read("a b 2\nb c 3\nc a 5\n");
    // A size limit below the order still yields the minimum cuts, here those of two edges.
    const CutSearch search = MinimalCuts(net.dual, 0, 100);
    const std::vector<EdgeShare> shares = EdgeShares(search, net.dual.edges.size());
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_EQ(shares[0].cuts, 2u);
    EXPECT_DOUBLE_EQ(shares[0].weighted, 16);
    EXPECT_DOUBLE_EQ(shares[1].weighted, 21);
    EXPECT_DOUBLE_EQ(shares[2].weighted, 25);
    EXPECT_DOUBLE_EQ(LeadingCoefficient(search), 31);
    EXPECT_EQ(search.cuts.front().term, 15);  // the likeliest first
}

TEST(MinimalCuts, RefusesToListMoreThanAllowed) {
    const NetworkWithDual net = Read("a b\nb c\nc d\nd e\ne a\n");  // ten 2-cuts
    // The limit is inclusive: any two of the five cycle edges form a cut, 5 · 4 / 2 = 10.
    EXPECT_EQ(MinimalCuts(net.dual, 0, 10).cuts.size(), 10u);
    EXPECT_THROW(MinimalCuts(net.dual, 0, 9), TooManyCuts);
}

TEST(MinimalCuts, ANetworkOfOneVertexNeverFallsApart) {
    FailureGraph dual;
    dual.vertices = 1;
    const CutSearch search = MinimalCuts(dual, 3, 10);
    // Order 0 goes with an empty list: no set of edges can split a single vertex.
    EXPECT_EQ(search.order, 0);
    EXPECT_TRUE(search.cuts.empty());
}

}  // namespace
}  // namespace dualcut
