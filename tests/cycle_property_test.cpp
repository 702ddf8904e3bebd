// SPDX-License-Identifier: GPL-3.0-or-later

// The closed-walk formulas against a brute-force enumeration of cycles, on random simple
// graphs with random symmetric weights.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "estimate_case.h"

namespace dualcut::testing {
namespace {

// Draws random small weighted graphs, finds their shortest cycles by exhaustive search and checks
// that the estimator reports the same length, count, constant and estimate. Graph holds a
// symmetric weight matrix, which EnumerateCycles searches depth first to fill a CycleSum for one
// length. The test tries lengths 3, 4 and 5, stops at the first that has cycles, and hands the
// same matrix to EstimateCase as text. Quotas per shortest length keep one kind of graph from
// filling the sample.
struct Graph {
    std::size_t n;
    std::vector<std::vector<double>> weight;  // 0 where there is no edge
};

struct CycleSum {
    long count = 0;
    double weight = 0;
};

// Cycles of the given length, each found once per direction from its smallest vertex.
CycleSum EnumerateCycles(const Graph& g, std::size_t length) {
    CycleSum sum;
    std::vector<std::size_t> path;
    std::vector<bool> used(g.n, false);
    auto extend = [&](auto&& self, double product) -> void {
        const std::size_t last = path.back();
        if (path.size() == length) {
            const double closing = g.weight[last][path.front()];
            if (closing != 0) {
                sum.count += 1;
                sum.weight += product * closing;
            }
            return;
        }
        // Only vertices above the start are entered, so the cycle 0-1-2 is found from 0 and not
        // again from 1 or 2.
        for (std::size_t v = path.front() + 1; v < g.n; ++v) {
            if (used[v] || g.weight[last][v] == 0) continue;
            used[v] = true;
            path.push_back(v);
            self(self, product * g.weight[last][v]);
            path.pop_back();
            used[v] = false;
        }
    };
    for (std::size_t start = 0; start < g.n; ++start) {
        path = {start};
        used.assign(g.n, false);
        used[start] = true;
        extend(extend, 1.0);
    }
    // Each cycle was walked both ways round, 0-1-2 and 0-2-1, with the same product because the
    // weights are symmetric. This needs a length of at least 3; two vertices have no second
    // direction.
    sum.count /= 2;
    sum.weight /= 2;
    return sum;
}

std::string Text(double w) {
    char buffer[64];
    // Seventeen significant digits tell any two doubles apart, so the text loses nothing of the
    // weight.
    std::snprintf(buffer, sizeof buffer, "%.17g", w);
    return buffer;
}

TEST(CycleProperty, CountsAndConstantsMatchEnumeratedCycles) {
    std::mt19937 random(20261215);
    int wanted[6] = {40, 0, 0, 200, 200, 150};  // by shortest cycle length; 0: none up to 5
    int checked = 0;
    // 590 is the sum of the quotas, 40 + 200 + 200 + 150, and must change with them; 200000 only
    // bounds the search.
    for (int attempt = 0; attempt < 200000 && checked < 590; ++attempt) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(3, 9)(random);
        const double density = std::uniform_real_distribution<double>(0.1, 0.6)(random);
        const bool integral = attempt % 2 == 0;
        Graph g{n, std::vector<std::vector<double>>(n, std::vector<double>(n, 0))};
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                if (std::bernoulli_distribution(density)(random)) {
                    g.weight[i][j] = g.weight[j][i] =
                        integral ? std::uniform_int_distribution<int>(1, 5)(random)
                                 : std::uniform_real_distribution<double>(0.05, 3.0)(random);
                }
            }
        }
        // Stays 0 when there is no cycle of 3 to 5 edges; expected then holds the empty sum of
        // length 5.
        std::size_t girth = 0;
        CycleSum expected;
        for (std::size_t length = 3; length <= 5 && girth == 0; ++length) {
            expected = EnumerateCycles(g, length);
            if (expected.count > 0) girth = length;
        }
        if (wanted[girth] == 0) continue;
        --wanted[girth];
        ++checked;

        EstimateCase c(static_cast<int>(n), "0.5");
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                if (g.weight[i][j] != 0) {
                    const int row = static_cast<int>(i) + 1;
                    const int column = static_cast<int>(j) + 1;
                    c.A(row, column) = '1';  // "1" trips GCC bug 105329 at -O3
                    c.W(row, column) = Text(g.weight[i][j]);
                }
            }
        }
        SCOPED_TRACE("attempt " + std::to_string(attempt) + ", n " + std::to_string(n));
        ASSERT_EQ(c.Run(), "");
        if (girth == 0) {
            EXPECT_EQ(c.Result(ResultSlot::D), "");
            continue;
        }
        ASSERT_EQ(c.Result(ResultSlot::D), std::to_string(girth));
        EXPECT_EQ(c.Result(ResultSlot::Count), std::to_string(expected.count));
        const double constant = std::stod(c.Result(ResultSlot::C));
        // Products and sums of integers from 1 to 5 stay far below 2^53 here, so doubles hold them
        // exactly and equality can be required.
        if (integral) {
            EXPECT_EQ(constant, expected.weight);
        } else {
            EXPECT_NEAR(constant, expected.weight, 1e-12 * std::fabs(expected.weight) + 1e-12);
        }
        // The slot is empty when the estimate is not below 1. Reading that as 1 makes the
        // comparison fail if a value was due: one triangle of weight 2 must give 2 · 0.125 = 0.25.
        const double estimate =
            std::stod(c.Result(ResultSlot::P).empty() ? "1" : c.Result(ResultSlot::P));
        if (expected.weight * std::pow(0.5, girth) < 1) {
            EXPECT_NEAR(estimate, expected.weight * std::pow(0.5, girth), 1e-12 * estimate);
        }
    }
    for (const std::size_t length : {0u, 3u, 4u, 5u})
        EXPECT_EQ(wanted[length], 0) << "too few graphs of girth " << length;
}

}  // namespace
}  // namespace dualcut::testing
