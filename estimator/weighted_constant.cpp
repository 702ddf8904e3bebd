// SPDX-License-Identifier: GPL-3.0-or-later

#include "weighted_constant.h"

#include "extended_float.h"
#include "matrix_products.h"
#include "matrix_store.h"
#include "numeric_text.h"
#include "wrapping_int.h"

namespace dualcut {
namespace {

Extended Cube(double w) {
    return (static_cast<Extended>(w) * w) * w;
}

Extended FourthPower(double w) {
    const Extended square = static_cast<Extended>(w) * w;
    return square * square;
}

void ShowConstant(TWindowSlots& slots, double c) {
    slots.SetResult(ResultSlot::C, RealToText(c, slots.DecimalSeparator()));
}

// Pairs of parallel edges between i and j, each pair weighted by W(i,j)·W(j,i). With unit
// weights on a symmetric multigraph, C equals the number of such pairs.
double PairConstant(TWindowSlots& slots, int n) {
    CellReader cell(slots, n);
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const std::int32_t aij = TextToInt(cell(Grid::Adjacency, i, j));
            const std::int32_t aji = TextToInt(cell(Grid::Adjacency, j, i));
            const std::int32_t pairs =
                AddWrap(MulWrap(aij, SubWrap(aij, 1)), MulWrap(aji, SubWrap(aji, 1)));
            const Extended term = (static_cast<Extended>(pairs) / 2 * MatW[i][j]) * MatW[j][i];
            sum = StoreDouble(sum + term);
            ShowConstant(slots, StoreDouble(static_cast<Extended>(sum) / 2));
        }
    }
    return StoreDouble(static_cast<Extended>(sum) / 2);
}

// tr(W³) / 6: the sum over triangles of the product of their weights.
double TriangleConstant(int n) {
    MultiplyReal(MatW, MatW, MatW2, n);
    MultiplyReal(MatW2, MatW, MatW3, n);
    double trace = 0;
    for (int i = 1; i <= n; ++i)
        trace = StoreDouble(trace + static_cast<Extended>(MatW3[i][i]));
    return StoreDouble(static_cast<Extended>(trace) / 6);
}

// (tr(W⁴) − 2·Σ_{i≠j} Σk W(i,k)²·W(k,j)² − Σ W(i,j)⁴) / 8: the sum over 4-cycles of the product
// of their weights. The auxiliary sum X is shown in its hidden slot.
double SquareConstant(TWindowSlots& slots, int n) {
    MultiplyReal(MatW, MatW, MatW2, n);
    double s = 0;
    double r = 0;
    double x = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            s = StoreDouble(s + static_cast<Extended>(MatW2[i][j]) * MatW2[j][i]);
            r = StoreDouble(r + FourthPower(MatW[i][j]));
            if (i == j) continue;
            for (int k = 1; k <= n; ++k) {
                const Extended wik = static_cast<Extended>(MatW[i][k]) * MatW[i][k];
                const Extended wkj = static_cast<Extended>(MatW[k][j]) * MatW[k][j];
                x = StoreDouble(x + wik * wkj);
            }
        }
    }
    slots.SetResult(ResultSlot::Auxiliary, RealToText(x, slots.DecimalSeparator()));
    return StoreDouble(((static_cast<Extended>(s) - 2 * static_cast<Extended>(x)) - r) / 8);
}

// The sum over 5-cycles of the product of their weights, from tr(W⁵) corrected for the
// closed 5-walks that are not cycles.
double PentagonConstant(int n) {
    MultiplyReal(MatW, MatW, MatW2, n);
    MultiplyReal(MatW2, MatW, MatW3, n);
    // V(i,j) = Σk W(k,j)³·W(i,k), each element summed in k order (see MultiplyReal).
    static Extended cubes[MaxN + 1][MaxN + 1];
    for (int k = 1; k <= n; ++k)
        for (int j = 1; j <= n; ++j)
            cubes[k][j] = Cube(MatW[k][j]);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            MatV[i][j] = 0;
        for (int k = 1; k <= n; ++k) {
            const double wik = MatW[i][k];
            for (int j = 1; j <= n; ++j)
                MatV[i][j] = static_cast<double>(MatV[i][j] + cubes[k][j] * wik);
        }
        CheckRow(MatV[i], n);
    }
    double y = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const Extended t1 = static_cast<Extended>(MatW3[i][j]) * MatW2[j][i];
            const Extended t2 = (2 * Cube(MatW[i][j])) * MatW2[j][i];
            const Extended t3 = (2 * static_cast<Extended>(MatW2[i][j])) * Cube(MatW[j][i]);
            const Extended t4 = static_cast<Extended>(MatV[i][j]) * MatW[j][i];
            y = StoreDouble((((y + t1) + t2) + t3) + t4);
        }
    }
    double x = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            x = StoreDouble(x + (static_cast<Extended>(MatW3[i][i]) * MatW[i][j]) * MatW[i][j]);
        }
    }
    return StoreDouble((static_cast<Extended>(y) - 5 * static_cast<Extended>(x)) / 10);
}

}  // namespace

double WeightedConstant(int d, TWindowSlots& slots, int n) {
    double c = 0;
    switch (d) {
        case 2:
            // Shown pair by pair already, the last time with its final value.
            return PairConstant(slots, n);
        case 3:
            c = TriangleConstant(n);
            break;
        case 4:
            c = SquareConstant(slots, n);
            break;
        case 5:
            c = PentagonConstant(n);
            break;
        default:
            return 0;
    }
    ShowConstant(slots, c);
    return c;
}

}  // namespace dualcut
