// The zero search: what the Analyze list shows for chosen functions (exact
// zeroes on scan points, bisected sign changes, discontinuities, failing
// regions, zeroes past Max, the scan going on from the moved b), overflow,
// cancelling, and agreement with a plain re-implementation over many
// functions and intervals.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ToolFunction.h"
#include "platform/RuntimeFailure.h"

namespace curvix {
namespace {

using testsupport::Fd;
using testsupport::ToolFunction;
using testsupport::ZeroLines;
using Lines = std::vector<std::string>;

struct ZeroCase {
  const char* Name;
  const char* Function;
  const char* Min;
  const char* Max;
  const char* Step;
  int32_t Gap;
  Lines Expected;
};

void PrintTo(const ZeroCase& c, std::ostream* os) {
  *os << c.Function << " on [" << c.Min << ", " << c.Max << "] step " << c.Step << " gap "
      << c.Gap;
}

class ZeroSearchLists : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(ZeroSearchLists, TheLinesOfTheList) {
  const ZeroCase& c = GetParam();
  EXPECT_EQ(ZeroLines(c.Function, c.Min, c.Max, c.Step, c.Gap), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZeroSearchLists,
    ::testing::Values(
        // [0.25, 0.5] brackets the zero; the bisection ends on a midpoint
        // where the value is exactly 0.
        ZeroCase{"BisectionEndsOnAnExactZero", "x-0.3", "0", "1", "0.25", 75, {"0.3"}},
        // 1 is a scan point: listed once, from its own pass, not from the
        // subinterval that ends there.
        ZeroCase{"ExactZeroOnAScanPointListedOnce", "x-1", "-10", "10", "0.05", 75, {"1"}},
        // Max is no scan point when the step divides the interval, and a
        // zero value at the neighbour is skipped.
        ZeroCase{"ZeroAtMinListedZeroAtMaxNot", "x*(x-1)", "0", "1", "0.25", 75, {"0"}},
        // With a step that does not divide the interval the last
        // subinterval reaches past Max and holds the zero at Max.
        ZeroCase{"ZeroAtMaxFoundFromBelow", "x-1", "0", "1", "0.3", 75, {"1"}},
        // The last subinterval [3, 4] reaches past Max = 3.1.
        ZeroCase{"ZeroPastMaxInTheLastSubinterval", "sin(x)", "0", "3.1", "1", 75,
                 {"0", "3.1416"}},
        // Across the pole the values jump from about -5 to 2.5: a gap of 5
        // takes that for a discontinuity, a gap of 10 bisects it.
        ZeroCase{"JumpOfGapOrMoreIsADiscontinuity", "1/(2*x-0.0001)", "-1", "1", "0.3", 5, {}},
        ZeroCase{"JumpBelowGapIsBisected", "1/(2*x-0.0001)", "-1", "1", "0.3", 10, {"0"}},
        ZeroCase{"JumpEqualToGapIsADiscontinuity", "sgn(x)", "-1", "1", "0.3", 2, {}},
        ZeroCase{"JumpJustBelowGapIsBisected", "sgn(x)", "-1", "1", "0.3", 3, {"0"}},
        // The bisection of 1/x closes in on 0, where it cannot be evaluated:
        // the candidate is dropped whatever the gap.
        ZeroCase{"FailedLastMidpointGivesNoZero", "1/x", "-1", "1", "0.3", 75, {}},
        // Left of 0 the square root fails: those points and the subinterval
        // that ends there contribute nothing.
        ZeroCase{"FailingRegionContributesNothing", "sqr(x)-1.5", "-3", "3", "0.5", 75,
                 {"2.25"}},
        ZeroCase{"FirstEvaluablePointIsAZero", "sqr(x)", "-1", "1", "0.5", 75, {"0"}},
        ZeroCase{"NoZeroNoLine", "x^2+1", "-10", "10", "0.05", 75, {}},
        // Zeroes at 0.3, 1.2 and 1.8 with a step of 1: on the fixed grid 0, 1,
        // 2 only 0.3 shows ([1, 2] holds two zeroes and no sign change), but
        // the scan goes on from where the bisection left b, just above 0.3,
        // and each following subinterval holds one zero.
        ZeroCase{"ScanGoesOnFromTheMovedB", "(x-0.3)*(x-1.2)*(x-1.8)", "0", "2", "1", 75,
                 {"0.3", "1.2", "1.8"}},
        // Zeroes of sin(10x) every 0.3142 or so, listed in increasing order.
        ZeroCase{"ZeroesInIncreasingOrder", "sin(10*x)", "-0.5", "0.7", "0.1", 75,
                 {"-0.3142", "0", "0.3142", "0.6284"}}),
    [](const ::testing::TestParamInfo<ZeroCase>& info) { return std::string(info.param.Name); });

// --- RefineZero on its own ---

TEST(RefineZero, MovesTheBracketInPlaceAndReportsTheZero) {
  ToolFunction f("x-0.3");
  FixedDecimal a = Fd("0.25"), b = Fd("0.5"), z;
  ASSERT_TRUE(RefineZero(f.Expr(), a, b, z));
  EXPECT_EQ(FormatFixed(z), "0.3");
  // The last halving put b at 0.3002 and a at 0.2998; the exact zero at the
  // next midpoint stopped it.
  EXPECT_EQ(FormatFixed(a), "0.2998");
  EXPECT_EQ(FormatFixed(b), "0.3002");
}

TEST(RefineZero, AFailedLastMidpointReportsNothing) {
  ToolFunction f("1/x");
  FixedDecimal a = Fd("-0.1"), b = Fd("0.2"), z = Fd("7");
  EXPECT_FALSE(RefineZero(f.Expr(), a, b, z));
  EXPECT_EQ(FormatFixed(z), "7");
}

TEST(RefineZero, StopsAtOneUnitWithTheMidpointRoundedHalfToEven) {
  // The value changes sign between 0 and 0.0001 and is never 0 there; the
  // midpoint 0.00005 rounds to the even 0.
  ToolFunction f("1/(2*x-0.0001)");
  FixedDecimal a = Fd("0"), b = Fd("0.0001"), z;
  ASSERT_TRUE(RefineZero(f.Expr(), a, b, z));
  EXPECT_EQ(FormatFixed(z), "0");
  // 0.0003 to 0.0004: 0.00035 rounds to 0.0004.
  ToolFunction g("1/(2*x-0.0007)");
  a = Fd("0.0003");
  b = Fd("0.0004");
  ASSERT_TRUE(RefineZero(g.Expr(), a, b, z));
  EXPECT_EQ(FormatFixed(z), "0.0004");
}

TEST(RefineZero, EndsWhereDoublesCannotHalveTheBracket) {
  // Near 4 * 10^14 a double cannot tell neighbouring ten-thousandths apart:
  // the midpoint in double falls on an end of the bracket. The search must
  // still end, on the zero between the two.
  ToolFunction f("x-400000000000000.0001");
  FixedDecimal a = Fd("400000000000000"), b = Fd("400000000000000.0002"), z;
  ASSERT_TRUE(RefineZero(f.Expr(), a, b, z));
  EXPECT_EQ(FormatFixed(z), "400000000000000.0001");
}

TEST(RefineZero, OverflowOfTheSumIsThrown) {
  ToolFunction f("x-900000000000000");
  FixedDecimal a = Fd("899999999999999"), b = Fd("900000000000001"), z;
  try {
    RefineZero(f.Expr(), a, b, z);
    FAIL() << "no overflow";
  } catch (const RuntimeFailure& e) {
    EXPECT_EQ(e.Number, ErrOverflow);
  }
}

// --- failures of the number type, cancelling ---

TEST(FindZeroes, OverflowOfTheDifferenceIsThrownAfterTheZeroesBefore) {
  // -1.7 is an exact zero; between -0.2 and 0.1 the values jump from
  // -9 * 10^14 to 9 * 10^14, whose difference leaves the number type.
  ToolFunction f("900000000000000*(sgn(x)*sgn(x+1.7))");
  std::vector<std::string> lines;
  try {
    FindZeroes(f.Expr(), 75, Fd("-2"), Fd("1"), Fd("0.3"),
               [&](FixedDecimal z) { lines.push_back(FormatFixed(z)); });
    FAIL() << "no overflow";
  } catch (const RuntimeFailure& e) {
    EXPECT_EQ(e.Number, ErrOverflow);
    EXPECT_EQ(e.Description(), "Overflow");
  }
  EXPECT_EQ(lines, Lines{"-1.7"});
}

TEST(FindZeroes, OverflowOfTheNextScanPointIsThrown) {
  ToolFunction f("1");
  EXPECT_THROW(FindZeroes(f.Expr(), 75, Fd("922337203685470"), Fd("922337203685477"), Fd("5"),
                          [](FixedDecimal) {}),
               RuntimeFailure);
}

TEST(FindZeroes, AStepThatDoesNotMoveIsRefused) {
  ToolFunction f("x");
  EXPECT_THROW(FindZeroes(f.Expr(), 75, Fd("-1"), Fd("1"), Fd("0"), [](FixedDecimal) {}),
               RuntimeFailure);
}

TEST(FindZeroes, ProgressReturningFalseStopsTheScan) {
  // 200000 scan points; the zero at 0 lies past the first progress report.
  ToolFunction f("x");
  std::vector<std::string> lines;
  std::vector<int64_t> done;
  int64_t reportedTotal = 0;
  const bool finished = FindZeroes(
      f.Expr(), 75, Fd("-10"), Fd("10"), Fd("0.0001"),
      [&](FixedDecimal z) { lines.push_back(FormatFixed(z)); },
      [&](int64_t d, int64_t total) {
        done.push_back(d);
        reportedTotal = total;
        return false;
      });
  EXPECT_FALSE(finished);
  EXPECT_TRUE(lines.empty());
  ASSERT_EQ(done.size(), 1u);
  EXPECT_GT(done[0], 0);
  EXPECT_LT(done[0], reportedTotal);
}

TEST(FindZeroes, ProgressReturningTrueLetsTheScanFinish) {
  ToolFunction f("x");
  std::vector<std::string> lines;
  std::vector<int64_t> done;
  const bool finished = FindZeroes(
      f.Expr(), 75, Fd("-10"), Fd("10"), Fd("0.0001"),
      [&](FixedDecimal z) { lines.push_back(FormatFixed(z)); },
      [&](int64_t d, int64_t total) {
        EXPECT_EQ(total, 200000 * int64_t{1});
        done.push_back(d);
        return true;
      });
  EXPECT_TRUE(finished);
  EXPECT_EQ(lines, Lines{"0"});
  // A report every so many points, each further on.
  ASSERT_GE(done.size(), 2u);
  for (size_t i = 1; i < done.size(); ++i) EXPECT_GT(done[i], done[i - 1]);
}

TEST(FindZeroes, LongBisectionsCountTowardTheNextReport) {
  // 10000 scan points, each bracketing a zero of width 1: some 14 halvings
  // of two evaluations each per point, so a Cancel is heard several times
  // although the points alone would never reach a report.
  ToolFunction f("cos(pi*x)");
  int zeroes = 0, reports = 0;
  FindZeroes(
      f.Expr(), 75, Fd("0"), Fd("10000"), Fd("1"), [&](FixedDecimal) { ++zeroes; },
      [&](int64_t, int64_t) { return ++reports > 0; });
  // The last one, 10000.5, lies in the step that reaches past Max.
  EXPECT_EQ(zeroes, 10001);
  EXPECT_GE(reports, 3);
}

TEST(FindZeroes, ZeroesFoundBeforeACancelAreKept) {
  // sin(x) on [0, 100]: zeroes every pi, the run stopped at its second report.
  ToolFunction f("sin(x)");
  std::vector<std::string> lines;
  int reports = 0;
  const bool finished = FindZeroes(
      f.Expr(), 75, Fd("0"), Fd("100"), Fd("0.0001"),
      [&](FixedDecimal z) { lines.push_back(FormatFixed(z)); },
      [&](int64_t, int64_t) { return ++reports < 2; });
  EXPECT_FALSE(finished);
  // Two reports lie about 13.1 units in: zeroes 0, pi, 2pi, 3pi, 4pi.
  EXPECT_EQ(lines, (Lines{"0", "3.1416", "6.2832", "9.4248", "12.5664"}));
}

// A cancelled run tells where its scan stood: every zero below that point was
// listed, nothing from it on was looked at, and a new run from there finds
// exactly the rest. sin(x) moves the scan off its grid with every bisection;
// 0 is a zero at every scan point, so one step too far or too short shows.
TEST(FindZeroes, ACancelledRunSaysWhereItStoodAndTheRestFollowsFromThere) {
  for (const char* function : {"sin(x)", "0"}) {
    SCOPED_TRACE(function);
    ToolFunction f(function);
    Lines lines;
    int reports = 0;
    FixedDecimal stop = Fd("-1");
    const bool finished = FindZeroes(
        f.Expr(), 75, Fd("0"), Fd("20"), Fd("0.0001"),
        [&](FixedDecimal z) { lines.push_back(FormatFixed(z)); },
        [&](int64_t, int64_t) { return ++reports < 2; }, &stop);
    ASSERT_FALSE(finished);
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(ParseFixed(lines.back()), stop);
    EXPECT_LT(stop, Fd("20"));
    const Lines rest = ZeroLines(function, FormatFixed(stop).c_str(), "20", "0.0001");
    lines.insert(lines.end(), rest.begin(), rest.end());
    EXPECT_EQ(lines, ZeroLines(function, "0", "20", "0.0001"));
  }
}

// --- agreement with a plain re-implementation ---

// The search as it reads, with the throwing operators, every value evaluated
// where it is used and nothing kept between scan points.
bool PlainRefine(const clsExpression& f, FixedDecimal& a, FixedDecimal& b, FixedDecimal& z) {
  int32_t st = 0;
  FixedDecimal mid;
  for (;;) {
    mid = FixedDecimal::FromDouble((a + b).ToDouble() / 2);
    const FixedDecimal ym = f.EvalFn(mid, st);
    if ((b - a).Abs() <= FixedDecimal::FromRaw(1) || ym == FixedDecimal{}) break;
    int32_t ignored;
    if (f.EvalFn(a, ignored).Sgn() != ym.Sgn()) {
      b = mid;
    } else {
      a = mid;
    }
  }
  if (st == 1) return false;
  z = mid;
  return true;
}

Lines PlainZeroes(const clsExpression& f, int32_t gap, FixedDecimal min, FixedDecimal max,
                  FixedDecimal step) {
  Lines lines;
  FixedDecimal x = min;
  while (x < max) {
    FixedDecimal next = x + step;
    int32_t s1, s2;
    const FixedDecimal y1 = f.EvalFn(x, s1);
    if (s1 != 1) {
      if (y1 == FixedDecimal{}) {
        lines.push_back(FormatFixed(x));
      } else {
        const FixedDecimal y2 = f.EvalFn(next, s2);
        if (s2 != 1 && y2 != FixedDecimal{} && y1.Sgn() != y2.Sgn() &&
            (y1 - y2).Abs() < FixedDecimal::FromLong(gap)) {
          FixedDecimal a = x, z;
          if (PlainRefine(f, a, next, z)) lines.push_back(FormatFixed(z));
        }
      }
    }
    x = next;
  }
  return lines;
}

TEST(FindZeroes, AgreesWithAPlainSearchOverManyFunctions) {
  const char* functions[] = {"sin(x)",      "cos(3*x)",        "x^2-2",        "1/x",
                             "tan(x)",      "sqr(x)-1",        "x^3-x",        "int(x)-0.5",
                             "abs(x)-1",    "ln(x)",           "0",            "sgn(x)",
                             "x-0.0001",    "sin(1/x)",        "fix(2*x)/2",   "exp(x)-3",
                             "(x-0.3)*(x-1.2)*(x-1.8)", "1/(x-0.5)-x", "x*sin(x)", "cosec(x)"};
  struct Interval {
    const char *Min, *Max, *Step;
  };
  const Interval intervals[] = {{"-5", "5", "0.1"},   {"-5", "5", "0.37"}, {"-3", "4", "1.3"},
                                {"-2", "2", "0.001"}, {"0", "1", "0.0001"}, {"-7.5", "6.1", "2"}};
  for (const char* text : functions) {
    ToolFunction f(text);
    for (const Interval& iv : intervals) {
      for (int32_t gap : {1, 75}) {
        Lines lines;
        FindZeroes(f.Expr(), gap, Fd(iv.Min), Fd(iv.Max), Fd(iv.Step),
                   [&](FixedDecimal z) { lines.push_back(FormatFixed(z)); });
        EXPECT_EQ(lines, PlainZeroes(f.Expr(), gap, Fd(iv.Min), Fd(iv.Max), Fd(iv.Step)))
            << text << " on [" << iv.Min << ", " << iv.Max << "] step " << iv.Step << " gap "
            << gap;
      }
    }
  }
}

}  // namespace
}  // namespace curvix
