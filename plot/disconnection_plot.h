// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "disconnection_data.h"
#include "picture_program.h"

namespace dualcut {

// Draws Q (with its interval band where sampled), P and P2 against p on log–log axes and writes
// the picture to path, as SVG or PNG by its extension. Needs no display: without a Qt
// application it starts one on the offscreen platform for the drawing. Throws
// std::runtime_error when the file cannot be written or its extension is neither.
void WriteDisconnectionPlot(const std::vector<PlotRow>& rows, const std::string& path);

}  // namespace dualcut
