// SPDX-License-Identifier: GPL-3.0-or-later

// The C++ side of tools/python_benchmark.py: the same check on the 10 × 10 grid as
// dualcut.check(nx.grid_2d_graph(10, 10), 0.001), from edges held in memory and named as
// networkx names them, so that the two differ only by what the Python layer adds.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check.h"
#include "network_input.h"

namespace {

// networkx's name of a grid node, the tuple's str().
std::string Node(int row, int column) {
    char name[32];
    std::snprintf(name, sizeof name, "(%d, %d)", row, column);
    return name;
}

dualcut::EdgeInput Edge(std::string from, std::string to) {
    dualcut::EdgeInput edge;
    edge.from = std::move(from);
    edge.to = std::move(to);
    return edge;
}

// In networkx's order: by node, row after row, each node's edges to its later neighbours.
std::vector<dualcut::EdgeInput> Grid(int side) {
    std::vector<dualcut::EdgeInput> edges;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            if (r + 1 < side) edges.push_back(Edge(Node(r, c), Node(r + 1, c)));
            if (c + 1 < side) edges.push_back(Edge(Node(r, c), Node(r, c + 1)));
        }
    }
    return edges;
}

std::vector<dualcut::VertexInput> Nodes(int side) {
    std::vector<dualcut::VertexInput> nodes;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            nodes.push_back({Node(r, c), std::nullopt, std::nullopt});
    return nodes;
}

void BM_CheckGrid(benchmark::State& state) {
    const std::vector<dualcut::EdgeInput> edges = Grid(10);
    const std::vector<dualcut::VertexInput> nodes = Nodes(10);
    dualcut::CheckSettings settings;
    settings.p_texts = {"0.001"};
    for (auto _ : state) {
        dualcut::CheckReport report =
            dualcut::Check(dualcut::NetworkFromEdges(edges, nodes), settings);
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_CheckGrid)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
