// curvix-cli zeroes, extrema, intersect and integrate: the Analyze,
// Extrema, Intersections and Integrate tools without their windows. The
// parameters go through the windows' checks, in their order and with their
// messages (on stderr); the runs are the windows' own.
#include <optional>

#include "CliArgs.h"
#include "Cli.h"
#include "Commands.h"
#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"
#include "tools/AnalyzeNotes.h"
#include "tools/Extrema.h"
#include "tools/Integration.h"
#include "tools/Intersections.h"
#include "tools/IntervalParameters.h"
#include "tools/ZeroSearch.h"

namespace curvix::cli {

// Printed to the output with ExitOk for --help, and to the error stream by the shared checks after
// a usage mistake. The default gap of 75 is written out in the text, so a change to DefaultMaxGap
// must be made here too, as well as in the extrema and intersect texts.
const char* const ZeroesUsage =
    "Usage: curvix-cli zeroes [--var NAME=VALUE]... FUNCTION --min A --max B\n"
    "                         (--precision P | --steps N) [--maxgap G] [--notes]\n"
    "\n"
    "Lists the zeroes of FUNCTION on [A, B] as the Analyze window does, one line\n"
    "each in increasing order, or \"No zeroes found\". The scan goes from A in\n"
    "steps of P, or of (B - A) / N; it lists every scan point where the value is\n"
    "exactly 0 and narrows every sign change between neighbours down to 0.0001.\n"
    "A sign change whose jump is G or more is taken for a pole, not a zero. A zero\n"
    "in the last step may lie a little past B.\n"
    "\n"
    "With --notes an empty line and \"Notes:\" follow the zeroes, then one line for\n"
    "each sign change that gave no zero (\"pole near x = ...\" where the values\n"
    "grow towards it from both sides, else \"jump near x = ...\") and each place\n"
    "where the values come down to exactly 0 between scan points without changing\n"
    "sign (\"touches 0 near x = ...\"), or \"No poles, jumps or touching roots\n"
    "found\".\n"
    "\n"
    "  --var NAME=VALUE  define a variable the function may use (repeatable)\n"
    "  --min A --max B   the interval; B must be greater than A\n"
    "  --precision P     the step: greater than 0 and less than B - A\n"
    "  --steps N         the number of steps, 1 to 10000 (instead of --precision)\n"
    "  --maxgap G        the smallest jump taken for a pole, a whole number\n"
    "                    (default 75, a new graph's)\n"
    "  --notes           add the notes on poles, jumps and touching roots\n"
    "\n"
    "FUNCTION is taken as typed text (see eval --help). A failed check prints\n"
    "the window's message and exits with 1. A small precision on a wide interval\n"
    "can mean a million million points: zeroes are printed as they are found,\n"
    "and Ctrl+C ends the run.\n"
    "\n"
    "Example: curvix-cli zeroes 'sin(x)' --min -4 --max 4 --precision 0.05\n";

// RunListing receives this text as a parameter, so the shared code prints the right command's
// help. It names the same options as zeroes except --notes, which RunListing does not pass to
// ParseArgs.
const char* const ExtremaUsage =
    "Usage: curvix-cli extrema [--var NAME=VALUE]... FUNCTION --min A --max B\n"
    "                          (--precision P | --steps N) [--maxgap G]\n"
    "\n"
    "Lists the local maxima and minima of FUNCTION inside [A, B] as the Extrema\n"
    "window does, one line each in increasing order of x, as \"max at x = ..., y =\n"
    "...\" or \"min at x = ..., y = ...\", or \"No extrema found\". The scan goes\n"
    "from A to B in steps of P, or of (B - A) / N; where the values rise and then\n"
    "fall, or fall and then rise, the turn is located to 0.0001. Its x is the\n"
    "middle of the stretch where the value is at its highest (lowest) to four\n"
    "decimals; a plateau counts once, at its middle. A and B themselves are never\n"
    "listed, and a constant has no extrema. A pole or a jump of G or more is never\n"
    "an extremum.\n"
    "\n"
    "  --var NAME=VALUE  define a variable the function may use (repeatable)\n"
    "  --min A --max B   the interval; B must be greater than A\n"
    "  --precision P     the step: greater than 0 and less than B - A\n"
    "  --steps N         the number of steps, 1 to 10000 (instead of --precision)\n"
    "  --maxgap G        the smallest jump taken for a pole, a whole number\n"
    "                    (default 75, a new graph's)\n"
    "\n"
    "FUNCTION is taken as typed text (see eval --help). A failed check prints\n"
    "the window's message and exits with 1. Extrema are printed as they are\n"
    "found, and Ctrl+C ends a long run.\n"
    "\n"
    "Example: curvix-cli extrema 'x^3/10-x' --min -10 --max 10 --precision 0.05\n";

// The two FUNCTION arguments shown here match the count of 2 that RunIntersect passes on; any
// other number of positional arguments brings this text back as a usage error.
const char* const IntersectUsage =
    "Usage: curvix-cli intersect [--var NAME=VALUE]... FUNCTION1 FUNCTION2\n"
    "                            --min A --max B (--precision P | --steps N)\n"
    "                            [--maxgap G]\n"
    "\n"
    "Lists where FUNCTION1 and FUNCTION2 meet on [A, B] as the Intersections\n"
    "window does, one line each in increasing order, \"x = ..., y = ...\" with the\n"
    "value of FUNCTION1, or \"No intersections found\". These are the zeroes of\n"
    "FUNCTION1 - FUNCTION2, found as zeroes does: a scan from A to B in steps of P,\n"
    "or of (B - A) / N, lists the scan points where the values are equal (scan\n"
    "points in a row with equal values once, at the middle one) and narrows every\n"
    "change of sign of the difference down to 0.0001, unless the difference jumps\n"
    "there by G or more. Where either function cannot be evaluated, the difference\n"
    "cannot either.\n"
    "\n"
    "  --var NAME=VALUE  define a variable the functions may use (repeatable)\n"
    "  --min A --max B   the interval; B must be greater than A\n"
    "  --precision P     the step: greater than 0 and less than B - A\n"
    "  --steps N         the number of steps, 1 to 10000 (instead of --precision)\n"
    "  --maxgap G        the smallest jump taken for a pole, a whole number\n"
    "                    (default 75, a new graph's)\n"
    "\n"
    "The functions are taken as typed text (see eval --help). A failed check\n"
    "prints the window's message and exits with 1. Meeting points are printed as\n"
    "they are found, and Ctrl+C ends a long run.\n"
    "\n"
    "Example: curvix-cli intersect 'sin(x)' 'cos(x)' --min -4 --max 4 --precision 0.05\n";

// By this text the step of the example is 6.2832 / 1000 = 0.0062832, which becomes 0.0063 when
// rounded to 0.0001. There is no --maxgap here, because the integration takes no gap.
const char* const IntegrateUsage =
    "Usage: curvix-cli integrate [--var NAME=VALUE]... FUNCTION --min A --max B\n"
    "                            (--precision P | --steps N) [--abs]\n"
    "\n"
    "Prints the integral of FUNCTION over [A, B] by the trapezoidal rule, as the\n"
    "Integrate window computes it, or Error when FUNCTION cannot be evaluated at\n"
    "one of the samples A, B, A + h, A + 2h, ... (h is P, or (B - A) / N rounded\n"
    "to 0.0001; the last trapezoid counts the full width h).\n"
    "\n"
    "  --var NAME=VALUE  define a variable the function may use (repeatable)\n"
    "  --min A --max B   the interval; B must be greater than A\n"
    "  --precision P     the step: greater than 0 and less than B - A\n"
    "  --steps N         the number of steps, 1 to 10000 (instead of --precision)\n"
    "  --abs             integrate the absolute value: the area between the curve\n"
    "                    and the x axis\n"
    "\n"
    "FUNCTION is taken as typed text (see eval --help). A failed check prints\n"
    "the window's message and exits with 1. Ctrl+C ends a long run.\n"
    "\n"
    "Example: curvix-cli integrate --abs 'sin(x)' --min 0 --max 6.2832 --steps 1000\n";

namespace {

// The gap of a new graph.
constexpr int32_t DefaultMaxGap = 75;

// Everything the commands read before their run: the functions compiled (the
// second for intersect only), the interval checked.
struct ToolRun {
  // Both expressions are given a pointer to this member, so a ToolRun must stay where it is once
  // Prepare has filled it: a copy or a move would leave the expressions pointing at the old
  // object's variables. Being declared first, it is also destroyed last, after the expressions
  // that refer to it.
  clsVariablesCollection Variables;
  clsExpression Expr;
  // Compiled only when Prepare is asked for two functions; otherwise it stays as constructed and
  // must not be evaluated.
  clsExpression Second;
  // Filled last by Prepare. Its Min, Max and Step are what the scans run on, and they may be used
  // only after Prepare has returned ExitOk.
  IntervalCheck Interval;
};

// Thrown when the output is lost: a long scan whose results can no longer be
// written stops (the tool then reports the failed write).
struct OutputLost {};

// The single value of an option, if given; false (after printing the usage)
// when it was given twice.
bool SingleValue(const ParsedArgs& parsed, const char* name, std::optional<std::string>& value,
                 const char* usage, std::ostream& err) {
  // Values can hold several entries under one name, which --var needs. For the other options a
  // second entry is refused here, since find would otherwise pick one of them without a word.
  const auto count = parsed.Values.count(name);
  if (count > 1) {
    err << "curvix-cli: option --" << name << " given more than once\n\n" << usage;
    return false;
  }
  // When the option is absent, value is left untouched and the result is still true. Callers pass
  // an empty optional and test it afterwards to tell "not given" from "given".
  if (count == 1) value = parsed.Values.find(name)->second;
  return true;
}

// Returns ExitOk when the run can go on, else the exit code (the reason
// printed).
int Prepare(const ParsedArgs& parsed, const char* usage, ToolRun& run, std::ostream& err,
            size_t functions = 1) {
  // The checks run from cheap to costly and each has its exit code: repeated or missing options
  // give ExitUsage, variables or functions that do not compile give ExitRejected, and then the
  // interval is checked. With several mistakes in one command, the first in this order decides the
  // message and the code.
  std::optional<std::string> min, max, precision, steps;
  if (!SingleValue(parsed, "min", min, usage, err) ||
      !SingleValue(parsed, "max", max, usage, err) ||
      !SingleValue(parsed, "precision", precision, usage, err) ||
      !SingleValue(parsed, "steps", steps, usage, err)) {
    return ExitUsage;
  }
  // The two has_value results are equal when both options are given or neither is, so this demands
  // exactly one of --precision and --steps. For example, --steps 100 alone compares false with
  // true and passes, while adding --precision 0.05 compares true with true and prints the usage.
  if (parsed.Positional.size() != functions || !min || !max ||
      precision.has_value() == steps.has_value()) {
    err << usage;
    return ExitUsage;
  }

  if (!DefineVariables(parsed, run.Variables, err)) return ExitRejected;
  // The variables have to be defined and attached before CompileFunction is called, so that the
  // function text can refer to names given with --var.
  run.Expr.Variables = &run.Variables;
  // The false is the raw argument, which sample takes from its --raw flag; these tools have no
  // such flag, so functions are always read as typed text.
  if (!CompileFunction(parsed.Positional[0], false, run.Expr, err)) return ExitRejected;
  if (functions == 2) {
    // Both functions share one set of variables, so a single --var a=2 gives a the same value in
    // each.
    run.Second.Variables = &run.Variables;
    if (!CompileFunction(parsed.Positional[1], false, run.Second, err)) return ExitRejected;
  }

  // The option texts go on unparsed, so that the interval check reads the numbers and words the
  // messages itself. PrecisionMode tells it which of Precision and Steps was given; the other
  // keeps its initial value.
  IntervalTexts texts;
  texts.Min = *min;
  texts.Max = *max;
  texts.PrecisionMode = precision.has_value();
  if (precision) texts.Precision = *precision;
  if (steps) texts.Steps = *steps;
  try {
    // A check can end the run in two ways: a thrown RuntimeFailure becomes ExitBadValue, while a
    // check that returns without passing becomes ExitRejected below.
    run.Interval = CheckIntervalParameters(texts);
  } catch (const RuntimeFailure& failure) {
    err << failure.Description() << "\n";
    return ExitBadValue;
  }
  // The message and the verdict are separate: whatever text is present is printed, but Passed
  // alone decides whether the run goes on.
  if (run.Interval.Error) err << run.Interval.Error->Text << "\n";
  return run.Interval.Passed ? ExitOk : ExitRejected;
}

// --maxgap G as a whole number, 75 when not given; ExitOk, or the exit code
// with the reason printed.
int ReadGap(const ParsedArgs& parsed, const char* usage, int32_t& gap, std::ostream& err) {
  std::optional<std::string> gapText;
  if (!SingleValue(parsed, "maxgap", gapText, usage, err)) return ExitUsage;
  // Set before the option is looked at, so the caller has a usable gap when --maxgap is absent. If
  // ParseLong throws, the assignment never happens and the caller leaves with ExitBadValue.
  gap = DefaultMaxGap;
  if (gapText) {
    try {
      gap = ParseLong(*gapText);
    } catch (const RuntimeFailure& failure) {
      err << failure.Description() << "\n";
      return ExitBadValue;
    }
  }
  return ExitOk;
}

// One result line, written at once: a long scan shows what it found.
void WriteLine(std::ostream& out, const std::string& line) {
  out << line << '\n';
  // Throwing is the way to stop a scan from inside its callback: the exception unwinds through the
  // search function to the command. OutputLost is not a RuntimeFailure, so the handlers for failed
  // evaluations do not take it and print no description for it.
  if (!out) throw OutputLost{};
}

}  // namespace

// Parses, checks, then scans with callbacks: zeroes are printed as they arrive, while notes are
// collected and printed after the last zero. It stays apart from RunListing because of the notes
// and because a failure in mid-scan must still print those already found.
int RunZeroes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (!ParseArgs(args, 0, {"var", "min", "max", "precision", "steps", "maxgap"}, {"notes"}, parsed,
                 err)) {
    return ExitUsage;
  }
  // Tested before the functions and the interval are looked at, so --help works alone, without a
  // FUNCTION or a range.
  if (parsed.Help) {
    out << ZeroesUsage;
    return ExitOk;
  }
  int32_t gap = DefaultMaxGap;
  std::optional<std::string> gapText;
  // Looks only for a repeated --maxgap, so that this usage mistake is reported before Prepare
  // compiles anything. The text itself is read by ReadGap after the interval check, which puts a
  // bad interval ahead of a bad gap.
  if (!SingleValue(parsed, "maxgap", gapText, ZeroesUsage, err)) return ExitUsage;

  ToolRun run;
  if (const int code = Prepare(parsed, ZeroesUsage, run, err); code != ExitOk) return code;
  if (const int code = ReadGap(parsed, ZeroesUsage, gap, err); code != ExitOk) return code;

  const bool withNotes = parsed.Flags.count("notes") != 0;
  std::vector<std::string> notes;
  bool any = false;
  const auto zero = [&](FixedDecimal z) {
    any = true;
    WriteLine(out, FormatFixed(z));
  };
  // The notes follow the zeroes as a section of their own, as in the window;
  // the ones found before a failure are printed too.
  const auto printNotes = [&] {
    // Called on the normal path and after a failure, so the test for --notes sits here once.
    // NotesSection is called even when no notes were collected and decides what lines then appear.
    if (!withNotes) return;
    out << '\n';
    for (const std::string& line : NotesSection(notes)) out << line << '\n';
  };
  try {
    if (withNotes) {
      FindZeroesWithNotes(run.Expr, gap, run.Interval.Min, run.Interval.Max, run.Interval.Step,
                          zero, [&](const ZeroNote& n) { notes.push_back(ZeroNoteLine(n)); });
    } else {
      FindZeroes(run.Expr, gap, run.Interval.Min, run.Interval.Max, run.Interval.Step, zero);
    }
  } catch (const OutputLost&) {
    // The notes are skipped here, since the stream they would go to has already failed.
    return ExitRejected;
  } catch (const RuntimeFailure& failure) {
    // The zeroes found before it are printed already, as the window keeps them.
    printNotes();
    // Flushed before the message is written, so that the results come ahead of the error when both
    // streams go to the same terminal.
    out.flush();
    err << failure.Description() << "\n";
    return ExitRejected;
  }
  // Reached only after a complete scan. A scan cut short by a failure does not claim that there
  // are no zeroes, because the rest of the interval was not searched.
  if (!any) out << "No zeroes found\n";
  printNotes();
  return ExitOk;
}

namespace {

// extrema and intersect: the options of zeroes and --maxgap, then the lines
// of the scan (scan(run, gap, line)) printed as they are found, or `none`.
template <class Scan>
int RunListing(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const char* usage, size_t functions, const char* none, const Scan& scan) {
  ParsedArgs parsed;
  if (!ParseArgs(args, 0, {"var", "min", "max", "precision", "steps", "maxgap"}, {}, parsed,
                 err)) {
    return ExitUsage;
  }
  if (parsed.Help) {
    out << usage;
    return ExitOk;
  }
  int32_t gap = DefaultMaxGap;
  std::optional<std::string> gapText;
  if (!SingleValue(parsed, "maxgap", gapText, usage, err)) return ExitUsage;
  ToolRun run;
  if (const int code = Prepare(parsed, usage, run, err, functions); code != ExitOk) return code;
  if (const int code = ReadGap(parsed, usage, gap, err); code != ExitOk) return code;

  bool any = false;
  try {
    // The scan gets a callback that takes finished lines, so each command does its own formatting
    // while the printing, the empty case and the lost output are handled here. The callback refers
    // to locals of this function and must not be kept after scan returns.
    scan(run, gap, [&](const std::string& line) {
      any = true;
      WriteLine(out, line);
    });
  } catch (const OutputLost&) {
    return ExitRejected;
  }
  if (!any) out << none << '\n';
  return ExitOk;
}

}  // namespace

int RunExtrema(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The line parameter is generic because the callback is a lambda inside RunListing, whose type
  // cannot be named here.
  return RunListing(args, out, err, ExtremaUsage, 1, NoExtremaLine,
                    [](const ToolRun& run, int32_t gap, const auto& line) {
                      FindExtrema(run.Expr, gap, run.Interval.Min, run.Interval.Max,
                                  run.Interval.Step,
                                  [&](const Extremum& e) { line(ExtremumLine(e)); });
                    });
}

int RunIntersect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunListing(args, out, err, IntersectUsage, 2, NoIntersectionsLine,
                    [](const ToolRun& run, int32_t gap, const auto& line) {
                      // The order of the functions matters: by the usage text, the y printed is
                      // the value of the first one.
                      FindIntersections(run.Expr, run.Second, gap, run.Interval.Min,
                                        run.Interval.Max, run.Interval.Step,
                                        [&](const Intersection& i) { line(IntersectionLine(i)); });
                    });
}

int RunIntegrate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  // With no maxgap in this list and no ReadGap call, the interval from Prepare and the abs flag
  // are all that the run takes besides the function.
  if (!ParseArgs(args, 0, {"var", "min", "max", "precision", "steps"}, {"abs"}, parsed, err)) {
    return ExitUsage;
  }
  if (parsed.Help) {
    out << IntegrateUsage;
    return ExitOk;
  }
  ToolRun run;
  if (const int code = Prepare(parsed, IntegrateUsage, run, err); code != ExitOk) return code;

  try {
    const Integral integral = IntegrateGraph(run.Expr, run.Interval.Min, run.Interval.Max,
                                             run.Interval.Step, parsed.Flags.count("abs") != 0);
    // There is one result, known only at the end, so it is written directly and not through
    // WriteLine. Whatever text the integral gives, the exit code is ExitOk; only a thrown failure
    // gives ExitRejected.
    out << IntegralText(integral) << '\n';
  } catch (const RuntimeFailure& failure) {
    err << failure.Description() << "\n";
    return ExitRejected;
  }
  return ExitOk;
}

}  // namespace curvix::cli
