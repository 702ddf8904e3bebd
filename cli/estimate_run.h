// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <string>

#include "cell_block.h"
#include "window_slots.h"

namespace dualcut::cli {

// The dual's two matrices as cell texts, square and of the same order 1..MaxN.
struct DualMatrices {
    CellBlock adjacency;
    CellBlock weights;
};

struct EstimateOutcome {
    std::array<std::string, 5> results;  // by ResultSlot
    std::optional<std::string> error;    // the message the run stopped with

    const std::string& Result(ResultSlot slot) const {
        return results[static_cast<std::size_t>(slot)];
    }
};

// The window's calculation on the matrices: their order as set up by "ОК", then "Вычислить".
EstimateOutcome RunEstimateOn(DualMatrices matrices, std::string p, char32_t separator);

// The result lines "D", "C", "P", "count", "aux" TAB text, and "error" TAB message when the
// run stopped.
std::string FormatOutcomeText(const EstimateOutcome& outcome);

// The same keys as a JSON object; texts that are not UTF-8 are mended, never refused.
std::string FormatOutcomeJson(const EstimateOutcome& outcome);

}  // namespace dualcut::cli
