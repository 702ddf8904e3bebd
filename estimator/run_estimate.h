// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window_slots.h"

namespace dualcut {

inline constexpr const char* kDiagonalSumMessage =
    "Сумма диагональных элементов матрицы смежности не равна 0";

// The calculation behind the calculate button: from the two grids and p, with the order
// SharedOrder, finds D, C and P and writes each into its slot as soon as it is known.
// Failures leave as dualcut::Error; the slots written before the failure keep their texts.
void RunEstimate(TWindowSlots& slots);

}  // namespace dualcut
