// SPDX-License-Identifier: GPL-3.0-or-later

#include "settling_order.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace dualcut {
namespace {

// Past these, the greedy search costs more than it can save: such networks are too wide for the
// exact engine's failing-vertex keys anyway.
constexpr std::size_t kMostVertices = 4000;
constexpr std::size_t kStarts = 6;

// The planner's weight of a level with `open` vertices, doubled for each that can still fail
// and has two edges or more left.
double LevelWeight(int open, int unsettled) {
    return std::ldexp(Catalan(open + 1), unsettled);
}

struct Sweep {
    const FailureGraph& graph;
    std::vector<std::vector<std::size_t>> neighbours;
    std::vector<bool> fails;

    Sweep(const FailureGraph& g, std::span<const std::size_t> failing)
        : graph(g), neighbours(g.vertices), fails(g.vertices, false) {
        for (const FailureEdge& e : g.edges) {
            neighbours[e.u].push_back(e.v);
            if (e.v != e.u) neighbours[e.v].push_back(e.u);
        }
        for (std::size_t v : failing)
            fails[v] = true;
    }
};

// The state of a sweep part way: which vertices are placed and how many edges each has left.
class Progress {
public:
    explicit Progress(const Sweep& sweep)
        : sweep_(sweep), placed_(sweep.graph.vertices, false), left_(sweep.graph.vertices, 0) {
        for (std::size_t v = 0; v < left_.size(); ++v)
            left_[v] = sweep.neighbours[v].size();
    }

    // Open vertices and unsettled failing ones once v arrives and its edges are taken.
    std::pair<int, int> After(std::size_t v) const {
        int open = open_ + 1;
        int unsettled = unsettled_;
        std::size_t own = left_[v];
        for (const auto& [w, edges] : Taken(v)) {
            own -= edges;
            if (w == v) continue;
            const std::size_t rest = left_[w] - edges;
            if (rest == 0) --open;
            if (sweep_.fails[w] && left_[w] >= 2 && rest < 2) --unsettled;
        }
        if (own == 0) --open;
        if (sweep_.fails[v] && own >= 2) ++unsettled;
        return {open, unsettled};
    }

    // Places v; the weight of its level, charged as the planner charges arrivals.
    double Place(std::size_t v) {
        std::size_t taken = 0;
        const std::pair<int, int> after = After(v);
        const int arrived = open_ + 1;
        for (const auto& [w, edges] : Taken(v)) {
            taken += edges;
            left_[v] -= edges;
            if (w != v) left_[w] -= edges;
        }
        placed_[v] = true;
        width_ = std::max(width_, arrived);
        const double weight = LevelWeight(arrived, after.second) * static_cast<double>(1 + taken);
        open_ = after.first;
        unsettled_ = after.second;
        return weight;
    }

    bool placed(std::size_t v) const { return placed_[v]; }
    int width() const { return width_; }

private:
    // The placed neighbours of v, and v itself for its loops, each with the edges that join
    // them: all taken as v arrives.
    std::vector<std::pair<std::size_t, std::size_t>> Taken(std::size_t v) const {
        std::vector<std::pair<std::size_t, std::size_t>> taken;
        for (std::size_t w : sweep_.neighbours[v]) {
            if (w != v && !placed_[w]) continue;
            const auto same = std::find_if(taken.begin(), taken.end(),
                                           [w](const auto& t) { return t.first == w; });
            if (same == taken.end())
                taken.emplace_back(w, 1);
            else
                ++same->second;
        }
        return taken;
    }

    const Sweep& sweep_;
    std::vector<bool> placed_;
    std::vector<std::size_t> left_;
    int open_ = 0;
    int unsettled_ = 0;
    int width_ = 0;
};

FrontierOrder Weighed(const Sweep& sweep, const std::vector<std::size_t>& vertices) {
    Progress progress(sweep);
    FrontierOrder order;
    order.vertices = vertices;
    for (std::size_t v : vertices)
        order.cost += progress.Place(v);
    order.width = progress.width();
    return order;
}

// From `start`, each next vertex the neighbour of a placed one whose level weighs least.
FrontierOrder GreedyFrom(const Sweep& sweep, std::size_t start) {
    const std::size_t n = sweep.graph.vertices;
    Progress progress(sweep);
    FrontierOrder order;
    std::vector<std::size_t> candidates;
    std::vector<bool> listed(n, false);
    std::size_t next_unplaced = 0;
    std::size_t v = start;
    for (std::size_t step = 0; step < n; ++step) {
        order.vertices.push_back(v);
        order.cost += progress.Place(v);
        for (std::size_t w : sweep.neighbours[v])
            if (!progress.placed(w) && !listed[w]) {
                listed[w] = true;
                candidates.push_back(w);
            }
        std::erase_if(candidates, [&progress](std::size_t w) { return progress.placed(w); });
        if (step + 1 == n) break;
        if (candidates.empty()) {
            while (progress.placed(next_unplaced))
                ++next_unplaced;
            v = next_unplaced;
            continue;
        }
        double best = std::numeric_limits<double>::infinity();
        int best_open = 0;
        for (std::size_t w : candidates) {
            const auto [open, unsettled] = progress.After(w);
            const double weight = LevelWeight(open, unsettled);
            if (weight < best || (weight == best && open < best_open)) {
                best = weight;
                best_open = open;
                v = w;
            }
        }
    }
    order.width = progress.width();
    return order;
}

// Hops from `from` to every vertex; unreachable ones get the vertex count.
std::vector<std::size_t> Distances(const Sweep& sweep, std::size_t from) {
    const std::size_t n = sweep.graph.vertices;
    std::vector<std::size_t> distance(n, n);
    std::vector<std::size_t> queue = {from};
    distance[from] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t v = queue[head];
        for (std::size_t w : sweep.neighbours[v])
            if (distance[w] == n) {
                distance[w] = distance[v] + 1;
                queue.push_back(w);
            }
    }
    return distance;
}

// Layers of equal summed distance to two vertices, each taken by its distance to the first: on
// a grid from two corners of one side, row by row. A greedy sweep, deciding one vertex at a
// time, turns down a column too early to find it.
std::vector<std::size_t> BetweenOrder(const std::vector<std::size_t>& a,
                                      const std::vector<std::size_t>& b) {
    std::vector<std::size_t> order(a.size());
    for (std::size_t v = 0; v < order.size(); ++v)
        order[v] = v;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t u, std::size_t v) {
        const std::size_t su = a[u] + b[u];
        const std::size_t sv = a[v] + b[v];
        return su < sv || (su == sv && a[u] < a[v]);
    });
    return order;
}

}  // namespace

FrontierOrder PlanSettlingOrder(const FailureGraph& graph, std::span<const std::size_t> failing,
                                FrontierOrder planned) {
    if (failing.empty() || graph.vertices == 0 || graph.vertices > kMostVertices) return planned;
    const Sweep sweep(graph, failing);
    FrontierOrder best = Weighed(sweep, planned.vertices);
    // Starts at vertices of least degree, spread over the vertex numbering, and the planner's.
    std::vector<std::size_t> by_degree(graph.vertices);
    for (std::size_t v = 0; v < graph.vertices; ++v)
        by_degree[v] = v;
    std::stable_sort(by_degree.begin(), by_degree.end(), [&sweep](std::size_t a, std::size_t b) {
        return sweep.neighbours[a].size() < sweep.neighbours[b].size();
    });
    std::vector<std::size_t> starts = {planned.vertices.front()};
    for (std::size_t k = 0; k < by_degree.size() && starts.size() < kStarts; ++k)
        if (std::find(starts.begin(), starts.end(), by_degree[k]) == starts.end())
            starts.push_back(by_degree[k]);
    std::vector<std::vector<std::size_t>> distances;
    for (std::size_t start : starts) {
        FrontierOrder order = GreedyFrom(sweep, start);
        if (order.cost < best.cost) best = std::move(order);
        distances.push_back(Distances(sweep, start));
    }
    for (std::size_t i = 0; i < distances.size(); ++i)
        for (std::size_t j = 0; j < distances.size(); ++j) {
            if (i == j) continue;
            FrontierOrder order = Weighed(sweep, BetweenOrder(distances[i], distances[j]));
            if (order.cost < best.cost) best = std::move(order);
        }
    return best;
}

}  // namespace dualcut
