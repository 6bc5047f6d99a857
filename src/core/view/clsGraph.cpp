/*
 * Builds a graph's shown name from its function text and description.
 */
#include "view/clsGraph.h"

namespace curvix {

std::string clsGraph::DisplayName() const {
  if (Description.empty()) return Expression.Expression;
  return Expression.Expression + " [" + Description + "]";
}

}  // namespace curvix
