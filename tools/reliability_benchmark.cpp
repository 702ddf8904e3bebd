// SPDX-License-Identifier: GPL-3.0-or-later

// The exact disconnection probability on the duals of the benchmark networks (N ≤ 100), the
// diagram's build on grid networks up to 13 × 13 (time per node) and its evaluation at 1000
// values of p, each edge's importance, the forward pass that keeps no diagram on grid networks
// (time per state, on every core and on one), and Monte Carlo to 1 % relative error on the
// 10 × 10 grid at p = 0.001.

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "exact_disconnection.h"
#include "failure_diagram.h"
#include "forward_disconnection.h"
#include "frontier_order.h"
#include "monte_carlo_disconnection.h"
#include "planar_networks.h"

namespace {

using namespace dualcut;
using namespace dualcut::networks;

struct Network {
    std::string name;
    std::function<FailureGraph()> make;
};

const std::vector<Network>& Networks() {
    static const std::vector<Network> networks = {
        {"grid 4x4", [] { return Grid(4, 4); }},
        {"grid 6x6", [] { return Grid(6, 6); }},
        {"grid 8x8", [] { return Grid(8, 8); }},
        {"grid 10x10", [] { return Grid(10, 10); }},
        {"triangulated grid 8x8", [] { return TriangulatedGrid(8, 8); }},
        {"wheel 99 spokes", [] { return Wheel(99); }},
        {"antiprism 96", [] { return Antiprism(96); }},
        {"Delaunay 50", [] { return Delaunay(50, 2024); }},
    };
    return networks;
}

void Exact(benchmark::State& state, const Network& network, ExactSide side) {
    const FailureGraph dual = DualOf(network.make());
    const std::vector<double> ps = {1e-3};
    std::optional<ExactDisconnection> result;
    for (auto _ : state) {
        result = ExactDisconnectionProbability(dual, ps, kDefaultMemoryBudget, side);
        benchmark::DoNotOptimize(result);
    }
    if (!result) {
        state.SkipWithError("too large");
        return;
    }
    state.counters["N"] = static_cast<double>(dual.vertices);
    state.counters["edges"] = static_cast<double>(dual.edges.size());
    state.counters["frontier"] = result->frontier;
    state.counters["states"] = static_cast<double>(result->states);
    state.counters["nodes"] = static_cast<double>(result->nodes);
    state.counters["network"] = result->on_network;
    state.counters["Q"] = result->q[0];
}

// One diagram of the 10 × 10 grid network, then every p of a sweep as one pass over it.
void Sweep(benchmark::State& state) {
    const FailureGraph dual = DualOf(Grid(10, 10));
    const std::optional<ExactDiagram> exact = BuildExactDiagram(dual, kDefaultMemoryBudget);
    std::vector<double> ps(static_cast<std::size_t>(state.range(0)));
    for (std::size_t k = 0; k < ps.size(); ++k)
        ps[k] = 1e-4 * std::pow(1e3, static_cast<double>(k) / static_cast<double>(ps.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(exact->diagram.Sweep(exact->weights, ps));
    state.counters["nodes"] = static_cast<double>(exact->diagram.nodes());
}

// The first p of a diagram, all edges alike: the pass that finds the failure-set counts, which
// every later p reuses, on a diagram built afresh for each. A rows × 10 grid.
void FirstP(benchmark::State& state) {
    const FailureGraph grid = Grid(static_cast<std::size_t>(state.range(0)), 10);
    const FrontierOrder order = PlanFrontierOrder(grid);
    const std::vector<double> slope(grid.edges.size(), 1.0);
    const std::vector<double> p = {0.01};
    for (auto _ : state) {
        state.PauseTiming();
        const std::optional<FailureDiagram> diagram =
            FailureDiagram::Build(grid, FailureEvent::NetworkSplit, order, kDefaultMemoryBudget);
        state.ResumeTiming();
        benchmark::DoNotOptimize(diagram->Sweep(slope, p));
    }
}

// The network-side diagram of an n × n grid, built alone: the time per node is what grows the
// build with the network.
void Build(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const FailureGraph grid = Grid(n, n);
    const FrontierOrder order = PlanFrontierOrder(grid);
    std::size_t nodes = 0;
    for (auto _ : state) {
        const std::optional<FailureDiagram> diagram =
            FailureDiagram::Build(grid, FailureEvent::NetworkSplit, order, std::size_t{8} << 30);
        if (!diagram) {
            state.SkipWithError("too large");
            return;
        }
        nodes = diagram->nodes();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["time/node"] =
        benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Q of an n × n grid network at p = 0.01 level by level, holding two levels only, on the given
// number of threads (0: every core).
void Forward(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const FailureGraph grid = Grid(n, n);
    const FrontierOrder order = PlanFrontierOrder(grid);
    const ForwardPass pass{grid, FailureEvent::NetworkSplit, order, std::size_t{8} << 30,
                           static_cast<unsigned>(state.range(1))};
    const std::vector<std::vector<double>> failure = {std::vector<double>(grid.edges.size(), 0.01)};
    std::optional<std::vector<double>> q;
    for (auto _ : state) {
        q = ForwardProbabilities(pass, failure);
        benchmark::DoNotOptimize(q);
    }
    if (!q) {
        state.SkipWithError("too large");
        return;
    }
    const ForwardCount count = CountForwardStates(pass, std::size_t(-1));
    state.counters["states"] = static_cast<double>(count.total);
    state.counters["Q"] = q->front();
    state.counters["time/state"] = benchmark::Counter(
        static_cast<double>(count.total) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The exact counts N_k of an n × n grid network, its diagram built once: the rows of big
// integers, not the diagram, are what this times.
void Counts(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const FailureGraph grid = Grid(n, n);
    const std::optional<FailureDiagram> diagram = FailureDiagram::Build(
        grid, FailureEvent::NetworkSplit, PlanFrontierOrder(grid), std::size_t{8} << 30);
    if (!diagram) {
        state.SkipWithError("too large");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(diagram->FailureSetCounts());
    state.counters["nodes"] = static_cast<double>(diagram->nodes());
    state.counters["MiB"] = static_cast<double>(diagram->CountBytes()) / (1 << 20);
}

void Importance(benchmark::State& state) {
    const FailureGraph grid = Grid(10, 10);
    const std::optional<ExactDiagram> exact = BuildNetworkDiagram(grid, kDefaultMemoryBudget);
    const std::vector<double> failure(grid.edges.size(), 0.01);
    for (auto _ : state)
        benchmark::DoNotOptimize(exact->diagram.Importance(failure));
}

void MonteCarlo(benchmark::State& state) {
    const FailureGraph dual = DualOf(Grid(10, 10));
    MonteCarloOptions options;
    options.relative_error = 0.01;
    std::optional<MonteCarloEstimate> result;
    for (auto _ : state) {
        result = MonteCarloDisconnection(dual, 1e-3, options);
        benchmark::DoNotOptimize(result);
        ++options.seed;
    }
    state.counters["samples"] = static_cast<double>(result->samples);
    state.counters["Q"] = result->q;
    state.counters["rel_error"] = result->standard_error / result->q;
}

const bool registered = [] {
    for (const Network& network : Networks()) {
        benchmark::RegisterBenchmark(("Exact/" + network.name).c_str(), Exact, network,
                                     ExactSide::Cheaper)
            ->Unit(benchmark::kMillisecond);
    }
    for (ExactSide side : {ExactSide::Dual, ExactSide::Network}) {
        const std::string name = side == ExactSide::Dual ? "dual side" : "network side";
        benchmark::RegisterBenchmark(("Exact/grid 10x10, " + name).c_str(), Exact, Networks()[3],
                                     side)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Evaluate/grid 10x10, p values", Sweep)
        ->Arg(1)
        ->Arg(1000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Evaluate/grid rows x 10, first p", FirstP)
        ->Arg(10)
        ->Arg(12)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Build/grid network", Build)
        ->Arg(10)
        ->Arg(12)
        ->Arg(13)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Forward/grid network, threads", Forward)
        ->Args({12, 0})
        ->Args({12, 1})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("FailureSetCounts/grid network", Counts)
        ->Arg(8)
        ->Arg(10)
        ->Arg(12)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Importance/grid 10x10 network, p = 0.01", Importance)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MonteCarlo/grid 10x10, p = 0.001, 1 %", MonteCarlo)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    return true;
}();

}  // namespace
