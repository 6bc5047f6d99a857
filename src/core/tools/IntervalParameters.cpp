// The checks of the Min, Max, Precision and Steps boxes that Analyze and
// Integrate share, in their fixed order, rewriting each box as it passes.
#include "tools/IntervalParameters.h"

#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"

namespace curvix {

namespace {

constexpr int32_t MaxSteps = 10000;

IntervalCheck Failed(IntervalBox focus, const char* message) {
  IntervalCheck check;
  check.Focus = focus;
  check.Error = InputWarning(message);
  return check;
}

}  // namespace

IntervalCheck CheckIntervalParameters(IntervalTexts& texts,
                                      const std::function<void(const IntervalTexts&)>& rewritten) {
  const auto show = [&texts, &rewritten] {
    if (rewritten) rewritten(texts);
  };
  const FixedDecimal min = ParseFixed(texts.Min);
  const FixedDecimal max = ParseFixed(texts.Max);
  if (min >= max) {
    return Failed(IntervalBox::Min, "Invalid Min or Max value. Max must be greater than Min.");
  }
  texts.Min = FormatFixed(min);
  texts.Max = FormatFixed(max);
  show();

  // The width of an interval wider than the number range is an overflow in
  // both modes: the scan could not count its way across it anyway.
  FixedDecimal width;
  if (!FixedDecimal::TrySub(max, min, width)) throw Overflow();

  FixedDecimal step;
  if (texts.PrecisionMode) {
    const FixedDecimal precision = ParseFixed(texts.Precision);
    if (!(precision > FixedDecimal{} && precision < width)) {
      return Failed(IntervalBox::Precision,
                    "Invalid Precision value. Must be greater than 0 and less than the chosen "
                    "interval.");
    }
    texts.Precision = FormatFixed(precision);
    show();
    step = precision;
  } else {
    const int32_t steps = ParseLong(texts.Steps);
    if (steps < 1 || steps > MaxSteps) {
      return Failed(IntervalBox::Steps, "Invalid Steps value. Must be between 1 and 10000.");
    }
    texts.Steps = FormatLong(steps);
    show();
    // The exact width, then the division in double, rounded half to even:
    // half of one ten-thousandth becomes 0.
    step = FixedDecimal::FromDouble(width.ToDouble() / static_cast<double>(steps));
    if (step == FixedDecimal{}) {
      return Failed(IntervalBox::Steps, "The resulting precision is 0. Choose less steps.");
    }
  }

  IntervalCheck check;
  check.Passed = true;
  check.Min = min;
  check.Max = max;
  check.Step = step;
  return check;
}

}  // namespace curvix
