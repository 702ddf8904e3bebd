// SPDX-License-Identifier: GPL-3.0-or-later

#include "cuts_output.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "numeric_text.h"
#include "output_text.h"

namespace dualcut::cli {
namespace {

using Json = nlohmann::ordered_json;
using Row = std::vector<std::string>;

// Characters, not bytes: names and separators may take several.
std::size_t Length(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void WriteAligned(std::ostream& out, const std::vector<Row>& table) {
    std::vector<std::size_t> width;
    for (const Row& row : table) {
        width.resize(std::max(width.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i)
            width[i] = std::max(width[i], Length(row[i]));
    }
    for (const Row& row : table) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i)
            line += row[i] + (i + 1 < row.size() ? std::string(width[i] - Length(row[i]) + 2, ' ')
                                                 : std::string());
        out << line << '\n';
    }
}

class Writer {
public:
    Writer(const CutsReport& report, char32_t separator)
        : report_(report), network_(report.net.network), separator_(separator) {}

    void Text(std::ostream& out) const {
        for (const auto& [key, value] : Summary())
            out << key << '\t' << value << '\n';
        out << '\n';
        std::vector<Row> cuts{{"cut", "size", "term"}};
        if (Probabilities()) cuts.front().emplace_back("probability");
        cuts.front().emplace_back("edges");
        for (std::size_t i = 0; i < report_.search.cuts.size(); ++i) {
            const Cut& cut = report_.search.cuts[i];
            Row row{std::to_string(i + 1), std::to_string(cut.edges.size()), Real(cut.term)};
            if (Probabilities()) row.push_back(Real(CutProbability(report_, cut)));
            std::string edges;
            for (const std::size_t e : cut.edges)
                edges += (edges.empty() ? "" : ", ") + Named(e);
            row.push_back(edges);
            cuts.push_back(std::move(row));
        }
        WriteAligned(out, cuts);
        out << '\n';
        std::vector<Row> edges{{"edge", "line", "weight", "cuts", "weighted", "share"}};
        if (!report_.risk.empty()) edges.front().emplace_back("risk");
        if (!report_.importance.empty()) edges.front().emplace_back("importance");
        std::size_t untouched = 0;
        for (const std::size_t e : report_.weakest) {
            const EdgeShare& share = report_.shares[e];
            const planar::NetworkEdge& edge = network_.edges[e];
            if (share.cuts == 0) {
                ++untouched;
                continue;
            }
            const auto real = [this](double x) { return Real(x); };
            edges.push_back({planar::ShownEdge(network_, edge), std::to_string(edge.line),
                             planar::ShownName(edge.weightText), std::to_string(share.cuts),
                             Real(share.weighted), Share(e, real)});
            if (!report_.risk.empty()) edges.back().push_back(Risk(e, real));
            if (!report_.importance.empty()) edges.back().push_back(Real(report_.importance[e]));
        }
        WriteAligned(out, edges);
        // The table is for reading: JSON and CSV list these too.
        if (untouched > 0)
            out << "and " << untouched << (untouched == 1 ? " edge" : " edges")
                << " in no minimum cut\n";
    }

    void JsonOut(std::ostream& out) const {
        Json json;
        json["D"] = report_.search.order;
        json["minimum_cuts"] = report_.minimum_cuts;
        json["C"] = report_.c;
        if (report_.p) json["p"] = *report_.p;
        if (report_.estimate) json["P"] = *report_.estimate;
        if (report_.c1) json["c1"] = *report_.c1;
        if (report_.not_compared.empty())
            json["window"] = {{"D", report_.window_d}, {"C", report_.window_c}};
        else
            json["window"] = {{"not_compared", report_.not_compared}};
        Json cuts = Json::array();
        for (const Cut& cut : report_.search.cuts) {
            Json item = {{"size", cut.edges.size()}, {"term", cut.term}};
            if (Probabilities()) item["probability"] = CutProbability(report_, cut);
            Json edges = Json::array();
            for (const std::size_t e : cut.edges)
                edges.push_back(EdgeJson(e));
            item["edges"] = std::move(edges);
            cuts.push_back(std::move(item));
        }
        json["cuts"] = std::move(cuts);
        Json edges = Json::array();
        for (const std::size_t e : report_.weakest) {
            Json item = EdgeJson(e);
            item["cuts"] = report_.shares[e].cuts;
            item["weighted"] = report_.shares[e].weighted;
            item["share"] = report_.c != 0 ? Json(report_.shares[e].weighted / report_.c) : Json();
            if (!report_.risk.empty())
                item["risk"] =
                    *report_.estimate != 0 ? Json(report_.risk[e] / *report_.estimate) : Json();
            if (!report_.importance.empty()) item["importance"] = report_.importance[e];
            edges.push_back(std::move(item));
        }
        json["edges"] = std::move(edges);
        out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    }

    void Csv(std::ostream& out) const {
        out << "cut,size,term" << (Probabilities() ? ",probability" : "")
            << ",line,from,to,weight\n";
        for (std::size_t i = 0; i < report_.search.cuts.size(); ++i) {
            const Cut& cut = report_.search.cuts[i];
            std::string head = std::to_string(i + 1) + ',' + std::to_string(cut.edges.size()) +
                               ',' + ExactText(cut.term);
            if (Probabilities()) head += ',' + ExactText(CutProbability(report_, cut));
            for (const std::size_t e : cut.edges)
                out << head << ',' << EdgeCsv(e) << '\n';
        }
        out << "\nline,from,to,weight,cuts,weighted,share" << (report_.risk.empty() ? "" : ",risk")
            << (report_.importance.empty() ? "" : ",importance") << '\n';
        for (const std::size_t e : report_.weakest) {
            const EdgeShare& share = report_.shares[e];
            out << EdgeCsv(e) << ',' << share.cuts << ',' << ExactText(share.weighted) << ','
                << Share(e, ExactText);
            if (!report_.risk.empty()) out << ',' << Risk(e, ExactText);
            if (!report_.importance.empty()) out << ',' << ExactText(report_.importance[e]);
            out << '\n';
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> Summary() const {
        std::vector<std::pair<std::string, std::string>> lines = {
            {"D", std::to_string(report_.search.order)},
            {"cuts", std::to_string(report_.minimum_cuts)},
            {"C", Real(report_.c)},
        };
        if (report_.estimate) lines.emplace_back("P", Real(*report_.estimate));
        if (report_.c1) lines.emplace_back("c1", Real(*report_.c1));
        lines.emplace_back("window", report_.not_compared.empty()
                                         ? "D " + report_.window_d + ", C " + report_.window_c
                                         : "not compared: " + report_.not_compared);
        return lines;
    }

    bool Probabilities() const { return !report_.failure.empty(); }

    std::string Real(double value) const { return RealToText(value, separator_); }

    // Its share of C; empty when C is 0 and there is nothing to share.
    template <typename Format>
    std::string Share(std::size_t e, Format format) const {
        return report_.c != 0 ? format(report_.shares[e].weighted / report_.c) : std::string();
    }

    // Its share of the summed probability of the minimum cuts; empty when that is 0.
    template <typename Format>
    std::string Risk(std::size_t e, Format format) const {
        return *report_.estimate != 0 ? format(report_.risk[e] / *report_.estimate) : std::string();
    }

    std::string Named(std::size_t e) const {
        const planar::NetworkEdge& edge = network_.edges[e];
        // Only an edge list has lines; the other formats number their edges in file order.
        return planar::ShownEdge(network_, edge) + (network_.HasLines() ? " (line " : " (edge ") +
               std::to_string(edge.line) + ")";
    }

    Json EdgeJson(std::size_t e) const {
        const planar::NetworkEdge& edge = network_.edges[e];
        return {{"line", edge.line},
                {"from", network_.vertices[edge.from]},
                {"to", network_.vertices[edge.to]},
                {"weight", edge.weight}};
    }

    std::string EdgeCsv(std::size_t e) const {
        const planar::NetworkEdge& edge = network_.edges[e];
        return std::to_string(edge.line) + ',' + CsvCell(network_.vertices[edge.from]) + ',' +
               CsvCell(network_.vertices[edge.to]) + ',' + ExactText(edge.weight);
    }

    const CutsReport& report_;
    const planar::Network& network_;
    char32_t separator_;
};

}  // namespace

void WriteCuts(std::ostream& out, const CutsReport& report, CutsFormat format, char32_t separator) {
    const Writer writer(report, separator);
    switch (format) {
        case CutsFormat::Text:
            writer.Text(out);
            return;
        case CutsFormat::Json:
            writer.JsonOut(out);
            return;
        case CutsFormat::Csv:
            writer.Csv(out);
            return;
    }
}

}  // namespace dualcut::cli
