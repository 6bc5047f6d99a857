// Breaks at poles: with the view option on, no line joins the two sides of a
// pole (the values grow in size towards it from both sides and change sign),
// whatever MaxGap allows; steep but continuous curves, and steps, are drawn
// as without it. Both ways of drawing a curve are checked: segment by segment
// and, on a surface of pixels with samples crowding its columns, from the
// samples' summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RecordingSurface.h"
#include "ViewTestSupport.h"
#include "view/DocumentModel.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

struct PoleCase {
  const char* Name;
  const char* Function;
  const char* Min;
  const char* Max;
  const char* Step;
  int32_t MaxGap;
  std::vector<double> Poles;  // world x of the poles in view
  bool JoinedWithout;         // whether, the option off, a line joins each pole's sides
};

// The usual window (6000 × 4500 twips) at 300 twips a unit: x within ±10,
// y within ±7.5.
DocumentModel PoleDocument(const ViewOptions* options) {
  DocumentModel d(options);
  d.SetDocumentDefaults(6000, 4500);
  d.SetView(300, 3000, 2250);
  return d;
}

std::vector<SurfaceCall> Drawn(const DocumentModel& d, double pixelTwips) {
  RecordingSurface s(6000, 4500);
  s.PixelTwipsValue = pixelTwips;
  d.GraphsDraw(s);
  return s.Of(SurfaceCall::Line);
}

// A line near the pole's x (within a pixel) that reaches from the value of
// the sample left of the pole to that of the sample right of it (both kept
// within the window): the two sides joined.
bool JoinsAcross(const std::vector<SurfaceCall>& lines, const clsGraph& g, double pole) {
  const double step = g.Precision.ToDouble(), min = g.Min.ToDouble();
  const double left = min + std::floor((pole - min) / step) * step;
  const auto windowY = [&](double x) {
    int32_t failed = 0;
    const double y = g.Expression.EvalFn(FixedDecimal::FromDouble(x), failed).ToDouble();
    EXPECT_EQ(failed, 0) << x;
    return std::clamp(2250 - y * 300, 0.0, 4500.0);
  };
  const double a = windowY(left), b = windowY(left + step);
  const double px = 3000 + pole * 300, top = std::min(a, b) + 15, bottom = std::max(a, b) - 15;
  return std::any_of(lines.begin(), lines.end(), [&](const SurfaceCall& c) {
    return std::min(c.X1, c.X2) <= px + 15 && std::max(c.X1, c.X2) >= px - 15 &&
           std::min(c.Y1, c.Y2) <= top && std::max(c.Y1, c.Y2) >= bottom;
  });
}

class PoleBreaks : public ::testing::TestWithParam<PoleCase> {};

TEST_P(PoleBreaks, NoLineAcrossAPoleAndContinuousCurvesAsBefore) {
  const PoleCase& c = GetParam();
  ViewOptions options;
  DocumentModel d = PoleDocument(&options);
  const clsGraph& g = AddSampled(d, c.Function, c.Min, c.Max, c.Step);
  Set(d, g, [&](GraphProperties& p) { p.MaxGap = c.MaxGap; });
  // Segment by segment, then by pixel columns where the samples crowd them.
  for (double pixel : {0.0, 15.0}) {
    SCOPED_TRACE(pixel);
    options.BreakAtPoles = false;
    const std::vector<SurfaceCall> before = Drawn(d, pixel);
    options.BreakAtPoles = true;
    const std::vector<SurfaceCall> after = Drawn(d, pixel);
    ASSERT_FALSE(before.empty());
    for (double pole : c.Poles) {
      EXPECT_EQ(JoinsAcross(before, g, pole), c.JoinedWithout) << pole;
      EXPECT_FALSE(JoinsAcross(after, g, pole)) << pole;
    }
    if (!c.JoinedWithout && pixel == 0) {
      // Nothing to break: the very same lines. (By pixel columns, a column
      // whose samples change sign is drawn from its samples: other calls,
      // the same pixels, as the picture tests check.)
      ASSERT_EQ(after.size(), before.size());
      for (size_t k = 0; k < after.size(); ++k) {
        EXPECT_TRUE(after[k].X1 == before[k].X1 && after[k].Y1 == before[k].Y1 &&
                    after[k].X2 == before[k].X2 && after[k].Y2 == before[k].Y2)
            << k;
      }
    }
  }
}

constexpr double HalfPi = 1.5707963267948966;

INSTANTIATE_TEST_SUITE_P(
    Curves, PoleBreaks,
    ::testing::Values(
        // MaxGap large enough to join every jump: only the option breaks.
        PoleCase{"TanTenth", "tan(x)/10", "-10", "10", "0.05", 1000,
                 {-5 * HalfPi, -3 * HalfPi, -HalfPi, HalfPi, 3 * HalfPi, 5 * HalfPi}, true},
        PoleCase{"TanTenthDense", "tan(x)/10", "-10", "10", "0.0005", 100000,
                 {-3 * HalfPi, -HalfPi, HalfPi, 3 * HalfPi}, true},
        PoleCase{"ShiftedReciprocal", "1/(x-0.02)", "-10", "10", "0.05", 1000, {0.02}, true},
        PoleCase{"ShiftedReciprocalDense", "1/(x-0.02)", "-10", "10", "0.0007", 100000, {0.02},
                 true},
        // A faint pole whose values next to it stay inside the window: the
        // pixel column that holds it is read sample by sample.
        PoleCase{"FaintPoleDense", "1/(x-0.02)/10000", "-10", "10", "0.0007", 100000, {0.02},
                 true},
        PoleCase{"SecantHundredth", "sec(x)/100", "-10", "10", "0.05", 1000,
                 {-5 * HalfPi, -3 * HalfPi, -HalfPi, HalfPi, 3 * HalfPi, 5 * HalfPi}, true},
        // Steep through zero, but no pole: joined as ever.
        PoleCase{"SteepArctangent", "atn(1000*x)", "-10", "10", "0.05", 1000, {}, false},
        PoleCase{"SteepArctangentDense", "atn(1000*x)", "-10", "10", "0.0003", 1000, {}, false},
        PoleCase{"CubeAtSmallScale", "1000000*x^3", "-0.02", "0.02", "0.0001", 1000, {}, false},
        PoleCase{"SteepLine", "1000*x", "-10", "10", "0.01", 100000, {}, false},
        // Steps stay broken by MaxGap, as before.
        PoleCase{"IntegerSteps", "int(x)", "-10", "10", "0.05", 0, {}, false},
        // A sample on the pole fails: broken with or without the option.
        PoleCase{"FailingAtThePole", "1/x", "-10", "10", "0.05", 1000, {}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
