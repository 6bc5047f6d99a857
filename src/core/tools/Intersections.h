// Where two functions meet on [Min, Max]: the zeroes of f - g, found as
// Analyze finds zeroes. The scan goes from Min in equal steps with Max itself
// as the last scan point; a scan point where f and g are equal is a meeting
// point (a stretch of neighbouring scan points where they are equal is one,
// at its middle scan point, the lower of two: with small steps the values
// agree to four decimals at a few points around a crossing, and functions
// that coincide over a stretch meet once), and a change of sign of f - g
// between neighbouring scan points is
// narrowed by bisection down to 0.0001, unless f - g jumps there by gap or
// more (a pole or a step of either function, not a meeting point). A point
// where either function fails is a failure of the difference: it contributes
// nothing and suppresses the test of its subintervals, and a bisection whose
// last midpoint fails drops its candidate. Unlike Analyze's, the scan stays
// on the grid Min + k * step after a bisection, and a meeting point exactly at
// Max is listed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "number/FixedDecimal.h"
#include "tools/RunProgress.h"

namespace curvix {

class clsExpression;

struct Intersection {
  FixedDecimal X;
  FixedDecimal Y;  // f(X), the value of the first function there
};

// "x = 0.7854, y = 0.7071".
std::string IntersectionLine(const Intersection& i);
inline constexpr const char* NoIntersectionsLine = "No intersections found";

// Calls found for each meeting point in increasing order of x. Returns false
// when progress abandoned the run; stoppedAt, when given, then receives the
// scan point it stood at (or the start of a stretch of equal values that
// reaches it): every meeting point below it was reported, nothing from it on,
// and a run from it lists the rest. progress gets the ten-thousandths covered out of
// Max - Min, about every 65536 scan points. A step <= 0 or Min >= Max throws
// Invalid procedure call; nothing else throws (a difference too large for the
// number type is a jump).
bool FindIntersections(const clsExpression& f, const clsExpression& g, int32_t gap,
                       FixedDecimal Min, FixedDecimal Max, FixedDecimal step,
                       const std::function<void(const Intersection&)>& found,
                       const RunProgress& progress = {}, FixedDecimal* stoppedAt = nullptr);

}  // namespace curvix
