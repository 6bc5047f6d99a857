// curvix-cli zeroes and integrate: what they print, where, and their exit
// status, through the same checks and runs as the Analyze and Integrate
// windows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CliRun.h"

using curvix::testsupport::CliRun;
using curvix::testsupport::RunTool;

namespace {

// Shared by the zeroes and integrate tables below, so Args starts with the command name. Both
// streams are compared whole, which also proves that a refused run prints no result and a good one
// no message.
struct ToolCase {
  const char* Name;
  std::vector<std::string> Args;
  int Code;
  const char* Out;
  const char* Err;
};

// Needed beside ToolCase for GoogleTest to find it; failures then name the case.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.Name; }

// Instantiated twice, under the prefixes Zeroes and Integrate, so one test body serves both
// commands. The prefixes must differ, and the case names must be unique within each table and made
// of letters, digits or underscores.
class CliTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(CliTools, PrintsResultsMessagesAndStatus) {
  const ToolCase& c = GetParam();
  CliRun r = RunTool(c.Args);
  EXPECT_EQ(r.Code, c.Code);
  EXPECT_EQ(r.Out, c.Out);
  EXPECT_EQ(r.Err, c.Err);
}

// Equal bounds are refused as well: the case with 1 and 1.0 compares the values, not the texts.
constexpr const char* MinMaxMessage =
    "Invalid Min or Max value. Max must be greater than Min.\n";
// The interval itself is already too large: precision 1 on 0 to 1 is refused.
constexpr const char* PrecisionMessage =
    "Invalid Precision value. Must be greater than 0 and less than the chosen interval.\n";
// Tested just outside both ends of the range, with 0 for integrate and 10001 for zeroes.
constexpr const char* StepsMessage = "Invalid Steps value. Must be between 1 and 10000.\n";
// The step count can be in range and still be refused: 0.5 / 10000 is 0.00005, less than the
// 0.0001 that four decimals can hold, so the step becomes 0.
constexpr const char* ZeroStepMessage = "The resulting precision is 0. Choose less steps.\n";

// Finding no zero is a normal result, with its text on stdout and status 0. In
// ZeroesBisectedToAnExactZero the values at 0.25 and 0.5 are -0.05 and 0.2; the change of sign
// starts the bisection that ends on 0.3. ZeroesOverflowAfterAZero shows that lines already printed
// stay on stdout when a later step fails with status 1.
INSTANTIATE_TEST_SUITE_P(
    Zeroes, CliTools,
    ::testing::Values(
        ToolCase{"ZeroesOneLineEach",
                 {"zeroes", "sin(x)", "--min", "-4", "--max", "4", "--precision", "0.05"}, 0,
                 "-3.1416\n0\n3.1416\n", ""},
        ToolCase{"ZeroesBisectedToAnExactZero",
                 {"zeroes", "x-0.3", "--min", "0", "--max", "1", "--precision", "0.25"}, 0,
                 "0.3\n", ""},
        ToolCase{"ZeroesInStepsMode", {"zeroes", "x^2-2", "--min=-2", "--max=2", "--steps=7"}, 0,
                 "-1.4142\n1.4142\n", ""},
        ToolCase{"ZeroesNoneFound",
                 {"zeroes", "x^2+1", "--min", "-10", "--max", "10", "--precision", "0.05"}, 0,
                 "No zeroes found\n", ""},
        // Across the pole the values jump by about 7.5.
        ToolCase{"ZeroesSmallGapSkipsThePole",
                 {"zeroes", "1/(2*x-0.0001)", "--min", "-1", "--max", "1", "--precision", "0.3",
                  "--maxgap", "5"},
                 0, "No zeroes found\n", ""},
        ToolCase{"ZeroesDefaultGapBisectsThePole",
                 {"zeroes", "1/(2*x-0.0001)", "--min", "-1", "--max", "1", "--precision", "0.3"},
                 0, "0\n", ""},
        ToolCase{"ZeroesOptionsBeforeTheFunction",
                 {"zeroes", "--precision", "0.25", "--min", "0", "--max", "1", "--", "-x+0.3"}, 0,
                 "0.3\n", ""},
        ToolCase{"ZeroesVariablesAndTypedText",
                 {"zeroes", "--var", "a=0.5", "X - A", "--min", "0", "--max", "1", "--steps",
                  "4"},
                 0, "0.5\n", ""},
        ToolCase{"ZeroesMinEqualToMax",
                 {"zeroes", "x", "--min", "1", "--max", "1.0", "--precision", "0.1"}, 1, "",
                 MinMaxMessage},
        ToolCase{"ZeroesPrecisionEqualToTheInterval",
                 {"zeroes", "x", "--min", "0", "--max", "1", "--precision", "1"}, 1, "",
                 PrecisionMessage},
        ToolCase{"ZeroesTooManySteps",
                 {"zeroes", "x", "--min", "0", "--max", "1", "--steps", "10001"}, 1, "",
                 StepsMessage},
        ToolCase{"ZeroesResultingPrecisionZero",
                 {"zeroes", "x", "--min", "0", "--max", "0.5", "--steps", "10000"}, 1, "",
                 ZeroStepMessage},
        ToolCase{"ZeroesMinNotANumber",
                 {"zeroes", "x", "--min", "abc", "--max", "1", "--steps", "2"}, 2, "",
                 "Type mismatch\n"},
        ToolCase{"ZeroesGapNotAWholeNumberText",
                 {"zeroes", "x", "--min", "0", "--max", "1", "--steps", "2", "--maxgap", "1e3"},
                 2, "", "Type mismatch\n"},
        ToolCase{"ZeroesBadFunction",
                 {"zeroes", "sin(x", "--min", "0", "--max", "1", "--steps", "2"}, 1, "",
                 "Illegal Function value. Check parentheses.\n"},
        // The exact zero at -1.7 is printed before the difference of
        // -9 * 10^14 and 9 * 10^14 overflows.
        ToolCase{"ZeroesOverflowAfterAZero",
                 {"zeroes", "900000000000000*(sgn(x)*sgn(x+1.7))", "--min", "-2", "--max", "1",
                  "--precision", "0.3"},
                 1, "-1.7\n", "Overflow\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// IntegrateTwoSteps adds trapezoids of 0.125 and 0.375. With precision 0.3 on 0 to 1, four
// trapezoids of full width 0.3 are added, the last reaching past Max, hence 1.2. A failed sample
// prints Error with status 0, but an overflow is a failure with status 1. In
// IntegrateOverflowOfTheSum the integral, 9 * 10^14, would itself fit below 922337203685477.5807;
// it is an intermediate sum that does not.
INSTANTIATE_TEST_SUITE_P(
    Integrate, CliTools,
    ::testing::Values(
        ToolCase{"IntegrateTwoSteps", {"integrate", "x", "--min", "0", "--max", "1", "--steps", "2"},
                 0, "0.5\n", ""},
        ToolCase{"IntegrateSignedCancels",
                 {"integrate", "x", "--min", "-1", "--max", "1", "--steps", "2"}, 0, "0\n", ""},
        ToolCase{"IntegrateAbsoluteValue",
                 {"integrate", "--abs", "x", "--min", "-1", "--max", "1", "--steps", "2"}, 0,
                 "1\n", ""},
        ToolCase{"IntegrateLastTrapezoidFullWidth",
                 {"integrate", "1", "--min", "0", "--max", "1", "--precision", "0.3"}, 0, "1.2\n",
                 ""},
        ToolCase{"IntegrateFailedSampleIsError",
                 {"integrate", "1/x", "--min", "-1", "--max", "1", "--steps", "2"}, 0,
                 "Error\n", ""},
        ToolCase{"IntegrateFunctionWithLeadingMinus",
                 {"integrate", "--min", "0", "--max", "2", "--steps", "2", "--", "-x"}, 0,
                 "-2\n", ""},
        ToolCase{"IntegrateResultingPrecisionZero",
                 {"integrate", "x", "--min", "0", "--max", "0.5", "--steps", "10000"}, 1, "",
                 ZeroStepMessage},
        ToolCase{"IntegrateStepsZero",
                 {"integrate", "x", "--min", "0", "--max", "1", "--steps", "0"}, 1, "",
                 StepsMessage},
        ToolCase{"IntegrateOverflowOfTheSum",
                 {"integrate", "900000000000000", "--min", "0", "--max", "1", "--steps", "2"}, 1,
                 "", "Overflow\n"},
        ToolCase{"IntegrateUnknownVariable",
                 {"integrate", "a*x", "--min", "0", "--max", "1", "--steps", "2"}, 1, "",
                 "Unknown identifier: a\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Usage errors print the command's usage on stderr and exit with 64.
TEST(CliToolsUsage, PrecisionAndStepsExactlyOne) {
  for (const char* command : {"zeroes", "integrate"}) {
    // Both options together, then neither. The rest of the command line is valid, so the status
    // can come only from this choice.
    for (const std::vector<std::string>& tail :
         {std::vector<std::string>{"--precision", "0.1", "--steps", "2"},
          std::vector<std::string>{}}) {
      std::vector<std::string> args{command, "x", "--min", "0", "--max", "1"};
      args.insert(args.end(), tail.begin(), tail.end());
      CliRun r = RunTool(args);
      EXPECT_EQ(r.Code, 64) << command;
      EXPECT_EQ(r.Out, "");
      // Searched for rather than compared, since the usage may stand beside other text on stderr.
      EXPECT_NE(r.Err.find(std::string("Usage: curvix-cli ") + command), std::string::npos)
          << r.Err;
    }
  }
}

TEST(CliToolsUsage, MissingIntervalOrFunctionOrRepeatedOption) {
  // Each row has one fault: no --min, no --max, no function, two functions, --min given twice, an
  // option that belongs to the other command (--abs, then --maxgap), and --steps without a value.
  // Keep to one fault when adding a row, or a second one could hide that the first is no longer
  // caught.
  const std::vector<std::vector<std::string>> cases{
      {"zeroes", "x", "--max", "1", "--steps", "2"},
      {"zeroes", "x", "--min", "0", "--steps", "2"},
      {"zeroes", "--min", "0", "--max", "1", "--steps", "2"},
      {"zeroes", "x", "y", "--min", "0", "--max", "1", "--steps", "2"},
      {"zeroes", "x", "--min", "0", "--min", "-1", "--max", "1", "--steps", "2"},
      {"zeroes", "x", "--min", "0", "--max", "1", "--steps", "2", "--abs"},
      {"integrate", "x", "--min", "0", "--max", "1", "--steps", "2", "--maxgap", "3"},
      {"integrate", "x", "--min", "0", "--max", "1", "--steps"}};
  for (const auto& args : cases) {
    CliRun r = RunTool(args);
    // The message prints the whole argument list, as the rows have no names.
    EXPECT_EQ(r.Code, 64) << ::testing::PrintToString(args);
    EXPECT_EQ(r.Out, "");
    EXPECT_FALSE(r.Err.empty());
  }
}

TEST(CliToolsUsage, HelpShowsAnExampleAndTheCommandTableListsBoth) {
  for (const char* command : {"zeroes", "integrate"}) {
    CliRun r = RunTool({command, "--help"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_NE(r.Out.find(std::string("Example: curvix-cli ") + command), std::string::npos)
        << r.Out;
    EXPECT_EQ(r.Err, "");
  }
  CliRun help = RunTool({"--help"});
  // The leading newline ties the match to the start of a table row, and the spaces are part of the
  // check: both names are padded to ten characters, so a change of column width has to be made
  // here too.
  EXPECT_NE(help.Out.find("\n  zeroes    list the zeroes"), std::string::npos) << help.Out;
  EXPECT_NE(help.Out.find("\n  integrate integrate a function"), std::string::npos) << help.Out;
}

// The examples in the usage texts do what they say.
TEST(CliToolsUsage, TheExamplesRun) {
  // Only the status is checked, because ZeroesOneLineEach runs the same arguments and compares the
  // output.
  CliRun z = RunTool({"zeroes", "sin(x)", "--min", "-4", "--max", "4", "--precision", "0.05"});
  EXPECT_EQ(z.Code, 0);
  CliRun i = RunTool({"integrate", "--abs", "sin(x)", "--min", "0", "--max", "6.2832", "--steps",
                      "1000"});
  EXPECT_EQ(i.Code, 0);
  // 6.2832 is about one full period, over which the absolute value of sin(x) encloses an area of
  // 4. Without --abs the two halves would cancel, so this also shows that the option takes effect.
  EXPECT_EQ(i.Out, "4\n");
}

}  // namespace
