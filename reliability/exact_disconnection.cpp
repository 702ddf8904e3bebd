// SPDX-License-Identifier: GPL-3.0-or-later

#include "exact_disconnection.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "frontier_order.h"
#include "planar_dual.h"

namespace dualcut {
namespace {

// Where the program runs and in which vertex order.
struct ExactPlan {
    std::optional<FailureGraph> network;
    FrontierOrder order;
    bool on_network = false;
    bool possible = true;  // false when side asks for the network of a dual that is not planar
};

ExactPlan PlanExact(const FailureGraph& dual, ExactSide side, const FailureGraph* network) {
    ExactPlan plan;
    if (side != ExactSide::Dual) {
        // A given network spares embedding the dual: the rebuilt one is the same graph.
        plan.network = network ? std::optional<FailureGraph>(*network) : PlanarDual(dual);
        if (!plan.network && side == ExactSide::Network) {
            plan.possible = false;
            return plan;
        }
    }
    FrontierOrder dual_order =
        side == ExactSide::Network ? FrontierOrder{} : PlanFrontierOrder(dual);
    FrontierOrder network_order = plan.network ? PlanFrontierOrder(*plan.network) : FrontierOrder{};
    plan.on_network = side == ExactSide::Network || (side == ExactSide::Cheaper && plan.network &&
                                                     network_order.cost < dual_order.cost);
    plan.order = plan.on_network ? std::move(network_order) : std::move(dual_order);
    return plan;
}

}  // namespace

int ExactOpenVertices(const FailureGraph& dual, ExactSide side) {
    if (ShortestCycle(dual) == 0) return 0;
    const ExactPlan plan = PlanExact(dual, side, nullptr);
    return plan.possible ? plan.order.width : 0;
}

std::optional<ExactDiagram> BuildExactDiagram(const FailureGraph& dual, std::size_t memory_budget,
                                              ExactSide side, ExactShortfall* shortfall,
                                              const FailureGraph* network) {
    const ExactPlan plan = PlanExact(dual, side, network);
    if (shortfall) *shortfall = {plan.possible ? plan.order.width : 0, !plan.possible};
    if (!plan.possible) return std::nullopt;
    const FailureGraph& graph = plan.on_network ? *plan.network : dual;
    std::optional<FailureDiagram> diagram = FailureDiagram::Build(
        graph, plan.on_network ? FailureEvent::NetworkSplit : FailureEvent::FailedCycle, plan.order,
        memory_budget);
    if (!diagram) return std::nullopt;
    ExactDiagram out{std::move(*diagram), {}, plan.on_network, plan.order.width};
    for (const FailureEdge& e : graph.edges)
        out.weights.push_back(e.weight);
    return out;
}

std::optional<ExactDiagram> BuildNetworkDiagram(const FailureGraph& network,
                                                std::size_t memory_budget) {
    const FrontierOrder order = PlanFrontierOrder(network);
    std::optional<FailureDiagram> diagram =
        FailureDiagram::Build(network, FailureEvent::NetworkSplit, order, memory_budget);
    if (!diagram) return std::nullopt;
    ExactDiagram out{std::move(*diagram), {}, true, order.width};
    for (const FailureEdge& e : network.edges)
        out.weights.push_back(e.weight);
    return out;
}

namespace {

ExactDisconnection Evaluate(const ExactDiagram& exact, std::span<const double> ps) {
    ExactDisconnection out;
    out.on_network = exact.on_network;
    out.frontier = exact.frontier;
    out.states = exact.diagram.widest_level();
    out.nodes = exact.diagram.nodes();
    out.q = exact.diagram.Sweep(exact.weights, ps);
    out.log10_q.resize(ps.size());
    std::vector<double> tiny;
    for (std::size_t k = 0; k < ps.size(); ++k) {
        if (out.q[k] < std::numeric_limits<double>::min() && ps[k] > 0)
            tiny.push_back(ps[k]);
        else
            out.log10_q[k] = std::log10(out.q[k]);
    }
    if (!tiny.empty()) {
        // Below the normal doubles Q has lost digits or vanished; the extended format has them.
        const std::vector<long double> extended = exact.diagram.SweepExtended(exact.weights, tiny);
        std::size_t t = 0;
        for (std::size_t k = 0; k < ps.size(); ++k)
            if (out.q[k] < std::numeric_limits<double>::min() && ps[k] > 0)
                out.log10_q[k] = static_cast<double>(std::log10(extended[t++]));
    }
    // After the sweep, which has found the counts when every weight is the same.
    const FailureDiagram::LeadingTerms leading = exact.diagram.Leading(exact.weights);
    out.order = leading.fewest;
    out.leading = leading.leading;
    out.next = leading.next;
    return out;
}

}  // namespace

std::optional<ExactDisconnection> ExactDisconnectionProbability(
    const FailureGraph& dual, std::span<const double> ps, std::size_t memory_budget, ExactSide side,
    ExactShortfall* shortfall, const FailureGraph* network) {
    if (ShortestCycle(dual) == 0) {
        ExactDisconnection none;
        none.q.assign(ps.size(), 0.0);
        none.log10_q.assign(ps.size(), -std::numeric_limits<double>::infinity());
        return none;
    }
    const std::optional<ExactDiagram> exact =
        BuildExactDiagram(dual, memory_budget, side, shortfall, network);
    if (!exact) return std::nullopt;
    return Evaluate(*exact, ps);
}

std::optional<ExactDisconnection> ExactNetworkDisconnection(const FailureGraph& network,
                                                            std::span<const double> ps,
                                                            std::size_t memory_budget) {
    const std::optional<ExactDiagram> exact = BuildNetworkDiagram(network, memory_budget);
    if (!exact) return std::nullopt;
    return Evaluate(*exact, ps);
}

}  // namespace dualcut
