// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <ostream>

#include "cuts.h"

namespace dualcut::cli {

enum class CutsFormat { Text, Json, Csv };

// The summary (D, the number of minimum cuts, C, P and c1 when known, the window's agreement),
// the cuts and the edges weakest first. Text: key TAB value lines, then two aligned tables;
// JSON: one object; CSV: the cuts table, one row per edge of each cut, a blank line, and the
// edges table, reals in full precision.
void WriteCuts(std::ostream& out, const CutsReport& report, CutsFormat format, char32_t separator);

}  // namespace dualcut::cli
