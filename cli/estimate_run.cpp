// SPDX-License-Identifier: GPL-3.0-or-later

#include "estimate_run.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "block_slots.h"
#include "errors.h"
#include "matrix_store.h"
#include "run_estimate.h"

namespace dualcut::cli {
namespace {

// Runs the calculation on a pair of matrices and renders what came out. The matrices and p are
// moved into slots, which the run works on and from which the result texts are then copied. This
// table drives that copying as well as both output formats, so a slot left out of it would stay
// empty in the outcome.
constexpr std::pair<const char*, ResultSlot> kKeys[] = {
    {"D", ResultSlot::D},         {"C", ResultSlot::C},           {"P", ResultSlot::P},
    {"count", ResultSlot::Count}, {"aux", ResultSlot::Auxiliary},
};

}  // namespace

EstimateOutcome RunEstimateOn(DualMatrices matrices, std::string p, char32_t separator) {
    BlockSlots slots(std::move(matrices.adjacency), std::move(matrices.weights), std::move(p),
                     separator);
    EstimateOutcome outcome;
    // Held outside the slots, so it must be set before the run starts; each call overwrites what
    // the last one left.
    SharedOrder = slots.Order();
    try {
        RunEstimate(slots);
    } catch (const Error& e) {
        // Only Error becomes part of the outcome; other exceptions pass through to the caller. The
        // results are collected below in either case.
        outcome.error = e.what();
    }
    for (const auto& [key, slot] : kKeys)
        outcome.results[static_cast<std::size_t>(slot)] = slots.Result(slot);
    return outcome;
}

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
