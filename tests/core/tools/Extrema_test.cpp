// The extrema scan: what the list shows for touching roots, poles, jumps, flat
// stretches, a constant, turns at the interval's ends and smooth functions;
// cancelling and the parameters it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ToolFunction.h"
#include "platform/RuntimeFailure.h"
#include "tools/Extrema.h"

namespace curvix {
namespace {

using testsupport::Fd;
using testsupport::ToolFunction;
using Lines = std::vector<std::string>;

Lines ExtremaLines(const std::string& function, const char* min, const char* max,
                   const char* step, int32_t gap = 75) {
  ToolFunction f(function);
  Lines lines;
  FindExtrema(f.Expr(), gap, Fd(min), Fd(max), Fd(step),
              [&](const Extremum& e) { lines.push_back(ExtremumLine(e)); });
  return lines;
}

struct ExtremaCase {
  const char* Name;
  const char* Function;
  const char* Min;
  const char* Max;
  const char* Step;
  int32_t Gap;
  Lines Expected;
};

void PrintTo(const ExtremaCase& c, std::ostream* os) {
  *os << c.Function << " on [" << c.Min << ", " << c.Max << "] step " << c.Step << " gap "
      << c.Gap;
}

class ExtremaLists : public ::testing::TestWithParam<ExtremaCase> {};

TEST_P(ExtremaLists, TheLinesOfTheList) {
  const ExtremaCase& c = GetParam();
  EXPECT_EQ(ExtremaLines(c.Function, c.Min, c.Max, c.Step, c.Gap), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtremaLists,
    ::testing::Values(
        // Touching roots: x^2 is 0 to four decimals from -0.007 to 0.007,
        // and the middle of that stretch is the minimum, on a scan point or
        // between two.
        ExtremaCase{"TouchingRootOnAScanPoint", "x^2", "-10", "10", "0.05", 75,
                    {"min at x = 0, y = 0"}},
        ExtremaCase{"TouchingRootBetweenScanPoints", "(x-0.3)^2", "-1", "1", "0.15", 75,
                    {"min at x = 0.3, y = 0"}},
        // Smooth turns: the flat top of sin at four decimals is centred on
        // pi/2.
        ExtremaCase{"SineOneMaxOneMin", "sin(x)", "-4", "4", "0.05", 75,
                    {"min at x = -1.5708, y = -1", "max at x = 1.5708, y = 1"}},
        ExtremaCase{"StraightLineNone", "x/5", "-10", "10", "0.05", 75, {}},
        // The ends are never listed: only sin's minimum lies inside [pi/2, 5],
        // and x^2 on [0, 3] only rises.
        ExtremaCase{"TurnAtTheStartNotListed", "sin(x)", "1.5708", "5", "0.05", 75,
                    {"min at x = 4.7124, y = -1"}},
        ExtremaCase{"LowestAtTheStartNotListed", "x^2", "0", "3", "0.1", 75, {}},
        // Max is the last scan point even when the step does not divide the
        // interval: the fall after sin's top is seen there.
        ExtremaCase{"TurnInTheLastStepBeforeMax", "sin(x)", "0", "1.8", "0.5", 75,
                    {"max at x = 1.5708, y = 1"}},
        // Flat stretches: a constant has no turn; a plateau between a rise
        // and a fall is one turn at its middle, found to 0.0001 although its
        // ends lie between scan points; a shelf in a rise is none.
        ExtremaCase{"ConstantNone", "2", "-10", "10", "0.05", 75, {}},
        ExtremaCase{"PlateauMaxAtItsMiddle", "-(abs(x-1.03)+abs(x+0.97))/2", "-5", "5", "0.3",
                    75, {"max at x = 0.03, y = -1"}},
        ExtremaCase{"PlateauMinAtItsMiddle", "abs(x-1)+abs(x+0.5)", "-5", "5", "0.7", 75,
                    {"min at x = 0.25, y = 1.5"}},
        ExtremaCase{"ShelfInARiseNone", "x^3", "-1", "1", "0.05", 75, {}},
        // Poles: the values grow towards the point that fails (1/x^2, 1/x)
        // or towards a jump between neighbouring grid points (tan), never a
        // turn, whatever the gap.
        ExtremaCase{"PoleEvenOrderNone", "1/x^2", "-1", "1", "0.3", 75, {}},
        ExtremaCase{"PoleEvenOrderHugeGapNone", "1/x^2", "-1", "1", "0.3", 2147483647, {}},
        ExtremaCase{"PoleOffTheGridNone", "1/(2*x-0.0001)^2", "-1", "1", "0.3", 75, {}},
        // Between 0 and 0.0001 the values reach 10000, 6667 above their
        // neighbours: a jump of gap 75, but within a huge gap, where the pole
        // shows in how the values level off away from it.
        ExtremaCase{"PoleOffTheGridNoneByItsJump", "1/abs(2*x-0.0001)", "-1", "1", "0.3", 75, {}},
        ExtremaCase{"PoleOffTheGridHugeGapNone", "1/abs(2*x-0.0001)", "-1", "1", "0.3",
                    2147483647, {}},
        ExtremaCase{"PoleSmallerThanTheGapNone", "1/abs(2*x-0.0001)/10000", "-1", "1", "0.3", 75,
                    {}},
        // 10 * (x - int(x)) rises to 9.999 and drops to 0 at 1: 7 between the
        // scan points 0.8 and 1.1, under a gap of 8, but 9.999 between 0.9999
        // and 1: a jump, not a turn.
        ExtremaCase{"JumpBetweenGridPointsNone", "10*(x-int(x))", "0.5", "1.5", "0.3", 8, {}},
        // Steep tops are no poles: the values keep falling away from them.
        ExtremaCase{"SteepTopIsATurn", "-10000*(2*x-0.0001)^2", "-1", "1", "0.3", 2147483647,
                    {"max at x = 0, y = 0"}},
        ExtremaCase{"CuspIsATurn", "-sqr(abs(x-0.1))", "-1", "1", "0.3", 75,
                    {"max at x = 0.1, y = 0"}},
        ExtremaCase{"CornerIsATurn", "-abs(x-0.1)*1000", "-1", "1", "0.3", 2147483647,
                    {"max at x = 0.1, y = 0"}},
        // A jump of gap or more between the scan points of a bracket passes
        // it over, even where the turn lies away from the jump; smaller steps
        // keep the jump out of the bracket.
        ExtremaCase{"JumpInTheBracketPassesItOver", "-(x+0.1)^2-50*(sgn(x-0.1)+1)", "-1", "1",
                    "0.3", 75, {}},
        ExtremaCase{"TheSameTurnAwayFromTheJump", "-(x+0.1)^2-50*(sgn(x-0.1)+1)", "-1", "1",
                    "0.1", 75, {"max at x = -0.1, y = 0"}},
        ExtremaCase{"PoleOddOrderNone", "1/x", "-10", "10", "0.05", 75, {}},
        ExtremaCase{"TangentNone", "tan(x)", "-10", "10", "0.05", 75, {}},
        // Jumps: int and sgn only rise; the sawtooth 10 * (x - int(x)) turns
        // at its jump of 10, which is a jump (none) with a gap of 5 and a
        // steep fall with a gap of 75, as Analyze sees it: a maximum just
        // before it, a minimum at its foot.
        ExtremaCase{"StepsNone", "int(x)", "-3", "3", "0.3", 75, {}},
        ExtremaCase{"SignNone", "sgn(x)", "-1", "1", "0.3", 2, {}},
        ExtremaCase{"SawtoothJumpOfGapNone", "10*(x-int(x))", "0.5", "1.5", "0.2", 5, {}},
        ExtremaCase{"SawtoothJumpBelowGapIsASteepFall", "10*(x-int(x))", "0.5", "1.5", "0.2", 75,
                    {"max at x = 0.9999, y = 9.999", "min at x = 1, y = 0"}},
        // A bracket with a failing scan point is passed over: the same x^2
        // with a point that fails at -0.1, a scan point, lists nothing.
        ExtremaCase{"NoFailingNeighbour", "x^2", "-1", "1", "0.3", 75, {"min at x = 0, y = 0"}},
        ExtremaCase{"FailingNeighbourNone", "x^2+0*ln(abs(x+0.1))", "-1", "1", "0.3", 75, {}},
        ExtremaCase{"ManyTurnsInOrder", "cos(10*x)", "-0.5", "0.5", "0.05", 75,
                    {"min at x = -0.3142, y = -1", "max at x = 0, y = 1",
                     "min at x = 0.3142, y = -1"}}),
    [](const ::testing::TestParamInfo<ExtremaCase>& info) { return std::string(info.param.Name); });

// x^3/10 - x turns at -+sqrt(10/3) = -+1.82574. Evaluated to four decimals
// (x^3 rounded before it is divided) its lowest value flickers at the ends
// of the stretch where it holds, so the middle may be a few ten-thousandths
// off; the values are exact.
// The rounded values of a smooth top are level over some grid points, not
// always evenly around the turn; the slope's change of sign finds it to the
// grid point: x^3/10 - x turns at +-sqrt(10/3), cos(x)*exp(-x/5) where
// tan(x) = -1/5.
TEST(FindExtrema, TheSlopePlacesTheTurnWhereTheRoundedValuesAreLevel) {
  struct Case {
    const char* Function;
    std::vector<std::string> Lines;
  } cases[] = {
      {"x^3/10-x", {"max at x = -1.8257, y = 1.2172", "min at x = 1.8257, y = -1.2172"}},
      {"cos(x)*exp(-x/5)", {"max at x = -0.1975, y = 1.0201", "min at x = 2.9442, y = -0.5442"}},
      {"-x^2+2*x", {"max at x = 1, y = 1"}},
  };
  for (const Case& c : cases) {
    ToolFunction f(c.Function);
    Lines lines;
    FindExtrema(f.Expr(), 75, Fd("-3"), Fd("3"), Fd("0.05"),
                [&](const Extremum& e) { lines.push_back(ExtremumLine(e)); });
    EXPECT_EQ(lines, c.Lines) << c.Function;
  }
}

TEST(FindExtrema, CancelKeepsTheExtremaFoundAndSaysWhereItStood) {
  // sin(x) on [0, 100] in steps of 0.0001: turns every pi, the run stopped
  // at its second report, some 13.1 units in.
  ToolFunction f("sin(x)");
  Lines lines;
  int reports = 0;
  int64_t lastDone = -1, lastTotal = -1;
  FixedDecimal stop;
  const bool finished = FindExtrema(
      f.Expr(), 75, Fd("0"), Fd("100"), Fd("0.0001"),
      [&](const Extremum& e) { lines.push_back(ExtremumLine(e)); },
      [&](int64_t done, int64_t total) {
        lastDone = done;
        lastTotal = total;
        return ++reports < 2;
      },
      &stop);
  EXPECT_FALSE(finished);
  EXPECT_EQ(lines, (Lines{"max at x = 1.5708, y = 1", "min at x = 4.7124, y = -1",
                          "max at x = 7.854, y = 1", "min at x = 10.9956, y = -1"}));
  EXPECT_EQ(lastTotal, 1000000);
  EXPECT_EQ(lastDone, stop.Raw());
  EXPECT_GT(stop, Fd("10.9956"));
  EXPECT_LT(stop, Fd("14.1372"));
}

TEST(FindExtrema, RefusesAStepThatDoesNotMoveAndAnEmptyInterval) {
  ToolFunction f("x^2");
  EXPECT_THROW(FindExtrema(f.Expr(), 75, Fd("-1"), Fd("1"), Fd("0"), [](const Extremum&) {}),
               RuntimeFailure);
  EXPECT_THROW(FindExtrema(f.Expr(), 75, Fd("1"), Fd("1"), Fd("0.1"), [](const Extremum&) {}),
               RuntimeFailure);
}

TEST(FindExtrema, HugeValuesAreJumpsNotOverflows) {
  // Neighbouring values 9 * 10^14 apart in size: their difference is beyond
  // the number type, and the turn at 0 is no more than a jump.
  ToolFunction f("900000000000000*sgn(x)*(x^2-1)");
  Lines lines;
  EXPECT_NO_THROW(FindExtrema(f.Expr(), 75, Fd("-2"), Fd("2"), Fd("0.3"),
                              [&](const Extremum& e) { lines.push_back(ExtremumLine(e)); }));
  EXPECT_EQ(lines, Lines{});
}

}  // namespace
}  // namespace curvix
