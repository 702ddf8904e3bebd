// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <limits>

#include "errors.h"

// Extended arithmetic with the errors the user is shown. Results are checked rather than
// trapped, so no floating-point state survives a failure and Qt never runs with traps on.
namespace dualcut {

// Intermediate results carry the x87 80-bit format where the compiler has it.
using Extended = long double;

[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseInvalidOperation();
[[noreturn]] void RaiseDivisionByZero();

// Rounds to a 64-bit real; a value beyond its range is an overflow, a NaN an invalid operation.
inline double StoreDouble(Extended x) {
    const double d = static_cast<double>(x);
    if (!(std::fabs(d) <= std::numeric_limits<double>::max())) [[unlikely]] {
        if (std::isnan(d)) RaiseInvalidOperation();
        RaiseOverflow();
    }
    return d;
}

// An extended result that left the extended range, or is not a number.
inline Extended CheckExtended(Extended x) {
    if (!(std::fabs(x) <= std::numeric_limits<Extended>::max())) [[unlikely]] {
        if (std::isnan(x)) RaiseInvalidOperation();
        RaiseOverflow();
    }
    return x;
}

// Natural logarithm: ln 0 is a division by zero, ln of a negative number an invalid operation.
Extended Ln(Extended x);

// Exponential; a result beyond the extended range is an overflow.
Extended Exp(Extended x);

}  // namespace dualcut
