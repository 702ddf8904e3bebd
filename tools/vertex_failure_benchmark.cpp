// SPDX-License-Identifier: GPL-3.0-or-later

// Exact Q with failing vertices against the same network with perfect vertices: the 10 × 10
// grid with two terminals at opposite corners and two inside, every edge failing with p = 0.01
// and, on the failing side, every other vertex too. The diagram (build and one evaluation) and
// the forward pass that keeps none.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "exact_disconnection.h"
#include "failure_diagram.h"
#include "forward_disconnection.h"
#include "frontier_order.h"
#include "planar_networks.h"
#include "settling_order.h"

namespace {

using namespace dualcut;
using namespace dualcut::networks;

constexpr double kQ = 0.01;

struct Question {
    FailureGraph graph = Grid(10, 10);
    FrontierOrder order = PlanFrontierOrder(graph);
    std::vector<std::size_t> terminals;
    std::vector<std::size_t> failing;
    std::vector<double> q;

    Question(std::vector<std::size_t> terminals_, bool vertices)
        : terminals(std::move(terminals_)) {
        for (std::size_t v = 0; vertices && v < graph.vertices; ++v)
            if (v != terminals.front() && v != terminals.back()) failing.push_back(v);
        // The order the solver takes where vertices fail.
        order = PlanSettlingOrder(graph, failing, std::move(order));
        q.assign(graph.edges.size() + failing.size(), kQ);
        // Not all one q, which the diagram would answer from its counts alone.
        q.front() = 2 * kQ;
    }
};

void Diagram(benchmark::State& state, std::vector<std::size_t> terminals, bool vertices) {
    const Question question(std::move(terminals), vertices);
    double q = 0;
    std::size_t nodes = 0;
    for (auto _ : state) {
        const std::optional<FailureDiagram> diagram =
            FailureDiagram::Build(question.graph, FailureEvent::NetworkSplit, question.order,
                                  kDefaultMemoryBudget, question.terminals, question.failing);
        if (!diagram) {
            state.SkipWithError("does not fit");
            return;
        }
        q = diagram->Probability(question.q);
        nodes = diagram->nodes();
        benchmark::DoNotOptimize(q);
    }
    state.counters["Q"] = q;
    state.counters["nodes"] = static_cast<double>(nodes);
}

void Forward(benchmark::State& state, std::vector<std::size_t> terminals, bool vertices) {
    const Question question(std::move(terminals), vertices);
    const std::vector<std::vector<double>> settings = {question.q};
    double q = 0;
    for (auto _ : state) {
        const std::optional<std::vector<double>> result =
            ForwardProbabilities({question.graph, FailureEvent::NetworkSplit, question.order,
                                  kDefaultMemoryBudget, 0, question.terminals, question.failing},
                                 settings);
        if (!result) {
            state.SkipWithError("does not fit");
            return;
        }
        q = result->front();
        benchmark::DoNotOptimize(q);
    }
}

const bool registered = [] {
    const struct {
        const char* name;
        std::vector<std::size_t> terminals;
    } pairs[] = {{"corners", {0, 99}}, {"inside", {22, 77}}};
    for (const auto& pair : pairs)
        for (const bool vertices : {false, true}) {
            const std::string side = vertices ? "failing vertices" : "perfect vertices";
            benchmark::RegisterBenchmark(
                ("diagram, 10x10 grid, " + std::string(pair.name) + ", " + side).c_str(), Diagram,
                pair.terminals, vertices)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                ("forward pass, 10x10 grid, " + std::string(pair.name) + ", " + side).c_str(),
                Forward, pair.terminals, vertices)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
        }
    return true;
}();

}  // namespace
