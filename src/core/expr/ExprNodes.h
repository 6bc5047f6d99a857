// The evaluator's own header, shared by the compiler (ExprCompile.cpp) and the
// files of node functions (ExprLeafNodes, ExprUnaryNodes, ExprBinaryNodes,
// ExprFusedNodes, ExprWaveNodes): the codes of operand sources and of
// operations, the arithmetic of one operation on values, the reading of
// operands, and the lookups into each kind's table of node functions.
//
// The arithmetic (ApplyBinary, ApplyUnary, MulConstant) takes plain values and
// knows nothing of nodes or of x, so another form of the nodes can reuse it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "expr/EvalMath.h"
#include "expr/ExactShortcuts.h"
#include "expr/ExprProgram.h"
#include "expr/FunctionTable.h"
#include "number/HotInline.h"
#include "expr/modEval.h"
#include "vars/clsVariablesCollection.h"

namespace curvix::exprnodes {

using Node = ExprProgram::Node;
using Context = ExprProgram::Context;
using NodeFn = ExprProgram::NodeFn;
using Result = ExprProgram::Result;
using Block = ExprProgram::Block;
using BatchFn = ExprProgram::BatchFn;

inline Result Ok(FixedDecimal v) { return {v.Raw(), EvalFailure::None}; }
inline Result Of(EvalFailure f, FixedDecimal v) { return {v.Raw(), f}; }
inline Result Failed(EvalFailure f) { return {0, f}; }

// Where an operand comes from.
enum Src : uint8_t { SrcNode, SrcX, SrcConst, SrcVar, SrcCount };

// Two-operand operations: the operators and their shortcuts (BModBy is mod by
// a constant), then one per two-argument function in table order.
enum BinaryOp : uint8_t { BAdd, BSub, BMul, BMulK, BDiv, BPow, BPow2, BPow3, BModBy, BFn };
constexpr int BCount = BFn + FunctionCount - OneArgFunctionCount;
// One-operand operations: negation, factorial, then one per one-argument function.
enum UnaryOp : uint8_t { UNeg, UFact, UFn };
constexpr int UCount = UFn + OneArgFunctionCount;

// The operation of a function; the one-argument functions come first in the table.
constexpr int UnaryOfFunction(Fn f) { return UFn + static_cast<int>(f); }
constexpr int BinaryOfFunction(Fn f) {
  return BFn + static_cast<int>(f) - OneArgFunctionCount;
}
constexpr int BMod = BinaryOfFunction(Fn::Mod);

// A common function of an operation on two leaves, such as sin(k*x), in one
// call: the inner operands are read in place and never fail.
constexpr std::array<Fn, 7> fusedFunctions{Fn::Sin, Fn::Cos, Fn::Tan, Fn::Atn,
                                           Fn::Sqr, Fn::Ln,  Fn::Abs};
constexpr std::array<uint8_t, 5> fusedOperations{BAdd, BSub, BMul, BDiv, BMulK};
constexpr int LeafSources = SrcCount - 1;  // x, a constant, a variable
// The same functions of abs or the negation of a leaf, such as sqr(abs(x)):
// one call, and in a block one loop instead of two.
constexpr std::array<uint8_t, 2> fusedInnerFunctions{UFn + static_cast<int>(Fn::Abs), UNeg};

// A wave, a·f(k·x) + b and its relatives, the usual shape of a plotted
// oscillation, in one call instead of three: f is sin or cos, its argument a
// leaf or an operation on two leaves, then a product with the amplitude leaf
// and a sum or difference with the offset leaf, as the tree orders them.
enum WaveArgument : uint8_t { WLeaf, WAdd, WSub, WMul, WMulK, WDiv, WArgumentCount };
enum WaveEnd : uint8_t { EMul, EMulAdd, EMulSub, EMulSubFrom, EAdd, ESub, ESubFrom, EEndCount };

// The node functions of each kind, chosen by the compiler. Sources are Src
// codes; a fused node's and a wave's operands are leaves (never SrcNode).
NodeFn LeafNodeFn(uint8_t src);
NodeFn FailNodeFn();  // a number leaf that cannot be read: fails with node.Aux
NodeFn UnaryNodeFn(int op, uint8_t src);
NodeFn BinaryNodeFn(int op, uint8_t srcL, uint8_t srcR);
// function and operation index fusedFunctions and fusedOperations.
NodeFn FusedNodeFn(size_t function, size_t operation, uint8_t srcL, uint8_t srcR);
// f is sin or cos.
NodeFn WaveNodeFn(Fn f, uint8_t argument, uint8_t end);
// A common function of abs or the negation of a leaf, such as sqr(abs(x)):
// function indexes fusedFunctions, inner fusedInnerFunctions, src is a leaf.
NodeFn FusedOfUnaryNodeFn(size_t function, size_t inner, uint8_t src);

// The block forms, chosen alike. A leaf, a number that fails, a fused node
// and a wave read only leaves, so their block form is their own function
// once per x.
BatchFn LeafBatchFn(uint8_t src);
BatchFn FailBatchFn();
BatchFn UnaryBatchFn(int op, uint8_t src);
BatchFn BinaryBatchFn(int op, uint8_t srcL, uint8_t srcR);
BatchFn FusedBatchFn(size_t function, size_t operation, uint8_t srcL, uint8_t srcR);
BatchFn WaveBatchFn(Fn f, uint8_t argument, uint8_t end);
BatchFn FusedOfUnaryBatchFn(size_t function, size_t inner, uint8_t src);

// The value of the first variable of that name. The variable found at compile
// time is used while the collection is as it was then (see Fresh); otherwise
// the collection is searched.
CURVIX_HOT_INLINE FixedDecimal Variable(const Context& ctx, int32_t index) {
  const ExprProgram::VariableRef& ref = ctx.Names[index];
  if (ctx.FreshVariables && ref.Found != nullptr) {
    return static_cast<const clsVariable*>(ref.Found)->Value;
  }
  if (ctx.Variables == nullptr) return FixedDecimal{};
  return ctx.Variables->GetValue(ref.Name);
}

template <uint8_t S>
CURVIX_HOT_INLINE Result Fetch(const Node* child, FixedDecimal constant, int32_t variable,
                               const Context& ctx, int64_t x) {
  if constexpr (S == SrcNode) {
    return child->Fn(*child, ctx, x);
  } else if constexpr (S == SrcX) {
    return Ok(FixedDecimal::FromRaw(x));
  } else if constexpr (S == SrcConst) {
    return Ok(constant);
  } else {
    return Ok(Variable(ctx, variable));
  }
}

// An operand over a block: a column (x, or a child node's values with their
// failures) or one value for the whole block (a constant, or a variable,
// which cannot change during a block).
template <uint8_t S>
struct BlockOperand {
  const int64_t* Values = nullptr;
  const EvalFailure* Fails = nullptr;
  int64_t Single = 0;
  bool AnyFailed = false;
  CURVIX_HOT_INLINE int64_t At(int32_t i) const {
    if constexpr (S == SrcNode || S == SrcX) {
      return Values[i];
    } else {
      return Single;
    }
  }
  CURVIX_HOT_INLINE bool Failed(int32_t i) const {
    if constexpr (S == SrcNode) {
      return Fails[i] != EvalFailure::None;
    } else {
      return false;
    }
  }
};

// A child node runs over the block into the column for the parent's level
// and side: a left operand's column stays intact while the right one runs,
// which only writes columns deeper down.
template <uint8_t S>
CURVIX_HOT_INLINE BlockOperand<S> FetchBlock(const Node* child, FixedDecimal constant,
                                             int32_t variable, const Block& b, int32_t count,
                                             int32_t level, int side) {
  BlockOperand<S> o;
  if constexpr (S == SrcNode) {
    int64_t* values = b.ValuesAt(level, side);
    EvalFailure* fails = b.FailsAt(level, side);
    o.AnyFailed = child->Batch(*child, b, count, values, fails);
    o.Values = values;
    o.Fails = fails;
  } else if constexpr (S == SrcX) {
    o.Values = b.X;
  } else if constexpr (S == SrcConst) {
    o.Single = constant.Raw();
  } else {
    o.Single = Variable(b.Ctx, variable).Raw();
  }
  return o;
}

// The loop of a node over a block: op(i, r) is its operation on entry i,
// operandFailure(i) the failure of an operand there (None when all are
// there), which is then the entry's. When no operand failed anywhere
// (operandsFailed false), one tight loop writes the values alone, and a second
// pass the failures only when there are any. Returns whether any entry failed.
template <typename OperandFailure, typename Operation>
CURVIX_HOT_INLINE bool BlockLoop(bool operandsFailed, int32_t count, int64_t* values,
                                 EvalFailure* fails, OperandFailure operandFailure,
                                 Operation op) {
  bool any = false;
  if (!operandsFailed) {
    for (int32_t i = 0; i < count; ++i) {
      FixedDecimal r;
      const EvalFailure f = op(i, r);
      values[i] = r.Raw();
      any |= f != EvalFailure::None;
    }
    if (!any) {
      std::fill(fails, fails + count, EvalFailure::None);
      return false;
    }
    for (int32_t i = 0; i < count; ++i) {
      FixedDecimal r;
      fails[i] = op(i, r);
    }
    return true;
  }
  for (int32_t i = 0; i < count; ++i) {
    const EvalFailure operand = operandFailure(i);
    if (operand != EvalFailure::None) {
      fails[i] = operand;
      any = true;
      continue;
    }
    FixedDecimal r;
    fails[i] = op(i, r);
    values[i] = r.Raw();
    any |= fails[i] != EvalFailure::None;
  }
  return any;
}

// The block form of a node that reads only leaves: its own function once per
// x, inlined into the loop.
template <NodeFn F>
bool ScalarBlock(const Node& n, const Block& b, int32_t count, int64_t* values,
                 EvalFailure* fails) {
  bool any = false;
  for (int32_t i = 0; i < count; ++i) {
    const Result r = F(n, b.Ctx, b.X[i]);
    values[i] = r.Raw;
    fails[i] = r.Fail;
    any |= r.Fail != EvalFailure::None;
  }
  return any;
}

// A leaf read where it is needed: leaves cannot fail.
CURVIX_HOT_INLINE FixedDecimal ReadLeaf(const ExprProgram::Leaf& leaf, const Context& ctx,
                                        int64_t x) {
  if (leaf.Src == SrcX) return FixedDecimal::FromRaw(x);
  if (leaf.Src == SrcConst) return leaf.Constant;
  return Variable(ctx, leaf.Variable);
}

template <uint8_t Op>
CURVIX_HOT_INLINE EvalFailure ApplyBinary(FixedDecimal a, FixedDecimal b, FixedDecimal& r) {
  using namespace evalmath;
  using shortcuts::ExactSmallPower;
  if constexpr (Op == BAdd) return Add(a, b, r);
  if constexpr (Op == BSub) return Sub(a, b, r);
  if constexpr (Op == BMul || Op == BMulK) return Mul(a, b, r);
  if constexpr (Op == BDiv) return Div(a, b, r);
  if constexpr (Op == BPow) return Pow(a, b, r);
  if constexpr (Op == BPow2) return ExactSmallPower(a, 2, r) ? EvalFailure::None : Pow(a, b, r);
  if constexpr (Op == BPow3) return ExactSmallPower(a, 3, r) ? EvalFailure::None : Pow(a, b, r);
  if constexpr (Op == BModBy) return Mod(a, b, r);
  if constexpr (Op >= BFn) {
    // A constant pointer: a direct call, inlined for the common functions.
    constexpr BinaryImpl f = Functions[OneArgFunctionCount + Op - BFn].Binary;
    return f(a, b, r);
  }
}

template <uint8_t Op>
CURVIX_HOT_INLINE EvalFailure ApplyUnary(FixedDecimal v, FixedDecimal& r) {
  using namespace evalmath;
  if constexpr (Op == UNeg) return Neg(v, r);
  if constexpr (Op == UFact) return Factorial(v, r);
  if constexpr (Op >= UFn) {
    // A constant pointer: a direct call, inlined for the common functions.
    constexpr UnaryImpl f = Functions[Op - UFn].Unary;
    return f(v, r);
  }
}

// factor · v for a constant factor = numerator / 2^shift: by the shift where
// it fits, as the full product otherwise (the same value either way).
CURVIX_HOT_INLINE EvalFailure MulConstant(FixedDecimal factor, FixedDecimal v, int64_t numerator,
                                          uint32_t shift, FixedDecimal& r) {
  int64_t product;
  if (shortcuts::MulByBinaryFraction(v.Raw(), numerator, shift, product)) {
    r = FixedDecimal::FromRaw(product);
    return EvalFailure::None;
  }
  return ApplyBinary<BMul>(factor, v, r);
}

// A two-operand operation of a node, with what the node holds for it;
// constantLeft tells a product by a constant which side the constant is on.
template <uint8_t Op>
CURVIX_HOT_INLINE EvalFailure NodeBinary(const Node& n, bool constantLeft, FixedDecimal a,
                                         FixedDecimal b, FixedDecimal& r) {
  if constexpr (Op == BMulK) {
    const auto numerator = static_cast<int64_t>(n.Magic);
    return constantLeft ? MulConstant(a, b, numerator, n.Divisor, r)
                        : MulConstant(b, a, numerator, n.Divisor, r);
  }
  return ApplyBinary<Op>(a, b, r);
}

}  // namespace curvix::exprnodes
