// One node of a compiled function: an operator symbol, a canonical function
// name, "x", "e", "pi", a number text or a variable name, with the 1-based
// indices of its children in the expression's node array (0 = none). A unary
// minus keeps its operand in Right; so does a one-argument function.
#pragma once

#include <cstdint>
#include <string>

namespace curvix {

struct clsEvTreeNode {
  std::string Value;
  int32_t Left = 0;
  int32_t Right = 0;
};

}  // namespace curvix
