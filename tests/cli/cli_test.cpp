// curvix-cli run in-process: what it prints, where, and its exit status.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "CliArgs.h"
#include "CliRun.h"

using curvix::cli::ParseArgs;
using curvix::cli::ParsedArgs;
using curvix::testsupport::CliRun;
using curvix::testsupport::RunTool;

namespace {

// One run of the tool: Args holds the command name and what follows it, and the three results are
// compared in full. Out and Err therefore carry their final newline, and an empty string asserts
// that nothing reached that stream.
struct EvalCase {
  const char* Name;
  std::vector<std::string> Args;
  int Code;
  const char* Out;
  const char* Err;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EvalCase. It makes a failing case show its name instead of the bytes of the struct.
void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.Name; }

class CliEval : public ::testing::TestWithParam<EvalCase> {};

TEST_P(CliEval, PrintsValuesMessagesAndStatus) {
  const EvalCase& c = GetParam();
  // The three checks below are EXPECT, so a wrong exit status still shows what was printed on both
  // streams.
  CliRun r = RunTool(c.Args);
  EXPECT_EQ(r.Code, c.Code);
  EXPECT_EQ(r.Out, c.Out);
  EXPECT_EQ(r.Err, c.Err);
}

// A point where the function fails is a result: Error goes to stdout, the next x is still
// evaluated and the status stays 0. A refused function or variable gives 1, an x that cannot be
// read gives 2. In BadXIsTypeMismatch the good x before 1e3 leaves no output, so the x values are
// read before the first result is printed. VariablesAreUsed works out as 2*sin(0.5*3.1416) =
// 2*sin(1.5708), printed as 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliEval,
    ::testing::Values(
        EvalCase{"OneLinePerX", {"eval", "x^2", "-2.5", "0", "3"}, 0, "6.25\n0\n9\n", ""},
        EvalCase{"FailedPointPrintsError", {"eval", "1/x", "0", "4"}, 0, "Error\n0.25\n", ""},
        EvalCase{"TypedTextIsNormalised", {"eval", "Sin( X )", "0"}, 0, "0\n", ""},
        EvalCase{"VariablesAreUsed",
                 {"eval", "--var", "a=2", "--var=k=0.5", "a*sin(k*x)", "3.1416"}, 0, "2\n", ""},
        EvalCase{"VariableNameIsNormalised", {"eval", "--var", "A b=3", "ab*x", "2"}, 0, "6\n", ""},
        EvalCase{"NegativeXIsNotAnOption", {"eval", "-x", "-5"}, 0, "5\n", ""},
        EvalCase{"OptionsEndAtDoubleDash", {"eval", "--", "-x", "--raw"}, 2, "", "Type mismatch\n"},
        EvalCase{"SecondDoubleDashIsAnX", {"eval", "--", "x", "--"}, 2, "", "Type mismatch\n"},
        EvalCase{"BadParenthesesRefused", {"eval", "sin(x", "1"}, 1, "",
                 "Illegal Function value. Check parentheses.\n"},
        EvalCase{"SyntaxErrorRefused", {"eval", "2*-3", "1"}, 1, "", "Expression expected: *\n"},
        EvalCase{"UnknownIdentifier", {"eval", "sin(y)", "1"}, 1, "", "Unknown identifier: y\n"},
        EvalCase{"RawKeepsCapitals", {"eval", "--raw", "SIN(X)", "1"}, 1, "",
                 "Unknown identifier: SIN\n"},
        EvalCase{"RawSkipsTheParenthesesCheck", {"eval", "--raw", "(x", "1"}, 1, "",
                 "Unknown identifier: (x\n"},
        EvalCase{"BadXIsTypeMismatch", {"eval", "x", "1", "1e3"}, 2, "", "Type mismatch\n"},
        EvalCase{"HugeXIsOverflow", {"eval", "x", "1000000000000000"}, 2, "", "Overflow\n"},
        EvalCase{"ReservedVariableName", {"eval", "--var", "pi=3", "x", "1"}, 1, "",
                 "Illegal Name value. Reserved identifier.\n"},
        EvalCase{"VariableNameWithDigitFirst", {"eval", "--var", "1a=3", "x", "1"}, 1, "",
                 "Invalid Name value. Must begin with a letter.\n"},
        EvalCase{"DuplicateVariable", {"eval", "--var", "a=1", "--var", "a=2", "a", "1"}, 1, "",
                 "Variable already defined.\n"},
        EvalCase{"BadVariableValue", {"eval", "--var", "a=1e3", "a", "1"}, 1, "",
                 "Type mismatch\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// How ParseArgs splits an argument list, with --var taking a value, --raw a
// flag and -o standing for --output.
struct ArgsCase {
  const char* Name;
  std::vector<std::string> Args;
  // When false, the test asks just for some message on the error stream; the expectations below
  // are then not looked at and stay empty in the table.
  bool Ok;
  std::vector<std::string> Positional;
  // Listed in the order ParsedArgs::Values iterates, not as typed: OptionsAnywhere gives -o last,
  // yet output comes before the two var entries, which keep their own order.
  std::vector<std::pair<std::string, std::string>> Values;
  std::set<std::string> Flags;
  bool Help;
};

void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.Name; }

class CliArgsTable : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(CliArgsTable, SplitsOptionsFromOperands) {
  const ArgsCase& c = GetParam();
  ParsedArgs parsed;
  std::ostringstream err;
  // ASSERT rather than EXPECT, because the parsed fields are worth comparing only when the verdict
  // is the expected one.
  ASSERT_EQ(ParseArgs(c.Args, 0, {"var", "output"}, {"raw"}, parsed, err), c.Ok) << err.str();
  if (!c.Ok) {
    EXPECT_FALSE(err.str().empty());
    return;
  }
  EXPECT_EQ(parsed.Positional, c.Positional);
  // Copied into a vector of plain pairs so that it has the type of c.Values; the comparison then
  // covers order and repeated options too.
  const std::vector<std::pair<std::string, std::string>> values(parsed.Values.begin(),
                                                                 parsed.Values.end());
  EXPECT_EQ(values, c.Values);
  EXPECT_EQ(parsed.Flags, c.Flags);
  EXPECT_EQ(parsed.Help, c.Help);
  EXPECT_TRUE(err.str().empty());
}

// The first double dash is dropped and ends the options; later ones are kept as operands. So {"f",
// "--", "--", "--"} leaves f and two dashes, and in HelpBeforeDoubleDash the first -h sets Help
// while the second is an operand. --var=b=2 is split at its first equals sign, which leaves b=2 as
// the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliArgsTable,
    ::testing::Values(
        ArgsCase{"Operands", {"x^2", "-5", "-"}, true, {"x^2", "-5", "-"}, {}, {}, false},
        ArgsCase{"OptionsAnywhere",
                 {"--raw", "f", "--var", "a=1", "1", "--var=b=2", "-o", "out.png"},
                 true,
                 {"f", "1"},
                 {{"output", "out.png"}, {"var", "a=1"}, {"var", "b=2"}},
                 {"raw"},
                 false},
        ArgsCase{"DoubleDashEndsOptions",
                 {"--raw", "--", "--raw", "-h", "--help", "--var", "-o", "--bogus"},
                 true,
                 {"--raw", "-h", "--help", "--var", "-o", "--bogus"},
                 {},
                 {"raw"},
                 false},
        ArgsCase{"SecondDoubleDashIsAnOperand", {"--", "--", "1"}, true, {"--", "1"}, {}, {}, false},
        ArgsCase{"EveryLaterDoubleDashIsAnOperand",
                 {"f", "--", "--", "--"}, true, {"f", "--", "--"}, {}, {}, false},
        ArgsCase{"DoubleDashLast", {"f", "--"}, true, {"f"}, {}, {}, false},
        ArgsCase{"HelpBeforeDoubleDash", {"-h", "--", "-h"}, true, {"-h"}, {}, {}, true},
        ArgsCase{"UnknownOption", {"--bogus", "--", "x"}, false, {}, {}, {}, false},
        ArgsCase{"MissingValue", {"x", "--var"}, false, {}, {}, {}, false},
        ArgsCase{"MissingOutput", {"x", "-o"}, false, {}, {}, {}, false},
        ArgsCase{"FlagWithValueIsUnknown", {"--raw=1"}, false, {}, {}, {}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The first line is the text without its redundant outer parentheses. Each node line then gives
// its number, its text and the numbers of its two operands, 0 standing for none: min is node 1 and
// points to node 2, the 1, and node 3, the x.
TEST(CliTree, PrintsKeptTextAndNodes) {
  CliRun r = RunTool({"tree", "((min(1,x)))"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out,
            "min(1,x)\n"
            "1\tmin\t2\t3\n"
            "2\t1\t0\t0\n"
            "3\tx\t0\t0\n");
}

// The kept text stays as typed while the node shows hsin. A function of one argument has its
// operand in the second column, so the first is 0.
TEST(CliTree, SynonymsShowCanonicalNames) {
  CliRun r = RunTool({"tree", "sinh(x)"});
  EXPECT_EQ(r.Out, "sinh(x)\n1\thsin\t0\t2\n2\tx\t0\t0\n");
}

TEST(CliUsage, HelpAndErrors) {
  CliRun help = RunTool({"--help"});
  EXPECT_EQ(help.Code, 0);
  EXPECT_NE(help.Out.find("eval"), std::string::npos);
  EXPECT_NE(help.Out.find("tree"), std::string::npos);

  for (const char* command : {"eval", "tree"}) {
    CliRun sub = RunTool({command, "--help"});
    EXPECT_EQ(sub.Code, 0) << command;
    // rfind with start position 0 can match only at the very beginning, so the usage line has to
    // come first in the output.
    EXPECT_EQ(sub.Out.rfind(std::string("Usage: curvix-cli ") + command, 0), 0u) << command;
  }

  // Status 64 is kept for command lines that cannot be run as given: no command, an unknown one,
  // an unknown option, a missing x or an option without its value. It stays apart from the 1 and 2
  // that eval returns for bad functions and numbers.
  EXPECT_EQ(RunTool({}).Code, 64);
  EXPECT_EQ(RunTool({"frobnicate"}).Code, 64);
  EXPECT_EQ(RunTool({"eval", "--bogus", "x", "1"}).Code, 64);
  EXPECT_EQ(RunTool({"eval", "x"}).Code, 64);  // no X
  EXPECT_EQ(RunTool({"eval", "--var"}).Code, 64);
}

}  // namespace
