// The coverage mask of smooth curves: what a user would see as a line's
// weight, whether it is drawn in one piece or in thousands.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "view/SmoothPen.h"
#include "view/SmoothRaster.h"

namespace curvix {
namespace {

using Mask = std::map<std::pair<int, int>, int>;  // (x, y) -> coverage

Mask Read(SmoothRaster& raster) {
  Mask m;
  const int width = raster.Width();
  raster.Drain([&](uint32_t i, uint8_t a) {
    m[{static_cast<int>(i % static_cast<uint32_t>(width)), static_cast<int>(i / static_cast<uint32_t>(width))}] = a;
  });
  return m;
}

TEST(SmoothRaster, ALineOnPixelCentresIsOneFullPixelWideAndOthersSplitOneUnitPerRow) {
  SmoothRaster r;
  r.Resize(40, 30);
  r.Line(5, 10, 30, 10, 1);  // along row 10
  Mask m = Read(r);
  ASSERT_EQ(m.size(), 26u);
  for (const auto& [p, a] : m) {
    EXPECT_EQ(p.second, 10);
    EXPECT_EQ(a, 255);
  }
  // A steep line: each row it crosses holds one unit, split by distance.
  r.Line(10.25, 2, 12.25, 22, 1);
  m = Read(r);
  for (int y = 3; y <= 21; ++y) {
    int sum = 0;
    for (int x = 0; x < 40; ++x) sum += m.count({x, y}) ? m[{x, y}] : 0;
    EXPECT_NEAR(sum, 255, 1) << y;
  }
  EXPECT_EQ((m[{10, 2}]), 191);  // the end, 0.25 from pixel 10
  EXPECT_EQ((m[{11, 2}]), 64);
}

// A curve drawn as many short pieces that go on from one another weighs what
// one line through the same points weighs; pieces that overlap keep the
// larger coverage, not the sum.
TEST(SmoothRaster, ManyShortPiecesMakeTheOneLineTheyFollow) {
  for (int pen : {1, 3}) {
    SmoothRaster r;
    r.Resize(60, 60);
    r.Line(3.3, 4.1, 50.6, 41.7, pen);
    const Mask whole = Read(r);
    const int steps = 977;
    double x = 3.3, y = 4.1;
    for (int k = 1; k <= steps; ++k) {
      const double nx = 3.3 + (50.6 - 3.3) * k / steps, ny = 4.1 + (41.7 - 4.1) * k / steps;
      r.Line(x, y, nx, ny, pen);
      x = nx;
      y = ny;
    }
    const Mask pieces = Read(r);
    int far = 0, total = 0;
    for (const auto& [p, a] : whole) {
      const auto it = pieces.find(p);
      const int b = it == pieces.end() ? 0 : it->second;
      total += std::abs(a - b);
      far += std::abs(a - b) > 64;
    }
    EXPECT_EQ(far, 0) << pen;
    EXPECT_LT(total / static_cast<double>(whole.size()), 8.0) << pen;
    EXPECT_LE(pieces.size(), whole.size() + 4) << pen;
  }
}

TEST(SmoothRaster, TakeHandsOverAndClearsAndFarPiecesAreClipped) {
  SmoothRaster r;
  r.Resize(20, 10);
  r.Dot(5, 5, 1);
  Coverage c;
  r.Take(c);
  ASSERT_EQ(c.Pixels.size(), 1u);
  EXPECT_EQ(c.Pixels[0], 5u * 20 + 5);
  EXPECT_EQ(c.Alpha[0], 255);
  EXPECT_TRUE(r.Empty());
  EXPECT_TRUE(Read(r).empty());
  // The mask is clear again: the same dot shows anew.
  r.Dot(5, 5, 1);
  EXPECT_EQ(Read(r), (Mask{{{5, 5}, 255}}));
  // Lines reaching far outside touch only pixels inside.
  r.Line(-3000, -2000, 3000, 2000, 1);
  r.Line(-5, 3, 50, 3, 4);
  for (const auto& [p, a] : Read(r)) {
    EXPECT_GE(p.first, 0);
    EXPECT_LT(p.first, 20);
    EXPECT_GE(p.second, 0);
    EXPECT_LT(p.second, 10);
    EXPECT_GT(a, 0);
  }
}

// The pen places twips on pixels as the picture does, and clips far ends
// before they reach the mask.
TEST(SmoothPen, TwipsToPixelsAndPenWidthByRatio) {
  SmoothRaster r;
  SmoothPen pen({40, 30, 7.5, 2.0}, r);
  pen.SetPenPixels(DevicePenPixels(1, 2.0));
  pen.Line(0, 75, 300, 75);  // 7.5 twips a pixel: row 10, columns 0..40
  Mask m;
  pen.Drain([&](uint32_t i, uint8_t a) { m[{static_cast<int>(i % 40), static_cast<int>(i / 40)}] = a; });
  ASSERT_FALSE(m.empty());
  for (const auto& [p, a] : m) EXPECT_TRUE(p.second >= 9 && p.second <= 11) << p.second;
  EXPECT_EQ((m[{20, 10}]), 255);
  EXPECT_EQ(DevicePenPixels(3, 1.0), 3);
  EXPECT_EQ(DevicePenPixels(1, 1.5), 2);
  EXPECT_EQ(DevicePenPixels(0, 0.2), 1);
  pen.Line(-(int64_t{1} << 40), 75, int64_t{1} << 40, 80);
  EXPECT_FALSE(pen.Empty());
  pen.Drain([](uint32_t i, uint8_t) { EXPECT_LT(i, 40u * 30); });
}

}  // namespace
}  // namespace curvix
