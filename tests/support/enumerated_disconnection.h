// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "failure_graph.h"

namespace dualcut::testing {

// Q(p) and its expansion found by visiting every one of the 2^M sets of failed dual edges.
struct Enumerated {
    // One probability for each entry of `ps`, in the same order.
    std::vector<double> q;
    // Size of the smallest failed set with a cycle. It stays 0 when there is none, as the empty
    // set has no cycle.
    int order = 0;
    double leading = 0;
    double next = 0;
    double next_scale = 0;  // sum of the magnitudes of the terms of `next`, for tolerances
};

// Bit e of `failed` stands for edges[e]. Union-find: an edge whose ends are already connected
// closes a cycle, so a self-loop or a second parallel edge counts as one.
inline bool ContainsCycle(const FailureGraph& g, std::uint32_t failed) {
    std::vector<std::size_t> parent(g.vertices);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    const auto find = [&parent](std::size_t v) {
        while (parent[v] != v)
            v = parent[v];
        return v;
    };
    for (std::size_t e = 0; e < g.edges.size(); ++e) {
        if ((failed >> e & 1) == 0) continue;
        const std::size_t a = find(g.edges[e].u);
        const std::size_t b = find(g.edges[e].v);
        if (a == b) return true;
        parent[a] = b;
    }
    return false;
}

inline Enumerated Enumerate(const FailureGraph& g, const std::vector<double>& ps) {
    const std::size_t m = g.edges.size();
    Enumerated out;
    out.q.assign(ps.size(), 0.0);
    std::vector<std::uint32_t> cyclic;
    // Needs fewer than 32 edges, as a shift by the full width is undefined.
    for (std::uint32_t failed = 0; failed < (std::uint32_t{1} << m); ++failed) {
        if (!ContainsCycle(g, failed)) continue;
        cyclic.push_back(failed);
        for (std::size_t k = 0; k < ps.size(); ++k) {
            double probability = 1;
            for (std::size_t e = 0; e < m; ++e) {
                const double q = g.edges[e].weight * ps[k];
                probability *= (failed >> e & 1) ? q : 1 - q;
            }
            out.q[k] += probability;
        }
        const int size = std::popcount(failed);
        if (out.order == 0 || size < out.order) out.order = size;
    }
    // Coefficients of p^D and p^(D+1): a set of size s contributes Πw·p^s·Π(1 − w·p).
    for (std::uint32_t failed : cyclic) {
        // A second pass, because the final order is known only once all sets have been seen.
        const int size = std::popcount(failed);
        double product = 1;
        double others = 0;
        for (std::size_t e = 0; e < m; ++e) {
            if (failed >> e & 1)
                product *= g.edges[e].weight;
            else
                others += g.edges[e].weight;
        }
        if (size == out.order) {
            out.leading += product;
            // Take a unit triangle and a pendant edge of weight 2. The triangle alone gives p^3(1
            // - 2p): leading 1, next -2. All four edges add 2, so next is 0 while next_scale is 4,
            // which still gives a tolerance something to scale by.
            out.next -= product * others;
            out.next_scale += product * others;
        } else if (size == out.order + 1) {
            out.next += product;
            out.next_scale += product;
        }
    }
    return out;
}

}  // namespace dualcut::testing
