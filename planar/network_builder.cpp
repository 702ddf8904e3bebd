// SPDX-License-Identifier: GPL-3.0-or-later

#include "network_builder.h"

#include <cmath>
#include <utility>

#include "attribute_value.h"

namespace dualcut::planar {

NetworkBuilder::NetworkBuilder(std::string file, NetworkFormat format) {
    network_.file = std::move(file);
    network_.format = format;
}

std::size_t NetworkBuilder::Vertex(const std::string& id) {
    const auto [it, added] = index_.try_emplace(id, vertices_.size());
    if (added) vertices_.push_back({id, {}, {}});
    return it->second;
}

void NetworkBuilder::VertexAttribute(std::size_t vertex, const std::string& name,
                                     std::string value) {
    if (name == "label") {
        vertices_[vertex].label = std::move(value);
    } else if (AttributeNamed(name) == Attribute::kX || AttributeNamed(name) == Attribute::kY) {
        vertices_[vertex].values[name] = std::move(value);
    }
}

std::size_t NetworkBuilder::Edge(std::size_t from, std::size_t to) {
    edges_.push_back({from, to, {}});
    return edges_.size() - 1;
}

void NetworkBuilder::EdgeAttribute(std::size_t edge, const std::string& name, std::string value) {
    const Attribute attribute = AttributeNamed(name);
    if (attribute == Attribute::kWeight || attribute == Attribute::kQ ||
        attribute == Attribute::kRate)
        edges_[edge].values[name] = std::move(value);
}

Network NetworkBuilder::Finish() {
    const std::size_t n = vertices_.size();
    std::unordered_map<std::string, std::size_t> labelCount;
    for (const RawVertex& vertex : vertices_) {
        if (!vertex.label.empty()) ++labelCount[vertex.label];
    }
    std::vector<std::string> names(n);
    for (std::size_t v = 0; v < n; ++v) {
        const RawVertex& vertex = vertices_[v];
        names[v] =
            !vertex.label.empty() && labelCount[vertex.label] == 1 ? vertex.label : vertex.id;
    }

    // The edge list's order, so that a network saved in another format keeps its dual.
    constexpr std::size_t kUnplaced = static_cast<std::size_t>(-1);
    std::vector<std::size_t> place(n, kUnplaced);
    const auto placeVertex = [&](std::size_t v) {
        if (place[v] != kUnplaced) return;
        place[v] = network_.vertices.size();
        network_.vertices.push_back(names[v]);
    };
    for (const RawEdge& edge : edges_) {
        placeVertex(edge.from);
        placeVertex(edge.to);
    }
    for (std::size_t v = 0; v < n; ++v)
        placeVertex(v);

    network_.x.assign(n, std::nan(""));
    network_.y.assign(n, std::nan(""));
    for (std::size_t v = 0; v < n; ++v) {
        const std::string element = "node " + ShownName(names[v]);
        for (const auto& [name, text] : vertices_[v].values) {
            const Attribute attribute = AttributeNamed(name);
            const double value = AttributeValue(
                text, attribute, name, U'.', network_.file + ": " + element,
                NetworkFault(NetworkProblem::kOther, network_.file).Element(element));
            (attribute == Attribute::kX ? network_.x : network_.y)[place[v]] = value;
        }
    }

    // Which attributes any edge has, each under the name the file uses.
    std::map<Attribute, std::string> present;
    for (const RawEdge& edge : edges_) {
        for (const auto& [name, text] : edge.values)
            present.try_emplace(AttributeNamed(name), name);
    }
    for (std::size_t e = 0; e < edges_.size(); ++e) {
        const RawEdge& raw = edges_[e];
        NetworkEdge edge;
        edge.from = place[raw.from];
        edge.to = place[raw.to];
        edge.line = e + 1;
        const std::string element =
            "edge " + ShownName(names[raw.from]) + '-' + ShownName(names[raw.to]);
        const std::string where = network_.file + ": " + element;
        for (const auto& [attribute, name] : present) {
            auto found = raw.values.find(name);
            if (found == raw.values.end()) {
                // "p" and "q" are one attribute.
                for (auto it = raw.values.begin(); it != raw.values.end(); ++it) {
                    if (AttributeNamed(it->first) == attribute) found = it;
                }
            }
            if (found == raw.values.end()) {
                throw NetworkError(where + " has no " + name + ", which other edges have",
                                   NetworkFault(NetworkProblem::kMissingValue, network_.file)
                                       .Lines({edge.line})
                                       .Edges({element.substr(5)})
                                       .Element(element)
                                       .Attribute(name));
            }
            const double value = AttributeValue(found->second, attribute, found->first, U'.', where,
                                                NetworkFault(NetworkProblem::kOther, network_.file)
                                                    .Lines({edge.line})
                                                    .Edges({element.substr(5)})
                                                    .Element(element));
            if (attribute == Attribute::kWeight) {
                edge.weight = value;
                edge.weightText = ShownName(found->second);
            } else if (attribute == Attribute::kQ) {
                edge.q = value;
            } else {
                edge.rate = value;
            }
        }
        if (edge.from == edge.to) {
            network_.notes.push_back(network_.file + ": self-loop at " +
                                     ShownName(network_.vertices[edge.from]) + " dropped");
            continue;
        }
        network_.edges.push_back(edge);
    }
    if (network_.edges.empty()) {
        throw NetworkError(network_.file + ": no edges",
                           NetworkFault(NetworkProblem::kNoEdges, network_.file));
    }
    return std::move(network_);
}

void CheckSize(std::string_view text, const std::string& file) {
    if (text.size() <= kMaxStructuredBytes) return;
    throw NetworkError(
        file + ": " + std::to_string(text.size()) + " bytes, more than the " +
            std::to_string(kMaxStructuredBytes) + " this format may have",
        NetworkFault(NetworkProblem::kTooLarge, file).Counts({text.size(), kMaxStructuredBytes}));
}

}  // namespace dualcut::planar
