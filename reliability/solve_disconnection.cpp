// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve_disconnection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "forward_disconnection.h"
#include "frontier_order.h"
#include "settling_order.h"
#include "usable_cores.h"

namespace dualcut {
namespace {

// A diagram node holds two children of 4 bytes, and merging the nodes of a level with equal
// children leaves about two thirds of its states (the 12 × 12 grid: 11.9 M nodes of 17.5 M
// states). A diagram whose states take more than the memory budget at this many bytes each is
// not built: a build, one node at a time, would take long to reach the budget and be given up.
// The planner's cost, the non-crossing partitions each step can reach, has been found within
// 0.74 and 2.4 times the states (grids 1.04, the 15 × 15 with 1.08 G against 1.05 G;
// triangulated grids 0.75, Delaunay triangulations 2.4). Where it puts the diagram at less than
// half the budget the diagram is built at once, where at more than four times it is not, and in
// between the states are counted first by every core, a count that stops as soon as they
// exceed the budget.
constexpr std::size_t kDiagramBytesPerState = 5;

// A forward pass over a level's states does the work the diagram's build does for them, and
// carries each setting's mass where the build keeps a node: for Q at a few settings it is the
// faster of the two (the 15 × 15 grid: 23 s and 0.9 GB against 83 s and 7.7 GB) and holds two
// levels rather than all. So the diagram is built only where it is needed (importance, leading
// terms, counts), where its lanes make a sweep of many settings cheaper than passes over the
// states, or where the planner puts it so small that building it is instant.
constexpr std::size_t kFewSettings = 16;
constexpr double kInstantDiagramBytes = 64.0 * (1 << 20);

// A forward pass's threads cost CPU of their own, each level's states and children passing
// between cores, and the less the more work each level gives a thread: against one thread, two
// took 1.3 times the CPU on the 12 × 12 grid and the 10 × 40 ladder, 1.1 to 1.2 times on the
// 12 × 40 cylinder and 1.07 on the 14 × 14 grid, and fifteen 1.8 to 2.3 times. So a pass takes
// a thread for each kCostPerThread units of the planner's cost, some five seconds of one
// thread's work, and at most one for each kLevelCostPerThread units of its levels' mean: the
// 12 × 12 and 13 × 13 grids and the 12 × 40 cylinder run on one, the 14 × 14 grid on two, the
// 15 × 15 on eight.
constexpr double kCostPerThread = 1e8;
constexpr double kLevelCostPerThread = 3e5;

unsigned ForwardThreads(const FrontierOrder& order, std::size_t levels) {
    const double mean = order.cost / static_cast<double>(std::max<std::size_t>(levels, 1));
    const double wanted =
        std::floor(std::min(order.cost / kCostPerThread, mean / kLevelCostPerThread));
    const unsigned cores = UsableCores();
    return wanted >= cores ? cores : std::max(1U, static_cast<unsigned>(wanted));
}

std::vector<double> Slopes(const FailureGraph& graph) {
    std::vector<double> slopes;
    slopes.reserve(graph.edges.size());
    for (const FailureEdge& e : graph.edges)
        slopes.push_back(e.weight);
    return slopes;
}

bool NothingFails(const std::vector<double>& failure) {
    return std::all_of(failure.begin(), failure.end(), [](double q) { return q == 0; });
}

// Q at every setting from forward passes; the pass itself takes the settings in blocks that
// fit the budget.
template <typename Real>
std::optional<std::vector<Real>> ForwardQ(const ForwardPass& pass,
                                          std::span<const std::vector<double>> failure) {
    if constexpr (std::is_same_v<Real, double>)
        return ForwardProbabilities(pass, failure);
    else
        return ForwardProbabilitiesExtended(pass, failure);
}

// The side the exact engine runs on, its order, and what the cost rule made of it.
struct ExactPlan {
    const FailingEdges* side = nullptr;
    bool on_other = false;
    FrontierOrder order;
    std::optional<FailureDiagram> diagram;
    bool forward_fits = false;  // a forward pass may hold the states where the diagram did not
};

// The forward pass over the plan's side and order, with as many threads as its work pays for.
ForwardPass PassOf(const ExactPlan& plan, const DisconnectionProblem& problem,
                   std::span<const std::size_t> terminals, std::span<const std::size_t> failing) {
    return {plan.side->graph,
            plan.side->event,
            plan.order,
            problem.memory,
            ForwardThreads(plan.order, plan.side->graph.edges.size() + failing.size()),
            terminals,
            failing};
}

// The side whose frontier costs less, the dual's on a tie; then, where the answer wants the
// diagram, the diagram where its states are put within the budget, or found to be by counting
// them first.
ExactPlan PlanExact(const DisconnectionProblem& problem, std::span<const std::size_t> terminals,
                    std::span<const std::size_t> failing, int most) {
    ExactPlan plan;
    plan.side = &problem.edges;
    plan.order = PlanFrontierOrder(problem.edges.graph);
    if (!failing.empty())
        plan.order = PlanSettlingOrder(problem.edges.graph, failing, std::move(plan.order));
    if (problem.other) {
        FrontierOrder other = PlanFrontierOrder(problem.other->graph);
        const bool cheaper =
            other.cost < plan.order.cost ||
            (other.cost == plan.order.cost && problem.other->event == FailureEvent::FailedCycle);
        if (cheaper) {
            plan.side = &*problem.other;
            plan.on_other = true;
            plan.order = std::move(other);
        }
    }
    plan.forward_fits = plan.order.width <= most;
    if (!plan.forward_fits) return plan;
    // The count of the states costs what a pass does, threads and all.
    const ForwardPass pass = PassOf(plan, problem, terminals, failing);
    const double projected = plan.order.cost * static_cast<double>(kDiagramBytesPerState);
    const double budget = static_cast<double>(problem.memory);
    const bool diagram_wanted = problem.importance || problem.leading || problem.counts ||
                                problem.edges.failure.size() > kFewSettings;
    if (!diagram_wanted && projected > kInstantDiagramBytes) return plan;
    bool build = projected <= budget / 2;
    if (!build && projected <= 4 * budget) {
        const ForwardCount count = CountForwardStates(pass, problem.memory / kDiagramBytesPerState);
        plan.forward_fits = !count.over_budget;
        build = count.complete;
    }
    // For a few settings the counts took a third of a small diagram's run, and most of its
    // memory, and merging its nodes a tenth; neither changes Q's bits, nor D, C and c1, but
    // the counts and importance want the nodes merged.
    const bool few = problem.edges.failure.size() <= kFewSettings;
    const bool merge = !few || problem.importance || problem.counts;
    if (build)
        plan.diagram = FailureDiagram::Build(plan.side->graph, plan.side->event, plan.order,
                                             problem.memory, terminals, failing, merge);
    if (plan.diagram && few) plan.diagram->PassesOnly();
    return plan;
}

// Q below the normal doubles has lost digits or vanished; the extended format has them.
void LogOfTinyQ(const FailureDiagram& diagram, const FailingEdges& side,
                DisconnectionAnswer& answer) {
    const std::vector<double> one = {1.0};
    for (std::size_t k = 0; k < answer.settings.size(); ++k) {
        SettingAnswer& setting = answer.settings[k];
        if (setting.q >= std::numeric_limits<double>::min()) continue;
        const long double extended = diagram.SweepExtended(side.failure[k], one).front();
        if (extended > 0) setting.log10_q = static_cast<double>(std::log10(extended));
    }
}

void LogOfTinyQ(const ForwardPass& pass, const FailingEdges& side, DisconnectionAnswer& answer) {
    std::vector<std::size_t> tiny;
    std::vector<std::vector<double>> tiny_failure;
    for (std::size_t k = 0; k < answer.settings.size(); ++k) {
        if (answer.settings[k].q >= std::numeric_limits<double>::min()) continue;
        tiny.push_back(k);
        tiny_failure.push_back(side.failure[k]);
    }
    if (tiny.empty()) return;
    const std::optional<std::vector<long double>> extended =
        ForwardQ<long double>(pass, tiny_failure);
    if (!extended) {
        answer.tiny_lost = true;
        return;
    }
    for (std::size_t t = 0; t < tiny.size(); ++t)
        if ((*extended)[t] > 0)
            answer.settings[tiny[t]].log10_q = static_cast<double>(std::log10((*extended)[t]));
}

void Sample(const DisconnectionProblem& problem, const FailingEdges& network,
            DisconnectionAnswer& answer) {
    if (problem.sampling) problem.sampling(answer);
    for (std::size_t k = 0; k < answer.settings.size(); ++k) {
        SettingAnswer& setting = answer.settings[k];
        const std::vector<double>& failure = network.failure[k];
        if (NothingFails(failure)) {
            // Certain, and no sample would tell more.
            MonteCarloEstimate none;
            none.reached = true;
            setting.sampled = none;
            continue;
        }
        // Each edge fails with its own q: the sampler's weight·p with p = 1.
        FailureGraph graph = network.graph;
        for (std::size_t e = 0; e < graph.edges.size(); ++e)
            graph.edges[e].weight = failure[e];
        MonteCarloOptions options = problem.monte_carlo;
        options.terminals = problem.terminals;
        if (!problem.failing_vertices.empty()) {
            options.vertex_q.assign(graph.vertices, 0.0);
            for (std::size_t v = 0; v < problem.failing_vertices.size(); ++v)
                options.vertex_q[problem.failing_vertices[v]] = failure[graph.edges.size() + v];
        }
        if (problem.progress)
            options.progress = [&problem, k](const MonteCarloProgress& progress) {
                problem.progress(k, progress);
            };
        setting.sampled = MonteCarloOnNetwork(graph, 1.0, options);
        setting.q = setting.sampled->q;
        if (problem.sampled) problem.sampled(k, *setting.sampled);
    }
}

void CheckSizes(const FailingEdges& side, std::size_t settings, std::size_t vertices = 0) {
    if (side.failure.size() != settings)
        throw std::invalid_argument("the two sides of the problem have different settings");
    for (const std::vector<double>& failure : side.failure)
        if (failure.size() != side.graph.edges.size() + vertices)
            throw std::invalid_argument("a setting gives " + std::to_string(failure.size()) +
                                        " failure probabilities for " +
                                        std::to_string(side.graph.edges.size()) + " edges and " +
                                        std::to_string(vertices) + " vertices");
}

}  // namespace

DisconnectionAnswer SolveDisconnection(const DisconnectionProblem& problem) {
    const FailingEdges& edges = problem.edges;
    const std::size_t settings = edges.failure.size();
    const std::span<const std::size_t> failing = problem.failing_vertices;
    CheckSizes(edges, settings, failing.size());
    if (problem.sampled_network) CheckSizes(*problem.sampled_network, settings);
    if (problem.other) CheckSizes(*problem.other, settings);
    if ((problem.other || problem.sampled_network) &&
        (!problem.terminals.empty() || !failing.empty()))
        throw std::invalid_argument("terminals and failing vertices are of the edges given only");
    const std::span<const std::size_t> terminals = problem.terminals;

    DisconnectionAnswer answer;
    answer.settings.resize(settings);
    answer.most_open = !failing.empty()    ? kMaxVertexFailureOpenVertices
                       : terminals.empty() ? kMaxDiagramOpenVertices
                                           : kMaxTerminalOpenVertices;

    // Failed edges without a cycle among them leave every face joined: nothing to compute.
    const auto acyclic = [](const FailingEdges& side) {
        return side.event == FailureEvent::FailedCycle && ShortestCycle(side.graph) == 0;
    };
    const bool none = acyclic(edges) || (problem.other && acyclic(*problem.other));

    ExactPlan plan;
    if (!none && settings > 0) {
        plan = PlanExact(problem, terminals, failing, answer.most_open);
        answer.on_other = plan.on_other;
        answer.open_vertices = plan.order.width;
    }

    // Importance and the counts are over the edges the answer speaks of: from the plan's
    // diagram where it is theirs, else from one of their own.
    std::optional<FailureDiagram> own;
    const FailureDiagram* diagram_of_edges =
        plan.diagram && !plan.on_other ? &*plan.diagram : nullptr;
    const auto build_own = [&]() -> const FailureDiagram* {
        if (!diagram_of_edges) {
            // The plan's order where it was made for these edges.
            const FrontierOrder order =
                plan.side && !plan.on_other
                    ? plan.order
                    : PlanSettlingOrder(edges.graph, failing, PlanFrontierOrder(edges.graph));
            own = FailureDiagram::Build(edges.graph, edges.event, order, problem.memory, terminals,
                                        failing);
            if (own) diagram_of_edges = &*own;
        }
        return diagram_of_edges;
    };
    if (problem.importance && !none && settings > 0) {
        if (!plan.diagram) {
            answer.unanswered =
                plan.forward_fits ? Unanswered::ImportanceDiagram : Unanswered::ImportanceExact;
            return answer;
        }
        if (!build_own()) {
            answer.unanswered = Unanswered::ImportanceDiagram;
            return answer;
        }
    }
    if (problem.counts) {
        const FailureDiagram* diagram = build_own();
        if (!diagram) {
            answer.unanswered = Unanswered::CountsDiagram;
            return answer;
        }
        // The counts' rows are held beside the diagram, two levels at a time.
        if (diagram->bytes() + diagram->CountBytes() > problem.memory) {
            answer.unanswered = Unanswered::CountsRows;
            answer.diagram_bytes = diagram->bytes();
            answer.count_bytes = diagram->CountBytes();
            return answer;
        }
        answer.counts = diagram->FailureSetCounts();
    }
    if (settings == 0) return answer;

    if (none) {
        answer.method = DisconnectionMethod::None;
        if (problem.leading) answer.leading = FailureDiagram::LeadingTerms{};
    } else if (plan.diagram) {
        answer.method = DisconnectionMethod::Diagram;
        // Every setting in shared passes over the diagram rather than one pass each.
        const std::vector<double> q = plan.diagram->Probabilities(plan.side->failure);
        for (std::size_t k = 0; k < settings; ++k)
            answer.settings[k].q = q[k];
        LogOfTinyQ(*plan.diagram, *plan.side, answer);
        if (problem.leading) answer.leading = plan.diagram->Leading(Slopes(plan.side->graph));
    } else {
        // Without the diagram Q is still exact from a forward pass over the same states, which
        // holds two levels at a time only.
        std::optional<std::vector<double>> forward;
        const ForwardPass pass = PassOf(plan, problem, terminals, failing);
        if (plan.forward_fits) forward = ForwardQ<double>(pass, plan.side->failure);
        if (forward) {
            answer.method = DisconnectionMethod::ForwardPass;
            for (std::size_t k = 0; k < settings; ++k)
                answer.settings[k].q = (*forward)[k];
            LogOfTinyQ(pass, *plan.side, answer);
        } else {
            const FailingEdges* network =
                problem.sampled_network                     ? &*problem.sampled_network
                : edges.event == FailureEvent::NetworkSplit ? &edges
                : problem.other && problem.other->event == FailureEvent::NetworkSplit
                    ? &*problem.other
                    : nullptr;
            if (!network) {
                answer.unanswered = Unanswered::NoNetwork;
                return answer;
            }
            answer.method = DisconnectionMethod::MonteCarlo;
            Sample(problem, *network, answer);
        }
    }

    if (problem.importance) {
        for (std::size_t k = 0; k < settings; ++k) {
            SettingAnswer& setting = answer.settings[k];
            setting.importance =
                none ? std::vector<double>(edges.graph.edges.size() + failing.size(), 0.0)
                     : diagram_of_edges->Importance(edges.failure[k]);
            setting.ranked.resize(setting.importance.size());
            std::iota(setting.ranked.begin(), setting.ranked.end(), std::size_t{0});
            std::stable_sort(setting.ranked.begin(), setting.ranked.end(),
                             [&setting](std::size_t a, std::size_t b) {
                                 return setting.importance[a] > setting.importance[b];
                             });
        }
    }
    return answer;
}

}  // namespace dualcut
