// TermGraph: function terms as a graph of shared nodes, for building new
// functions (the derivative) out of a compiled one. Equal subterms are one
// node, so a formula that names a subterm many times costs one node, and the
// length and depth of the text it prints are known before it is printed.
//
// The builders (Add, Mul, ...) simplify: they fold exact constant arithmetic
// and drop +0, *1, ^1, *0. Evaluation has no short-circuit, so every subterm of
// a function is evaluated and its failure fails the function; a builder that
// drops a subterm able to fail keeps that failure as a guard (a term 0*u or 0/u
// added at the end), so simplifying never makes a function defined where it
// was not. Guards already implied by the rest are left out when the text is
// made.
//
// Depends on the function table and number texts only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "expr/FunctionTable.h"
#include "number/FixedDecimal.h"

namespace curvix {

class clsExpression;

class TermGraph {
 public:
  using Id = int32_t;
  static constexpr Id None = -1;

  // Num: a number; Name: a variable or a number text out of range (its text);
  // Call: a function of the table (b = None for one argument, whose argument
  // is in a); Join: a union of guards, never printed itself.
  enum class Op : unsigned char { Num, X, E, Pi, Name, Add, Sub, Neg, Mul, Div, Pow, Fact, Call, Join };

  struct Node {
    Op op;
    Fn fn = Fn::Sin;  // Call only
    Id a = None, b = None;
    int64_t raw = 0;   // Num only
    std::string name;  // Name only
    bool hasX = false;     // depends on x
    bool canFail = false;  // can fail for a reason other than overflow
    bool zero = false;     // 0 wherever it is defined: 0, 0*u, 0/u, -(0/u)...
    int level = 5;         // binding: 1 + -, 2 * /, 3 ^, 4 !, 5 leaves and calls
    int64_t length = 0;    // of its text alone, at most TooLong
    int depth = 0;         // the compiler's splitting depth of its text
  };

  // A term and the guards it carries: failures of subterms it dropped.
  struct Term {
    Id e = None;
    Id guards = None;
  };

  static constexpr int64_t TooLong = int64_t{1} << 40;

  const Node& At(Id id) const { return nodes_[static_cast<size_t>(id)]; }

  // Nodes as given, no simplification.
  Id Raw(Op op, Id a = None, Id b = None);
  Id Number(FixedDecimal value);
  Id Named(const std::string& name);
  Id Call(Fn fn, Id a, Id b = None);
  // The compiled tree of expr (built without error).
  Id FromExpression(const clsExpression& expr);

  static Term T(Id e) { return Term{e, None}; }
  Term Num(int64_t whole) { return T(Number(FixedDecimal::FromLong(static_cast<int32_t>(whole)))); }

  // Simplifying builders.
  Term Add(Term a, Term b);
  Term Sub(Term a, Term b);
  Term Neg(Term a);
  Term Mul(Term a, Term b);
  Term Div(Term a, Term b);
  Term Pow(Term a, Term b);
  Term Fn1(Fn fn, Term a);
  // a, failing also wherever node u fails.
  Term Guarded(Term a, Id u) { return Term{a.e, Join(a.guards, GuardOf(u))}; }

  // The final function: the term with the guards the rest does not imply,
  // as one node (nothing is simplified any more).
  Id Finish(Term t);
  // The text of a node, fewest parentheses. Its length must be below TooLong.
  std::string Text(Id id) const;

  bool IsNumber(Id id, int64_t raw) const { return At(id).op == Op::Num && At(id).raw == raw; }

 private:
  Id Intern(Node n);
  Id Join(Id g, Id h);
  // A guard set that fails exactly where u fails (None when u cannot fail).
  Id GuardOf(Id u);
  Id GuardZeroDivisor(Id q);
  bool ChildWrapped(const Node& parent, bool right, const Node& child) const;
  void Write(Id id, std::string& out) const;
  Id FromNode(const clsExpression& expr, int32_t index);

  struct KeyHash {
    size_t operator()(const Node& n) const;
  };
  struct KeyEq {
    bool operator()(const Node& x, const Node& y) const;
  };

  std::vector<Node> nodes_;
  std::unordered_map<Node, Id, KeyHash, KeyEq> index_;
  std::unordered_map<Id, Id> guardOf_;
};

}  // namespace curvix
