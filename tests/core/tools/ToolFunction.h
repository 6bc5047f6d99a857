// A compiled function for the tool tests, with its own variables, and the
// zero search run to the texts the Analyze list would show.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UserErrors.h"
#include "expr/clsExpression.h"
#include "expr/modEval.h"
#include "tools/ZeroSearch.h"
#include "vars/clsVariablesCollection.h"

namespace curvix::testsupport {

class ToolFunction {
 public:
  explicit ToolFunction(const std::string& text) {
    expr_.Variables = &vars_;
    expr_.Expression = text;
    if (const auto error = expr_.Build()) throw std::invalid_argument(text + ": " + error->Text);
  }
  ToolFunction(const ToolFunction&) = delete;
  ToolFunction& operator=(const ToolFunction&) = delete;

  const clsExpression& Expr() const { return expr_; }

 private:
  clsVariablesCollection vars_;
  clsExpression expr_;
};

inline FixedDecimal Fd(const char* text) { return ParseFixed(text); }

// The lines FindZeroes lists for f on [min, max] in steps of step.
inline std::vector<std::string> ZeroLines(const std::string& f, const char* min, const char* max,
                                          const char* step, int32_t gap = 75) {
  ToolFunction fn(f);
  std::vector<std::string> lines;
  FindZeroes(fn.Expr(), gap, Fd(min), Fd(max), Fd(step),
             [&](FixedDecimal z) { lines.push_back(FormatFixed(z)); });
  return lines;
}

}  // namespace curvix::testsupport
