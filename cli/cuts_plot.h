// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "cuts_run.h"

namespace dualcut::cli {

// The network drawn with its minimum cuts marked, as SVG or PNG by the extension of path.
// Throws Refusal when the picture cannot be drawn or written.
void WriteCutsPlot(const CutsReport& report, const std::string& path);

}  // namespace dualcut::cli
