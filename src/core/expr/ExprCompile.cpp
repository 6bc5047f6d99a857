// The compiler of ExprProgram: turns a checked node tree into evaluation
// nodes, reading leaves in place where a parent can, and choosing for each
// operation the node function made for it and for its operands' sources,
// with the shortcuts that give the same results (x^2 and x^3, products by a
// constant n / 2^k, mod by a constant, sin and cos sharing one sincos) and
// the fused shapes (a function of an operation on two leaves, waves).
#include <algorithm>
#include <string>
#include <utility>

#include "expr/ExprNodes.h"
#include "expr/ExprProgram.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {

using namespace exprnodes;

namespace {

int FusedFunctionIndex(int unary) {
  for (size_t i = 0; i < fusedFunctions.size(); ++i) {
    if (unary == UFn + static_cast<int>(fusedFunctions[i])) return static_cast<int>(i);
  }
  return -1;
}

int FusedOperationIndex(uint8_t op) {
  for (size_t i = 0; i < fusedOperations.size(); ++i) {
    if (fusedOperations[i] == op) return static_cast<int>(i);
  }
  return -1;
}

// A product with a constant on either side that is a fraction n / 2^k with k
// at most 4 (see BinaryFraction): the node keeps the numerator and the shift.
bool SetConstantFactor(uint8_t srcL, FixedDecimal l, uint8_t srcR, FixedDecimal r, Node& node) {
  int64_t numerator;
  if ((srcL != SrcConst && srcR != SrcConst) ||
      !shortcuts::BinaryFraction(srcL == SrcConst ? l : r, numerator, node.Divisor)) {
    return false;
  }
  node.Magic = static_cast<uint64_t>(numerator);
  return true;
}

int FusedOperationIndex(const std::string& v) {
  if (v == "+") return 0;
  if (v == "-") return 1;
  if (v == "*") return 2;
  if (v == "/") return 3;
  return -1;
}

// A leaf the fused node can read in place: x, e, pi, a readable number or a
// name that is no function.
bool IsPlainLeaf(const clsEvTreeNode& node) {
  if (node.Left != 0 || node.Right != 0) return false;
  const std::string& v = node.Value;
  if (v == "x" || v == "e" || v == "pi") return true;
  FixedDecimal value;
  if (IsNumberText(v)) return TryParseFixed(v, value) == ParseStatus::Ok;
  return FindFunction(v) == nullptr && v != "+" && v != "-" && v != "*" && v != "/" &&
         v != "^" && v != "!";
}

}  // namespace

void ExprProgram::Clear() {
  depth_ = 0;
  nodes_.clear();
  waves_.clear();
  names_.clear();
  root_ = nullptr;
}

void ExprProgram::Compile(const std::vector<clsEvTreeNode>& nodes,
                          const clsVariablesCollection* variables) {
  Clear();
  variables_ = variables;
  if (nodes.empty()) return;
  nodes_.reserve(nodes.size());
  waves_.reserve(nodes.size());
  bool hasSin = false, hasCos = false;
  for (const clsEvTreeNode& n : nodes) {
    hasSin = hasSin || n.Value == "sin";
    hasCos = hasCos || n.Value == "cos";
  }
  shareTrig_ = hasSin && hasCos;
  root_ = Emit(nodes, 1);
  // The nodes are this program's own: the levels are set in place.
  depth_ = SetLevels(const_cast<Node&>(*root_), 0);
}

int32_t ExprProgram::SetLevels(Node& node, int32_t level) {
  node.Level = level;
  int32_t deepest = level;
  for (const Node* child : {node.L, node.R}) {
    if (child != nullptr) {
      deepest = std::max(deepest, SetLevels(const_cast<Node&>(*child), level + 1));
    }
  }
  return deepest;
}

bool ExprProgram::LeafOperand(const clsEvTreeNode& node, Operand& operand) {
  if (node.Left != 0 || node.Right != 0) return false;
  const std::string& v = node.Value;
  operand = Operand{SrcConst, nullptr, FixedDecimal{}, 0};
  if (v == "x") {
    operand.Src = SrcX;
  } else if (v == "e" || v == "pi") {
    operand.Constant = v == "e" ? evalmath::E : evalmath::Pi;
  } else if (IsNumberText(v)) {
    // A number that cannot be read stays a node that fails.
    return TryParseFixed(v, operand.Constant) == ParseStatus::Ok;
  } else if (FindFunction(v) != nullptr || v == "+" || v == "-" || v == "*" || v == "/" ||
             v == "^" || v == "!") {
    return false;
  } else {
    operand.Src = SrcVar;
    operand.Variable = AddName(v);
  }
  return true;
}

int32_t ExprProgram::AddName(const std::string& name) {
  VariableRef ref;
  ref.Name = name;
  if (variables_ != nullptr) {
    ref.Collection = variables_;
    ref.Removals = variables_->RemovalCount();
    ref.Assignments = VariableName::Assignments();
    ref.Found = variables_->Find(name);
  }
  names_.push_back(std::move(ref));
  return static_cast<int32_t>(names_.size() - 1);
}

ExprProgram::Operand ExprProgram::MakeOperand(const std::vector<clsEvTreeNode>& nodes,
                                              int32_t child) {
  Operand operand{SrcConst, nullptr, FixedDecimal{}, 0};  // an absent child reads as 0
  if (child <= 0) return operand;
  if (LeafOperand(nodes[static_cast<size_t>(child - 1)], operand)) return operand;
  operand.Src = SrcNode;
  operand.Child = Emit(nodes, child);
  return operand;
}

bool ExprProgram::TryFuse(const std::vector<clsEvTreeNode>& nodes, int unary, int32_t child,
                          Node& node) {
  const int f = FusedFunctionIndex(unary);
  if (f < 0 || child <= 0) return false;
  // sin and cos that share one sincos keep their own nodes.
  if (shareTrig_ && (fusedFunctions[static_cast<size_t>(f)] == Fn::Sin ||
                     fusedFunctions[static_cast<size_t>(f)] == Fn::Cos)) {
    return false;
  }
  const clsEvTreeNode& inner = nodes[static_cast<size_t>(child - 1)];
  // abs or the negation of a leaf.
  const FunctionInfo* innerFunction = FindFunction(inner.Value);
  const bool isAbs = innerFunction != nullptr && innerFunction->Id == Fn::Abs && inner.Left == 0;
  const bool isNeg = inner.Value == "-" && inner.Left == 0;
  if ((isAbs || isNeg) && inner.Right > 0 &&
      IsPlainLeaf(nodes[static_cast<size_t>(inner.Right - 1)])) {
    Operand o;
    LeafOperand(nodes[static_cast<size_t>(inner.Right - 1)], o);
    const size_t g = isAbs ? 0 : 1;
    node.Fn = FusedOfUnaryNodeFn(static_cast<size_t>(f), g, o.Src);
    node.Batch = FusedOfUnaryBatchFn(static_cast<size_t>(f), g, o.Src);
    node.CR = o.Constant;
    node.VR = o.Variable;
    return true;
  }
  int b = FusedOperationIndex(inner.Value);
  if (b < 0 || inner.Left <= 0 || inner.Right <= 0) return false;
  if (!IsPlainLeaf(nodes[static_cast<size_t>(inner.Left - 1)]) ||
      !IsPlainLeaf(nodes[static_cast<size_t>(inner.Right - 1)])) {
    return false;
  }
  Operand l, r;
  LeafOperand(nodes[static_cast<size_t>(inner.Left - 1)], l);
  LeafOperand(nodes[static_cast<size_t>(inner.Right - 1)], r);
  if (fusedOperations[static_cast<size_t>(b)] == BMul &&
      SetConstantFactor(l.Src, l.Constant, r.Src, r.Constant, node)) {
    b = FusedOperationIndex(BMulK);
  }
  node.Fn = FusedNodeFn(static_cast<size_t>(f), static_cast<size_t>(b), l.Src, r.Src);
  node.Batch = FusedBatchFn(static_cast<size_t>(f), static_cast<size_t>(b), l.Src, r.Src);
  node.CL = l.Constant;
  node.VL = l.Variable;
  node.CR = r.Constant;
  node.VR = r.Variable;
  return true;
}

bool ExprProgram::TryWave(const std::vector<clsEvTreeNode>& nodes, int32_t n, Node& node) {
  // sin and cos that share one sincos keep their own nodes.
  if (shareTrig_) return false;
  auto at = [&](int32_t i) -> const clsEvTreeNode& { return nodes[static_cast<size_t>(i - 1)]; };
  auto isLeaf = [&](int32_t i) { return i > 0 && IsPlainLeaf(at(i)); };
  auto isBinary = [&](int32_t i, const char* op) {
    const clsEvTreeNode& t = at(i);
    return t.Value == op && t.Left > 0 && t.Right > 0;
  };

  // Peel the offset, then the amplitude, down to sin or cos.
  int32_t cur = n, offset = 0, amplitude = 0;
  enum { NoOffset, Add, Sub, SubFrom } offsetKind = NoOffset;
  if (isBinary(cur, "+") || isBinary(cur, "-")) {
    const clsEvTreeNode& t = at(cur);
    const bool plus = t.Value == "+";
    if (isLeaf(t.Right) && !isLeaf(t.Left)) {
      offset = t.Right, offsetKind = plus ? Add : Sub, cur = t.Left;
    } else if (isLeaf(t.Left) && !isLeaf(t.Right)) {
      offset = t.Left, offsetKind = plus ? Add : SubFrom, cur = t.Right;
    }
  }
  if (isBinary(cur, "*")) {
    const clsEvTreeNode& t = at(cur);
    if (isLeaf(t.Left) && !isLeaf(t.Right)) {
      amplitude = t.Left, cur = t.Right;
    } else if (isLeaf(t.Right) && !isLeaf(t.Left)) {
      amplitude = t.Right, cur = t.Left;
    }
  }
  if (offset == 0 && amplitude == 0) return false;  // a plain function node does as well
  const clsEvTreeNode& function = at(cur);
  const FunctionInfo* info = FindFunction(function.Value);
  if (info == nullptr || (info->Id != Fn::Sin && info->Id != Fn::Cos) || function.Right <= 0) {
    return false;
  }
  const int32_t argument = function.Right;
  const bool leafArgument = isLeaf(argument);
  if (!leafArgument && (FusedOperationIndex(at(argument).Value) < 0 ||
                        !isLeaf(at(argument).Left) || !isLeaf(at(argument).Right))) {
    return false;
  }

  // The shape holds: read the leaves.
  auto leafOf = [&](int32_t i) {
    Operand o{SrcConst, nullptr, FixedDecimal{}, 0};
    if (i > 0) LeafOperand(at(i), o);
    return Leaf{o.Src, o.Constant, o.Variable};
  };
  WaveParts w{};
  uint8_t kind = WLeaf;
  if (leafArgument) {
    w.ArgumentR = leafOf(argument);
  } else {
    const clsEvTreeNode& t = at(argument);
    w.ArgumentL = leafOf(t.Left);
    w.ArgumentR = leafOf(t.Right);
    kind = t.Value == "+" ? WAdd : t.Value == "-" ? WSub : t.Value == "/" ? WDiv : WMul;
    if (kind == WMul && SetConstantFactor(w.ArgumentL.Src, w.ArgumentL.Constant,
                                          w.ArgumentR.Src, w.ArgumentR.Constant, node)) {
      kind = WMulK;
    }
  }
  if (amplitude != 0) {
    w.Amplitude = leafOf(amplitude);
    w.AmplitudeIsFraction =
        w.Amplitude.Src == SrcConst &&
        shortcuts::BinaryFraction(w.Amplitude.Constant, w.AmplitudeNumerator, w.AmplitudeShift);
  }
  if (offset != 0) w.Offset = leafOf(offset);
  uint8_t end;
  if (amplitude != 0) {
    end = offsetKind == NoOffset ? EMul
          : offsetKind == Add    ? EMulAdd
          : offsetKind == Sub    ? EMulSub
                                 : EMulSubFrom;
  } else {
    end = offsetKind == Add ? EAdd : offsetKind == Sub ? ESub : ESubFrom;
  }
  if (waves_.size() == waves_.capacity()) return false;  // the pointers must stay valid
  waves_.push_back(w);
  node.Wave = &waves_.back();
  node.Fn = WaveNodeFn(info->Id, kind, end);
  node.Batch = WaveBatchFn(info->Id, kind, end);
  return true;
}

const ExprProgram::Node* ExprProgram::Emit(const std::vector<clsEvTreeNode>& nodes, int32_t n) {
  const clsEvTreeNode& tree = nodes[static_cast<size_t>(n - 1)];
  const std::string& v = tree.Value;
  Node node{nullptr, nullptr, nullptr, FixedDecimal{}, FixedDecimal{}, 0, 0, 0, 0, 0, nullptr};

  Operand leaf;
  if (LeafOperand(tree, leaf)) {
    node.Fn = LeafNodeFn(leaf.Src);
    node.Batch = LeafBatchFn(leaf.Src);
    node.CR = leaf.Constant;
    node.VR = leaf.Variable;
  } else if (IsNumberText(v)) {
    FixedDecimal value;
    node.Fn = FailNodeFn();
    node.Batch = FailBatchFn();
    node.Aux = static_cast<uint8_t>(TryParseFixed(v, value) == ParseStatus::TypeMismatch
                                        ? EvalFailure::TypeMismatch
                                        : EvalFailure::Overflow);
  } else if (TryWave(nodes, n, node)) {
    // a*sin(k*x)+b and its relatives: one call.
  } else {
    int binary = -1, unary = -1;
    int32_t operandChild = tree.Right;
    if (v == "+") {
      binary = BAdd;
    } else if (v == "-") {
      if (tree.Left == 0) {
        unary = UNeg;
      } else {
        binary = BSub;
      }
    } else if (v == "*") {
      binary = BMul;
    } else if (v == "/") {
      binary = BDiv;
    } else if (v == "^") {
      binary = BPow;
    } else if (v == "!") {
      unary = UFact;
      operandChild = tree.Left;
    } else if (const FunctionInfo* f = FindFunction(v)) {
      if (f->Arity == 2) {
        binary = BinaryOfFunction(f->Id);
      } else {
        unary = UnaryOfFunction(f->Id);
      }
    }

    if (binary >= 0) {
      const Operand l = MakeOperand(nodes, tree.Left);
      const Operand r = MakeOperand(nodes, tree.Right);
      if (binary == BPow && r.Src == SrcConst) {
        if (r.Constant == FixedDecimal::FromLong(2)) binary = BPow2;
        if (r.Constant == FixedDecimal::FromLong(3)) binary = BPow3;
      }
      if (binary == BMul && SetConstantFactor(l.Src, l.Constant, r.Src, r.Constant, node)) {
        binary = BMulK;
      }
      int32_t divisor = 0;
      if (binary == BMod && r.Src == SrcConst && r.Constant.TryToLong(divisor) && divisor != 0) {
        binary = BModBy;
        node.Divisor = divisor < 0 ? 0u - static_cast<uint32_t>(divisor)
                                   : static_cast<uint32_t>(divisor);
        node.Magic = shortcuts::RemainderMagic(node.Divisor);
      }
      node.Fn = BinaryNodeFn(binary, l.Src, r.Src);
      node.Batch = BinaryBatchFn(binary, l.Src, r.Src);
      node.L = l.Child;
      node.CL = l.Constant;
      node.VL = l.Variable;
      node.R = r.Child;
      node.CR = r.Constant;
      node.VR = r.Variable;
    } else if (unary >= 0 && TryFuse(nodes, unary, operandChild, node)) {
      // sin(k*x) and the like: one call for the function and its operation.
    } else if (unary >= 0) {
      const Operand o = MakeOperand(nodes, operandChild);
      node.Fn = UnaryNodeFn(unary, o.Src);
      node.Batch = UnaryBatchFn(unary, o.Src);
      if (shareTrig_ && (unary == UFn + static_cast<int>(Fn::Sin) ||
                         unary == UFn + static_cast<int>(Fn::Cos))) {
        node.Aux = 1;
      }
      node.R = o.Child;
      node.CR = o.Constant;
      node.VR = o.Variable;
    } else {
      // A variable with an argument list cannot pass the syntax check; read it
      // as the variable, which is what its name means.
      node.Fn = LeafNodeFn(SrcVar);
      node.Batch = LeafBatchFn(SrcVar);
      node.VR = AddName(v);
    }
  }
  nodes_.push_back(node);
  return &nodes_.back();
}

}  // namespace curvix
