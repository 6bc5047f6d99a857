// Where a function turns between three points of the 0.0001 grid: the search
// behind the extrema and behind Analyze's touching roots. Golden-section
// search on the grid finds the extreme value; bisections then find where that
// value begins and ends, and the turning point is the middle of that stretch,
// or, given the slope, where the slope changes sign. Values are
// ten-thousandths, so a smooth top is flat over a few grid points (sin(x) is 1
// from 1.5608 to 1.5808): its middle is near the true top, which the first
// point of the stretch is not. A real plateau gives its middle.
#pragma once

#include <cstdint>

#include "number/FixedDecimal.h"

namespace curvix {

class clsExpression;

enum class Turn { Max, Min };

struct TurningPoint {
  FixedDecimal X;  // the middle of the stretch with the extreme value
  FixedDecimal Y;  // that value
};

// a < b < c on the grid; f(b) = yb is above both f(a) and f(c) for a Max,
// below both for a Min; all three evaluate. False when the turn is no
// turning point of the function but a pole or a jump: an evaluation inside
// (a, c) failed, the grid point next to the extreme stretch on either side
// fails or lies maxJump or more away from the extreme value (the search closed
// in on a point that cannot be evaluated or on a jump between two grid
// points), or the values level off away from the stretch on both sides (a
// pole, whatever its size: halfway to the bracket's end they lie nearly as far
// below the top as at the end, where a turning point's lie two to four times
// closer).
// evaluations is increased by the
// evaluations made, for progress reports. Never throws.
//
// slope, when given, is f's derivative: the turn is then the grid point of
// (a, c) where the slope changes sign, with f's value there, which the
// stretch's middle misses when the rounding of f's values is lopsided
// (x^3/10 - x's minimum would be 1.8262, not 1.8257). A slope that fails or
// does not change sign there, or a value there beyond rounding of the top,
// leaves the middle.
bool RefineTurningPoint(const clsExpression& f, Turn turn, FixedDecimal maxJump, FixedDecimal a,
                        FixedDecimal b, FixedDecimal c, FixedDecimal yb, TurningPoint& out,
                        int32_t& evaluations, const clsExpression* slope = nullptr);

}  // namespace curvix
