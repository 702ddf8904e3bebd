// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <ostream>
#include <vector>

#include "check_run.h"

namespace dualcut::cli {

enum class CheckFormat { Text, Json, Csv };

// Text, for reading: "key<TAB>value" lines for a single p, an aligned table for several, numbers
// to six significant digits with the decimal separator. JSON: an object with the keys p, D, C, P
// (the window's texts), Q, method, ci95 (Monte Carlo only), P_over_Q (null without P), c1 and
// P2 (exact only), and error when the window's run stopped; an array of them for several p.
// CSV: a header and one line per p, numbers as they round-trip. Text leaves out what does not
// exist but for D, C and P; CSV leaves it empty.
void WriteCheck(std::ostream& out, const std::vector<CheckRow>& rows, CheckFormat format,
                char32_t separator);

}  // namespace dualcut::cli
