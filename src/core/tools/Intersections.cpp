// The meeting points of two functions. The sign of f - g is taken by
// comparing the two values, so it is right even where their difference is
// beyond the number type; only the jump test needs the difference itself.
#include "tools/Intersections.h"

#include "expr/clsExpression.h"
#include "number/NumberText.h"
#include "platform/RuntimeFailure.h"
#include "platform/VectorState.h"
#include "tools/GridScan.h"
#include "tools/ScanAhead.h"

namespace curvix {

namespace {

int Side(FixedDecimal fy, FixedDecimal gy) { return (fy > gy) - (fy < gy); }

// Bisection of [a, b] on the grid, where f - g has the sign sa at a and the
// other at b. True with the meeting point; false when a midpoint fails.
bool Bisect(const clsExpression& f, const clsExpression& g, int64_t a, int64_t b, int sa,
            Intersection& out, int32_t& evaluations) {
  for (;;) {
    const int64_t mid = gridscan::MidRaw(a, b);
    const FixedDecimal x = FixedDecimal::FromRaw(mid);
    int32_t sf = 0, sg = 0;
    const FixedDecimal fy = f.EvalFn(x, sf);
    const FixedDecimal gy = g.EvalFn(x, sg);
    evaluations += 2;
    if (sf == 1 || sg == 1) return false;
    const int side = Side(fy, gy);
    if (side == 0 || static_cast<uint64_t>(b) - static_cast<uint64_t>(a) <= 1) {
      out.X = x;
      out.Y = fy;
      return true;
    }
    (side == sa ? a : b) = mid;
  }
}

}  // namespace

std::string IntersectionLine(const Intersection& i) {
  return "x = " + FormatFixed(i.X) + ", y = " + FormatFixed(i.Y);
}

bool FindIntersections(const clsExpression& f, const clsExpression& g, int32_t gap,
                       FixedDecimal Min, FixedDecimal Max, FixedDecimal step,
                       const std::function<void(const Intersection&)>& found,
                       const RunProgress& progress, FixedDecimal* stoppedAt) {
  if (step <= FixedDecimal{} || Min >= Max) throw InvalidCall();
  ResetVectorState();
  const FixedDecimal maxJump = FixedDecimal::FromLong(gap);
  const gridscan::ProgressScale scale = gridscan::ScaleFor(Min, Max);
  const int64_t total = scale.Of(Min, Max);
  int32_t untilReport = gridscan::PointsPerReport;

  ScanAhead scanF(f, step, Max);
  ScanAhead scanG(g, step, Max);

  // Consecutive scan points where the values are equal: one meeting point,
  // told once the stretch ends.
  bool inStretch = false;
  FixedDecimal stretchFirst, stretchLast;
  const auto closeStretch = [&] {
    inStretch = false;
    const int64_t points = (stretchLast.Raw() - stretchFirst.Raw()) / step.Raw() + 1;
    const FixedDecimal x =
        FixedDecimal::FromRaw(stretchFirst.Raw() + (points - 1) / 2 * step.Raw());
    int32_t status = 0;
    found({x, f.EvalFn(x, status)});
  };

  FixedDecimal x = Min;
  for (;;) {
    if (--untilReport <= 0) [[unlikely]] {
      untilReport = gridscan::PointsPerReport;
      if (progress && !progress(scale.Of(Min, x), total)) {
        // A stretch that was not told is looked at again from its start.
        if (stoppedAt != nullptr) *stoppedAt = inStretch ? stretchFirst : x;
        return false;
      }
    }
    int32_t sf1, sg1;
    const FixedDecimal f1 = scanF.At(x, sf1);
    const FixedDecimal g1 = scanG.At(x, sg1);
    const bool equal = sf1 != 1 && sg1 != 1 && f1 == g1;
    if (equal) [[unlikely]] {
      if (!inStretch) stretchFirst = x;
      inStretch = true;
      stretchLast = x;
    } else if (inStretch) [[unlikely]] {
      closeStretch();
    }
    if (x >= Max) break;
    const FixedDecimal next = gridscan::NextClamped(x, step, Max);
    if (!equal && sf1 != 1 && sg1 != 1) {
      int32_t sf2, sg2;
      const FixedDecimal f2 = scanF.At(next, sf2);
      const FixedDecimal g2 = scanG.At(next, sg2);
      const int s1 = Side(f1, g1);
      // Equal values at next are listed when next is the scan point.
      if (sf2 != 1 && sg2 != 1 && Side(f2, g2) == -s1) [[unlikely]] {
        FixedDecimal d1, d2;
        const bool jump = !FixedDecimal::TrySub(f1, g1, d1) || !FixedDecimal::TrySub(f2, g2, d2) ||
                          gridscan::IsJump(d1, d2, maxJump);
        if (!jump) {
          Intersection meet;
          int32_t evaluations = 0;
          if (Bisect(f, g, x.Raw(), next.Raw(), s1, meet, evaluations)) found(meet);
          untilReport -= evaluations;
        }
      }
    }
    x = next;
  }
  if (inStretch) closeStretch();
  return true;
}

}  // namespace curvix
