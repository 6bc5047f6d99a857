// The extrema scan. Equal values of neighbouring scan points form one level
// (a flat top at four decimals, or a plateau); a level higher than the levels
// on both sides is a maximum's bracket, lower than both a minimum's. A failed
// evaluation or a jump of gap or more breaks the chain of levels, so no
// bracket reaches across it.
//
// Like the zero search this is a hot loop over up to 10^12 points: the values
// come a block at a time (ScanAhead), and nothing per point allocates, calls
// through std::function or throws.
#include "tools/Extrema.h"

#include "expr/Derivative.h"
#include "expr/clsExpression.h"
#include "number/NumberText.h"
#include "platform/RuntimeFailure.h"
#include "platform/VectorState.h"
#include "tools/GridScan.h"
#include "tools/ScanAhead.h"

namespace curvix {

std::string ExtremumLine(const Extremum& e) {
  return std::string(e.Kind == Turn::Max ? "max" : "min") + " at x = " + FormatFixed(e.X) +
         ", y = " + FormatFixed(e.Y);
}

bool FindExtrema(const clsExpression& f, int32_t gap, FixedDecimal Min, FixedDecimal Max,
                 FixedDecimal step, const std::function<void(const Extremum&)>& found,
                 const RunProgress& progress, FixedDecimal* stoppedAt) {
  if (step <= FixedDecimal{} || Min >= Max) throw InvalidCall();
  ResetVectorState();
  const FixedDecimal maxJump = FixedDecimal::FromLong(gap);
  const gridscan::ProgressScale scale = gridscan::ScaleFor(Min, Max);
  const int64_t total = scale.Of(Min, Max);
  int32_t untilReport = gridscan::PointsPerReport;

  ScanAhead scan(f, step, Max);
  // The slope places a turn within the stretch of equal rounded values; a
  // function whose derivative cannot be formed keeps the stretch's middle.
  clsExpression slope;
  bool haveSlope = false;
  if (std::string text; !DeriveFunction(f, 1, text)) {
    slope.Expression = text;
    slope.Variables = f.Variables;
    haveSlope = !slope.Build();
  }

  // The level the scan is on (its value, first and last scan point) and the
  // one before it, when no failure or jump lies between them.
  bool haveLevel = false, haveBefore = false;
  FixedDecimal levelY, levelFirst, levelLast, beforeY, beforeX;

  FixedDecimal x = Min;
  for (;;) {
    if (--untilReport <= 0) [[unlikely]] {
      untilReport = gridscan::PointsPerReport;
      if (progress && !progress(scale.Of(Min, x), total)) {
        if (stoppedAt != nullptr) *stoppedAt = x;
        return false;
      }
    }
    int32_t status;
    const FixedDecimal y = scan.At(x, status);
    if (status == 1) {
      haveLevel = haveBefore = false;
    } else if (!haveLevel) {
      haveLevel = true;
      levelY = y;
      levelFirst = levelLast = x;
    } else if (y == levelY) {
      levelLast = x;
    } else if (gridscan::IsJump(levelY, y, maxJump)) [[unlikely]] {
      haveBefore = false;
      levelY = y;
      levelFirst = levelLast = x;
    } else {
      if (haveBefore) {
        const bool isMax = levelY > beforeY && levelY > y;
        const bool isMin = levelY < beforeY && levelY < y;
        if (isMax || isMin) [[unlikely]] {
          Extremum e;
          e.Kind = isMax ? Turn::Max : Turn::Min;
          TurningPoint p;
          int32_t evaluations = 0;
          if (RefineTurningPoint(f, e.Kind, maxJump, beforeX, levelFirst, x, levelY, p,
                                 evaluations, haveSlope ? &slope : nullptr)) {
            e.X = p.X;
            e.Y = p.Y;
            found(e);
          }
          untilReport -= evaluations;
        }
      }
      haveBefore = true;
      beforeY = levelY;
      beforeX = levelLast;
      levelY = y;
      levelFirst = levelLast = x;
    }
    if (x >= Max) break;
    x = gridscan::NextClamped(x, step, Max);
  }
  return true;
}

}  // namespace curvix
