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

// The shortest text that reads back as the same double.
std::string Exact(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

const char* Method(const CheckRow& row) {
    return row.exact ? "exact" : "monte-carlo";
}

template <typename Format>
Fields FieldsOf(const CheckRow& row, Format number) {
    const auto optional = [&number](const std::optional<double>& value) {
        return value ? number(*value) : std::string();
    };
    return {
        {"p", row.p_text},
        {"D", row.d},
        {"C", row.c},
        {"P", row.estimate},
        {"Q", number(row.q)},
        {"method", Method(row)},
        {"ci95_low", optional(row.low)},
        {"ci95_high", optional(row.high)},
        {"P_over_Q", optional(row.p_over_q)},
        {"c1", optional(row.c1)},
        {"P2", optional(row.second)},
        {"error", row.error},
    };
}

nlohmann::ordered_json Json(const CheckRow& row) {
    const auto value = [](const std::optional<double>& x) {
        return x ? nlohmann::ordered_json(*x) : nlohmann::ordered_json(nullptr);
    };
    nlohmann::ordered_json object = {
        {"p", row.p_text},   {"D", row.d}, {"C", row.c},
        {"P", row.estimate}, {"Q", row.q}, {"method", Method(row)},
    };
    if (!row.exact) object["ci95"] = {row.low.value_or(0), row.high.value_or(0)};
    object["P_over_Q"] = value(row.p_over_q);
    if (row.exact) {
        object["c1"] = value(row.c1);
        object["P2"] = value(row.second);
    }
    if (!row.error.empty()) object["error"] = row.error;
    return object;
}

std::string CsvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

void WriteTable(std::ostream& out, const std::vector<Fields>& table) {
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
            used[i] = used[i] || i < kAlwaysShown || !fields[i].second.empty();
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

}  // namespace

void WriteCheck(std::ostream& out, const std::vector<CheckRow>& rows, CheckFormat format,
                char32_t separator) {
    if (rows.empty()) return;
    const auto readable = [separator](double value) { return Readable(value, separator); };
    switch (format) {
        case CheckFormat::Json: {
            nlohmann::ordered_json json = nlohmann::ordered_json::array();
            for (const CheckRow& row : rows)
                json.push_back(Json(row));
            out << (rows.size() == 1 ? json.front() : json)
                       .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                << '\n';
            return;
        }
        case CheckFormat::Csv: {
            const Fields header = FieldsOf(rows.front(), Exact);
            for (std::size_t i = 0; i < header.size(); ++i)
                out << (i ? "," : "") << header[i].first;
            out << '\n';
            for (const CheckRow& row : rows) {
                const Fields fields = FieldsOf(row, Exact);
                for (std::size_t i = 0; i < fields.size(); ++i)
                    out << (i ? "," : "") << CsvCell(fields[i].second);
                out << '\n';
            }
            return;
        }
        case CheckFormat::Text: {
            if (rows.size() == 1) {
                // D, C and P stand even when the window shows nothing there, as in estimate.
                std::size_t index = 0;
                for (const auto& [key, value] : FieldsOf(rows.front(), readable))
                    if (index++ < kAlwaysShown || !value.empty())
                        out << key << '\t' << value << '\n';
                return;
            }
            std::vector<Fields> table;
            table.reserve(rows.size());
            for (const CheckRow& row : rows)
                table.push_back(FieldsOf(row, readable));
            WriteTable(out, table);
            return;
        }
    }
}

}  // namespace dualcut::cli
