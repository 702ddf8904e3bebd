// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "matrix_store.h"
#include "window_slots.h"

// The grids' texts converted into the matrix store, rows and columns 1..n.
namespace dualcut {

// The adjacency grid's integers into `read`; the first cell that is not an integer stops it.
void ReadAdjacency(const TWindowSlots& slots, int n, IntMatrix& read);

// MatA from the integers ReadAdjacency gave.
void TakeAdjacency(const IntMatrix& read, int n);

// MatW from the weight grid, each real rounded to 64 bits; the first cell that is not a real,
// or one beyond the 64-bit range, stops it.
void TakeWeights(const TWindowSlots& slots, int n);

}  // namespace dualcut
