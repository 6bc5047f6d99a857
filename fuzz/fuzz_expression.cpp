// Arbitrary text into the compiler, then a few evaluations: nothing may crash,
// hang or read out of bounds, whatever a file or a user hands over, the
// compiled program must give what a plain walk of its tree gives, and its block
// form what single runs give.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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
  const std::optional<UserError> error = expr.Build();
  const bool failed = error.has_value();
  // A place given for the fault lies in the text given.
  if (error && error->Position && *error->Position > text.size()) __builtin_trap();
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

  // The block form gives every x what a single run gives: the points above in
  // one block, then a run across 0 (poles and domain ends in mid-block) that
  // spans more than one block, read again after a variable changed.
  if (!failed) {
    std::vector<FixedDecimal> xs(std::begin(points), std::end(points));
    for (int64_t raw = -15000; raw <= 15000; raw += 100) xs.push_back(FixedDecimal::FromRaw(raw));
    std::vector<FixedDecimal> ys(xs.size());
    std::vector<int32_t> statuses(xs.size());
    clsVariable& k = variables->Item(2);
    for (const int64_t kRaw : {int64_t{5000}, int64_t{-30000}}) {
      k.Value = FixedDecimal::FromRaw(kRaw);
      expr.EvalBlock(xs.data(), static_cast<int64_t>(xs.size()), ys.data(), statuses.data());
      for (size_t i = 0; i < xs.size(); ++i) {
        int32_t status = -1;
        const FixedDecimal y = expr.EvalFn(xs[i], status);
        if (status != statuses[i] || y != ys[i]) __builtin_trap();
      }
    }
    k.Value = FixedDecimal::FromRaw(5000);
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
