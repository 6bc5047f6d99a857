// The compiled form of a node tree: a flat postfix program run on a small
// value stack. It is built once after a successful Build and evaluated without
// exceptions or allocation on the hot path. Variable leaves keep their names
// and are looked up at every run, so a changed value is seen at once and a
// removed variable reads 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "expr/EvalStatus.h"
#include "expr/FixedDecimal.h"
#include "expr/clsEvTreeNode.h"

namespace curvix {

class clsVariablesCollection;

class ExprProgram {
 public:
  // nodes[0] is node 1, the root. The tree must have passed the syntax check.
  void Compile(const std::vector<clsEvTreeNode>& nodes);
  void Clear();
  bool Empty() const { return code_.empty(); }

  EvalFailure Run(FixedDecimal x, const clsVariablesCollection* variables, FixedDecimal& out) const;

 private:
  struct Instr {
    uint8_t Op;
    uint8_t Aux;  // the failure of a number leaf that cannot be read
    int32_t Arg;  // index into constants_ or names_
  };

  void Emit(const std::vector<clsEvTreeNode>& nodes, int32_t n, int depth);

  std::vector<Instr> code_;
  std::vector<FixedDecimal> constants_;
  std::vector<std::string> names_;
  int maxDepth_ = 0;
};

}  // namespace curvix
