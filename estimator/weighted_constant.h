// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window_slots.h"

namespace dualcut {

// The weighted count C of the shortest cycles of length d (2 to 5) from MatW, shown in its slot
// and returned. For any other d nothing is computed or shown and the result is 0.
double WeightedConstant(int d, TWindowSlots& slots, int n);

}  // namespace dualcut
