#include "expr/Derivative.h"

#include <unordered_map>

#include "expr/TermGraph.h"

namespace curvix {
namespace {

using Id = TermGraph::Id;
using Op = TermGraph::Op;
using Term = TermGraph::Term;

// The rules of differentiation over a TermGraph, each node's derivative made
// once (a subterm named twice is derived once, and shared).
class Deriver {
 public:
  explicit Deriver(TermGraph& g) : g_(g) {}

  Term D(Id id) {
    if (auto it = memo_.find(id); it != memo_.end()) return it->second;
    const Term d = Rule(id);
    memo_.emplace(id, d);
    return d;
  }

 private:
  static Term V(Id id) { return TermGraph::T(id); }
  Term N(int64_t whole) { return g_.Num(whole); }
  Term Half() { return V(g_.Number(FixedDecimal::FromRaw(FixedDecimal::Scale / 2))); }
  Term Sq(Term u) { return g_.Pow(u, N(2)); }
  Term F(Fn fn, Term u) { return g_.Fn1(fn, u); }
  // A node written as given: the forms below that must not be simplified.
  Id R(Op op, Id a, Id b = TermGraph::None) { return g_.Raw(op, a, b); }
  Id Zero() { return g_.Number({}); }

  Term Rule(Id id) {
    const TermGraph::Node n = g_.At(id);
    // A constant's derivative is 0, but it fails where the constant fails:
    // ln(a) with a <= 0 has no derivative anywhere.
    if (!n.hasX) return g_.Guarded(N(0), id);
    // 0/u, 0*u and the like are 0 on every open piece where they are defined:
    // so is their derivative, failing where they fail.
    if (n.zero) return n.canFail ? V(id) : N(0);
    switch (n.op) {
      case Op::X: return N(1);
      case Op::Add: return g_.Add(D(n.a), D(n.b));
      case Op::Sub: return g_.Sub(D(n.a), D(n.b));
      case Op::Neg: return g_.Neg(D(n.a));
      case Op::Mul: return Product(n.a, n.b);
      case Op::Div: return Quotient(n.a, n.b);
      case Op::Pow: return Power(id, n.a, n.b);
      case Op::Fact: return Factorial(id, n.a);
      case Op::Call: return Chain(id, n.fn, n.a);
      default: return N(0);  // no other node depends on x
    }
  }

  // u'*v + u*v'. A derivative that is plainly 0 drops its term whole: the
  // other factor's failures are its derivative's (every rule keeps them).
  Term Product(Id u, Id v) {
    const Term du = D(u), dv = D(v);
    const Term left = g_.IsNumber(du.e, 0) ? du : g_.Mul(du, V(v));
    const Term right = g_.IsNumber(dv.e, 0) ? dv : g_.Mul(V(u), dv);
    return g_.Add(left, right);
  }

  // (u/v)' divided by v twice rather than by v^2: v^2 rounded to four
  // decimals is 0 for |v| < 0.007, where the quotient is still defined.
  Term Quotient(Id u, Id v) {
    if (!g_.At(v).hasX) return g_.Div(D(u), V(v));
    if (!g_.At(u).hasX) {
      return g_.Neg(g_.Div(g_.Div(g_.Mul(V(u), D(v)), V(v)), V(v)));
    }
    const Term top = g_.Sub(g_.Mul(D(u), V(v)), g_.Mul(V(u), D(v)));
    return g_.Div(g_.Div(top, V(v)), V(v));
  }

  Term Power(Id id, Id u, Id v) {
    if (!g_.At(v).hasX) {
      // v*u^(v-1)*u': defined where u^v is, and failing at u = 0 for v < 1,
      // where the slope is vertical.
      return g_.Mul(g_.Mul(V(v), g_.Pow(V(u), g_.Sub(V(v), N(1)))), D(u));
    }
    // ln(e) is exactly 1 at four decimals: e^v' is e^v*v'.
    const Term lnU = g_.At(u).op == Op::E ? N(1) : F(Fn::Ln, V(u));
    if (!g_.At(u).hasX) return g_.Mul(g_.Mul(V(id), lnU), D(v));
    // u^v = exp(v*ln(u)): u^v*(v'*ln(u) + v*u'/u), defined for u > 0 only,
    // as u^v is near any point (a negative u has whole powers only).
    const Term inner = g_.Add(g_.Mul(D(v), lnU), g_.Div(g_.Mul(V(v), D(u)), V(u)));
    return g_.Mul(V(id), inner);
  }

  // A piecewise constant function: 0 where it is flat, and a division by a
  // value that is exactly 0 at its jumps, so that it fails there as any
  // undefined point does. 0*f keeps f's own failures.

  // u! is flat between whole numbers and jumps at 2, 3, ... (0! = 1! = 1):
  // u-fix(u) is 0 at whole u, max(2-fix(u),0) is not 0 below 2.
  Term Factorial(Id id, Id u) {
    const Id fix = g_.Call(Fn::Fix, u);
    const Id den = R(Op::Add, R(Op::Sub, u, fix),
                     g_.Call(Fn::Max, R(Op::Sub, g_.Num(2).e, fix), Zero()));
    return V(R(Op::Div, R(Op::Mul, Zero(), id), den));
  }

  Term Chain(Id id, Fn fn, Id arg) {
    const Term u = V(arg);
    const Term du = D(arg);
    const Term self = V(id);
    auto call = [&](Fn f) { return F(f, u); };
    switch (fn) {
      case Fn::Sin: return g_.Mul(du, call(Fn::Cos));
      case Fn::Cos: return g_.Neg(g_.Mul(du, call(Fn::Sin)));
      // sec(u)^2 rather than 1/cos(u)^2: cos(u) rounded near a pole loses the
      // digits that matter.
      case Fn::Tan: return g_.Mul(du, Sq(call(Fn::Sec)));
      case Fn::Atn: return g_.Div(du, g_.Add(N(1), Sq(u)));
      case Fn::Sec: return g_.Mul(g_.Mul(du, self), call(Fn::Tan));
      case Fn::Cosec: return g_.Neg(g_.Mul(g_.Mul(du, self), call(Fn::Cotan)));
      case Fn::Cotan: return g_.Neg(g_.Mul(du, Sq(call(Fn::Cosec))));
      case Fn::ArcSin: return g_.Div(du, F(Fn::Sqr, g_.Sub(N(1), Sq(u))));
      case Fn::ArcCos: return g_.Neg(g_.Div(du, F(Fn::Sqr, g_.Sub(N(1), Sq(u)))));
      case Fn::ArcSec:
        return g_.Div(du, g_.Mul(F(Fn::Abs, u), F(Fn::Sqr, g_.Sub(Sq(u), N(1)))));
      case Fn::ArcCosec:
        return g_.Neg(g_.Div(du, g_.Mul(F(Fn::Abs, u), F(Fn::Sqr, g_.Sub(Sq(u), N(1))))));
      case Fn::ArcCotan: return g_.Neg(g_.Div(du, g_.Add(N(1), Sq(u))));
      case Fn::HSin: return g_.Mul(du, call(Fn::HCos));
      case Fn::HCos: return g_.Mul(du, call(Fn::HSin));
      case Fn::HTan: return g_.Mul(du, Sq(call(Fn::HSec)));
      case Fn::HSec: return g_.Neg(g_.Mul(g_.Mul(du, self), call(Fn::HTan)));
      case Fn::HCosec: return g_.Neg(g_.Mul(g_.Mul(du, self), call(Fn::HCotan)));
      case Fn::HCotan: return g_.Neg(g_.Mul(du, Sq(call(Fn::HCosec))));
      // The inverse hyperbolic functions: where the formula is defined beyond
      // the function's domain (harctan's 1-u^2 for |u| > 1, harcsin far below
      // 0 where its rounded square root cancels u), the function guards it.
      case Fn::HArcSin: return g_.Guarded(g_.Div(du, F(Fn::Sqr, g_.Add(Sq(u), N(1)))), id);
      case Fn::HArcCos: return g_.Guarded(g_.Div(du, F(Fn::Sqr, g_.Sub(Sq(u), N(1)))), id);
      case Fn::HArcTan: return g_.Guarded(g_.Div(du, g_.Sub(N(1), Sq(u))), id);
      case Fn::HArcSec:
        return g_.Guarded(
            g_.Neg(g_.Div(du, g_.Mul(u, F(Fn::Sqr, g_.Sub(N(1), Sq(u)))))), id);
      case Fn::HArcCosec:
        return g_.Neg(g_.Div(du, g_.Mul(F(Fn::Abs, u), F(Fn::Sqr, g_.Add(N(1), Sq(u))))));
      case Fn::HArcCotan: return g_.Guarded(g_.Div(du, g_.Sub(N(1), Sq(u))), id);
      // u'/sgn(u): sgn(u) is its own reciprocal, and 0 at the corner.
      case Fn::Abs: return g_.Div(du, call(Fn::Sgn));
      case Fn::Int: return V(R(Op::Div, Zero(), R(Op::Sub, arg, g_.Call(Fn::Int, arg))));
      case Fn::Exp: return g_.Mul(du, self);
      case Fn::Ln: return g_.Guarded(g_.Div(du, u), id);
      case Fn::Lg: return g_.Guarded(g_.Div(g_.Div(du, u), Ln10()), id);
      case Fn::Radians: return g_.Div(g_.Mul(du, V(g_.Raw(Op::Pi))), N(180));
      case Fn::Degrees: return g_.Div(g_.Mul(du, N(180)), V(g_.Raw(Op::Pi)));
      case Fn::Sgn: return V(R(Op::Div, Zero(), arg));
      // fix is flat on (-1, 1): its jumps are the whole numbers but 0, where
      // 1-abs(sgn(u)) is 1.
      case Fn::Fix: {
        const Id frac = R(Op::Sub, arg, g_.Call(Fn::Fix, arg));
        const Id den = R(Op::Sub, R(Op::Add, frac, g_.Num(1).e),
                         g_.Call(Fn::Abs, g_.Call(Fn::Sgn, arg)));
        return V(R(Op::Div, Zero(), den));
      }
      case Fn::Sqr: return g_.Div(du, g_.Mul(N(2), self));
      // No default: a function added to the table without its rule is a
      // compiler warning here.
      case Fn::Min: case Fn::Max: case Fn::Mod: case Fn::Log: break;
    }
    return TwoArguments(id, g_.At(id));
  }

  Term Ln10() { return F(Fn::Ln, N(10)); }

  Term TwoArguments(Id id, const TermGraph::Node n) {
    const Id a = n.a, b = n.b;
    switch (n.fn) {
      case Fn::Min:
      case Fn::Max: {
        // s is 1 where the first argument is the one taken, -1 where the
        // second is: (a'*(1+s) + b'*(1-s)) / |2s| picks one derivative, and
        // fails where the arguments meet (s = 0), a corner in general.
        const Term s = n.fn == Fn::Min ? F(Fn::Sgn, g_.Sub(V(b), V(a)))
                                       : F(Fn::Sgn, g_.Sub(V(a), V(b)));
        const Term top = g_.Add(g_.Mul(D(a), g_.Add(N(1), s)), g_.Mul(D(b), g_.Sub(N(1), s)));
        return g_.Div(top, F(Fn::Abs, g_.Add(s, s)));
      }
      case Fn::Mod: {
        // mod rounds both operands to whole numbers (halves to even), so it
        // is flat but where an operand crosses a half: w-0.5-int(w-0.5) is 0
        // there, and at least 0 elsewhere, so min of the two is 0 at a jump of
        // either.
        auto frac = [&](Id w) {
          const Id shifted = R(Op::Sub, w, Half().e);
          return R(Op::Sub, shifted, g_.Call(Fn::Int, shifted));
        };
        Id den;
        if (g_.At(a).hasX && g_.At(b).hasX) {
          den = g_.Call(Fn::Min, frac(a), frac(b));
        } else {
          den = frac(g_.At(a).hasX ? a : b);
        }
        return V(R(Op::Div, R(Op::Mul, Zero(), id), den));
      }
      case Fn::Log: {
        // log(a,b) is ln(a)/ln(b), failing at the same points.
        return D(R(Op::Div, g_.Call(Fn::Ln, a), g_.Call(Fn::Ln, b)));
      }
      default:
        break;
    }
    return N(0);  // not reached: the one-argument functions are Chain's
  }

  TermGraph& g_;
  std::unordered_map<Id, Term> memo_;
};

std::optional<UserError> DeriveOnce(const clsExpression& function, std::string& text) {
  if (function.NodeCount() == 0) return InputWarning("Function expected.");
  TermGraph g;
  Deriver d(g);
  const Id result = g.Finish(d.D(g.FromExpression(function)));
  const TermGraph::Node& n = g.At(result);
  if (n.length > static_cast<int64_t>(MaxDerivativeLength)) {
    return InputWarning("Derivative too long. Simplify the function.");
  }
  if (n.depth > clsExpression::MaxNestingDepth) {
    return InputWarning("Derivative nested too deeply. Simplify the function.");
  }
  text = g.Text(result);
  return std::nullopt;
}

}  // namespace

std::optional<UserError> DeriveFunction(const clsExpression& function, int order,
                                        std::string& text) {
  if (order != 1 && order != 2) return InputWarning("The order of a derivative is 1 or 2.");
  clsExpression derivative;
  derivative.Variables = function.Variables;
  const clsExpression* from = &function;
  for (int k = 0; k < order; ++k) {
    if (std::optional<UserError> refused = DeriveOnce(*from, derivative.Expression)) return refused;
    // Compiled: the second derivative is taken from the first one's tree, and
    // the text handed out is one the compiler takes.
    if (std::optional<UserError> refused = derivative.Build()) return refused;
    from = &derivative;
  }
  text = derivative.Expression;
  return std::nullopt;
}

std::string FunctionText(const clsExpression& function) {
  if (function.NodeCount() == 0) return {};
  TermGraph g;
  return g.Text(g.FromExpression(function));
}

}  // namespace curvix
