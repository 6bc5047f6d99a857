// clsExpression: one function text compiled into a binary tree of nodes by a
// recursive splitter (Build), and evaluated at any x (EvalFn, Evaluate).
//
// Set Expression and Variables, call Build, then evaluate any number of times.
// Build returns the syntax error it found, with the place in the text as
// given (before outer parentheses are stripped); the tree is then not
// evaluated (EvalFn fails).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expr/ExprProgram.h"
#include "number/FixedDecimal.h"
#include "expr/clsEvTreeNode.h"
#include "platform/UserError.h"

namespace curvix {

class clsVariablesCollection;

class clsExpression {
 public:
  // Splitting deeper than this (operators chained, calls or parentheses
  // nested) is refused: the compiler and the tree walks recurse once per level.
  static constexpr int MaxNestingDepth = 1000;

  std::string Expression;
  // The document's variables; shared, not owned. Set before Build.
  const clsVariablesCollection* Variables = nullptr;

  std::optional<UserError> Build();

  // The value at X; EvStat 0 on success, 1 (and value 0) on any failure.
  FixedDecimal EvalFn(const FixedDecimal& X, int32_t& EvStat) const {
    FixedDecimal value;
    if (program_.Run(X, Variables, value) != EvalFailure::None) {
      EvStat = 1;
      return FixedDecimal{};
    }
    EvStat = 0;
    return value;
  }
  // EvalFn at each of X[0..Count): Y[i] and EvStat[i] are what EvalFn(X[i])
  // gives, but computed a block at a time, which is several times faster on
  // long runs. The variables must not change during the call.
  void EvalBlock(const FixedDecimal* X, int64_t Count, FixedDecimal* Y, int32_t* EvStat) const;
  // The same on raw values (ten-thousandths), for the sampling loop that
  // writes them straight into a store: Failed[i] tells which failed (Y[i] is
  // then 0). Returns whether any did.
  bool EvalBlockRaw(const int64_t* X, int64_t Count, int64_t* Y, EvalFailure* Failed) const {
    return program_.RunBlock(X, Count, Variables, Y, Failed);
  }
  // The same value, but a failure is thrown as a RuntimeFailure.
  FixedDecimal Evaluate(const FixedDecimal& X) const;
  // True when some node of the compiled tree is exactly IdName.
  bool UsesIdentifier(std::string_view IdName) const;

  // The tree as split, for inspection: nodes 1..NodeCount.
  int32_t NodeCount() const { return static_cast<int32_t>(Nodes.size()); }
  const clsEvTreeNode& Node(int32_t index) const { return Nodes[static_cast<size_t>(index - 1)]; }

 private:
  int32_t NewNode();
  void ParseNode(int32_t n, std::string_view t, int depth);
  void ResolveSynonyms(int32_t n);
  std::optional<UserError> CheckSyntax(int32_t n);
  // Sets node n's value; at is the piece of Expression the value stands for.
  void SetNode(int32_t n, std::string value, std::string_view at);

  std::vector<clsEvTreeNode> Nodes;  // node i at Nodes[i - 1]
  // Node i's 0-based place in the text as given, at places_[i - 1].
  std::vector<size_t> places_;
  size_t rootShift_ = 0;  // the outer "(" characters stripped from the text given
  ExprProgram program_;
  bool tooDeep_ = false;
};

}  // namespace curvix
