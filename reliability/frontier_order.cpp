// SPDX-License-Identifier: GPL-3.0-or-later

#include "frontier_order.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace dualcut {
namespace {

// Neighbour visits of the greedy search allowed per unit of the cheapest order's cost. A unit is
// about one state update of the diagram build, which costs some ninety times a visit, so the
// search stops once it has cost about a twentieth of the build it is planning.
constexpr double kVisitsPerCost = 4;
// Visits any plan may make, whatever its cost: a small network's whole search fits in them.
constexpr double kVisitsFloor = 1 << 24;
// Visits per vertex and edge end once every order found is too wide for a diagram, whose cost
// then says nothing about the work a better order would be worth: a few layered orders, and
// greedy runs given up as soon as they are too wide.
constexpr double kWideVisitsPerElement = 16;

}  // namespace

// From a table, since every step of every order asks: past some 520 open vertices it is
// infinite.
double Catalan(int k) {
    static const std::vector<double> table = [] {
        std::vector<double> c{1.0};
        while (std::isfinite(c.back())) {
            const double i = static_cast<double>(c.size() - 1);
            c.push_back(c.back() * 2 * (2 * i + 1) / (i + 2));
        }
        return c;
    }();
    return static_cast<std::size_t>(k) < table.size() ? table[static_cast<std::size_t>(k)]
                                                      : table.back();
}

namespace {

// Empty when its cost would exceed `bound`: such an order can never be the cheapest, and on large
// networks most starts are given up early this way. Empty too once it keeps more than `widest`
// vertices open, or once `visits`, which gains the neighbours it looked at (the measure of its
// own work), exceeds `most_visits`: a vertex joined to most others, taken early, makes every
// step look at all of them.
std::optional<FrontierOrder> GreedyFrom(const std::vector<std::vector<std::size_t>>& neighbours,
                                        std::size_t start, double bound, int widest,
                                        double most_visits, std::size_t& visits, bool& cut_short) {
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
        cut_short = static_cast<double>(visits) > most_visits;
        if (order.width > widest || cut_short) return std::nullopt;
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
        // Counted as Measured counts a layered order, once the vertices v closes have left:
        // charged before, a greedy order cost more than the same order measured, and lost to
        // wider layered ones.
        order.cost += Catalan(open + 1) * static_cast<double>(1 + to_placed[v]);
        if (order.cost > bound) return std::nullopt;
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

// Depth-first from a start: around the rim of a wheel or along the path of a fan, the shapes
// whose greedy runs are cut short.
std::vector<std::size_t> DepthFirst(const std::vector<std::vector<std::size_t>>& neighbours,
                                    std::size_t start) {
    const std::size_t n = neighbours.size();
    std::vector<bool> seen(n, false);
    std::vector<std::size_t> order;
    std::vector<std::pair<std::size_t, std::size_t>> stack;  // vertex, next neighbour
    for (std::size_t root = start, k = 0; k < n; root = (root + 1) % n, ++k) {
        if (seen[root]) continue;
        seen[root] = true;
        order.push_back(root);
        stack.emplace_back(root, 0);
        while (!stack.empty()) {
            auto& [v, next] = stack.back();
            if (next == neighbours[v].size()) {
                stack.pop_back();
                continue;
            }
            const std::size_t u = neighbours[v][next++];
            if (seen[u]) continue;
            seen[u] = true;
            order.push_back(u);
            stack.emplace_back(u, 0);
        }
    }
    return order;
}

}  // namespace

FrontierOrder PlanFrontierOrder(const FailureGraph& graph, int widest) {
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
    const double elements = static_cast<double>(n + 2 * graph.edges.size());
    const double layered_visits = 2.0 * elements;
    const double wide_visits = std::max(kVisitsFloor, kWideVisitsPerElement * elements);
    double visits = 0;
    bool narrow = false;  // whether an order found keeps at most `widest` vertices open
    double bound = std::numeric_limits<double>::infinity();
    const auto affordable = [&] {
        return visits <= kVisitsPerCost * bound && (narrow || visits <= wide_visits);
    };
    std::vector<FrontierOrder> layered;
    for (std::size_t s = 0; s < starts && (s == 0 || affordable()); ++s) {
        layered.push_back(Measured(neighbours, Layers(neighbours, s * n / starts)));
        bound = std::min(bound, layered.back().cost);
        narrow = narrow || layered.back().width <= widest;
        visits += layered_visits;
    }
    // The cheapest, or while none is narrow enough the narrowest: an order too wide for a diagram
    // may cost more than a double holds.
    const auto better = [](const FrontierOrder& a, const FrontierOrder& b) {
        if (b.vertices.empty()) return true;
        return a.cost < b.cost || (std::isinf(a.cost) && std::isinf(b.cost) && a.width < b.width);
    };
    FrontierOrder best;
    best.cost = std::numeric_limits<double>::infinity();
    bool cut_short = false;  // whether a greedy run was given up for its work alone
    for (std::size_t s = 0; s < starts; ++s) {
        if (affordable()) {
            std::size_t greedy_visits = 0;
            // A run may overrun the search's allowance by the floor: small networks search as
            // they always have.
            const double most_visits =
                std::max(kVisitsFloor, (narrow ? kVisitsPerCost * bound : wide_visits) - visits);
            bool given_up = false;
            std::optional<FrontierOrder> order = GreedyFrom(
                neighbours, s * n / starts, bound, widest, most_visits, greedy_visits, given_up);
            visits += static_cast<double>(greedy_visits);
            cut_short = cut_short || given_up;
            if (order) {
                bound = std::min(bound, order->cost);
                narrow = true;
                if (better(*order, best)) best = std::move(*order);
            }
        }
        if (s < layered.size() && better(layered[s], best)) best = std::move(layered[s]);
    }
    if (cut_short) {
        FrontierOrder deep = Measured(neighbours, DepthFirst(neighbours, 0));
        if (better(deep, best)) best = std::move(deep);
    }
    return best;
}

}  // namespace dualcut
