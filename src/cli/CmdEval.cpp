/*
 * Evaluates one function at a list of x values and prints one line for each. The first operand is
 * compiled against the --var variables, then the remaining operands are all parsed before the
 * first evaluation. A failed evaluation prints Error for that x and does not change the exit
 * status.
 */
#include "CliArgs.h"
#include "Cli.h"
#include "Commands.h"
#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"

namespace curvix::cli {

const char* const EvalUsage =
    "Usage: curvix-cli eval [--var NAME=VALUE]... [--raw] FUNCTION X...\n"
    "\n"
    "Prints the value of FUNCTION at each X, one line each, or Error where the\n"
    "evaluation fails (a pole, a value outside a function's domain, an overflow).\n"
    "\n"
    "  --var NAME=VALUE  define a variable the function may use (repeatable)\n"
    "  --raw             compile FUNCTION exactly as given, as a document file\n"
    "                    hands it over; by default it is taken as typed text:\n"
    "                    lower-cased, blanks removed, parentheses checked\n"
    "\n"
    "Example: curvix-cli eval --var a=2 'a*sin(x)' 0 1.5708\n";

int RunEval(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (!ParseArgs(args, 0, {"var"}, {"raw"}, parsed, err)) return ExitUsage;
  if (parsed.Help) {
    out << EvalUsage;
    return ExitOk;
  }
  // At least one function and one x; everything after the first operand is read as an x.
  if (parsed.Positional.size() < 2) {
    err << EvalUsage;
    return ExitUsage;
  }

  clsVariablesCollection variables;
  if (!DefineVariables(parsed, variables, err)) return ExitRejected;
  clsExpression expr;
  expr.Variables = &variables;
  if (!CompileFunction(parsed.Positional[0], parsed.Flags.count("raw") != 0, expr, err)) {
    return ExitRejected;
  }

  // Read every X first, so a bad one prints nothing but its reason.
  std::vector<FixedDecimal> xs;
  for (size_t i = 1; i < parsed.Positional.size(); ++i) {
    try {
      xs.push_back(ParseFixed(parsed.Positional[i]));
    } catch (const RuntimeFailure& failure) {
      err << failure.Description() << "\n";
      // A bad x ends with status 2, while a bad number inside --var ends with 1, because
      // DefineVariables reports it as a refused variable.
      return ExitBadValue;
    }
  }
  for (const FixedDecimal& x : xs) {
    // Reset for each x, so an error at one point cannot mark the next one as failed.
    int32_t status = 0;
    FixedDecimal y = expr.EvalFn(x, status);
    out << (status == 0 ? FormatFixed(y) : "Error") << "\n";
  }
  return ExitOk;
}

}  // namespace curvix::cli
