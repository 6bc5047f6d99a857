// Arbitrary text into the compiler, then a few evaluations: nothing may crash,
// hang or read out of bounds, whatever a file or a user hands over, and the
// compiled program must give what a plain walk of its tree gives.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ReferenceEvaluator.h"
#include "expr/clsExpression.h"
#include "expr/modEval.h"
#include "vars/clsVariablesCollection.h"

using namespace curvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static clsVariablesCollection* variables = [] {
    auto* v = new clsVariablesCollection;
    v->Add("a", FixedDecimal::FromRaw(20000));
    v->Add("k", FixedDecimal::FromRaw(5000));
    v->Add("b1", FixedDecimal::FromRaw(-12345));
    return v;
  }();

  const std::string text(reinterpret_cast<const char*>(data), size);
  clsExpression expr;
  expr.Variables = variables;
  expr.Expression = text;
  const bool failed = expr.Build();
  (void)expr.UsesIdentifier("a");

  static const FixedDecimal points[] = {
      FixedDecimal{}, FixedDecimal::FromRaw(10000), FixedDecimal::FromRaw(-25000),
      FixedDecimal::FromRaw(31416), FixedDecimal::FromRaw(7), FixedDecimal::MaxValue(),
      FixedDecimal::MinValue()};
  for (const FixedDecimal& x : points) {
    int32_t status = 0;
    FixedDecimal y = expr.EvalFn(x, status);
    if (status != 0 && y != FixedDecimal{}) __builtin_trap();  // a failure reads 0
    if (failed && status == 0) __builtin_trap();                // a refused text never evaluates
    if (!failed) {
      FixedDecimal expected;
      const bool ok =
          testsupport::ReferenceEvaluator(expr, variables).Evaluate(x, expected) == EvalFailure::None;
      if (ok != (status == 0) || (ok && expected != y)) __builtin_trap();
    }
  }

  // The typed-text path and the number rules on the same bytes.
  (void)ValidateFunction(NormalizeExpression(text), *variables);
  (void)HasBadParentheses(text);
  FixedDecimal parsed;
  if (TryParseFixed(text, parsed) == ParseStatus::Ok) {
    FixedDecimal back;
    if (TryParseFixed(FormatFixed(parsed), back) != ParseStatus::Ok || back != parsed) {
      __builtin_trap();  // every value written reads back unchanged
    }
  }
  return 0;
}
