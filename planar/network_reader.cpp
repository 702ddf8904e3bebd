// SPDX-License-Identifier: GPL-3.0-or-later

#include "network_reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "attribute_value.h"

namespace dualcut::planar {
namespace {

constexpr std::string_view kBlank = " \t\r\v\f";

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t start = line.find_first_not_of(kBlank);
    while (start != std::string_view::npos) {
        const std::size_t end = line.find_first_of(kBlank, start);
        tokens.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        start = end == std::string_view::npos ? end : line.find_first_not_of(kBlank, end);
    }
    return tokens;
}

class Reader {
public:
    Reader(std::string_view file, char32_t separator) : separator_(separator) {
        network_.file = file;
    }

    void Line(std::string_view line, std::size_t number) {
        line = line.substr(0, line.find('#'));
        const std::vector<std::string_view> tokens = Tokens(line);
        if (tokens.empty()) return;
        if (!started_) {
            started_ = true;
            if (Header(tokens, number)) return;
        }
        const std::size_t fields = 2 + std::max<std::size_t>(columns_.size(), 1);
        if (tokens.size() > fields)
            Fail(number, "expected \"" + usage_ + "\", found more", NetworkProblem::kTooManyFields);
        if (tokens.size() < 2)
            Fail(number, "expected \"" + usage_ + "\", found one name", NetworkProblem::kOneName);
        if (!columns_.empty() && tokens.size() < fields) {
            NetworkFault fault = NetworkFault(NetworkProblem::kMissingValue, network_.file)
                                     .Lines({number})
                                     .Attribute(names_[tokens.size() - 2]);
            throw NetworkError(Where(number) + ": expected \"" + usage_ + "\", found no " +
                                   names_[tokens.size() - 2],
                               std::move(fault));
        }
        NetworkEdge edge;
        edge.line = number;
        edge.from = Vertex(tokens[0]);
        edge.to = Vertex(tokens[1]);
        for (std::size_t i = 2; i < tokens.size(); ++i) {
            const Attribute attribute = columns_.empty() ? Attribute::kWeight : columns_[i - 2];
            const std::string& name = columns_.empty() ? kWeightName : names_[i - 2];
            const double value =
                AttributeValue(tokens[i], attribute, name, separator_, Where(number),
                               NetworkFault(NetworkProblem::kOther, network_.file).Lines({number}));
            if (attribute == Attribute::kWeight) {
                edge.weight = value;
                edge.weightText = tokens[i];
            } else if (attribute == Attribute::kQ) {
                edge.q = value;
            } else {
                edge.rate = value;
            }
        }
        if (edge.from == edge.to) {
            network_.notes.push_back(Where(number) + ": self-loop at " +
                                     ShownName(network_.vertices[edge.from]) + " dropped");
            return;
        }
        network_.edges.push_back(edge);
    }

    Network Finish() {
        if (network_.edges.empty()) {
            throw NetworkError(network_.file + ": no edges",
                               NetworkFault(NetworkProblem::kNoEdges, network_.file));
        }
        network_.x.assign(network_.vertices.size(), std::nan(""));
        network_.y = network_.x;
        return std::move(network_);
    }

private:
    inline static const std::string kWeightName = "weight";

    // A first line "u v" followed by attribute names names the columns of every line after it.
    bool Header(const std::vector<std::string_view>& tokens, std::size_t number) {
        if (tokens.size() < 3) return false;
        std::vector<Attribute> columns;
        for (std::size_t i = 2; i < tokens.size(); ++i) {
            const Attribute attribute = AttributeNamed(tokens[i]);
            if (attribute != Attribute::kWeight && attribute != Attribute::kQ &&
                attribute != Attribute::kRate)
                return false;
            if (std::find(columns.begin(), columns.end(), attribute) != columns.end()) {
                throw NetworkError(
                    Where(number) + ": the header names " + std::string(tokens[i]) + " twice",
                    NetworkFault(NetworkProblem::kMalformed, network_.file)
                        .Lines({number})
                        .Attribute(std::string(tokens[i])));
            }
            columns.push_back(attribute);
            names_.emplace_back(tokens[i]);
        }
        columns_ = std::move(columns);
        usage_.clear();
        for (const std::string_view token : tokens) {
            if (!usage_.empty()) usage_ += ' ';
            usage_ += token;
        }
        return true;
    }

    std::string Where(std::size_t number) const {
        return network_.file + ':' + std::to_string(number);
    }

    [[noreturn]] void Fail(std::size_t number, const std::string& what,
                           NetworkProblem problem) const {
        throw NetworkError(Where(number) + ": " + what,
                           NetworkFault(problem, network_.file).Lines({number}));
    }

    std::size_t Vertex(std::string_view name) {
        const auto [it, added] = index_.try_emplace(std::string(name), network_.vertices.size());
        if (added) network_.vertices.emplace_back(name);
        return it->second;
    }

    char32_t separator_;
    Network network_;
    std::unordered_map<std::string, std::size_t> index_;
    bool started_ = false;
    std::vector<Attribute> columns_;  // empty: "u v [weight]"
    std::vector<std::string> names_;  // the columns as the header writes them
    std::string usage_ = "u v [weight]";
};

}  // namespace

Network ReadNetwork(std::string_view text, std::string_view file, char32_t separator) {
    Reader reader(file, separator);
    std::size_t number = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        reader.Line(text.substr(start, end == std::string_view::npos ? end : end - start), number);
        if (end == std::string_view::npos) break;
        start = end + 1;
        ++number;
    }
    return reader.Finish();
}

}  // namespace dualcut::planar
