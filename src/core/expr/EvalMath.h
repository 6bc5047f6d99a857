// The arithmetic of every operator and built-in function, as status-returning
// functions on FixedDecimal. Whatever goes through double precision is
// converted back with round() (to the nearest ten-thousandth, ties to even),
// which fails outside the range and on NaN or infinity. The functions are
// reached through FunctionTable; the common ones are inline here so that the
// evaluator's calls through the table compile to the arithmetic itself.
#pragma once

#include <cmath>

#include "expr/EvalStatus.h"
#include "expr/modEval.h"
#include "number/FixedDecimal.h"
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

CURVIX_HOT_INLINE EvalFailure Min(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
  return out = MinValue(a, b), EvalFailure::None;
}
CURVIX_HOT_INLINE EvalFailure Max(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
  return out = MaxValue(a, b), EvalFailure::None;
}

// The one-argument functions; the argument is v. The common ones first, inline.
// sin and cos of a finite argument lie within [-1, 1]: they never fail, and
// a block of them needs no check for failures.
CURVIX_HOT_INLINE EvalFailure Sin(FixedDecimal v, FixedDecimal& out) {
  out = FixedDecimal::FromSmallDouble(std::sin(dbl(v)));
  return EvalFailure::None;
}
CURVIX_HOT_INLINE EvalFailure Cos(FixedDecimal v, FixedDecimal& out) {
  out = FixedDecimal::FromSmallDouble(std::cos(dbl(v)));
  return EvalFailure::None;
}
CURVIX_HOT_INLINE EvalFailure Tan(FixedDecimal v, FixedDecimal& out) {
  return Round(std::tan(dbl(v)), out);
}
CURVIX_HOT_INLINE EvalFailure Atn(FixedDecimal v, FixedDecimal& out) {
  return Round(std::atan(dbl(v)), out);
}
CURVIX_HOT_INLINE EvalFailure Abs(FixedDecimal v, FixedDecimal& out) {
  return v.TryAbs(out) ? EvalFailure::None : EvalFailure::Overflow;
}
CURVIX_HOT_INLINE EvalFailure Int(FixedDecimal v, FixedDecimal& out) {
  return v.TryInt(out) ? EvalFailure::None : EvalFailure::Overflow;
}
CURVIX_HOT_INLINE EvalFailure Fix(FixedDecimal v, FixedDecimal& out) {
  return out = v.Fix(), EvalFailure::None;
}
CURVIX_HOT_INLINE EvalFailure Sgn(FixedDecimal v, FixedDecimal& out) {
  return out = FixedDecimal::FromLong(v.Sgn()), EvalFailure::None;
}
CURVIX_HOT_INLINE EvalFailure Sqr(FixedDecimal v, FixedDecimal& out) {
  return v.Raw() < 0 ? EvalFailure::Domain : Round(std::sqrt(dbl(v)), out);
}
CURVIX_HOT_INLINE EvalFailure Ln(FixedDecimal v, FixedDecimal& out) {
  return v.Raw() <= 0 ? EvalFailure::Domain : Round(std::log(dbl(v)), out);
}

EvalFailure Sec(FixedDecimal v, FixedDecimal& out);
EvalFailure Cosec(FixedDecimal v, FixedDecimal& out);
EvalFailure Cotan(FixedDecimal v, FixedDecimal& out);
EvalFailure ArcSin(FixedDecimal v, FixedDecimal& out);
EvalFailure ArcCos(FixedDecimal v, FixedDecimal& out);
EvalFailure ArcSec(FixedDecimal v, FixedDecimal& out);
EvalFailure ArcCosec(FixedDecimal v, FixedDecimal& out);
EvalFailure ArcCotan(FixedDecimal v, FixedDecimal& out);
EvalFailure HSin(FixedDecimal v, FixedDecimal& out);
EvalFailure HCos(FixedDecimal v, FixedDecimal& out);
EvalFailure HTan(FixedDecimal v, FixedDecimal& out);
EvalFailure HSec(FixedDecimal v, FixedDecimal& out);
EvalFailure HCosec(FixedDecimal v, FixedDecimal& out);
EvalFailure HCotan(FixedDecimal v, FixedDecimal& out);
EvalFailure HArcSin(FixedDecimal v, FixedDecimal& out);
EvalFailure HArcCos(FixedDecimal v, FixedDecimal& out);
EvalFailure HArcTan(FixedDecimal v, FixedDecimal& out);
EvalFailure HArcSec(FixedDecimal v, FixedDecimal& out);
EvalFailure HArcCosec(FixedDecimal v, FixedDecimal& out);
EvalFailure HArcCotan(FixedDecimal v, FixedDecimal& out);
EvalFailure Exp(FixedDecimal v, FixedDecimal& out);
EvalFailure Lg(FixedDecimal v, FixedDecimal& out);
EvalFailure Radians(FixedDecimal v, FixedDecimal& out);
EvalFailure Degrees(FixedDecimal v, FixedDecimal& out);

}  // namespace curvix::evalmath
