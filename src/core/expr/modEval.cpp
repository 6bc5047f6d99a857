/*
 * Cleans and checks typed function texts and variable names. ValidateFunction scans the
 * parentheses first and only then compiles a throwaway clsExpression, so a pairing fault is
 * reported ahead of what Build finds. ValidateName tests the characters, then searches a reserved
 * list built once from the function tables. These validators return a UserError or nothing,
 * whereas Factorial throws.
 */
#include "expr/modEval.h"

#include <algorithm>

#include "expr/EvalMath.h"
#include "expr/FunctionTable.h"
#include "expr/clsExpression.h"
#include "platform/RuntimeFailure.h"

namespace curvix {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// For "(a)+(b)" the result is 3, less than the size 7, so the first "(" does not enclose the whole
// text. An empty text gives 0.
int32_t OuterGroupEnd(std::string_view t) {
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '(') {
      ++depth;
    } else if (t[i] == ')') {
      --depth;
    }
    if (depth == 0) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

std::string NormalizeExpression(std::string_view t) {
  std::string r;
  r.reserve(t.size());
  for (char c : t) {
    if (c == ' ') continue;
    r.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return r;
}

std::optional<size_t> BadParenthesisAt(std::string_view t) {
  std::vector<size_t> open;  // 0-based places of the "(" not closed yet
  size_t lastOpen = 0;       // 1-based position of the most recent "(", 0 for none
  for (size_t i = 0; i < t.size(); ++i) {
    const size_t pos = i + 1;
    if (t[i] == '(') {
      open.push_back(i);
      lastOpen = pos;
    } else if (t[i] == ')') {
      // With lastOpen still 0 this catches a ")" at position 1; in "a()" it is 3 == 2 + 1.
      if (pos == lastOpen + 1) return i;  // "()" or a leading ")"
      // Must precede pop_back, which is undefined on an empty vector; "(a))" stops here at place
      // 3.
      if (open.empty()) return i;         // closes nothing
      open.pop_back();
    }
  }
  // Places are pushed left to right, so the front is the earliest: "((a)" gives 0.
  if (!open.empty()) return open.front();  // the outermost one left open
  return std::nullopt;
}

bool HasBadParentheses(std::string_view t) { return BadParenthesisAt(t).has_value(); }

std::optional<UserError> ValidateFunction(const std::string& t, const clsVariablesCollection& variables) {
  if (const std::optional<size_t> at = BadParenthesisAt(t)) {
    return InputWarning("Illegal Function value. Check parentheses.", at);
  }
  clsExpression trial;
  trial.Expression = t;
  trial.Variables = &variables;
  return trial.Build();
}

std::optional<UserError> ValidateName(std::string_view t) {
  auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  if (t.empty() || !lower(t.front())) {
    return InputWarning("Invalid Name value. Must begin with a letter.", size_t{0});
  }
  // Starting at begin() + 1 is valid because an empty text has already returned.
  const auto bad = std::find_if(t.begin() + 1, t.end(), [&](char c) { return !lower(c) && !IsDigit(c); });
  if (bad != t.end()) {
    return InputWarning("Invalid Name value. Must consist only of letters or digits.",
                        static_cast<size_t>(bad - t.begin()));
  }
  if (IsReservedIdentifier(t)) return InputWarning("Illegal Name value. Reserved identifier.");
  return std::nullopt;
}

const std::vector<std::string>& ReservedIdentifiers() {
  // Initialized once, on the first call, even with several threads; the returned reference stays
  // valid afterwards.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> r;
    r.reserve(ReservedNameCount);
    for (std::string_view c : ConstantNames) r.emplace_back(c);
    for (const FunctionInfo& f : Functions) r.emplace_back(f.Name);
    for (const Synonym& s : Synonyms) r.emplace_back(s.Name);
    return r;
  }();
  return names;
}

bool IsReservedIdentifier(std::string_view t) {
  const auto& names = ReservedIdentifiers();
  return std::find(names.begin(), names.end(), t) != names.end();
}

FixedDecimal Factorial(FixedDecimal a) {
  FixedDecimal r;
  EvalFailure f = evalmath::Factorial(a, r);
  if (f != EvalFailure::None) throw ToRuntimeFailure(f);
  return r;
}

}  // namespace curvix
