/*
 * Turns a compiled expression into a graph of shared nodes, combines terms with simplifying
 * builders, and prints the result as text the parser can split again. Nodes enter only through
 * Intern, which returns the id of an equal node or derives the new node's properties from children
 * that must already exist. Builders carry a term and its guards side by side; Finish adds the
 * guards still needed, and Text then writes the node it returns. Adding a node may move the node
 * array, so a reference from At must not be used after that.
 */
#include "expr/TermGraph.h"

#include <algorithm>
#include <functional>

#include "expr/clsExpression.h"
#include "number/NumberText.h"

namespace curvix {
namespace {

using Op = TermGraph::Op;
using Id = TermGraph::Id;
// The raw value of the number 1, so raw % Scale == 0 tests for a whole number.
constexpr int64_t Scale = FixedDecimal::Scale;

// Functions that fail only where their arguments fail (or the value leaves
// the range): a guard for them is a guard for their arguments.
bool IsTotal(Fn fn) {
  switch (fn) {
    case Fn::Sin: case Fn::Cos: case Fn::Tan: case Fn::Atn: case Fn::Sec: case Fn::ArcCotan:
    case Fn::HSin: case Fn::HCos: case Fn::HTan: case Fn::HSec: case Fn::Abs: case Fn::Int:
    case Fn::Exp: case Fn::Radians: case Fn::Degrees: case Fn::Sgn: case Fn::Fix:
    case Fn::Min: case Fn::Max:
      return true;
    // An unlisted function counts as able to fail, which costs at most a needless guard. Listing
    // one that can fail by itself would lose its failures.
    default:
      return false;
  }
}

// Functions that fail where their (first) argument is 0, among others: one of
// them evaluated on q makes a guard 0/q needless.
bool FailsAtZero(Fn fn) {
  switch (fn) {
    case Fn::Ln: case Fn::Lg: case Fn::Log: case Fn::Cosec: case Fn::Cotan: case Fn::HCosec:
    case Fn::HCotan: case Fn::HArcCosec: case Fn::HArcSec:
      return true;
    // Leaving a function out only keeps a redundant guard; listing one that is defined at 0 would
    // drop a guard that is needed.
    default:
      return false;
  }
}

// Tests an exponent: with a literal 0, 1, 2... a power fails only where its base fails. It looks
// at the node alone, so an unfolded 1+1 does not qualify.
bool IsWholeNonNegative(const TermGraph::Node& n) {
  return n.op == Op::Num && n.raw >= 0 && n.raw % Scale == 0;
}

// Sharing lets the printed length double with one new node (u*u, then its square, and so on).
// Clamping after every addition keeps the sums far from the int64_t limit.
int64_t Cap(int64_t v) { return std::min(v, TermGraph::TooLong); }

// The exact product of two numbers, when it has at most four decimals.
bool ExactProduct(int64_t a, int64_t b, int64_t& out) {
  // Both raw values carry Scale, so the product carries it twice and needs 128 bits. 1.5*0.5 is
  // 15000*5000 = 75000000, giving raw 7500 (0.75); 0.0001*0.5 is 5000, not a multiple of 10000,
  // and is refused.
  const Int128 p = static_cast<Int128>(a) * b;
  if (p % Scale != 0) return false;
  const Int128 q = p / Scale;
  if (q > INT64_MAX || q < INT64_MIN) return false;
  out = static_cast<int64_t>(q);
  return true;
}

}  // namespace

// Hashes only the fields that identify a term. The derived ones (canFail, length, level...) are
// not yet set when Intern looks a node up, so they must stay out of both this and KeyEq.
size_t TermGraph::KeyHash::operator()(const Node& n) const {
  size_t h = std::hash<int64_t>{}(n.raw);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(n.op));
  mix(static_cast<size_t>(n.fn));
  mix(static_cast<size_t>(static_cast<uint32_t>(n.a)));
  mix(static_cast<size_t>(static_cast<uint32_t>(n.b)));
  if (!n.name.empty()) mix(std::hash<std::string>{}(n.name));
  return h;
}

// Children are compared by id, which is enough because equal subterms already share one. Operand
// order counts: x+1 and 1+x are two nodes.
bool TermGraph::KeyEq::operator()(const Node& x, const Node& y) const {
  return x.op == y.op && x.fn == y.fn && x.a == y.a && x.b == y.b && x.raw == y.raw &&
         x.name == y.name;
}

// Intern uses this to measure the text and Write to print it, so both agree on every pair of
// parentheses. The rules mirror how the parser splits: at the rightmost of the loosest operators.
bool TermGraph::ChildWrapped(const Node& parent, bool right, const Node& child) const {
  switch (parent.op) {
    case Op::Add:
    case Op::Sub:
      // a+(b-c): the compiler splits at the rightmost + or -.
      return right && child.level <= 1;
    case Op::Mul:
    case Op::Div:
      // a*b/c reads back as (a*b)/c, so a left product stays bare, while a right one, as in
      // a*(b/c), needs parentheses.
      return right ? child.level <= 2 : child.level < 2;
    case Op::Pow:
      // ^ groups to the left: (a^b)^c is written a^b^c.
      return right ? child.level <= 3 : child.level < 3;
    case Op::Neg:
      // -5 alone is the number minus five, not a minus before 5.
      return child.level <= 1 || child.op == Op::Num ||
             (child.op == Op::Name && IsNumberText(child.name));
    case Op::Fact:
      return child.level < 4;
    default:
      return false;
  }
}

Id TermGraph::Intern(Node n) {
  // The lookup comes before anything is derived, so a repeated term costs no further work.
  if (auto it = index_.find(n); it != index_.end()) return it->second;
  // These pointers into nodes_ hold until the push_back below; nothing before it adds a node.
  const Node* a = n.a != None ? &At(n.a) : nullptr;
  const Node* b = n.b != None ? &At(n.b) : nullptr;
  n.hasX = n.op == Op::X || (a && a->hasX) || (b && b->hasX);
  const bool childFails = (a && a->canFail) || (b && b->canFail);
  switch (n.op) {
    case Op::Num: case Op::X: case Op::E: case Op::Pi:
      n.canFail = false;
      break;
    case Op::Name:
      n.canFail = IsNumberText(n.name);  // a number beyond the range
      break;
    case Op::Add: case Op::Sub: case Op::Neg: case Op::Mul:
      n.canFail = childFails;
      break;
    case Op::Div:
      // x/2 cannot fail, 2/x can. Only a literal nonzero divisor is recognised, so x/pi also
      // counts as able to fail.
      n.canFail = !(b->op == Op::Num && b->raw != 0) || a->canFail;
      break;
    case Op::Pow:
      // x^2 fails only with x, whereas x^0.5, x^(-1) and x^y count as able to fail by themselves.
      n.canFail = !IsWholeNonNegative(*b) || a->canFail;
      break;
    case Op::Call:
      n.canFail = !IsTotal(n.fn) || childFails;
      break;
    case Op::Fact: case Op::Join:
      n.canFail = true;
      break;
  }
  switch (n.op) {
    case Op::Num: n.zero = n.raw == 0; break;
    // One zero factor is enough: the other can add a failure but no other value. Cases not
    // recognised here, such as a sum of zero terms, only miss a simplification.
    case Op::Mul: n.zero = a->zero || b->zero; break;
    case Op::Div: case Op::Neg: n.zero = a->zero; break;
    default: break;
  }
  std::string text;
  switch (n.op) {
    case Op::Num:
      text = FormatFixed(FixedDecimal::FromRaw(n.raw));
      // The text of a negative number starts with a minus and binds like one. As a base it must
      // print as (-5)^2, since -5^2 would read back as -(5^2).
      n.level = n.raw < 0 ? 1 : 5;
      break;
    case Op::X: text = "x"; break;
    case Op::E: text = "e"; break;
    case Op::Pi: text = "pi"; break;
    case Op::Name:
      text = n.name;
      n.level = !n.name.empty() && n.name[0] == '-' ? 1 : 5;
      break;
    case Op::Add: case Op::Sub: case Op::Neg: n.level = 1; break;
    case Op::Mul: case Op::Div: n.level = 2; break;
    case Op::Pow: n.level = 3; break;
    case Op::Fact: n.level = 4; break;
    case Op::Call: case Op::Join: n.level = 5; break;
  }
  n.length = static_cast<int64_t>(text.size());
  n.depth = 0;
  auto child = [&](const Node* c, bool right) {
    const bool wrapped = ChildWrapped(n, right, *c);
    n.length = Cap(n.length + c->length + (wrapped ? 2 : 0));
    // Follows ParseNode, which goes one level deeper for an operand and one more for stripped
    // parentheses. In (x+1)*x the sum has depth 1, so the product has 1+1+1 = 3; its length is 3+2
    // for the sum, 1 for x and 1 for the sign, 7 in all.
    n.depth = std::max(n.depth, c->depth + 1 + (wrapped ? 1 : 0));
  };
  switch (n.op) {
    case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: case Op::Pow:
      child(a, false);
      child(b, true);
      n.length = Cap(n.length + 1);
      break;
    case Op::Neg: case Op::Fact:
      child(a, n.op == Op::Neg);
      n.length = Cap(n.length + 1);
      break;
    case Op::Call:
      // The function table is indexed by the Fn value, so its order must match the enum. The 2
      // stands for the parentheses; a second argument adds its comma below.
      n.length = static_cast<int64_t>(Functions[static_cast<size_t>(n.fn)].Name.size()) + 2;
      child(a, false);
      if (b) {
        child(b, true);
        n.length = Cap(n.length + 1);
      }
      break;
    default:
      break;
  }
  // The id is the position in nodes_, so nodes must not be removed or reordered.
  const Id id = static_cast<Id>(nodes_.size());
  nodes_.push_back(n);
  index_.emplace(std::move(n), id);
  return id;
}

// Only interns, so the operands must suit op: Intern reads both children of a Div or Pow without a
// check.
Id TermGraph::Raw(Op op, Id a, Id b) {
  Node n{};
  n.op = op;
  n.a = a;
  n.b = b;
  return Intern(std::move(n));
}

Id TermGraph::Number(FixedDecimal value) {
  Node n{};
  n.op = Op::Num;
  n.raw = value.Raw();
  return Intern(std::move(n));
}

Id TermGraph::Named(const std::string& name) {
  Node n{};
  n.op = Op::Name;
  n.name = name;
  return Intern(std::move(n));
}

Id TermGraph::Call(Fn fn, Id a, Id b) {
  Node n{};
  n.op = Op::Call;
  n.fn = fn;
  n.a = a;
  n.b = b;
  return Intern(std::move(n));
}

Id TermGraph::FromExpression(const clsExpression& expr) { return FromNode(expr, 1); }

// Copies the parsed tree bottom-up, with equal subtrees merging in Intern. The constants and
// numbers are matched first, then operators and functions; what remains is a variable name.
Id TermGraph::FromNode(const clsExpression& expr, int32_t index) {
  // A tree that did not compile may lack an operand; it is not derived, but
  // must not be read out of bounds.
  if (index <= 0 || index > expr.NodeCount()) return Number({});
  const clsEvTreeNode& node = expr.Node(index);
  const std::string& v = node.Value;
  auto left = [&] { return FromNode(expr, node.Left); };
  auto right = [&] { return FromNode(expr, node.Right); };
  if (v == "x") return Raw(Op::X);
  if (v == "e") return Raw(Op::E);
  if (v == "pi") return Raw(Op::Pi);
  if (IsNumberText(v)) {
    FixedDecimal value;
    if (TryParseFixed(v, value) == ParseStatus::Ok) return Number(value);
    return Named(v);  // out of range: it fails wherever it is evaluated
  }
  if (v == "+") return Raw(Op::Add, left(), right());
  if (v == "-") return node.Left == 0 ? Raw(Op::Neg, right()) : Raw(Op::Sub, left(), right());
  if (v == "*") return Raw(Op::Mul, left(), right());
  if (v == "/") return Raw(Op::Div, left(), right());
  if (v == "^") return Raw(Op::Pow, left(), right());
  if (v == "!") return Raw(Op::Fact, left());
  if (const FunctionInfo* f = FindFunction(v)) {
    // The parser keeps a single argument in Right, but a graph node keeps it in a.
    if (f->Arity == 1) return Call(f->Id, right());
    const Id a = left();
    return Call(f->Id, a, right());
  }
  return Named(v);
}

// Guards.

Id TermGraph::Join(Id g, Id h) {
  // None is the empty set. Only directly equal guards merge here; repeats deeper in the union are
  // removed by Finish.
  if (g == None) return h;
  if (h == None || g == h) return g;
  return Raw(Op::Join, g, h);
}

// Evaluating 0/q also evaluates q, so this guard fails both where q is 0 and where q itself fails.
// A literal 0 as divisor gives 0/0, which fails everywhere.
Id TermGraph::GuardZeroDivisor(Id q) {
  if (At(q).op == Op::Num && At(q).raw != 0) return None;  // a nonzero number
  return Raw(Op::Div, Number({}), q);
}

// Breaks u down to the smallest parts that can fail: sin(x)+1/x yields just 0/x. Results are kept
// in guardOf_, so a subterm shared by many parents is worked out once.
Id TermGraph::GuardOf(Id u) {
  if (!At(u).canFail) return None;
  if (auto it = guardOf_.find(u); it != guardOf_.end()) return it->second;
  // A copy, because the recursive calls may add nodes and move the array.
  const Node n = At(u);
  Id g;
  switch (n.op) {
    case Op::Add: case Op::Sub: case Op::Neg: case Op::Mul:
      g = Join(GuardOf(n.a), n.b != None ? GuardOf(n.b) : None);
      break;
    case Op::Div:
      // The divisor needs no GuardOf of its own: for 2/(1/x) the guard 0/(1/x) already fails at x
      // = 0.
      g = Join(GuardOf(n.a), GuardZeroDivisor(n.b));
      break;
    case Op::Pow:
      // (1/x)^2 needs only the guard of its base, 0/x. For x^0.5 the whole power is evaluated as
      // 0*x^0.5.
      g = IsWholeNonNegative(At(n.b)) ? GuardOf(n.a) : Raw(Op::Mul, Number({}), u);
      break;
    case Op::Call:
      g = IsTotal(n.fn) ? Join(GuardOf(n.a), n.b != None ? GuardOf(n.b) : None)
                        : Raw(Op::Mul, Number({}), u);
      break;
    default:
      g = Raw(Op::Mul, Number({}), u);
      break;
  }
  guardOf_[u] = g;
  return g;
}

// Simplifying builders. Every rewrite gives the value the compiled evaluator
// gives for the written form: + and - are exact, and negating before or after
// a rounded product or quotient is the same (rounding is symmetric).

TermGraph::Term TermGraph::Add(Term a, Term b) {
  const Id g = Join(a.guards, b.guards);
  // Adds the guards of the original operands to a rewritten result. The rewrites below pass bare
  // terms through T, so without this those guards would be lost.
  auto with = [&](Term r) { return Term{r.e, Join(r.guards, g)}; };
  const Node x = At(a.e);
  const Node y = At(b.e);
  // A term that is 0 where defined adds nothing but its failures: a guard.
  if (x.zero) return {b.e, Join(g, x.op == Op::Num ? None : a.e)};
  if (y.zero) return {a.e, Join(g, y.op == Op::Num ? None : b.e)};
  if (x.op == Op::Num && y.op == Op::Num) {
    FixedDecimal s;
    // A sum out of range is not folded, so it still overflows when evaluated.
    if (FixedDecimal::TryAdd(FixedDecimal::FromRaw(x.raw), FixedDecimal::FromRaw(y.raw), s)) {
      return {Number(s), g};
    }
  }
  if (y.op == Op::Neg) return with(Sub(T(a.e), T(y.a)));
  // The most negative raw value has no positive counterpart in int64_t, so it is left alone here
  // and in the similar tests below.
  if (y.op == Op::Num && y.raw < 0 && y.raw != INT64_MIN) {
    return with(Sub(T(a.e), T(Number(FixedDecimal::FromRaw(-y.raw)))));
  }
  if (x.op == Op::Neg) return with(Sub(T(b.e), T(x.a)));
  return {Raw(Op::Add, a.e, b.e), g};
}

TermGraph::Term TermGraph::Sub(Term a, Term b) {
  const Id g = Join(a.guards, b.guards);
  auto with = [&](Term r, Id more = None) { return Term{r.e, Join(Join(r.guards, g), more)}; };
  const Node x = At(a.e);
  const Node y = At(b.e);
  if (y.zero) return {a.e, Join(g, y.op == Op::Num ? None : b.e)};
  // 0-b becomes -b. When the zero is not a literal, as in 0/x-b, it is kept as a guard.
  if (x.zero) return with(Neg(T(b.e)), x.op == Op::Num ? None : a.e);
  // Equal ids mean equal terms, so the difference is 0 wherever the term is defined: 1/x-1/x
  // becomes 0 with the guard 0/x.
  if (a.e == b.e) return {Number({}), Join(g, GuardOf(a.e))};
  if (x.op == Op::Num && y.op == Op::Num) {
    FixedDecimal s;
    if (FixedDecimal::TrySub(FixedDecimal::FromRaw(x.raw), FixedDecimal::FromRaw(y.raw), s)) {
      return {Number(s), g};
    }
  }
  if (y.op == Op::Neg) return with(Add(T(a.e), T(y.a)));
  if (y.op == Op::Num && y.raw < 0 && y.raw != INT64_MIN) {
    return with(Add(T(a.e), T(Number(FixedDecimal::FromRaw(-y.raw)))));
  }
  return {Raw(Op::Sub, a.e, b.e), g};
}

TermGraph::Term TermGraph::Neg(Term a) {
  const Node x = At(a.e);
  if (x.op == Op::Num && x.raw != INT64_MIN) return {Number(FixedDecimal::FromRaw(-x.raw)), a.guards};
  if (x.zero) return a;
  if (x.op == Op::Neg) return {x.a, a.guards};
  // -(x-3) becomes 3-x. Both operands are still evaluated, so no guard is needed.
  if (x.op == Op::Sub) return {Raw(Op::Sub, x.b, x.a), a.guards};
  return {Raw(Op::Neg, a.e), a.guards};
}

TermGraph::Term TermGraph::Mul(Term a, Term b) {
  const Id g = Join(a.guards, b.guards);
  auto with = [&](Term r) { return Term{r.e, Join(r.guards, g)}; };
  const Node x = At(a.e);
  const Node y = At(b.e);
  // The zero factor stays as the result and so keeps its own failures; only the other factor needs
  // a guard. 0*(1/x) becomes 0 with 0/x.
  if (x.zero) return {a.e, Join(g, GuardOf(b.e))};
  if (y.zero) return {b.e, Join(g, GuardOf(a.e))};
  if (IsNumber(a.e, Scale)) return {b.e, g};
  if (IsNumber(b.e, Scale)) return {a.e, g};
  if (x.op == Op::Num && y.op == Op::Num) {
    int64_t p;
    if (ExactProduct(x.raw, y.raw, p)) return {Number(FixedDecimal::FromRaw(p)), g};
  }
  // Moving the sign outside lets two of them cancel in Neg: (-x)*(-y) ends as x*y.
  if (x.op == Op::Neg) return with(Neg(Mul(T(x.a), T(b.e))));
  if (y.op == Op::Neg) return with(Neg(Mul(T(a.e), T(y.a))));
  if (x.op == Op::Num && x.raw < 0 && x.raw != INT64_MIN) {
    return with(Neg(Mul(T(Number(FixedDecimal::FromRaw(-x.raw))), T(b.e))));
  }
  if (y.op == Op::Num && y.raw < 0 && y.raw != INT64_MIN) {
    return with(Neg(Mul(T(a.e), T(Number(FixedDecimal::FromRaw(-y.raw))))));
  }
  // a*(1/q) is a/q, one rounding fewer, failing at the same points.
  if (y.op == Op::Div && IsNumber(y.a, Scale)) return with(Div(T(a.e), T(y.b)));
  if (x.op == Op::Div && IsNumber(x.a, Scale)) return with(Div(T(b.e), T(x.b)));
  // The factor first: 2*x rather than x*2 (the product is the same).
  if (y.op == Op::Num && x.op != Op::Num) return with(Mul(T(b.e), T(a.e)));
  // c1*(c2*u) is (c1*c2)*u when c2 is whole (c2*u is then exact) and c1*c2
  // has at most four decimals: both round the same exact value once.
  if (x.op == Op::Num && y.op == Op::Mul && At(y.a).op == Op::Num && At(y.a).raw % Scale == 0) {
    int64_t p;
    if (ExactProduct(x.raw, At(y.a).raw, p)) {
      return with(Mul(T(Number(FixedDecimal::FromRaw(p))), T(y.b)));
    }
  }
  return {Raw(Op::Mul, a.e, b.e), g};
}

TermGraph::Term TermGraph::Div(Term a, Term b) {
  const Id g = Join(a.guards, b.guards);
  auto with = [&](Term r) { return Term{r.e, Join(r.guards, g)}; };
  const Node x = At(a.e);
  const Node y = At(b.e);
  if (IsNumber(b.e, Scale)) return {a.e, g};
  if (x.zero) return {a.e, Join(g, GuardZeroDivisor(b.e))};
  // The guard 0/u covers both u = 0 and the points where u fails, so x/x becomes 1 with 0/x.
  if (a.e == b.e) return {Number(FixedDecimal::FromLong(1)), Join(g, GuardZeroDivisor(b.e))};
  // The test on y.raw protects the remainder below from a zero divisor; a number over literal 0
  // stays a division that fails.
  if (x.op == Op::Num && y.op == Op::Num && y.raw != 0) {
    // Folded only when the quotient has at most four decimals.
    const Int128 n = static_cast<Int128>(x.raw) * Scale;
    // 1/4 is 10000*10000/40000 = 2500, exactly 0.25, and folds. 1/3 leaves a remainder and stays a
    // quotient, to be rounded only at evaluation.
    if (n % y.raw == 0) {
      const Int128 q = n / y.raw;
      if (q <= INT64_MAX && q >= INT64_MIN) return {Number(FixedDecimal::FromRaw(static_cast<int64_t>(q))), g};
    }
  }
  if (IsNumber(b.e, -Scale)) return with(Neg(T(a.e)));
  if (x.op == Op::Neg) return with(Neg(Div(T(x.a), T(b.e))));
  if (y.op == Op::Neg) return with(Neg(Div(T(a.e), T(y.a))));
  if (x.op == Op::Num && x.raw < 0 && x.raw != INT64_MIN) {
    return with(Neg(Div(T(Number(FixedDecimal::FromRaw(-x.raw))), T(b.e))));
  }
  if (y.op == Op::Num && y.raw < 0 && y.raw != INT64_MIN) {
    return with(Neg(Div(T(a.e), T(Number(FixedDecimal::FromRaw(-y.raw))))));
  }
  return {Raw(Op::Div, a.e, b.e), g};
}

TermGraph::Term TermGraph::Pow(Term a, Term b) {
  const Id g = Join(a.guards, b.guards);
  const Node x = At(a.e);
  const Node y = At(b.e);
  if (IsNumber(b.e, Scale)) return {a.e, g};
  // u^0 and 1^v are 1 wherever u and v are defined (0^0 included).
  if (IsNumber(b.e, 0)) return {Number(FixedDecimal::FromLong(1)), Join(g, GuardOf(a.e))};
  if (IsNumber(a.e, Scale)) return {a.e, Join(g, GuardOf(b.e))};
  // Multiplies step by step and gives up at the first inexact or overflowing product. 1.5^2 folds
  // to 2.25; 0.1^5 does not, because after 0.0001 the next step needs a fifth decimal.
  if (x.op == Op::Num && IsWholeNonNegative(y) && y.raw <= 16 * Scale) {
    int64_t p = Scale;
    bool exact = true;
    for (int64_t k = 0; k < y.raw / Scale && exact; ++k) exact = ExactProduct(p, x.raw, p);
    if (exact) return {Number(FixedDecimal::FromRaw(p)), g};
  }
  return {Raw(Op::Pow, a.e, b.e), g};
}

// The argument stays in the result and is still evaluated, so no new guard arises. Calls are not
// folded, even on a literal.
TermGraph::Term TermGraph::Fn1(Fn fn, Term a) { return {Call(fn, a.e), a.guards}; }

// Marks what the term evaluates, flattens the guard set into a list, then adds each guard that the
// marks do not already cover, updating the marks as it goes.
Id TermGraph::Finish(Term t) {
  // What the function evaluates anyway: every node reachable from it, and
  // the values whose zero already fails it (divisors, arguments of ln...).
  std::vector<char> reached(nodes_.size(), 0), zeroFails(nodes_.size(), 0);
  auto reach = [&](Id root) {
    std::vector<Id> stack{root};
    while (!stack.empty()) {
      const Id id = stack.back();
      stack.pop_back();
      // Stopping at marked nodes keeps the walk proportional to the graph, not to its much longer
      // text.
      if (id == None || reached[static_cast<size_t>(id)]) continue;
      reached[static_cast<size_t>(id)] = 1;
      const Node& n = At(id);
      if (n.op == Op::Div) zeroFails[static_cast<size_t>(n.b)] = 1;
      if (n.op == Op::Call && FailsAtZero(n.fn)) {
        zeroFails[static_cast<size_t>(n.a)] = 1;
        if (n.fn == Fn::Log) zeroFails[static_cast<size_t>(n.b)] = 1;
      }
      if (n.op == Op::Pow && At(n.b).op == Op::Num && At(n.b).raw < 0) {
        zeroFails[static_cast<size_t>(n.a)] = 1;
      }
      stack.push_back(n.a);
      stack.push_back(n.b);
    }
  };
  reach(t.e);

  // The guard terms, in the order they were met, each once.
  std::vector<Id> terms;
  std::vector<char> seen(nodes_.size(), 0);
  std::vector<Id> stack{t.guards};
  while (!stack.empty()) {
    const Id id = stack.back();
    stack.pop_back();
    if (id == None || seen[static_cast<size_t>(id)]) continue;
    seen[static_cast<size_t>(id)] = 1;
    if (At(id).op == Op::Join) {
      // b is pushed first so that a is popped first, which keeps the order in which the guards
      // were joined.
      stack.push_back(At(id).b);
      stack.push_back(At(id).a);
    } else {
      Id term = id;
      while (At(term).op == Op::Neg) term = At(term).a;  // -0 is 0: the minus adds nothing
      terms.push_back(term);
    }
  }
  // 0*u guards first: the u they evaluate may make a 0/q guard needless.
  std::stable_partition(terms.begin(), terms.end(),
                        [&](Id id) { return At(id).op == Op::Mul && IsNumber(At(id).a, 0); });

  // A literal 0 is left out when a guard follows, giving 0/x rather than 0+0/x. Without guards the
  // last line returns it after all.
  Id result = IsNumber(t.e, 0) ? None : t.e;
  for (Id term : terms) {
    const Node& n = At(term);
    bool needless = false;
    if (n.op == Op::Mul && IsNumber(n.a, 0)) needless = reached[static_cast<size_t>(n.b)] != 0;
    // With ln(x) in the term, x is marked as failing at 0, so a guard 0/x adds nothing and is
    // skipped.
    if (n.op == Op::Div && IsNumber(n.a, 0)) needless = zeroFails[static_cast<size_t>(n.b)] != 0;
    if (needless) continue;
    // Marks what this guard evaluates, so that later guards it implies are skipped too.
    reach(term);
    // Must be Raw: the builder Add would recognise the zero term and turn it back into a guard.
    // The reference n may dangle after this call.
    result = result == None ? term : Raw(Op::Add, result, term);
    // Nodes made here are beyond the marks: they are never guard targets.
    reached.resize(nodes_.size(), 0);
    zeroFails.resize(nodes_.size(), 0);
  }
  return result == None ? t.e : result;
}

// Text.

void TermGraph::Write(Id id, std::string& out) const {
  // Shared nodes are written out again at every use, so the time grows with the text and not with
  // the graph. Check the node's length before asking for its text.
  const Node& n = At(id);
  auto child = [&](Id c, bool right) {
    const bool wrapped = ChildWrapped(n, right, At(c));
    if (wrapped) out += '(';
    Write(c, out);
    if (wrapped) out += ')';
  };
  switch (n.op) {
    case Op::Num: out += FormatFixed(FixedDecimal::FromRaw(n.raw)); break;
    case Op::X: out += 'x'; break;
    case Op::E: out += 'e'; break;
    case Op::Pi: out += "pi"; break;
    case Op::Name: out += n.name; break;
    case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: case Op::Pow: {
      child(n.a, false);
      out += n.op == Op::Add ? '+' : n.op == Op::Sub ? '-' : n.op == Op::Mul ? '*'
           : n.op == Op::Div ? '/' : '^';
      child(n.b, true);
      break;
    }
    case Op::Neg:
      out += '-';
      child(n.a, true);
      break;
    case Op::Fact:
      child(n.a, false);
      out += '!';
      break;
    case Op::Call:
      out += Functions[static_cast<size_t>(n.fn)].Name;
      out += '(';
      child(n.a, false);
      if (n.b != None) {
        out += ',';
        child(n.b, true);
      }
      out += ')';
      break;
    // Guard sets have no text; Finish turns them into ordinary sum terms before printing.
    case Op::Join:
      break;
  }
}

std::string TermGraph::Text(Id id) const {
  std::string out;
  // The length from Intern is exact below TooLong, so the string is allocated once. At the cap it
  // is only a lower bound.
  out.reserve(static_cast<size_t>(At(id).length));
  Write(id, out);
  return out;
}

}  // namespace curvix
