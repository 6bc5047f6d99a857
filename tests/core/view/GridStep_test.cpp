// The grid's step across the whole range of scales: one unit where the zoom
// keys reach, 1, 2 or 5 × 10^k units beyond, never closer than the spacing.
#include <gtest/gtest.h>

#include "view/GridStep.h"
#include "view/ViewOptions.h"

using namespace curvix;

TEST(GridStep, OneUnitWithinTheKeysRangeAndOneTwoFiveBeyond) {
  struct Row {
    int32_t Scale;
    int64_t Step;  // ten-thousandths
  } rows[] = {
      {350, 10000},   {600, 10000},   {6600, 10000}, {349, 10000},   {120, 10000},
      {119, 20000},   {60, 20000},    {59, 50000},   {24, 50000},    {23, 100000},
      {1, 2000000},   {6601, 1000},   {7000, 500},   {35000, 100},   {150000, 50},
      {MaxFreeScale, 50}, {3500000, 1},
  };
  for (const Row& r : rows) EXPECT_EQ(GridStepRaw(r.Scale), r.Step) << r.Scale;
}

TEST(GridStep, LinesKeepTheirSpacingAndTheStepIsTheSmallestThatDoes) {
  for (int32_t scale = MinFreeScale; scale <= MaxFreeScale; ++scale) {
    const int64_t step = GridStepRaw(scale);
    if (scale >= MinZoomScale && scale <= MaxZoomScale) continue;
    const int64_t spacing = scale < MinZoomScale ? MinGridSpacing : MinZoomScale;
    const int64_t twipsTimes10k = step * scale;  // the spacing in ten-thousandths of a twip
    ASSERT_GE(twipsTimes10k, spacing * 10000) << scale;
    // The next smaller step of the series would be too close (or below one
    // unit when zoomed out).
    const int64_t digits = step / [step] {
      int64_t d = 1;
      while (d * 10 <= step) d *= 10;
      return d;
    }();
    ASSERT_TRUE(digits == 1 || digits == 2 || digits == 5) << scale << ": " << step;
    const int64_t smaller = digits == 5 ? step / 5 * 2 : step / 2;
    if (scale < MinZoomScale) {
      ASSERT_TRUE(smaller < 10000 || smaller * scale < spacing * 10000) << scale;
    } else {
      ASSERT_LE(step, 10000) << scale;
      ASSERT_TRUE(step == 1 || smaller * scale < spacing * 10000) << scale;
    }
  }
}
