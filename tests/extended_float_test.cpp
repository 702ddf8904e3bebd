// SPDX-License-Identifier: GPL-3.0-or-later

#include "extended_float.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace dualcut {
namespace {

// The FloatError message a computation raises, or "no error".
std::string FloatMessage(const std::function<void()>& compute) {
    try {
        compute();
        return "no error";
    } catch (const FloatError& error) {
        return error.what();
    }
}

constexpr long double kE = 2.718281828459045235360287471352662498L;

TEST(StoreDouble, RaisesOnlyBeyondTheDoubleRange) {
    EXPECT_EQ(StoreDouble(static_cast<Extended>(DBL_MAX)), DBL_MAX);
    EXPECT_EQ(StoreDouble(-static_cast<Extended>(DBL_MAX)), -DBL_MAX);
    EXPECT_EQ(StoreDouble(0.1L), 0.1);
    // Below the range a value underflows quietly.
    EXPECT_EQ(StoreDouble(1e-400L), 0.0);
    EXPECT_EQ(FloatMessage([] { StoreDouble(1e400L); }), kOverflowMessage);
    EXPECT_EQ(FloatMessage([] { StoreDouble(-1e400L); }), kOverflowMessage);
    EXPECT_EQ(FloatMessage([] { StoreDouble(std::numeric_limits<Extended>::infinity()); }),
              kOverflowMessage);
    EXPECT_EQ(FloatMessage([] { StoreDouble(std::numeric_limits<Extended>::quiet_NaN()); }),
              kInvalidOperationMessage);
}

TEST(Ln, RaisesForZeroAndNegativeArguments) {
    EXPECT_EQ(FloatMessage([] { Ln(0.0L); }), kDivisionByZeroMessage);
    EXPECT_EQ(FloatMessage([] { Ln(-0.0L); }), kDivisionByZeroMessage);
    EXPECT_EQ(FloatMessage([] { Ln(-1.0L); }), kInvalidOperationMessage);
    EXPECT_EQ(FloatMessage([] { Ln(-std::numeric_limits<Extended>::denorm_min()); }),
              kInvalidOperationMessage);
    EXPECT_EQ(FloatMessage([] { Ln(std::numeric_limits<Extended>::quiet_NaN()); }),
              kInvalidOperationMessage);
}

TEST(Ln, ComputesAtExtendedPrecision) {
    EXPECT_EQ(Ln(1.0L), 0.0L);
    EXPECT_LT(std::fabs(Ln(kE) - 1.0L), 1e-18L);
    EXPECT_NEAR(static_cast<double>(Ln(1e-4000L)), -9210.340371976182736, 1e-11);
    EXPECT_NEAR(static_cast<double>(Ln(std::numeric_limits<Extended>::max())), 11356.523406294143,
                1e-9);
}

TEST(Exp, OverflowsAboveTheExtendedRangeAndUnderflowsQuietly) {
    EXPECT_EQ(Exp(0.0L), 1.0L);
    EXPECT_LT(std::fabs(Exp(1.0L) - kE), 1e-18L);
    EXPECT_LT(std::fabs(Exp(-1.0L) * kE - 1.0L), 1e-18L);
    // ln of the largest extended value is about 11356.52.
    EXPECT_TRUE(std::isfinite(Exp(11356.0L)));
    EXPECT_EQ(FloatMessage([] { Exp(11357.0L); }), kOverflowMessage);
    EXPECT_EQ(FloatMessage([] { Exp(20000.0L); }), kOverflowMessage);
    EXPECT_EQ(FloatMessage([] { Exp(std::numeric_limits<Extended>::quiet_NaN()); }),
              kInvalidOperationMessage);
    EXPECT_EQ(Exp(-20000.0L), 0.0L);
    EXPECT_EQ(Exp(-std::numeric_limits<Extended>::infinity()), 0.0L);
}

TEST(ExtendedFloat, ComputesNormallyAfterAnError) {
    const std::function<void()> failures[] = {
        [] { StoreDouble(1e400L); },
        [] { StoreDouble(std::numeric_limits<Extended>::quiet_NaN()); },
        [] { Ln(0.0L); },
        [] { Ln(-1.0L); },
        [] { Exp(20000.0L); },
    };
    for (const auto& fail : failures) {
        EXPECT_NE(FloatMessage(fail), "no error");
        // No trap may be left enabled, and ordinary results must be unaffected.
        EXPECT_EQ(fegetexcept(), 0);
        EXPECT_EQ(StoreDouble(0.1L), 0.1);
        EXPECT_EQ(Ln(1.0L), 0.0L);
        EXPECT_EQ(Exp(0.0L), 1.0L);
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    }
}

}  // namespace
}  // namespace dualcut
