// SPDX-License-Identifier: GPL-3.0-or-later

#include "check_output.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "numeric_text.h"
#include "output_text.h"

namespace dualcut::cli {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// p, D, C, P, Q and method, the first fields, are in every text output.
constexpr std::size_t kAlwaysShown = 6;

std::string Readable(double value, char32_t separator) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    std::string out;
    for (const char c : std::string(text))
        out += c == '.' ? SeparatorText(separator) : std::string(1, c);
    return out;
}

const char* Method(const CheckRow& row) {
    return row.exact ? "exact" : "monte-carlo";
}

// Text shows a Q below the normal doubles by its logarithm in the Q column itself.
template <typename Format>
Fields FieldsOf(const CheckRow& row, Format number, bool readable, bool log_column) {
    const auto optional = [&number](const std::optional<double>& value) {
        return value ? number(*value) : std::string();
    };
    char power[40] = "";
    if (row.log10_q) std::snprintf(power, sizeof power, "10^%.6g", *row.log10_q);
    Fields fields = {
        {"p", row.p_text},
        {"D", row.d},
        {"C", row.c},
        {"P", row.estimate},
        {"Q", readable && row.log10_q ? std::string(power) : number(row.q)},
        {"method", Method(row)},
        {"ci95_low", optional(row.low)},
        {"ci95_high", optional(row.high)},
        {"P_over_Q", optional(row.p_over_q)},
        {"c1", optional(row.c1)},
        {"P2", readable && row.second_meaningless ? "not meaningful" : optional(row.second)},
        {"error", row.error},
    };
    if (!row.source.empty()) {
        // Only on the network's own edges, so that the window's output stays as it is.
        // No counts where the cuts were too many to list.
        const auto count = [&row](std::size_t n) {
            return row.estimate_value ? std::to_string(n) : std::string();
        };
        const Fields cuts = {
            {"source", row.source},
            {"min_cuts", count(row.minimum_cuts)},
            {"P_near", optional(row.near_estimate)},
            {"near_cuts", count(row.near_cuts)},
            {"P_near_over_Q", optional(row.near_over_q)},
        };
        fields.insert(fields.begin() + 9, cuts.begin(), cuts.end());
    }
    if (log_column) fields.insert(fields.begin() + 5, {"log10_Q", optional(row.log10_q)});
    return fields;
}

nlohmann::ordered_json Json(const CheckRow& row) {
    const auto value = [](const std::optional<double>& x) {
        return x ? nlohmann::ordered_json(*x) : nlohmann::ordered_json(nullptr);
    };
    nlohmann::ordered_json object = {
        {"p", row.p_text},   {"D", row.d}, {"C", row.c},
        {"P", row.estimate}, {"Q", row.q}, {"method", Method(row)},
    };
    if (row.log10_q) {
        object.erase("method");
        object["log10_Q"] = *row.log10_q;
        object["method"] = Method(row);
    }
    if (!row.exact) object["ci95"] = {row.low.value_or(0), row.high.value_or(0)};
    object["P_over_Q"] = value(row.p_over_q);
    if (!row.source.empty()) {
        object["source"] = row.source;
        const auto count = [&row](std::size_t n) {
            return row.estimate_value ? nlohmann::ordered_json(n) : nlohmann::ordered_json(nullptr);
        };
        object["min_cuts"] = count(row.minimum_cuts);
        object["P_near"] = value(row.near_estimate);
        object["near_cuts"] = count(row.near_cuts);
        object["P_near_over_Q"] = value(row.near_over_q);
        if (!row.bridges.empty()) object["bridges"] = row.bridges;
    }
    if (row.exact && row.source.empty()) {
        object["c1"] = value(row.c1);
        object["P2"] = value(row.second);
    }
    if (!row.error.empty()) object["error"] = row.error;
    if (!row.importance.empty()) {
        nlohmann::ordered_json edges = nlohmann::ordered_json::array();
        for (const EdgeImportance& e : row.importance) {
            nlohmann::ordered_json edge = {{"edge", e.edge}};
            if (e.line > 0) edge["line"] = e.line;
            edge["importance"] = e.importance;
            edges.push_back(edge);
        }
        object["importance"] = edges;
    }
    return object;
}

void WriteTable(std::ostream& out, const std::vector<Fields>& table,
                std::size_t always_shown = kAlwaysShown) {
    // Only columns that hold something somewhere, each as wide as its widest entry.
    const std::size_t columns = table.front().size();
    std::vector<bool> used(columns, false);
    std::vector<std::size_t> width(columns, 0);
    const auto length = [](const std::string& text) {
        // Characters, not bytes: a separator may take several.
        return static_cast<std::size_t>(
            std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    for (const Fields& fields : table) {
        for (std::size_t i = 0; i < columns; ++i) {
            used[i] = used[i] || i < always_shown || !fields[i].second.empty();
            width[i] = std::max({width[i], length(fields[i].first), length(fields[i].second)});
        }
    }
    const auto line = [&](auto cell) {
        std::string text;
        for (std::size_t i = 0; i < columns; ++i) {
            if (!used[i]) continue;
            const std::string value = cell(i);
            text += value + std::string(width[i] - length(value) + 2, ' ');
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    };
    line([&](std::size_t i) { return table.front()[i].first; });
    for (const Fields& fields : table)
        line([&](std::size_t i) { return fields[i].second; });
}

void WriteImportance(std::ostream& out, const std::vector<CheckRow>& rows, CheckFormat format,
                     char32_t separator) {
    if (rows.empty() || rows.front().importance.empty()) return;
    if (format == CheckFormat::Csv) {
        out << "\np,edge,line,importance\n";
        for (const CheckRow& row : rows)
            for (const EdgeImportance& e : row.importance)
                out << CsvCell(row.p_text) << ',' << CsvCell(e.edge) << ','
                    << (e.line > 0 ? std::to_string(e.line) : std::string()) << ','
                    << ExactText(e.importance) << '\n';
        return;
    }
    for (const CheckRow& row : rows) {
        out << '\n';
        if (rows.size() > 1) out << "p = " << row.p_text << '\n';
        std::vector<Fields> table;
        for (const EdgeImportance& e : row.importance)
            table.push_back({{"edge", e.edge},
                             {"line", e.line > 0 ? std::to_string(e.line) : std::string()},
                             {"importance", Readable(e.importance, separator)}});
        WriteTable(out, table, 1);
    }
}

void WritePolynomial(std::ostream& out, const FailureSetCounts& counts, CheckFormat format) {
    if (format == CheckFormat::Csv) {
        out << "\nk,N_k\n";
        for (std::size_t k = 0; k < counts.counts.size(); ++k)
            out << k << ',' << counts.counts[k] << '\n';
        return;
    }
    out << "\nM\t" << counts.edges << "\nconnected\t" << counts.connected << "\nk\tN_k\n";
    for (std::size_t k = 0; k < counts.counts.size(); ++k)
        out << k << '\t' << counts.counts[k] << '\n';
}

}  // namespace

void WriteCheck(std::ostream& out, const std::vector<CheckRow>& rows, CheckFormat format,
                char32_t separator, const FailureSetCounts* polynomial) {
    if (rows.empty()) return;
    const auto readable = [separator](double value) { return Readable(value, separator); };
    const bool log_column =
        std::any_of(rows.begin(), rows.end(), [](const CheckRow& row) { return row.log10_q; });
    switch (format) {
        case CheckFormat::Json: {
            nlohmann::ordered_json json = nlohmann::ordered_json::array();
            for (const CheckRow& row : rows)
                json.push_back(Json(row));
            if (rows.size() == 1) json = json.front();
            if (polynomial) {
                nlohmann::ordered_json counts = nlohmann::ordered_json::array();
                for (const std::string& n : polynomial->counts)
                    counts.push_back(n);
                json = {{"check", json},
                        {"polynomial",
                         {{"M", polynomial->edges},
                          {"N", counts},
                          {"connected", polynomial->connected}}}};
            }
            out << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                << '\n';
            return;
        }
        case CheckFormat::Csv: {
            const Fields header = FieldsOf(rows.front(), ExactText, false, log_column);
            for (std::size_t i = 0; i < header.size(); ++i)
                out << (i ? "," : "") << header[i].first;
            out << '\n';
            for (const CheckRow& row : rows) {
                const Fields fields = FieldsOf(row, ExactText, false, log_column);
                for (std::size_t i = 0; i < fields.size(); ++i)
                    out << (i ? "," : "") << CsvCell(fields[i].second);
                out << '\n';
            }
            break;
        }
        case CheckFormat::Text: {
            if (rows.size() == 1) {
                // D, C and P stand even when the window shows nothing there, as in estimate.
                std::size_t index = 0;
                for (const auto& [key, value] : FieldsOf(rows.front(), readable, true, false))
                    if (index++ < kAlwaysShown || !value.empty())
                        out << key << '\t' << value << '\n';
            } else {
                std::vector<Fields> table;
                table.reserve(rows.size());
                for (const CheckRow& row : rows)
                    table.push_back(FieldsOf(row, readable, true, false));
                WriteTable(out, table);
            }
            break;
        }
    }
    WriteImportance(out, rows, format, separator);
    if (polynomial) WritePolynomial(out, *polynomial, format);
}

}  // namespace dualcut::cli
