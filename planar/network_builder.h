// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "network.h"

// Collects a network from a format whose elements name their vertices by id and give their
// attributes as texts: GraphML, GML and DOT read through their libraries end here, so that
// they name, order and check alike.
namespace dualcut::planar {

class NetworkBuilder {
public:
    NetworkBuilder(std::string file, NetworkFormat format);

    // The vertex with this id, added on first mention.
    std::size_t Vertex(const std::string& id);
    // Attributes we do not use are ignored.
    void VertexAttribute(std::size_t vertex, const std::string& name, std::string value);
    std::size_t Edge(std::size_t from, std::size_t to);
    void EdgeAttribute(std::size_t edge, const std::string& name, std::string value);

    // Names each vertex by its label, or by its id when it has none or shares it; orders the
    // vertices by first appearance among the edges; reads and checks the attributes. An
    // attribute that some edges have and others lack is refused, naming the first without.
    Network Finish();

private:
    struct RawVertex {
        std::string id;
        std::string label;
        std::map<std::string, std::string> values;  // x, y
    };
    struct RawEdge {
        std::size_t from;
        std::size_t to;
        std::map<std::string, std::string> values;  // weight, q, p, rate
    };

    Network network_;
    std::vector<RawVertex> vertices_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<RawEdge> edges_;
};

// The most bytes a GraphML, GML or DOT file may have, and the deepest its elements may nest:
// their parsers build the whole document, recursively.
inline constexpr std::size_t kMaxStructuredBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxNesting = 100;

// Throws NetworkError kTooLarge when `text` is longer than kMaxStructuredBytes.
void CheckSize(std::string_view text, const std::string& file);

}  // namespace dualcut::planar
