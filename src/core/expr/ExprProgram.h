// The compiled form of a node tree: a tree of small evaluation nodes, each
// holding a pointer to a function made for its operation and for where its
// operands come from (a child node, x, a constant or a variable). Evaluating
// is one direct call per operation, with no dispatch on the operation or on
// the operands at run time, no exceptions and no allocation. Leaves cost no
// call of their own: their parent reads them in place.
//
// Variable leaves keep their names and are looked up at every run, so a
// changed value is seen at once and a removed variable reads 0; the variables
// found at compile time are read directly while nothing was removed and no
// name was assigned since. A constant
// whole exponent 2 or 3 is computed exactly where that provably gives the same
// result as the double power.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "expr/EvalStatus.h"
#include "number/FixedDecimal.h"
#include "expr/clsEvTreeNode.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {

class clsVariablesCollection;

class ExprProgram {
 public:
  // What one evaluation reads, and its scratch: exp(v) and exp(-v) of the
  // last hyperbolic argument, so hsin(x)/hcos(x) computes them once, and
  // likewise sine and cosine of one argument for sin(x)*cos(x).
  // A variable leaf: its name, and where it was found at compile time.
  struct VariableRef {
    std::string Name;
    const clsVariablesCollection* Collection = nullptr;
    const void* Found = nullptr;  // the clsVariable, or null
    uint64_t Removals = 0;        // the collection's removal count then
    uint64_t Assignments = 0;     // the count of name assignments then
  };
  // exp(v) and exp(-v) of one argument v, and sin and cos of one. The values
  // are written before they are read, under their flags; the argument is a
  // raw value, left unset: nothing to clear per run.
  struct ExpCache {
    bool Has = false;
    int64_t Arg;
    double Pos, Neg;
  };
  struct TrigCache {
    bool Has = false;
    int64_t Arg;
    double Sin, Cos;
  };
  struct Context {
    Context(FixedDecimal x, const clsVariablesCollection* variables, const VariableRef* names,
            bool freshVariables)
        : X(x), Variables(variables), Names(names), FreshVariables(freshVariables) {}
    FixedDecimal X;
    const clsVariablesCollection* Variables;
    const VariableRef* Names;
    // The collection is the one compiled against, and nothing was removed
    // from it since: the variables found then are still there.
    bool FreshVariables;
    mutable ExpCache Exp;
    mutable TrigCache Trig;
  };
  // A node's value and status, returned in registers.
  struct Result {
    int64_t Raw;
    EvalFailure Fail;
  };
  // A leaf read where it is needed: x, a constant or a variable.
  struct Leaf {
    uint8_t Src;
    FixedDecimal Constant;
    int32_t Variable;
  };
  // The parts of a wave, amplitude·f(argument) + offset with f sin or cos,
  // the argument a leaf or an operation on two, and the amplitude and the
  // offset leaves (either may be missing); see EvalWave.
  struct WaveParts {
    Leaf ArgumentL, ArgumentR;  // a lone leaf argument is ArgumentR
    Leaf Amplitude, Offset;
    bool AmplitudeIsFraction;  // a constant n / 2^k: multiplied by a shift
    uint32_t AmplitudeShift;
    int64_t AmplitudeNumerator;
  };
  struct Node;
  // x travels in a register: it starts most chains of work.
  using NodeFn = Result (*)(const Node& node, const Context& context, int64_t x);
  // The block form: one pass of a node over a block of x values. A node whose
  // operands are nodes runs each of them over the whole block first, into
  // columns of the scratch kept for its depth.
  struct Block {
    Context Ctx;
    const int64_t* X;     // the block's x values
    int64_t* Values;      // the scratch columns: two for each depth
    EvalFailure* Fails;
    // What one run keeps in its context, for each entry of the block.
    ExpCache* Exps;
    TrigCache* Trigs;
    int32_t Length;       // the room of one column
    int64_t* ValuesAt(int32_t level, int side) const {
      return Values + (static_cast<ptrdiff_t>(level) * 2 + side) * Length;
    }
    EvalFailure* FailsAt(int32_t level, int side) const {
      return Fails + (static_cast<ptrdiff_t>(level) * 2 + side) * Length;
    }
  };
  // Writes the node's value or failure for x[0..count) of the block; a failed
  // entry's value is left undefined. Returns whether any entry failed, so
  // that the parent can skip looking at each.
  using BatchFn = bool (*)(const Node& node, const Block& block, int32_t count, int64_t* values,
                           EvalFailure* fails);
  struct Node {
    NodeFn Fn;
    const Node* L;  // child operands, when they are nodes
    const Node* R;
    FixedDecimal CL, CR;  // constant operands
    int32_t VL, VR;       // variable operands: index into the names
    uint8_t Aux;  // the failure of a number leaf that cannot be read; for sin
                  // and cos, 1 when both occur and share one sincos
    // mod by a constant: the divisor's magnitude and its reciprocal; a
    // product with a constant n / 2^k: k and n.
    uint32_t Divisor;
    uint64_t Magic;
    const WaveParts* Wave;
    BatchFn Batch = nullptr;  // the same operation over a block
    int32_t Level = 0;        // the depth: the root is 0
  };

  // nodes[0] is node 1, the root. The tree must have passed the syntax check.
  // variables: the collection the names are looked up in at compile time.
  void Compile(const std::vector<clsEvTreeNode>& nodes, const clsVariablesCollection* variables);
  void Clear();
  bool Empty() const { return root_ == nullptr; }

  // Nothing was removed from the collection and no name assigned since the
  // compile, so the variables found then are still there and still the first
  // of their names.
  bool Fresh(const clsVariablesCollection& variables) const {
    return names_.empty() || (variables.RemovalCount() == names_.front().Removals &&
                              VariableName::Assignments() == names_.front().Assignments);
  }

  EvalFailure Run(FixedDecimal x, const clsVariablesCollection* variables, FixedDecimal& out) const {
    if (root_ == nullptr) return EvalFailure::NotCompiled;
    const Context context(x, variables, names_.data(),
                          variables != nullptr && variables == variables_ && Fresh(*variables));
    const Result r = root_->Fn(*root_, context, x.Raw());
    if (r.Fail == EvalFailure::None) out = FixedDecimal::FromRaw(r.Raw);
    return r.Fail;
  }

  // Run over x[0..count) (raw values): values[i] and fails[i] are what
  // Run(x[i]) gives, values[i] 0 where it fails. The variables are read once
  // a block, so they must not change during the call. Returns whether any
  // failed.
  bool RunBlock(const int64_t* x, int64_t count, const clsVariablesCollection* variables,
                int64_t* values, EvalFailure* fails) const;

 private:
  struct Operand {
    uint8_t Src;
    const Node* Child;
    FixedDecimal Constant;
    int32_t Variable;
  };

  // Builds the evaluation node of tree node n.
  const Node* Emit(const std::vector<clsEvTreeNode>& nodes, int32_t n);
  // A tree child as an operand: a readable leaf is read in place, anything
  // else becomes a node; an absent child reads as 0.
  Operand MakeOperand(const std::vector<clsEvTreeNode>& nodes, int32_t child);
  bool LeafOperand(const clsEvTreeNode& node, Operand& operand);
  int32_t AddName(const std::string& name);
  // Builds node as a function of an operation on two leaves when the tree
  // has that shape; false otherwise (nothing is added then).
  bool TryFuse(const std::vector<clsEvTreeNode>& nodes, int unary, int32_t child, Node& node);
  // Builds node as a wave when tree node n has that shape; false otherwise.
  bool TryWave(const std::vector<clsEvTreeNode>& nodes, int32_t n, Node& node);
  // Numbers the depths below node, which is at level; returns the deepest.
  static int32_t SetLevels(Node& node, int32_t level);

  std::vector<Node> nodes_;  // reserved before building: the pointers stay valid
  std::vector<WaveParts> waves_;  // reserved too
  std::vector<VariableRef> names_;
  const clsVariablesCollection* variables_ = nullptr;
  bool shareTrig_ = false;  // the program holds both sin and cos
  const Node* root_ = nullptr;
  int32_t depth_ = 0;  // the deepest level
};

}  // namespace curvix
