// SPDX-License-Identifier: GPL-3.0-or-later

#include "failure_graph.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <sstream>
#include <string>
#include <utility>

namespace dualcut {
namespace {

std::string Cell(const char* matrix, std::size_t i, std::size_t j) {
    std::ostringstream out;
    out << matrix << " (" << i + 1 << ", " << j + 1 << ")";
    return out.str();
}

template <typename T>
std::string Number(T value) {
    std::ostringstream out;
    out.precision(15);
    out << value;
    return out.str();
}

// The checks a cell passes or fails on its own, without its mirror image, in the order
// DualFromMatrices makes them around the mirror's.
void CheckCount(std::size_t i, std::size_t j, int a) {
    if (i == j && a != 0)
        throw InvalidDual(Cell("adjacency", i, j) + " is " + Number(a) +
                          ": the diagonal must be 0 (a dual edge cannot be a loop)");
    if (a < 0)
        throw InvalidDual(Cell("adjacency", i, j) + " is " + Number(a) +
                          ": an edge count cannot be negative");
}

void CheckWeight(std::size_t i, std::size_t j, double w) {
    if (!std::isfinite(w))
        throw InvalidDual(Cell("weights", i, j) + " is " + Number(w) +
                          ": a weight must be a finite number");
    if (i == j && w != 0)
        throw InvalidDual(Cell("weights", i, j) + " is " + Number(w) + ": the diagonal must be 0");
}

void CheckFailure(std::size_t i, std::size_t j, double w, std::span<const double> ps) {
    for (double p : ps) {
        const double q = w * p;
        if (!(q >= 0 && q <= 1))
            throw InvalidDual(Cell("weights", i, j) + " is " + Number(w) +
                              ": the failure probability weight·p = " + Number(q) +
                              " at p = " + Number(p) + " is outside [0, 1]");
    }
}

}  // namespace

FailureGraph DualFromMatrices(std::size_t n, std::span<const int> adjacency,
                              std::span<const double> weights, std::span<const double> ps) {
    if (adjacency.size() != n * n || weights.size() != n * n)
        throw std::invalid_argument("DualFromMatrices: matrices do not have n×n cells");
    FailureGraph graph;
    graph.vertices = n;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const int a = adjacency[i * n + j];
            const double w = weights[i * n + j];
            // Most cells of a dual are empty both ways, and such a cell passes every check.
            if (a == 0 && w == 0 && adjacency[j * n + i] == 0 && weights[j * n + i] == 0) continue;
            CheckCount(i, j, a);
            if (a != adjacency[j * n + i])
                throw InvalidDual(Cell("adjacency", i, j) + " is " + Number(a) + " but " +
                                  Cell("adjacency", j, i) + " is " + Number(adjacency[j * n + i]) +
                                  ": the matrix must be symmetric");
            CheckWeight(i, j, w);
            if (w != weights[j * n + i])
                throw InvalidDual(Cell("weights", i, j) + " is " + Number(w) + " but " +
                                  Cell("weights", j, i) + " is " + Number(weights[j * n + i]) +
                                  ": the matrix must be symmetric");
            if (a == 0) continue;
            CheckFailure(i, j, w, ps);
            if (j > i && w != 0)
                for (int copy = 0; copy < a; ++copy)
                    graph.edges.push_back({i, j, w});
        }
    }
    return graph;
}

FailureGraph DualFromCells(std::size_t n, std::vector<DualCell> cells, std::span<const double> ps) {
    // Row order meets each cell before its mirror image, and the cells in (i, j) order.
    std::sort(cells.begin(), cells.end(), [](const DualCell& a, const DualCell& b) {
        return std::pair(a.i, a.j) < std::pair(b.i, b.j);
    });
    FailureGraph graph;
    graph.vertices = n;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto [i, j, a, w] = cells[k];
        if (i > j || j >= n)
            throw std::invalid_argument("DualFromCells: a cell is below the diagonal");
        if (k > 0 && cells[k - 1].i == i && cells[k - 1].j == j)
            throw std::invalid_argument("DualFromCells: two cells of the same pair");
        // The checks of DualFromMatrices that a cell and its equal mirror image can fail.
        CheckCount(i, j, a);
        CheckWeight(i, j, w);
        if (a == 0) continue;
        CheckFailure(i, j, w, ps);
        if (w != 0)
            for (int copy = 0; copy < a; ++copy)
                graph.edges.push_back({i, j, w});
    }
    return graph;
}

int ShortestCycle(const FailureGraph& graph) {
    std::vector<std::pair<std::size_t, std::size_t>> ends;
    ends.reserve(graph.edges.size());
    for (const FailureEdge& e : graph.edges)
        ends.push_back(std::minmax(e.u, e.v));
    std::sort(ends.begin(), ends.end());
    if (std::adjacent_find(ends.begin(), ends.end()) != ends.end()) return 2;
    std::vector<std::vector<std::size_t>> neighbours(graph.vertices);
    for (const FailureEdge& e : graph.edges) {
        neighbours[e.u].push_back(e.v);
        neighbours[e.v].push_back(e.u);
    }
    // A breadth-first search from every vertex: a non-tree edge closes a walk of length
    // d(u) + d(v) + 1, and from a vertex on a shortest cycle that walk is the cycle itself.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    int best = std::numeric_limits<int>::max();
    // Parallel edges were found above, so only a loop is shorter than a triangle.
    const bool loops = std::any_of(graph.edges.begin(), graph.edges.end(),
                                   [](const FailureEdge& e) { return e.u == e.v; });
    std::vector<int> depth(graph.vertices);
    std::vector<std::size_t> parent(graph.vertices);
    for (std::size_t root = 0; root < graph.vertices && (best > 3 || loops); ++root) {
        std::fill(depth.begin(), depth.end(), -1);
        depth[root] = 0;
        parent[root] = kNone;
        std::deque<std::size_t> queue{root};
        while (!queue.empty()) {
            const std::size_t u = queue.front();
            queue.pop_front();
            if (2 * depth[u] + 1 >= best) break;
            for (std::size_t v : neighbours[u]) {
                if (depth[v] < 0) {
                    depth[v] = depth[u] + 1;
                    parent[v] = u;
                    queue.push_back(v);
                } else if (parent[u] != v) {
                    best = std::min(best, depth[u] + depth[v] + 1);
                }
            }
        }
    }
    return best == std::numeric_limits<int>::max() ? 0 : best;
}

}  // namespace dualcut
