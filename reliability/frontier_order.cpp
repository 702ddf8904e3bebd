// SPDX-License-Identifier: GPL-3.0-or-later

#include "frontier_order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace dualcut {
namespace {

// Non-crossing partitions of k open vertices: what a planar frontier of width k can hold.
double Catalan(int k) {
    double c = 1;
    for (int i = 0; i < k; ++i)
        c = c * 2 * (2 * i + 1) / (i + 2);
    return c;
}

FrontierOrder GreedyFrom(const std::vector<std::vector<int>>& neighbours, int start) {
    const int n = static_cast<int>(neighbours.size());
    std::vector<int> open_edges(n);  // edges not yet taken
    for (int v = 0; v < n; ++v)
        open_edges[v] = static_cast<int>(neighbours[v].size());
    std::vector<int> to_placed(n, 0);  // edges to vertices already placed
    std::vector<bool> placed(n, false);
    std::vector<int> seen(n, -1);
    std::vector<int> count(n, 0);
    FrontierOrder order;
    int open = 0;
    int stamp = 0;
    int next = start;
    for (int step = 0; step < n; ++step) {
        const int v = next;
        placed[v] = true;
        order.vertices.push_back(v);
        const int taken = to_placed[v];
        order.width = std::max(order.width, open + 1);
        order.cost += Catalan(open + 1) * (1 + taken);
        for (int u : neighbours[v]) {
            if (placed[u] && u != v) {
                if (--open_edges[u] == 0) --open;
                --open_edges[v];
            } else if (!placed[u]) {
                ++to_placed[u];
            }
        }
        if (open_edges[v] > 0) ++open;

        // The next vertex: fewest vertices left open, then most edges taken, then lowest index.
        next = -1;
        int best_open = std::numeric_limits<int>::max();
        int best_taken = -1;
        const auto consider = [&](int x) {
            int closes = 0;
            ++stamp;
            for (int u : neighbours[x]) {
                if (!placed[u] || seen[u] == stamp) continue;
                seen[u] = stamp;
                count[u] = 0;
                for (int w : neighbours[x])
                    if (w == u) ++count[u];
                if (open_edges[u] == count[u]) ++closes;
            }
            const int self = open_edges[x] - to_placed[x] > 0 ? 1 : 0;
            const int after = open - closes + self;
            if (after < best_open || (after == best_open && to_placed[x] > best_taken) ||
                (after == best_open && to_placed[x] == best_taken && x < next)) {
                best_open = after;
                best_taken = to_placed[x];
                next = x;
            }
        };
        for (int x = 0; x < n; ++x)
            if (!placed[x] && to_placed[x] > 0) consider(x);
        if (next < 0)
            for (int x = 0; x < n; ++x)
                if (!placed[x]) consider(x);
    }
    return order;
}

}  // namespace

FrontierOrder PlanFrontierOrder(const FailureGraph& graph) {
    const int n = graph.vertices;
    std::vector<std::vector<int>> neighbours(n);
    for (const FailureEdge& e : graph.edges) {
        if (e.u == e.v) continue;
        neighbours[e.u].push_back(e.v);
        neighbours[e.v].push_back(e.u);
    }
    FrontierOrder best;
    best.cost = std::numeric_limits<double>::infinity();
    if (n == 0) return FrontierOrder{};
    const int starts = std::min(n, 48);
    for (int s = 0; s < starts; ++s) {
        FrontierOrder order =
            GreedyFrom(neighbours, static_cast<int>(std::int64_t{s} * n / starts));
        if (order.cost < best.cost) best = std::move(order);
    }
    return best;
}

}  // namespace dualcut
