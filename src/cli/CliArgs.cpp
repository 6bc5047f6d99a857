/*
 * Splits a command's words into options and operands, and turns the results into variables and a
 * compiled function. A command calls ParseArgs first with the option names it accepts, then passes
 * the same ParsedArgs to DefineVariables, and CompileFunction resolves names against the
 * collection that was filled. Each function returns false on the first problem with the reason
 * already on err, so a caller only has to choose the exit status.
 */
#include "CliArgs.h"

#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"

namespace curvix::cli {

bool ParseArgs(const std::vector<std::string>& args, size_t first,
               const std::set<std::string>& valueOptions, const std::set<std::string>& flagOptions,
               ParsedArgs& parsed, std::ostream& err) {
  bool optionsEnded = false;
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Past the first "--" every word is an operand, a second "--" too.
    if (optionsEnded) {
      parsed.Positional.push_back(a);
      continue;
    }
    // Words that are not long options end up here: "-5" and "--" are too short, and "-0.5" does
    // not begin with two dashes. Negative numbers therefore fall through to the operands.
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      if (a == "--") {
        optionsEnded = true;
        continue;
      }
      if (a == "-h") {
        parsed.Help = true;
        continue;
      }
      // Stored under "output", so commands look up one name for both spellings. In a command
      // without that option, "-o" is an ordinary operand.
      if (a == "-o" && valueOptions.count("output") != 0) {
        if (i + 1 >= args.size()) {
          err << "curvix-cli: option -o needs a value\n";
          return false;
        }
        parsed.Values.emplace("output", args[++i]);
        continue;
      }
      parsed.Positional.push_back(a);
      continue;
    }
    std::string name = a.substr(2);
    std::string value;
    bool inlineValue = false;
    // Only the first "=" splits, so "--var=a=2" gives the name "var" and the value "a=2".
    if (size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inlineValue = true;
    }
    if (name == "help") {
      parsed.Help = true;
    } else if (flagOptions.count(name) != 0 && !inlineValue) {
      // A name listed in both sets is a flag when written bare and takes a value only as
      // --name=VALUE; it never consumes the next word.
      parsed.Flags.insert(name);
    } else if (valueOptions.count(name) != 0) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) {
          err << "curvix-cli: option --" << name << " needs a value\n";
          return false;
        }
        // The next word is taken whatever it looks like, so a value may begin with dashes.
        value = args[++i];
      }
      // The multimap keeps repeats of one option in the order they were given, which callers with
      // repeatable options rely on.
      parsed.Values.emplace(name, value);
    } else {
      err << "curvix-cli: unknown option " << a << "\n";
      return false;
    }
  }
  return true;
}

bool DefineVariables(const ParsedArgs& parsed, clsVariablesCollection& variables,
                     std::ostream& err) {
  auto [begin, end] = parsed.Values.equal_range("var");
  for (auto it = begin; it != end; ++it) {
    const std::string& spec = it->second;
    const size_t eq = spec.find('=');
    if (eq == std::string::npos) {
      err << "curvix-cli: --var takes NAME=VALUE, not " << spec << "\n";
      return false;
    }
    const std::string name = NormalizeExpression(spec.substr(0, eq));
    if (const std::optional<UserError> refused = ValidateName(name)) {
      err << refused->Text << "\n";
      return false;
    }
    // Checked on the normalised name, so two spellings that normalise alike count as duplicates.
    if (variables.IsDefined(name)) {
      err << "Variable already defined.\n";
      return false;
    }
    try {
      variables.Add(name, ParseFixed(spec.substr(eq + 1)));
    } catch (const RuntimeFailure& failure) {
      err << failure.Description() << "\n";
      return false;
    }
  }
  return true;
}

bool CompileFunction(const std::string& text, bool raw, clsExpression& expr, std::ostream& err) {
  std::optional<UserError> refused;
  if (raw) {
    expr.Expression = text;
    refused = expr.Build();
  } else {
    const std::string typed = NormalizeExpression(text);
    // Validation sees the variables, so they have to be defined before this call.
    refused = ValidateFunction(typed, *expr.Variables);
    if (!refused) {
      expr.Expression = typed;
      refused = expr.Build();
    }
  }
  if (refused) err << refused->Text << "\n";
  return !refused;
}

}  // namespace curvix::cli
