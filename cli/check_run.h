// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "estimate_run.h"
#include "exact_disconnection.h"
#include "monte_carlo_disconnection.h"
#include "network.h"

// The true probability Q that the network falls apart, beside the window's estimate.
namespace dualcut::cli {

struct CheckSettings {
    std::vector<std::string> p_texts;  // each as typed into "p="
    char32_t separator = U'.';
    std::size_t memory = kDefaultMemoryBudget;
    MonteCarloOptions monte_carlo;
    // Told how sampling at p_texts[index] goes, about four times a second.
    std::function<void(std::size_t index, const MonteCarloProgress&)> progress;
};

struct CheckRow {
    std::string p_text;
    double p = 0;
    // The window's D, C and P for this p, and the message its run stopped with.
    std::string d;
    std::string c;
    std::string estimate;
    std::optional<double> estimate_value;  // that text read back, when there is one
    std::string error;
    double q = 0;
    bool exact = true;
    std::optional<double> low;  // 95 % confidence interval, Monte Carlo only
    std::optional<double> high;
    std::optional<double> p_over_q;
    std::optional<double> c1;      // exact only
    std::optional<double> second;  // P2 = C·p^D + c1·p^(D+1), exact only
    bool time_limited = false;     // sampling stopped at the time limit, short of the precision
};

// The window's calculation and Q at every p: exactly while the states fit in settings.memory,
// otherwise by Monte Carlo, which `note` is told about. Throws Refusal, naming the first
// offending cell, for matrices that are no dual with failure probabilities in [0, 1]; when the
// matrices were derived from `network`, an edge whose weight·p is outside [0, 1] is named by its
// line there instead.
std::vector<CheckRow> RunCheck(const DualMatrices& matrices, const CheckSettings& settings,
                               const std::function<void(const std::string&)>& note,
                               const planar::Network* network = nullptr);

}  // namespace dualcut::cli
