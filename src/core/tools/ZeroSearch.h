// The zeroes of a function on [Min, Max]: a scan in equal steps that lists
// every scan point where the value is exactly 0 and narrows every sign change
// between neighbouring scan points by bisection down to 0.0001. A sign change
// whose jump is the gap or more is a discontinuity, not a zero.
#pragma once

#include <cstdint>
#include <functional>

#include "number/FixedDecimal.h"
#include "tools/RunProgress.h"

namespace curvix {

class clsExpression;

// Bisection of [a, b], where f(a) and f(b) have opposite signs and neither is
// 0. a and b are moved in place; true with the zero in z, false when the
// last midpoint could not be evaluated. Throws RuntimeFailure (Overflow) when
// the number type overflows.
bool RefineZero(const clsExpression& f, FixedDecimal& a, FixedDecimal& b, FixedDecimal& z);

// Scans from Min while x < Max, calling found(z) for each zero in increasing
// order (a zero in the last subinterval is reported even past Max); after a
// refined zero the scan goes on from the bisection's final b. Returns false
// when progress abandoned the run (the zeroes found so far were reported);
// stoppedAt, when given, then receives the scan point the run stood at: every
// zero below it was reported, nothing from it on was looked at.
// Throws RuntimeFailure (Overflow) when a difference of values, x + step or a
// bisection's a + b overflows; the zeroes found before it were reported. A
// step <= 0 throws Invalid procedure call. progress gets the ten-thousandths
// covered out of Max - Min, about every 65536 scan points.
bool FindZeroes(const clsExpression& f, int32_t gap, FixedDecimal Min, FixedDecimal Max,
                FixedDecimal step, const std::function<void(FixedDecimal)>& found,
                const RunProgress& progress = {}, FixedDecimal* stoppedAt = nullptr);

}  // namespace curvix
