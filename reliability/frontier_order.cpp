// SPDX-License-Identifier: GPL-3.0-or-later

#include "frontier_order.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace dualcut {
namespace {

// Neighbour visits of the greedy search allowed per unit of the cheapest order's cost. A unit is
// about one state update of the diagram build, which costs some ninety times a visit, so the
// search stops once it has cost about a twentieth of the build it is planning.
constexpr double kVisitsPerCost = 4;

// Non-crossing partitions of k open vertices: what a planar frontier of width k can hold.
double Catalan(int k) {
    double c = 1;
    for (int i = 0; i < k; ++i)
        c = c * 2 * (2 * i + 1) / (i + 2);
    return c;
}

// Empty when its cost would exceed `bound`: such an order can never be the cheapest, and on large
// networks most starts are given up early this way.
// `visits` gains the neighbours it looked at, the measure of its own work.
std::optional<FrontierOrder> GreedyFrom(const std::vector<std::vector<std::size_t>>& neighbours,
                                        std::size_t start, double bound, std::size_t& visits) {
    const std::size_t n = neighbours.size();
    std::vector<std::size_t> open_edges(n);  // edges not yet taken
    for (std::size_t v = 0; v < n; ++v)
        open_edges[v] = neighbours[v].size();
    std::vector<std::size_t> to_placed(n, 0);  // edges to vertices already placed
    std::vector<bool> placed(n, false);
    std::vector<std::size_t> seen(n, 0);
    std::vector<std::size_t> count(n, 0);
    // Unplaced vertices with an edge to a placed one, so that a step looks at the frontier only
    // rather than at every vertex.
    std::vector<std::size_t> candidates;
    std::vector<std::size_t> slot(n, 0);
    const auto remove = [&](std::size_t v) {
        const std::size_t last = candidates.back();
        candidates[slot[v]] = last;
        slot[last] = slot[v];
        candidates.pop_back();
    };
    FrontierOrder order;
    int open = 0;
    std::size_t stamp = 0;
    std::size_t next = start;
    for (std::size_t step = 0; step < n; ++step) {
        const std::size_t v = next;
        visits += neighbours[v].size();
        if (to_placed[v] > 0) remove(v);
        placed[v] = true;
        order.vertices.push_back(v);
        order.width = std::max(order.width, open + 1);
        order.cost += Catalan(open + 1) * static_cast<double>(1 + to_placed[v]);
        if (order.cost > bound) return std::nullopt;
        for (std::size_t u : neighbours[v]) {
            if (placed[u] && u != v) {
                if (--open_edges[u] == 0) --open;
                --open_edges[v];
            } else if (!placed[u]) {
                if (to_placed[u]++ == 0) {
                    slot[u] = candidates.size();
                    candidates.push_back(u);
                }
            }
        }
        if (open_edges[v] > 0) ++open;

        // The next vertex: fewest vertices left open, then most edges taken, then lowest index.
        constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
        next = kNone;
        int best_open = std::numeric_limits<int>::max();
        std::size_t best_taken = 0;
        const auto consider = [&](std::size_t x) {
            // Edges from x to each placed neighbour, counted in one pass and then compared: a hub
            // of a wheel is considered at nearly every step.
            int closes = 0;
            visits += 2 * neighbours[x].size();
            ++stamp;
            for (std::size_t u : neighbours[x]) {
                if (!placed[u]) continue;
                if (seen[u] != stamp) {
                    seen[u] = stamp;
                    count[u] = 0;
                }
                ++count[u];
            }
            ++stamp;
            for (std::size_t u : neighbours[x]) {
                if (!placed[u] || seen[u] == stamp) continue;
                seen[u] = stamp;
                if (open_edges[u] == count[u]) ++closes;
            }
            const int self = open_edges[x] > to_placed[x] ? 1 : 0;
            const int after = open - closes + self;
            if (next == kNone || after < best_open ||
                (after == best_open &&
                 (to_placed[x] > best_taken || (to_placed[x] == best_taken && x < next)))) {
                best_open = after;
                best_taken = to_placed[x];
                next = x;
            }
        };
        for (std::size_t x : candidates)
            consider(x);
        if (next == kNone)
            for (std::size_t x = 0; x < n; ++x)
                if (!placed[x]) consider(x);
    }
    return order;
}

// Width and cost of a given order, counted as GreedyFrom counts them.
FrontierOrder Measured(const std::vector<std::vector<std::size_t>>& neighbours,
                       std::vector<std::size_t> vertices) {
    const std::size_t n = neighbours.size();
    std::vector<std::size_t> open_edges(n);
    for (std::size_t v = 0; v < n; ++v)
        open_edges[v] = neighbours[v].size();
    std::vector<bool> placed(n, false);
    FrontierOrder order;
    int open = 0;
    for (std::size_t v : vertices) {
        placed[v] = true;
        order.width = std::max(order.width, open + 1);
        std::size_t taken = 0;
        for (std::size_t u : neighbours[v]) {
            if (placed[u] && u != v) {
                ++taken;
                if (--open_edges[u] == 0) --open;
                --open_edges[v];
            }
        }
        order.cost += Catalan(open + 1) * static_cast<double>(1 + taken);
        if (open_edges[v] > 0) ++open;
    }
    order.vertices = std::move(vertices);
    return order;
}

// Breadth-first from a start, each layer in the order it was reached: on a grid from a corner
// these are its anti-diagonals, whose frontiers stay shorter on average than rows.
std::vector<std::size_t> Layers(const std::vector<std::vector<std::size_t>>& neighbours,
                                std::size_t start) {
    const std::size_t n = neighbours.size();
    std::vector<bool> seen(n, false);
    std::vector<std::size_t> order;
    for (std::size_t root = start, k = 0; k < n; root = (root + 1) % n, ++k) {
        if (seen[root]) continue;
        seen[root] = true;
        order.push_back(root);
        for (std::size_t i = order.size() - 1; i < order.size(); ++i)
            for (std::size_t u : neighbours[order[i]])
                if (!seen[u]) {
                    seen[u] = true;
                    order.push_back(u);
                }
    }
    return order;
}

}  // namespace

FrontierOrder PlanFrontierOrder(const FailureGraph& graph) {
    const std::size_t n = graph.vertices;
    std::vector<std::vector<std::size_t>> neighbours(n);
    for (const FailureEdge& e : graph.edges) {
        if (e.u == e.v) continue;
        neighbours[e.u].push_back(e.v);
        neighbours[e.v].push_back(e.u);
    }
    if (n == 0) return FrontierOrder{};
    const std::size_t starts = std::min<std::size_t>(n, 48);
    // The layered orders are cheap and often good: they bound the greedy runs, which are then
    // given up as soon as they cost more. Among equally cheap orders the first in the sequence
    // greedy 0, layered 0, greedy 1, … is kept. Once the search has cost more than building the
    // cheapest diagram found would, a better order cannot pay for more of it: on small networks
    // the plan took most of the time. Its work is counted in neighbour visits, a layered order
    // taking two passes over every vertex and both ends of every edge.
    const double layered_visits = 2.0 * static_cast<double>(n + 2 * graph.edges.size());
    double visits = 0;
    const auto affordable = [&visits](double bound) { return visits <= kVisitsPerCost * bound; };
    std::vector<FrontierOrder> layered;
    double bound = std::numeric_limits<double>::infinity();
    for (std::size_t s = 0; s < starts && (s == 0 || affordable(bound)); ++s) {
        layered.push_back(Measured(neighbours, Layers(neighbours, s * n / starts)));
        bound = std::min(bound, layered.back().cost);
        visits += layered_visits;
    }
    FrontierOrder best;
    best.cost = std::numeric_limits<double>::infinity();
    for (std::size_t s = 0; s < starts; ++s) {
        if (affordable(bound)) {
            std::size_t greedy_visits = 0;
            std::optional<FrontierOrder> order =
                GreedyFrom(neighbours, s * n / starts, bound, greedy_visits);
            visits += static_cast<double>(greedy_visits);
            if (order) {
                bound = std::min(bound, order->cost);
                if (order->cost < best.cost) best = std::move(*order);
            }
        }
        if (s < layered.size() && layered[s].cost < best.cost) best = std::move(layered[s]);
    }
    return best;
}

}  // namespace dualcut
