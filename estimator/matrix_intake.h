// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window_slots.h"

// The grids' texts converted into the matrix store, rows and columns 1..n.
namespace dualcut {

// MatA from the adjacency grid; the first cell that is not an integer stops it.
void TakeAdjacency(const TWindowSlots& slots, int n);

// MatW from the weight grid, each real rounded to 64 bits; the first cell that is not a real,
// or one beyond the 64-bit range, stops it.
void TakeWeights(const TWindowSlots& slots, int n);

}  // namespace dualcut
