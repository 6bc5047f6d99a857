#include "expr/modEval.h"

#include <algorithm>

#include "expr/EvalMath.h"
#include "expr/FunctionTable.h"
#include "expr/clsExpression.h"
#include "platform/MessageService.h"
#include "platform/RuntimeFailure.h"

namespace curvix {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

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

bool HasBadParentheses(std::string_view t) {
  int depth = 0;
  size_t lastOpen = 0;  // 1-based position of the most recent "(", 0 for none
  for (size_t i = 0; i < t.size(); ++i) {
    const size_t pos = i + 1;
    if (t[i] == '(') {
      ++depth;
      lastOpen = pos;
    } else if (t[i] == ')') {
      if (pos == lastOpen + 1) return true;  // "()" or a leading ")"
      --depth;
    }
    if (depth < 0) return true;
  }
  return depth != 0;
}

bool ValidateFunction(const std::string& t, const clsVariablesCollection& variables) {
  if (HasBadParentheses(t)) {
    ShowWarning("Illegal Function value. Check parentheses.");
    return true;
  }
  clsExpression trial;
  trial.Expression = t;
  trial.Variables = &variables;
  return trial.Build();
}

bool ValidateName(std::string_view t) {
  auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  if (t.empty() || !lower(t.front())) {
    ShowWarning("Invalid Name value. Must begin with a letter.");
    return true;
  }
  if (!std::all_of(t.begin() + 1, t.end(), [&](char c) { return lower(c) || IsDigit(c); })) {
    ShowWarning("Invalid Name value. Must consist only of letters or digits.");
    return true;
  }
  if (IsReservedIdentifier(t)) {
    ShowWarning("Illegal Name value. Reserved identifier.");
    return true;
  }
  return false;
}

const std::vector<std::string>& ReservedIdentifiers() {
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
