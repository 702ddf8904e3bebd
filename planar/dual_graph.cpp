// SPDX-License-Identifier: GPL-3.0-or-later

#include "dual_graph.h"

#include <string>

#include "network_checks.h"
#include "network_faces.h"
#include "network_graph.h"

namespace dualcut::planar {
DualGraph DualOf(const Network& network, std::size_t maxFaces) {
    const NetworkGraph graph = GraphOf(network);
    CheckConnected(network, graph);
    const Faces faces = TraceFaces(graph, EmbedPlanar(network, graph));
    CheckNoBridge(network, faces);
    const std::size_t n = faces.edges.size();
    if (n > maxFaces) {
        throw NetworkError(
            network.file + ": " + std::to_string(n) + " faces, but the dual can have at most " +
                std::to_string(maxFaces) + " vertices",
            NetworkFault(NetworkProblem::kTooManyFaces, network.file).Counts({n, maxFaces}));
    }

    DualGraph dual;
    dual.order = n;
    dual.multiplicity.assign(n * n, 0);
    dual.weight.assign(n * n, 0);
    // The first network edge seen between each pair of faces, for naming a conflict.
    std::vector<const NetworkEdge*> first(n * n, nullptr);
    for (std::size_t i = 0; i < network.edges.size(); ++i) {
        const NetworkEdge& edge = network.edges[i];
        const auto [a, b] = faces.sides[i];
        const NetworkEdge* seen = first[a * n + b];
        if (seen && seen->weight != edge.weight) {
            throw NetworkError(
                network.file + ':' + std::to_string(seen->line) + " and " +
                    std::to_string(edge.line) + ": " + ShownEdge(network, *seen) + " (weight " +
                    ShownName(seen->weightText) + ") and " + ShownEdge(network, edge) +
                    " (weight " + ShownName(edge.weightText) +
                    ") separate the same two faces, whose dual edges take one weight",
                NetworkFault(NetworkProblem::kConflictingWeights, network.file)
                    .Lines({seen->line, edge.line})
                    .Edges({ShownEdge(network, *seen), ShownEdge(network, edge)})
                    .Values({ShownName(seen->weightText), ShownName(edge.weightText)}));
        }
        // a ≠ b: a bridge would have been refused.
        for (const std::size_t cell : {a * n + b, b * n + a}) {
            first[cell] = &edge;
            ++dual.multiplicity[cell];
            dual.weight[cell] = edge.weight;
        }
    }
    dual.faces = faces.edges;
    return dual;
}

}  // namespace dualcut::planar
