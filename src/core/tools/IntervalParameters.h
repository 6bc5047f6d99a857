// The parameter boxes that Analyze and Integrate share: Min, Max, and either a
// precision (the step itself) or a number of steps, all as typed texts. The
// checks run in a fixed order and stop at the first failure; the boxes are
// rewritten with the values actually used as the checks pass them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "number/FixedDecimal.h"
#include "platform/UserError.h"

namespace curvix {

struct IntervalTexts {
  std::string Min = "-10";
  std::string Max = "10";
  std::string Precision = "0.05";
  std::string Steps = "200";
  bool PrecisionMode = true;  // false: the steps mode
};

// The box a failed check puts the focus on (its whole text selected).
enum class IntervalBox { None, Min, Max, Precision, Steps };

struct IntervalCheck {
  bool Passed = false;
  IntervalBox Focus = IntervalBox::None;  // after a failed check
  FixedDecimal Min, Max, Step;           // when passed
  std::optional<UserError> Error;        // why it failed
};

// Min, then Max, parsed; Min < Max; the Min and Max texts rewritten with
// FormatFixed; then the precision (0 < Precision < Max - Min, rewritten) or
// the steps (1 to 10000, rewritten with FormatLong; the step is (Max - Min) /
// Steps in double, rounded half to even, and must not be 0). A failed check
// returns its warning and names the box to focus. A text that is not a
// number, or out of range, throws the RuntimeFailure of ParseFixed or
// ParseLong: texts then hold the rewrites made before it. An interval wider
// than the number type (Max - Min out of range) throws Overflow once Min and
// Max are rewritten.
//
// rewritten, when given, is told the texts each time a rewrite is made (Min
// and Max together, then the precision or the steps), before any later check
// fails: the boxes show the values read by the time its warning is seen.
IntervalCheck CheckIntervalParameters(IntervalTexts& texts,
                                      const std::function<void(const IntervalTexts&)>& rewritten = {});

}  // namespace curvix
