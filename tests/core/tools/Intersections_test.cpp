// Where two functions meet: crossings bisected to 0.0001 with the first
// function's value, meetings on scan points (a touching one included), jumps
// and poles of either function, points where either fails, the meeting point
// at Max, cancelling.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ToolFunction.h"
#include "platform/RuntimeFailure.h"
#include "tools/Intersections.h"

namespace curvix {
namespace {

using testsupport::Fd;
using testsupport::ToolFunction;
using Lines = std::vector<std::string>;

Lines MeetingLines(const std::string& first, const std::string& second, const char* min,
                   const char* max, const char* step, int32_t gap = 75) {
  ToolFunction f(first), g(second);
  Lines lines;
  FindIntersections(f.Expr(), g.Expr(), gap, Fd(min), Fd(max), Fd(step),
                    [&](const Intersection& i) { lines.push_back(IntersectionLine(i)); });
  return lines;
}

struct MeetCase {
  const char* Name;
  const char* First;
  const char* Second;
  const char* Min;
  const char* Max;
  const char* Step;
  int32_t Gap;
  Lines Expected;
};

void PrintTo(const MeetCase& c, std::ostream* os) {
  *os << c.First << " and " << c.Second << " on [" << c.Min << ", " << c.Max << "] step "
      << c.Step << " gap " << c.Gap;
}

class IntersectionLists : public ::testing::TestWithParam<MeetCase> {};

TEST_P(IntersectionLists, TheLinesOfTheList) {
  const MeetCase& c = GetParam();
  EXPECT_EQ(MeetingLines(c.First, c.Second, c.Min, c.Max, c.Step, c.Gap), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntersectionLists,
    ::testing::Values(
        // sin and cos cross at -3pi/4, pi/4 and 5pi/4; y is the first
        // function's.
        MeetCase{"CrossingsBisected", "sin(x)", "cos(x)", "-4", "4", "0.05", 75,
                 {"x = -2.3562, y = -0.7071", "x = 0.7854, y = 0.7071",
                  "x = 3.927, y = -0.7071"}},
        MeetCase{"YIsTheFirstFunctions", "x", "0.5-x", "-1", "1", "0.3", 75,
                 {"x = 0.25, y = 0.25"}},
        // 2.59574...: the bisection's last midpoint, as in Analyze, is the
        // even one of 2.5957 and 2.5958.
        MeetCase{"StraightLineAndSine", "x/5", "sin(x)", "-10", "10", "0.05", 75,
                 {"x = -2.5958, y = -0.5192", "x = 0, y = 0", "x = 2.5958, y = 0.5192"}},
        // x^2 touches 2x - 1 at 1: found on a scan point, not between two.
        MeetCase{"TouchingOnAScanPoint", "x^2", "2*x-1", "-10", "10", "0.05", 75,
                 {"x = 1, y = 1"}},
        MeetCase{"TouchingBetweenScanPointsMissed", "x^2", "2*x-1", "-9.99", "10", "0.05", 75,
                 {}},
        // tan crosses 0 at k pi; its poles change the sign of the difference
        // by far more than the gap.
        MeetCase{"PolesOfTheFirstAreNoMeetings", "tan(x)", "0", "-4", "4", "0.05", 75,
                 {"x = -3.1416, y = 0", "x = 0, y = 0", "x = 3.1416, y = 0"}},
        MeetCase{"PoleOfTheSecondIsNoMeeting", "0", "1/x", "-1", "1", "0.3", 75, {}},
        // int(x) passes 0.5 at its jump at 1: a jump of 1 is no meeting with a
        // gap of 1, and is one (as in Analyze) with a gap of 75.
        MeetCase{"JumpOfGapNoMeeting", "int(x)", "0.5", "-1", "2", "0.3", 1, {}},
        MeetCase{"JumpBelowGapBisected", "int(x)", "0.5", "-1", "2", "0.3", 75,
                 {"x = 1, y = 1"}},
        // The difference jumps by 1.997 across 0.
        MeetCase{"SignAgainstALineJumpOfGap", "sgn(x)", "x/100", "-1", "1", "0.3", 1, {}},
        MeetCase{"SignAgainstALineJumpBelowGap", "sgn(x)", "x/100", "-1", "1", "0.3", 2,
                 {"x = 0, y = 0"}},
        // Where either fails the difference fails: sqr(x) exists from 0 on.
        MeetCase{"FailingFirst", "sqr(x)", "0.5", "-3", "3", "0.5", 75, {"x = 0.25, y = 0.5"}},
        MeetCase{"FailingSecond", "0.5", "sqr(x)", "-3", "3", "0.5", 75, {"x = 0.25, y = 0.5"}},
        // Max is the last scan point, on the grid or not.
        MeetCase{"MeetingAtMaxOnTheGrid", "x", "1", "0", "1", "0.25", 75, {"x = 1, y = 1"}},
        MeetCase{"MeetingAtMaxOffTheGrid", "x", "1", "0", "1", "0.3", 75, {"x = 1, y = 1"}},
        MeetCase{"NothingPastMax", "x", "1.1", "0", "1", "0.3", 75, {}},
        // Scan points in a row with equal values are one meeting, at the
        // middle one (the lower of two): x^2 is 0 to four decimals from
        // -0.007 to 0.007, 141 scan points; x^2 and x*x agree everywhere.
        MeetCase{"EqualInARowOnce", "x^2", "0", "-0.01", "0.01", "0.0001", 75, {"x = 0, y = 0"}},
        MeetCase{"EqualInARowOfTwoAtTheLower", "int(x/0.2)", "0", "-0.5", "0.5", "0.1", 75,
                 {"x = 0, y = 0"}},
        MeetCase{"SameFunctionOnceInTheMiddle", "x^2", "x*x", "0", "1", "0.25", 75,
                 {"x = 0.5, y = 0.25"}},
        MeetCase{"SameFunctionTwoStretches", "x^2+0*ln(abs(x-0.5))", "x*x", "0", "1", "0.25", 75,
                 {"x = 0, y = 0", "x = 0.75, y = 0.5625"}},
        MeetCase{"ParallelNone", "x", "x+1", "-10", "10", "0.05", 75, {}}),
    [](const ::testing::TestParamInfo<MeetCase>& info) { return std::string(info.param.Name); });

TEST(FindIntersections, CancelKeepsTheMeetingsFoundAndSaysWhereItStood) {
  // sin(x) and 0 on [0, 20] in steps of 0.0001, stopped at the second report:
  // the meetings below the point it stood at were all listed, and a new run
  // from there lists exactly the rest.
  ToolFunction f("sin(x)"), g("0");
  Lines lines;
  int reports = 0;
  FixedDecimal stop;
  const bool finished = FindIntersections(
      f.Expr(), g.Expr(), 75, Fd("0"), Fd("20"), Fd("0.0001"),
      [&](const Intersection& i) { lines.push_back(IntersectionLine(i)); },
      [&](int64_t, int64_t) { return ++reports < 2; }, &stop);
  ASSERT_FALSE(finished);
  EXPECT_EQ(lines, (Lines{"x = 0, y = 0", "x = 3.1416, y = 0", "x = 6.2832, y = 0",
                          "x = 9.4248, y = 0", "x = 12.5664, y = 0"}));
  EXPECT_GT(stop, Fd("12.5664"));
  EXPECT_LT(stop, Fd("15.708"));
  const Lines rest = MeetingLines("sin(x)", "0", FormatFixed(stop).c_str(), "20", "0.0001");
  lines.insert(lines.end(), rest.begin(), rest.end());
  EXPECT_EQ(lines, MeetingLines("sin(x)", "0", "0", "20", "0.0001"));
}

TEST(FindIntersections, HugeDifferencesAreJumpsNotOverflows) {
  // The difference of 9 * 10^14 and -9 * 10^14 is beyond the number type;
  // where both meet at -1.7 the meeting is listed and the jump at 0 is not.
  ToolFunction f("900000000000000*sgn(x)*sgn(x+1.7)"), g("-900000000000000*sgn(x)*sgn(x+1.7)");
  Lines lines;
  EXPECT_NO_THROW(FindIntersections(
      f.Expr(), g.Expr(), 75, Fd("-2"), Fd("1"), Fd("0.3"),
      [&](const Intersection& i) { lines.push_back(IntersectionLine(i)); }));
  EXPECT_EQ(lines, Lines{"x = -1.7, y = 0"});
}

TEST(FindIntersections, RefusesAStepThatDoesNotMove) {
  ToolFunction f("x"), g("1");
  EXPECT_THROW(FindIntersections(f.Expr(), g.Expr(), 75, Fd("-1"), Fd("1"), Fd("0"),
                                 [](const Intersection&) {}),
               RuntimeFailure);
}

}  // namespace
}  // namespace curvix
