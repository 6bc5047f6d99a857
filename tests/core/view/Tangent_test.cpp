// The slope at a traced sample and the tangent drawn through it: the
// derivative's value (not a difference of neighbouring samples), none at
// corners, jumps and failed samples, a derivative that follows the graph's
// function and variables, and the tangent's lines on the recorded surface.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "RecordingSurface.h"
#include "ViewTestSupport.h"
#include "number/NumberText.h"
#include "view/DocumentModel.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// 6000 × 4500 twips, 600 twips a unit, the origin in the middle.
DocumentModel DefaultDocument() {
  DocumentModel d;
  d.SetDocumentDefaults(6000, 4500);
  d.SetResizeEnabled(true);
  return d;
}

std::optional<std::string> SlopeText(const DocumentModel& d, int32_t graph, int64_t pos) {
  const std::optional<FixedDecimal> m = d.GraphsSlope(graph, pos);
  if (!m) return std::nullopt;
  return FormatFixed(*m);
}

struct SlopeCase {
  const char* Name;
  const char* Function;
  const char* Min;  // the graph runs from Min in steps of 0.5
  int64_t Pos;
  std::optional<std::string> Slope;
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.Name; }

class SlopeAtSample : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(SlopeAtSample, IsTheDerivativeThere) {
  const SlopeCase& c = GetParam();
  DocumentModel d = DefaultDocument();
  AddSampled(d, c.Function, c.Min, "3", "0.5");
  EXPECT_EQ(SlopeText(d, 1, c.Pos), c.Slope);
}

// Samples from -2 in steps of 0.5: sample 5 is x = 0, sample 7 x = 1.
INSTANTIATE_TEST_SUITE_P(
    Functions, SlopeAtSample,
    ::testing::Values(
        SlopeCase{"SquareAtOne", "x^2", "-2", 7, "2"},
        // A chord through the neighbours at ±0.5 would give 2 as well; x^3's
        // chord gives 3.25 where the derivative is 3.
        SlopeCase{"CubeAtOneIsNotTheChord", "x^3", "-2", 7, "3"},
        SlopeCase{"SineAtZero", "sin(x)", "-2", 5, "1"},
        SlopeCase{"SineAtOneInTheProgramsNumbers", "sin(x)", "-2", 7, "0.5403"},
        SlopeCase{"AbsLeftOfItsCorner", "abs(x)", "-2", 4, "-1"},
        SlopeCase{"AbsAtItsCornerHasNone", "abs(x)", "-2", 5, std::nullopt},
        SlopeCase{"IntAtItsJumpHasNone", "int(x)", "-2", 7, std::nullopt},
        SlopeCase{"IntBetweenJumps", "int(x)", "-2", 6, "0"},
        SlopeCase{"AFailedSampleHasNone", "1/x", "-2", 5, std::nullopt},
        SlopeCase{"NextToThePole", "1/x", "-2", 7, "-1"},
        SlopeCase{"BeyondTheSamples", "x", "-2", 12, std::nullopt},
        SlopeCase{"PositionZero", "x", "-2", 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Slope, NoneForAGraphWithoutSamplesOrNoGraphAtAll) {
  DocumentModel d = DefaultDocument();
  Append(d, GraphOf("x^2", "-1", "1", "1"));  // compiled, never sampled
  EXPECT_EQ(SlopeText(d, 1, 1), std::nullopt);
  EXPECT_EQ(SlopeText(d, 2, 1), std::nullopt);
  EXPECT_EQ(SlopeText(d, 0, 1), std::nullopt);
}

TEST(Slope, FollowsTheFunctionAndTheVariablesAsTheyChange) {
  DocumentModel d = DefaultDocument();
  d.AppendVariable("a", Fx("3"));
  const clsGraph& g = AddSampled(d, "a*x^2", "-1", "1", "1");  // samples at -1, 0, 1
  EXPECT_EQ(SlopeText(d, 1, 3), "6");

  ASSERT_TRUE(d.ChangeVariable(1, "a", Fx("10")));
  EXPECT_EQ(SlopeText(d, 1, 3), "20");

  Set(d, g, [](GraphProperties& p) { p.Function = "a*x^3"; });
  EXPECT_EQ(SlopeText(d, 1, 3), "30");

  // The second graph takes the first one's place: its own derivative is used.
  AddSampled(d, "sin(x)", "-1", "1", "1");
  d.DeleteGraph(1);
  EXPECT_EQ(SlopeText(d, 1, 2), "1");
}

// --- the tangent's lines ---

struct Tangent {
  RecordingSurface Surface{6000, 4500};
  std::vector<SurfaceCall> Lines;
};

Tangent DrawTangent(const DocumentModel& d, int32_t graph, int64_t pos) {
  Tangent t;
  t.Surface.SetDrawMode(DrawMode::Invert);
  t.Surface.PixelTwipsValue = 15;
  d.GraphsTangent(t.Surface, graph, pos);
  t.Lines = t.Surface.Of(SurfaceCall::Line);
  return t;
}

// How far (in twips, along y) the point lies off the line through (px, py)
// with the window slope of world slope m.
double OffLine(int64_t x, int64_t y, double px, double py, double m) {
  return std::abs(static_cast<double>(y) - (py - m * (static_cast<double>(x) - px)));
}

TEST(TangentLine, RunsThroughTheSampleWithTheDerivativesSlopeFromEdgeToEdge) {
  DocumentModel d = DefaultDocument();
  AddSampled(d, "x^2", "-2", "2", "0.5");
  // Sample 7: (1, 1), at window (3600, 1650); the slope is 2.
  const Tangent t = DrawTangent(d, 1, 7);
  ASSERT_EQ(t.Lines.size(), 2u) << "one piece either side of the sample";
  int64_t top = 4500, bottom = 0;
  for (const SurfaceCall& l : t.Lines) {
    EXPECT_EQ(l.Color, 0);
    EXPECT_EQ(l.Mode, DrawMode::Invert);
    for (const auto& [x, y] : {std::pair{l.X1, l.Y1}, std::pair{l.X2, l.Y2}}) {
      // Each end on the line, to the twip its x was rounded to (2 twips in y).
      EXPECT_LE(OffLine(x, y, 3600, 1650, 2), 2.0) << x << ", " << y;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Steeper than 1: it leaves through the top and the bottom, a pixel beyond.
  EXPECT_EQ(top, -15);
  EXPECT_EQ(bottom, 4515);
  // The pieces stop just short of the sample, which the cross marks.
  for (const SurfaceCall& l : t.Lines) {
    const int64_t near = std::min(std::abs(l.Y1 - 1650), std::abs(l.Y2 - 1650));
    EXPECT_GT(near, 0);
    EXPECT_LE(near, 30);
  }
}

TEST(TangentLine, ALevelTangentLeavesTheArmToTheCrossAndReachesBothSides) {
  DocumentModel d = DefaultDocument();
  AddSampled(d, "x^2", "-2", "2", "0.5");
  const Tangent t = DrawTangent(d, 1, 5);  // (0, 0) at (3000, 2250), slope 0
  ASSERT_EQ(t.Lines.size(), 2u);
  for (const SurfaceCall& l : t.Lines) {
    EXPECT_EQ(l.Y1, 2250);
    EXPECT_EQ(l.Y2, 2250);
  }
  // From a pixel beyond the left edge to one pixel past the arm's end, and on.
  EXPECT_EQ(std::min(t.Lines[0].X1, t.Lines[0].X2), -15);
  EXPECT_EQ(std::max(t.Lines[0].X1, t.Lines[0].X2), 3000 - 215);
  EXPECT_EQ(std::min(t.Lines[1].X1, t.Lines[1].X2), 3000 + 215);
  EXPECT_EQ(std::max(t.Lines[1].X1, t.Lines[1].X2), 6015);
}

TEST(TangentLine, NothingWhereThereIsNoSlopeOrNoCross) {
  DocumentModel d = DefaultDocument();
  AddSampled(d, "abs(x)", "-2", "2", "0.5");
  AddSampled(d, "x/2", "-10", "10", "1");
  EXPECT_TRUE(DrawTangent(d, 1, 5).Surface.Calls.empty()) << "abs at its corner";
  EXPECT_FALSE(DrawTangent(d, 1, 4).Lines.empty()) << "abs beside its corner";
  // x = -6 lies left of the window (it shows -5 to 5): the cross is not
  // drawn there, and neither is the tangent, though it would cross the window.
  EXPECT_TRUE(DrawTangent(d, 2, 5).Surface.Calls.empty());
  EXPECT_FALSE(DrawTangent(d, 2, 6).Lines.empty());
}

}  // namespace
