// FixedDecimal: the one number type of function values, x values, variable
// values, ranges and steps. A signed 64-bit count of ten-thousandths, so
// 31416 is 3.1416. Sums and differences are exact; products and doubles are
// rounded to the nearest ten-thousandth, ties to even; leaving the range is an
// overflow, never a wrap.
//
// Two faces: Try* functions report success as a bool and never throw (the
// evaluator's hot path), and the plain operations throw RuntimeFailure
// (Overflow, 6) for the windows and file code.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

#include "number/HotInline.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace curvix {

// 128-bit intermediates for exact products (a GCC and clang extension).
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// p / 10^4 rounded to the nearest integer, halves to even, for 64- and
// 128-bit products alike. Without branches: whether a product is a tie
// follows the data (2.5 times anything whole-and-a-half is one), and a
// mispredicted branch costs more than the whole rounding.
template <typename T>
constexpr T DivScaleHalfEven(T p) {
  constexpr int64_t scale = 10000;
  const T q = p / scale;
  const T rem = p % scale;
  // Exact quotients are common (whole factors, grids of round steps) and
  // predictable: they skip the rounding.
  if (__builtin_expect(rem == 0, 1)) return q;
  const T twice = rem * 2;          // below 2 * scale in magnitude
  const T odd = q & 1;              // 1 for odd q, negative ones included
  // Up when the remainder is above one half, or exactly one half with q odd;
  // down likewise on the negative side.
  return q + static_cast<T>(twice + odd > scale) - static_cast<T>(odd - twice > scale);
}

class FixedDecimal {
 public:
  static constexpr int64_t Scale = 10000;

  constexpr FixedDecimal() = default;

  static constexpr FixedDecimal FromRaw(int64_t raw) {
    FixedDecimal f;
    f.raw_ = raw;
    return f;
  }
  // Exact for every 32-bit integer.
  static constexpr FixedDecimal FromLong(int32_t value) { return FromRaw(int64_t{value} * Scale); }
  static constexpr FixedDecimal MinValue() { return FromRaw(std::numeric_limits<int64_t>::min()); }
  static constexpr FixedDecimal MaxValue() { return FromRaw(std::numeric_limits<int64_t>::max()); }

  constexpr int64_t Raw() const { return raw_; }

  friend constexpr bool operator==(FixedDecimal, FixedDecimal) = default;
  friend constexpr auto operator<=>(FixedDecimal, FixedDecimal) = default;

  // --- non-throwing forms: false on overflow (or NaN); out is unspecified then ---
  static bool TryAdd(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
    return !__builtin_add_overflow(a.raw_, b.raw_, &out.raw_);
  }
  static bool TrySub(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
    return !__builtin_sub_overflow(a.raw_, b.raw_, &out.raw_);
  }
  static bool TryNeg(FixedDecimal a, FixedDecimal& out) {
    if (a.raw_ == std::numeric_limits<int64_t>::min()) return false;
    out.raw_ = -a.raw_;
    return true;
  }
  // The exact product rounded to the nearest ten-thousandth, ties to even.
  CURVIX_HOT_INLINE static bool TryMul(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
    int64_t p;
    if (!__builtin_mul_overflow(a.raw_, b.raw_, &p)) {
      out.raw_ = DivScaleHalfEven(p);
      return true;
    }
    return TryMulWide(a, b, out);
  }
  // Exact multiplication by a whole number.
  static bool TryMulLong(FixedDecimal a, int64_t factor, FixedDecimal& out) {
    return !__builtin_mul_overflow(a.raw_, factor, &out.raw_);
  }
  // TryFromDouble of a value that is known to lie well inside the type (sin,
  // cos: at most 1 in size), without the check.
  CURVIX_HOT_INLINE static FixedDecimal FromSmallDouble(double value) {
    FixedDecimal out;
#if defined(__SSE2__) && defined(__x86_64__)
    out.raw_ = _mm_cvtsd_si64(_mm_set_sd(value * static_cast<double>(Scale)));
#else
    out.raw_ = std::llrint(value * static_cast<double>(Scale));
#endif
    return out;
  }
  // value × 10000 formed in double, then rounded half to even.
  CURVIX_HOT_INLINE static bool TryFromDouble(double value, FixedDecimal& out) {
    double r = value * static_cast<double>(Scale);
    // Every double in [-2^63, 2^63) rounds to an integer inside that range;
    // the negated test also turns NaN away.
    if (!(r >= -0x1p63 && r < 0x1p63)) return false;
#if defined(__SSE2__) && defined(__x86_64__)
    out.raw_ = _mm_cvtsd_si64(_mm_set_sd(r));  // current rounding mode: to nearest, ties to even
#else
    out.raw_ = std::llrint(r);
#endif
    return true;
  }
  // Nearest whole number, ties to even; false outside the signed 32-bit range.
  CURVIX_HOT_INLINE bool TryToLong(int32_t& out) const {
#if defined(__SSE2__) && defined(__x86_64__)
    // Below 2^53 the raw value is exact in double, the division by 10^4 is
    // correctly rounded, and no quotient of an integer by 10^4 that is not a
    // tie lies within that rounding of one (the gap is at least 10^-4, the
    // rounding below 2^-13 there), so converting it with the current rounding
    // (to nearest, ties to even) gives exactly the rounded quotient: three
    // instructions instead of a dozen.
    constexpr int64_t exact = int64_t{1} << 53;
    if (raw_ > -exact && raw_ < exact) {
      const int64_t q =
          _mm_cvtsd_si64(_mm_set_sd(static_cast<double>(raw_) / static_cast<double>(Scale)));
      if (q > std::numeric_limits<int32_t>::max() || q < std::numeric_limits<int32_t>::min()) {
        return false;
      }
      out = static_cast<int32_t>(q);
      return true;
    }
#endif
    int64_t q = DivScaleHalfEven(raw_);
    if (q > std::numeric_limits<int32_t>::max() || q < std::numeric_limits<int32_t>::min()) {
      return false;
    }
    out = static_cast<int32_t>(q);
    return true;
  }
  bool TryAbs(FixedDecimal& out) const {
    if (raw_ < 0) return TryNeg(*this, out);
    out = *this;
    return true;
  }
  // Floor to a whole number: fails only below the most negative whole number.
  bool TryInt(FixedDecimal& out) const {
    int64_t rem = raw_ % Scale;
    if (rem >= 0) {
      out.raw_ = raw_ - rem;
      return true;
    }
    return !__builtin_sub_overflow(raw_ - rem, Scale, &out.raw_);
  }

  // --- throwing forms (RuntimeFailure 6 "Overflow") ---
  static FixedDecimal FromDouble(double value);
  int32_t ToLong() const;
  FixedDecimal operator+(FixedDecimal b) const;
  FixedDecimal operator-(FixedDecimal b) const;
  FixedDecimal operator-() const;
  FixedDecimal operator*(FixedDecimal b) const;
  FixedDecimal& operator+=(FixedDecimal b) { return *this = *this + b; }
  FixedDecimal& operator-=(FixedDecimal b) { return *this = *this - b; }
  FixedDecimal Abs() const;
  FixedDecimal Int() const;

  // --- exact, cannot fail ---
  CURVIX_HOT_INLINE double ToDouble() const {
    // Up to 2^53 the stored integer is exact in double, so one division rounds
    // once. Beyond it, converting the integer alone would already round, and
    // the division would round a second time, missing the nearest double in
    // about one case in four. There the whole part (below 2^50, exact) and the
    // ten-thousandths are converted apart: the error of the small fraction is
    // far below the distance of any such value from a rounding boundary.
    constexpr int64_t exact = int64_t{1} << 53;
    if (raw_ >= -exact && raw_ <= exact) {
      return static_cast<double>(raw_) / static_cast<double>(Scale);
    }
    return static_cast<double>(raw_ / Scale) +
           static_cast<double>(raw_ % Scale) / static_cast<double>(Scale);
  }
  // Truncation toward zero to a whole number.
  constexpr FixedDecimal Fix() const { return FromRaw(raw_ - raw_ % Scale); }
  constexpr int Sgn() const { return (raw_ > 0) - (raw_ < 0); }

 private:
  static bool TryMulWide(FixedDecimal a, FixedDecimal b, FixedDecimal& out);

  int64_t raw_ = 0;
};

inline constexpr FixedDecimal operator""_fd(unsigned long long whole) {
  return FixedDecimal::FromRaw(static_cast<int64_t>(whole) * FixedDecimal::Scale);
}

}  // namespace curvix
