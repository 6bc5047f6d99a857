// bench_eval: the speed of the compiled evaluator on a set of typical
// formulas, each swept over the same x values: one x at a time
// (clsExpression::EvalFn) and a block at a time (EvalBlock), next to
//  - the same formula written by hand in C++ with the evaluator's FixedDecimal
//    semantics (same rounding points, same failure checks, status returns):
//    the practical limit of any evaluator of these rules;
//  - muparser evaluating the formula in double, when built with it
//    (CURVIX_HAVE_MUPARSER): a widely used interpreter as a yardstick.
//
// Every iteration evaluates the whole sweep; the per_eval counter is the time
// of one evaluation. By default each benchmark runs 40 short repetitions in
// random order with the others, and a "min" statistic is reported next to the
// mean and median: on a busy machine the fastest repetition is the most
// faithful. Before anything is timed, every hand-written function is
// checked against EvalFn on every x of the sweep (value and status must be
// identical) and muparser against them within a small tolerance, so the rows
// compare the same work. A disagreement stops the program.
//
// Then the sampling of a graph over the same range by a hundredth of the step
// (GraphsEval on one thread, store and summary included) against EvalBlock
// over the same x values.
//
// Then the cost of derivatives: typical formulas, their first and second
// derivatives as DeriveFunction writes them, each a block at a time over the
// sweep (BM_Derivative/FORMULA/order:N, order 0 the formula itself), and the
// time DeriveFunction takes to write the text (BM_Derive/FORMULA/order:N).
//
// After the rows, a table gives for each formula the time of one evaluation
// by each contestant, EvalFn's and EvalBlock's time over the hand-written
// one's, and the sampling's over the block evaluation it makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "expr/Derivative.h"
#include "expr/ExactShortcuts.h"
#include "number/FixedDecimal.h"
#include "expr/clsExpression.h"
#include "vars/clsVariablesCollection.h"
#include "view/DocumentModel.h"

#ifdef CURVIX_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

using curvix::clsGraph;
using curvix::DocumentModel;
using curvix::clsExpression;
using curvix::GraphProperties;
using curvix::clsVariablesCollection;
using curvix::FixedDecimal;
namespace shortcuts = curvix::shortcuts;

// The sweep: -10 up to 9.98 in steps of 0.02 (ten-thousandths).
constexpr int SweepPoints = 1000;
constexpr int64_t SweepStartRaw = -100000;
constexpr int64_t SweepStepRaw = 200;

// The values of the variables a, k and b of a*sin(k*x)+b.
constexpr FixedDecimal VarA = FixedDecimal::FromRaw(20000);   // 2
constexpr FixedDecimal VarK = FixedDecimal::FromRaw(5000);    // 0.5
constexpr FixedDecimal VarB = FixedDecimal::FromRaw(-10000);  // -1

// ---------------------------------------------------------------------------
// Hand-written formulas. Each follows the evaluator's tree for the formula
// (the rightmost loosest operator is the root: x^2+3*x-1 is (x^2+3*x)-1) and
// its operator semantics: "+" "-" exact and checked, "*" the rounded
// FixedDecimal product, "/" and "^" and the functions through double and
// back with round() (half to even, failing out of range or on NaN).
// They take every shortcut the evaluator takes, so the rows differ only by
// the evaluator's own work: x^2 and x^3 exact in integers where that decides
// the rounding (the same test, its last step without a branch), products by
// a constant n / 2^k as a shift (the same code), sin and cos of one argument
// from one sincos, exp(x) and exp(-x) once for hsin and hcos. Beyond that,
// what a programmer writing the formula would do: constants folded where
// that cannot change a result (a product with a whole constant is exact, so
// TryMulLong gives what TryMul gives; the checks on a constant operand
// vanish), the constant factors and divisors known to the compiler.
// They read the variables from Params, already resolved.

struct Params {
  FixedDecimal A, K, B;
};

// Returns false where the evaluator fails; out is then unspecified.
using HandFn = bool (*)(FixedDecimal x, const Params& p, FixedDecimal& out);

constexpr FixedDecimal One = FixedDecimal::FromRaw(10000);

inline bool Round(double d, FixedDecimal& out) { return FixedDecimal::TryFromDouble(d, out); }

// The constant exponents, read at each use so that the library's pow runs as
// in the evaluator: the compiler would turn pow(d, 2.0) into d*d, which is not
// always the same double, and for |x| above about 29000 not always the same
// rounded result either.
volatile double Two = 2.0;
volatile double Three = 3.0;

// round(pow(x, e)) through the library, where the exact power does not decide
// the rounding (near a tie, or large x): rare, so kept out of the way. NaN
// only from a NaN base, which a FixedDecimal never gives, but the check costs
// one compare.
[[gnu::noinline, gnu::cold]] bool RoundPow(FixedDecimal x, double e, FixedDecimal& out) {
  const double p = std::pow(x.ToDouble(), e);
  if (std::isnan(p)) return false;
  return Round(p, out);
}

// ExactSmallPower with the rounding step free of branches: whether the power
// rounds up follows the data (x^3 on this sweep rounds up at random), and a
// branch there is learnt well or badly depending on where the code lands.
inline bool ExactPower(FixedDecimal a, int n, FixedDecimal& out) {
  const int64_t k = a.Raw();
  int64_t p, scale;
  int boundShift;
  if (n == 2) {
    if (k > 3000000000LL || k < -3000000000LL) return false;
    p = k * k;
    scale = 10000;
    boundShift = 34;
  } else {
    if (k > 100000000 || k < -100000000) return false;
    if (__builtin_mul_overflow(k * k, k, &p)) return false;
    scale = 100000000;
    boundShift = 21;
  }
  const int64_t q = p / scale;
  const int64_t r2 = (p % scale) * 2;  // twice the remainder, with p's sign
  const int64_t margin = std::abs(std::abs(r2) - scale);
  if (margin < ((q < 0 ? -q : q) >> boundShift) + 2) return false;
  out = FixedDecimal::FromRaw(q + static_cast<int64_t>(r2 > scale) -
                              static_cast<int64_t>(r2 < -scale));
  return true;
}

// x^2 and x^3 as the evaluator computes them.
inline bool Square(FixedDecimal x, FixedDecimal& out) {
  return ExactPower(x, 2, out) || RoundPow(x, Two, out);
}
inline bool Cube(FixedDecimal x, FixedDecimal& out) {
  return ExactPower(x, 3, out) || RoundPow(x, Three, out);
}

// c·v for a constant c = n / 2^k, n and k known here: a shift where v·n fits,
// the full product otherwise.
template <int64_t N, uint32_t K>
inline bool MulFraction(FixedDecimal c, FixedDecimal v, FixedDecimal& out) {
  int64_t r;
  if (!shortcuts::MulByBinaryFraction(v.Raw(), N, K, r)) return FixedDecimal::TryMul(c, v, out);
  out = FixedDecimal::FromRaw(r);
  return true;
}

// x^2+3*x-1
[[gnu::noinline]] bool HandQuadratic(FixedDecimal x, const Params&, FixedDecimal& out) {
  FixedDecimal sq, t;
  if (!Square(x, sq)) return false;
  if (!FixedDecimal::TryMulLong(x, 3, t)) return false;
  if (!FixedDecimal::TryAdd(sq, t, t)) return false;
  return FixedDecimal::TrySub(t, One, out);
}

// sin(x)*cos(x)+x^2
[[gnu::noinline]] bool HandSinCos(FixedDecimal x, const Params&, FixedDecimal& out) {
  double sd, cd;
  ::sincos(x.ToDouble(), &sd, &cd);
  FixedDecimal s, c, sq;
  if (!Round(sd, s) || !Round(cd, c)) return false;
  if (!FixedDecimal::TryMul(s, c, s)) return false;
  if (!Square(x, sq)) return false;
  return FixedDecimal::TryAdd(s, sq, out);
}

// 2.5*sin(0.5*x)
[[gnu::noinline]] bool HandScaledSin(FixedDecimal x, const Params&, FixedDecimal& out) {
  FixedDecimal t, s;
  if (!MulFraction<1, 1>(FixedDecimal::FromRaw(5000), x, t)) return false;
  if (!Round(std::sin(t.ToDouble()), s)) return false;
  return MulFraction<5, 1>(FixedDecimal::FromRaw(25000), s, out);
}

// sqr(abs(x))+ln(x*x+1): a successful abs is never negative, so sqr's domain
// check vanishes.
[[gnu::noinline]] bool HandSqrLn(FixedDecimal x, const Params&, FixedDecimal& out) {
  FixedDecimal a, r, m, l;
  if (!x.TryAbs(a)) return false;
  if (!Round(std::sqrt(a.ToDouble()), r)) return false;
  if (!FixedDecimal::TryMul(x, x, m) || !FixedDecimal::TryAdd(m, One, m)) return false;
  if (m.Raw() <= 0 || !Round(std::log(m.ToDouble()), l)) return false;
  return FixedDecimal::TryAdd(r, l, out);
}

// (x^3-2*x)/(x^2+1)
[[gnu::noinline]] bool HandRational(FixedDecimal x, const Params&, FixedDecimal& out) {
  FixedDecimal cube, t, num, den;
  if (!Cube(x, cube)) return false;
  if (!FixedDecimal::TryMulLong(x, 2, t) || !FixedDecimal::TrySub(cube, t, num)) return false;
  if (!Square(x, den) || !FixedDecimal::TryAdd(den, One, den)) return false;
  if (den.Raw() == 0) return false;
  return Round(num.ToDouble() / den.ToDouble(), out);
}

// a*sin(k*x)+b
[[gnu::noinline]] bool HandVariables(FixedDecimal x, const Params& p, FixedDecimal& out) {
  FixedDecimal t, s;
  if (!FixedDecimal::TryMul(p.K, x, t)) return false;
  if (!Round(std::sin(t.ToDouble()), s)) return false;
  if (!FixedDecimal::TryMul(p.A, s, s)) return false;
  return FixedDecimal::TryAdd(s, p.B, out);
}

// hsin(x)/hcos(x): both need exp(x) and exp(-x) (-x the exact negation), each
// failing when it leaves the double range; they are computed once here.
[[gnu::noinline]] bool HandHyperbolic(FixedDecimal x, const Params&, FixedDecimal& out) {
  FixedDecimal neg, hs, hc;
  if (!FixedDecimal::TryNeg(x, neg)) return false;
  const double ep = std::exp(x.ToDouble());
  const double en = std::exp(neg.ToDouble());
  if (std::isinf(ep) || std::isinf(en)) return false;
  if (!Round((ep - en) / 2.0, hs) || !Round((ep + en) / 2.0, hc)) return false;
  if (hc.Raw() == 0) return false;
  return Round(hs.ToDouble() / hc.ToDouble(), out);
}

// x rounded to a whole number, halves to even, and false outside 32 bits. The
// library's rounding avoids data-dependent branches, which pays where ties
// come at random; on this sweep the remainders repeat with a short period, so
// branches are predicted and shorter: the practical limit takes them. (The
// evaluator's conversion through double is a sixth slower here.)
inline bool HandToLong(FixedDecimal x, int32_t& out) {
  int64_t q = x.Raw() / 10000;
  const int64_t rem = x.Raw() % 10000;
  if (rem > 5000 || (rem == 5000 && (q & 1) != 0)) {
    ++q;
  } else if (rem < -5000 || (rem == -5000 && (q & 1) != 0)) {
    --q;
  }
  if (q > INT32_MAX || q < INT32_MIN) return false;
  out = static_cast<int32_t>(q);
  return true;
}

// max(mod(x,3),fix(x)): mod rounds x to a 32-bit whole number (half to even)
// and takes the truncating remainder by 3, a constant the compiler divides by
// without a division.
[[gnu::noinline]] bool HandModFix(FixedDecimal x, const Params&, FixedDecimal& out) {
  int32_t ix;
  if (!HandToLong(x, ix)) return false;
  const FixedDecimal m = FixedDecimal::FromLong(ix % 3);
  const FixedDecimal f = x.Fix();
  out = m > f ? m : f;
  return true;
}

#ifdef CURVIX_HAVE_MUPARSER
// The evaluator's mod and fix in double, for muparser.
double MuMod(double a, double b) { return std::fmod(std::nearbyint(a), std::nearbyint(b)); }
double MuFix(double v) { return std::trunc(v); }
#endif

struct Formula {
  const char* Text;    // as the user types it
  HandFn Hand;
  const char* MuText;  // the same formula in muparser's vocabulary
};

const Formula Formulas[] = {
    {"x^2+3*x-1", HandQuadratic, "x^2+3*x-1"},
    {"sin(x)*cos(x)+x^2", HandSinCos, "sin(x)*cos(x)+x^2"},
    {"2.5*sin(0.5*x)", HandScaledSin, "2.5*sin(0.5*x)"},
    {"sqr(abs(x))+ln(x*x+1)", HandSqrLn, "sqrt(abs(x))+ln(x*x+1)"},
    {"(x^3-2*x)/(x^2+1)", HandRational, "(x^3-2*x)/(x^2+1)"},
    {"a*sin(k*x)+b", HandVariables, "a*sin(k*x)+b"},
    {"hsin(x)/hcos(x)", HandHyperbolic, "sinh(x)/cosh(x)"},
    {"max(mod(x,3),fix(x))", HandModFix, "max(mod(x,3),fix(x))"},
};

// Points off the sweep, checked but not timed: ties of the rounding, large
// magnitudes, and the edges where the formulas start to fail.
constexpr int64_t EdgeRaws[] = {
    0, 1, -1, 3, -3, 5, 12345, -12345,
    // round(pow(x, 2)) and round(x*x in double) differ here
    297543753, -297543753, 296762503,
    // x^3 just inside and beyond the range
    970000, -1000000,
    // hsin and hcos: 30 fits, 40 is out of range, at 710 exp overflows
    300000, 400000, -400000, 7100000, -7100000,
    // mod: the 32-bit limits after rounding half to even
    21474836465000, 21474836475000, -21474836485000, -21474836495000,
    // squares out of range
    310000000000, -310000000000,
    std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
    std::numeric_limits<int64_t>::min() + 1,
};

struct Sweep {
  std::vector<FixedDecimal> Fixed;
  std::vector<double> Double;  // the same values, for muparser
};

// One formula, compiled for each contestant.
struct Case {
  const Formula* F = nullptr;
  clsExpression Expr;
#ifdef CURVIX_HAVE_MUPARSER
  mu::Parser Mu;
  double MuX = 0;
  double MuA = VarA.ToDouble(), MuK = VarK.ToDouble(), MuB = VarB.ToDouble();
#endif
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "bench_eval: %s\n", message.c_str());
  std::exit(EXIT_FAILURE);
}

// Exact, all four decimals.
std::string Show(FixedDecimal v) {
  const int64_t r = v.Raw();
  const uint64_t m = r < 0 ? 0 - static_cast<uint64_t>(r) : static_cast<uint64_t>(r);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%llu.%04llu", r < 0 ? "-" : "",
                static_cast<unsigned long long>(m / 10000),
                static_cast<unsigned long long>(m % 10000));
  return buf;
}

void Compile(Case& c, clsVariablesCollection& variables) {
  c.Expr.Expression = c.F->Text;
  c.Expr.Variables = &variables;
  if (c.Expr.Build()) Fail(std::string("syntax error in ") + c.F->Text);
#ifdef CURVIX_HAVE_MUPARSER
  try {
    c.Mu.DefineVar("x", &c.MuX);
    c.Mu.DefineVar("a", &c.MuA);
    c.Mu.DefineVar("k", &c.MuK);
    c.Mu.DefineVar("b", &c.MuB);
    c.Mu.DefineFun("mod", MuMod);
    c.Mu.DefineFun("fix", MuFix);
    c.Mu.SetExpr(c.F->MuText);
    c.Mu.Eval();  // parses once; later calls run the bytecode
  } catch (const mu::Parser::exception_type& e) {
    Fail(std::string("muparser rejects ") + c.F->MuText + ": " + e.GetMsg());
  }
#endif
}

// Not timed: EvalFn and the hand-written function must give the same status
// and, where they succeed, the same value.
void CheckHand(const Case& c, FixedDecimal x, const Params& params) {
  int32_t status = -1;
  const FixedDecimal e = c.Expr.EvalFn(x, status);
  FixedDecimal h;
  const bool ok = c.F->Hand(x, params, h);
  if ((status == 0) != ok || (ok && e != h)) {
    Fail(std::string(c.F->Text) + " at x=" + Show(x) + ": EvalFn " + Show(e) + " (status " +
         std::to_string(status) + "), hand-written " + (ok ? Show(h) : "failed"));
  }
}

// Not timed: the contestants must agree on every x of the sweep, where every
// formula is defined, and EvalFn and the hand-written function on the edges.
void CheckAgreement(Case& c, const Sweep& sweep, const Params& params) {
  for (int64_t raw : EdgeRaws) CheckHand(c, FixedDecimal::FromRaw(raw), params);
  std::vector<FixedDecimal> values(sweep.Fixed.size());
  std::vector<int32_t> statuses(sweep.Fixed.size());
  c.Expr.EvalBlock(sweep.Fixed.data(), static_cast<int64_t>(sweep.Fixed.size()), values.data(),
                   statuses.data());
  for (size_t i = 0; i < sweep.Fixed.size(); ++i) {
    int32_t status = -1;
    const FixedDecimal e = c.Expr.EvalFn(sweep.Fixed[i], status);
    if (status != statuses[i] || e != values[i]) {
      Fail(std::string(c.F->Text) + " at x=" + Show(sweep.Fixed[i]) + ": EvalFn " + Show(e) +
           ", EvalBlock " + Show(values[i]));
    }
  }
  for (size_t i = 0; i < sweep.Fixed.size(); ++i) {
    const FixedDecimal x = sweep.Fixed[i];
    FixedDecimal h;
    if (!c.F->Hand(x, params, h)) Fail(std::string(c.F->Text) + " fails at x=" + Show(x));
    CheckHand(c, x, params);
#ifdef CURVIX_HAVE_MUPARSER
    c.MuX = sweep.Double[i];
    const double m = c.Mu.Eval();
    // FixedDecimal rounds at every step; a few ten-thousandths apart is the
    // same formula, anything more is a wrong translation.
    if (!(std::fabs(m - h.ToDouble()) <= 1e-3 + 1e-6 * std::fabs(m))) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.6f", m);
      Fail(std::string(c.F->MuText) + " at x=" + Show(x) + ": muparser " + buf +
           ", hand-written " + Show(h));
    }
#endif
  }
}

// The time of one evaluation (CPU time), printed as ns. A counter rather than
// items processed: a rate would turn the "min" statistic into the slowest run.
void Report(benchmark::State& state) {
  const auto evaluations = static_cast<int64_t>(state.iterations()) * SweepPoints;
  state.counters["per_eval"] = benchmark::Counter(
      static_cast<double>(evaluations),
      static_cast<benchmark::Counter::Flags>(benchmark::Counter::kIsRate |
                                             benchmark::Counter::kInvert));
}

void BenchEvalFn(benchmark::State& state, const Case* c, const Sweep* sweep) {
  for (auto _ : state) {
    for (const FixedDecimal& x : sweep->Fixed) {
      int32_t status;
      const FixedDecimal v = c->Expr.EvalFn(x, status);
      const int32_t failed = status;
      benchmark::DoNotOptimize(v);
      benchmark::DoNotOptimize(failed);
    }
  }
  Report(state);
}

void BenchHand(benchmark::State& state, HandFn hand, const Params* params, const Sweep* sweep) {
  for (auto _ : state) {
    for (const FixedDecimal& x : sweep->Fixed) {
      FixedDecimal out;
      const int32_t status = hand(x, *params, out) ? 0 : 1;
      const FixedDecimal v = out;
      benchmark::DoNotOptimize(v);
      benchmark::DoNotOptimize(status);
    }
  }
  Report(state);
}

// The same sweep a block at a time, as sampling and the tools' scans run it.
void BenchBlock(benchmark::State& state, const Case* c, const Sweep* sweep) {
  std::vector<FixedDecimal> values(sweep->Fixed.size());
  std::vector<int32_t> statuses(sweep->Fixed.size());
  for (auto _ : state) {
    c->Expr.EvalBlock(sweep->Fixed.data(), static_cast<int64_t>(sweep->Fixed.size()),
                      values.data(), statuses.data());
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(statuses.data());
    benchmark::ClobberMemory();
  }
  Report(state);
}

// Derivatives of typical formulas, as a derivative graph is drawn from them.
const char* const DerivedFormulas[] = {"sin(x)*cos(x)+x^2", "(x^3-2*x)/(x^2+1)", "a*sin(k*x)+b",
                                       "x^2*exp(-x/4)"};

struct Derived {
  const char* Formula;
  int Order;
  clsExpression Function;  // the formula
  clsExpression Expr;      // its derivative of Order (the formula for 0)
};

void DeriveOrFail(Derived& d, clsVariablesCollection& variables) {
  d.Function.Expression = d.Formula;
  d.Function.Variables = &variables;
  if (d.Function.Build()) Fail(std::string("syntax error in ") + d.Formula);
  d.Expr.Variables = &variables;
  d.Expr.Expression = d.Formula;
  if (d.Order > 0) {
    if (const auto refused = curvix::DeriveFunction(d.Function, d.Order, d.Expr.Expression)) {
      Fail(std::string("no derivative of ") + d.Formula + ": " + refused->Text);
    }
  }
  if (d.Expr.Build()) Fail("the derivative " + d.Expr.Expression + " does not compile");
}

void BenchDerivativeBlock(benchmark::State& state, const Derived* d, const Sweep* sweep) {
  std::vector<FixedDecimal> values(sweep->Fixed.size());
  std::vector<int32_t> statuses(sweep->Fixed.size());
  for (auto _ : state) {
    d->Expr.EvalBlock(sweep->Fixed.data(), static_cast<int64_t>(sweep->Fixed.size()),
                      values.data(), statuses.data());
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(statuses.data());
    benchmark::ClobberMemory();
  }
  Report(state);
}

// Writing the derivative's text, once per iteration.
void BenchDerive(benchmark::State& state, const Derived* d) {
  std::string text;
  for (auto _ : state) {
    benchmark::DoNotOptimize(curvix::DeriveFunction(d->Function, d->Order, text));
    benchmark::DoNotOptimize(text.data());
  }
}

// A graph over the sweep's range by a hundredth of its step, long enough that
// what a sampling costs once (the store, the memory check) does not hide what
// it costs per sample.
constexpr int64_t GraphStepRaw = SweepStepRaw / 100;

FixedDecimal GraphMin() { return FixedDecimal::FromRaw(SweepStartRaw); }
FixedDecimal GraphMax() {
  return FixedDecimal::FromRaw(SweepStartRaw + SweepStepRaw * (SweepPoints - 1));
}
int64_t GraphPoints() { return (GraphMax().Raw() - GraphMin().Raw()) / GraphStepRaw + 1; }

// The time of one sample of the graph, as Report does for the sweep.
void ReportGraph(benchmark::State& state) {
  const auto samples = static_cast<int64_t>(state.iterations()) * GraphPoints();
  state.counters["per_eval"] = benchmark::Counter(
      static_cast<double>(samples),
      static_cast<benchmark::Counter::Flags>(benchmark::Counter::kIsRate |
                                             benchmark::Counter::kInvert));
}

// EvalBlock over the graph's x values: what its sampling evaluates.
void BenchGraphBlock(benchmark::State& state, const Case* c) {
  std::vector<FixedDecimal> xs;
  for (int64_t raw = GraphMin().Raw(); raw <= GraphMax().Raw(); raw += GraphStepRaw) {
    xs.push_back(FixedDecimal::FromRaw(raw));
  }
  std::vector<FixedDecimal> values(xs.size());
  std::vector<int32_t> statuses(xs.size());
  for (auto _ : state) {
    c->Expr.EvalBlock(xs.data(), static_cast<int64_t>(xs.size()), values.data(),
                      statuses.data());
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(statuses.data());
    benchmark::ClobberMemory();
  }
  ReportGraph(state);
}

// The graph's sampling: GraphsEval on one thread, store and summary included.
void BenchSampling(benchmark::State& state, const Case* c) {
  DocumentModel doc;
  doc.SetSamplingThreads(1);
  doc.AppendVariable("a", VarA);
  doc.AppendVariable("k", VarK);
  doc.AppendVariable("b", VarB);
  GraphProperties values = DocumentModel::NewGraphProperties();
  values.Function = c->F->Text;
  values.Min = GraphMin();
  values.Max = GraphMax();
  values.Precision = FixedDecimal::FromRaw(GraphStepRaw);
  if (doc.AppendGraph(values) != 1 || doc.GraphsBuild(1)) {
    Fail(std::string("syntax error in ") + c->F->Text);
  }
  const clsGraph& g = doc.Graphs().Item(1);
  for (auto _ : state) {
    if (!doc.GraphsEval(1)) Fail("sampling failed");
    benchmark::DoNotOptimize(doc.GraphValues(1));
  }
  if (g.ValuesCount != GraphPoints()) Fail("sampling made " + std::to_string(g.ValuesCount));
  ReportGraph(state);
}

#ifdef CURVIX_HAVE_MUPARSER
void BenchMuParser(benchmark::State& state, Case* c, const Sweep* sweep) {
  for (auto _ : state) {
    for (double x : sweep->Double) {
      c->MuX = x;
      const double v = c->Mu.Eval();
      benchmark::DoNotOptimize(v);
    }
  }
  Report(state);
}
#endif

// The contestants' columns in the summary, in this order; a benchmark named
// BM_<contestant>/<formula> fills one cell.
// GraphBlock and Sampling time a graph's samples rather than the sweep.
const char* const Contestants[] = {"EvalFn",   "Block",      "Hand",
                                   "MuParser", "GraphBlock", "Sampling"};
constexpr size_t EvalFnColumn = 0, BlockColumn = 1, HandColumn = 2, GraphBlockColumn = 4,
                 SamplingColumn = 5;

// The console's rows as usual, then one table of the figures to compare:
// for each formula the time of one evaluation by each contestant (the
// fastest repetition, or the single run without repetitions) and EvalFn's
// time over the hand-written one's, the evaluator's distance from the limit.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}

  // Gives the formula its row, so the rows follow the table of formulas
  // rather than the random order of the runs.
  void AddFormula(const std::string& formula) { Row(formula); }

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) Collect(run);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    Print();
  }

 private:
  struct Cell {
    double Ns = 0;
    int Rank = 0;  // 2 for the "min" statistic, 1 for a single run, 0 empty
  };

  void Collect(const Run& run) {
    const auto counter = run.counters.find("per_eval");
    if (run.error_occurred || counter == run.counters.end()) return;
    int rank;
    if (run.run_type == Run::RT_Aggregate) {
      if (run.aggregate_name != "min") return;
      rank = 2;
    } else {
      rank = 1;
    }
    const std::string& name = run.run_name.function_name;
    const size_t slash = name.find('/');
    if (name.rfind("BM_", 0) != 0 || slash == std::string::npos) return;
    const std::string contestant = name.substr(3, slash - 3);
    const std::string formula = name.substr(slash + 1);
    for (size_t i = 0; i < std::size(Contestants); ++i) {
      if (contestant != Contestants[i]) continue;
      std::vector<Cell>& row = Row(formula);
      const double ns = counter->second.value * 1e9;  // seconds per evaluation
      if (rank > row[i].Rank || (rank == row[i].Rank && ns < row[i].Ns)) row[i] = {ns, rank};
    }
  }

  std::vector<Cell>& Row(const std::string& formula) {
    for (auto& [text, row] : rows_) {
      if (text == formula) return row;
    }
    rows_.emplace_back(formula, std::vector<Cell>(std::size(Contestants)));
    return rows_.back().second;
  }

  void Print() {
    if (rows_.empty()) return;
    std::string text = "\nOne evaluation in ns (fastest repetition)\n";
    Append(text, "%-24s", "formula");
    for (const char* c : Contestants) Append(text, " %10s", c);
    for (const char* ratio : {"EvalFn/Hand", "Block/Hand", "Sampling/GraphBlock"}) {
      Append(text, " %15s", ratio);
    }
    text += "\n";
    for (const auto& [formula, row] : rows_) {
      if (std::none_of(row.begin(), row.end(), [](const Cell& c) { return c.Rank > 0; })) {
        continue;  // filtered out
      }
      Append(text, "%-24s", formula.c_str());
      for (const Cell& cell : row) {
        if (cell.Rank > 0) {
          Append(text, " %10.2f", cell.Ns);
        } else {
          Append(text, " %10s", "-");
        }
      }
      const std::pair<size_t, size_t> ratios[] = {
          {EvalFnColumn, HandColumn}, {BlockColumn, HandColumn}, {SamplingColumn, GraphBlockColumn}};
      for (const auto& [over, under] : ratios) {
        if (row[over].Rank > 0 && row[under].Rank > 0 && row[under].Ns > 0) {
          Append(text, " %14.2fx", row[over].Ns / row[under].Ns);
        } else {
          Append(text, " %15s", "-");
        }
      }
      text += "\n";
    }
    GetOutputStream() << text << std::flush;
  }

  template <typename... A>
  static void Append(std::string& text, const char* format, A... values) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, values...);
    text += buf;
  }

  std::vector<std::pair<std::string, std::vector<Cell>>> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  // This machine's neighbours come and go: many short repetitions in random
  // order, and the fastest of each, compare the contestants under the same
  // conditions. Flags given on the command line come later and win.
  // The summary table follows the console's rows; another format asked for
  // on the command line is left as the library writes it.
  bool console = true;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag.rfind("--benchmark_format=", 0) == 0) console = flag == "--benchmark_format=console";
  }
  std::vector<char*> args{argv[0]};
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char repetitions[] = "--benchmark_repetitions=40";
  char minTime[] = "--benchmark_min_time=0.05";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  for (char* flag : {interleave, repetitions, minTime, aggregates}) args.push_back(flag);
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  argv = args.data();
  argc = count;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  Sweep sweep;
  for (int i = 0; i < SweepPoints; ++i) {
    const FixedDecimal x = FixedDecimal::FromRaw(SweepStartRaw + SweepStepRaw * i);
    sweep.Fixed.push_back(x);
    sweep.Double.push_back(x.ToDouble());
  }

  clsVariablesCollection variables;
  variables.Add("a", VarA);
  variables.Add("k", VarK);
  variables.Add("b", VarB);
  const Params params{VarA, VarK, VarB};

  std::vector<std::unique_ptr<Case>> cases;
  for (const Formula& f : Formulas) {
    auto c = std::make_unique<Case>();
    c->F = &f;
    Compile(*c, variables);
    CheckAgreement(*c, sweep, params);
    cases.push_back(std::move(c));
  }

  // With repetitions, the fastest one is the least disturbed by other work on
  // the machine: report it next to the mean and the median.
  auto setup = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", [](const std::vector<double>& v) {
      return *std::min_element(v.begin(), v.end());
    });
  };
  for (const auto& c : cases) {
    const std::string text = c->F->Text;
    setup(benchmark::RegisterBenchmark(("BM_EvalFn/" + text).c_str(), BenchEvalFn, c.get(),
                                       &sweep));
    setup(benchmark::RegisterBenchmark(("BM_Block/" + text).c_str(), BenchBlock, c.get(),
                                       &sweep));
    setup(benchmark::RegisterBenchmark(("BM_Hand/" + text).c_str(), BenchHand, c->F->Hand,
                                       &params, &sweep));
#ifdef CURVIX_HAVE_MUPARSER
    setup(benchmark::RegisterBenchmark(("BM_MuParser/" + text).c_str(), BenchMuParser, c.get(),
                                       &sweep));
#endif
    setup(benchmark::RegisterBenchmark(("BM_GraphBlock/" + text).c_str(), BenchGraphBlock,
                                       c.get()));
    setup(benchmark::RegisterBenchmark(("BM_Sampling/" + text).c_str(), BenchSampling, c.get()));
  }

  std::vector<std::unique_ptr<Derived>> derived;
  for (const char* formula : DerivedFormulas) {
    for (int order = 0; order <= 2; ++order) {
      auto d = std::make_unique<Derived>();
      d->Formula = formula;
      d->Order = order;
      DeriveOrFail(*d, variables);
      const std::string name = std::string(formula) + "/order:" + std::to_string(order);
      setup(benchmark::RegisterBenchmark(("BM_Derivative/" + name).c_str(), BenchDerivativeBlock,
                                         d.get(), &sweep));
      if (order > 0) {
        setup(benchmark::RegisterBenchmark(("BM_Derive/" + name).c_str(), BenchDerive, d.get()));
      }
      derived.push_back(std::move(d));
    }
  }

  if (console) {
    SummaryReporter reporter(isatty(fileno(stdout)) != 0 ? benchmark::ConsoleReporter::OO_Color
                                                         : benchmark::ConsoleReporter::OO_None);
    for (const Formula& f : Formulas) reporter.AddFormula(f.Text);
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
