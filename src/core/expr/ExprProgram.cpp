#include "expr/ExprProgram.h"

#include <algorithm>
#include <memory>

#include "expr/EvalMath.h"
#include "expr/modEval.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {
namespace {

// Operation codes: the fixed ones, then one per built-in function (OpFn + Fn).
enum Op : uint8_t {
  OpX,
  OpConst,
  OpVar,
  OpFail,
  OpAdd,
  OpSub,
  OpNeg,
  OpMul,
  OpDiv,
  OpPow,
  OpFact,
  OpFn,
};

constexpr uint8_t FnOp(Fn f) { return static_cast<uint8_t>(OpFn + static_cast<uint8_t>(f)); }

// Programs this shallow run on a stack array; deeper ones allocate.
constexpr int InlineStack = 64;

}  // namespace

void ExprProgram::Clear() {
  code_.clear();
  constants_.clear();
  names_.clear();
  maxDepth_ = 0;
}

void ExprProgram::Compile(const std::vector<clsEvTreeNode>& nodes) {
  Clear();
  if (nodes.empty()) return;
  Emit(nodes, 1, 1);
}

// Post-order: left subtree, right subtree, then the node. depth is the stack
// height the node's value will occupy.
void ExprProgram::Emit(const std::vector<clsEvTreeNode>& nodes, int32_t n, int depth) {
  const clsEvTreeNode& node = nodes[static_cast<size_t>(n - 1)];
  const std::string& v = node.Value;
  maxDepth_ = std::max(maxDepth_, depth);

  if (v == "x") {
    code_.push_back({OpX, 0, 0});
    return;
  }
  if (v == "e" || v == "pi") {
    constants_.push_back(v == "e" ? evalmath::E : evalmath::Pi);
    code_.push_back({OpConst, 0, static_cast<int32_t>(constants_.size() - 1)});
    return;
  }
  if (IsNumberText(v)) {
    FixedDecimal value;
    switch (TryParseFixed(v, value)) {
      case ParseStatus::Ok:
        constants_.push_back(value);
        code_.push_back({OpConst, 0, static_cast<int32_t>(constants_.size() - 1)});
        break;
      case ParseStatus::TypeMismatch:
        code_.push_back({OpFail, static_cast<uint8_t>(EvalFailure::TypeMismatch), 0});
        break;
      case ParseStatus::Overflow:
        code_.push_back({OpFail, static_cast<uint8_t>(EvalFailure::Overflow), 0});
        break;
    }
    return;
  }

  // Children first, the left before the right; an absent child reads as 0.
  int height = depth;
  auto child = [&](int32_t c) {
    if (c > 0) {
      Emit(nodes, c, height);
    } else {
      constants_.push_back(FixedDecimal{});
      code_.push_back({OpConst, 0, static_cast<int32_t>(constants_.size() - 1)});
      maxDepth_ = std::max(maxDepth_, height);
    }
    ++height;
  };

  uint8_t op;
  bool binary = true;
  if (v == "+") {
    op = OpAdd;
  } else if (v == "-") {
    op = node.Left == 0 ? OpNeg : OpSub;
    binary = node.Left != 0;
  } else if (v == "*") {
    op = OpMul;
  } else if (v == "/") {
    op = OpDiv;
  } else if (v == "^") {
    op = OpPow;
  } else if (v == "!") {
    op = OpFact;
    binary = false;
  } else if (const FunctionInfo* f = FindFunction(v)) {
    op = FnOp(f->Id);
    binary = f->Arity == 2;
  } else {
    names_.push_back(v);
    code_.push_back({OpVar, 0, static_cast<int32_t>(names_.size() - 1)});
    return;
  }

  if (binary) {
    child(node.Left);
    child(node.Right);
  } else {
    child(op == OpFact ? node.Left : node.Right);
  }
  code_.push_back({op, 0, 0});
}

EvalFailure ExprProgram::Run(FixedDecimal x, const clsVariablesCollection* variables,
                             FixedDecimal& out) const {
  if (code_.empty()) return EvalFailure::NotCompiled;

  FixedDecimal inlineStack[InlineStack];
  std::unique_ptr<FixedDecimal[]> heapStack;
  FixedDecimal* st = inlineStack;
  if (maxDepth_ > InlineStack) {
    heapStack = std::make_unique<FixedDecimal[]>(static_cast<size_t>(maxDepth_));
    st = heapStack.get();
  }

  using namespace evalmath;
  int sp = 0;  // number of values on the stack
  EvalFailure f = EvalFailure::None;
  for (const Instr& in : code_) {
    switch (in.Op) {
      case OpX: st[sp++] = x; continue;
      case OpConst: st[sp++] = constants_[static_cast<size_t>(in.Arg)]; continue;
      case OpVar:
        st[sp++] = variables ? variables->GetValue(names_[static_cast<size_t>(in.Arg)])
                             : FixedDecimal{};
        continue;
      case OpFail: return static_cast<EvalFailure>(in.Aux);
      case OpAdd: --sp; f = Add(st[sp - 1], st[sp], st[sp - 1]); break;
      case OpSub: --sp; f = Sub(st[sp - 1], st[sp], st[sp - 1]); break;
      case OpMul: --sp; f = Mul(st[sp - 1], st[sp], st[sp - 1]); break;
      case OpDiv: --sp; f = Div(st[sp - 1], st[sp], st[sp - 1]); break;
      case OpPow: --sp; f = Pow(st[sp - 1], st[sp], st[sp - 1]); break;
      case OpNeg: f = Neg(st[sp - 1], st[sp - 1]); break;
      case OpFact: f = Factorial(st[sp - 1], st[sp - 1]); break;
      case FnOp(Fn::Min):
        --sp;
        st[sp - 1] = MinValue(st[sp - 1], st[sp]);
        continue;
      case FnOp(Fn::Max):
        --sp;
        st[sp - 1] = MaxValue(st[sp - 1], st[sp]);
        continue;
      case FnOp(Fn::Mod): --sp; f = Mod(st[sp - 1], st[sp], st[sp - 1]); break;
      case FnOp(Fn::Log): --sp; f = Log(st[sp - 1], st[sp], st[sp - 1]); break;
      default:
        f = Apply1(static_cast<Fn>(in.Op - OpFn), st[sp - 1], st[sp - 1]);
        break;
    }
    if (f != EvalFailure::None) return f;
  }
  out = st[0];
  return EvalFailure::None;
}

}  // namespace curvix
