// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "memory_slots.h"

// The headless driver's text protocol, shared by the driver and the fuzz target so that both
// read cases the same way.
//
// Input lines (ended by "\n"): the order N; the p text; the decimal separator (one
// character, in UTF-8);
// N rows of the adjacency grid, then N rows of the weight grid, cells separated by TAB.
// Output: "D", "C", "P", "count", "aux", each with TAB and the slot's text after the run, then
// "error" TAB message when the run ended by an error.
namespace dualcut {

struct DriverCase {
    std::int32_t order = 0;
    MemorySlots slots;
};

// Reads `input` into `target`: the order, p, the separator and the cells of rows and columns
// 1..N. Every result slot is set to a placeholder the run must clear. Returns why the input
// does not follow the protocol, or nothing when it does; on refusal `target` is partly written.
std::optional<std::string> ReadCase(std::string_view input, DriverCase& target);

// Runs the estimate on the case with its order as the shared order, as a set-up followed by
// the calculate command would. Returns the message the run ended with, if it ended by an error.
std::optional<std::string> RunCase(DriverCase& target);

// The output lines for the slots after a run; `error` is the message the run ended with.
std::string FormatResults(const MemorySlots& slots, const std::optional<std::string>& error);

}  // namespace dualcut
