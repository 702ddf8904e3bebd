// SPDX-License-Identifier: GPL-3.0-or-later

#include "cuts.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "dual_graph.h"
#include "error.h"
#include "errors.h"
#include "estimate.h"
#include "failure_diagram.h"
#include "frontier_order.h"
#include "mixed_cuts.h"
#include "network_failures.h"
#include "network_input.h"
#include "numeric_text.h"
#include "probability_text.h"
#include "settling_order.h"
#include "terminal_cuts.h"
#include "terminal_names.h"
#include "vertex_failures.h"

namespace dualcut {
namespace {

void CheckFailureProbabilities(const planar::Network& network, double p, const std::string& text,
                               char32_t separator) {
    for (const planar::NetworkEdge& edge : network.edges) {
        if (edge.q || edge.rate) continue;
        const double q = edge.weight * p;
        if (!(q >= 0 && q <= 1))
            throw Refusal(nullptr, Setting::kNone, {}, network.file, edge.line,
                          planar::ShownEdge(network, edge) + " has weight " + edge.weightText +
                              ": the failure probability weight·p = " + RealToText(q, separator) +
                              " at p = " + text + " is outside [0, 1]");
    }
}

// The window's calculation on the dual's matrices, where they can hold it, must find the same
// D and C: a disagreement means one of the two is wrong, and no list is given out.
void CompareWithWindow(CutsReport& report, char32_t separator) {
    const int d = report.search.order;
    if (d < 2 || d > 5) {
        report.not_compared = "the window recognises D from 2 to 5";
        return;
    }
    // Said ahead of any other refusal of DualOf's.
    const std::size_t faces = report.net.dual.vertices;
    if (faces > planar::kMaxFaces) {
        report.not_compared = std::to_string(faces) + " faces, more than the window's " +
                              std::to_string(planar::kMaxFaces);
        return;
    }
    planar::DualGraph matrices;
    try {
        matrices = planar::DualOf(report.net.network, report.net.faces);
    } catch (const planar::NetworkError& e) {
        // Whole, with the file and line that say where.
        report.not_compared = e.what();
        return;
    }
    const EstimateOutcome outcome = Estimate(MatricesOf(matrices, separator), "1", separator);
    report.window_d = outcome.Result(ResultSlot::D);
    report.window_c = outcome.Result(ResultSlot::C);
    const double c = outcome.values.c.value_or(std::nan(""));
    double scale = 0;
    for (std::size_t i = 0; i < report.minimum_cuts; ++i)
        scale += std::fabs(report.search.cuts[i].term);
    // The window rounds to 15 digits and sums in another order.
    if (outcome.values.d != d || !(std::fabs(c - report.c) <= 1e-12 * scale))
        throw WindowDisagrees("the cuts give D = " + std::to_string(d) +
                              " and C = " + RealToText(report.c, separator) + ", the window D = " +
                              report.window_d + " and C = " + report.window_c);
}

// Each edge's failure probability, or nothing when neither -p nor a time is given and some edge
// has no q of its own: the cuts are then listed without probabilities.
void TakeFailures(const planar::Network& network, const CutsSettings& settings,
                  CutsReport& report) {
    const bool everyQ = std::all_of(network.edges.begin(), network.edges.end(),
                                    [](const planar::NetworkEdge& edge) { return edge.q; });
    if (!settings.p_text && !settings.time && !everyQ) return;
    if (!settings.p_text) {
        for (const planar::NetworkEdge& edge : network.edges)
            if (!edge.q && !edge.rate)
                throw Refusal(planar::WhereIs(network, edge) + ": " +
                              planar::ShownEdge(network, edge) +
                              " has neither a failure probability nor a rate of its own, which "
                              "needs " +
                              (settings.names ? settings.names : PlainSettingName)(Setting::kP));
    }
    if (settings.p_text) {
        report.p = ReadProbability(*settings.p_text, settings.separator);
        CheckFailureProbabilities(network, *report.p, *settings.p_text, settings.separator);
    }
    try {
        report.failure = planar::FailureProbabilities(network, report.p.value_or(0), settings.time);
    } catch (const planar::NetworkError& e) {
        throw Refusal::Naming(settings.names, Setting::kTime, e.what());
    }
    report.own_failures = planar::HasOwnFailures(network);
}

// Birnbaum's importance of every network edge, from the decision diagram over its own edges.
void AddImportance(CutsReport& report, const CutsSettings& settings,
                   const VertexFailures& vertices) {
    const planar::Network& network = report.net.network;
    FailureGraph graph;
    graph.vertices = network.vertices.size();
    for (const planar::NetworkEdge& edge : network.edges)
        graph.edges.push_back({edge.from, edge.to, edge.weight});
    const FrontierOrder order =
        PlanSettlingOrder(graph, vertices.failing, PlanFrontierOrder(graph));
    const int widest = !vertices.failing.empty()  ? kMaxVertexFailureOpenVertices
                       : report.terminals.empty() ? kMaxDiagramOpenVertices
                                                  : kMaxTerminalOpenVertices;
    if (order.width > widest) {
        report.importance_note =
            "importance left out: the exact computation would keep " + std::to_string(order.width) +
            " vertices open at once, more than it can hold (" + std::to_string(widest) + ")";
        return;
    }
    const std::optional<FailureDiagram> diagram =
        FailureDiagram::Build(graph, FailureEvent::NetworkSplit, order, settings.memory,
                              report.terminals, vertices.failing);
    if (!diagram) {
        report.importance_note = "importance left out: the exact computation needs more than " +
                                 settings.memory_text + " of memory" +
                                 Mention(settings.names, Setting::kMemory);
        return;
    }
    if (report.vertex_q.empty()) {
        report.importance = diagram->Importance(report.failure);
        return;
    }
    // The diagram decides the vertices that are no terminals; the terminals' own failures are a
    // factor apart, as in check.
    const std::vector<double> q = vertices.Appended(report.failure);
    const std::vector<double> importance = diagram->Importance(q);
    const double work = std::exp(vertices.log_terminals_work);
    for (std::size_t e = 0; e < network.edges.size(); ++e)
        report.importance.push_back(work * importance[e]);
    std::vector<EdgeImportance> rows;
    AddVertexImportance(network, vertices, std::span(importance).subspan(network.edges.size()),
                        diagram->Probability(q), rows);
    report.vertex_importance.assign(network.vertices.size(), 0);
    std::size_t row = 0;
    for (const std::size_t v : vertices.failing)
        report.vertex_importance[v] = rows[row++].importance;
    for (const std::size_t t : vertices.terminals)
        if (vertices.q[t] != 0) report.vertex_importance[t] = rows[row++].importance;
}

// The vertices' failures where some vertex fails, the cuts then mixed ones; settings.node_q
// needs terminals, and a vertex's rate a time.
VertexFailures VerticesOf(CutsReport& report, const CutsSettings& settings) {
    if (!settings.node_q && !planar::HasVertexFailures(report.net.network)) return {};
    CheckSettings check;
    check.node_q = settings.node_q;
    check.time = settings.time;
    check.names = settings.names;
    VertexFailures vertices = VertexFailuresOf(report.net.network, check, report.terminals);
    if (vertices.Any()) report.vertex_q = vertices.q;
    return vertices;
}

void AddVertexShares(CutsReport& report) {
    report.vertex_shares.assign(report.vertex_q.size(), {});
    for (std::size_t i = 0; i < report.minimum_cuts; ++i)
        for (const std::size_t v : report.search.cuts[i].vertices) {
            ++report.vertex_shares[v].cuts;
            report.vertex_shares[v].weighted += report.search.cuts[i].term;
        }
}

}  // namespace

CutsReport FindCuts(planar::Network network, const CutsSettings& settings) {
    CutsReport report;
    TakeFailures(network, settings, report);
    {
        Terminals terminals = ResolveTerminals(network, settings.terminals, settings.names);
        report.terminals = std::move(terminals.vertices);
        report.terminal_names = std::move(terminals.names);
    }
    try {
        report.net = WithSparseDual(std::move(network));
    } catch (const planar::NetworkError& e) {
        throw Refusal(e.what());
    }
    const VertexFailures vertices = VerticesOf(report, settings);
    const FailureGraph& dual = report.net.dual;
    FailureGraph graph;
    graph.vertices = report.net.network.vertices.size();
    for (const planar::NetworkEdge& edge : report.net.network.edges)
        graph.edges.push_back({edge.from, edge.to, edge.weight});
    const auto cuts_up_to = [&](int up_to) {
        if (!report.vertex_q.empty()) {
            const int order =
                MinimalMixedCuts(graph, report.vertex_q, report.terminals, 0, settings.max_cuts)
                    .order;
            return MinimalMixedCuts(graph, report.vertex_q, report.terminals,
                                    std::max(0, up_to - order), settings.max_cuts);
        }
        if (report.terminals.empty()) return MinimalCuts(dual, up_to, settings.max_cuts);
        const int order =
            MinimalTerminalCuts(graph, dual, report.terminals, 0, settings.max_cuts).order;
        return MinimalTerminalCuts(graph, dual, report.terminals, std::max(0, up_to - order),
                                   settings.max_cuts);
    };
    try {
        // The order first, cheaply, to hold --up-to to its cap.
        if (settings.up_to > 0 && !settings.deep) {
            const int order = cuts_up_to(0).order;
            if (settings.up_to > order + 2)
                throw Refusal(
                    settings.names, Setting::kUpTo, std::to_string(settings.up_to), {}, 0,
                    "D is " + std::to_string(order) +
                        ", and cuts of more than D + 2 = " + std::to_string(order + 2) +
                        (report.vertex_q.empty() ? " edges" : " vertices and edges") +
                        " are listed only with " +
                        (settings.names ? settings.names : PlainSettingName)(Setting::kDeep) +
                        (report.vertex_q.empty()
                             ? ", the search growing by a factor of the highest degree of "
                               "the dual for each edge more"
                             : ", the search growing by a factor of the length of the paths "
                               "between the terminals for each element more"));
        }
        report.search = cuts_up_to(settings.up_to);
    } catch (const MixedSearchTooLong& e) {
        throw Refusal::Naming(settings.names, Setting::kMaxCuts,
                              std::string(e.what()) + ", " + std::to_string(kMixedStepsPerCut) +
                                  " for each cut allowed");
    } catch (const TooManyCuts& e) {
        throw Refusal::Naming(
            settings.names, Setting::kMaxCuts,
            std::string("the network has ") + e.what() + " of the sizes asked for");
    }

    const int d = report.search.order;
    report.minimum_cuts = static_cast<std::size_t>(
        std::count_if(report.search.cuts.begin(), report.search.cuts.end(),
                      [d](const Cut& cut) { return static_cast<int>(cut.Size()) == d; }));
    report.c = LeadingCoefficient(report.search);
    // The expansion in p of the mixed cuts' probabilities has no such coefficient.
    if (settings.up_to > d && report.vertex_q.empty())
        report.c1 = NextCoefficient(report.search, dual);
    report.shares = EdgeShares(report.search, dual.edges.size());
    const bool mixed = !report.vertex_q.empty();
    if (mixed) AddVertexShares(report);
    if (report.own_failures || (mixed && !report.failure.empty())) {
        double sum = 0;
        report.risk.assign(dual.edges.size(), 0);
        if (mixed) report.vertex_risk.assign(report.vertex_q.size(), 0);
        for (std::size_t i = 0; i < report.minimum_cuts; ++i) {
            const Cut& cut = report.search.cuts[i];
            const double probability = CutProbability(report, cut);
            sum += probability;
            for (const std::size_t e : cut.edges)
                report.risk[e] += probability;
            for (const std::size_t v : cut.vertices)
                report.vertex_risk[v] += probability;
        }
        report.estimate = sum;
    } else if (report.p) {
        report.estimate = report.c * std::pow(*report.p, d);
    }
    report.weakest.resize(dual.edges.size());
    std::iota(report.weakest.begin(), report.weakest.end(), std::size_t{0});
    std::stable_sort(report.weakest.begin(), report.weakest.end(),
                     [&report](std::size_t a, std::size_t b) {
                         const EdgeShare& x = report.shares[a];
                         const EdgeShare& y = report.shares[b];
                         if (x.weighted != y.weighted) return x.weighted > y.weighted;
                         return x.cuts > y.cuts;
                     });
    // With failure probabilities of the edges' own, the share of C is blind to them: the share
    // of the cuts' probability tells the weak edges apart.
    if (!report.risk.empty())
        std::stable_sort(
            report.weakest.begin(), report.weakest.end(),
            [&report](std::size_t a, std::size_t b) { return report.risk[a] > report.risk[b]; });
    if (mixed) {
        std::vector<std::size_t>& weakest = report.weakest_vertices;
        for (std::size_t v = 0; v < report.vertex_q.size(); ++v)
            if (report.vertex_shares[v].cuts > 0) weakest.push_back(v);
        const auto key = [&report](std::size_t v) {
            return report.vertex_risk.empty() ? report.vertex_shares[v].weighted
                                              : report.vertex_risk[v];
        };
        std::stable_sort(weakest.begin(), weakest.end(),
                         [&key](std::size_t a, std::size_t b) { return key(a) > key(b); });
    }
    if (mixed)
        report.not_compared = "vertices fail, which the window's matrices cannot hold";
    else if (report.terminals.empty())
        CompareWithWindow(report, settings.separator);
    else
        report.not_compared = "the window asks whether every vertex stays connected";
    if (!report.failure.empty()) AddImportance(report, settings, vertices);
    return report;
}

double CutProbability(const CutsReport& report, const Cut& cut) {
    double probability = 1;
    for (const std::size_t e : cut.edges)
        probability *= report.failure.empty() ? 0 : report.failure[e];
    for (const std::size_t v : cut.vertices)
        probability *= report.vertex_q[v];
    return probability;
}

}  // namespace dualcut
