// curvix-cli derive: the derivative of a function as function text, the text
// a derivative graph is drawn from.
#include "CliArgs.h"
#include "Cli.h"
#include "Commands.h"
#include "expr/Derivative.h"

namespace curvix::cli {

const char* const DeriveUsage =
    "Usage: curvix-cli derive [--var NAME=VALUE]... [--order 1|2] FUNCTION\n"
    "\n"
    "Prints the derivative of FUNCTION with respect to x as a function text that\n"
    "eval, plot and the program take. Variables are constants. The derivative\n"
    "fails (eval prints Error) wherever FUNCTION fails and where it has no\n"
    "derivative: at the jumps of int, fix, sgn, mod and !, at corners such as\n"
    "abs(x) at 0, at vertical tangents such as sqr(x) at 0.\n"
    "\n"
    "  --var NAME=VALUE  define a variable the function may use (repeatable)\n"
    "  --order N         1 (the default) or 2, the derivative of the derivative\n"
    "\n"
    "FUNCTION is taken as typed text (see eval --help). A derivative longer than\n"
    "32767 characters, or nested deeper than the program takes, is refused with\n"
    "exit status 1.\n"
    "\n"
    "Example: curvix-cli derive 'x^2*sin(x)' prints 2*x*sin(x)+x^2*cos(x)\n";

// Follows the chain of parse, define variables, compile, derive, and stops at the first refusal,
// so the derivative is printed only when every step succeeded. Malformed options give ExitUsage; a
// refused variable, function or derivative gives ExitRejected.
int RunDerive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (!ParseArgs(args, 0, {"var", "order"}, {}, parsed, err)) return ExitUsage;
  // Tested before the operand count, so "derive --help" works without a FUNCTION.
  if (parsed.Help) {
    out << DeriveUsage;
    return ExitOk;
  }
  if (parsed.Positional.size() != 1) {
    err << DeriveUsage;
    return ExitUsage;
  }
  int order = 1;
  if (auto it = parsed.Values.find("order"); it != parsed.Values.end()) {
    // Compared as text, not as a number, so "01" or "2.0" is refused too.
    if (it->second != "1" && it->second != "2") {
      err << "curvix-cli: --order takes 1 or 2, not " << it->second << "\n";
      return ExitUsage;
    }
    order = it->second == "2" ? 2 : 1;
  }

  clsVariablesCollection variables;
  if (!DefineVariables(parsed, variables, err)) return ExitRejected;
  clsExpression expr;
  // Has to be set before compiling, because typed text is validated against this collection. The
  // collection is declared before the expression that points to it and so outlives it.
  expr.Variables = &variables;
  if (!CompileFunction(parsed.Positional[0], false, expr, err)) return ExitRejected;
  std::string derivative;
  // Works from the compiled expression, with order choosing the first or second derivative; a
  // returned error means the text in derivative is not printed.
  if (std::optional<UserError> refused = DeriveFunction(expr, order, derivative)) {
    err << refused->Text << "\n";
    return ExitRejected;
  }
  out << derivative << "\n";
  return ExitOk;
}

}  // namespace curvix::cli
