// Whole-twip rounding shared by the view: halves to even everywhere.
#pragma once

#include <cmath>
#include <cstdint>

#include "number/FixedDecimal.h"

namespace curvix {

// Nearest integer, ties to even; saturates far outside the int64 range.
inline int64_t RoundTwips(double v) {
  if (!(v > -9.2e18)) return v != v ? 0 : INT64_MIN / 2;
  if (!(v < 9.2e18)) return INT64_MAX / 2;
  return static_cast<int64_t>(std::nearbyint(v));
}

inline int32_t SaturateInt32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// origin + scale × value, exact, then rounded to a whole twip, halves to even.
// Saturates instead of overflowing: such a point lies far outside any window.
inline int64_t PlaceTwips(int64_t origin, int64_t scale, FixedDecimal value) {
  int64_t p, t;
  if (!__builtin_mul_overflow(scale, value.Raw(), &p) &&
      !__builtin_mul_overflow(origin, FixedDecimal::Scale, &t) && !__builtin_add_overflow(p, t, &t)) {
    return DivScaleHalfEven(t);  // |result| < 2^63 / 10^4: far inside the saturation limits
  }
  const Int128 q = DivScaleHalfEven(static_cast<Int128>(scale) * value.Raw() +
                                    static_cast<Int128>(origin) * FixedDecimal::Scale);
  constexpr Int128 limit = INT64_MAX / 2;
  if (q > limit) return INT64_MAX / 2;
  if (q < -limit) return -(INT64_MAX / 2);
  return static_cast<int64_t>(q);
}

}  // namespace curvix
