// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// Program-wide storage that lives from start to end: the order N set by the set-up command
// and the matrices the run works in. Indices run 1..MaxN; nothing is ever cleared, so
// elements beyond the current order keep what an earlier run left there.
namespace dualcut {

inline constexpr int MaxN = 100;

inline constexpr const char* kOrderTooLargeMessage = "Размер матрицы N не может быть больше 100";

// Written only by a successful set-up; read by the run.
extern std::int32_t SharedOrder;

using IntMatrix = std::int32_t[MaxN + 1][MaxN + 1];
using RealMatrix = double[MaxN + 1][MaxN + 1];

extern IntMatrix MatA;    // adjacency A
extern IntMatrix MatA2;   // A·A
extern IntMatrix MatA3;   // (A·A)·A
extern RealMatrix MatW;   // weights W
extern RealMatrix MatW2;  // W·W
extern RealMatrix MatW3;  // (W·W)·W
extern RealMatrix MatV;   // V(i,j) = Σk W(i,k)·W(k,j)³

}  // namespace dualcut
