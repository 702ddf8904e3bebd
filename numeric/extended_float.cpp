// SPDX-License-Identifier: GPL-3.0-or-later

#include "extended_float.h"

namespace dualcut {

void RaiseOverflow() {
    throw FloatError(kOverflowMessage);
}
void RaiseInvalidOperation() {
    throw FloatError(kInvalidOperationMessage);
}
void RaiseDivisionByZero() {
    throw FloatError(kDivisionByZeroMessage);
}

Extended Ln(Extended x) {
    if (std::isnan(x) || x < 0) RaiseInvalidOperation();
    if (x == 0) RaiseDivisionByZero();
    return CheckExtended(std::log(x));
}

Extended Exp(Extended x) {
    if (std::isnan(x)) RaiseInvalidOperation();
    return CheckExtended(std::exp(x));
}

}  // namespace dualcut
