// SPDX-License-Identifier: GPL-3.0-or-later

// The products visit only nonzero factors; every element must still be the sum a plain
// element-by-element product gives, bit for bit, and an overflow must still be raised.

#include "matrix_products.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "errors.h"
#include "extended_float.h"
#include "wrapping_int.h"

namespace {

using namespace dualcut;

// Value-initialised, so all zeros; too large for the stack.
struct Matrices {
    RealMatrix x, y, z;
    IntMatrix xi, yi, zi;
};

// Sparse, with negative entries and values far apart in size, so that both a skipped zero and
// the order of additions would show in the bits.
void Fill(RealMatrix& m, IntMatrix& a, int n, std::mt19937& random, double density) {
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            if (unit(random) >= density) continue;
            m[i][j] = (unit(random) - 0.3) * std::pow(10.0, static_cast<int>(unit(random) * 12));
            a[i][j] = static_cast<std::int32_t>(random());
        }
}

TEST(MatrixProducts, EqualThePlainSumsBitForBit) {
    std::mt19937 random(7);
    for (const int n : {1, 5, 37, MaxN}) {
        for (const double density : {0.03, 0.3, 1.0}) {
            const auto m = std::make_unique<Matrices>();
            RealMatrix& x = m->x;
            RealMatrix& y = m->y;
            RealMatrix& z = m->z;
            IntMatrix& xi = m->xi;
            IntMatrix& yi = m->yi;
            IntMatrix& zi = m->zi;
            Fill(x, xi, n, random, density);
            Fill(y, yi, n, random, density);
            MultiplyReal(x, y, z, n);
            MultiplyInt(xi, yi, zi, n);
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    double sum = 0;
                    std::int32_t wrapped = 0;
                    for (int k = 1; k <= n; ++k) {
                        sum = static_cast<double>(sum + static_cast<Extended>(x[i][k]) * y[k][j]);
                        wrapped = AddWrap(wrapped, MulWrap(xi[i][k], yi[k][j]));
                    }
                    ASSERT_EQ(std::signbit(sum), std::signbit(z[i][j])) << n << " " << i;
                    ASSERT_EQ(sum, z[i][j]) << "n " << n << " at " << i << "," << j;
                    ASSERT_EQ(wrapped, zi[i][j]) << "n " << n << " at " << i << "," << j;
                }
        }
    }
}

TEST(MatrixProducts, OverflowIsRaisedAmongZeros) {
    const auto m = std::make_unique<Matrices>();
    m->x[3][2] = 1e300;
    m->y[2][4] = 1e300;
    EXPECT_THROW(MultiplyReal(m->x, m->y, m->z, 5), FloatError);
}

}  // namespace
