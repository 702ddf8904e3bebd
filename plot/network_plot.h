// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "network_picture.h"

namespace dualcut {

inline constexpr int kNetworkPictureWidth = 800;
inline constexpr int kNetworkPictureHeight = 900;

// Where a point of [−1, 1]² lands in the picture, in its logical pixels (a PNG has twice as
// many each way): inside the square frame under the title.
struct PicturePoint {
    double x = 0;
    double y = 0;
};
PicturePoint NetworkPicturePoint(double x, double y);

// The colour of a marked edge with this share, as 0xRRGGBB: from orange for the least to dark
// red for a share of 1.
unsigned MarkedEdgeColour(double share);

// Draws the network, the edges of the minimum cuts coloured and widened by their share, the
// face numbers, and a legend, to path as SVG or PNG by its extension. Needs no display. Throws
// std::runtime_error when the file cannot be written or its extension is neither.
void WriteNetworkPicture(const NetworkPicture& picture, const std::string& path);

}  // namespace dualcut
