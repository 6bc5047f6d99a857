// curvix-cli extrema, intersect and zeroes --notes: what they print, where,
// and their exit status, through the same checks and runs as the windows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CliRun.h"

using curvix::testsupport::CliRun;
using curvix::testsupport::RunTool;

namespace {

// Runs the tool with lists of arguments and holds its exit status, output and error text against
// fixed expectations. Each AnalysisCase row is one run; a single parameterised body takes the rows
// of three suites, for extrema, intersect and zeroes, so a new case is a new row and no new code.
// Two plain tests follow for what does not fit a row: usage errors, whose wording is left open,
// and the help texts with their examples.
struct AnalysisCase {
  const char* Name;
  std::vector<std::string> Args;
  int Code;
  const char* Out;
  const char* Err;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnalysisCase. Without it a failing row would be shown as a dump of the struct's bytes instead of
// its name.
void PrintTo(const AnalysisCase& c, std::ostream* os) { *os << c.Name; }

class CliAnalysis : public ::testing::TestWithParam<AnalysisCase> {};

TEST_P(CliAnalysis, PrintsResultsMessagesAndStatus) {
  const AnalysisCase& c = GetParam();
  CliRun r = RunTool(c.Args);
  // The checks are EXPECT, so a wrong status still shows both texts. These are compared whole,
  // down to the last newline: a row with "" demands that nothing at all was printed there.
  EXPECT_EQ(r.Code, c.Code);
  EXPECT_EQ(r.Out, c.Out);
  EXPECT_EQ(r.Err, c.Err);
}

// Expected for Max equal to Min (1 and 1) as well as below it (2 and 1); extrema and intersect
// must word it alike.
constexpr const char* MinMaxMessage =
    "Invalid Min or Max value. Max must be greater than Min.\n";
// The row that expects this asks for 10001 steps, the first count past the limit.
constexpr const char* StepsMessage = "Invalid Steps value. Must be between 1 and 10000.\n";

// Status 1 goes with values that are read but refused, 2 with text that is no number. Seven even
// steps over -1 to 1 pass 0.3 by (0.143, then 0.429), so that minimum cannot simply be a sampled
// point. For 1/x^2, points 0.3 apart from -1 give 6.25, 100 and 25 at -0.4, -0.1 and 0.2: a rise
// and fall that must not be listed as a maximum. The lambda's names must be unique in the suite
// and hold only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Extrema, CliAnalysis,
    ::testing::Values(
        AnalysisCase{"ExtremaOneLineEach",
                     {"extrema", "sin(x)", "--min", "-4", "--max", "4", "--precision", "0.05"}, 0,
                     "min at x = -1.5708, y = -1\nmax at x = 1.5708, y = 1\n", ""},
        AnalysisCase{"ExtremaTouchingRootInStepsMode",
                     {"extrema", "(x-0.3)^2", "--min=-1", "--max=1", "--steps=7"}, 0,
                     "min at x = 0.3, y = 0\n", ""},
        AnalysisCase{"ExtremaNoneForAPole",
                     {"extrema", "1/x^2", "--min", "-1", "--max", "1", "--precision", "0.3",
                      "--maxgap", "2147483647"},
                     0, "No extrema found\n", ""},
        AnalysisCase{"ExtremaVariables",
                     {"extrema", "--var", "a=2", "(x-a)^2", "--min", "0", "--max", "5", "--steps",
                      "10"},
                     0, "min at x = 2, y = 0\n", ""},
        AnalysisCase{"ExtremaMinEqualToMax",
                     {"extrema", "x", "--min", "1", "--max", "1", "--precision", "0.1"}, 1, "",
                     MinMaxMessage},
        AnalysisCase{"ExtremaTooManySteps",
                     {"extrema", "x", "--min", "0", "--max", "1", "--steps", "10001"}, 1, "",
                     StepsMessage},
        AnalysisCase{"ExtremaMaxNotANumber",
                     {"extrema", "x", "--min", "0", "--max", "x", "--steps", "2"}, 2, "",
                     "Type mismatch\n"},
        AnalysisCase{"ExtremaGapNotANumber",
                     {"extrema", "x", "--min", "0", "--max", "1", "--steps", "2", "--maxgap", "g"},
                     2, "", "Type mismatch\n"},
        AnalysisCase{"ExtremaBadFunction",
                     {"extrema", "sin(x", "--min", "0", "--max", "1", "--steps", "2"}, 1, "",
                     "Illegal Function value. Check parentheses.\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

INSTANTIATE_TEST_SUITE_P(
    Intersect, CliAnalysis,
    ::testing::Values(
        AnalysisCase{"IntersectOneLineEach",
                     {"intersect", "sin(x)", "cos(x)", "--min", "-4", "--max", "4", "--precision",
                      "0.05"},
                     0, "x = -2.3562, y = -0.7071\nx = 0.7854, y = 0.7071\nx = 3.927, y = -0.7071\n",
                     ""},
        AnalysisCase{"IntersectJumpOfGapIsNoMeeting",
                     {"intersect", "int(x)", "0.5", "--min", "-1", "--max", "2", "--precision",
                      "0.3", "--maxgap", "1"},
                     0, "No intersections found\n", ""},
        AnalysisCase{"IntersectSharedVariables",
                     {"intersect", "--var", "k=3", "k*x", "k", "--min", "0", "--max", "2",
                      "--steps", "4"},
                     0, "x = 1, y = 3\n", ""},
        AnalysisCase{"IntersectSecondFunctionBad",
                     {"intersect", "x", "cos(", "--min", "0", "--max", "1", "--steps", "2"}, 1,
                     "", "Illegal Function value. Check parentheses.\n"},
        AnalysisCase{"IntersectUnknownVariableInTheSecond",
                     {"intersect", "x", "b*x", "--min", "0", "--max", "1", "--steps", "2"}, 1, "",
                     "Unknown identifier: b\n"},
        AnalysisCase{"IntersectMinAboveMax",
                     {"intersect", "x", "1", "--min", "2", "--max", "1", "--steps", "2"}, 1, "",
                     MinMaxMessage}),
    [](const auto& info) { return std::string(info.param.Name); });

// Notes come after the zeroes, set off by a blank line, and --notes may stand before or after the
// function. From -9.99 in steps of 0.05 the points near the root are -0.04 and 0.01, so x^2 is
// never sampled at 0 itself. On overflow the output starts with the blank line: "No zeroes found"
// would claim a search that did not finish.
INSTANTIATE_TEST_SUITE_P(
    ZeroesNotes, CliAnalysis,
    ::testing::Values(
        AnalysisCase{"NotesAfterTheZeroes",
                     {"zeroes", "--notes", "tan(x)", "--min", "-4", "--max", "4", "--precision",
                      "0.05"},
                     0,
                     "-3.1416\n0\n3.1416\n\nNotes:\npole near x = -1.5708\npole near x = 1.5708\n",
                     ""},
        AnalysisCase{"NotesWithoutZeroes",
                     {"zeroes", "x^2", "--min", "-9.99", "--max", "10", "--precision", "0.05",
                      "--notes"},
                     0, "No zeroes found\n\nNotes:\ntouches 0 near x = 0\n", ""},
        AnalysisCase{"NoNotesForAPlainZero",
                     {"zeroes", "x-1", "--min", "-10", "--max", "10", "--precision", "0.05",
                      "--notes"},
                     0, "1\n\nNotes:\nNo poles, jumps or touching roots found\n", ""},
        AnalysisCase{"WithoutNotesAsBefore",
                     {"zeroes", "tan(x)", "--min", "-4", "--max", "4", "--precision", "0.05"}, 0,
                     "-3.1416\n0\n3.1416\n", ""},
        // The notes found before the overflow are printed: a pole at -1, a
        // jump at 0 to -8 * 10^14, then a jump to 8 * 10^14 whose size the
        // number type cannot hold.
        AnalysisCase{"NotesKeptOnOverflow",
                     {"zeroes", "--notes", "1/(x+1)+400000000000000*sgn(x-0.5)*(sgn(x)+1)",
                      "--min", "-2", "--max", "1", "--precision", "0.3"},
                     1, "\nNotes:\npole near x = -1\njump near x = 0\n", "Overflow\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Each list breaks one rule: no function or one too many, neither --steps nor --precision, --notes
// outside zeroes, --maxgap given twice, a value on the plain switch --notes.
TEST(CliAnalysisUsage, WrongNumberOfFunctionsOrOptions) {
  const std::vector<std::vector<std::string>> cases{
      {"extrema", "--min", "0", "--max", "1", "--steps", "2"},
      {"extrema", "x", "y", "--min", "0", "--max", "1", "--steps", "2"},
      {"extrema", "x", "--min", "0", "--max", "1"},
      {"extrema", "x", "--min", "0", "--max", "1", "--steps", "2", "--notes"},
      {"intersect", "x", "--min", "0", "--max", "1", "--steps", "2"},
      {"intersect", "x", "y", "z", "--min", "0", "--max", "1", "--steps", "2"},
      {"intersect", "x", "y", "--min", "0", "--max", "1", "--steps", "2", "--maxgap", "1",
       "--maxgap", "2"},
      {"zeroes", "x", "--min", "0", "--max", "1", "--steps", "2", "--notes=yes"}};
  for (const auto& args : cases) {
    CliRun r = RunTool(args);
    // 64 keeps a malformed command line apart from the 1 and 2 of the tables above. All lists
    // share this loop, so the message prints the arguments to tell which one failed.
    EXPECT_EQ(r.Code, 64) << ::testing::PrintToString(args);
    EXPECT_EQ(r.Out, "");
    EXPECT_FALSE(r.Err.empty());
  }
}

// The examples in the usage texts do what they say, and the command table
// lists both commands.
TEST(CliAnalysisUsage, HelpExamplesRunAndTheTableListsThem) {
  for (const char* command : {"extrema", "intersect"}) {
    CliRun help = RunTool({command, "--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_EQ(help.Err, "");
    // Only the start of the example line is looked for. The arguments of the runs below are
    // written out here, not taken from the help text, so a changed example has to be changed here
    // too.
    const std::string marker = std::string("Example: curvix-cli ") + command;
    ASSERT_NE(help.Out.find(marker), std::string::npos) << help.Out;
  }
  CliRun e = RunTool({"extrema", "x^3/10-x", "--min", "-10", "--max", "10", "--precision", "0.05"});
  EXPECT_EQ(e.Code, 0);
  // rfind with position 0 tests for a prefix. The slope 0.3*x^2 - 1 is zero at x = -1.8257 and
  // 1.8257, and the left one is the maximum, so it is listed first; the prefix leaves the later
  // digits and y open.
  EXPECT_EQ(e.Out.rfind("max at x = -1.825", 0), 0u) << e.Out;
  CliRun i = RunTool({"intersect", "sin(x)", "cos(x)", "--min", "-4", "--max", "4", "--precision",
                      "0.05"});
  EXPECT_EQ(i.Code, 0);
  CliRun table = RunTool({"--help"});
  // The newline and two spaces tie the match to the start of a table row, and the padding after
  // the name is part of it: a wider name column would fail both checks.
  EXPECT_NE(table.Out.find("\n  extrema   list the maxima"), std::string::npos) << table.Out;
  EXPECT_NE(table.Out.find("\n  intersect list where two functions meet"), std::string::npos);
  CliRun zeroes = RunTool({"zeroes", "--help"});
  EXPECT_NE(zeroes.Out.find("--notes"), std::string::npos);
}

}  // namespace
