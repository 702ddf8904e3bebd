// SPDX-License-Identifier: GPL-3.0-or-later

#include "count_connected.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "connected_count.h"
#include "exact_shortfall.h"
#include "failure_diagram.h"
#include "frontier_order.h"
#include "terminal_names.h"

namespace dualcut {

ConnectedSubgraphs CountConnected(const planar::Network& network,
                                  const std::vector<std::string>& terminals, std::size_t memory,
                                  SettingNames names) {
    const Terminals chosen = ResolveTerminals(network, terminals, names);
    FailureGraph graph;
    graph.vertices = network.vertices.size();
    for (const planar::NetworkEdge& e : network.edges)
        graph.edges.push_back({e.from, e.to, 1});
    const FrontierOrder order = PlanFrontierOrder(graph);
    const int widest = chosen.vertices.empty() ? kMaxDiagramOpenVertices : kMaxTerminalOpenVertices;
    std::optional<ConnectedCount> count;
    if (order.width <= widest) {
        try {
            count = CountConnectedSubgraphs(graph, order, memory, 0, chosen.vertices);
        } catch (const std::length_error& e) {
            throw Refusal(e.what());
        }
    }
    if (!count) {
        std::string reason = "the count of connected subgraphs is exact only, and ";
        reason += ExactShortfallReason(order.width, memory, names, widest);
        throw Refusal(reason);
    }
    return ShownCount(*count, graph, chosen.names);
}

ConnectedSubgraphs ShownCount(const ConnectedCount& count, const FailureGraph& graph,
                              const std::vector<std::string>& terminals) {
    ConnectedSubgraphs out;
    out.count = DecimalText(count.count);
    out.edges = graph.edges.size();
    out.vertices = graph.vertices;
    out.terminals = terminals;
    out.moduli = count.moduli;
    out.passes = count.passes;
    return out;
}

}  // namespace dualcut
