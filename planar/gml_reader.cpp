// SPDX-License-Identifier: GPL-3.0-or-later

#include <igraph.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "network_builder.h"
#include "structured_readers.h"

namespace dualcut::planar {
namespace {

// igraph reports through process-wide handlers; a read holds them, and the attribute table,
// for its whole length.
std::mutex igraphLock;
std::string igraphError;

void KeepError(const char* reason, const char* /*file*/, int /*line*/, igraph_error_t /*code*/) {
    // The handler must release what the failing call had allocated.
    IGRAPH_FINALLY_FREE();
    if (igraphError.empty()) igraphError = reason ? reason : "unknown error";
}

void IgnoreWarning(const char* /*reason*/, const char* /*file*/, int /*line*/) {}

class IgraphSession {
public:
    IgraphSession()
        : lock_(igraphLock),
          error_(igraph_set_error_handler(KeepError)),
          warning_(igraph_set_warning_handler(IgnoreWarning)),
          table_(igraph_set_attribute_table(&igraph_cattribute_table)) {
        igraphError.clear();
    }
    ~IgraphSession() {
        igraph_set_attribute_table(table_);
        igraph_set_warning_handler(warning_);
        igraph_set_error_handler(error_);
    }
    IgraphSession(const IgraphSession&) = delete;
    IgraphSession& operator=(const IgraphSession&) = delete;

private:
    std::lock_guard<std::mutex> lock_;
    igraph_error_handler_t* error_;
    igraph_warning_handler_t* warning_;
    igraph_attribute_table_t* table_;
};

// A numeric attribute as text that reads back to the same double; empty for NaN, which igraph
// gives elements that lack an attribute others have.
std::string NumberText(double value) {
    if (std::isnan(value)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

struct Attributes {
    std::vector<std::string> names;
    std::vector<igraph_attribute_type_t> types;
};

std::string TextOf(const igraph_t* graph, const std::string& name, igraph_attribute_type_t type,
                   igraph_integer_t element, bool vertex) {
    if (type == IGRAPH_ATTRIBUTE_NUMERIC)
        return NumberText(vertex ? VAN(graph, name.c_str(), element)
                                 : EAN(graph, name.c_str(), element));
    if (type == IGRAPH_ATTRIBUTE_STRING) {
        const char* text =
            vertex ? VAS(graph, name.c_str(), element) : EAS(graph, name.c_str(), element);
        return text ? text : "";
    }
    return {};
}

}  // namespace

Network ReadGml(std::string_view text, const std::string& file) {
    CheckSize(text, file);
    const auto malformed = [&file](const std::string& why) {
        const std::string what = "not GML: " + why;
        return NetworkError(file + ": " + what,
                            NetworkFault(NetworkProblem::kMalformed, file).Values({what}));
    };
    if (text.empty()) throw malformed("empty");
    // The parser's tree is freed recursively, so nesting is bounded as for XML.
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '[') deepest = std::max(deepest, ++depth);
        if (c == ']') depth -= depth > 0;
    }
    if (deepest > kMaxNesting) {
        throw NetworkError(
            file + ": lists nested " + std::to_string(deepest) + " deep, more than the " +
                std::to_string(kMaxNesting) + " taken",
            NetworkFault(NetworkProblem::kTooLarge, file).Counts({deepest, kMaxNesting}));
    }

    std::string buffer(text);
    const std::unique_ptr<FILE, int (*)(FILE*)> in(fmemopen(buffer.data(), buffer.size(), "r"),
                                                   &std::fclose);
    if (!in) throw malformed("cannot be opened in memory");

    IgraphSession session;
    igraph_t graph;
    if (igraph_read_graph_gml(&graph, in.get()) != IGRAPH_SUCCESS)
        throw malformed(ShownText(igraphError, 200));
    const std::unique_ptr<igraph_t, void (*)(igraph_t*)> owned(&graph, &igraph_destroy);

    Attributes vertexAttributes;
    Attributes edgeAttributes;
    {
        igraph_strvector_t vnames;
        igraph_strvector_t enames;
        igraph_vector_int_t vtypes;
        igraph_vector_int_t etypes;
        igraph_strvector_init(&vnames, 0);
        igraph_strvector_init(&enames, 0);
        igraph_vector_int_init(&vtypes, 0);
        igraph_vector_int_init(&etypes, 0);
        igraph_cattribute_list(&graph, nullptr, nullptr, &vnames, &vtypes, &enames, &etypes);
        for (igraph_integer_t i = 0; i < igraph_strvector_size(&vnames); ++i) {
            vertexAttributes.names.emplace_back(igraph_strvector_get(&vnames, i));
            vertexAttributes.types.push_back(
                static_cast<igraph_attribute_type_t>(VECTOR(vtypes)[i]));
        }
        for (igraph_integer_t i = 0; i < igraph_strvector_size(&enames); ++i) {
            edgeAttributes.names.emplace_back(igraph_strvector_get(&enames, i));
            edgeAttributes.types.push_back(static_cast<igraph_attribute_type_t>(VECTOR(etypes)[i]));
        }
        igraph_strvector_destroy(&vnames);
        igraph_strvector_destroy(&enames);
        igraph_vector_int_destroy(&vtypes);
        igraph_vector_int_destroy(&etypes);
    }

    NetworkBuilder builder(file, NetworkFormat::kGml);
    const igraph_integer_t vertices = igraph_vcount(&graph);
    std::vector<std::size_t> index(static_cast<std::size_t>(vertices));
    for (igraph_integer_t v = 0; v < vertices; ++v) {
        std::string id = std::to_string(v);
        for (std::size_t a = 0; a < vertexAttributes.names.size(); ++a) {
            if (vertexAttributes.names[a] == "id")
                id = TextOf(&graph, "id", vertexAttributes.types[a], v, true);
        }
        const std::size_t vertex = builder.Vertex(id);
        index[static_cast<std::size_t>(v)] = vertex;
        for (std::size_t a = 0; a < vertexAttributes.names.size(); ++a) {
            const std::string& name = vertexAttributes.names[a];
            std::string value = TextOf(&graph, name, vertexAttributes.types[a], v, true);
            if (!value.empty() && name != "id")
                builder.VertexAttribute(vertex, name, std::move(value));
        }
    }
    for (igraph_integer_t e = 0; e < igraph_ecount(&graph); ++e) {
        // igraph keeps an undirected edge's ends in its own order; the file's order of nodes
        // is the one that names it.
        auto from = static_cast<std::size_t>(IGRAPH_FROM(&graph, e));
        auto to = static_cast<std::size_t>(IGRAPH_TO(&graph, e));
        if (!igraph_is_directed(&graph) && to < from) std::swap(from, to);
        const std::size_t edge = builder.Edge(index[from], index[to]);
        for (std::size_t a = 0; a < edgeAttributes.names.size(); ++a) {
            const std::string& name = edgeAttributes.names[a];
            std::string value = TextOf(&graph, name, edgeAttributes.types[a], e, false);
            if (!value.empty()) builder.EdgeAttribute(edge, name, std::move(value));
        }
    }
    return builder.Finish();
}

}  // namespace dualcut::planar
