/*
 * Completes the arithmetic with the 128-bit product TryMul falls back on and the throwing
 * operations, which run their Try forms and turn false into Overflow, so both share rounding and
 * limits.
 */
#include "number/FixedDecimal.h"

#include "platform/RuntimeFailure.h"

namespace curvix {

// The rare product whose exact value needs more than 64 bits before scaling.
bool FixedDecimal::TryMulWide(FixedDecimal a, FixedDecimal b, FixedDecimal& out) {
  // The cast must precede the multiplication: 1000000 times 1000000 is raw 10^10 times 10^10, too
  // big for 64 bits, yet the scaled 10^16 fits.
  const Int128 q = DivScaleHalfEven(static_cast<Int128>(a.raw_) * b.raw_);
  if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min()) {
    return false;
  }
  out.raw_ = static_cast<int64_t>(q);
  return true;
}

namespace {
template <typename F>
FixedDecimal OrOverflow(F&& attempt) {
  FixedDecimal r;
  if (!attempt(r)) throw Overflow();
  return r;
}
}  // namespace

FixedDecimal FixedDecimal::FromDouble(double value) {
  return OrOverflow([&](FixedDecimal& r) { return TryFromDouble(value, r); });
}

// Ties go to even, so 2.5 gives 2.
int32_t FixedDecimal::ToLong() const {
  int32_t r;
  if (!TryToLong(r)) throw Overflow();
  return r;
}

FixedDecimal FixedDecimal::operator+(FixedDecimal b) const {
  return OrOverflow([&](FixedDecimal& r) { return TryAdd(*this, b, r); });
}

FixedDecimal FixedDecimal::operator-(FixedDecimal b) const {
  return OrOverflow([&](FixedDecimal& r) { return TrySub(*this, b, r); });
}

FixedDecimal FixedDecimal::operator-() const {
  return OrOverflow([&](FixedDecimal& r) { return TryNeg(*this, r); });
}

FixedDecimal FixedDecimal::operator*(FixedDecimal b) const {
  return OrOverflow([&](FixedDecimal& r) { return TryMul(*this, b, r); });
}

FixedDecimal FixedDecimal::Abs() const {
  return OrOverflow([&](FixedDecimal& r) { return TryAbs(r); });
}

// Rounds toward negative infinity, unlike Fix: raw -25000 (-2.5) becomes -30000 (-3).
FixedDecimal FixedDecimal::Int() const {
  return OrOverflow([&](FixedDecimal& r) { return TryInt(r); });
}

}  // namespace curvix
