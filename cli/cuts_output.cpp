// SPDX-License-Identifier: GPL-3.0-or-later

#include "cuts_output.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "json_writer.h"
#include "numeric_text.h"
#include "output_text.h"

namespace dualcut::cli {
namespace {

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
        cuts.front().emplace_back(Mixed() ? "vertices and edges" : "edges");
        for (std::size_t i = 0; i < report_.search.cuts.size(); ++i) {
            const Cut& cut = report_.search.cuts[i];
            Row row{std::to_string(i + 1), std::to_string(cut.Size()), Real(cut.term)};
            if (Probabilities()) row.push_back(Real(CutProbability(report_, cut)));
            std::string edges;
            for (const std::size_t v : cut.vertices)
                edges += (edges.empty() ? "vertex " : ", vertex ") +
                         planar::ShownName(network_.vertices[v]);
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
        // Where a vertex alone is each minimum cut, no edge is in one.
        if (edges.size() > 1) WriteAligned(out, edges);
        // The table is for reading: JSON and CSV list these too.
        if (untouched > 0)
            out << "and " << untouched << (untouched == 1 ? " edge" : " edges")
                << " in no minimum cut\n";
        if (!Mixed() || report_.weakest_vertices.empty()) return;
        out << '\n';
        std::vector<Row> vertices{{"vertex", "q", "cuts", "weighted", "share"}};
        if (!report_.vertex_risk.empty()) vertices.front().emplace_back("risk");
        if (!report_.vertex_importance.empty()) vertices.front().emplace_back("importance");
        for (const std::size_t v : report_.weakest_vertices) {
            const auto real = [this](double x) { return Real(x); };
            vertices.push_back({planar::ShownName(network_.vertices[v]), Real(report_.vertex_q[v]),
                                std::to_string(report_.vertex_shares[v].cuts),
                                Real(report_.vertex_shares[v].weighted), VertexShare(v, real)});
            if (!report_.vertex_risk.empty()) vertices.back().push_back(VertexRisk(v, real));
            if (!report_.vertex_importance.empty())
                vertices.back().push_back(Real(report_.vertex_importance[v]));
        }
        WriteAligned(out, vertices);
    }

    void JsonOut(std::ostream& out) const {
        JsonWriter json(out);
        json.BeginObject();
        json.Key("D").Integer(report_.search.order);
        json.Key("min_cuts").Integer(report_.minimum_cuts);
        json.Key("C").Number(report_.c);
        if (report_.p) json.Key("p").Number(*report_.p);
        if (report_.estimate) json.Key("P").Number(*report_.estimate);
        if (report_.c1) json.Key("c1").Number(*report_.c1);
        if (!report_.terminal_names.empty()) json.Key("terminals").Strings(report_.terminal_names);
        json.Key("window").BeginObject();
        if (report_.not_compared.empty()) {
            json.Key("D").NumberText(report_.window_d, separator_);
            json.Key("C").NumberText(report_.window_c, separator_);
        } else {
            json.Key("not_compared").String(report_.not_compared);
        }
        json.EndObject();
        json.Key("cuts").BeginArray();
        for (const Cut& cut : report_.search.cuts) {
            json.BeginObject().Key("size").Integer(cut.Size());
            json.Key("term").Number(cut.term);
            if (Probabilities()) json.Key("probability").Number(CutProbability(report_, cut));
            if (Mixed()) {
                std::vector<std::string> names;
                for (const std::size_t v : cut.vertices)
                    names.push_back(network_.vertices[v]);
                json.Key("vertices").Strings(names);
            }
            json.Key("edges").BeginArray();
            for (const std::size_t e : cut.edges)
                EdgeJson(json, e).EndObject();
            json.EndArray().EndObject();
        }
        json.EndArray();
        json.Key("edges").BeginArray();
        for (const std::size_t e : report_.weakest) {
            EdgeJson(json, e);
            json.Key("cuts").Integer(report_.shares[e].cuts);
            json.Key("weighted").Number(report_.shares[e].weighted);
            json.Key("share");
            if (report_.c != 0)
                json.Number(report_.shares[e].weighted / report_.c);
            else
                json.Null();
            if (!report_.risk.empty()) {
                json.Key("risk");
                if (*report_.estimate != 0)
                    json.Number(report_.risk[e] / *report_.estimate);
                else
                    json.Null();
            }
            if (!report_.importance.empty()) json.Key("importance").Number(report_.importance[e]);
            json.EndObject();
        }
        json.EndArray();
        if (Mixed()) {
            json.Key("vertices").BeginArray();
            for (const std::size_t v : report_.weakest_vertices) {
                json.BeginObject().Key("name").String(network_.vertices[v]);
                json.Key("q").Number(report_.vertex_q[v]);
                json.Key("cuts").Integer(report_.vertex_shares[v].cuts);
                json.Key("weighted").Number(report_.vertex_shares[v].weighted);
                json.Key("share");
                if (report_.c != 0)
                    json.Number(report_.vertex_shares[v].weighted / report_.c);
                else
                    json.Null();
                if (!report_.vertex_risk.empty()) {
                    json.Key("risk");
                    if (*report_.estimate != 0)
                        json.Number(report_.vertex_risk[v] / *report_.estimate);
                    else
                        json.Null();
                }
                if (!report_.vertex_importance.empty())
                    json.Key("importance").Number(report_.vertex_importance[v]);
                json.EndObject();
            }
            json.EndArray();
        }
        json.EndObject();
    }

    // The cut table: one line per edge of each cut.
    void Csv(std::ostream& out) const {
        out << "cut,size,term" << (Probabilities() ? ",probability" : "")
            << ",line,from,to,weight\n";
        for (std::size_t i = 0; i < report_.search.cuts.size(); ++i) {
            const Cut& cut = report_.search.cuts[i];
            std::string head = std::to_string(i + 1) + ',' + std::to_string(cut.Size()) + ',' +
                               ExactText(cut.term);
            if (Probabilities()) head += ',' + ExactText(CutProbability(report_, cut));
            // A failed vertex: its name under from, its q under weight, no line.
            for (const std::size_t v : cut.vertices)
                out << head << ",," << CsvText(network_.vertices[v]) << ",,"
                    << ExactText(report_.vertex_q[v]) << '\n';
            for (const std::size_t e : cut.edges)
                out << head << ',' << EdgeCsv(e) << '\n';
        }
    }

    // The edge table: every edge, weakest first.
    void EdgesCsv(std::ostream& out) const {
        out << "line,from,to,weight,cuts,weighted,share" << (report_.risk.empty() ? "" : ",risk")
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

    // The vertex table: every vertex in a minimum cut, weakest first.
    void VerticesCsv(std::ostream& out) const {
        out << "vertex,q,cuts,weighted,share" << (report_.vertex_risk.empty() ? "" : ",risk")
            << (report_.vertex_importance.empty() ? "" : ",importance") << '\n';
        for (const std::size_t v : report_.weakest_vertices) {
            const EdgeShare& share = report_.vertex_shares[v];
            out << CsvText(network_.vertices[v]) << ',' << ExactText(report_.vertex_q[v]) << ','
                << share.cuts << ',' << ExactText(share.weighted) << ','
                << VertexShare(v, ExactText);
            if (!report_.vertex_risk.empty()) out << ',' << VertexRisk(v, ExactText);
            if (!report_.vertex_importance.empty())
                out << ',' << ExactText(report_.vertex_importance[v]);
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
        if (!report_.terminal_names.empty()) {
            std::string names;
            for (const std::string& name : report_.terminal_names)
                names += (names.empty() ? "" : ", ") + name;
            lines.emplace_back("terminals", names);
        }
        lines.emplace_back("window", report_.not_compared.empty()
                                         ? "D " + report_.window_d + ", C " + report_.window_c
                                         : "not compared: " + report_.not_compared);
        return lines;
    }

    bool Probabilities() const { return !report_.failure.empty(); }

    bool Mixed() const { return !report_.vertex_q.empty(); }

    template <typename Format>
    std::string VertexShare(std::size_t v, Format format) const {
        return report_.c != 0 ? format(report_.vertex_shares[v].weighted / report_.c)
                              : std::string();
    }

    template <typename Format>
    std::string VertexRisk(std::size_t v, Format format) const {
        return *report_.estimate != 0 ? format(report_.vertex_risk[v] / *report_.estimate)
                                      : std::string();
    }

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

    // Opens the edge's object with its line, ends and weight; the caller closes it.
    JsonWriter& EdgeJson(JsonWriter& json, std::size_t e) const {
        const planar::NetworkEdge& edge = network_.edges[e];
        json.BeginObject().Key("line").Integer(edge.line);
        json.Key("from").String(network_.vertices[edge.from]);
        json.Key("to").String(network_.vertices[edge.to]);
        return json.Key("weight").Number(edge.weight);
    }

    std::string EdgeCsv(std::size_t e) const {
        const planar::NetworkEdge& edge = network_.edges[e];
        return std::to_string(edge.line) + ',' + CsvText(network_.vertices[edge.from]) + ',' +
               CsvText(network_.vertices[edge.to]) + ',' + ExactText(edge.weight);
    }

    const CutsReport& report_;
    const planar::Network& network_;
    char32_t separator_;
};

}  // namespace

void WriteCutEdgesCsv(std::ostream& out, const CutsReport& report) {
    Writer(report, U'.').EdgesCsv(out);
}

void WriteCutVerticesCsv(std::ostream& out, const CutsReport& report) {
    Writer(report, U'.').VerticesCsv(out);
}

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
