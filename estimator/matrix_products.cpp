#include "matrix_products.h"

#include "extended_float.h"
#include "wrapping_int.h"

namespace dualcut {

void MultiplyInt(const IntMatrix& x, const IntMatrix& y, IntMatrix& z, int n) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            std::int32_t sum = 0;
            for (int k = 1; k <= n; ++k) sum = AddWrap(sum, MulWrap(x[i][k], y[k][j]));
            z[i][j] = sum;
        }
    }
}

void MultiplyReal(const RealMatrix& x, const RealMatrix& y, RealMatrix& z, int n) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            double sum = 0;
            for (int k = 1; k <= n; ++k) {
                sum = StoreDouble(sum + static_cast<Extended>(x[i][k]) * y[k][j]);
            }
            z[i][j] = sum;
        }
    }
}

}  // namespace dualcut
