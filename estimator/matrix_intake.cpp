// SPDX-License-Identifier: GPL-3.0-or-later

#include "matrix_intake.h"

#include "extended_float.h"
#include "matrix_store.h"
#include "numeric_text.h"

namespace dualcut {

void ReadAdjacency(const TWindowSlots& slots, int n, IntMatrix& read) {
    CellReader cell(slots, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            read[i][j] = TextToInt(cell(Grid::Adjacency, i, j));
    }
}

void TakeAdjacency(const IntMatrix& read, int n) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            MatA[i][j] = read[i][j];
    }
}

void TakeWeights(const TWindowSlots& slots, int n) {
    const char32_t separator = slots.DecimalSeparator();
    CellReader cell(slots, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            MatW[i][j] = StoreDouble(TextToReal(cell(Grid::Weights, i, j), separator));
        }
    }
}

}  // namespace dualcut
