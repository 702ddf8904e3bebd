// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "matrix_store.h"

namespace dualcut {

// Z = X·Y over indices 1..n: each element starts at 0 and gains X(i,k)·Y(k,j) for k = 1..n,
// in that order. Integer products wrap at 32 bits; real ones are formed at extended precision
// and rounded to 64 bits after every addition, and a product that overflowed raises once its
// row is done.
void MultiplyInt(const IntMatrix& x, const IntMatrix& y, IntMatrix& z, int n);
void MultiplyReal(const RealMatrix& x, const RealMatrix& y, RealMatrix& z, int n);

// Raises the overflow if any of row[1..n] left the range of 64-bit reals.
void CheckRow(const double* row, int n);

}  // namespace dualcut
