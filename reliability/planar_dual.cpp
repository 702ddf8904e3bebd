// SPDX-License-Identifier: GPL-3.0-or-later

#include "planar_dual.h"

#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "network_faces.h"

namespace dualcut {
namespace {

// Groups the graph's vertices into components with a union-find, embeds each component through
// planar::FacesOf, and appends its faces as vertices and its two-sided edges as edges to one
// result. A component is renumbered from 0 for the embedding; that numbering lasts for one pass of
// the loop. Find shortens the paths it walks, so it changes parent even on a lookup.
std::size_t Find(std::vector<std::size_t>& parent, std::size_t v) {
    while (parent[v] != v)
        v = parent[v] = parent[parent[v]];
    return v;
}

}  // namespace

std::optional<FailureGraph> PlanarDual(const FailureGraph& dual) {
    const std::size_t n = dual.vertices;
    std::vector<std::size_t> parent(n);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    for (const FailureEdge& e : dual.edges)
        parent[Find(parent, e.u)] = Find(parent, e.v);

    constexpr std::size_t kOutside = std::numeric_limits<std::size_t>::max();
    FailureGraph network;
    network.vertices = 1;  // vertex 0 is shared by the networks of all components
    std::vector<bool> done(n, false);
    for (std::size_t root = 0; root < n; ++root) {
        const std::size_t component = Find(parent, root);
        if (done[component]) continue;
        done[component] = true;

        std::vector<std::size_t> local(n, kOutside);
        std::vector<std::size_t> edges;
        std::size_t count = 0;
        for (std::size_t v = 0; v < n; ++v)
            if (Find(parent, v) == component) local[v] = count++;
        std::vector<std::pair<std::size_t, std::size_t>> ends;
        for (std::size_t e = 0; e < dual.edges.size(); ++e) {
            // Testing u is enough, because the union above put both ends of an edge in one
            // component.
            if (local[dual.edges[e].u] == kOutside) continue;
            edges.push_back(e);
            ends.emplace_back(local[dual.edges[e].u], local[dual.edges[e].v]);
        }
        // A vertex without edges has nothing to embed and adds nothing; a graph without edges
        // gives one vertex and no edges.
        if (edges.empty()) continue;
        const std::optional<planar::Faces> faces = planar::FacesOf(count, ends);
        if (!faces) return std::nullopt;

        // Face 0 of each component is the shared vertex 0; its other faces are new vertices.
        const std::size_t base = network.vertices - 1;
        // After a first component of 3 faces, vertices is 3 and base is 2 for the next one, so its
        // face 1 becomes vertex 3.
        network.vertices += faces->edges.size() - 1;
        const auto vertex = [base](std::size_t face) { return face == 0 ? 0 : base + face; };
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const auto [a, b] = faces->sides[k];
            if (a == b) continue;
            network.edges.push_back({vertex(a), vertex(b), dual.edges[edges[k]].weight});
        }
    }
    return network;
}

}  // namespace dualcut
