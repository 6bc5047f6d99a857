/*
 * Turns the argument list of the curvix-cli tool into one command run and one exit status. RunCli
 * hands the words to Dispatch, which finds the first word in the command table and calls that
 * command with the rest; usage text is built from the same table, so a new entry shows up in both.
 * After the command returns, RunCli flushes the output and may turn success into failure when the
 * text did not get through. A command that reports such a failure itself says so through its table
 * entry, which keeps the message from being printed twice.
 */
#include "Cli.h"

#include <array>

#include "Commands.h"
#include "DescriptorOutput.h"

namespace curvix::cli {
namespace {

// The order here is the order of the usage list. The count in the type has to grow with the table,
// and only sample sets the trailing field that Dispatch reads as ReportsWriteFailure.
const std::array<Command, 12> commands{{
    {"eval", "evaluate a function at one or more x values", EvalUsage, RunEval},
    {"tree", "show the compiled node tree of a function", TreeUsage, RunTree},
    {"derive", "print the derivative of a function as a function", DeriveUsage, RunDerive},
    {"sample", "sample a function over a range as a graph is sampled", SampleUsage, RunSample,
     true},
    {"plot", "draw functions into a PNG, SVG or PDF picture", PlotUsage, RunPlot},
    {"render", "draw a document file into a PNG, SVG or PDF picture", RenderUsage, RunRender},
    {"check", "read a document file and show every message Open would", CheckUsage, RunCheck},
    {"convert", "read a document file and write it back as Save does", ConvertUsage, RunConvert},
    {"zeroes", "list the zeroes of a function on an interval, as Analyze does", ZeroesUsage,
     RunZeroes},
    {"extrema", "list the maxima and minima of a function on an interval", ExtremaUsage,
     RunExtrema},
    {"intersect", "list where two functions meet on an interval", IntersectUsage, RunIntersect},
    {"integrate", "integrate a function over an interval, as Integrate does", IntegrateUsage,
     RunIntegrate},
}};

void PrintUsage(std::ostream& out) {
  out << "Usage: curvix-cli COMMAND [OPTIONS] [ARGUMENTS]\n"
         "\n"
         "Curvix's function engine from the command line.\n"
         "\n"
         "Commands:\n";
  for (const Command& c : commands) {
    // Pads names to a column of 10: "eval" gets 6 blanks, "integrate" gets 1. The subtraction is
    // unsigned, so a name longer than 10 characters would wrap to a huge count and make
    // std::string throw.
    out << "  " << c.Name << std::string(10 - std::string(c.Name).size(), ' ') << c.Summary
        << "\n";
  }
  out << "\n"
         "Run 'curvix-cli COMMAND --help' for the options of a command.\n"
         "Exit status: 0 done, 1 refused input or output that could not be written,\n"
         "2 a bad number argument, 64 usage error.\n";
}

int Dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool& writeFailureReported) {
  if (args.empty()) {
    PrintUsage(err);
    return ExitUsage;
  }
  const std::string& name = args[0];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(out);
    return ExitOk;
  }
  for (const Command& c : commands) {
    if (name == c.Name) {
      const int code = c.Run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
      // Both halves are needed: a command able to report write failures has only done so if the
      // stream had already failed when it returned. A failure that first shows at RunCli's flush
      // is still RunCli's to report.
      writeFailureReported = c.ReportsWriteFailure && out.fail();
      return code;
    }
  }
  err << "curvix-cli: unknown command '" << name << "'\n\n";
  PrintUsage(err);
  return ExitUsage;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  bool reported = false;
  const int code = Dispatch(args, out, err, reported);
  // Output is buffered: a full disk or a closed pipe often shows only when the
  // last of it is written. Output that did not arrive is a failure, whatever
  // the command found.
  out.flush();
  if (out.fail() && !reported) {
    const std::string reason = WriteFailureReason(out);
    err << "curvix-cli: write error" << (reason.empty() ? "" : ": " + reason) << "\n";
    // A command's own nonzero status is kept, since it says more; only 0 becomes 1 here.
    return code == ExitOk ? ExitRejected : code;
  }
  return code;
}

}  // namespace curvix::cli
