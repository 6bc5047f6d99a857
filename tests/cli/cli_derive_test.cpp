// curvix-cli derive: the derivative's text, its round trip through eval, and
// the refusals with their messages and exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRun.h"
#include "Commands.h"

using curvix::testsupport::CliRun;
using curvix::testsupport::RunTool;

namespace {

// Checks the derive command's exit status, output and error text against a table of command lines,
// then feeds derived text to eval to check its values. The parameterised test runs each row once
// and compares all three results exactly, so a message on the wrong stream fails too.
struct DeriveCase {
  const char* Name;
  std::vector<std::string> Args;
  int Code;
  std::string Out;
  std::string Err;
};

// GoogleTest calls this to describe a row; without it a failure would show the struct's raw bytes.
void PrintTo(const DeriveCase& c, std::ostream* os) { *os << c.Name; }

class CliDerive : public ::testing::TestWithParam<DeriveCase> {};

TEST_P(CliDerive, PrintsTheDerivativeOrWhyNot) {
  const DeriveCase& c = GetParam();
  CliRun r = RunTool(c.Args);
  EXPECT_EQ(r.Code, c.Code);
  EXPECT_EQ(r.Out, c.Out);
  EXPECT_EQ(r.Err, c.Err);
}

// Sines(2) gives sin(sin(x)); the parentheses balance for every n, so a deep nest is refused for
// its length and not for its syntax.
std::string Sines(int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += "sin(";
  t += "x";
  for (int i = 0; i < n; ++i) t += ")";
  return t;
}

// Status 64 marks a wrong command line, 1 a function that is refused. The usage text goes to the
// error stream when arguments are wrong, but to standard output when asked for with --help.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDerive,
    ::testing::Values(
        DeriveCase{"ProductRule", {"derive", "x^2*sin(x)"}, 0, "2*x*sin(x)+x^2*cos(x)\n", ""},
        DeriveCase{"SecondOrder", {"derive", "--order", "2", "x^3-x"}, 0, "6*x\n", ""},
        DeriveCase{"FirstOrderIsTheDefault", {"derive", "--order=1", "x^3"}, 0, "3*x^2\n", ""},
        DeriveCase{"VariablesAreConstants", {"derive", "--var", "a=3", "a*x+a"}, 0, "a\n", ""},
        DeriveCase{"TypedTextIsNormalised", {"derive", "Sin( X )"}, 0, "cos(x)\n", ""},
        DeriveCase{"SynonymsUnderTheirCanonicalNames", {"derive", "sqrt(x)"}, 0,
                   "1/(2*sqr(x))\n", ""},
        DeriveCase{"LeadingMinusAfterDoubleDash", {"derive", "--", "-x^2"}, 0, "-2*x\n", ""},
        DeriveCase{"OrderThreeIsAUsageError", {"derive", "--order", "3", "x"}, 64, "",
                   "curvix-cli: --order takes 1 or 2, not 3\n"},
        DeriveCase{"UnknownIdentifierRefused", {"derive", "sin(y)"}, 1, "",
                   "Unknown identifier: y\n"},
        DeriveCase{"BadParenthesesRefused", {"derive", "sin(x"}, 1, "",
                   "Illegal Function value. Check parentheses.\n"},
        DeriveCase{"TooLongRefused", {"derive", Sines(900)}, 1, "",
                   "Derivative too long. Simplify the function.\n"},
        DeriveCase{"FunctionMissing", {"derive", "--order", "2"}, 64, "",
                   curvix::cli::DeriveUsage},
        DeriveCase{"TwoFunctions", {"derive", "x", "x^2"}, 64, "", curvix::cli::DeriveUsage},
        DeriveCase{"Help", {"derive", "--help"}, 0, curvix::cli::DeriveUsage, ""}));

// Drops the newline that derive prints, so the text can be passed on as an argument. Text without
// a newline comes back whole.
std::string Line(const std::string& out) { return out.substr(0, out.find('\n')); }

// What derive prints is a function eval takes: its values are the slopes, and
// it fails where the function has none.
TEST(CliDeriveRoundTrip, EvalOfTheDerivativeGivesTheSlope) {
  const CliRun d = RunTool({"derive", "x^3/3-ln(x)"});
  ASSERT_EQ(d.Code, 0) << d.Err;
  // The double dash keeps a derivative with a leading minus, and the value -1, from being read as
  // options. The slope is x^2-1/x: 4 - 0.5 = 3.5 at 2, and 0.25 - 2 = -1.75 at 0.5. At -1 that
  // formula alone would give 2, yet Error is expected because ln(x) has no value there.
  const CliRun values = RunTool({"eval", "--", Line(d.Out), "2", "0.5", "0", "-1"});
  EXPECT_EQ(values.Out, "3.5\n-1.75\nError\nError\n");

  // This is x^2 right of zero and -x^2 left of it, so the second derivative is 2 or -2 and does
  // not exist at 0.
  const CliRun d2 = RunTool({"derive", "--order", "2", "abs(x)*x"});
  ASSERT_EQ(d2.Code, 0) << d2.Err;
  EXPECT_EQ(RunTool({"eval", "--", Line(d2.Out), "3", "-3", "0"}).Out, "2\n-2\nError\n");
}

}  // namespace
