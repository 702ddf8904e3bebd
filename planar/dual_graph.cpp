// SPDX-License-Identifier: GPL-3.0-or-later

#include "dual_graph.h"

#include <algorithm>
#include <string>
#include <vector>

#include "network_checks.h"
#include "network_faces.h"
#include "network_graph.h"

namespace dualcut::planar {
DualGraph DualOf(const Network& network, std::size_t maxFaces) {
    const NetworkGraph graph = GraphOf(network);
    CheckConnected(network, graph);
    return DualOf(network, TraceFaces(graph, EmbedPlanar(network, graph)), maxFaces);
}

DualGraph DualOf(const Network& network, const Faces& faces, std::size_t maxFaces) {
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
    // The first network edge seen between each pair of faces, for naming a conflict.
    std::vector<const NetworkEdge*> first;
    for (std::size_t i = 0; i < network.edges.size(); ++i) {
        const NetworkEdge& edge = network.edges[i];
        // a ≠ b: a bridge would have been refused.
        const auto [a, b] = std::minmax(faces.sides[i][0], faces.sides[i][1]);
        const auto [found, added] = dual.index.try_emplace(a * n + b, dual.bundles.size());
        if (added) {
            dual.bundles.push_back({a, b, 0, edge.weight});
            first.push_back(&edge);
        }
        DualGraph::Bundle& bundle = dual.bundles[found->second];
        const NetworkEdge* seen = first[found->second];
        if (seen->weight != edge.weight) {
            throw NetworkError(
                (network.HasLines() ? WhereIs(network, *seen) + " and " + std::to_string(edge.line)
                                    : network.file) +
                    ": " + ShownEdge(network, *seen) + " (weight " + ShownName(seen->weightText) +
                    ") and " + ShownEdge(network, edge) + " (weight " + ShownName(edge.weightText) +
                    ") separate the same two faces, whose dual edges take one weight",
                NetworkFault(NetworkProblem::kConflictingWeights, network.file)
                    .Lines({seen->line, edge.line})
                    .Edges({ShownEdge(network, *seen), ShownEdge(network, edge)})
                    .Values({ShownName(seen->weightText), ShownName(edge.weightText)}));
        }
        ++bundle.multiplicity;
    }
    dual.faces = faces.edges;
    return dual;
}

}  // namespace dualcut::planar
