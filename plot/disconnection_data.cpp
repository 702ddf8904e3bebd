// SPDX-License-Identifier: GPL-3.0-or-later

#include "disconnection_data.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "picture_program.h"

namespace dualcut {
namespace {

using nlohmann::json;

// JSON has no infinities and no NaN; these keep each value what it was.
json Number(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

double NumberFrom(const json& value) {
    if (value.is_number()) return value.get<double>();
    if (value == "inf") return std::numeric_limits<double>::infinity();
    if (value == "-inf") return -std::numeric_limits<double>::infinity();
    if (value == "nan") return std::numeric_limits<double>::quiet_NaN();
    throw PictureError("picture data: " + value.dump() + " is not a number");
}

void Put(json& row, const char* key, const std::optional<double>& value) {
    if (value) row[key] = Number(*value);
}

std::optional<double> Take(const json& row, const char* key) {
    const auto found = row.find(key);
    if (found == row.end()) return std::nullopt;
    return NumberFrom(*found);
}

}  // namespace

std::string DisconnectionData(const std::vector<PlotRow>& rows) {
    json list = json::array();
    for (const PlotRow& row : rows) {
        json item = {{"p", Number(row.p)}};
        Put(item, "P", row.estimate);
        Put(item, "P2", row.second);
        Put(item, "P_near", row.near);
        Put(item, "Q", row.q);
        Put(item, "low", row.low);
        Put(item, "high", row.high);
        list.push_back(std::move(item));
    }
    return json{{"rows", std::move(list)}}.dump();
}

std::vector<PlotRow> ReadDisconnectionData(const std::string& text) {
    const json data = json::parse(text, nullptr, false);
    if (data.is_discarded() || !data.is_object() || !data.contains("rows") ||
        !data["rows"].is_array())
        throw PictureError("picture data: not a JSON object with an array of rows");
    std::vector<PlotRow> rows;
    for (const json& item : data["rows"]) {
        if (!item.is_object() || !item.contains("p"))
            throw PictureError("picture data: a row is not an object with p");
        PlotRow row;
        row.p = NumberFrom(item["p"]);
        row.estimate = Take(item, "P");
        row.second = Take(item, "P2");
        row.near = Take(item, "P_near");
        row.q = Take(item, "Q");
        row.low = Take(item, "low");
        row.high = Take(item, "high");
        rows.push_back(row);
    }
    return rows;
}

}  // namespace dualcut
