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
    // P_near: Π q summed over the minimal cuts within a factor 10⁻³ of the likeliest, where the
    // edges fail with their own q
    std::optional<double> near;
    std::optional<double> q;    // the true probability
    std::optional<double> low;  // its 95 % interval, when sampled
    std::optional<double> high;
};

// The data of the "disconnection" picture as dualcut-plot reads it: a JSON object
// {"rows": [{"p": …, "P": …, "P2": …, "P_near": …, "Q": …, "low": …, "high": …}, …]}, a missing
// value left
// out, an infinite or undefined one as the string "inf", "-inf" or "nan". Every double comes
// back as it went.
std::string DisconnectionData(const std::vector<PlotRow>& rows);

// Throws PictureError when text is not such data.
std::vector<PlotRow> ReadDisconnectionData(const std::string& text);

}  // namespace dualcut
