// SPDX-License-Identifier: GPL-3.0-or-later

#include "disconnection_estimate.h"

#include "extended_float.h"
#include "numeric_text.h"
#include "weighted_constant.h"

namespace dualcut {
namespace {

// C·pᵈ through the logarithm and the exponential; p is read at extended precision.
double Estimate(const TWindowSlots& slots, double c, int d) {
    const Extended p = TextToReal(slots.PText(), slots.DecimalSeparator());
    const Extended power = Exp(d * Ln(p));
    return StoreDouble(CheckExtended(c * power));
}

}  // namespace

double EstimateForOrder(int d, TWindowSlots& slots, int n) {
    if (d < 2 || d > 5) return 0;
    const double c = WeightedConstant(d, slots, n);
    return Estimate(slots, c, d);
}

double EstimateFromConstant(int d, double c, const TWindowSlots& slots) {
    if (d < 2 || d > 5) return 0;
    return Estimate(slots, c, d);
}

}  // namespace dualcut
