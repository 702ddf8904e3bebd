// SPDX-License-Identifier: GPL-3.0-or-later

#include "matrix_products.h"

#include "extended_float.h"
#include "wrapping_int.h"

// Each element gains its terms in k order, as a product element by element would; the loops
// run i, k, j so that consecutive additions go to different elements and need not wait for
// each other. An element that overflowed stays infinite (or NaN), so one check per row finds it.
namespace dualcut {

void MultiplyInt(const IntMatrix& x, const IntMatrix& y, IntMatrix& z, int n) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            z[i][j] = 0;
        for (int k = 1; k <= n; ++k) {
            const std::int32_t xik = x[i][k];
            for (int j = 1; j <= n; ++j)
                z[i][j] = AddWrap(z[i][j], MulWrap(xik, y[k][j]));
        }
    }
}

void MultiplyReal(const RealMatrix& x, const RealMatrix& y, RealMatrix& z, int n) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            z[i][j] = 0;
        for (int k = 1; k <= n; ++k) {
            const Extended xik = x[i][k];
            for (int j = 1; j <= n; ++j)
                z[i][j] = static_cast<double>(z[i][j] + xik * y[k][j]);
        }
        CheckRow(z[i], n);
    }
}

void CheckRow(const double* row, int n) {
    for (int j = 1; j <= n; ++j)
        StoreDouble(row[j]);
}

}  // namespace dualcut
