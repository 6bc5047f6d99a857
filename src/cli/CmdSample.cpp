#include "CliArgs.h"
#include "Cli.h"
#include "Commands.h"
#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"
#include "view/DocumentModel.h"

namespace curvix::cli {

const char* const SampleUsage =
    "Usage: curvix-cli sample [--var NAME=VALUE]... [--raw] FUNCTION [--min A] [--max B]\n"
    "                         [--step S]\n"
    "\n"
    "Samples FUNCTION as a document samples a graph: x from A by S while x <= B\n"
    "(defaults -10, 10, 0.05), and prints one line per sample: the status\n"
    "(0 evaluated, 1 failed), x and y, separated by tabs. A failed sample has y 0.\n"
    "\n"
    "  --var NAME=VALUE  define a variable the function may use (repeatable)\n"
    "  --raw             compile FUNCTION exactly as given (see eval --help)\n";

// Reads a number option; false (after printing why) when it is not a number.
bool NumberOption(const ParsedArgs& parsed, const char* name, FixedDecimal& value,
                  std::ostream& err) {
  auto it = parsed.Values.find(name);
  if (it == parsed.Values.end()) return true;
  try {
    value = ParseFixed(it->second);
    return true;
  } catch (const RuntimeFailure& failure) {
    err << failure.Description() << "\n";
    return false;
  }
}

int RunSample(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (!ParseArgs(args, 0, {"var", "min", "max", "step"}, {"raw"}, parsed, err)) return ExitUsage;
  if (parsed.Help) {
    out << SampleUsage;
    return ExitOk;
  }
  if (parsed.Positional.size() != 1) {
    err << SampleUsage;
    return ExitUsage;
  }

  DocumentModel document;
  if (!DefineVariables(parsed, document.Variables, err)) return ExitRejected;
  clsGraph& graph = document.GraphsAdd();
  if (!NumberOption(parsed, "min", graph.Min, err) ||
      !NumberOption(parsed, "max", graph.Max, err) ||
      !NumberOption(parsed, "step", graph.Precision, err)) {
    return ExitBadValue;
  }
  if (!CompileFunction(parsed.Positional[0], parsed.Flags.count("raw") != 0, graph.Expression)) {
    return ExitRejected;
  }
  if (!document.GraphsEval(1)) return ExitRejected;  // the reason went to stderr

  std::string line;
  for (int64_t j = 1; j <= graph.ValuesCount; ++j) {
    FixedDecimal x, y;
    int32_t status;
    document.GraphsTraceXY(1, j, x, y, status);
    line = FormatLong(status);
    line += '\t';
    line += FormatFixed(x);
    line += '\t';
    line += FormatFixed(y);
    line += '\n';
    out << line;
  }
  return ExitOk;
}

}  // namespace curvix::cli
