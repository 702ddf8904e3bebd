// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "check_run.h"

namespace dualcut::cli {

// Whether this build draws pictures; it does when Qt Charts was there to build it with.
bool CanPlot();

// Q with its interval band, P and P2 against p on log–log axes, as SVG or PNG by the extension
// of path. Throws Refusal when the picture cannot be drawn or written.
void WriteCheckPlot(const std::vector<CheckRow>& rows, const std::string& path, char32_t separator);

}  // namespace dualcut::cli
