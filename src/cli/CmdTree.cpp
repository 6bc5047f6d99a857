/*
 * Compiles one function from the command line and prints the text it kept, followed by its node
 * table. The arguments are checked first, then the variables are defined, then the function is
 * compiled against them. A failure at one of these steps ends the run with an exit status before
 * any of the tree is printed.
 */
#include "CliArgs.h"
#include "Cli.h"
#include "Commands.h"
#include "expr/modEval.h"

namespace curvix::cli {

const char* const TreeUsage =
    "Usage: curvix-cli tree [--var NAME=VALUE]... [--raw] FUNCTION\n"
    "\n"
    "Compiles FUNCTION and prints the text the compiler kept (outer parentheses\n"
    "removed) on the first line, then one line per node of the tree:\n"
    "index, value, left child, right child, separated by tabs (0 = no child).\n"
    "\n"
    "  --var NAME=VALUE  define a variable the function may use (repeatable)\n"
    "  --raw             compile FUNCTION exactly as given (see eval --help)\n";

int RunTree(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (!ParseArgs(args, 0, {"var"}, {"raw"}, parsed, err)) return ExitUsage;
  if (parsed.Help) {
    out << TreeUsage;
    return ExitOk;
  }
  if (parsed.Positional.size() != 1) {
    err << TreeUsage;
    return ExitUsage;
  }

  clsVariablesCollection variables;
  if (!DefineVariables(parsed, variables, err)) return ExitRejected;
  clsExpression expr;
  // The expression gets a pointer to the collection, so variables is declared first and outlives
  // expr.
  expr.Variables = &variables;
  if (!CompileFunction(parsed.Positional[0], parsed.Flags.count("raw") != 0, expr, err)) {
    return ExitRejected;
  }

  out << expr.Expression << "\n";
  // Nodes count from 1, which leaves 0 free to mean no child.
  for (int32_t i = 1; i <= expr.NodeCount(); ++i) {
    const clsEvTreeNode& node = expr.Node(i);
    out << i << '\t' << node.Value << '\t' << node.Left << '\t' << node.Right << "\n";
  }
  return ExitOk;
}

}  // namespace curvix::cli
