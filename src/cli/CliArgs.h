// Shared argument handling of the subcommands: options of the form --name or
// --name VALUE (also --name=VALUE), everything else positional. A lone "-5"
// is a value, not an option; the first "--" ends the options, and every word
// after it is an operand, even another "--".
#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "expr/clsExpression.h"
#include "vars/clsVariablesCollection.h"

namespace curvix::cli {

struct ParsedArgs {
  std::vector<std::string> Positional;
  std::multimap<std::string, std::string> Values;  // options that take a value
  std::set<std::string> Flags;                     // options without one
  bool Help = false;
};

// Returns false (after writing the reason to err) on an unknown option or a
// missing value.
bool ParseArgs(const std::vector<std::string>& args, size_t first,
               const std::set<std::string>& valueOptions, const std::set<std::string>& flagOptions,
               ParsedArgs& parsed, std::ostream& err);

// Defines each --var NAME=VALUE as the Variable Properties dialog would accept
// it: the name normalised and checked, no duplicate, the value a number text.
// Reasons go to err; false when one was refused.
bool DefineVariables(const ParsedArgs& parsed, clsVariablesCollection& variables, std::ostream& err);


// Compiles a function the way the program takes it: typed text is normalised
// and validated first (the Graph Properties dialog), raw text goes to Build
// unchanged (the file loader). expr.Variables must be set. False when refused,
// after writing the message the program would show to err.
bool CompileFunction(const std::string& text, bool raw, clsExpression& expr, std::ostream& err);

}  // namespace curvix::cli
