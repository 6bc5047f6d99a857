// TangentDerivatives: the compiled first derivative of each graph of a document,
// kept for the tangent the Trace tool draws (view/Tangent.cpp). Deriving and
// compiling a long function costs more than the one evaluation a step of the
// trace needs, so each derivative is made once and used until its graph's
// function text changes.
//
// Keyed by the function text (and the variables it reads), not by a change
// count: a graph moved to another slot, or changed and changed back, finds or
// rebuilds its derivative by what it is. Variables need no rebuild: the
// derivative names them as the function does, and the compiled text looks
// their values up at every evaluation. Not for use from several threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "expr/clsExpression.h"

namespace curvix {

class clsVariablesCollection;

class TangentDerivatives {
 public:
  // The derivative of function (the graph at slot, compiled without error),
  // compiled with the function's variables; null where it cannot be formed
  // (DeriveFunction refused it: too long or too deep). A refusal is kept as
  // well, so a walk along the graph does not ask again at every step.
  const clsExpression* Of(int32_t slot, const clsExpression& function);

 private:
  struct Entry {
    std::string Function;
    const clsVariablesCollection* Variables = nullptr;
    bool Made = false;
    std::unique_ptr<clsExpression> Derivative;  // null: refused
  };
  std::vector<Entry> entries_;  // slot i at entries_[i]
};

}  // namespace curvix
