// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dualcut {

// One value of p with what is known there; a missing value is not drawn.
struct PlotRow {
    double p = 0;
    std::optional<double> estimate;  // P = C·p^D, as the window shows it
    std::optional<double> second;    // P2 = C·p^D + c1·p^(D+1)
    std::optional<double> q;         // the true probability
    std::optional<double> low;       // its 95 % interval, when sampled
    std::optional<double> high;
};

// Draws Q (with its interval band where sampled), P and P2 against p on log–log axes and writes
// the picture to path, as SVG or PNG by its extension. Needs no display: without a Qt
// application it starts one on the offscreen platform for the drawing. Throws
// std::runtime_error when the file cannot be written or its extension is neither.
void WriteDisconnectionPlot(const std::vector<PlotRow>& rows, const std::string& path);

// Whether path names a picture WriteDisconnectionPlot can write: .svg or .png, in any case.
bool IsPictureFile(const std::string& path);

}  // namespace dualcut
