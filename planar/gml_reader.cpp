// SPDX-License-Identifier: GPL-3.0-or-later

#include <igraph.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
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

// A numeric attribute as text that reads back to the same double (as %.17g writes it, without
// printf's cost on large files); empty for NaN, which igraph gives elements that lack an
// attribute others have.
std::string NumberText(double value) {
    if (std::isnan(value)) return {};
    char text[32];
    const auto [end, error] =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::general, 17);
    return error == std::errc() ? std::string(text, end) : std::string();
}

struct Attributes {
    std::vector<std::string> names;
    std::vector<igraph_attribute_type_t> types;
};

// Every vertex's or edge's value of one attribute as text, fetched at once: looking each value
// up by the attribute's name costs a search per element.
std::vector<std::string> Column(const igraph_t* graph, const std::string& name,
                                igraph_attribute_type_t type, bool vertex) {
    std::vector<std::string> texts;
    if (type == IGRAPH_ATTRIBUTE_NUMERIC) {
        igraph_vector_t values;
        igraph_vector_init(&values, 0);
        const igraph_error_t status =
            vertex ? igraph_cattribute_VANV(graph, name.c_str(), igraph_vss_all(), &values)
                   : igraph_cattribute_EANV(graph, name.c_str(),
                                            igraph_ess_all(IGRAPH_EDGEORDER_ID), &values);
        if (status == IGRAPH_SUCCESS)
            for (igraph_integer_t i = 0; i < igraph_vector_size(&values); ++i)
                texts.push_back(NumberText(VECTOR(values)[i]));
        igraph_vector_destroy(&values);
    } else if (type == IGRAPH_ATTRIBUTE_STRING) {
        igraph_strvector_t values;
        igraph_strvector_init(&values, 0);
        const igraph_error_t status =
            vertex ? igraph_cattribute_VASV(graph, name.c_str(), igraph_vss_all(), &values)
                   : igraph_cattribute_EASV(graph, name.c_str(),
                                            igraph_ess_all(IGRAPH_EDGEORDER_ID), &values);
        if (status == IGRAPH_SUCCESS)
            for (igraph_integer_t i = 0; i < igraph_strvector_size(&values); ++i) {
                const char* text = igraph_strvector_get(&values, i);
                texts.emplace_back(text ? text : "");
            }
        igraph_strvector_destroy(&values);
    }
    const auto count = vertex ? igraph_vcount(graph) : igraph_ecount(graph);
    texts.resize(static_cast<std::size_t>(count));
    return texts;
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
    std::vector<std::vector<std::string>> vertexColumns;
    for (std::size_t a = 0; a < vertexAttributes.names.size(); ++a)
        vertexColumns.push_back(
            Column(&graph, vertexAttributes.names[a], vertexAttributes.types[a], true));
    std::vector<std::size_t> index(static_cast<std::size_t>(igraph_vcount(&graph)));
    for (std::size_t v = 0; v < index.size(); ++v) {
        std::string id = std::to_string(v);
        for (std::size_t a = 0; a < vertexAttributes.names.size(); ++a) {
            if (vertexAttributes.names[a] == "id") id = vertexColumns[a][v];
        }
        const std::size_t vertex = builder.Vertex(id);
        index[v] = vertex;
        for (std::size_t a = 0; a < vertexAttributes.names.size(); ++a) {
            const std::string& name = vertexAttributes.names[a];
            if (!vertexColumns[a][v].empty() && name != "id")
                builder.VertexAttribute(vertex, name, vertexColumns[a][v]);
        }
    }
    std::vector<std::vector<std::string>> edgeColumns;
    for (std::size_t a = 0; a < edgeAttributes.names.size(); ++a)
        edgeColumns.push_back(
            Column(&graph, edgeAttributes.names[a], edgeAttributes.types[a], false));
    for (igraph_integer_t e = 0; e < igraph_ecount(&graph); ++e) {
        // igraph keeps an undirected edge's ends in its own order; the file's order of nodes
        // is the one that names it.
        auto from = static_cast<std::size_t>(IGRAPH_FROM(&graph, e));
        auto to = static_cast<std::size_t>(IGRAPH_TO(&graph, e));
        if (!igraph_is_directed(&graph) && to < from) std::swap(from, to);
        const std::size_t edge = builder.Edge(index[from], index[to]);
        for (std::size_t a = 0; a < edgeAttributes.names.size(); ++a) {
            std::string& value = edgeColumns[a][static_cast<std::size_t>(e)];
            if (!value.empty())
                builder.EdgeAttribute(edge, edgeAttributes.names[a], std::move(value));
        }
    }
    return builder.Finish();
}

}  // namespace dualcut::planar
