// curvix-cli zeroes and integrate: the Analyze and Integrate tools without
// their windows. The parameters go through the windows' checks, in their
// order and with their messages (on stderr); the runs are the windows' own.
#include <optional>

#include "CliArgs.h"
#include "Cli.h"
#include "Commands.h"
#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"
#include "tools/Integration.h"
#include "tools/IntervalParameters.h"
#include "tools/ZeroSearch.h"

namespace curvix::cli {

const char* const ZeroesUsage =
    "Usage: curvix-cli zeroes [--var NAME=VALUE]... FUNCTION --min A --max B\n"
    "                         (--precision P | --steps N) [--maxgap G]\n"
    "\n"
    "Lists the zeroes of FUNCTION on [A, B] as the Analyze window does, one line\n"
    "each in increasing order, or \"No zeroes found\". The scan goes from A in\n"
    "steps of P, or of (B - A) / N; it lists every scan point where the value is\n"
    "exactly 0 and narrows every sign change between neighbours down to 0.0001.\n"
    "A sign change whose jump is G or more is taken for a pole, not a zero. A zero\n"
    "in the last step may lie a little past B.\n"
    "\n"
    "  --var NAME=VALUE  define a variable the function may use (repeatable)\n"
    "  --min A --max B   the interval; B must be greater than A\n"
    "  --precision P     the step: greater than 0 and less than B - A\n"
    "  --steps N         the number of steps, 1 to 10000 (instead of --precision)\n"
    "  --maxgap G        the smallest jump taken for a pole, a whole number\n"
    "                    (default 75, a new graph's)\n"
    "\n"
    "FUNCTION is taken as typed text (see eval --help). A failed check prints\n"
    "the window's message and exits with 1. A small precision on a wide interval\n"
    "can mean a million million points: zeroes are printed as they are found,\n"
    "and Ctrl+C ends the run.\n"
    "\n"
    "Example: curvix-cli zeroes 'sin(x)' --min -4 --max 4 --precision 0.05\n";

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

// Everything both commands read before their run: the function compiled, the
// interval checked.
struct ToolRun {
  clsVariablesCollection Variables;
  clsExpression Expr;
  IntervalCheck Interval;
};

// The single value of an option, if given; false (after printing the usage)
// when it was given twice.
bool SingleValue(const ParsedArgs& parsed, const char* name, std::optional<std::string>& value,
                 const char* usage, std::ostream& err) {
  const auto count = parsed.Values.count(name);
  if (count > 1) {
    err << "curvix-cli: option --" << name << " given more than once\n\n" << usage;
    return false;
  }
  if (count == 1) value = parsed.Values.find(name)->second;
  return true;
}

// Returns ExitOk when the run can go on, else the exit code (the reason
// printed).
int Prepare(const ParsedArgs& parsed, const char* usage, ToolRun& run, std::ostream& err) {
  std::optional<std::string> min, max, precision, steps;
  if (!SingleValue(parsed, "min", min, usage, err) ||
      !SingleValue(parsed, "max", max, usage, err) ||
      !SingleValue(parsed, "precision", precision, usage, err) ||
      !SingleValue(parsed, "steps", steps, usage, err)) {
    return ExitUsage;
  }
  if (parsed.Positional.size() != 1 || !min || !max || precision.has_value() == steps.has_value()) {
    err << usage;
    return ExitUsage;
  }

  if (!DefineVariables(parsed, run.Variables, err)) return ExitRejected;
  run.Expr.Variables = &run.Variables;
  if (!CompileFunction(parsed.Positional[0], false, run.Expr, err)) return ExitRejected;

  IntervalTexts texts;
  texts.Min = *min;
  texts.Max = *max;
  texts.PrecisionMode = precision.has_value();
  if (precision) texts.Precision = *precision;
  if (steps) texts.Steps = *steps;
  try {
    run.Interval = CheckIntervalParameters(texts);
  } catch (const RuntimeFailure& failure) {
    err << failure.Description() << "\n";
    return ExitBadValue;
  }
  if (run.Interval.Error) err << run.Interval.Error->Text << "\n";
  return run.Interval.Passed ? ExitOk : ExitRejected;
}

}  // namespace

int RunZeroes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (!ParseArgs(args, 0, {"var", "min", "max", "precision", "steps", "maxgap"}, {}, parsed,
                 err)) {
    return ExitUsage;
  }
  if (parsed.Help) {
    out << ZeroesUsage;
    return ExitOk;
  }
  std::optional<std::string> gapText;
  if (!SingleValue(parsed, "maxgap", gapText, ZeroesUsage, err)) return ExitUsage;

  ToolRun run;
  if (const int code = Prepare(parsed, ZeroesUsage, run, err); code != ExitOk) return code;
  int32_t gap = DefaultMaxGap;
  if (gapText) {
    try {
      gap = ParseLong(*gapText);
    } catch (const RuntimeFailure& failure) {
      err << failure.Description() << "\n";
      return ExitBadValue;
    }
  }

  // Thrown when the output is lost: a long scan whose results can no longer
  // be written stops (the tool then reports the failed write).
  struct OutputLost {};
  bool any = false;
  try {
    FindZeroes(run.Expr, gap, run.Interval.Min, run.Interval.Max, run.Interval.Step,
               [&](FixedDecimal z) {
                 any = true;
                 out << FormatFixed(z) << '\n';
                 if (!out) throw OutputLost{};
               });
  } catch (const OutputLost&) {
    return ExitRejected;
  } catch (const RuntimeFailure& failure) {
    // The zeroes found before it are printed already, as the window keeps them.
    out.flush();
    err << failure.Description() << "\n";
    return ExitRejected;
  }
  if (!any) out << "No zeroes found\n";
  return ExitOk;
}

int RunIntegrate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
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
    out << IntegralText(integral) << '\n';
  } catch (const RuntimeFailure& failure) {
    err << failure.Description() << "\n";
    return ExitRejected;
  }
  return ExitOk;
}

}  // namespace curvix::cli
