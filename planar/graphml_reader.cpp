// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "network_builder.h"
#include "structured_readers.h"

namespace dualcut::planar {
namespace {

using boost::property_tree::ptree;

// "attr.name" holds a dot, ptree's usual path separator.
ptree::path_type Path(const std::string& path) {
    return {path, '/'};
}

// The deepest element nesting, over-counted where markup hides in odd places, so that a
// document that would exhaust the recursive parsers is refused before they see it.
std::size_t Nesting(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = text.find("-->", i);
        } else if (rest.starts_with("<![CDATA[")) {
            i = text.find("]]>", i);
        } else if (rest.starts_with("</")) {
            depth -= depth > 0;
        } else if (!rest.starts_with("<?") && !rest.starts_with("<!")) {
            const std::size_t close = text.find('>', i);
            if (close == std::string_view::npos || text[close - 1] != '/')
                deepest = std::max(deepest, ++depth);
        }
        if (i == std::string_view::npos) break;
    }
    return deepest;
}

struct Key {
    std::string name;
    std::string domain;  // "node", "edge", "all", ...
    std::optional<std::string> fallback;
};

class GraphmlReader {
public:
    GraphmlReader(const std::string& file) : file_(file), builder_(file, NetworkFormat::kGraphml) {}

    Network Read(std::string_view text) {
        CheckSize(text, file_);
        if (const std::size_t depth = Nesting(text); depth > kMaxNesting) {
            throw NetworkError(
                file_ + ": elements nested " + std::to_string(depth) + " deep, more than the " +
                    std::to_string(kMaxNesting) + " taken",
                NetworkFault(NetworkProblem::kTooLarge, file_).Counts({depth, kMaxNesting}));
        }
        ptree document;
        try {
            std::istringstream in{std::string(text)};
            boost::property_tree::read_xml(in, document,
                                           boost::property_tree::xml_parser::no_comments |
                                               boost::property_tree::xml_parser::trim_whitespace);
        } catch (const boost::property_tree::xml_parser_error& e) {
            Malformed("not XML: " + e.message() + " at line " + std::to_string(e.line()));
        }
        const auto root = document.get_child_optional(Path("graphml"));
        if (!root) Malformed("no <graphml> element");
        for (const auto& [tag, child] : *root) {
            if (tag != "key") continue;
            const std::string id = child.get(Path("<xmlattr>/id"), "");
            Key& key = keys_[id];
            key.name = child.get(Path("<xmlattr>/attr.name"), "");
            key.domain = child.get(Path("<xmlattr>/for"), "all");
            if (const auto fallback = child.get_child_optional(Path("default")))
                key.fallback = fallback->data();
        }
        const auto graph = root->get_child_optional(Path("graph"));
        if (!graph) Malformed("no <graph> element");
        for (const auto& [tag, child] : *graph) {
            if (tag != "node") continue;
            const std::size_t v = builder_.Vertex(Id(child, "id", "node"));
            Defaults("node", [&](const std::string& name, const std::string& value) {
                builder_.VertexAttribute(v, name, value);
            });
            Data(child, "node", [&](const std::string& name, const std::string& value) {
                builder_.VertexAttribute(v, name, value);
            });
        }
        for (const auto& [tag, child] : *graph) {
            if (tag != "edge") continue;
            const std::size_t from = builder_.Vertex(Id(child, "source", "edge"));
            const std::size_t e = builder_.Edge(from, builder_.Vertex(Id(child, "target", "edge")));
            Defaults("edge", [&](const std::string& name, const std::string& value) {
                builder_.EdgeAttribute(e, name, value);
            });
            Data(child, "edge", [&](const std::string& name, const std::string& value) {
                builder_.EdgeAttribute(e, name, value);
            });
        }
        return builder_.Finish();
    }

private:
    [[noreturn]] void Malformed(const std::string& what) const {
        throw NetworkError(file_ + ": " + what,
                           NetworkFault(NetworkProblem::kMalformed, file_).Values({what}));
    }

    std::string Id(const ptree& element, const char* attribute, const char* tag) const {
        const auto id =
            element.get_optional<std::string>(Path(std::string("<xmlattr>/") + attribute));
        if (!id) {
            throw NetworkError(file_ + ": a <" + tag + "> without " + attribute,
                               NetworkFault(NetworkProblem::kMissingValue, file_)
                                   .Element(tag)
                                   .Attribute(attribute));
        }
        return *id;
    }

    template <typename Put>
    void Defaults(const std::string& domain, const Put& put) const {
        for (const auto& [id, key] : keys_) {
            if (key.fallback && (key.domain == domain || key.domain == "all"))
                put(key.name, *key.fallback);
        }
    }

    template <typename Put>
    void Data(const ptree& element, const std::string& domain, const Put& put) const {
        for (const auto& [tag, data] : element) {
            if (tag != "data") continue;
            const auto key = keys_.find(data.get(Path("<xmlattr>/key"), ""));
            if (key == keys_.end() || (key->second.domain != domain && key->second.domain != "all"))
                continue;
            put(key->second.name, data.data());
        }
    }

    std::string file_;
    NetworkBuilder builder_;
    std::map<std::string, Key> keys_;
};

}  // namespace

Network ReadGraphml(std::string_view text, const std::string& file) {
    return GraphmlReader(file).Read(text);
}

}  // namespace dualcut::planar
