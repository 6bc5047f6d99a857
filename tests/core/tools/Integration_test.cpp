// The trapezoidal integral: what the result box shows for chosen functions,
// "Error" for a sample that cannot be evaluated, overflow, cancelling, and
// agreement with a plain re-implementation over many functions and intervals.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ToolFunction.h"
#include "platform/RuntimeFailure.h"
#include "tools/Integration.h"

namespace curvix {
namespace {

using testsupport::Fd;
using testsupport::ToolFunction;

// Checks the trapezoidal sum through the text a user would see, and its failures through the
// exceptions it throws. `IntegralOf` compiles a function, integrates it and formats the result for
// the table of worked cases. The tests after the table call `IntegrateGraph` directly to reach
// overflow, a zero step and the progress callback. At the end `PlainIntegral` sums the same
// samples in a simple loop, and both texts must agree.
std::string IntegralOf(const std::string& function, const char* a, const char* b, const char* h,
                       bool absolute) {
  ToolFunction f(function);
  return IntegralText(IntegrateGraph(f.Expr(), Fd(a), Fd(b), Fd(h), absolute));
}

struct IntegralCase {
  const char* Name;
  const char* Function;
  const char* A;
  const char* B;
  const char* H;
  bool Absolute;
  const char* Expected;
};

// gtest finds this overload through the namespace of `IntegralCase`, so it has to stay beside the
// type. Bars around the function mark a case with absolute values.
void PrintTo(const IntegralCase& c, std::ostream* os) {
  *os << (c.Absolute ? "|" : "") << c.Function << (c.Absolute ? "|" : "") << " on [" << c.A
      << ", " << c.B << "] step " << c.H;
}

class IntegralBox : public ::testing::TestWithParam<IntegralCase> {};

TEST_P(IntegralBox, ShowsTheResult) {
  const IntegralCase& c = GetParam();
  EXPECT_EQ(IntegralOf(c.Function, c.A, c.B, c.H, c.Absolute), c.Expected);
}

// The sum is f(a) + f(b) plus twice each inner sample, times h, halved. For x on [-1, 1] with h =
// 1 that is -1 + 1 + 2 * 0 = 0. Absolute values are taken per sample, before adding, which makes
// it 1 + 1 + 0, and half of 2 is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegralBox,
    ::testing::Values(
        // Steps 2 on [0, 1]: h = 0.5, samples 0, 1 and 0.5.
        IntegralCase{"XOnZeroOneTwoSteps", "x", "0", "1", "0.5", false, "0.5"},
        IntegralCase{"XOnSymmetricIntervalCancels", "x", "-1", "1", "1", false, "0"},
        IntegralCase{"AbsoluteValueCountsBothHalves", "x", "-1", "1", "1", true, "1"},
        // Samples 0, 1, 0.3, 0.6, 0.9: the last trapezoid counts the full
        // step, so (1 + 1 + 2 * 3) * 0.3 / 2.
        IntegralCase{"LastTrapezoidCountsTheFullStep", "1", "0", "1", "0.3", false, "1.2"},
        // S = 0 + 1 + 2*(0.0625 + 0.25 + 0.5625) = 2.75; S x h = 0.6875;
        // halved 0.34375, a tie that goes to the even 0.3438.
        IntegralCase{"ProductThenHalvingRoundedHalfToEven", "x^2", "0", "1", "0.25", false,
                     "0.3438"},
        IntegralCase{"NegativeAreaKeepsItsSign", "-2", "0", "3", "0.5", false, "-6"},
        IntegralCase{"FailedSampleInsideShowsError", "1/x", "-1", "1", "1", false, "Error"},
        IntegralCase{"FailedSampleAtAShowsError", "ln(x)", "0", "1", "0.5", false, "Error"},
        IntegralCase{"FailedSampleAtBShowsError", "sqr(-x)", "0", "1", "0.5", false, "Error"},
        // 0 is no sample when the step skips it: 2 * (-1.4286 - 2.5 - 10 + 5
        // + 2 + 1.25) = -11.3572; times 0.3 rounds to -3.4072; halved.
        IntegralCase{"PoleBetweenSamplesIsNoError", "1/x", "-1", "1", "0.3", false, "-1.7036"}),
    [](const ::testing::TestParamInfo<IntegralCase>& info) {
      // gtest needs these names to be unique and made of letters, digits or underscores.
      return std::string(info.param.Name);
    });

TEST(IntegrateGraph, OverflowOfTheSumIsThrown) {
  ToolFunction f("900000000000000");
  // The exception is caught by hand because its number matters: another `RuntimeFailure` must not
  // pass for an overflow. Here f(a) + f(b) is already 1.8 * 10^15, about twice the largest value.
  try {
    IntegrateGraph(f.Expr(), Fd("0"), Fd("1"), Fd("0.5"), false);
    FAIL() << "no overflow";
  } catch (const RuntimeFailure& e) {
    EXPECT_EQ(e.Number, ErrOverflow);
  }
}

TEST(IntegrateGraph, OverflowOfTheDoublingIsThrown) {
  // f(a) + f(b) is 0; the inner sample 6 * 10^14 doubled leaves the range.
  ToolFunction f("600000000000000*(sgn(x)*sgn(1-x))");
  // One factor is 0 at each end, since sgn(0) is 0. At 0.5 both are 1, so only the doubled 1.2 *
  // 10^15 can overflow.
  EXPECT_THROW(IntegrateGraph(f.Expr(), Fd("0"), Fd("1"), Fd("0.5"), false), RuntimeFailure);
}

TEST(IntegrateGraph, AbsoluteValueOfTheMostNegativeValueOverflows) {
  // f(0) is the most negative value, f(1) is 0, and h = 1 takes no inner
  // sample: without the absolute value the sum stays in range.
  ToolFunction f("(x-1)*922337203685477.5807-(1-x)*0.0001");
  EXPECT_NO_THROW(IntegrateGraph(f.Expr(), Fd("0"), Fd("1"), Fd("1"), false));
  // The most negative value is -922337203685477.5808, and its absolute value lies 0.0001 above the
  // largest number the type holds.
  EXPECT_THROW(IntegrateGraph(f.Expr(), Fd("0"), Fd("1"), Fd("1"), true), RuntimeFailure);
}

// Adding a step of 0 would never bring `x` to the end of the interval, so it must throw rather
// than loop.
TEST(IntegrateGraph, AStepThatDoesNotMoveIsRefused) {
  ToolFunction f("x");
  EXPECT_THROW(IntegrateGraph(f.Expr(), Fd("0"), Fd("1"), Fd("0"), false), RuntimeFailure);
}

TEST(IntegrateGraph, ProgressReturningFalseCancels) {
  ToolFunction f("1");
  int reports = 0;
  // 100 / 0.0001 gives the 1000000 steps expected as the total, enough for progress to be reported
  // along the way.
  const Integral r = IntegrateGraph(f.Expr(), Fd("0"), Fd("100"), Fd("0.0001"), false,
                                    [&](int64_t done, int64_t total) {
                                      ++reports;
                                      EXPECT_EQ(total, 1000000);
                                      EXPECT_GT(done, 0);
                                      return false;
                                    });
  EXPECT_EQ(r.Result, Integral::Outcome::Cancelled);
  EXPECT_EQ(reports, 1);
  // The box keeps what it showed: nothing to write.
  EXPECT_EQ(IntegralText(r), "");
}

TEST(IntegrateGraph, ProgressReturningTrueLetsItFinish) {
  ToolFunction f("1");
  int reports = 0;
  const Integral r = IntegrateGraph(f.Expr(), Fd("0"), Fd("100"), Fd("0.0001"), false,
                                    [&](int64_t, int64_t) { return ++reports > 0; });
  EXPECT_EQ(IntegralText(r), "100");
  // More than one report over the same interval and step shows that the single report of the
  // cancelled run came from its returning false.
  EXPECT_GT(reports, 1);
}

// --- agreement with a plain re-implementation ---

std::string PlainIntegral(const clsExpression& f, FixedDecimal a, FixedDecimal b, FixedDecimal h,
                          bool absolute) {
  // Each `EvalFn` call reports through `st`, where 1 means the value failed. It is tested after
  // every sample, before the next call can replace it.
  int32_t st;
  auto value = [&](FixedDecimal x) {
    FixedDecimal v = f.EvalFn(x, st);
    return absolute ? v.Abs() : v;
  };
  FixedDecimal s = value(a);
  if (st == 1) return "Error";
  s += value(b);
  if (st == 1) return "Error";
  // `x` moves in exact decimal steps, so it lands on b without drift when the step divides the
  // interval. The strict comparison keeps b out, as it was already added once above.
  for (FixedDecimal x = a + h; x < b; x += h) {
    const FixedDecimal v = value(x);
    if (st == 1) return "Error";
    s += v + v;
  }
  // The product is rounded to four decimals before it is halved, and the half is rounded again.
  // For 2.75 * 0.25 this gives 0.6875, then 0.34375, shown as 0.3438. Rounding only once could
  // change the last digit.
  return FormatFixed(FixedDecimal::FromDouble((s * h).ToDouble() / 2));
}

TEST(IntegrateGraph, AgreesWithAPlainSumOverManyFunctions) {
  const char* functions[] = {"sin(x)", "cos(3*x)", "x^2-2", "1/x",    "tan(x)",   "sqr(x)",
                             "x^3-x",  "int(x)",   "abs(x)", "exp(x)", "x*sin(x)", "1/(x-0.5)",
                             "-x/7",   "0.3333",   "hcos(x)/3"};
  struct Interval {
    const char *Min, *Max, *Step;
  };
  // Some steps divide their interval and some, such as 0.37 and 1.3, do not. With 1/x, the step
  // 0.1 from -5 meets 0 and must give "Error", while 0.37 passes over it.
  const Interval intervals[] = {{"-5", "5", "0.1"},   {"-5", "5", "0.37"},  {"-3", "4", "1.3"},
                                {"-2", "2", "0.001"}, {"0", "1", "0.0001"}, {"0.1", "6.1", "2"}};
  for (const char* text : functions) {
    ToolFunction f(text);
    for (const Interval& iv : intervals) {
      for (bool absolute : {false, true}) {
        // Both sides use the same compiled expression, so a difference comes from the summing or
        // the rounding, not from the parsing.
        const Integral r = IntegrateGraph(f.Expr(), Fd(iv.Min), Fd(iv.Max), Fd(iv.Step), absolute);
        EXPECT_EQ(IntegralText(r),
                  PlainIntegral(f.Expr(), Fd(iv.Min), Fd(iv.Max), Fd(iv.Step), absolute))
            << text << " on [" << iv.Min << ", " << iv.Max << "] step " << iv.Step
            << (absolute ? " absolute" : "");
      }
    }
  }
}

}  // namespace
}  // namespace curvix
