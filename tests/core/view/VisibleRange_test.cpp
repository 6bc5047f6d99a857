// A redraw visits only the samples that can touch the window. Whatever lies
// beyond its edges must not change what is drawn: the lines and dots recorded
// equal those of a plain walk over every sample by the drawing rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSurface.h"
#include "ViewTestSupport.h"
#include "view/DocumentModel.h"
#include "view/Rounding.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Every line and dot of graph 1 by the drawing rules, walking every sample:
// the oracle the visible-range drawing is held against.
struct Drawn {
  std::vector<Seg> Lines, Dots;
};

Drawn EverySample(const DocumentModel& d, double width, double height) {
  const clsGraph& g = d.Graphs().Item(1);
  const int64_t R = RoundTwips(width - 1), B = RoundTwips(height - 1);
  Drawn out;
  bool prevOk = false;
  int64_t px = 0, py = 0;
  FixedDecimal prevY;
  for (int64_t j = 1; j <= g.ValuesCount; ++j) {
    FixedDecimal x, y;
    int32_t status;
    d.GraphsTraceXY(1, j, x, y, status);
    if (status != 0) {
      prevOk = false;
      continue;
    }
    const int64_t cx = d.WindowX(x), cy = d.WindowY(y);
    if (g.DrawPoints && cx >= 0 && cx <= R && cy >= 0 && cy <= B)
      out.Dots.push_back({cx, cy, cx, cy});
    const FixedDecimal jump = prevY - y;
    if (g.DrawLines && prevOk && jump.Raw() <= g.MaxGap * FixedDecimal::Scale &&
        -jump.Raw() <= g.MaxGap * FixedDecimal::Scale) {
      const double p0 = px, p1 = py, c0 = cx, c1 = cy;
      int64_t sx = px, sy = py, ex = cx, ey = cy;
      bool draw = true;
      if (px <= 0) {
        if (cx <= 0)
          draw = false;
        else
          sx = 0, sy = RoundTwips(c1 + (p1 - c1) * c0 / (c0 - p0));
      }
      if (draw && cx >= R) {
        if (px >= R)
          draw = false;
        else
          ex = R, ey = RoundTwips(p1 + (p1 - c1) * (p0 - static_cast<double>(R)) / (c0 - p0));
      }
      if (draw && py <= 0) {
        if (cy <= 0)
          draw = false;
        else
          sx = RoundTwips(c0 + (p0 - c0) * c1 / (c1 - p1)), sy = 0;
      }
      if (draw && cy >= B) {
        if (py >= B)
          draw = false;
        else
          ex = RoundTwips(p0 + (p0 - c0) * (p1 - static_cast<double>(B)) / (c1 - p1)), ey = B;
      }
      if (draw) out.Lines.push_back({sx, sy, ex, ey});
    }
    prevOk = true;
    px = cx;
    py = cy;
    prevY = y;
  }
  return out;
}

struct ViewCase {
  const char* Name;
  int32_t Scale, OriginX, OriginY;
};

class VisibleRange : public ::testing::TestWithParam<ViewCase> {};

// A graph of 200,001 samples over -1000..1000, with failed samples (x! fails
// at every negative whole number and far right) and jumps (tan), seen through
// a 6000 x 4500 window from many places.
TEST_P(VisibleRange, DrawsWhatAWalkOverEverySampleDraws) {
  const ViewCase& c = GetParam();
  for (const char* f : {"sin(x)*3", "tan(x)", "x!/50", "1/(x-0.05)"}) {
    DocumentModel d;
    d.SetDocumentDefaults(6000, 4500);
    const clsGraph& g = AddSampled(d, f, "-1000", "1000", "0.01");
    ASSERT_EQ(g.ValuesCount, 200001);
    Set(d, g, [&](GraphProperties& p) { p.DrawPoints = true; });
    d.SetView(c.Scale, d.OriginX(), d.OriginY());
    d.SetView(d.Scale(), c.OriginX, d.OriginY());
    d.SetView(d.Scale(), d.OriginX(), c.OriginY);
    RecordingSurface s(6000, 4500);
    d.GraphsDraw(s);
    const Drawn expected = EverySample(d, 6000, 4500);
    EXPECT_EQ(Segs(Lines(s)), expected.Lines) << f;
    EXPECT_EQ(Segs(Dots(s)), expected.Dots) << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Views, VisibleRange,
                         ::testing::Values(ViewCase{"DefaultView", 600, 3000, 2250},
                                           ViewCase{"SmallestZoom", 350, 3000, 2250},
                                           ViewCase{"LargestZoom", 6600, 3000, 2250},
                                           ViewCase{"OriginFarLeft", 600, -400000, 2250},
                                           ViewCase{"OriginFarRight", 600, 400000, 2250},
                                           ViewCase{"LeftEndOfTheRangeInView", 600, 600000, 2250},
                                           ViewCase{"RightEndOfTheRangeInView", 600, -597000, 2250},
                                           ViewCase{"WindowPastTheLeftEnd", 600, 700000, 2250},
                                           ViewCase{"WindowPastTheRightEnd", 600, -700000, 2250},
                                           ViewCase{"SampleOnTheLeftEdge", 600, 600, 2250},
                                           ViewCase{"WholeRangeInView", 3, 3000, 2250},
                                           ViewCase{"OneTwipPerUnit", 1, 1000, 2250}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
