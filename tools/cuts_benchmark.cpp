// SPDX-License-Identifier: GPL-3.0-or-later

// Every minimum cut and each edge's share, from the network's edge list: the planar embedding,
// the faces, the sparse dual, the cycle search and the shares, on networks far beyond the
// window's 100 faces. Also the cuts of up to D + 2 edges.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "cuts.h"
#include "planar_networks.h"

namespace {

using namespace dualcut;

planar::Network NetworkOf(const FailureGraph& graph) {
    planar::Network network;
    network.file = "benchmark";
    for (std::size_t v = 0; v < graph.vertices; ++v)
        network.vertices.push_back(std::to_string(v));
    std::size_t line = 0;
    for (const FailureEdge& edge : graph.edges) {
        planar::NetworkEdge added;
        added.from = edge.u;
        added.to = edge.v;
        added.weight = edge.weight;
        added.line = ++line;
        network.edges.push_back(added);
    }
    return network;
}

struct Case {
    std::string name;
    std::function<FailureGraph()> make;
};

void Cuts(benchmark::State& state, const Case& which, int extra) {
    const planar::Network network = NetworkOf(which.make());
    CutsSettings settings;
    CutsReport report = FindCuts(network, settings);
    if (extra > 0) settings.up_to = report.search.order + extra;
    for (auto _ : state) {
        report = FindCuts(network, settings);
        benchmark::DoNotOptimize(report);
    }
    state.counters["faces"] = static_cast<double>(report.net.dual.vertices);
    state.counters["D"] = report.search.order;
    state.counters["minimum_cuts"] = static_cast<double>(report.minimum_cuts);
    state.counters["cuts"] = static_cast<double>(report.search.cuts.size());
    state.counters["C"] = report.c;
}

const bool registered = [] {
    static const std::vector<Case> cases = {
        {"grid 100x100", [] { return networks::Grid(100, 100); }},
        {"Delaunay 2000", [] { return networks::Delaunay(2000, 2024); }},
        {"wheel 2000", [] { return networks::Wheel(2000); }},
    };
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark(("Cuts/" + c.name).c_str(), Cuts, c, 0)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Cuts/" + c.name + ", up to D+2").c_str(), Cuts, c, 2)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
