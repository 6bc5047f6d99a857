// The trapezoidal integral of a function, or of its absolute value, over
// [a, b] in steps of h: the hot loop is one value, one exact doubling and
// one exact addition per sample, with a progress report now and then. The
// values come a block at a time (ScanAhead). The loop is made once for each
// value of the absolute flag, and its failures leave it through one cold
// call, so it stays a few instructions around the values.
#include "tools/Integration.h"

#include <cstdint>
#include <limits>

#include "number/HotInline.h"
#include "expr/clsExpression.h"
#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"
#include "platform/VectorState.h"
#include "tools/ScanAhead.h"

namespace curvix {

namespace {

// Samples between two progress reports (see the zero search).
constexpr int32_t PointsPerReport = 65536;

[[noreturn]] [[gnu::noinline, gnu::cold]] void ThrowOverflow() { throw Overflow(); }

CURVIX_HOT_INLINE FixedDecimal Value(const clsExpression& f, FixedDecimal x, int32_t& status) {
  return f.EvalFn(x, status);
}
CURVIX_HOT_INLINE FixedDecimal Value(ScanAhead& f, FixedDecimal x, int32_t& status) {
  return f.At(x, status);
}

// f(x), or |f(x)|; false when the evaluation failed. |most negative value|
// leaves the number type.
template <bool Absolute, typename F>
CURVIX_HOT_INLINE bool Sample(F& f, FixedDecimal x, FixedDecimal& v) {
  int32_t status;
  v = Value(f, x, status);
  if (status == 1) return false;
  if constexpr (Absolute) {
    if (!v.TryAbs(v)) ThrowOverflow();
  }
  return true;
}

// Ten-thousandths from from to to, shifted right by shift so that any width
// fits.
int64_t Distance(FixedDecimal from, FixedDecimal to, int shift) {
  return static_cast<int64_t>(
      (static_cast<uint64_t>(to.Raw()) - static_cast<uint64_t>(from.Raw())) >> shift);
}

template <bool Absolute>
Integral Integrate(const clsExpression& f, FixedDecimal a, FixedDecimal b, FixedDecimal h,
                   const RunProgress& progress) {
  Integral result;
  result.Result = Integral::Outcome::Error;

  FixedDecimal sum, v;
  if (!Sample<Absolute>(f, a, sum)) return result;
  if (!Sample<Absolute>(f, b, v)) return result;
  if (!FixedDecimal::TryAdd(sum, v, sum)) ThrowOverflow();

  // Progress in ten-thousandths covered, halved until the width fits.
  int shift = 0;
  for (uint64_t d = static_cast<uint64_t>(b.Raw()) - static_cast<uint64_t>(a.Raw());
       d > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()); d >>= 1) {
    ++shift;
  }
  const int64_t total = b > a ? Distance(a, b, shift) : 0;
  int32_t untilReport = PointsPerReport;

  // The inner samples, evaluated a block at a time.
  ScanAhead inner(f, h, b);
  FixedDecimal x = a;
  for (;;) {
    if (!FixedDecimal::TryAdd(x, h, x)) ThrowOverflow();
    if (x >= b) break;
    if (--untilReport == 0) [[unlikely]] {
      untilReport = PointsPerReport;
      if (progress && !progress(Distance(a, x, shift), total)) {
        result.Result = Integral::Outcome::Cancelled;
        return result;
      }
    }
    if (!Sample<Absolute>(inner, x, v)) return result;
    // Inner samples count twice; the doubling is exact.
    if (!FixedDecimal::TryMulLong(v, 2, v) || !FixedDecimal::TryAdd(sum, v, sum)) ThrowOverflow();
  }

  // S × h rounded to a ten-thousandth, then halved in double.
  FixedDecimal product;
  if (!FixedDecimal::TryMul(sum, h, product)) ThrowOverflow();
  result.Value = FixedDecimal::FromDouble(product.ToDouble() / 2);
  result.Result = Integral::Outcome::Value;
  return result;
}

}  // namespace

Integral IntegrateGraph(const clsExpression& f, FixedDecimal a, FixedDecimal b, FixedDecimal h,
                        bool absolute, const RunProgress& progress) {
  // A step that does not move x would sum for ever.
  if (h <= FixedDecimal{}) throw InvalidCall();
  // A window system may have left the vector registers in the slow state.
  ResetVectorState();
  return absolute ? Integrate<true>(f, a, b, h, progress) : Integrate<false>(f, a, b, h, progress);
}

std::string IntegralText(const Integral& integral) {
  switch (integral.Result) {
    case Integral::Outcome::Value: return FormatFixed(integral.Value);
    case Integral::Outcome::Error: return "Error";
    case Integral::Outcome::Cancelled: break;
  }
  return {};
}

}  // namespace curvix
