// The Graph Properties dialog's logic without widgets: the Max gap box's
// text-to-integer conversion, the OK checks in their order with their
// messages, and the writing of changed properties with the work they call for.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "UserErrors.h"
#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"
#include "view/DocumentModel.h"
#include "view/GraphProperties.h"

using namespace curvix;

namespace {

// Gives each row of a value-parameterised suite its test name, for any row type with a name
// member. googletest accepts only letters, digits and underscores there and needs each name to be
// unique within its table.
template <typename T>
std::string NameOf(const testing::TestParamInfo<T>& info) {
  return info.param.name;
}

// "=<value>" or "fail <number>".
std::string LongOutcome(const std::string& text) {
  // A value and a failure both become text, so one string comparison covers either outcome: "75"
  // gives "=75" and "abc" gives "fail 13". Only RuntimeFailure is turned into text; another kind
  // of exception escapes and fails the test.
  try {
    return "=" + std::to_string(TextToLong(text));
  } catch (const RuntimeFailure& f) {
    return "fail " + std::to_string(f.Number);
  }
}

// ---------------------------------------------------------------- TextToLong --

struct LongRow {
  const char* name;
  std::string text;
  std::string outcome;
};
// googletest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as the row type. Without it a failing row would be printed as raw bytes.
void PrintTo(const LongRow& row, std::ostream* os) { *os << row.name; }

class TextToLongTable : public testing::TestWithParam<LongRow> {};

TEST_P(TextToLongTable, Converts) {
  EXPECT_EQ(LongOutcome(GetParam().text), GetParam().outcome) << "text: [" << GetParam().text << "]";
}

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. The range is
// judged after rounding, so -2147483648.5 falls back to the even -2147483648 and fits, while
// 2147483647.5 becomes 2147483648 and fails. Failure 6 marks a number out of range, 13 a text that
// is not a number. Blanks and tabs are allowed around the number but not inside it.
INSTANTIATE_TEST_SUITE_P(
    Table, TextToLongTable,
    testing::Values(
        LongRow{"Plain", "75", "=75"},
        LongRow{"BlanksAround", "  42 ", "=42"},
        LongRow{"TabsAround", "\t7\t", "=7"},
        LongRow{"LeadingPlus", "+3", "=3"},
        LongRow{"Negative", "-3", "=-3"},
        LongRow{"LeadingZeros", "0000000000001", "=1"},
        LongRow{"HalfDownToEven", "2.5", "=2"},
        LongRow{"HalfUpToEven", "3.5", "=4"},
        LongRow{"NegativeHalfToZero", "-0.5", "=0"},
        LongRow{"NegativeHalfToEven", "-1.5", "=-2"},
        LongRow{"JustBelowHalf", "0.4999", "=0"},
        LongRow{"JustAboveHalf", "2.5001", "=3"},
        LongRow{"TrailingPoint", "5.", "=5"},
        LongRow{"LeadingPoint", ".5", "=0"},
        LongRow{"LeadingPointAboveHalf", ".51", "=1"},
        LongRow{"Exponent", "1e2", "=100"},
        LongRow{"CapitalExponent", "1E2", "=100"},
        LongRow{"NegativeExponentHalf", "25e-1", "=2"},
        LongRow{"NegativeExponentRoundsUp", "15e-1", "=2"},
        LongRow{"FarBelowOne", "9e-9", "=0"},
        LongRow{"HugeNegativeExponent", "1e-99999999999", "=0"},
        LongRow{"ZeroHugeExponent", "0e99999999999", "=0"},
        LongRow{"Largest", "2147483647", "=2147483647"},
        LongRow{"Smallest", "-2147483648", "=-2147483648"},
        LongRow{"SmallestHalfStaysEven", "-2147483648.5", "=-2147483648"},
        LongRow{"LargestHalfRoundsOut", "2147483647.5", "fail 6"},
        LongRow{"AboveRange", "2147483648", "fail 6"},
        LongRow{"TenDigitsOfExponent", "1e10", "fail 6"},
        LongRow{"ManyDigits", "99999999999999999999", "fail 6"},
        LongRow{"Empty", "", "fail 13"},
        LongRow{"BlanksOnly", "   ", "fail 13"},
        LongRow{"LoneMinus", "-", "fail 13"},
        LongRow{"LonePoint", ".", "fail 13"},
        LongRow{"TwoSigns", "+-1", "fail 13"},
        LongRow{"BlankInside", "1 2", "fail 13"},
        LongRow{"Comma", "1,5", "fail 13"},
        LongRow{"TwoPoints", "1.2.3", "fail 13"},
        LongRow{"Letters", "abc", "fail 13"},
        LongRow{"ExponentWithoutDigits", "1e", "fail 13"},
        LongRow{"ExponentSignOnly", "1e+", "fail 13"},
        LongRow{"Hex", "0x10", "fail 13"},
        LongRow{"TrailingMinus", "5-", "fail 13"}),
    NameOf<LongRow>);

// German writes the decimal mark as a comma, so a conversion that followed the C locale would read
// "2,6" and stumble over "2.6". The test expects the reverse under that locale.
TEST(TextToLong, ReadsPointsWhateverTheLocale) {
  // The returned text is copied because a later setlocale call may overwrite the storage it points
  // to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // A null result means the locale could not be set, so the test is skipped rather than passed
  // without having tried anything.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    std::setlocale(LC_ALL, previous.c_str());
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  EXPECT_EQ(LongOutcome("2.6"), "=3");
  EXPECT_EQ(LongOutcome("2,6"), "fail 13");
  // The locale belongs to the whole process, so later tests would inherit the German one. The
  // checks above are EXPECT, not ASSERT, so that a failure still reaches this line.
  std::setlocale(LC_ALL, previous.c_str());
}

// ------------------------------------------------------- CheckGraphProperties --

GraphPropertiesTexts GoodTexts() {
  // The order is Function, Min, Max, Precision, MaxGap, Description, filled by position. Each text
  // has to pass its check, since other rows change one field and blame the result on that field
  // alone.
  return {"sin(x)", "-10", "10", "0.05", "75", "wave"};
}

// What one run of the checks left behind: the box to focus, the message if there was one, the
// functions reported as accepted, and the converted values.
struct CheckRun {
  GraphPropertiesBox box = GraphPropertiesBox::None;
  std::vector<std::string> messages;
  std::vector<std::string> accepted;  // texts passed to functionAccepted
  GraphProperties values;
};

// Runs the checks once and records their effects. Without a collection of variables an empty one
// is used, so a name such as k is then unknown. The default current text is empty, which makes any
// non-empty function count as a new one.
CheckRun Check(const GraphPropertiesTexts& texts, const std::string& current = "",
               clsVariablesCollection* vars = nullptr) {
  clsVariablesCollection none;
  CheckRun run;
  const GraphPropertiesCheck check = CheckGraphProperties(
      texts, current, vars != nullptr ? *vars : none,
      [&run](const std::string& f) { run.accepted.push_back(f); }, run.values);
  run.box = check.Focus;
  // An error and a box to focus come together or not at all; this is verified on every run,
  // whatever the calling test looks at.
  EXPECT_EQ(check.Error.has_value(), check.Focus != GraphPropertiesBox::None);
  if (check.Error) {
    const MessageRequest box = check.Error->Request();
    run.messages.push_back(box.Text);
    // Icon, buttons and title are the same for every message, so they are checked here once and
    // the tables list only the text.
    EXPECT_EQ(box.Icon, MsgIcon::Exclamation) << box.Text;
    EXPECT_EQ(box.Buttons, MsgButtons::OKOnly) << box.Text;
    EXPECT_EQ(box.Title, "Curvix") << box.Text;
  }
  return run;
}

struct CheckRow {
  const char* name;
  GraphPropertiesTexts texts;
  GraphPropertiesBox box;
  std::string message;  // "" when every check passes
};
void PrintTo(const CheckRow& row, std::ostream* os) { *os << row.name; }

// Takes a pointer to a data member, so a row can name the single field it spoils while the other
// five stay good.
GraphPropertiesTexts With(std::string GraphPropertiesTexts::*field, std::string text) {
  GraphPropertiesTexts t = GoodTexts();
  t.*field = std::move(text);
  return t;
}

class CheckTable : public testing::TestWithParam<CheckRow> {};

TEST_P(CheckTable, StopsAtTheFirstFailure) {
  const CheckRow& row = GetParam();
  const CheckRun run = Check(row.texts);
  EXPECT_EQ(run.box, row.box);
  if (row.message.empty()) {
    EXPECT_TRUE(run.messages.empty());
  } else {
    // Comparing the whole vector also proves that exactly one message was produced, even when
    // several fields are wrong.
    EXPECT_EQ(run.messages, std::vector<std::string>{row.message});
  }
}

using T = GraphPropertiesTexts;
using B = GraphPropertiesBox;
const char* const kEmpty = "Illegal Function value. Expression expected.";
const char* const kMin = "Invalid Min value. Must be between -10000 and 10000.";
const char* const kMax = "Invalid Max value. Must be between -10000 and 10000.";
// Reported on the Min box, although either value may be the one at fault.
const char* const kOrder = "Invalid Min or Max value. Max must be greater than Min.";
const char* const kPrecision = "Invalid Precision value. Must be between 0 and 1.";
const char* const kGap = "Invalid Max gap value. Must be between 1 and 500.";
const char* const kDescription = "Invalid Description value. Must not contain < or >.";

// The limits belong to the valid range, except that Precision must be above 0. The gap is rounded
// before it is judged, so "0.5" becomes 0 and is refused. The last four rows fix the order of the
// checks: function, range, precision, gap, description. Both range checks come before the
// comparison of Min with Max: in MaxOnlyTooLow, -10001 is also below the Min of -10, yet the range
// message wins.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckTable,
    testing::Values(
        CheckRow{"AllGood", GoodTexts(), B::None, ""},
        CheckRow{"EmptyFunction", With(&T::Function, ""), B::Function, kEmpty},
        CheckRow{"BlanksOnlyFunction", With(&T::Function, "   "), B::Function, kEmpty},
        CheckRow{"UnclosedParenthesis", With(&T::Function, "sin(x"), B::Function,
                 "Illegal Function value. Check parentheses."},
        CheckRow{"UnknownIdentifier", With(&T::Function, "sin(y)"), B::Function,
                 "Unknown identifier: y"},
        CheckRow{"WidestRange", T{"x", "-10000", "10000", "1", "500", ""}, B::None, ""},
        CheckRow{"MinATenthTooLow", With(&T::Min, "-10000.1"), B::Min, kMin},
        CheckRow{"MinTooHigh", T{"x", "10001", "20000", "1", "1", ""}, B::Min, kMin},
        CheckRow{"MaxTooHigh", With(&T::Max, "10000.0001"), B::Max, kMax},
        CheckRow{"BothOutOfRangeMinFirst", T{"x", "-30000", "-20000", "1", "1", ""}, B::Min, kMin},
        CheckRow{"MaxOnlyTooLow", With(&T::Max, "-10001"), B::Max, kMax},
        CheckRow{"MinEqualsMax", T{"x", "3", "3", "1", "1", ""}, B::Min, kOrder},
        CheckRow{"MinAboveMax", T{"x", "5", "-5", "1", "1", ""}, B::Min, kOrder},
        CheckRow{"PrecisionOne", With(&T::Precision, "1"), B::None, ""},
        CheckRow{"PrecisionSmallest", With(&T::Precision, "0.0001"), B::None, ""},
        CheckRow{"PrecisionZero", With(&T::Precision, "0"), B::Precision, kPrecision},
        CheckRow{"PrecisionAboveOne", With(&T::Precision, "1.0001"), B::Precision, kPrecision},
        CheckRow{"PrecisionNegative", With(&T::Precision, "-0.05"), B::Precision, kPrecision},
        CheckRow{"GapLargest", With(&T::MaxGap, "500"), B::None, ""},
        CheckRow{"GapSmallest", With(&T::MaxGap, "1"), B::None, ""},
        CheckRow{"GapWithBlanks", With(&T::MaxGap, " 9 "), B::None, ""},
        CheckRow{"GapAboveRange", With(&T::MaxGap, "501"), B::MaxGap, kGap},
        CheckRow{"GapZero", With(&T::MaxGap, "0"), B::MaxGap, kGap},
        CheckRow{"GapHalfRoundsToZero", With(&T::MaxGap, "0.5"), B::MaxGap, kGap},
        CheckRow{"GapNegative", With(&T::MaxGap, "-1"), B::MaxGap, kGap},
        CheckRow{"DescriptionLess", With(&T::Description, "a<b"), B::Description, kDescription},
        CheckRow{"DescriptionGreater", With(&T::Description, "tag>"), B::Description, kDescription},
        CheckRow{"DescriptionOtherMarks", With(&T::Description, "x & \"y\" / 'z'"), B::None, ""},
        CheckRow{"GapBeforeDescription", T{"x", "-1", "1", "0.5", "0", "<"}, B::MaxGap, kGap},
        CheckRow{"PrecisionBeforeGap", T{"x", "-1", "1", "2", "0", ""}, B::Precision, kPrecision},
        CheckRow{"RangeBeforePrecision", T{"x", "1", "-1", "2", "0", ""}, B::Min, kOrder},
        CheckRow{"FunctionBeforeRange", T{"", "1", "-1", "2", "0", ""}, B::Function, kEmpty}),
    NameOf<CheckRow>);

// The function loses its blanks and capitals, whereas the description keeps its capital. The gap "
// 2.5 " arrives as 2, because its half goes to the even neighbour.
TEST(CheckGraphProperties, GivesTheNormalisedFunctionAndTheValues) {
  const CheckRun run = Check({"  SIN( X ) ", "-2.5", "7", ".25", " 2.5 ", "Wave"});
  // The values are compared only after a full pass, so a refused text ends the test here.
  ASSERT_EQ(run.box, B::None);
  EXPECT_EQ(run.values.Function, "sin(x)");
  EXPECT_EQ(FormatFixed(run.values.Min), "-2.5");
  EXPECT_EQ(FormatFixed(run.values.Max), "7");
  EXPECT_EQ(FormatFixed(run.values.Precision), "0.25");
  EXPECT_EQ(run.values.MaxGap, 2);
  EXPECT_EQ(run.values.Description, "Wave");
  EXPECT_EQ(run.accepted, std::vector<std::string>{"sin(x)"});
}

TEST(CheckGraphProperties, ANewFunctionIsAcceptedBeforeALaterCheckFails) {
  // "sin(x)" differs from the current "cos(x)", so it is compiled and accepted before Min is
  // looked at. Acceptance therefore does not mean that the other fields were good.
  const CheckRun run = Check(With(&T::Min, "-20000"), "cos(x)");
  EXPECT_EQ(run.box, B::Min);
  EXPECT_EQ(run.accepted, std::vector<std::string>{"sin(x)"});
}

TEST(CheckGraphProperties, TheCurrentFunctionIsNeitherCompiledNorAccepted) {
  // The graph's own text is not compiled again, even when the variable it
  // used has gone since (a stored text differs only when the user edits it).
  const CheckRun run = Check(With(&T::Function, "SIN (k)"), "sin(k)");
  // "SIN (k)" normalises to the current "sin(k)". No variable k exists in this run, so compiling
  // it would have given an error; a pass shows that the comparison uses the normalised text and
  // skips the compiler.
  EXPECT_EQ(run.box, B::None);
  EXPECT_TRUE(run.messages.empty());
  EXPECT_TRUE(run.accepted.empty());
}

TEST(CheckGraphProperties, ARefusedFunctionIsNotAccepted) {
  // The same "sin(k)" that passes as the current function is refused here, because it is new and k
  // is unknown.
  const CheckRun run = Check(With(&T::Function, "sin(k)"), "cos(x)");
  EXPECT_EQ(run.box, B::Function);
  EXPECT_TRUE(run.accepted.empty());
}

TEST(CheckGraphProperties, CompilesWithTheDocumentsVariables) {
  clsVariablesCollection vars;
  // The variable must be in the collection before the check, as k*x is compiled during it.
  vars.Add("k", FixedDecimal::FromLong(2));
  const CheckRun run = Check(With(&T::Function, "k*x"), "", &vars);
  EXPECT_EQ(run.box, B::None);
  EXPECT_EQ(run.accepted, std::vector<std::string>{"k*x"});
}

// A text that cannot be converted raises a RuntimeFailure instead of returning a message and a
// box, so these rows expect an error number.
struct ThrowRow {
  const char* name;
  GraphPropertiesTexts texts;
  int number;
};
void PrintTo(const ThrowRow& row, std::ostream* os) { *os << row.name; }

class CheckThrowTable : public testing::TestWithParam<ThrowRow> {};

TEST_P(CheckThrowTable, AnUnconvertibleTextEndsTheChecksWithItsFailure) {
  clsVariablesCollection vars;
  GraphProperties values;
  try {
    // Each row's function is new against the empty current text, so the checks pass the point of
    // acceptance with no callback given before they reach the bad field.
    CheckGraphProperties(GetParam().texts, "", vars, nullptr, values);
    // Reached only when nothing was thrown; without it such a row would pass unnoticed.
    ADD_FAILURE() << "no failure";
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.Number, GetParam().number);
  }
}

// Min, Max and Precision are read more strictly than the gap: "5." and " 0.5" fail here, while
// TextToLong takes "5." and the gap box takes " 9 ". A Min too large to convert ends in an
// overflow failure, not in the range message.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckThrowTable,
    testing::Values(ThrowRow{"MinLetters", With(&T::Min, "abc"), ErrTypeMismatch},
                    ThrowRow{"MinEmpty", With(&T::Min, ""), ErrTypeMismatch},
                    ThrowRow{"MaxTrailingPoint", With(&T::Max, "5."), ErrTypeMismatch},
                    // Both are parsed before either range is checked.
                    ThrowRow{"MaxBadWhileMinOutOfRange", T{"x", "-20000", "abc", "1", "1", ""},
                             ErrTypeMismatch},
                    ThrowRow{"PrecisionBlank", With(&T::Precision, " 0.5"), ErrTypeMismatch},
                    ThrowRow{"GapLetters", With(&T::MaxGap, "abc"), ErrTypeMismatch},
                    ThrowRow{"GapEmpty", With(&T::MaxGap, ""), ErrTypeMismatch},
                    ThrowRow{"MinHuge", With(&T::Min, "99999999999999999"), ErrOverflow}),
    NameOf<ThrowRow>);

// ------------------------------------------------------- ApplyGraphProperties --

class ApplyTest : public testing::Test {
 protected:
  ApplyTest() : graph(DocumentModel::NewGraph(doc.Variables())) {
    // Only the text is set; nothing is compiled until a test calls Build.
    graph.Expression.Expression = "sin(x)";
    graph.Description = "wave";
  }
  // Must stay declared before graph: members are constructed in this order, and graph is created
  // from the document's variables.
  DocumentModel doc;
  clsGraph graph;
};

struct ApplyRow {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*change)(GraphProperties&);
  // The expected work, given in this order by position: compile the function, sample it again,
  // draw it again.
  bool build, eval, redraw;
};
void PrintTo(const ApplyRow& row, std::ostream* os) { *os << row.name; }

// ApplyTest already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ApplyTable : public ApplyTest, public testing::WithParamInterface<ApplyRow> {};

TEST_P(ApplyTable, WritesTheChangeAndReportsItsWork) {
  // Starting from the graph's own values means that only what the row changes can differ.
  GraphProperties wanted = ReadGraphProperties(graph);
  GetParam().change(wanted);
  const GraphChanges c = ApplyGraphProperties(graph, wanted);
  EXPECT_EQ(c.NeedsBuild, GetParam().build);
  EXPECT_EQ(c.NeedsEval, GetParam().eval);
  EXPECT_EQ(c.NeedsRedraw, GetParam().redraw);
  EXPECT_TRUE(c.PropsChanged);
  // Reading every property back also catches a change that spoils a neighbouring field.
  const GraphProperties now = ReadGraphProperties(graph);
  EXPECT_EQ(now.Function, wanted.Function);
  EXPECT_EQ(now.Min, wanted.Min);
  EXPECT_EQ(now.Max, wanted.Max);
  EXPECT_EQ(now.Precision, wanted.Precision);
  EXPECT_EQ(now.MaxGap, wanted.MaxGap);
  EXPECT_EQ(now.DrawLines, wanted.DrawLines);
  EXPECT_EQ(now.DrawPoints, wanted.DrawPoints);
  EXPECT_EQ(now.LinesWidth, wanted.LinesWidth);
  EXPECT_EQ(now.PointsSize, wanted.PointsSize);
  EXPECT_EQ(now.Visible, wanted.Visible);
  EXPECT_EQ(now.Color, wanted.Color);
  EXPECT_EQ(now.Description, wanted.Description);
}

// A new function calls for all three kinds of work, Min, Max and Precision for sampling and
// drawing, the gap and the look for drawing only, and the description for none. Each row must
// really change its property, or PropsChanged would stay false; the flags are toggled for that
// reason, and fixed values such as a width of 6 must differ from what a new graph has.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplyTable,
    testing::Values(
        ApplyRow{"Function", [](GraphProperties& p) { p.Function = "cos(x)"; }, true, true, true},
        ApplyRow{"MinOnly", [](GraphProperties& p) { p.Min = ParseFixed("-5"); }, false, true, true},
        ApplyRow{"MaxOnly", [](GraphProperties& p) { p.Max = ParseFixed("5"); }, false, true, true},
        ApplyRow{"Precision", [](GraphProperties& p) { p.Precision = ParseFixed("0.1"); }, false, true,
                 true},
        ApplyRow{"MaxGap", [](GraphProperties& p) { p.MaxGap = 10; }, false, false, true},
        ApplyRow{"DrawLines", [](GraphProperties& p) { p.DrawLines = !p.DrawLines; }, false, false, true},
        ApplyRow{"DrawPoints", [](GraphProperties& p) { p.DrawPoints = !p.DrawPoints; }, false, false,
                 true},
        ApplyRow{"LinesWidth", [](GraphProperties& p) { p.LinesWidth = 6; }, false, false, true},
        ApplyRow{"PointsSize", [](GraphProperties& p) { p.PointsSize = 3; }, false, false, true},
        ApplyRow{"Visible", [](GraphProperties& p) { p.Visible = !p.Visible; }, false, false, true},
        ApplyRow{"Color", [](GraphProperties& p) { p.Color = 0x00FF00; }, false, false, true},
        ApplyRow{"DescriptionOnly", [](GraphProperties& p) { p.Description = "other"; }, false, false,
                 false},
        ApplyRow{"DescriptionCleared", [](GraphProperties& p) { p.Description.clear(); }, false, false,
                 false},
        ApplyRow{"ColorAndDescription",
                 [](GraphProperties& p) {
                   // The work of several changes adds up: the colour asks for a redraw, and the
                   // description neither adds to that nor cancels it.
                   p.Color = 1;
                   p.Description = "x";
                 },
                 false, false, true}),
    NameOf<ApplyRow>);

TEST_F(ApplyTest, NothingChangedReportsNothing) {
  // Writing back what was just read must not count as a change, not even for PropsChanged.
  const GraphChanges c = ApplyGraphProperties(graph, ReadGraphProperties(graph));
  EXPECT_FALSE(c.NeedsBuild);
  EXPECT_FALSE(c.NeedsEval);
  EXPECT_FALSE(c.NeedsRedraw);
  EXPECT_FALSE(c.PropsChanged);
}

TEST_F(ApplyTest, CompilesAndSamplesNothingItself) {
  // A false result means success. The old function has to be compiled first, so that the last
  // check has something to find.
  ASSERT_FALSE(graph.Expression.Build());
  // An arbitrary count that stands out if applying the new range were to sample again.
  graph.ValuesCount = 401;  // as sampling left it
  const int32_t samples = graph.ValuesCount;
  GraphProperties wanted = ReadGraphProperties(graph);
  wanted.Function = "cos(x)";
  wanted.Max = ParseFixed("0");
  ApplyGraphProperties(graph, wanted);
  EXPECT_EQ(graph.ValuesCount, samples);
  // The text now says cos(x), but the compiled form still refers to sin: applying only reports
  // that a build is needed and leaves the building to its caller.
  EXPECT_TRUE(graph.Expression.UsesIdentifier("sin"));
}

}  // namespace
