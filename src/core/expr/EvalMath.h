// The arithmetic of every operator and built-in function, as status-returning
// inline functions on FixedDecimal. Whatever goes through double precision is
// converted back with round() (to the nearest ten-thousandth, ties to even),
// which fails outside the range and on NaN or infinity.
#pragma once

#include <cmath>

#include "expr/EvalStatus.h"
#include "number/FixedDecimal.h"
#include "expr/FunctionTable.h"
#include "number/HotInline.h"

namespace curvix::evalmath {

inline constexpr FixedDecimal E = FixedDecimal::FromRaw(27183);
inline constexpr FixedDecimal Pi = FixedDecimal::FromRaw(31416);
inline constexpr FixedDecimal HalfPi = FixedDecimal::FromRaw(15708);
inline constexpr FixedDecimal One = FixedDecimal::FromRaw(10000);
inline constexpr double Ln10 = 2.3026;

CURVIX_HOT_INLINE double dbl(FixedDecimal v) { return v.ToDouble(); }

CURVIX_HOT_INLINE EvalFailure Round(double d, FixedDecimal& out) {
  return FixedDecimal::TryFromDouble(d, out) ? EvalFailure::None : EvalFailure::Overflow;
}

// sq(v): the FixedDecimal product v × v.
CURVIX_HOT_INLINE EvalFailure Sq(FixedDecimal v, FixedDecimal& out) {
  return FixedDecimal::TryMul(v, v, out) ? EvalFailure::None : EvalFailure::Overflow;
}

CURVIX_HOT_INLINE EvalFailure Add(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
  return FixedDecimal::TryAdd(a, b, out) ? EvalFailure::None : EvalFailure::Overflow;
}

CURVIX_HOT_INLINE EvalFailure Sub(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
  return FixedDecimal::TrySub(a, b, out) ? EvalFailure::None : EvalFailure::Overflow;
}

CURVIX_HOT_INLINE EvalFailure Neg(FixedDecimal a, FixedDecimal& out) {
  return FixedDecimal::TryNeg(a, out) ? EvalFailure::None : EvalFailure::Overflow;
}

CURVIX_HOT_INLINE EvalFailure Mul(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
  return FixedDecimal::TryMul(a, b, out) ? EvalFailure::None : EvalFailure::Overflow;
}

CURVIX_HOT_INLINE EvalFailure Div(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
  if (b.Raw() == 0) return EvalFailure::DivisionByZero;
  return Round(dbl(a) / dbl(b), out);
}

CURVIX_HOT_INLINE EvalFailure Pow(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
  const double p = std::pow(dbl(a), dbl(b));
  if (std::isnan(p)) return EvalFailure::Domain;  // negative base, fractional exponent
  if (a.Raw() == 0 && b.Raw() < 0) return EvalFailure::DivisionByZero;
  return Round(p, out);
}

EvalFailure Factorial(FixedDecimal a, FixedDecimal& out);
CURVIX_HOT_INLINE EvalFailure Mod(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
  int32_t ia, ib;
  if (!a.TryToLong(ia) || !b.TryToLong(ib)) return EvalFailure::Overflow;
  if (ib == 0) return EvalFailure::DivisionByZero;
  // The smallest integer by -1 would trap; its remainder is 0.
  out = FixedDecimal::FromLong(ib == -1 ? 0 : ia % ib);
  return EvalFailure::None;
}
EvalFailure Log(FixedDecimal a, FixedDecimal b, FixedDecimal& out);
// Every one-argument function; the argument is v.
EvalFailure Apply1(Fn f, FixedDecimal v, FixedDecimal& out);

}  // namespace curvix::evalmath
