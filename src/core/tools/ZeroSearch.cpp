// The zero search: a scan of [Min, Max] in equal steps and a bisection of
// every sign change between neighbouring scan points.
//
// The scan is the hot loop of a run that may visit 10^12 points, so it calls
// nothing through std::function per point, never allocates and never throws
// unless the number type overflows. The scan points are evaluated a block at
// a time ahead of the scan (ScanAhead), so f(next) is there again as f(x) of
// the following point: evaluating is a pure function of x for a fixed
// expression, so neither changes a single result.
#include "tools/ZeroSearch.h"

#include <limits>

#include "expr/clsExpression.h"
#include "platform/RuntimeFailure.h"
#include "platform/VectorState.h"
#include "tools/ScanAhead.h"

namespace curvix {

namespace {

// Evaluations between two progress reports: a few milliseconds of work for
// the fastest functions, so a Cancel answers at once. A scan point counts
// one, a bisection its own evaluations.
constexpr int32_t PointsPerReport = 65536;

constexpr FixedDecimal Unit = FixedDecimal::FromRaw(1);

[[noreturn]] [[gnu::noinline, gnu::cold]] void ThrowOverflow() { throw Overflow(); }

FixedDecimal CheckedAdd(FixedDecimal a, FixedDecimal b) {
  FixedDecimal r;
  if (!FixedDecimal::TryAdd(a, b, r)) ThrowOverflow();
  return r;
}

FixedDecimal CheckedSub(FixedDecimal a, FixedDecimal b) {
  FixedDecimal r;
  if (!FixedDecimal::TrySub(a, b, r)) ThrowOverflow();
  return r;
}

FixedDecimal CheckedAbs(FixedDecimal a) {
  FixedDecimal r;
  if (!a.TryAbs(r)) ThrowOverflow();
  return r;
}

// (a + b) / 2: the exact sum, halved in double and rounded half to even.
// Where doubles are too coarse to tell a + 1 from a (beyond about 9 * 10^11),
// that midpoint can fall on or outside an end of the bracket, and the
// bisection would never end; the exact midpoint of the raw values, rounded
// down, is taken there instead. Below that size the two never differ.
FixedDecimal Midpoint(FixedDecimal a, FixedDecimal b) {
  const FixedDecimal sum = CheckedAdd(a, b);
  const FixedDecimal lo = a < b ? a : b;
  const FixedDecimal hi = a < b ? b : a;
  const uint64_t width = static_cast<uint64_t>(hi.Raw()) - static_cast<uint64_t>(lo.Raw());
  FixedDecimal mid;
  if (FixedDecimal::TryFromDouble(sum.ToDouble() / 2, mid)) {
    // A bracket of one unit ends the bisection, and its midpoint may be
    // either end; a wider one must shrink.
    if (width <= 1 ? (lo <= mid && mid <= hi) : (lo < mid && mid < hi)) return mid;
  }
  return FixedDecimal::FromRaw(lo.Raw() + static_cast<int64_t>(width / 2));
}

// Distance between two raw values as a non-negative count that fits int64
// (halved while it does not), for progress reports.
struct ProgressScale {
  int shift = 0;
  int64_t Of(FixedDecimal from, FixedDecimal to) const {
    return static_cast<int64_t>((static_cast<uint64_t>(to.Raw()) -
                                 static_cast<uint64_t>(from.Raw())) >> shift);
  }
};

ProgressScale ScaleFor(FixedDecimal from, FixedDecimal to) {
  ProgressScale scale;
  uint64_t d = static_cast<uint64_t>(to.Raw()) - static_cast<uint64_t>(from.Raw());
  while (d > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    d >>= 1;
    ++scale.shift;
  }
  return scale;
}

// The bisection; evaluations counts the evaluations it made, so the scan can
// weigh a long bisection in its progress reports.
bool Bisect(const clsExpression& f, FixedDecimal& a, FixedDecimal& b, FixedDecimal& z,
            int32_t& evaluations) {
  int32_t status = 0;
  FixedDecimal mid;
  for (;;) {
    mid = Midpoint(a, b);
    const FixedDecimal ym = f.EvalFn(mid, status);
    ++evaluations;
    // A failed evaluation gives 0 as well and ends the halving here.
    if (CheckedAbs(CheckedSub(b, a)) <= Unit || ym == FixedDecimal{}) break;
    int32_t ignored = 0;
    const int sa = f.EvalFn(a, ignored).Sgn();
    ++evaluations;
    if (sa != ym.Sgn()) {
      b = mid;
    } else {
      a = mid;
    }
  }
  if (status == 1) return false;
  z = mid;
  return true;
}

}  // namespace

bool RefineZero(const clsExpression& f, FixedDecimal& a, FixedDecimal& b, FixedDecimal& z) {
  int32_t evaluations = 0;
  return Bisect(f, a, b, z, evaluations);
}

bool FindZeroes(const clsExpression& f, int32_t gap, FixedDecimal Min, FixedDecimal Max,
                FixedDecimal step, const std::function<void(FixedDecimal)>& found,
                const RunProgress& progress, FixedDecimal* stoppedAt) {
  // A step that does not move x would scan for ever.
  if (step <= FixedDecimal{}) throw InvalidCall();
  // A window system may have left the vector registers in the slow state.
  ResetVectorState();
  const FixedDecimal maxJump = FixedDecimal::FromLong(gap);
  const ProgressScale scale = ScaleFor(Min, Max);
  const int64_t total = scale.Of(Min, Max);
  int32_t untilReport = PointsPerReport;

  // f at the scan points, evaluated a block at a time; f(next) is then also
  // f(x) of the following point.
  ScanAhead scan(f, step, Max);

  FixedDecimal x = Min;
  while (x < Max) {
    if (--untilReport <= 0) [[unlikely]] {
      untilReport = PointsPerReport;
      if (progress && !progress(scale.Of(Min, x), total)) {
        if (stoppedAt != nullptr) *stoppedAt = x;
        return false;
      }
    }
    FixedDecimal next;
    if (!FixedDecimal::TryAdd(x, step, next)) ThrowOverflow();

    int32_t s1;
    const FixedDecimal y1 = scan.At(x, s1);

    if (s1 == 1) {
      // Nothing can be said about this subinterval.
    } else if (y1 == FixedDecimal{}) {
      found(x);
    } else {
      int32_t s2;
      const FixedDecimal y2 = scan.At(next, s2);
      // An exact zero at next is listed when next is the scan point.
      if (s2 != 1 && y2 != FixedDecimal{} && y1.Sgn() != y2.Sgn()) {
        // A jump of gap or more across the sign change is a discontinuity
        // (a pole of tan or 1/x), not a zero.
        if (CheckedAbs(CheckedSub(y1, y2)) < maxJump) {
          FixedDecimal a = x;
          FixedDecimal z;
          // The scan goes on from where the bisection left b.
          int32_t evaluations = 0;
          if (Bisect(f, a, next, z, evaluations)) found(z);
          untilReport -= evaluations;
        }
      }
    }
    x = next;
  }
  return true;
}

}  // namespace curvix
