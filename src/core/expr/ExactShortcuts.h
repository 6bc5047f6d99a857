// Shortcuts the compiled evaluator takes where they give exactly what the
// general arithmetic gives: x^2 and x^3 in integers where the exact power
// decides the rounding, the remainder by a constant through a reciprocal, and
// products by a constant n / 2^k as a shift. Each either gives the general
// operation's result or says it cannot, and the caller takes the general path.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "number/FixedDecimal.h"
#include "number/HotInline.h"

namespace curvix::shortcuts {

// round(pow(a, n)) for n = 2 or 3 without the library's pow where the exact
// power decides it: the exact value of a^n in ten-thousandths is
// k^n / 10^(4(n-1)) for a = k / 10^4. The double computation (a's conversion,
// a power within an ulp, the scaling by 10^4) stays within a few ulps of it;
// when the exact fraction lies farther than that from one half, both round to
// the same whole number. Otherwise, or when the power is large, false: the
// caller takes the double path.
CURVIX_HOT_INLINE bool ExactSmallPower(FixedDecimal a, int n, FixedDecimal& out) {
  const int64_t k = a.Raw();
  int64_t p, scale;
  int boundShift;
  if (n == 2) {
    if (k > 3000000000LL || k < -3000000000LL) return false;  // |x| <= 300000
    p = k * k;                                                // below 2^63
    scale = 10000;
    boundShift = 34;
  } else {
    if (k > 100000000 || k < -100000000) return false;  // |x| <= 10000, so k*k fits
    if (__builtin_mul_overflow(k * k, k, &p)) return false;
    scale = 100000000;
    boundShift = 21;
  }
  int64_t q = p / scale, r = p % scale;
  const bool negative = r < 0;
  if (negative) r = -r;
  // The distance of the fraction from one half, in units of 1/(2·scale),
  // must beat a bound on the double path's error: 16 ulps of the value plus
  // 10^-12, which is below (|q| + 1)·2^-boundShift + 2·10^-4 in those units
  // (2·scale·16·2^-53 is below 2^-34 for 10^4 and below 2^-21 for 10^8).
  const int64_t margin = r * 2 > scale ? r * 2 - scale : scale - r * 2;
  if (margin < ((q < 0 ? -q : q) >> boundShift) + 2) return false;
  if (r * 2 > scale) q += negative ? -1 : 1;
  out = FixedDecimal::FromRaw(q);
  return true;
}

// mod by a constant divisor d: the remainder of a 32-bit dividend by |d|
// through a reciprocal made once, m = floor((2^64 - 1) / |d|) + 1, instead of
// a hardware division at every evaluation. m·a modulo 2^64 is the fraction
// a / |d| in 64 bits, and that times |d| has the remainder as its top 32 bits;
// 64 bits of fraction are exact for every 32-bit dividend and divisor (this is
// Lemire, Kaser and Kurz's direct remainder). The result takes the dividend's
// sign, as the truncating remainder does; |d| = 1 gives m = 0 and remainder 0,
// which also covers the smallest integer by -1.
CURVIX_HOT_INLINE uint64_t RemainderMagic(uint32_t divisor) { return UINT64_MAX / divisor + 1; }

CURVIX_HOT_INLINE int32_t RemainderBy(int32_t a, uint32_t divisor, uint64_t magic) {
  const uint32_t magnitude = a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
  const uint64_t fraction = magic * magnitude;
  const auto r = static_cast<int32_t>((static_cast<UInt128>(fraction) * divisor) >> 64);
  return a < 0 ? -r : r;
}

// A constant factor c = n / 2^k in lowest terms (k at most 4: 0.5, 2.5,
// 0.0625, any whole number): the product v·c rounded to ten-thousandths is
// v·n / 2^k rounded, a shift instead of a division by 10^4. False when v·n
// overflows; the caller then takes the full product, which decides.
CURVIX_HOT_INLINE bool MulByBinaryFraction(int64_t v, int64_t n, uint32_t k, int64_t& out) {
  int64_t p;
  if (__builtin_mul_overflow(v, n, &p)) return false;
  if (k == 0) {
    out = p;
    return true;
  }
  // With q = floor(p / 2^k): adding one half less one, plus 1 when q is odd,
  // carries into the next whole number exactly when the remainder is above
  // one half, or is one half and q odd. (At most 2^3 is added; the top few
  // values take the full product instead.)
  if (p > INT64_MAX - 16) return false;
  out = (p + ((int64_t{1} << (k - 1)) - 1) + ((p >> k) & 1)) >> k;
  return true;
}

// A constant factor as numerator / 2^shift in lowest terms, when its
// denominator is at most 2^4 (it divides 10^4, so only 2s and 5s can cancel).
inline bool BinaryFraction(FixedDecimal factor, int64_t& numerator, uint32_t& shift) {
  int64_t n = factor.Raw();
  int64_t denominator = FixedDecimal::Scale;
  for (int64_t f : {2, 5}) {
    while (denominator % f == 0 && n % f == 0) n /= f, denominator /= f;
  }
  if ((denominator & (denominator - 1)) != 0) return false;
  numerator = n;
  shift = static_cast<uint32_t>(__builtin_ctzll(static_cast<uint64_t>(denominator)));
  return true;
}

}  // namespace curvix::shortcuts
