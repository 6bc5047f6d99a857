/*
 * Computes the less common operators and functions on FixedDecimal: factorial, logarithms to a
 * base, the remaining trigonometric and hyperbolic functions with their inverses, and unit
 * conversions. A typical function rejects arguments outside its domain, works in double, and
 * returns through Round, which turns NaN, infinity and out-of-range results into a failure.
 * Several inverses round an intermediate square, root or arctangent to ten-thousandths first, so
 * the order of the steps affects the last digit. ToRuntimeFailure maps the resulting status to the
 * failure that throwing callers see.
 */
#include "expr/EvalMath.h"

#include "platform/RuntimeFailure.h"

namespace curvix {

// Domain and NotCompiled both become InvalidCall, and so does None, so test for success before
// calling this.
RuntimeFailure ToRuntimeFailure(EvalFailure failure) {
  switch (failure) {
    case EvalFailure::Overflow: return Overflow();
    case EvalFailure::DivisionByZero: return DivisionByZero();
    case EvalFailure::TypeMismatch: return TypeMismatch();
    case EvalFailure::None:
    case EvalFailure::Domain:
    case EvalFailure::NotCompiled: break;
  }
  return InvalidCall();
}

namespace evalmath {
namespace {

constexpr EvalFailure Ok = EvalFailure::None;

// exp that fails beyond the double range instead of going to infinity, so
// htan(1000) or hsec(-1000) fail like hsin(1000) does.
inline bool FiniteExp(double v, double& out) {
  out = std::exp(v);
  // Underflow passes: exp(-1000) gives 0 and counts as success.
  return !std::isinf(out);
}

// exp(v) and exp(-v), -v the exact negation.
inline EvalFailure ExpPair(FixedDecimal v, double& ep, double& en) {
  FixedDecimal neg;
  if (!FixedDecimal::TryNeg(v, neg)) return EvalFailure::Overflow;
  // As the arguments are opposite, one of the two results is at least 1, so ep + en cannot be 0 as
  // a divisor.
  if (!FiniteExp(dbl(v), ep) || !FiniteExp(dbl(neg), en)) return EvalFailure::Overflow;
  return Ok;
}

// round(atn(y)) as the inverse trigonometric functions use it.
inline EvalFailure RoundAtn(double y, FixedDecimal& out) { return Round(std::atan(y), out); }

inline FixedDecimal Abs1(FixedDecimal v) {
  // |v| compared with 1 without overflow for the most negative value.
  if (v.Raw() >= 0) return v;
  return FixedDecimal::FromRaw(v == FixedDecimal::MinValue() ? FixedDecimal::MaxValue().Raw()
                                                             : -v.Raw());
}

}  // namespace

EvalFailure Factorial(FixedDecimal a, FixedDecimal& out) {
  // Tested before the fraction is dropped, so -0.5 fails instead of counting as 0!.
  if (a.Raw() < 0) return EvalFailure::TypeMismatch;
  int32_t n;
  // The fraction is cut off: 3.7 gives 3! = 6.
  if (!a.Fix().TryToLong(n)) return EvalFailure::Overflow;
  FixedDecimal product = One;
  // 0 and 1 skip the loop and give 1. A huge n costs little, since 18! already exceeds the range
  // and ends the loop.
  for (int32_t k = 2; k <= n; ++k) {
    if (!FixedDecimal::TryMulLong(product, k, product)) return EvalFailure::Overflow;
  }
  out = product;
  return Ok;
}

EvalFailure Log(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
  if (a.Raw() <= 0 || b.Raw() <= 0) return EvalFailure::Domain;
  // ln(1) = 0 would be the divisor. Bases below 1 are accepted: a = 8, b = 0.5 gives -3.
  if (b == One) return EvalFailure::DivisionByZero;
  return Round(std::log(dbl(a)) / std::log(dbl(b)), out);
}

// The trigonometric functions, their inverses and the hyperbolic ones.

EvalFailure Sec(FixedDecimal v, FixedDecimal& out) { return Round(1.0 / std::cos(dbl(v)), out); }

EvalFailure Cosec(FixedDecimal v, FixedDecimal& out) {
  // Zero is the one representable argument where the sine is 0; near 3.1416 the result is merely
  // large.
  if (v.Raw() == 0) return EvalFailure::DivisionByZero;
  return Round(1.0 / std::sin(dbl(v)), out);
}

EvalFailure Cotan(FixedDecimal v, FixedDecimal& out) {
  if (v.Raw() == 0) return EvalFailure::DivisionByZero;
  return Round(1.0 / std::tan(dbl(v)), out);
}

EvalFailure ArcSin(FixedDecimal v, FixedDecimal& out) {
  // The ends are answered directly because 1 - v² would be a zero divisor there.
  if (v == One) return out = HalfPi, Ok;
  if (v == -One) return out = -HalfPi, Ok;
  if (Abs1(v) > One) return EvalFailure::Domain;
  FixedDecimal s;
  // The status can be ignored: |v| < 1 here, so the square cannot overflow. Even 0.9999 squares to
  // 0.9998, which keeps the root above 0.
  Sq(v, s);
  return RoundAtn(dbl(v) / std::sqrt(dbl(One - s)), out);
}

EvalFailure ArcCos(FixedDecimal v, FixedDecimal& out) {
  if (v == -One) return out = Pi, Ok;
  if (v == One) return out = FixedDecimal{}, Ok;
  if (Abs1(v) > One) return EvalFailure::Domain;
  FixedDecimal s, t;
  Sq(v, s);
  if (const EvalFailure st = RoundAtn(-dbl(v) / std::sqrt(dbl(One - s)), t); st != Ok) return st;
  // The arctangent is already rounded when added: for 0.5, -0.5236 + 1.5708 = 1.0472.
  return Add(t, HalfPi, out);
}

// The inverses of sec and cosec on |v| >= 1, through the arctangent of
// 1 / sqr(v² - 1), in the style of arcsin and arccos.
EvalFailure ArcSec(FixedDecimal v, FixedDecimal& out) {
  if (v == One) return out = FixedDecimal{}, Ok;
  if (v == -One) return out = Pi, Ok;
  if (Abs1(v) < One) return EvalFailure::Domain;
  FixedDecimal s, t;
  EvalFailure st;
  // Unlike in ArcSin, v is unbounded, so the square can overflow and must be checked.
  if ((st = Sq(v, s)) != Ok) return st;
  if ((st = RoundAtn(v.Sgn() / std::sqrt(dbl(s - One)), t)) != Ok) return st;
  // The sign of v picks the branch: 2 gives 1.5708 - 0.5236 = 1.0472, and -2 gives 2.0944.
  return Sub(HalfPi, t, out);
}

EvalFailure ArcCosec(FixedDecimal v, FixedDecimal& out) {
  if (v == One) return out = HalfPi, Ok;
  if (v == -One) return out = -HalfPi, Ok;
  if (Abs1(v) < One) return EvalFailure::Domain;
  FixedDecimal s;
  if (const EvalFailure st = Sq(v, s); st != Ok) return st;
  return RoundAtn(v.Sgn() / std::sqrt(dbl(s - One)), out);
}

EvalFailure ArcCotan(FixedDecimal v, FixedDecimal& out) {
  FixedDecimal t;
  if (const EvalFailure st = RoundAtn(dbl(v), t); st != Ok) return st;
  // The result runs from Pi down to 0 without a jump at 0: -1 gives 1.5708 + 0.7854 = 2.3562.
  return Sub(HalfPi, t, out);
}

EvalFailure HSin(FixedDecimal v, FixedDecimal& out) {
  double ep, en;
  if (const EvalFailure st = ExpPair(v, ep, en); st != Ok) return st;
  return Round((ep - en) / 2.0, out);
}

EvalFailure HCos(FixedDecimal v, FixedDecimal& out) {
  double ep, en;
  if (const EvalFailure st = ExpPair(v, ep, en); st != Ok) return st;
  return Round((ep + en) / 2.0, out);
}

EvalFailure HTan(FixedDecimal v, FixedDecimal& out) {
  double ep, en;
  if (const EvalFailure st = ExpPair(v, ep, en); st != Ok) return st;
  return Round((ep - en) / (en + ep), out);
}

EvalFailure HSec(FixedDecimal v, FixedDecimal& out) {
  double ep, en;
  if (const EvalFailure st = ExpPair(v, ep, en); st != Ok) return st;
  return Round(2.0 / (en + ep), out);
}

EvalFailure HCosec(FixedDecimal v, FixedDecimal& out) {
  if (v.Raw() == 0) return EvalFailure::DivisionByZero;
  double ep, en;
  if (const EvalFailure st = ExpPair(v, ep, en); st != Ok) return st;
  return Round(2.0 / (ep - en), out);
}

EvalFailure HCotan(FixedDecimal v, FixedDecimal& out) {
  if (v.Raw() == 0) return EvalFailure::DivisionByZero;
  double ep, en;
  if (const EvalFailure st = ExpPair(v, ep, en); st != Ok) return st;
  return Round((ep + en) / (ep - en), out);
}

EvalFailure HArcSin(FixedDecimal v, FixedDecimal& out) {
  FixedDecimal s, t;
  EvalFailure st;
  if ((st = Sq(v, s)) != Ok || (st = Add(s, One, s)) != Ok) return st;
  if ((st = Round(std::sqrt(dbl(s)), t)) != Ok || (st = Add(v, t, t)) != Ok) return st;
  // For a large negative v the rounded root equals |v|: at -100000 the sum is 0, which has no
  // logarithm.
  if (t.Raw() <= 0) return EvalFailure::Domain;
  return Round(std::log(dbl(t)), out);
}

EvalFailure HArcCos(FixedDecimal v, FixedDecimal& out) {
  if (v < One) return EvalFailure::Domain;
  FixedDecimal s, t;
  EvalFailure st;
  if ((st = Sq(v, s)) != Ok) return st;
  if ((st = Round(std::sqrt(dbl(s - One)), t)) != Ok || (st = Add(v, t, t)) != Ok) return st;
  // No check of t is needed, since v >= 1 makes it at least 1.
  return Round(std::log(dbl(t)), out);
}

EvalFailure HArcTan(FixedDecimal v, FixedDecimal& out) {
  // The strict bound keeps both 1 + v and 1 - v at 0.0001 or more, so the quotient is positive and
  // finite.
  if (Abs1(v) >= One) return EvalFailure::Domain;
  return Round(std::log(dbl(One + v) / dbl(One - v)) / 2.0, out);
}

EvalFailure HArcSec(FixedDecimal v, FixedDecimal& out) {
  if (Abs1(v) > One || v.Raw() <= 0) return EvalFailure::Domain;
  FixedDecimal s;
  // With 0 < v <= 1 the square cannot overflow or exceed 1, so the root below is real.
  Sq(v, s);
  return Round(std::log((std::sqrt(dbl(One - s)) + 1.0) / dbl(v)), out);
}

EvalFailure HArcCosec(FixedDecimal v, FixedDecimal& out) {
  if (v.Raw() == 0) return EvalFailure::DivisionByZero;
  FixedDecimal s;
  EvalFailure st;
  if ((st = Sq(v, s)) != Ok || (st = Add(s, One, s)) != Ok) return st;
  // The sign on the root keeps the quotient positive for negative v: -1 gives (1 - 1.4142) / -1 =
  // 0.4142, whose logarithm is -0.8814.
  return Round(std::log((v.Sgn() * std::sqrt(dbl(s)) + 1.0) / dbl(v)), out);
}

EvalFailure HArcCotan(FixedDecimal v, FixedDecimal& out) {
  if (Abs1(v) <= One) return EvalFailure::Domain;
  FixedDecimal s, t;
  EvalFailure st;
  if ((st = Add(v, One, s)) != Ok || (st = Sub(v, One, t)) != Ok) return st;
  // Both terms share a sign when |v| > 1, so the quotient is positive: -3 gives ln(-2 / -4) / 2 =
  // -0.3466.
  return Round(std::log(dbl(s) / dbl(t)) / 2.0, out);
}

// The rest of the one-argument functions.

EvalFailure Exp(FixedDecimal v, FixedDecimal& out) {
  double e;
  if (!FiniteExp(dbl(v), e)) return EvalFailure::Overflow;
  // The FixedDecimal range ends long before that of double: exp(34) fits, exp(35) fails here.
  return Round(e, out);
}

EvalFailure Lg(FixedDecimal v, FixedDecimal& out) {
  if (v.Raw() <= 0) return EvalFailure::Domain;
  // Ln10 has four decimals, so results can differ from Log with base 10: lg(10^10) gives 9.9999.
  return Round(std::log(dbl(v)) / Ln10, out);
}

EvalFailure Radians(FixedDecimal v, FixedDecimal& out) {
  FixedDecimal t;
  if (const EvalFailure st = Mul(v, Pi, t); st != Ok) return st;
  return Round(dbl(t) / 180.0, out);
}

EvalFailure Degrees(FixedDecimal v, FixedDecimal& out) {
  FixedDecimal t;
  // Multiplying by the whole number first is exact, and dividing by the same rounded Pi makes
  // 3.1416 give 565.488 / 3.1416 = 180.
  if (!FixedDecimal::TryMulLong(v, 180, t)) return EvalFailure::Overflow;
  return Round(dbl(t) / dbl(Pi), out);
}

}  // namespace evalmath
}  // namespace curvix
