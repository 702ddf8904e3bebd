// SPDX-License-Identifier: GPL-3.0-or-later

#include "planar_dual.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/boyer_myrvold_planar_test.hpp>
#include <boost/graph/planar_face_traversal.hpp>
#include <boost/property_map/property_map.hpp>
#include <limits>
#include <numeric>
#include <vector>

namespace dualcut {
namespace {

using Graph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                          boost::property<boost::edge_index_t, std::size_t>>;
using EdgeDescriptor = boost::graph_traits<Graph>::edge_descriptor;

// Records, for every edge, the faces met on its two sides; faces are numbered from 1.
struct FaceSides : public boost::planar_face_traversal_visitor {
    std::vector<std::vector<std::size_t>>* sides = nullptr;
    boost::property_map<Graph, boost::edge_index_t>::type index;
    std::size_t faces = 0;

    void begin_face() { ++faces; }
    void next_edge(EdgeDescriptor e) { (*sides)[boost::get(index, e)].push_back(faces); }
};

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
        for (std::size_t e = 0; e < dual.edges.size(); ++e)
            if (local[dual.edges[e].u] != kOutside) edges.push_back(e);
        if (edges.empty()) continue;

        Graph g(count);
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const FailureEdge& e = dual.edges[edges[k]];
            boost::add_edge(local[e.u], local[e.v], k, g);
        }
        std::vector<std::vector<EdgeDescriptor>> embedding(count);
        const auto embedding_map = boost::make_iterator_property_map(
            embedding.begin(), boost::get(boost::vertex_index, g));
        if (!boost::boyer_myrvold_planarity_test(
                boost::boyer_myrvold_params::graph = g,
                boost::boyer_myrvold_params::embedding = embedding_map))
            return std::nullopt;

        std::vector<std::vector<std::size_t>> sides(edges.size());
        FaceSides visitor;
        visitor.sides = &sides;
        visitor.index = boost::get(boost::edge_index, g);
        boost::planar_face_traversal(g, embedding_map, visitor);

        // Face 1 of each component is the shared vertex 0; its other faces are new vertices.
        const std::size_t base = network.vertices - 1;
        network.vertices += visitor.faces - 1;
        const auto vertex = [base](std::size_t face) { return face == 1 ? 0 : base + face - 1; };
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const std::vector<std::size_t>& s = sides[k];
            if (s.size() != 2 || s[0] == s[1]) continue;
            network.edges.push_back({vertex(s[0]), vertex(s[1]), dual.edges[edges[k]].weight});
        }
    }
    return network;
}

}  // namespace dualcut
