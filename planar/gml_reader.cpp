// SPDX-License-Identifier: GPL-3.0-or-later

#include <dlfcn.h>
#include <igraph.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "network_builder.h"
#include "shared_library.h"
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

struct IgraphLoad {
    IgraphApi api;
    std::string error;  // empty when loaded
};

const IgraphLoad& LoadIgraph() {
    static const IgraphLoad load = [] {
        IgraphLoad result;
        const SharedLibrary opened = OpenSharedLibrary(DUALCUT_IGRAPH_SONAME);
        if (opened.handle == nullptr) {
            result.error = opened.error;
            return result;
        }
        void* library = opened.handle;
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

// A numeric attribute as the shortest text that reads back to the same double, so that messages
// quote 0.1 as the file wrote it; empty for NaN, which igraph gives elements that lack an
// attribute others have.
std::string NumberText(double value) {
    if (std::isnan(value)) return {};
    char text[32];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

// The plain GML that networkx and igraph write: one graph [ … ] of node [ … ] and edge [ … ]
// lists whose values are numbers and strings, the graph's own scalar attributes (directed, name,
// …), scalars ahead of it (Creator, Version), and lines of comment. igraph builds a tree of the
// whole file and takes most of the time on large files; this reads that subset in one pass and
// hands the builder what ReadGml hands it from igraph's graph, in its order. Anything else (nested
// lists, inf and nan, strings with entities, backslashes, line breaks or bytes beyond ASCII, ids
// that are not small whole numbers, an attribute that is a number in one element and a string in
// another, a missing or repeated id or key, any refusal) ends it, and igraph reads the file, so
// refusals keep their messages.
class PlainGml {
public:
    explicit PlainGml(std::string_view text) : text_(text) {}

    bool Parse() {
        std::string_view key;
        // igraph writes Creator and Version ahead of the graph.
        std::unordered_set<std::string_view> heading;
        while (true) {
            Value value;
            if (!Key(key)) return false;
            if (key == "graph") break;
            if (!heading.insert(key).second || !Scalar(value)) return false;
        }
        if (!Open()) return false;
        while (true) {
            if (!Space()) return false;
            if (Peek() == ']') break;
            if (!Key(key)) return false;
            if (key == "node") {
                if (!Element(vertices_, vertexKinds_) || !Identify()) return false;
            } else if (key == "edge") {
                if (!Element(edges_, edgeKinds_)) return false;
            } else if (key == "directed") {
                Value value;
                if (seenDirected_ || !Scalar(value) || !value.number ||
                    (value.text != "0" && value.text != "1"))
                    return false;
                seenDirected_ = true;
                directed_ = value.text == "1";
            } else if (key == "node_default" || key == "edge_default") {
                // networkx writes them, empty.
                if (!Open() || !Take(']')) return false;
            } else {
                // The graph's own attributes (name, multigraph), each once, are not ours.
                Value value;
                if (!graphKeys_.insert(key).second || !Scalar(value)) return false;
            }
        }
        ++at_;
        return Space() && at_ == text_.size() && !vertices_.empty() && Connect();
    }

    void Build(NetworkBuilder& builder) const {
        std::vector<std::size_t> index(vertices_.size());
        for (std::size_t v = 0; v < vertices_.size(); ++v) {
            const PlainElement& vertex = vertices_[v];
            index[v] = builder.Vertex(NumberText(static_cast<double>(vertex.id)));
            for (std::size_t a = vertex.first; a < vertex.last; ++a) {
                const Attribute& attribute = attributes_[a];
                if (attribute.key == "id") continue;
                std::string value = ValueText(attribute.value);
                if (!value.empty())
                    builder.VertexAttribute(index[v], std::string(attribute.key), std::move(value));
            }
        }
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            std::size_t from = ends_[e].first;
            std::size_t to = ends_[e].second;
            // As igraph keeps an undirected edge: from the end listed first.
            if (!directed_ && to < from) std::swap(from, to);
            const std::size_t edge = builder.Edge(index[from], index[to]);
            for (std::size_t a = edges_[e].first; a < edges_[e].last; ++a) {
                const Attribute& attribute = attributes_[a];
                if (attribute.key == "source" || attribute.key == "target") continue;
                std::string value = ValueText(attribute.value);
                if (!value.empty())
                    builder.EdgeAttribute(edge, std::string(attribute.key), std::move(value));
            }
        }
    }

private:
    struct Value {
        std::string_view text;
        bool number = false;
    };
    struct Attribute {
        std::string_view key;
        Value value;
    };
    // Its attributes are attributes_[first, last).
    struct PlainElement {
        std::size_t first = 0;
        std::size_t last = 0;
        long long id = 0;  // a node's
    };
    // Per attribute name: whether it was seen as a number, as a string.
    using Kinds = std::unordered_map<std::string_view, std::pair<bool, bool>>;

    // igraph takes a whole number as an integer only while it fits an int; a larger id is a
    // real, which it refuses as an id.
    static constexpr long long kMaxId = 2147483647;
    static constexpr std::size_t kIdDigits = 10;
    // The most keys in one node or edge.
    static constexpr std::size_t kMaxKeys = 64;

    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    static bool Printable(char c) { return c >= 0x20 && c <= 0x7e; }

    static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // Blanks, and comments: a line that begins with '#' and ends in '\n' alone.
    bool Space() {
        while (at_ < text_.size()) {
            if (Blank(text_[at_])) {
                ++at_;
            } else if (text_[at_] == '#' && (at_ == 0 || text_[at_ - 1] == '\n')) {
                // Of printable ASCII and tabs: igraph's lexer stops at a zero byte.
                ++at_;
                while (at_ < text_.size() && (Printable(text_[at_]) || text_[at_] == '\t'))
                    ++at_;
                if (Peek() != '\n') return false;
                ++at_;
            } else {
                break;
            }
        }
        return true;
    }

    // What ends a key, a number or a string here, so that tokens split as igraph's lexer
    // splits them.
    bool Ends() const { return at_ == text_.size() || Blank(text_[at_]) || text_[at_] == ']'; }

    bool Take(char c) {
        if (!Space() || Peek() != c) return false;
        ++at_;
        return true;
    }

    bool Open() { return Take('['); }

    static bool Letter(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    bool Key(std::string_view& key) {
        if (!Space() || !Letter(Peek())) return false;
        const std::size_t start = at_;
        while (Letter(Peek()) || Digit(Peek()))
            ++at_;
        key = text_.substr(start, at_ - start);
        return Ends();
    }

    bool Digits() {
        const std::size_t start = at_;
        while (Digit(Peek()))
            ++at_;
        return at_ > start;
    }

    // -?d+(.d+)?([eE][+-]?d+)?, or a string of printable ASCII without '&' or '\'.
    bool Scalar(Value& value) {
        if (!Space()) return false;
        const std::size_t start = at_;
        if (Peek() == '"') {
            ++at_;
            while (at_ < text_.size() && text_[at_] != '"') {
                const char c = text_[at_];
                if (!Printable(c) || c == '&' || c == '\\') return false;
                ++at_;
            }
            if (at_ == text_.size()) return false;
            value = {text_.substr(start + 1, at_ - start - 1), false};
            ++at_;
            return Ends();
        }
        if (Peek() == '-') ++at_;
        if (!Digits()) return false;
        if (Peek() == '.') {
            ++at_;
            if (!Digits()) return false;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at_;
            if (Peek() == '+' || Peek() == '-') ++at_;
            if (!Digits()) return false;
        }
        value = {text_.substr(start, at_ - start), true};
        if (!Ends()) return false;
        double number = 0;
        const auto [end, error] =
            std::from_chars(value.text.data(), value.text.data() + value.text.size(), number);
        // igraph's strtod reports an underflow to a subnormal as an error.
        return error == std::errc() && std::isfinite(number) &&
               (number == 0 || std::fabs(number) >= std::numeric_limits<double>::min());
    }

    // node [ … ] or edge [ … ] of scalars, each key once.
    bool Element(std::vector<PlainElement>& elements, Kinds& kinds) {
        if (!Open()) return false;
        PlainElement element;
        element.first = attributes_.size();
        while (true) {
            if (!Space()) return false;
            if (Peek() == ']') break;
            Attribute attribute;
            if (!Key(attribute.key) || !Scalar(attribute.value)) return false;
            // Repeated keys are looked for pairwise, so long lists are left to igraph.
            if (attributes_.size() - element.first == kMaxKeys) return false;
            for (std::size_t a = element.first; a < attributes_.size(); ++a)
                if (attributes_[a].key == attribute.key) return false;
            auto& [number, string] = kinds[attribute.key];
            (attribute.value.number ? number : string) = true;
            if (number && string) return false;
            attributes_.push_back(attribute);
        }
        ++at_;
        element.last = attributes_.size();
        elements.push_back(element);
        return true;
    }

    // A whole number without sign that igraph reads as an integer.
    static bool Whole(const Value& value, long long& number) {
        if (!value.number || value.text.empty() || value.text.size() > kIdDigits) return false;
        number = 0;
        for (const char c : value.text) {
            if (!Digit(c)) return false;
            number = number * 10 + (c - '0');
        }
        return number <= kMaxId;
    }

    const Value* Find(const PlainElement& element, std::string_view key) const {
        for (std::size_t a = element.first; a < element.last; ++a)
            if (attributes_[a].key == key) return &attributes_[a].value;
        return nullptr;
    }

    // The node just read has an id no other node has.
    bool Identify() {
        PlainElement& vertex = vertices_.back();
        const Value* id = Find(vertex, "id");
        return id != nullptr && Whole(*id, vertex.id) &&
               ids_.try_emplace(vertex.id, vertices_.size() - 1).second;
    }

    // Each edge's source and target name nodes.
    bool Connect() {
        ends_.reserve(edges_.size());
        for (const PlainElement& edge : edges_) {
            const Value* source = Find(edge, "source");
            const Value* target = Find(edge, "target");
            long long from = 0;
            long long to = 0;
            if (source == nullptr || target == nullptr || !Whole(*source, from) ||
                !Whole(*target, to))
                return false;
            const auto u = ids_.find(from);
            const auto v = ids_.find(to);
            if (u == ids_.end() || v == ids_.end()) return false;
            ends_.emplace_back(u->second, v->second);
        }
        return true;
    }

    // A value as ReadGml has it from igraph: numbers as the double they read as.
    static std::string ValueText(const Value& value) {
        if (!value.number) return std::string(value.text);
        double number = 0;
        std::from_chars(value.text.data(), value.text.data() + value.text.size(), number);
        // igraph keeps a whole number as an integer, so -0 reads as 0.
        return NumberText(number == 0 ? 0.0 : number);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool directed_ = false;
    bool seenDirected_ = false;
    std::vector<Attribute> attributes_;
    std::vector<PlainElement> vertices_;
    std::vector<PlainElement> edges_;
    Kinds vertexKinds_;
    Kinds edgeKinds_;
    std::unordered_map<long long, std::size_t> ids_;
    std::unordered_set<std::string_view> graphKeys_;
    std::vector<std::pair<std::size_t, std::size_t>> ends_;
};

// The values igraph reads as NaN, by the nodes' and edges' order in the file: igraph gives NaN
// to an element that lacks an attribute others have too, and the two must not be taken alike.
struct NanValues {
    // (element, attribute, text as written)
    std::vector<std::tuple<std::size_t, std::string, std::string>> nodes;
    std::vector<std::tuple<std::size_t, std::string, std::string>> edges;
};

bool NanText(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    return text.size() == 3 && (text[0] | 0x20) == 'n' && (text[1] | 0x20) == 'a' &&
           (text[2] | 0x20) == 'n';
}

// Only called on a file igraph has read: its tokens are keys, values, brackets, strings and
// lines of comment. Walked without recursion, one level of lists at a time.
NanValues FindNanValues(std::string_view text) {
    NanValues found;
    std::size_t depth = 0;
    std::size_t graphs = 0;
    std::size_t nodes = 0;
    std::size_t edges = 0;
    std::string_view key;
    bool inNode = false;
    bool inEdge = false;
    bool expectKey = true;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++at;
            continue;
        }
        if (c == '#' && (at == 0 || text[at - 1] == '\n')) {
            at = std::min(text.find('\n', at), text.size());
            continue;
        }
        std::size_t end = at + 1;
        if (c == '"') {
            end = std::min(text.find('"', at + 1), text.size() - 1) + 1;
        } else if (c != '[' && c != ']') {
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' &&
                   text[end] != '\n' && text[end] != '\r' && text[end] != '[' && text[end] != ']')
                ++end;
        }
        const std::string_view token = text.substr(at, end - at);
        at = end;
        if (token == "]") {
            depth -= depth > 0;
            if (depth < 2) inNode = inEdge = false;
            expectKey = true;
        } else if (token == "[") {
            ++depth;
            if (depth == 1) ++graphs;
            if (depth == 2 && graphs == 1) {
                inNode = key == "node";
                inEdge = key == "edge";
            }
            expectKey = true;
        } else if (expectKey) {
            key = token;
            expectKey = false;
        } else {
            expectKey = true;
            if (depth == 2 && (inNode || inEdge) && c != '"' && NanText(token))
                (inNode ? found.nodes : found.edges)
                    .emplace_back((inNode ? nodes : edges) - 1, std::string(key),
                                  std::string(token));
        }
        if (token == "[" && depth == 2 && graphs == 1) {
            nodes += inNode;
            edges += inEdge;
        }
    }
    return found;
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
    PlainGml plain(text);
    if (!plain.Parse()) return ReadGmlByIgraph(text, file);
    NetworkBuilder builder(file, NetworkFormat::kGml);
    plain.Build(builder);
    return builder.Finish();
}

Network ReadGmlByIgraph(std::string_view text, const std::string& file) {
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
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // A comment is a line that begins with '#' and ends in '\n' alone, as igraph's lexer
        // takes it: its brackets and quotes are not the file's.
        if (!quoted && c == '#' && (at == 0 || text[at - 1] == '\n')) {
            const std::size_t end = text.find_first_of("\n\r", at);
            if (end != std::string_view::npos && text[end] == '\n') {
                at = end;
                continue;
            }
        }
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

    // A NaN that the file gives is refused as the value it is, not taken as a missing one.
    const NanValues nans = FindNanValues(text);
    const auto restore =
        [](std::vector<std::string>& column, const std::string& name,
           const std::vector<std::tuple<std::size_t, std::string, std::string>>& given) {
            for (const auto& [element, attribute, value] : given) {
                if (attribute == name && element < column.size() && column[element].empty())
                    column[element] = value;
            }
        };

    NetworkBuilder builder(file, NetworkFormat::kGml);
    std::vector<std::vector<std::string>> vertexColumns;
    for (std::size_t a = 0; a < vertexAttributes.names.size(); ++a)
        vertexColumns.push_back(
            Column(&graph, vertexAttributes.names[a], vertexAttributes.types[a], true));
    for (std::size_t a = 0; a < vertexAttributes.names.size(); ++a)
        restore(vertexColumns[a], vertexAttributes.names[a], nans.nodes);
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
    for (std::size_t a = 0; a < edgeAttributes.names.size(); ++a)
        restore(edgeColumns[a], edgeAttributes.names[a], nans.edges);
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
