// The local maxima and minima of a function on [Min, Max]: a scan in equal
// steps that brackets every turn of the values between neighbouring scan
// points, each turn located on the 0.0001 grid (TurningPoint.h).
//
// What is listed:
// - a turn inside the interval: the values rise and then fall (a maximum) or
//   fall and then rise (a minimum) between scan points. Its x is the middle of
//   the stretch where the function has its extreme value to four decimals, its
//   y that value: x^2 gives "min at x = 0, y = 0", sin(x) "max at x = 1.5708".
// - a plateau between a rise and a fall (or a fall and a rise) is one
//   maximum (minimum) at the middle of the plateau. A flat stretch between a
//   rise and a further rise is no turn, and a constant has no extrema.
// - the ends of the interval are never listed, even where the function is
//   highest or lowest there: on [pi/2, 5] sin(x) has only its minimum at 4.7124.
//   A turn less than one step inside an end may not show in the scan.
// - a pole or a jump is never an extremum: a bracket whose scan points fail,
//   or whose neighbouring values jump by gap or more, is passed over, and so
//   is a turn whose search closes in on a point that fails or on a jump of gap
//   or more between neighbouring grid points (as at the poles of 1/x^2 and
//   tan(x)), or whose values grow towards it from both sides as a pole's do,
//   whatever the gap (TurningPoint.h says how that is told). A jump smaller
//   than gap counts as a steep stretch of the curve, as it does in Analyze.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "number/FixedDecimal.h"
#include "tools/RunProgress.h"
#include "tools/TurningPoint.h"

namespace curvix {

class clsExpression;

struct Extremum {
  Turn Kind = Turn::Max;
  FixedDecimal X, Y;
};

// "max at x = 1.5708, y = 1" or "min at x = ..., y = ...".
std::string ExtremumLine(const Extremum& e);
// The single line of a run that found none.
inline constexpr const char* NoExtremaLine = "No extrema found";

// Scans Min, Min + step, ... and Max itself as the last scan point, calling
// found for each extremum in increasing order of x. Returns false when
// progress abandoned the run; stoppedAt, when given, then receives the scan
// point the run stood at: every extremum whose bracket closed below it was
// reported, a turn in the last step or two before it may not be. progress
// gets the ten-thousandths covered out of Max - Min, about every 65536
// evaluations. A step <= 0 or Min >= Max throws Invalid procedure call;
// nothing else throws (a difference too large for the number type is a jump).
bool FindExtrema(const clsExpression& f, int32_t gap, FixedDecimal Min, FixedDecimal Max,
                 FixedDecimal step, const std::function<void(const Extremum&)>& found,
                 const RunProgress& progress = {}, FixedDecimal* stoppedAt = nullptr);

}  // namespace curvix
