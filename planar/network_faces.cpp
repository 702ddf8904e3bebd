// SPDX-License-Identifier: GPL-3.0-or-later

#include "network_faces.h"

#include <boost/graph/boyer_myrvold_planar_test.hpp>
#include <boost/graph/planar_face_traversal.hpp>

namespace dualcut::planar {
namespace {

struct FaceRecorder : boost::planar_face_traversal_visitor {
    const NetworkGraph* graph = nullptr;
    Faces* faces = nullptr;
    std::vector<std::size_t> visits;  // per edge: how many of its sides were walked

    void begin_face() { faces->edges.emplace_back(); }

    void next_edge(GraphEdge edge) {
        const std::size_t index = boost::get(boost::edge_index, *graph, edge);
        const std::size_t face = faces->edges.size() - 1;
        faces->edges.back().push_back(index);
        // Each edge is walked once on each side.
        faces->sides[index][visits[index]++ == 0 ? 0 : 1] = face;
    }
};

}  // namespace

Faces TraceFaces(const NetworkGraph& graph, const Embedding& embedding) {
    Faces faces;
    faces.sides.resize(boost::num_edges(graph));
    FaceRecorder recorder;
    recorder.graph = &graph;
    recorder.faces = &faces;
    recorder.visits.resize(boost::num_edges(graph));
    auto embeddingMap = boost::make_iterator_property_map(embedding.begin(),
                                                          boost::get(boost::vertex_index, graph));
    boost::planar_face_traversal(graph, embeddingMap, recorder,
                                 boost::get(boost::edge_index, graph));
    return faces;
}

std::optional<Faces> FacesOf(std::size_t vertices,
                             const std::vector<std::pair<std::size_t, std::size_t>>& edges) {
    NetworkGraph graph(vertices);
    for (std::size_t i = 0; i < edges.size(); ++i)
        boost::add_edge(edges[i].first, edges[i].second, i, graph);
    Embedding embedding(vertices);
    if (!boost::boyer_myrvold_planarity_test(
            boost::boyer_myrvold_params::graph = graph,
            boost::boyer_myrvold_params::embedding = boost::make_iterator_property_map(
                embedding.begin(), boost::get(boost::vertex_index, graph)),
            boost::boyer_myrvold_params::edge_index_map = boost::get(boost::edge_index, graph)))
        return std::nullopt;
    return TraceFaces(graph, embedding);
}

}  // namespace dualcut::planar
