#include "view/GraphDerivative.h"

#include "expr/Derivative.h"
#include "expr/clsExpression.h"
#include "view/clsGraph.h"

namespace curvix {

std::optional<UserError> BuildGraphDerivative(clsGraph& graph) {
  clsExpression& d = graph.DerivativeExpression;
  d = clsExpression{};
  d.Variables = graph.Expression.Variables;
  if (graph.Derivative <= NoDerivative || graph.Derivative > HighestDerivative) return std::nullopt;
  // A function that did not compile has no tree to derive: it draws nothing,
  // and neither does its derivative.
  if (graph.Expression.NodeCount() == 0 || graph.Expression.Expression.empty()) return std::nullopt;
  std::string text;
  if (std::optional<UserError> refused = DeriveFunction(graph.Expression, graph.Derivative, text)) {
    return refused;
  }
  d.Expression = std::move(text);
  if (std::optional<UserError> refused = d.Build()) {
    // DeriveFunction hands out only text that compiles; should one ever not,
    // the derivative is left out rather than drawn as failing everywhere.
    d = clsExpression{};
    d.Variables = graph.Expression.Variables;
    return refused;
  }
  return std::nullopt;
}

bool HasGraphDerivative(const clsGraph& graph) {
  return graph.Derivative > NoDerivative && !graph.DerivativeExpression.Expression.empty();
}

std::optional<UserError> CheckDerivative(const std::string& function, int32_t order,
                                         const clsVariablesCollection& variables) {
  if (order <= NoDerivative) return std::nullopt;
  clsExpression e;
  e.Expression = function;
  e.Variables = &variables;
  if (std::optional<UserError> error = e.Build()) return error;
  std::string text;
  return DeriveFunction(e, order, text);
}

std::optional<int32_t> ChosenDerivativeColor(int32_t derivativeColor, int32_t graphColor) {
  if (derivativeColor == graphColor) return std::nullopt;
  return derivativeColor;
}

std::string DerivativeLegendPrefix(int32_t order) {
  // "²" is 0xB2 in Latin-1, the document's code page.
  return order >= 2 ? std::string("d\xB2/dx\xB2 ") : std::string("d/dx ");
}

}  // namespace curvix
