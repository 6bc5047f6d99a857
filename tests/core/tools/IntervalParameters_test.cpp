// The checks of Analyze's and Integrate's parameter boxes: their order, their
// warnings, the box that gets the focus, the step, and the boxes rewritten
// with the values used.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GermanLocale.h"
#include "UserErrors.h"
#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"
#include "tools/IntervalParameters.h"

namespace curvix {
namespace {


constexpr const char* MinMaxMessage = "Invalid Min or Max value. Max must be greater than Min.";
constexpr const char* PrecisionMessage =
    "Invalid Precision value. Must be greater than 0 and less than the chosen interval.";
constexpr const char* StepsMessage = "Invalid Steps value. Must be between 1 and 10000.";
constexpr const char* ZeroStepMessage = "The resulting precision is 0. Choose less steps.";
// A null pointer, so the test tells passing rows from failing ones by comparing pointers. An empty
// string would not do in its place: it would count as an expected warning.
constexpr const char* PASSES = nullptr;

// One row is one click: Typed goes in, and the other fields say what must come out. Failing rows
// leave Step as "" because the test reads it only in passing rows.
struct CheckCase {
  const char* Name;
  IntervalTexts Typed;
  const char* Message;  // the warning shown, or PASSES
  // Compared only in failing rows. A passing row is held to IntervalBox::None by the test itself,
  // whatever stands here.
  IntervalBox Focus;
  IntervalTexts After;  // the boxes after the click
  const char* Step;     // when it passes
};

// GoogleTest finds this overload by the argument's type and prints it when a row fails. It shows
// only the box the chosen mode reads, Precision or Steps.
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << "Min \"" << c.Typed.Min << "\" Max \"" << c.Typed.Max << "\" "
      << (c.Typed.PrecisionMode ? "Precision \"" + c.Typed.Precision
                                : "Steps \"" + c.Typed.Steps) << "\"";
}

// Builds the texts in precision mode. The unused steps box comes last with a default, so a row
// names it only when its content matters, as "abc" does where the box must be ignored.
IntervalTexts Precision(const char* min, const char* max, const char* precision,
                        const char* steps = "200") {
  return IntervalTexts{min, max, precision, steps, true};
}
// The steps mode twin: the third argument is the steps text here, while IntervalTexts takes
// precision before steps. All four are strings, so a swapped pair would still compile and only the
// results would show it.
IntervalTexts Steps(const char* min, const char* max, const char* steps,
                    const char* precision = "0.05") {
  return IntervalTexts{min, max, precision, steps, false};
}

class IntervalChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(IntervalChecks, MessageFocusStepAndRewrittenBoxes) {
  const CheckCase& c = GetParam();
  // A copy, because the check rewrites the texts in place while the parameter is const and its
  // PrecisionMode is needed again at the end.
  IntervalTexts texts = c.Typed;
  const IntervalCheck check = CheckIntervalParameters(texts);

  if (c.Message == PASSES) {
    EXPECT_TRUE(check.Passed);
    EXPECT_EQ(check.Error, std::nullopt);
    EXPECT_EQ(check.Focus, IntervalBox::None);
    // FormatFixed returns a string, so this compares characters: the step must be right and also
    // be written in its shortest form, "0.5" and not "0.5000".
    EXPECT_EQ(FormatFixed(check.Step), c.Step);
    // Ties the numbers returned to the texts left in the boxes. For "007.00004" the box must read
    // "7", and check.Max must format to the same "7".
    EXPECT_EQ(FormatFixed(check.Min), texts.Min);
    EXPECT_EQ(FormatFixed(check.Max), texts.Max);
  } else {
    EXPECT_FALSE(check.Passed);
    // Fatal on purpose: the next line dereferences Error, which must not happen when it is empty.
    ASSERT_TRUE(check.Error.has_value());
    const MessageRequest box = check.Error->Request();
    EXPECT_EQ(box.Text, c.Message);
    EXPECT_EQ(box.Icon, MsgIcon::Exclamation);
    EXPECT_EQ(box.Buttons, MsgButtons::OKOnly);
    EXPECT_EQ(box.Title, "Curvix");
    EXPECT_EQ(check.Focus, c.Focus);
  }
  // Checked for both outcomes, since a warning does not undo earlier rewrites. In
  // PrecisionNegative, Min goes from "-1.50" to "-1.5" although the precision is then refused.
  EXPECT_EQ(texts.Min, c.After.Min);
  EXPECT_EQ(texts.Max, c.After.Max);
  EXPECT_EQ(texts.Precision, c.After.Precision);
  EXPECT_EQ(texts.Steps, c.After.Steps);
  // The mode is input only; the check must leave it as it was typed.
  EXPECT_EQ(texts.PrecisionMode, c.Typed.PrecisionMode);
}

// The rows follow the order of the checks: Min against Max, then the box of the chosen mode, then
// the resulting step. MinAboveMax pins the first place, because its steps text "x" is no number
// and still the Min and Max warning comes. A box that is refused keeps its text: the precision
// 0.00004 counts as 0 at four decimals, yet stays as typed. The names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalChecks,
    ::testing::Values(
        CheckCase{"DefaultsPass", Precision("-10", "10", "0.05"), PASSES, IntervalBox::None,
                  Precision("-10", "10", "0.05"), "0.05"},
        // Min and Max are not rewritten before their own check passes.
        CheckCase{"MinEqualToMax", Precision("1.0", "1", "0.1"), MinMaxMessage, IntervalBox::Min,
                  Precision("1.0", "1", "0.1"), ""},
        CheckCase{"MinAboveMax", Steps("2", "-2", "x"), MinMaxMessage, IntervalBox::Min,
                  Steps("2", "-2", "x"), ""},
        // Five decimals round to four; -.5 gets its 0; 007 loses its zeros.
        CheckCase{"MinMaxRewritten", Precision("-.5", "007.00004", "0.050001"), PASSES,
                  IntervalBox::None, Precision("-0.5", "7", "0.05"), "0.05"},
        CheckCase{"PrecisionEqualToTheInterval", Precision("0", "1", "1"), PrecisionMessage,
                  IntervalBox::Precision, Precision("0", "1", "1"), ""},
        CheckCase{"PrecisionOneUnitBelowTheInterval", Precision("0", "1", "0.9999"), PASSES,
                  IntervalBox::None, Precision("0", "1", "0.9999"), "0.9999"},
        CheckCase{"PrecisionZero", Precision("0", "1", "0.00004"), PrecisionMessage,
                  IntervalBox::Precision, Precision("0", "1", "0.00004"), ""},
        CheckCase{"PrecisionNegative", Precision("-1.50", "1", "-0.1"), PrecisionMessage,
                  IntervalBox::Precision, Precision("-1.5", "1", "-0.1"), ""},
        // The steps box is neither read nor touched in the precision mode.
        CheckCase{"StepsBoxIgnoredInPrecisionMode", Precision("0", "1", "0.25", "abc"), PASSES,
                  IntervalBox::None, Precision("0", "1", "0.25", "abc"), "0.25"},
        CheckCase{"PrecisionBoxIgnoredInStepsMode", Steps("0", "1", "4", "abc"), PASSES,
                  IntervalBox::None, Steps("0", "1", "4", "abc"), "0.25"},
        CheckCase{"StepsZero", Steps("0", "1", "0"), StepsMessage, IntervalBox::Steps,
                  Steps("0", "1", "0"), ""},
        CheckCase{"StepsAboveTenThousand", Steps("0", "1", "10001"), StepsMessage,
                  IntervalBox::Steps, Steps("0", "1", "10001"), ""},
        CheckCase{"StepsTenThousand", Steps("0", "1", "10000"), PASSES, IntervalBox::None,
                  Steps("0", "1", "10000"), "0.0001"},
        // Steps are rounded half to even and rewritten: 0.5 is 0.
        CheckCase{"StepsHalfRoundsToZero", Steps("0", "1", "0.5"), StepsMessage,
                  IntervalBox::Steps, Steps("0", "1", "0.5"), ""},
        CheckCase{"StepsRewrittenAsWhole", Steps("0", "1", "02.5"), PASSES, IntervalBox::None,
                  Steps("0", "1", "2"), "0.5"},
        // 1/3 in double, to the nearest ten-thousandth.
        CheckCase{"StepRoundedToFourDecimals", Steps("0", "1", "3"), PASSES, IntervalBox::None,
                  Steps("0", "1", "3"), "0.3333"},
        // Half of one ten-thousandth: the tie goes to the even 0.
        CheckCase{"ResultingPrecisionZero", Steps("0", "0.5", "10000"), ZeroStepMessage,
                  IntervalBox::Steps, Steps("0", "0.5", "10000"), ""},
        // 0.00014999 rounds to one unit, so more samples than steps.
        CheckCase{"StepRoundedUpToOneUnit", Steps("0", "1.4999", "10000"), PASSES,
                  IntervalBox::None, Steps("0", "1.4999", "10000"), "0.0001"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.Name); });

// A text that cannot be read ends the check with an exception instead of a warning, so there is no
// result to look at: only the error number and the boxes are left to compare.
struct ThrowCase {
  const char* Name;
  IntervalTexts Typed;
  int Number;
  IntervalTexts After;  // the rewrites made before the failure stay
};

class IntervalCheckFailures : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(IntervalCheckFailures, ThrowTheParseFailureAndShowNoWarning) {
  const ThrowCase& c = GetParam();
  // Declared outside the try block so that the boxes can still be examined after the exception.
  IntervalTexts texts = c.Typed;
  try {
    CheckIntervalParameters(texts);
    // Reached only when nothing was thrown. FAIL returns from the test at once, so the box
    // comparisons below are skipped.
    FAIL() << "no failure";
  } catch (const RuntimeFailure& e) {
    EXPECT_EQ(e.Number, c.Number) << e.Description();
  }
  // Min and Max are rewritten together, after both were read: "5." stays when Max is "abc", but
  // ".25" has become "0.25" by the time the steps text "ten" fails.
  EXPECT_EQ(texts.Min, c.After.Min);
  EXPECT_EQ(texts.Max, c.After.Max);
  EXPECT_EQ(texts.Precision, c.After.Precision);
  EXPECT_EQ(texts.Steps, c.After.Steps);
}

// The error number separates text that is no number (type mismatch) from a number that does not
// fit (overflow). Exponents are not accepted, so "1e-3" is a mismatch. 99999999999 steps overflow
// while being read and never reach the range warning that 10001 gets above. In the last row both
// ends can be read, but their distance of 1.8 * 10^15 cannot be held.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalCheckFailures,
    ::testing::Values(
        ThrowCase{"MinNotANumber", Precision("abc", "1", "0.1"), ErrTypeMismatch,
                  Precision("abc", "1", "0.1")},
        // Min is read first: its failure wins over Max's.
        ThrowCase{"MinReadBeforeMax", Precision("5.", "abc", "0.1"), ErrTypeMismatch,
                  Precision("5.", "abc", "0.1")},
        ThrowCase{"MaxEmpty", Precision("0", "", "0.1"), ErrTypeMismatch,
                  Precision("0", "", "0.1")},
        ThrowCase{"PrecisionNotANumberAfterRewrites", Precision("-.5", "1.00", "1e-3"),
                  ErrTypeMismatch, Precision("-0.5", "1", "1e-3")},
        ThrowCase{"StepsNotANumberAfterRewrites", Steps(".25", "1", "ten"), ErrTypeMismatch,
                  Steps("0.25", "1", "ten")},
        ThrowCase{"StepsOutOfTheLongRange", Steps("0", "1", "99999999999"), ErrOverflow,
                  Steps("0", "1", "99999999999")},
        ThrowCase{"MaxOutOfRange", Precision("0", "999999999999999", "1"), ErrOverflow,
                  Precision("0", "999999999999999", "1")},
        // An interval wider than the number type cannot be measured.
        ThrowCase{"IntervalWiderThanTheNumberType",
                  Steps("-900000000000000", "900000000000000", "10"), ErrOverflow,
                  Steps("-900000000000000", "900000000000000", "10")}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.Name); });

// German writes a decimal comma, so code that followed the locale could misread "2.25" or print
// the step as "1,25".
TEST(IntervalChecks, NumbersReadAndWrittenWithAPointUnderAGermanLocale) {
  // Kept in a named variable so that it lives until the end of the test, past the check and the
  // formatting.
  testsupport::GermanLocale german;
  // Without the locale the test would prove nothing, so it is reported as skipped and not as
  // passed.
  if (!german.Active()) GTEST_SKIP() << "no German locale installed";
  // The step comes out even: from -1.5 to 2.25 is 3.75, and a third of that is 1.25.
  IntervalTexts texts = Steps("-1.50", "2.25", "3");
  const IntervalCheck check = CheckIntervalParameters(texts);
  ASSERT_TRUE(check.Passed) << testsupport::TextOf(check.Error);
  EXPECT_EQ(texts.Min, "-1.5");
  EXPECT_EQ(texts.Max, "2.25");
  EXPECT_EQ(FormatFixed(check.Step), "1.25");
}

}  // namespace
}  // namespace curvix
