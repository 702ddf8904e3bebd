// SPDX-License-Identifier: GPL-3.0-or-later

#include "estimate_output.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace dualcut::cli {
namespace {

constexpr std::pair<const char*, ResultSlot> kKeys[] = {
    {"D", ResultSlot::D},         {"C", ResultSlot::C},           {"P", ResultSlot::P},
    {"count", ResultSlot::Count}, {"aux", ResultSlot::Auxiliary},
};

}  // namespace

std::string FormatOutcomeText(const EstimateOutcome& outcome) {
    std::string out;
    for (const auto& [key, slot] : kKeys)
        out += std::string(key) + '\t' + outcome.Result(slot) + '\n';
    if (outcome.error) out += "error\t" + *outcome.error + '\n';
    return out;
}

std::string FormatOutcomeJson(const EstimateOutcome& outcome) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, slot] : kKeys)
        json[key] = outcome.Result(slot);
    if (outcome.error) json["error"] = *outcome.error;
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

}  // namespace dualcut::cli
