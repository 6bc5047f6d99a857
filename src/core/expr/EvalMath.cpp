#include "expr/EvalMath.h"

#include "platform/RuntimeFailure.h"

namespace curvix {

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
inline bool Exp(double v, double& out) {
  out = std::exp(v);
  return !std::isinf(out);
}

// exp(v) and exp(-v), -v the exact negation.
inline EvalFailure ExpPair(FixedDecimal v, double& ep, double& en) {
  FixedDecimal neg;
  if (!FixedDecimal::TryNeg(v, neg)) return EvalFailure::Overflow;
  if (!Exp(dbl(v), ep) || !Exp(dbl(neg), en)) return EvalFailure::Overflow;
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
  if (a.Raw() < 0) return EvalFailure::TypeMismatch;
  int32_t n;
  if (!a.Fix().TryToLong(n)) return EvalFailure::Overflow;
  FixedDecimal product = One;
  for (int32_t k = 2; k <= n; ++k) {
    if (!FixedDecimal::TryMulLong(product, k, product)) return EvalFailure::Overflow;
  }
  out = product;
  return Ok;
}

EvalFailure Log(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
  if (a.Raw() <= 0 || b.Raw() <= 0) return EvalFailure::Domain;
  if (b == One) return EvalFailure::DivisionByZero;
  return Round(std::log(dbl(a)) / std::log(dbl(b)), out);
}

EvalFailure Apply1(Fn f, FixedDecimal v, FixedDecimal& out) {
  const double d = dbl(v);
  FixedDecimal s, t;
  double ep, en;
  EvalFailure st;
  switch (f) {
    case Fn::Sin: return Round(std::sin(d), out);
    case Fn::Cos: return Round(std::cos(d), out);
    case Fn::Tan: return Round(std::tan(d), out);
    case Fn::Atn: return Round(std::atan(d), out);
    case Fn::Sec: return Round(1.0 / std::cos(d), out);
    case Fn::Cosec:
      if (v.Raw() == 0) return EvalFailure::DivisionByZero;
      return Round(1.0 / std::sin(d), out);
    case Fn::Cotan:
      if (v.Raw() == 0) return EvalFailure::DivisionByZero;
      return Round(1.0 / std::tan(d), out);

    case Fn::ArcSin:
      if (v == One) return out = HalfPi, Ok;
      if (v == -One) return out = -HalfPi, Ok;
      if (Abs1(v) > One) return EvalFailure::Domain;
      Sq(v, s);
      return RoundAtn(d / std::sqrt(dbl(One - s)), out);
    case Fn::ArcCos:
      if (v == -One) return out = Pi, Ok;
      if (v == One) return out = FixedDecimal{}, Ok;
      if (Abs1(v) > One) return EvalFailure::Domain;
      Sq(v, s);
      if ((st = RoundAtn(-d / std::sqrt(dbl(One - s)), t)) != Ok) return st;
      return Add(t, HalfPi, out);
    // The inverses of sec and cosec on |v| >= 1, through the arctangent of
    // 1 / sqr(v² - 1), in the style of arcsin and arccos.
    case Fn::ArcSec:
      if (v == One) return out = FixedDecimal{}, Ok;
      if (v == -One) return out = Pi, Ok;
      if (Abs1(v) < One) return EvalFailure::Domain;
      if ((st = Sq(v, s)) != Ok) return st;
      if ((st = RoundAtn(v.Sgn() / std::sqrt(dbl(s - One)), t)) != Ok) return st;
      return Sub(HalfPi, t, out);
    case Fn::ArcCosec:
      if (v == One) return out = HalfPi, Ok;
      if (v == -One) return out = -HalfPi, Ok;
      if (Abs1(v) < One) return EvalFailure::Domain;
      if ((st = Sq(v, s)) != Ok) return st;
      return RoundAtn(v.Sgn() / std::sqrt(dbl(s - One)), out);
    case Fn::ArcCotan:
      if ((st = RoundAtn(d, t)) != Ok) return st;
      return Sub(HalfPi, t, out);

    case Fn::HSin:
      if ((st = ExpPair(v, ep, en)) != Ok) return st;
      return Round((ep - en) / 2.0, out);
    case Fn::HCos:
      if ((st = ExpPair(v, ep, en)) != Ok) return st;
      return Round((ep + en) / 2.0, out);
    case Fn::HTan:
      if ((st = ExpPair(v, ep, en)) != Ok) return st;
      return Round((ep - en) / (en + ep), out);
    case Fn::HSec:
      if ((st = ExpPair(v, ep, en)) != Ok) return st;
      return Round(2.0 / (en + ep), out);
    case Fn::HCosec:
      if (v.Raw() == 0) return EvalFailure::DivisionByZero;
      if ((st = ExpPair(v, ep, en)) != Ok) return st;
      return Round(2.0 / (ep - en), out);
    case Fn::HCotan:
      if (v.Raw() == 0) return EvalFailure::DivisionByZero;
      if ((st = ExpPair(v, ep, en)) != Ok) return st;
      return Round((ep + en) / (ep - en), out);

    case Fn::HArcSin:
      if ((st = Sq(v, s)) != Ok || (st = Add(s, One, s)) != Ok) return st;
      if ((st = Round(std::sqrt(dbl(s)), t)) != Ok || (st = Add(v, t, t)) != Ok) return st;
      if (t.Raw() <= 0) return EvalFailure::Domain;
      return Round(std::log(dbl(t)), out);
    case Fn::HArcCos:
      if (v < One) return EvalFailure::Domain;
      if ((st = Sq(v, s)) != Ok) return st;
      if ((st = Round(std::sqrt(dbl(s - One)), t)) != Ok || (st = Add(v, t, t)) != Ok) return st;
      return Round(std::log(dbl(t)), out);
    case Fn::HArcTan:
      if (Abs1(v) >= One) return EvalFailure::Domain;
      return Round(std::log(dbl(One + v) / dbl(One - v)) / 2.0, out);
    case Fn::HArcSec:
      if (Abs1(v) > One || v.Raw() <= 0) return EvalFailure::Domain;
      Sq(v, s);
      return Round(std::log((std::sqrt(dbl(One - s)) + 1.0) / d), out);
    case Fn::HArcCosec:
      if (v.Raw() == 0) return EvalFailure::DivisionByZero;
      if ((st = Sq(v, s)) != Ok || (st = Add(s, One, s)) != Ok) return st;
      return Round(std::log((v.Sgn() * std::sqrt(dbl(s)) + 1.0) / d), out);
    case Fn::HArcCotan:
      if (Abs1(v) <= One) return EvalFailure::Domain;
      if ((st = Add(v, One, s)) != Ok || (st = Sub(v, One, t)) != Ok) return st;
      return Round(std::log(dbl(s) / dbl(t)) / 2.0, out);

    case Fn::Abs: return v.TryAbs(out) ? Ok : EvalFailure::Overflow;
    case Fn::Int: return v.TryInt(out) ? Ok : EvalFailure::Overflow;
    case Fn::Fix: return out = v.Fix(), Ok;
    case Fn::Sgn: return out = FixedDecimal::FromLong(v.Sgn()), Ok;
    case Fn::Exp:
      if (!Exp(d, ep)) return EvalFailure::Overflow;
      return Round(ep, out);
    case Fn::Ln:
      if (v.Raw() <= 0) return EvalFailure::Domain;
      return Round(std::log(d), out);
    case Fn::Lg:
      if (v.Raw() <= 0) return EvalFailure::Domain;
      return Round(std::log(d) / Ln10, out);
    case Fn::Sqr:
      if (v.Raw() < 0) return EvalFailure::Domain;
      return Round(std::sqrt(d), out);
    case Fn::Radians:
      if ((st = Mul(v, Pi, t)) != Ok) return st;
      return Round(dbl(t) / 180.0, out);
    case Fn::Degrees:
      if (!FixedDecimal::TryMulLong(v, 180, t)) return EvalFailure::Overflow;
      return Round(dbl(t) / dbl(Pi), out);

    case Fn::Min:
    case Fn::Max:
    case Fn::Mod:
    case Fn::Log: break;
  }
  return EvalFailure::NotCompiled;
}

}  // namespace evalmath
}  // namespace curvix
