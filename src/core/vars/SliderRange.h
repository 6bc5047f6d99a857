// The range a variable's slider runs over: from Min to Max by Step, every
// value Min + k·Step exactly (four decimals), k = 0 .. Positions().
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "number/FixedDecimal.h"
#include "platform/UserError.h"

namespace curvix {

struct SliderRange {
  FixedDecimal Min;
  FixedDecimal Max;
  FixedDecimal Step;
  friend bool operator==(const SliderRange&, const SliderRange&) = default;

  // The highest k: Min + k·Step <= Max.
  int64_t Positions() const;
  // Min + k·Step, k brought within 0 .. Positions().
  FixedDecimal ValueAt(int64_t k) const;
  // The k whose value lies nearest to value (the lower on a tie).
  int64_t PositionOf(FixedDecimal value) const;
  // Min < Max, 0 < Step <= Max - Min, and at most MaxSliderSteps positions.
  bool Valid() const;
};

// A slider moves in at most this many steps: finer would be finer than a
// pixel on any screen, and the steps are whole numbers of a widget.
inline constexpr int64_t MaxSliderSteps = 100000;

// The range a new slider gets around a value v: -R .. R by R / 100, R the
// smallest power of ten that holds twice |v|, at least 10 (so 2.5 runs over
// -10 .. 10 by 0.1, 50 over -100 .. 100 by 1).
SliderRange DefaultSliderRange(FixedDecimal value);

// The range dialog's boxes, checked in order: Min, Max and Step are numbers;
// Max > Min; Step > 0 and at most Max - Min; at most MaxSliderSteps steps.
struct SliderRangeTexts {
  std::string Min, Max, Step;
};
enum class SliderRangeBox { None, Min, Max, Step };
struct SliderRangeCheck {
  SliderRangeBox Focus = SliderRangeBox::None;
  std::optional<UserError> Error;
};
SliderRangeCheck CheckSliderRange(const SliderRangeTexts& texts, SliderRange& range);

}  // namespace curvix
