#include "view/TangentDerivatives.h"

#include <optional>

#include "expr/Derivative.h"

namespace curvix {

const clsExpression* TangentDerivatives::Of(int32_t slot, const clsExpression& function) {
  if (slot < 0) return nullptr;
  const auto at = static_cast<size_t>(slot);
  if (entries_.size() <= at) entries_.resize(at + 1);
  Entry& e = entries_[at];
  if (e.Made && e.Function == function.Expression && e.Variables == function.Variables) {
    return e.Derivative.get();
  }
  e.Function = function.Expression;
  e.Variables = function.Variables;
  e.Made = true;
  e.Derivative.reset();
  std::string text;
  if (DeriveFunction(function, 1, text)) return nullptr;
  auto derivative = std::make_unique<clsExpression>();
  derivative->Expression = std::move(text);
  derivative->Variables = function.Variables;
  // The text is the compiler's own writing of a tree it built; should it
  // still be refused, there is no slope rather than a wrong one.
  if (derivative->Build()) return nullptr;
  e.Derivative = std::move(derivative);
  return e.Derivative.get();
}

}  // namespace curvix
