#include "view/GridStep.h"

#include "number/FixedDecimal.h"
#include "view/ViewOptions.h"

namespace curvix {
namespace {

// The smallest of 1, 2, 5 × 10^k ten-thousandths, from `from` on, with
// step × scale ≥ spacing × 10^4 (the spacing in twips of the step in units).
int64_t SmallestStep(int64_t from, int64_t scale, int64_t spacing) {
  constexpr int64_t factors[] = {1, 2, 5};
  for (int64_t decade = from; decade <= int64_t{1} << 60; decade *= 10) {
    for (const int64_t f : factors) {
      const int64_t step = f * decade;
      if (step * scale >= spacing * FixedDecimal::Scale) return step;
    }
  }
  return int64_t{1} << 60;
}

}  // namespace

int64_t GridStepRaw(int32_t scale) {
  if (scale >= MinZoomScale && scale <= MaxZoomScale) return FixedDecimal::Scale;
  if (scale <= 0) return FixedDecimal::Scale;  // nothing to draw at such a scale
  if (scale < MinZoomScale) return SmallestStep(FixedDecimal::Scale, scale, MinGridSpacing);
  const int64_t step = SmallestStep(1, scale, MinZoomScale);
  return step < FixedDecimal::Scale ? step : FixedDecimal::Scale;
}

}  // namespace curvix
