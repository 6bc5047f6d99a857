// curvix-cli sample: a function sampled over a range as a graph is, written as text or binary
// records as the samples are taken.
#include <cmath>
#include <cstdint>

#include "CliArgs.h"
#include "Cli.h"
#include "Commands.h"
#include "SampleStream.h"
#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"
#include "view/DocumentModel.h"
#include "view/ParallelSampling.h"

namespace curvix::cli {

const char* const SampleUsage =
    "Usage: curvix-cli sample [--var NAME=VALUE]... [--raw] FUNCTION [--min A] [--max B]\n"
    "                         [--step S] [--format tsv|csv|binary]\n"
    "\n"
    "Samples FUNCTION as a document samples a graph: x from A by S while x <= B\n"
    "(defaults -10, 10, 0.05), and prints one line per sample: the status\n"
    "(0 evaluated, 1 failed), x and y, separated by tabs. A failed sample has y 0.\n"
    "The samples are written as they are taken, in constant memory.\n"
    "\n"
    "  --var NAME=VALUE  define a variable the function may use (repeatable)\n"
    "  --raw             compile FUNCTION exactly as given (see eval --help)\n"
    "  --format FORMAT   tsv: the lines above (the default); csv: the same fields\n"
    "                    separated by commas; binary: packed little-endian records\n"
    "                    of 17 bytes without a header, the status byte (0 or 1),\n"
    "                    then x and y each as a signed 64-bit count of\n"
    "                    ten-thousandths (31416 is 3.1416)\n";

namespace {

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

bool FormatOption(const ParsedArgs& parsed, SampleFormat& format, std::ostream& err) {
  auto it = parsed.Values.find("format");
  if (it == parsed.Values.end()) return true;
  if (it->second == "tsv") {
    format = SampleFormat::Tsv;
  } else if (it->second == "csv") {
    format = SampleFormat::Csv;
  } else if (it->second == "binary") {
    format = SampleFormat::Binary;
  } else {
    err << "curvix-cli: --format takes tsv, csv or binary, not " << it->second << "\n";
    return false;
  }
  return true;
}

// The samples a document takes of a graph over this range, refusing the same
// ranges with the same failure, so the tool and the program never disagree
// about what a graph holds.
int64_t DocumentSampleCount(FixedDecimal min, FixedDecimal max, FixedDecimal step) {
  return SampleCount(min, max, step, SampleRoom(min, max, step));
}

}  // namespace

int RunSample(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (!ParseArgs(args, 0, {"var", "min", "max", "step", "format"}, {"raw"}, parsed, err)) {
    return ExitUsage;
  }
  if (parsed.Help) {
    out << SampleUsage;
    return ExitOk;
  }
  if (parsed.Positional.size() != 1) {
    err << SampleUsage;
    return ExitUsage;
  }
  SampleFormat format = SampleFormat::Tsv;
  if (!FormatOption(parsed, format, err)) return ExitUsage;

  // The graph only holds the function and its range; nothing is stored.
  clsVariablesCollection variables;
  if (!DefineVariables(parsed, variables, err)) return ExitRejected;
  clsGraph graph = DocumentModel::NewGraph(variables);
  if (!NumberOption(parsed, "min", graph.Min, err) ||
      !NumberOption(parsed, "max", graph.Max, err) ||
      !NumberOption(parsed, "step", graph.Precision, err)) {
    return ExitBadValue;
  }
  if (!CompileFunction(parsed.Positional[0], parsed.Flags.count("raw") != 0, graph.Expression, err)) {
    return ExitRejected;
  }
  int64_t count;
  try {
    count = DocumentSampleCount(graph.Min, graph.Max, graph.Precision);
  } catch (const RuntimeFailure& failure) {
    err << failure.Description() << "\n";
    return ExitRejected;
  }

  const SampleStreamResult written =
      StreamSamples(graph.Expression, graph.Min, graph.Precision, count, format, out);
  if (!written.Written) {
    err << "curvix-cli: cannot write the samples"
        << (written.Reason.empty() ? "" : ": " + written.Reason) << "\n";
    return ExitRejected;
  }
  return ExitOk;
}

}  // namespace curvix::cli
