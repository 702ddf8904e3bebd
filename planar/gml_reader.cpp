// SPDX-License-Identifier: GPL-3.0-or-later

#include <dlfcn.h>
#include <igraph.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// igraph and the twenty-odd libraries it needs (ICU, LAPACK, GLPK, …) cost every run about 9 ms
// of start-up when linked, though only GML needs them: the library is opened by its soname on
// the first GML read instead, and a missing one refuses that file alone.
struct IgraphApi {
    decltype(&::igraph_set_error_handler) igraph_set_error_handler = nullptr;
    decltype(&::igraph_set_warning_handler) igraph_set_warning_handler = nullptr;
    decltype(&::igraph_set_attribute_table) igraph_set_attribute_table = nullptr;
    decltype(&::IGRAPH_FINALLY_FREE) IGRAPH_FINALLY_FREE = nullptr;
    decltype(&::igraph_read_graph_gml) igraph_read_graph_gml = nullptr;
    decltype(&::igraph_destroy) igraph_destroy = nullptr;
    decltype(&::igraph_cattribute_list) igraph_cattribute_list = nullptr;
    decltype(&::igraph_vcount) igraph_vcount = nullptr;
    decltype(&::igraph_ecount) igraph_ecount = nullptr;
    decltype(&::igraph_is_directed) igraph_is_directed = nullptr;
    decltype(&::igraph_cattribute_VANV) igraph_cattribute_VANV = nullptr;
    decltype(&::igraph_cattribute_EANV) igraph_cattribute_EANV = nullptr;
    decltype(&::igraph_cattribute_VASV) igraph_cattribute_VASV = nullptr;
    decltype(&::igraph_cattribute_EASV) igraph_cattribute_EASV = nullptr;
    decltype(&::igraph_vss_all) igraph_vss_all = nullptr;
    decltype(&::igraph_ess_all) igraph_ess_all = nullptr;
    decltype(&::igraph_vector_init) igraph_vector_init = nullptr;
    decltype(&::igraph_vector_destroy) igraph_vector_destroy = nullptr;
    decltype(&::igraph_vector_size) igraph_vector_size = nullptr;
    decltype(&::igraph_vector_int_init) igraph_vector_int_init = nullptr;
    decltype(&::igraph_vector_int_destroy) igraph_vector_int_destroy = nullptr;
    decltype(&::igraph_strvector_init) igraph_strvector_init = nullptr;
    decltype(&::igraph_strvector_destroy) igraph_strvector_destroy = nullptr;
    decltype(&::igraph_strvector_get) igraph_strvector_get = nullptr;
    decltype(&::igraph_strvector_size) igraph_strvector_size = nullptr;
    igraph_attribute_table_t* igraph_cattribute_table = nullptr;
};

template <typename Slot>
bool Bind(void* library, const char* name, Slot& slot) {
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) return false;
    static_assert(sizeof(slot) == sizeof(symbol));
    std::memcpy(&slot, &symbol, sizeof slot);
    return true;
}

struct IgraphLoad {
    IgraphApi api;
    std::string error;  // empty when loaded
};

const IgraphLoad& LoadIgraph() {
    static const IgraphLoad load = [] {
        IgraphLoad result;
        void* library = dlopen(DUALCUT_IGRAPH_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = dlerror();
            result.error = why ? why : DUALCUT_IGRAPH_SONAME " cannot be opened";
            return result;
        }
        IgraphApi& api = result.api;
        bool bound = true;
        const auto bind = [&bound, library](const char* name, auto& slot) {
            bound = dualcut::planar::Bind(library, name, slot) && bound;
        };
        bind("igraph_set_error_handler", api.igraph_set_error_handler);
        bind("igraph_set_warning_handler", api.igraph_set_warning_handler);
        bind("igraph_set_attribute_table", api.igraph_set_attribute_table);
        bind("IGRAPH_FINALLY_FREE", api.IGRAPH_FINALLY_FREE);
        bind("igraph_read_graph_gml", api.igraph_read_graph_gml);
        bind("igraph_destroy", api.igraph_destroy);
        bind("igraph_cattribute_list", api.igraph_cattribute_list);
        bind("igraph_vcount", api.igraph_vcount);
        bind("igraph_ecount", api.igraph_ecount);
        bind("igraph_is_directed", api.igraph_is_directed);
        bind("igraph_cattribute_VANV", api.igraph_cattribute_VANV);
        bind("igraph_cattribute_EANV", api.igraph_cattribute_EANV);
        bind("igraph_cattribute_VASV", api.igraph_cattribute_VASV);
        bind("igraph_cattribute_EASV", api.igraph_cattribute_EASV);
        bind("igraph_vss_all", api.igraph_vss_all);
        bind("igraph_ess_all", api.igraph_ess_all);
        bind("igraph_vector_init", api.igraph_vector_init);
        bind("igraph_vector_destroy", api.igraph_vector_destroy);
        bind("igraph_vector_size", api.igraph_vector_size);
        bind("igraph_vector_int_init", api.igraph_vector_int_init);
        bind("igraph_vector_int_destroy", api.igraph_vector_int_destroy);
        bind("igraph_strvector_init", api.igraph_strvector_init);
        bind("igraph_strvector_destroy", api.igraph_strvector_destroy);
        bind("igraph_strvector_get", api.igraph_strvector_get);
        bind("igraph_strvector_size", api.igraph_strvector_size);
        void* table = dlsym(library, "igraph_cattribute_table");
        api.igraph_cattribute_table = static_cast<igraph_attribute_table_t*>(table);
        if (!bound || table == nullptr)
            result.error = DUALCUT_IGRAPH_SONAME " lacks functions this program calls";
        return result;
    }();
    return load;
}

// Only called once LoadIgraph succeeded.
const IgraphApi& Igraph() {
    return LoadIgraph().api;
}

// igraph reports through process-wide handlers; a read holds them, and the attribute table,
// for its whole length.
std::mutex igraphLock;
std::string igraphError;

void KeepError(const char* reason, const char* /*file*/, int /*line*/, igraph_error_t /*code*/) {
    // The handler must release what the failing call had allocated.
    Igraph().IGRAPH_FINALLY_FREE();
    if (igraphError.empty()) igraphError = reason ? reason : "unknown error";
}

void IgnoreWarning(const char* /*reason*/, const char* /*file*/, int /*line*/) {}

class IgraphSession {
public:
    IgraphSession()
        : lock_(igraphLock),
          error_(Igraph().igraph_set_error_handler(KeepError)),
          warning_(Igraph().igraph_set_warning_handler(IgnoreWarning)),
          table_(Igraph().igraph_set_attribute_table(Igraph().igraph_cattribute_table)) {
        igraphError.clear();
    }
    ~IgraphSession() {
        Igraph().igraph_set_attribute_table(table_);
        Igraph().igraph_set_warning_handler(warning_);
        Igraph().igraph_set_error_handler(error_);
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
        Igraph().igraph_vector_init(&values, 0);
        const igraph_error_t status =
            vertex
                ? Igraph().igraph_cattribute_VANV(graph, name.c_str(), Igraph().igraph_vss_all(),
                                                  &values)
                : Igraph().igraph_cattribute_EANV(
                      graph, name.c_str(), Igraph().igraph_ess_all(IGRAPH_EDGEORDER_ID), &values);
        if (status == IGRAPH_SUCCESS)
            for (igraph_integer_t i = 0; i < Igraph().igraph_vector_size(&values); ++i)
                texts.push_back(NumberText(VECTOR(values)[i]));
        Igraph().igraph_vector_destroy(&values);
    } else if (type == IGRAPH_ATTRIBUTE_STRING) {
        igraph_strvector_t values;
        Igraph().igraph_strvector_init(&values, 0);
        const igraph_error_t status =
            vertex
                ? Igraph().igraph_cattribute_VASV(graph, name.c_str(), Igraph().igraph_vss_all(),
                                                  &values)
                : Igraph().igraph_cattribute_EASV(
                      graph, name.c_str(), Igraph().igraph_ess_all(IGRAPH_EDGEORDER_ID), &values);
        if (status == IGRAPH_SUCCESS)
            for (igraph_integer_t i = 0; i < Igraph().igraph_strvector_size(&values); ++i) {
                const char* text = Igraph().igraph_strvector_get(&values, i);
                texts.emplace_back(text ? text : "");
            }
        Igraph().igraph_strvector_destroy(&values);
    }
    const auto count = vertex ? Igraph().igraph_vcount(graph) : Igraph().igraph_ecount(graph);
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

    if (const std::string& missing = LoadIgraph().error; !missing.empty())
        throw malformed("cannot be read without igraph: " + ShownText(missing, 200));
    IgraphSession session;
    igraph_t graph;
    if (Igraph().igraph_read_graph_gml(&graph, in.get()) != IGRAPH_SUCCESS)
        throw malformed(ShownText(igraphError, 200));
    const std::unique_ptr<igraph_t, void (*)(igraph_t*)> owned(&graph, Igraph().igraph_destroy);

    Attributes vertexAttributes;
    Attributes edgeAttributes;
    {
        igraph_strvector_t vnames;
        igraph_strvector_t enames;
        igraph_vector_int_t vtypes;
        igraph_vector_int_t etypes;
        Igraph().igraph_strvector_init(&vnames, 0);
        Igraph().igraph_strvector_init(&enames, 0);
        Igraph().igraph_vector_int_init(&vtypes, 0);
        Igraph().igraph_vector_int_init(&etypes, 0);
        Igraph().igraph_cattribute_list(&graph, nullptr, nullptr, &vnames, &vtypes, &enames,
                                        &etypes);
        for (igraph_integer_t i = 0; i < Igraph().igraph_strvector_size(&vnames); ++i) {
            vertexAttributes.names.emplace_back(Igraph().igraph_strvector_get(&vnames, i));
            vertexAttributes.types.push_back(
                static_cast<igraph_attribute_type_t>(VECTOR(vtypes)[i]));
        }
        for (igraph_integer_t i = 0; i < Igraph().igraph_strvector_size(&enames); ++i) {
            edgeAttributes.names.emplace_back(Igraph().igraph_strvector_get(&enames, i));
            edgeAttributes.types.push_back(static_cast<igraph_attribute_type_t>(VECTOR(etypes)[i]));
        }
        Igraph().igraph_strvector_destroy(&vnames);
        Igraph().igraph_strvector_destroy(&enames);
        Igraph().igraph_vector_int_destroy(&vtypes);
        Igraph().igraph_vector_int_destroy(&etypes);
    }

    NetworkBuilder builder(file, NetworkFormat::kGml);
    std::vector<std::vector<std::string>> vertexColumns;
    for (std::size_t a = 0; a < vertexAttributes.names.size(); ++a)
        vertexColumns.push_back(
            Column(&graph, vertexAttributes.names[a], vertexAttributes.types[a], true));
    std::vector<std::size_t> index(static_cast<std::size_t>(Igraph().igraph_vcount(&graph)));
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
    for (igraph_integer_t e = 0; e < Igraph().igraph_ecount(&graph); ++e) {
        // igraph keeps an undirected edge's ends in its own order; the file's order of nodes
        // is the one that names it.
        auto from = static_cast<std::size_t>(IGRAPH_FROM(&graph, e));
        auto to = static_cast<std::size_t>(IGRAPH_TO(&graph, e));
        if (!Igraph().igraph_is_directed(&graph) && to < from) std::swap(from, to);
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
