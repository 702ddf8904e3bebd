// SPDX-License-Identifier: GPL-3.0-or-later

#include <boost/graph/graphviz.hpp>
#include <map>
#include <string>
#include <utility>

#include "network_builder.h"
#include "structured_readers.h"

namespace dualcut::planar {
namespace {

namespace graphviz = boost::detail::graph;

// Receives what Boost's DOT parser found, in the parser's order: nodes by name, then the edges
// as the file gives them.
class Collector : public graphviz::mutate_graph {
public:
    Collector(NetworkBuilder& builder, bool directed) : builder_(builder), directed_(directed) {}

    bool is_directed() const override { return directed_; }

    void do_add_vertex(const graphviz::node_t& node) override { builder_.Vertex(node); }

    void do_add_edge(const graphviz::edge_t& edge, const graphviz::node_t& source,
                     const graphviz::node_t& target) override {
        edges_.emplace(edge, builder_.Edge(builder_.Vertex(source), builder_.Vertex(target)));
    }

    void set_node_property(const graphviz::id_t& key, const graphviz::node_t& node,
                           const graphviz::id_t& value) override {
        const std::size_t v = builder_.Vertex(node);
        if (key == "label") {
            // Graphviz's own default label stands for the node's name.
            if (value != "\\N") builder_.VertexAttribute(v, key, value);
        } else if (key == "pos") {
            // "x,y", with "!" after a pinned position.
            const std::size_t comma = value.find(',');
            if (comma == std::string::npos) return;
            std::string y = value.substr(comma + 1);
            if (!y.empty() && y.back() == '!') y.pop_back();
            builder_.VertexAttribute(v, "x", value.substr(0, comma));
            builder_.VertexAttribute(v, "y", y);
        } else {
            builder_.VertexAttribute(v, key, value);
        }
    }

    void set_edge_property(const graphviz::id_t& key, const graphviz::edge_t& edge,
                           const graphviz::id_t& value) override {
        builder_.EdgeAttribute(edges_.at(edge), key, value);
    }

    void set_graph_property(const graphviz::id_t& /*key*/,
                            const graphviz::id_t& /*value*/) override {}

    void finish_building_graph() override {}

private:
    NetworkBuilder& builder_;
    bool directed_;
    std::map<graphviz::edge_t, std::size_t> edges_;
};

}  // namespace

Network ReadDot(std::string_view text, const std::string& file) {
    CheckSize(text, file);
    const std::string source(text);
    const auto read = [&](bool directed) {
        NetworkBuilder builder(file, NetworkFormat::kDot);
        Collector collector(builder, directed);
        graphviz::read_graphviz_new(source, &collector);
        return builder;
    };
    std::string what;
    try {
        try {
            return read(false).Finish();
        } catch (const boost::directed_graph_error&) {
            // A digraph: its arcs are taken as links.
            return read(true).Finish();
        }
    } catch (const NetworkError&) {
        throw;
    } catch (const boost::bad_graphviz_syntax& e) {
        what = e.what();
    } catch (const std::exception& e) {
        // Boost.Regex gives up on pathological input with an exception of its own.
        what = e.what();
    }
    what = "not DOT: " + ShownText(what, 200);
    throw NetworkError(file + ": " + what,
                       NetworkFault(NetworkProblem::kMalformed, file).Values({what}));
}

}  // namespace dualcut::planar
