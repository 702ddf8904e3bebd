// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_placement.h"

#include <algorithm>

namespace dualcut {
namespace {

// Fits a window into an area by clamping each axis independently.
int PlaceAlong(int start, int length, int areaStart, int areaLength) {
    // Without this, std::clamp could get a low bound above its high one, which is undefined.
    if (length >= areaLength) return areaStart;
    // Start 1500, length 800, area 0 and 1920 gives 1120.
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

QPoint PlaceInside(const QRect& frame, const QRect& available) {
    return {PlaceAlong(frame.x(), frame.width(), available.x(), available.width()),
            PlaceAlong(frame.y(), frame.height(), available.y(), available.height())};
}

}  // namespace dualcut
