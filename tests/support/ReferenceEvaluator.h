// A plain walk over an expression's node tree, with none of the compiled
// evaluator's shortcuts (leaves read in place, fused nodes, shared sin/cos and
// exp, exact small powers, constant divisors and factors): each node's
// operation through the shared arithmetic, variables looked up by name. It is
// the oracle the compiled program must agree with, value and failure alike.
#pragma once

#include <string>

#include "expr/EvalMath.h"
#include "expr/EvalStatus.h"
#include "expr/FunctionTable.h"
#include "expr/clsExpression.h"
#include "expr/modEval.h"
#include "vars/clsVariablesCollection.h"

namespace curvix::testsupport {

class ReferenceEvaluator {
 public:
  ReferenceEvaluator(const clsExpression& expr, const clsVariablesCollection* variables)
      : expr_(expr), variables_(variables) {}

  // The value at x, or the first failure met, left operands first.
  EvalFailure Evaluate(FixedDecimal x, FixedDecimal& out) const {
    if (expr_.NodeCount() == 0) return EvalFailure::NotCompiled;
    x_ = x;
    return Node(1, out);
  }

 private:
  EvalFailure Child(int32_t index, FixedDecimal& out) const {
    if (index <= 0) {
      out = FixedDecimal{};  // an absent operand reads as 0
      return EvalFailure::None;
    }
    return Node(index, out);
  }

  EvalFailure Node(int32_t index, FixedDecimal& out) const {
    using namespace evalmath;
    const clsEvTreeNode& n = expr_.Node(index);
    const std::string& v = n.Value;
    if (v == "x") return out = x_, EvalFailure::None;
    if (v == "e") return out = E, EvalFailure::None;
    if (v == "pi") return out = Pi, EvalFailure::None;
    if (IsNumberText(v)) {
      switch (TryParseFixed(v, out)) {
        case ParseStatus::Ok: return EvalFailure::None;
        case ParseStatus::TypeMismatch: return EvalFailure::TypeMismatch;
        default: return EvalFailure::Overflow;
      }
    }
    FixedDecimal a, b;
    EvalFailure f;
    const bool isOperator = v == "+" || v == "-" || v == "*" || v == "/" || v == "^";
    const FunctionInfo* fn = FindFunction(v);
    const bool twoArguments = fn != nullptr && fn->Arity == 2;
    if (v == "-" && n.Left == 0) {
      if ((f = Child(n.Right, b)) != EvalFailure::None) return f;
      return Neg(b, out);
    }
    if (isOperator || twoArguments) {
      if ((f = Child(n.Left, a)) != EvalFailure::None) return f;
      if ((f = Child(n.Right, b)) != EvalFailure::None) return f;
      if (v == "+") return Add(a, b, out);
      if (v == "-") return Sub(a, b, out);
      if (v == "*") return Mul(a, b, out);
      if (v == "/") return Div(a, b, out);
      if (v == "^") return Pow(a, b, out);
      return fn->Binary(a, b, out);
    }
    if (v == "!") {
      if ((f = Child(n.Left, a)) != EvalFailure::None) return f;
      return Factorial(a, out);
    }
    if (fn != nullptr) {
      if ((f = Child(n.Right, a)) != EvalFailure::None) return f;
      return fn->Unary(a, out);
    }
    // A variable, by name at each evaluation; an absent one reads 0.
    out = variables_ != nullptr ? variables_->GetValue(v) : FixedDecimal{};
    return EvalFailure::None;
  }

  const clsExpression& expr_;
  const clsVariablesCollection* variables_;
  mutable FixedDecimal x_;
};

}  // namespace curvix::testsupport
