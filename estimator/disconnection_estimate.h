// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window_slots.h"

namespace dualcut {

// For the order d found by the cycle counts, computes and shows the weighted constant C, reads
// p and returns the estimate P = C·exp(d·ln p) as a 64-bit real.
// For d = 0 nothing is computed or read and the result is 0.
double EstimateForOrder(int d, TWindowSlots& slots, int n);

// The part of EstimateForOrder that reads p: P = C·exp(d·ln p) for the constant c already shown.
// For d outside 2..5 nothing is read and the result is 0.
double EstimateFromConstant(int d, double c, const TWindowSlots& slots);

}  // namespace dualcut
