// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>

namespace dualcut {

// Where a window whose frame would cover `frame` opens inside the screen's `available` area:
// where it is when it fits whole, else the nearest place where it does, and the area's
// top-left corner along a side that is larger than the area.
QPoint PlaceInside(const QRect& frame, const QRect& available);

}  // namespace dualcut
