/*
 * Maps a slider's whole-number positions to fixed-point values and back, and builds or checks the
 * range behind them. The arithmetic runs on raw integers, so positions carry no floating-point
 * drift. Differences go through one overflow-checked helper, since two representable ends can lie
 * further apart than int64 holds.
 */
#include "vars/SliderRange.h"

#include <algorithm>
#include <cmath>

#include "number/NumberText.h"

namespace curvix {
namespace {

// (a - b) in raw units, or nothing when it does not fit.
std::optional<int64_t> RawSpan(FixedDecimal a, FixedDecimal b) {
  int64_t d;
  if (__builtin_sub_overflow(a.Raw(), b.Raw(), &d)) return std::nullopt;
  return d;
}

}  // namespace

int64_t SliderRange::Positions() const {
  const std::optional<int64_t> span = RawSpan(Max, Min);
  if (!span || *span < 0 || Step.Raw() <= 0) return 0;
  // The division truncates, so the last position may fall short of Max: 0 to 1 by 0.3 gives 10000
  // / 3000 = 3, ending at 0.9.
  return *span / Step.Raw();
}

FixedDecimal SliderRange::ValueAt(int64_t k) const {
  // An unusable range has 0 positions, which clamps k to 0 and yields Min.
  k = std::clamp<int64_t>(k, 0, Positions());
  // Min + k·Step <= Max, so it fits.
  return FixedDecimal::FromRaw(Min.Raw() + k * Step.Raw());
}

int64_t SliderRange::PositionOf(FixedDecimal value) const {
  if (Step.Raw() <= 0 || value < Min) return 0;
  const std::optional<int64_t> span = RawSpan(value, Min);
  // value is at least Min here, so an overflowing difference means it lies far above: the last
  // position.
  if (!span) return Positions();
  const int64_t k = *span / Step.Raw(), rest = *span % Step.Raw();
  // Rounds to the nearest position, an exact half going down: from 0 by 0.1, 0.25 gives 2 and
  // 0.2501 gives 3. The minimum holds values above Max at the end.
  return std::min(Positions(), rest * 2 > Step.Raw() ? k + 1 : k);
}

bool SliderRange::Valid() const {
  const std::optional<int64_t> span = RawSpan(Max, Min);
  return span && *span > 0 && Step.Raw() > 0 && Step.Raw() <= *span &&
         *span / Step.Raw() <= MaxSliderSteps;
}

SliderRange DefaultSliderRange(FixedDecimal value) {
  // |v| in double is close enough to choose a power of ten.
  const double twice = 2 * std::abs(value.ToDouble());
  // Finds the first power of ten, from 10 up, that is at least twice the value's size: 7 gives
  // 100, hence -100 to 100 by 1. Stopping at 1e14 keeps the scaled raw value within int64.
  double r = 10;
  while (r < twice && r < 1e14) r *= 10;
  const FixedDecimal R = FixedDecimal::FromRaw(static_cast<int64_t>(r) * FixedDecimal::Scale);
  return {FixedDecimal::FromRaw(-R.Raw()), R, FixedDecimal::FromRaw(R.Raw() / 100)};
}

SliderRangeCheck CheckSliderRange(const SliderRangeTexts& texts, SliderRange& range) {
  const auto refuse = [](SliderRangeBox box, const char* text) {
    return SliderRangeCheck{box, InputWarning(text)};
  };
  SliderRange r;
  if (TryParseFixed(texts.Min, r.Min) != ParseStatus::Ok) {
    return refuse(SliderRangeBox::Min, "Invalid Min value. Must be a number.");
  }
  if (TryParseFixed(texts.Max, r.Max) != ParseStatus::Ok) {
    return refuse(SliderRangeBox::Max, "Invalid Max value. Must be a number.");
  }
  const std::optional<int64_t> span = RawSpan(r.Max, r.Min);
  if (!span || *span <= 0) {
    return refuse(SliderRangeBox::Min, "Invalid Min or Max value. Max must be greater than Min.");
  }
  if (TryParseFixed(texts.Step, r.Step) != ParseStatus::Ok || r.Step.Raw() <= 0 || r.Step.Raw() > *span) {
    return refuse(SliderRangeBox::Step, "Invalid Step value. Must be greater than 0 and at most Max - Min.");
  }
  if (*span / r.Step.Raw() > MaxSliderSteps) {
    return refuse(SliderRangeBox::Step, "Invalid Step value. A slider takes at most 100000 steps.");
  }
  // Assigned only after every check has passed, so a refusal leaves the caller's range untouched.
  range = r;
  return {};
}

}  // namespace curvix
