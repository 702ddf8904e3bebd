// SPDX-License-Identifier: GPL-3.0-or-later

#include "planar_dual.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/boyer_myrvold_planar_test.hpp>
#include <boost/graph/planar_face_traversal.hpp>
#include <boost/property_map/property_map.hpp>
#include <numeric>
#include <vector>

namespace dualcut {
namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS,
                                    boost::property<boost::vertex_index_t, int>,
                                    boost::property<boost::edge_index_t, int>>;
using EdgeDescriptor = boost::graph_traits<Graph>::edge_descriptor;

// Records, for every edge, the faces met on its two sides.
struct FaceSides : public boost::planar_face_traversal_visitor {
    std::vector<std::vector<int>>* sides = nullptr;
    boost::property_map<Graph, boost::edge_index_t>::type index;
    int face = -1;

    void begin_face() { ++face; }
    void next_edge(EdgeDescriptor e) { (*sides)[boost::get(index, e)].push_back(face); }
};

int Find(std::vector<int>& parent, int v) {
    while (parent[v] != v)
        v = parent[v] = parent[parent[v]];
    return v;
}

}  // namespace

std::optional<FailureGraph> PlanarDual(const FailureGraph& dual) {
    std::vector<int> parent(dual.vertices);
    std::iota(parent.begin(), parent.end(), 0);
    for (const FailureEdge& e : dual.edges)
        parent[Find(parent, e.u)] = Find(parent, e.v);

    FailureGraph network;
    network.vertices = 1;  // vertex 0 is shared by the networks of all components
    std::vector<bool> done(dual.vertices, false);
    for (int root = 0; root < dual.vertices; ++root) {
        const int component = Find(parent, root);
        if (done[component]) continue;
        done[component] = true;

        std::vector<int> local(dual.vertices, -1);
        std::vector<int> edges;
        int count = 0;
        for (int v = 0; v < dual.vertices; ++v)
            if (Find(parent, v) == component) local[v] = count++;
        for (int e = 0; e < static_cast<int>(dual.edges.size()); ++e)
            if (local[dual.edges[e].u] >= 0) edges.push_back(e);
        if (edges.empty()) continue;

        Graph g(count);
        for (int k = 0; k < static_cast<int>(edges.size()); ++k) {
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

        std::vector<std::vector<int>> sides(edges.size());
        FaceSides visitor;
        visitor.sides = &sides;
        visitor.index = boost::get(boost::edge_index, g);
        boost::planar_face_traversal(g, embedding_map, visitor);

        // Face 0 of each component is the shared vertex 0; its other faces are new vertices.
        const int base = network.vertices - 1;
        network.vertices += visitor.face;
        const auto vertex = [base](int face) { return face == 0 ? 0 : base + face; };
        for (int k = 0; k < static_cast<int>(edges.size()); ++k) {
            const std::vector<int>& s = sides[k];
            if (s.size() != 2 || s[0] == s[1]) continue;
            network.edges.push_back({vertex(s[0]), vertex(s[1]), dual.edges[edges[k]].weight});
        }
    }
    return network;
}

}  // namespace dualcut
