// SPDX-License-Identifier: GPL-3.0-or-later

#include "network_reader.h"

#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "errors.h"
#include "numeric_text.h"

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
        if (tokens.size() > 3)
            Fail(number, "expected \"u v [weight]\", found more", NetworkProblem::kTooManyFields);
        if (tokens.size() < 2)
            Fail(number, "expected \"u v [weight]\", found one name", NetworkProblem::kOneName);
        NetworkEdge edge;
        edge.line = number;
        edge.from = Vertex(tokens[0]);
        edge.to = Vertex(tokens[1]);
        if (tokens.size() == 3) {
            edge.weight = Weight(tokens[2], number);
            edge.weightText = tokens[2];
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
        return std::move(network_);
    }

private:
    std::string Where(std::size_t number) const {
        return network_.file + ':' + std::to_string(number);
    }

    [[noreturn]] void Fail(std::size_t number, const std::string& what, NetworkProblem problem,
                           const std::string& value = {}) const {
        NetworkFault fault = NetworkFault(problem, network_.file).Lines({number});
        if (!value.empty()) {
            fault.values = {value};
            fault.attribute = "weight";
        }
        throw NetworkError(Where(number) + ": " + what, std::move(fault));
    }

    std::size_t Vertex(std::string_view name) {
        const auto [it, added] = index_.try_emplace(std::string(name), network_.vertices.size());
        if (added) network_.vertices.emplace_back(name);
        return it->second;
    }

    double Weight(std::string_view text, std::size_t number) const {
        const std::string shown = ShownName(std::string(text));
        Extended value = 0;
        try {
            value = TextToReal(text, separator_);
        } catch (const ConversionError&) {
            Fail(number, "the weight " + shown + " is not a real", NetworkProblem::kNotANumber,
                 shown);
        }
        // The weight matrix holds 64-bit reals.
        if (std::fabs(value) > std::numeric_limits<double>::max())
            Fail(number, "the weight " + shown + " is out of range", NetworkProblem::kOutOfRange,
                 shown);
        return static_cast<double>(value);
    }

    char32_t separator_;
    Network network_;
    std::unordered_map<std::string, std::size_t> index_;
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
