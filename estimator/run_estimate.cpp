// SPDX-License-Identifier: GPL-3.0-or-later

#include "run_estimate.h"

#include "cycle_counts.h"
#include "disconnection_estimate.h"
#include "errors.h"
#include "matrix_intake.h"
#include "matrix_store.h"
#include "numeric_text.h"
#include "wrapping_int.h"

namespace dualcut {
namespace {

// Results of an earlier run must never stand beside new input, even when this run stops early.
void ClearResults(TWindowSlots& slots) {
    for (ResultSlot slot :
         {ResultSlot::D, ResultSlot::C, ResultSlot::P, ResultSlot::Count, ResultSlot::Auxiliary}) {
        slots.SetResult(slot, std::string());
    }
}

void FillBlankCells(TWindowSlots& slots, int n) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            for (Grid grid : {Grid::Adjacency, Grid::Weights}) {
                if (slots.CellText(grid, i, j).empty()) slots.SetCellText(grid, i, j, "0");
            }
        }
    }
}

// Loops at a vertex must cancel out: a dual graph has none, so a nonzero sum is a typing error.
void CheckDiagonal(const TWindowSlots& slots, int n) {
    std::int32_t sum = 0;
    for (int i = 1; i <= n; ++i)
        sum = AddWrap(sum, TextToInt(slots.CellText(Grid::Adjacency, i, i)));
    if (sum != 0) throw Error(kDiagonalSumMessage);
}

}  // namespace

void RunEstimate(TWindowSlots& slots) {
    ClearResults(slots);
    const int n = SharedOrder;
    if (n > MaxN) throw Error(kOrderTooLargeMessage);

    FillBlankCells(slots, n);
    CheckDiagonal(slots, n);
    const int d = FindShortestCycles(slots, n);
    TakeWeights(slots, n);
    const double p = EstimateForOrder(d, slots, n);
    // With no cycle up to length 5 the estimate is of order p⁶ or below, not 0: show nothing.
    if (d != 0 && p < 1) slots.SetResult(ResultSlot::P, RealToText(p, slots.DecimalSeparator()));
}

}  // namespace dualcut
