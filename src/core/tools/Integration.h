// The definite integral of a function (or of its absolute value) over
// [a, b] by the trapezoidal rule: samples a, b, then a + h, a + 2h, ... below
// b, the last trapezoid counted with the full width h.
#pragma once

#include <string>

#include "number/FixedDecimal.h"
#include "tools/RunProgress.h"

namespace curvix {

class clsExpression;

struct Integral {
  enum class Outcome { Value, Error, Cancelled };
  Outcome Result = Outcome::Value;
  FixedDecimal Value;  // when Result is Value
};

// Error as soon as one sample cannot be evaluated; Cancelled when progress
// abandoned the run. Throws RuntimeFailure (Overflow) when the sum, a doubled
// value, |v|, x + h or the product S × h leaves the number type, and
// (Invalid procedure call) for h <= 0. progress gets the ten-thousandths
// covered out of b - a, about every 65536 samples.
Integral IntegrateGraph(const clsExpression& f, FixedDecimal a, FixedDecimal b, FixedDecimal h,
                        bool absolute, const RunProgress& progress = {});

// What the result box shows: FormatFixed of the value, or "Error"; "" for a
// cancelled run, whose box keeps the text it had.
std::string IntegralText(const Integral& integral);

}  // namespace curvix
