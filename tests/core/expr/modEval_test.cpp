// modEval: number texts, the clean-up and checks of typed function text, and the
// variable name rules with their warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <locale>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "UserErrors.h"
#include "number/FixedDecimal.h"
#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"
#include "vars/clsVariablesCollection.h"

using namespace curvix;
using testsupport::TextOf;

namespace {

// Raw values count ten-thousandths, so 10000 stands for 1. The two ends of the 64-bit range are
// therefore 922337203685477.5807 and -922337203685477.5808, and the lower end has no positive
// counterpart.
constexpr int64_t kMaxRaw = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinRaw = std::numeric_limits<int64_t>::min();

// Builds the value straight from its raw count, so an expected value does not depend on
// ParseFixed, which is itself under test here. R(25000) is 2.5.
FixedDecimal R(int64_t raw) { return FixedDecimal::FromRaw(raw); }

// Works for a row type whose name member converts to std::string. GoogleTest appends the result to
// the test name, so names must be unique within a table and hold only letters, digits and
// underscores.
template <typename T>
std::string NameOf(const testing::TestParamInfo<T>& info) {
  return info.param.name;
}

// What a parse gave: "=<value>" or "fail <number> <description>".
template <typename F>
std::string Outcome(F&& parse) {
  // Value and failure are folded into one string, so a table row can expect either with a single
  // comparison. Only RuntimeFailure is caught; an exception of another type leaves this helper and
  // fails the test.
  try {
    return "=" + std::to_string(parse());
  } catch (const RuntimeFailure& f) {
    return "fail " + std::to_string(f.Number) + " " + f.Description();
  }
}

// Must match, character for character, what Outcome builds from the failure's number and
// description. ParseFixedTable also compares rows with these two strings to choose the status it
// expects, so a change in wording has to be made here and not in the rows.
const std::string kTypeMismatch = "fail 13 Type mismatch";
const std::string kOverflow = "fail 6 Overflow";
// Spells a success the way Outcome does, so Is(5000) is "=5000". The leading "=" keeps a value
// from being mistaken for a failure text.
std::string Is(int64_t v) { return "=" + std::to_string(v); }

// Every refusal of an input check is shown as the same kind of warning.
void ExpectWarning(const std::optional<UserError>& error) {
  // An absent error passes here without a check. Whether one was due is asserted by the calling
  // test before it gets this far.
  if (!error) return;
  // Adds the warning's text to a failure reported below, because many table rows share these same
  // three checks and the line number alone would not tell them apart.
  SCOPED_TRACE(error->Text);
  const MessageRequest box = error->Request();
  EXPECT_EQ(box.Icon, MsgIcon::Exclamation);
  EXPECT_EQ(box.Buttons, MsgButtons::OKOnly);
  EXPECT_EQ(box.Title, "Curvix");
}

// ------------------------------------------------------------- IsNumberText --

struct NumberTextRow {
  const char* name;
  std::string text;
  // Expected verdict on syntax alone; the size of the number plays no part in it.
  bool isNumber;
};

class IsNumberTextTable : public testing::TestWithParam<NumberTextRow> {};

TEST_P(IsNumberTextTable, Syntax) {
  // The brackets in the failure message make leading and trailing blanks or tabs visible, as in [5
  // ] or an empty [].
  EXPECT_EQ(IsNumberText(GetParam().text), GetParam().isNumber) << "text: [" << GetParam().text << "]";
}

// Together the rows fix the grammar: an optional minus, then digits, then optionally a point that
// must have at least one digit after it. Digits before the point may be missing, so ".25" passes
// while "5." does not. Plus signs, exponents, blanks and commas are refused. The last row is a
// digit outside ASCII, given as its two UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, IsNumberTextTable,
    testing::Values(NumberTextRow{"Whole", "5", true},
                    NumberTextRow{"NegativeWhole", "-5", true},
                    NumberTextRow{"Decimal", "0.25", true},
                    NumberTextRow{"LeadingPoint", ".25", true},
                    NumberTextRow{"MinusLeadingPoint", "-.25", true},
                    NumberTextRow{"LeadingZeros", "007", true},
                    NumberTextRow{"MinusZero", "-0", true},
                    NumberTextRow{"ManyDecimals", "3.14159265358979", true},
                    NumberTextRow{"Empty", "", false},
                    NumberTextRow{"LoneMinus", "-", false},
                    NumberTextRow{"LonePoint", ".", false},
                    NumberTextRow{"MinusPoint", "-.", false},
                    NumberTextRow{"EndsInPoint", "5.", false},
                    NumberTextRow{"NegativeEndsInPoint", "-5.", false},
                    NumberTextRow{"TwoPoints", "1.2.3", false},
                    NumberTextRow{"PlusSign", "+5", false},
                    NumberTextRow{"Exponent", "1e5", false},
                    NumberTextRow{"TrailingMinus", "5-", false},
                    NumberTextRow{"DoubleMinus", "--5", false},
                    NumberTextRow{"MinusInside", "1-5", false},
                    NumberTextRow{"LeadingBlank", " 5", false},
                    NumberTextRow{"TrailingBlank", "5 ", false},
                    NumberTextRow{"LeadingTab", "\t5", false},
                    NumberTextRow{"Comma", "1,5", false},
                    NumberTextRow{"Hex", "0x1f", false},
                    NumberTextRow{"Letters", "abc", false},
                    NumberTextRow{"NonAsciiDigit", "\xd9\xa3", false}),  // U+0663
    NameOf<NumberTextRow>);

// ------------------------------------------------------ FormatFixed and back --

struct FormatRow {
  const char* name;
  // Counts ten-thousandths, so 12340 belongs with the text "1.234".
  int64_t raw;
  std::string text;
};

class FormatFixedTable : public testing::TestWithParam<FormatRow> {};

// Both directions are checked from one row: 25000 must be written as "2.5", and "2.5" must read
// back as 25000. The text is compared exactly, so a correct value with extra zeros, such as
// "2.5000", would still fail.
TEST_P(FormatFixedTable, WritesTheShortestTextAndReadsItBack) {
  const FormatRow& row = GetParam();
  EXPECT_EQ(FormatFixed(R(row.raw)), row.text);
  EXPECT_EQ(ParseFixed(row.text).Raw(), row.raw);
}

// Values between -1 and 0 need care with the sign: -2500 / 10000 is 0 in whole numbers, so the
// minus of "-0.25" cannot come from the whole part. In the last row, adding 5808 to the minimum
// removes its decimals and leaves -9223372036854770000, which must be written without a point.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatFixedTable,
    testing::Values(FormatRow{"Zero", 0, "0"},
                    FormatRow{"Ten", 100000, "10"},
                    FormatRow{"MinusOne", -10000, "-1"},
                    FormatRow{"TwoAndAHalf", 25000, "2.5"},
                    FormatRow{"Quarter", 2500, "0.25"},
                    FormatRow{"MinusQuarter", -2500, "-0.25"},
                    FormatRow{"MinusHalf", -5000, "-0.5"},
                    FormatRow{"SmallestStep", 1, "0.0001"},
                    FormatRow{"MinusSmallestStep", -1, "-0.0001"},
                    FormatRow{"InnerZerosKept", 10001, "1.0001"},
                    FormatRow{"TrailingZeroDropped", 12340, "1.234"},
                    FormatRow{"OneThousandth", 10, "0.001"},
                    FormatRow{"Max", kMaxRaw, "922337203685477.5807"},
                    FormatRow{"Min", kMinRaw, "-922337203685477.5808"},
                    FormatRow{"MostNegativeWhole", kMinRaw + 5808, "-922337203685477"}),
    NameOf<FormatRow>);

// The file and the windows store every value as FormatFixed writes it, so every
// value must read back unchanged, whatever its size.
TEST(FormatFixedRoundTrip, EveryStoredValueReadsBackUnchanged) {
  // The fixed seed makes the run repeatable, so a value that fails once can be found again.
  std::mt19937_64 random(20240607);
  // The ends of the range and the values next to zero are listed by hand, since random draws would
  // hardly ever hit them. Negating kMinRaw does not fit in 64 bits, which makes it the hardest
  // case for code that formats the sign and the digits separately.
  std::vector<int64_t> raws = {kMaxRaw, kMinRaw, kMaxRaw - 1, kMinRaw + 1, 0, 1, -1};
  for (int i = 0; i < 20000; ++i) {
    // Spread over every magnitude, not only the huge ones.
    const int bits = static_cast<int>(random() % 63) + 1;  // at most 2^63 - 1, so negating is safe
    // A shift by 1 keeps up to 63 significant bits, while a shift by 63 leaves only 0 or 1.
    // Varying the shift therefore yields short numbers as often as long ones, and a further draw
    // picks the sign.
    raws.push_back(static_cast<int64_t>(random() >> bits) * ((random() & 1) ? 1 : -1));
  }
  for (int64_t raw : raws) {
    const std::string text = FormatFixed(R(raw));
    // Checked before parsing, because ParseFixed throws on a text that is not a number and the
    // test would then end without showing which text it was. ASSERT stops at the first bad value
    // instead of reporting thousands.
    ASSERT_TRUE(IsNumberText(text)) << text;
    ASSERT_EQ(ParseFixed(text).Raw(), raw) << text;
  }
}

// --------------------------------------------------------------- FormatLong --

TEST(FormatLong, DigitsWithMinusNoGrouping) {
  // Both 32-bit limits are included. The minimum has no positive counterpart in 32 bits, so code
  // that negates first and then writes digits would go wrong on it. The rows are also read back
  // through ParseLong, which ties the two functions together.
  const struct {
    int32_t value;
    const char* text;
  } rows[] = {
      {0, "0"},
      {42, "42"},
      {-7, "-7"},
      {1234567, "1234567"},
      {std::numeric_limits<int32_t>::max(), "2147483647"},
      {std::numeric_limits<int32_t>::min(), "-2147483648"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FormatLong(row.value), row.text);
    EXPECT_EQ(ParseLong(row.text), row.value);
  }
}

// --------------------------------------------------------------- ParseFixed --

struct ParseRow {
  const char* name;
  std::string text;
  // ParseLongTable uses the same row type, but there Is holds the plain whole number and not
  // ten-thousandths: "42" gives Is(42) there, where ParseFixed would give Is(420000).
  std::string outcome;  // Is(raw), kTypeMismatch or kOverflow
};

class ParseFixedTable : public testing::TestWithParam<ParseRow> {};

TEST_P(ParseFixedTable, ValueOrFailure) {
  const ParseRow& row = GetParam();
  // The lambda delays the call until Outcome is inside its try block. Calling ParseFixed directly
  // in the argument would let the failure escape.
  EXPECT_EQ(Outcome([&] { return ParseFixed(row.text).Raw(); }), row.outcome);

  // The evaluator's non-throwing form agrees.
  FixedDecimal out;
  // Each row is run through both forms, so the throwing and the status-returning parser cannot
  // drift apart unnoticed. The expected status is derived from the row's outcome string, and out
  // is looked at only once the status is Ok.
  const ParseStatus status = TryParseFixed(row.text, out);
  if (row.outcome == kTypeMismatch) {
    EXPECT_EQ(status, ParseStatus::TypeMismatch);
  } else if (row.outcome == kOverflow) {
    EXPECT_EQ(status, ParseStatus::Overflow);
  } else {
    ASSERT_EQ(status, ParseStatus::Ok);
    EXPECT_EQ(Is(out.Raw()), row.outcome);
  }
}

// This is 10 to the power -401, far below the smallest positive double (about 4.9e-324). A
// conversion may report that as a range error, yet the expected result is plain zero and not a
// failure.
const std::string kTinyText = "0." + std::string(400, '0') + "1";
// This is a little over 10 to the power 400, beyond the largest double (about 1.8e308). The five
// decimals matter: they send the text through the conversion to double, where shorter fractions
// are read exactly.
const std::string kHugeText = "1" + std::string(400, '0') + ".00001";

// Worked cases: "3.14159" times 10000 is 31415.9 and becomes 31416; "0.00005" gives 0.5, a tie
// that goes to the even 0; "2.00015" gives 20001.5, which goes to the even 20002. The last row
// shows that syntax is judged before size: forty-one nines followed by a letter are a type
// mismatch, not an overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseFixedTable,
    testing::Values(
        ParseRow{"Half", "0.5", Is(5000)},
        ParseRow{"LeadingPoint", ".5", Is(5000)},
        ParseRow{"MinusLeadingPoint", "-.5", Is(-5000)},
        ParseRow{"LeadingZeros", "007", Is(70000)},
        ParseRow{"ManyLeadingZeros", "000000000000000000000000000000001.5", Is(15000)},
        ParseRow{"MinusZero", "-0", Is(0)},
        ParseRow{"FourDecimalsWithTrailingZeros", "2.5000", Is(25000)},
        ParseRow{"SmallestStep", "0.0001", Is(1)},
        // Up to four decimals the text is read exactly, up to the very ends
        // of the range, where a double would no longer tell the values apart.
        ParseRow{"Max", "922337203685477.5807", Is(kMaxRaw)},
        ParseRow{"MaxMinusStep", "922337203685477.5806", Is(kMaxRaw - 1)},
        ParseRow{"Min", "-922337203685477.5808", Is(kMinRaw)},
        ParseRow{"MinPlusStep", "-922337203685477.5807", Is(kMinRaw + 1)},
        ParseRow{"JustAboveMaxOverflows", "922337203685477.5808", kOverflow},
        ParseRow{"JustBelowMinOverflows", "-922337203685477.5809", kOverflow},
        ParseRow{"FifteenDigitsAboveRangeOverflow", "999999999999999", kOverflow},
        ParseRow{"NegativeFifteenDigitsOverflow", "-999999999999999", kOverflow},
        ParseRow{"ThirtyDigitsOverflow", "123456789012345678901234567890", kOverflow},
        // More than four decimals: read as a double, then rounded to the
        // nearest ten-thousandth (value * 10000 in double, ties to even).
        ParseRow{"FiveDecimalsRoundUp", "3.14159", Is(31416)},
        ParseRow{"SixDecimals", "0.123456", Is(1235)},
        ParseRow{"NegativeSixDecimals", "-0.123456", Is(-1235)},
        ParseRow{"BelowHalfStep", "0.00004", Is(0)},
        ParseRow{"AboveHalfStep", "0.00006", Is(1)},
        ParseRow{"HalfStepTiesToEvenZero", "0.00005", Is(0)},
        ParseRow{"TieToEvenUp", "2.00015", Is(20002)},
        ParseRow{"CarryIntoWhole", "1.99999", Is(20000)},
        ParseRow{"LeadingPointManyDecimals", ".000051", Is(1)},
        ParseRow{"ManyDecimalsBeyondRangeOverflow", "922337203685477.58075", kOverflow},
        ParseRow{"FarTooSmallForDoubleIsZero", kTinyText, Is(0)},
        ParseRow{"NegativeFarTooSmallForDoubleIsZero", "-" + kTinyText, Is(0)},
        ParseRow{"FarTooLargeForDoubleOverflows", kHugeText, kOverflow},
        ParseRow{"NegativeFarTooLargeForDoubleOverflows", "-" + kHugeText, kOverflow},
        // Not numbers at all.
        ParseRow{"EndsInPoint", "5.", kTypeMismatch},
        ParseRow{"Letters", "abc", kTypeMismatch},
        ParseRow{"Empty", "", kTypeMismatch},
        ParseRow{"LoneMinus", "-", kTypeMismatch},
        ParseRow{"Comma", "2,5", kTypeMismatch},
        ParseRow{"Exponent", "1e5", kTypeMismatch},
        ParseRow{"Blank", " 1", kTypeMismatch},
        ParseRow{"HugeButNotANumber", "9" + std::string(40, '9') + "x", kTypeMismatch}),
    NameOf<ParseRow>);

// ---------------------------------------------------------------- ParseLong --

class ParseLongTable : public testing::TestWithParam<ParseRow> {};

// ParseLong returns a whole number, so its outcome is compared without the ten-thousandths scale.
TEST_P(ParseLongTable, NearestTiesToEvenOrFailure) {
  const ParseRow& row = GetParam();
  EXPECT_EQ(Outcome([&] { return ParseLong(row.text); }), row.outcome);
}

// Rounding comes before the range check, which makes the two ends differ. 2147483647.5 ties to the
// even 2147483648 and overflows, while -2147483648.5 ties to the even -2147483648 and still fits.
// Only past the half, as with -2147483648.6, does the lower end overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseLongTable,
    testing::Values(
        ParseRow{"Whole", "42", Is(42)},
        ParseRow{"LeadingZeros", "0000000000000000000042", Is(42)},
        ParseRow{"TwoAndAHalfToTwo", "2.5", Is(2)},
        ParseRow{"ThreeAndAHalfToFour", "3.5", Is(4)},
        ParseRow{"HalfToZero", "0.5", Is(0)},
        ParseRow{"MinusHalfToZero", "-0.5", Is(0)},
        ParseRow{"MinusOneAndAHalfToMinusTwo", "-1.5", Is(-2)},
        ParseRow{"LeadingPointAboveHalf", "-.6", Is(-1)},
        ParseRow{"TrailingZerosStillATie", "2.50000", Is(2)},
        // Decided on the digits, not on a double that would read 2.5.
        ParseRow{"FarDigitBreaksTheTie", "2.50000000000000000001", Is(3)},
        ParseRow{"JustBelowHalf", "2.49999999999999999999", Is(2)},
        ParseRow{"Int32Max", "2147483647", Is(2147483647)},
        ParseRow{"Int32MaxPlusBelowHalf", "2147483647.4999", Is(2147483647)},
        ParseRow{"Int32MaxPlusHalfRoundsOutAndOverflows", "2147483647.5", kOverflow},
        ParseRow{"Int32MaxPlusOneOverflows", "2147483648", kOverflow},
        ParseRow{"Int32Min", "-2147483648", Is(-2147483648LL)},
        ParseRow{"Int32MinMinusHalfTiesToEvenInRange", "-2147483648.5", Is(-2147483648LL)},
        ParseRow{"Int32MinMinusAboveHalfOverflows", "-2147483648.6", kOverflow},
        ParseRow{"TenDigitsOverflow", "9999999999", kOverflow},
        ParseRow{"ThirtyDigitsOverflow", "123456789012345678901234567890", kOverflow},
        ParseRow{"EndsInPoint", "2.", kTypeMismatch},
        ParseRow{"Letters", "x", kTypeMismatch},
        ParseRow{"Empty", "", kTypeMismatch},
        ParseRow{"Exponent", "1e3", kTypeMismatch}),
    NameOf<ParseRow>);

// ----------------------------------------------------------- OuterGroupEnd --

TEST(OuterGroupEnd, WhereTheFirstGroupCloses) {
  const struct {
    const char* text;
    // The place of the closing parenthesis counted from 1, or 0 if the group is left open or the
    // text is empty. A text that does not start with "(" gives 1, as "sin(x)" shows. For a text
    // that does start with "(", an end equal to its length means the pair encloses everything: 3
    // of 3 for "(x)", but 3 of 7 for "(a)+(b)".
    int32_t end;
  } rows[] = {
      {"(a)+(b)", 3},
      {"((a)+(b))", 9},
      {"(a", 0},
      {"((x)", 0},
      {"(x)", 3},
      {"(sin(x)*(2))^2", 12},
      {"", 0},
      {"a", 1},
      {"sin(x)", 1},
  };
  for (const auto& row : rows) EXPECT_EQ(OuterGroupEnd(row.text), row.end) << row.text;
}

// ----------------------------------------------------- NormalizeExpression --

TEST(NormalizeExpression, LowerCaseWithoutBlanks) {
  // Blanks are removed inside the text as well as at its ends, so "A b" becomes the single name
  // "ab". Digits, operators and parentheses pass through unchanged.
  const struct {
    const char* text;
    const char* normal;
  } rows[] = {
      {"  Sin( X )  ", "sin(x)"},
      {"A b", "ab"},
      {"2 * PI + E", "2*pi+e"},
      {"\tX", "\tx"},  // only blanks go; tabs stay
      {"x\n", "x\n"},
      {"", ""},
      {"   ", ""},
      {"abc123+-*/^!(),.", "abc123+-*/^!(),."},
  };
  for (const auto& row : rows) {
    // Held in a named string so that the check after the call can show that the caller's text was
    // not modified.
    const std::string text = row.text;
    EXPECT_EQ(NormalizeExpression(text), row.normal) << row.text;
    EXPECT_EQ(text, row.text);
  }
}

// -------------------------------------------------------- HasBadParentheses --

TEST(HasBadParentheses, EmptyPairsStrayAndUnclosedParentheses) {
  const struct {
    const char* text;
    // A stray ")" or an empty pair is reported where it is met, reading from the left; an unclosed
    // "(" can only be known at the end. That is why "(x))(" gives 3, the stray ")", and not 4.
    // With several left open the outermost is named, so "(x+(y" gives 0.
    std::optional<size_t> bad;  // the parenthesis at fault, 0-based
  } rows[] = {
      {"(x)", {}},
      {"", {}},
      {"x", {}},
      {"((x))", {}},
      {"(x)*(x)", {}},
      {"sin(cos(x)+1)", {}},
      {"()", 1},           // the ")" that closes at once
      {"sin(x)()", 7},
      {"(()x)", 2},        // balanced, but with an empty pair inside
      {"x)", 1},           // closes nothing
      {")", 0},
      {")x(", 0},
      {"(", 0},
      {"((x)", 0},         // the outermost "(" left open
      {"(x+(y", 0},
      {"(x))(", 3},
      {"(x)(", 3},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(BadParenthesisAt(row.text), row.bad) << row.text;
    // The yes-or-no form must agree with the position form on every row, including position 0,
    // which is a fault and must not be taken for "none".
    EXPECT_EQ(HasBadParentheses(row.text), row.bad.has_value()) << row.text;
  }
}

// --------------------------------------------------------- ValidateFunction --

struct ValidateFunctionRow {
  const char* name;
  std::string text;
  // Names put into the collection before the check; the row's text may use them beside the
  // built-in ones.
  std::vector<std::string> variables;
  bool rejected;
  std::string message;  // empty: no box
  // Counted from 0 in the text as typed. Accepted rows leave it out, and it is compared only when
  // there is an error.
  std::optional<size_t> position = std::nullopt;  // where the fault is in the text
};

class ValidateFunctionTable : public testing::TestWithParam<ValidateFunctionRow> {};

TEST_P(ValidateFunctionTable, OneWarningPerRejection) {
  const ValidateFunctionRow& row = GetParam();
  clsVariablesCollection variables;
  // The variables all get the value 2, since these rows turn on which names are known and not on
  // what they hold.
  for (const std::string& name : row.variables) variables.Add(name, ParseFixed("2"));
  const std::string text = row.text;

  const std::optional<UserError> error = ValidateFunction(text, variables);
  EXPECT_EQ(error.has_value(), row.rejected);
  EXPECT_EQ(TextOf(error), row.message);
  if (error) {
    EXPECT_EQ(error->Position, row.position);
  }
  ExpectWarning(error);
  // The trial compilation leaves the text and the collection alone.
  EXPECT_EQ(text, row.text);
  // Comparing the count catches a trial compilation that adds or drops a variable. The cast avoids
  // comparing a signed with an unsigned number.
  EXPECT_EQ(variables.Count(), static_cast<int>(row.variables.size()));
}

// Positions point at the first character of the offending part: in "max(x,sin(2*q))" the q is at
// index 12, and in "x+" the operator lacking its operand is at 1. Empty text is reported at 0
// although there is no character there. A wrong argument count points at the function name and
// uses its canonical spelling, so "sqrt" is reported as "sqr".
INSTANTIATE_TEST_SUITE_P(
    Table, ValidateFunctionTable,
    testing::Values(
        ValidateFunctionRow{"Accepted", "sin(x)*x^2", {}, false, ""},
        ValidateFunctionRow{"AcceptedWithVariables", "a*sin(k*x)", {"a", "k"}, false, ""},
        ValidateFunctionRow{"OuterParenthesesLeftInPlace", "((x+1))", {}, false, ""},
        ValidateFunctionRow{"UnclosedParenthesis", "sin(x", {}, true,
                            "Illegal Function value. Check parentheses.", 3},
        ValidateFunctionRow{"StrayClosingParenthesis", "x)", {}, true,
                            "Illegal Function value. Check parentheses.", 1},
        ValidateFunctionRow{"EmptyPair", "sin()", {}, true, "Illegal Function value. Check parentheses.", 4},
        // The parentheses come first: an unknown name inside is never reported.
        ValidateFunctionRow{"ParenthesesBeforeNames", "(y", {}, true,
                            "Illegal Function value. Check parentheses.", 0},
        ValidateFunctionRow{"UnknownVariable", "sin(y)", {}, true, "Unknown identifier: y", 4},
        ValidateFunctionRow{"KnownVariable", "sin(y)", {"y"}, false, ""},
        ValidateFunctionRow{"VariableNamesAreCaseSensitive", "sin(y)", {"Y"}, true, "Unknown identifier: y", 4},
        ValidateFunctionRow{"EmptyText", "", {}, true, "Unknown identifier: ", 0},
        ValidateFunctionRow{"NoImplicitProduct", "2x", {}, true, "Unknown identifier: 2x", 0},
        ValidateFunctionRow{"SynonymReportedByCanonicalName", "sqrt(1,2)", {}, true,
                            "Wrong number of arguments: sqr", 0},
        ValidateFunctionRow{"FirstErrorOnly", "y+z", {}, true, "Unknown identifier: y", 0},
        // Places count in the text as given, outer parentheses included.
        ValidateFunctionRow{"UnknownAfterOperators", "x*2+foo", {}, true, "Unknown identifier: foo", 4},
        ValidateFunctionRow{"UnknownInsideOuterParentheses", "((x+y))", {}, true,
                            "Unknown identifier: y", 4},
        ValidateFunctionRow{"UnknownDeepInArguments", "max(x,sin(2*q))", {}, true,
                            "Unknown identifier: q", 12},
        ValidateFunctionRow{"OperandMissing", "x+", {}, true, "Expression expected: +", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- ValidateName --

struct ValidateNameRow {
  const char* name;
  std::string text;
  std::string message;  // empty: accepted
  // Stays empty for a reserved name, because there the name as a whole is at fault and not one
  // character.
  std::optional<size_t> position = std::nullopt;  // the character the name fails on
};

class ValidateNameTable : public testing::TestWithParam<ValidateNameRow> {};

TEST_P(ValidateNameTable, FirstFailedRuleGivesOneWarning) {
  const ValidateNameRow& row = GetParam();
  const std::optional<UserError> error = ValidateName(row.text);
  // The row has no separate flag: an empty message already means the name is accepted.
  EXPECT_EQ(error.has_value(), !row.message.empty());
  EXPECT_EQ(TextOf(error), row.message);
  if (error) {
    EXPECT_EQ(error->Position, row.position);
  }
  ExpectWarning(error);
}

// These texts are in the order in which the rules apply: first character, remaining characters,
// then the whole name against the reserved list.
const std::string kBeginWithLetter = "Invalid Name value. Must begin with a letter.";
const std::string kLettersOrDigits = "Invalid Name value. Must consist only of letters or digits.";
const std::string kReserved = "Illegal Name value. Reserved identifier.";

// Only lower-case ASCII letters count as letters. "Pi" therefore fails on its first character and
// does not reach the reserved list, and "1_" is reported for the digit at 0, not for the
// underscore. In "k2b_7" the first bad character is at index 3. A reserved name counts only as a
// whole, so "sin1", "ex" and "cotangent" are accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidateNameTable,
    testing::Values(ValidateNameRow{"LetterDigit", "a1", ""},
                    ValidateNameRow{"SingleLetter", "z", ""},
                    ValidateNameRow{"LettersAndDigits", "k2b17", ""},
                    ValidateNameRow{"NoLengthLimit", std::string(300, 'q'), ""},
                    ValidateNameRow{"LongerThanAReservedName", "cotangent", ""},
                    ValidateNameRow{"ReservedNameWithDigit", "sin1", ""},
                    ValidateNameRow{"PrefixOfAReservedName", "ex", ""},
                    ValidateNameRow{"DigitFirst", "1a", kBeginWithLetter, 0},
                    ValidateNameRow{"Empty", "", kBeginWithLetter, 0},
                    ValidateNameRow{"CapitalFirst", "A", kBeginWithLetter, 0},
                    ValidateNameRow{"CapitalReservedIsNotReserved", "Pi", kBeginWithLetter, 0},
                    ValidateNameRow{"UnderscoreFirst", "_a", kBeginWithLetter, 0},
                    ValidateNameRow{"AccentedFirst", "\xc3\xa9", kBeginWithLetter, 0},  // é
                    ValidateNameRow{"DigitFirstAndUnderscore", "1_", kBeginWithLetter, 0},
                    ValidateNameRow{"Underscore", "a_b", kLettersOrDigits, 1},
                    ValidateNameRow{"CapitalLater", "aB", kLettersOrDigits, 1},
                    ValidateNameRow{"Blank", "a b", kLettersOrDigits, 1},
                    ValidateNameRow{"Minus", "a-1", kLettersOrDigits, 1},
                    ValidateNameRow{"AccentedLater", "a\xc3\xa9", kLettersOrDigits, 1},
                    ValidateNameRow{"BadCharacterLater", "k2b_7", kLettersOrDigits, 3},
                    ValidateNameRow{"Constant", "pi", kReserved},
                    ValidateNameRow{"TheVariable", "x", kReserved},
                    ValidateNameRow{"Euler", "e", kReserved},
                    ValidateNameRow{"Synonym", "cot", kReserved},
                    ValidateNameRow{"HyperbolicSynonym", "sinh", kReserved},
                    ValidateNameRow{"CanonicalFunction", "harccotan", kReserved}),
    NameOf<ValidateNameRow>);

// The names no variable may take: the three constants, the 38 canonical
// function names and their 39 synonyms.
const std::vector<std::string> kReservedNames = {
    "x",        "e",        "pi",      "min",     "max",      "mod",      "radians",   "degrees",
    "sin",      "cos",      "tan",     "atn",     "abs",      "ln",       "lg",        "log",
    "exp",      "sqr",      "fix",     "int",     "sgn",      "sec",      "cosec",     "cotan",
    "arcsin",   "arccos",   "arcsec",  "arccosec", "arccotan", "hsin",    "hcos",      "htan",
    "hsec",     "hcosec",   "hcotan",  "harcsin", "harccos",  "harctan",  "harcsec",   "harccosec",
    "harccotan", "arctan",  "arctg",   "atan",    "acot",     "arccot",   "asin",      "acos",
    "acsc",     "arccsc",   "asec",    "sinh",    "sh",       "cosh",     "ch",        "tanh",
    "th",       "coth",     "cth",     "sech",    "csch",     "acsch",    "arccsch",   "asech",
    "arcsech",  "asinh",    "arcsinh", "acosh",   "arccosh",  "atanh",    "arctanh",   "acoth",
    "arccoth",  "tg",       "ctg",     "cot",     "csc",      "sqrt",     "trunc",     "sign",
};

TEST(ReservedIdentifiers, ExactlyTheEightyNames) {
  // Guards the list above against a slip in editing: 3 constants, 38 functions and 39 synonyms
  // make 80.
  ASSERT_EQ(kReservedNames.size(), 80u);
  std::vector<std::string> expected = kReservedNames;
  std::vector<std::string> actual = ReservedIdentifiers();
  // Both lists are sorted because the order in which the names are returned does not matter.
  // Sorting keeps duplicates, so a name returned twice would still make the comparison fail.
  std::sort(expected.begin(), expected.end());
  std::sort(actual.begin(), actual.end());
  EXPECT_EQ(actual, expected);
}

TEST(ReservedIdentifiers, EveryOneIsRefusedAsAName) {
  for (const std::string& name : kReservedNames) {
    // The listed names consist of lower-case letters only, so they pass the two character rules
    // and the refusal can come only from the reserved check.
    EXPECT_EQ(TextOf(ValidateName(name)), kReserved) << name;
    // Reserved by exact comparison only.
    EXPECT_FALSE(IsReservedIdentifier(name + "1")) << name;
  }
}

// ------------------------------------------------- MinValue, MaxValue, ! --

TEST(MinMaxValue, PickTheSmallerAndTheLarger) {
  // Both argument orders and an equal pair are covered. The last row spans the full range, where
  // deciding by the sign of a - b would overflow.
  const struct {
    int64_t a, b, min, max;
  } rows[] = {
      {10000, 20000, 10000, 20000},
      {20000, 10000, 10000, 20000},
      {-5000, 5000, -5000, 5000},
      {7, 7, 7, 7},
      {kMinRaw, kMaxRaw, kMinRaw, kMaxRaw},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(MinValue(R(row.a), R(row.b)).Raw(), row.min);
    EXPECT_EQ(MaxValue(R(row.a), R(row.b)).Raw(), row.max);
  }
}

TEST(Factorial, OfTheTruncatedWholeNumber) {
  // The fraction is cut off, not rounded: 3.9 counts as 3 and gives 6, raw 60000. The sign is
  // judged before that cut, so -0.5 is refused although it would truncate to 0. The limit follows
  // from the range: 17! is 355687428096000 and fits below 922337203685477, while 18! is
  // 6402373705728000 and does not.
  const struct {
    const char* text;
    std::string outcome;
  } rows[] = {
      {"0", Is(10000)},
      {"0.5", Is(10000)},
      {"1", Is(10000)},
      {"3", Is(60000)},
      {"3.9", Is(60000)},
      {"10", Is(36288000000)},
      {"17", Is(int64_t{355687428096000} * 10000)},  // the largest that fits
      {"18", kOverflow},
      {"100", kOverflow},
      {"3000000000", kOverflow},  // beyond a 32-bit count
      {"-0.5", kTypeMismatch},
      {"-0.0001", kTypeMismatch},
      {"-3", kTypeMismatch},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Outcome([&] { return Factorial(ParseFixed(row.text)).Raw(); }), row.outcome) << row.text;
  }
}

// ------------------------------------------------------------------- locale --

// Switches the C and C++ global locales to German (decimal comma) for one
// test and puts the previous ones back afterwards.
class GermanLocale : public testing::Test {
 protected:
  void SetUp() override {
    // The returned pointer refers to storage that a later setlocale call may overwrite, so the
    // name is copied into a string before the switch.
    previousC_ = std::setlocale(LC_ALL, nullptr);
    // A null result means the locale is missing and nothing has changed. Skipping here keeps the
    // test body from running, but TearDown is still called.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
      GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (./test.sh generates it)";
    }
    previousCpp_ = std::locale::global(std::locale("de_DE.UTF-8"));
    // Set only after the C++ locale has been replaced, so that TearDown knows whether there is one
    // to put back.
    switched_ = true;
  }
  void TearDown() override {
    // The order matters: installing a named C++ locale as the global one also sets the C locale.
    // The C locale is therefore restored last, so that the saved name is what remains in force.
    if (switched_) std::locale::global(previousCpp_);
    std::setlocale(LC_ALL, previousC_.c_str());
  }

 private:
  std::string previousC_;
  std::locale previousCpp_;
  bool switched_ = false;
};

TEST_F(GermanLocale, NumberTextsKeepThePoint) {
  // The locale really is in force: the C library now writes a comma.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 2.5);
  // Without the comma here the checks below would pass even for code that depends on the locale,
  // so the test stops at this point.
  ASSERT_STREQ(buf, "2,5");

  EXPECT_EQ(FormatFixed(R(25000)), "2.5");
  EXPECT_EQ(FormatFixed(R(-12345678)), "-1234.5678");
  EXPECT_EQ(FormatFixed(R(kMinRaw)), "-922337203685477.5808");
  EXPECT_EQ(FormatLong(-1234567), "-1234567");

  // Two routes are covered: "2.5" has few enough decimals to be read exactly, while "3.14159" goes
  // through a double, where a conversion that follows the locale would stop at the point and see
  // only 3.
  EXPECT_EQ(ParseFixed("2.5").Raw(), 25000);
  EXPECT_EQ(ParseFixed("3.14159").Raw(), 31416);  // through a double
  EXPECT_EQ(ParseLong("2.5"), 2);
  EXPECT_EQ(ParseLong("3.5"), 4);
  EXPECT_TRUE(IsNumberText("0.25"));
  // The comma stays refused even where it is the local decimal sign, so a text means the same
  // under either locale.
  EXPECT_FALSE(IsNumberText("0,25"));
  EXPECT_EQ(Outcome([] { return ParseFixed("2,5").Raw(); }), kTypeMismatch);
  // Another text with more than four decimals: 1.234567 times 10000 is 12345.67, which rounds to
  // 12346.
  EXPECT_EQ(Outcome([] { return ParseFixed("1.234567").Raw(); }), Is(12346));

  // Repeats the round trip under the German locale for the smallest step, a negative fraction, an
  // ordinary value and the maximum, so writing and reading are shown to agree on the point.
  for (int64_t raw : {int64_t{1}, int64_t{-5000}, int64_t{31416}, kMaxRaw}) {
    EXPECT_EQ(ParseFixed(FormatFixed(R(raw))).Raw(), raw);
  }
}

}  // namespace
