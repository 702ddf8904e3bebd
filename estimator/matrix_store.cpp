// SPDX-License-Identifier: GPL-3.0-or-later

#include "matrix_store.h"

namespace dualcut {

std::int32_t SharedOrder = 0;

IntMatrix MatA;
IntMatrix MatA2;
IntMatrix MatA3;
RealMatrix MatW;
RealMatrix MatW2;
RealMatrix MatW3;
RealMatrix MatV;

}  // namespace dualcut
