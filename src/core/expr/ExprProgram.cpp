#include "expr/ExprProgram.h"

#include <array>
#include <cmath>
#include <utility>

#include "expr/EvalMath.h"
#include "expr/FunctionTable.h"
#include "expr/HotInline.h"
#include "expr/modEval.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {
namespace {

using Node = ExprProgram::Node;
using Context = ExprProgram::Context;
using NodeFn = ExprProgram::NodeFn;
using Result = ExprProgram::Result;

inline Result Ok(FixedDecimal v) { return {v.Raw(), EvalFailure::None}; }
inline Result Of(EvalFailure f, FixedDecimal v) { return {v.Raw(), f}; }
inline Result Failed(EvalFailure f) { return {0, f}; }

// Where an operand comes from.
enum Src : uint8_t { SrcNode, SrcX, SrcConst, SrcVar, SrcCount };

// Two-operand operations.
enum BinaryOp : uint8_t {
  BAdd, BSub, BMul, BMulK, BDiv, BPow, BPow2, BPow3, BMin, BMax, BMod, BModBy, BLog, BCount
};
// One-operand operations: negation, factorial, then one per one-argument function.
enum UnaryOp : uint8_t { UNeg, UFact, UFn };
constexpr int OneArgFunctions = static_cast<int>(Fn::Min);  // the two-argument ones come last
constexpr int UCount = UFn + OneArgFunctions;

// round(pow(a, n)) for n = 2 or 3 without the library's pow where the exact
// power decides it: the exact value of a^n in ten-thousandths is
// k^n / 10^(4(n-1)) for a = k / 10^4. The double computation (a's conversion,
// a power within an ulp, the scaling by 10^4) stays within a few ulps of it;
// when the exact fraction lies farther than that from one half, both round to
// the same whole number. Otherwise, or when the power is large, false: the
// caller takes the double path.
CURVIX_HOT_INLINE bool ExactSmallPower(FixedDecimal a, int n, FixedDecimal& out) {
  const int64_t k = a.Raw();
  int64_t p, scale;
  int boundShift;
  if (n == 2) {
    if (k > 3000000000LL || k < -3000000000LL) return false;  // |x| <= 300000
    p = k * k;                                                // below 2^63
    scale = 10000;
    boundShift = 34;
  } else {
    if (k > 100000000 || k < -100000000) return false;  // |x| <= 10000, so k*k fits
    if (__builtin_mul_overflow(k * k, k, &p)) return false;
    scale = 100000000;
    boundShift = 21;
  }
  int64_t q = p / scale, r = p % scale;
  const bool negative = r < 0;
  if (negative) r = -r;
  // The distance of the fraction from one half, in units of 1/(2·scale),
  // must beat a bound on the double path's error: 16 ulps of the value plus
  // 10^-12, which is below (|q| + 1)·2^-boundShift + 2·10^-4 in those units
  // (2·scale·16·2^-53 is below 2^-34 for 10^4 and below 2^-21 for 10^8).
  const int64_t margin = r * 2 > scale ? r * 2 - scale : scale - r * 2;
  if (margin < ((q < 0 ? -q : q) >> boundShift) + 2) return false;
  if (r * 2 > scale) q += negative ? -1 : 1;
  out = FixedDecimal::FromRaw(q);
  return true;
}

// mod by a constant divisor d: the remainder of a 32-bit dividend by |d|
// through a reciprocal made once, m = floor((2^64 - 1) / |d|) + 1, instead of
// a hardware division at every evaluation. m·a modulo 2^64 is the fraction
// a / |d| in 64 bits, and that times |d| has the remainder as its top 32 bits;
// 64 bits of fraction are exact for every 32-bit dividend and divisor (this is
// Lemire, Kaser and Kurz's direct remainder). The result takes the dividend's
// sign, as the truncating remainder does; |d| = 1 gives m = 0 and remainder 0,
// which also covers the smallest integer by -1.
CURVIX_HOT_INLINE uint64_t RemainderMagic(uint32_t divisor) { return UINT64_MAX / divisor + 1; }

CURVIX_HOT_INLINE int32_t RemainderBy(int32_t a, uint32_t divisor, uint64_t magic) {
  const uint32_t magnitude = a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
  const uint64_t fraction = magic * magnitude;
  const auto r = static_cast<int32_t>((static_cast<UInt128>(fraction) * divisor) >> 64);
  return a < 0 ? -r : r;
}

// A constant factor c = n / 2^k in lowest terms (k at most 4: 0.5, 2.5,
// 0.0625, any whole number): the product v·c rounded to ten-thousandths is
// v·n / 2^k rounded, a shift instead of a division by 10^4. False when v·n
// overflows; the caller then takes the full product, which decides.
CURVIX_HOT_INLINE bool MulByBinaryFraction(int64_t v, int64_t n, uint32_t k, int64_t& out) {
  int64_t p;
  if (__builtin_mul_overflow(v, n, &p)) return false;
  if (k == 0) {
    out = p;
    return true;
  }
  // With q = floor(p / 2^k): adding one half less one, plus 1 when q is odd,
  // carries into the next whole number exactly when the remainder is above
  // one half, or is one half and q odd. (At most 2^3 is added; the top few
  // values take the full product instead.)
  if (p > INT64_MAX - 16) return false;
  out = (p + ((int64_t{1} << (k - 1)) - 1) + ((p >> k) & 1)) >> k;
  return true;
}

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
CURVIX_HOT_INLINE Result Fetch(const Node* child, FixedDecimal constant, int32_t variable, const Context& ctx,
                               int64_t x) {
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

template <uint8_t Op>
CURVIX_HOT_INLINE EvalFailure ApplyBinary(FixedDecimal a, FixedDecimal b, FixedDecimal& r) {
  using namespace evalmath;
  if constexpr (Op == BAdd) return Add(a, b, r);
  if constexpr (Op == BSub) return Sub(a, b, r);
  if constexpr (Op == BMul || Op == BMulK) return Mul(a, b, r);
  if constexpr (Op == BDiv) return Div(a, b, r);
  if constexpr (Op == BPow) return Pow(a, b, r);
  if constexpr (Op == BPow2) return ExactSmallPower(a, 2, r) ? EvalFailure::None : Pow(a, b, r);
  if constexpr (Op == BPow3) return ExactSmallPower(a, 3, r) ? EvalFailure::None : Pow(a, b, r);
  if constexpr (Op == BMin) return r = MinValue(a, b), EvalFailure::None;
  if constexpr (Op == BMax) return r = MaxValue(a, b), EvalFailure::None;
  if constexpr (Op == BMod || Op == BModBy) return Mod(a, b, r);
  if constexpr (Op == BLog) return Log(a, b, r);
}

template <uint8_t Op>
CURVIX_HOT_INLINE EvalFailure ApplyUnary(FixedDecimal v, FixedDecimal& r) {
  using namespace evalmath;
  if constexpr (Op == UNeg) return Neg(v, r);
  if constexpr (Op == UFact) return Factorial(v, r);
  if constexpr (Op >= UFn) {
    constexpr Fn f = static_cast<Fn>(Op - UFn);
    // The common functions inline; the rest through the shared table.
    if constexpr (f == Fn::Sin) return Round(std::sin(dbl(v)), r);
    if constexpr (f == Fn::Cos) return Round(std::cos(dbl(v)), r);
    if constexpr (f == Fn::Tan) return Round(std::tan(dbl(v)), r);
    if constexpr (f == Fn::Atn) return Round(std::atan(dbl(v)), r);
    if constexpr (f == Fn::Abs) return v.TryAbs(r) ? EvalFailure::None : EvalFailure::Overflow;
    if constexpr (f == Fn::Fix) return r = v.Fix(), EvalFailure::None;
    if constexpr (f == Fn::Int) return v.TryInt(r) ? EvalFailure::None : EvalFailure::Overflow;
    if constexpr (f == Fn::Sgn) return r = FixedDecimal::FromLong(v.Sgn()), EvalFailure::None;
    if constexpr (f == Fn::Sqr) {
      return v.Raw() < 0 ? EvalFailure::Domain : Round(std::sqrt(dbl(v)), r);
    }
    if constexpr (f == Fn::Ln) return v.Raw() <= 0 ? EvalFailure::Domain : Round(std::log(dbl(v)), r);
    if constexpr (f != Fn::Sin && f != Fn::Cos && f != Fn::Tan && f != Fn::Atn && f != Fn::Abs &&
                  f != Fn::Fix && f != Fn::Int && f != Fn::Sgn && f != Fn::Sqr && f != Fn::Ln) {
      return Apply1(f, v, r);
    }
  }
}

// factor · v for a constant factor = numerator / 2^shift: by the shift where
// it fits, as the full product otherwise (the same value either way).
CURVIX_HOT_INLINE EvalFailure MulConstant(FixedDecimal factor, FixedDecimal v, int64_t numerator,
                                          uint32_t shift, FixedDecimal& r) {
  int64_t product;
  if (MulByBinaryFraction(v.Raw(), numerator, shift, product)) {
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

// The left operand is always evaluated before the right one.
template <uint8_t Op, uint8_t SL, uint8_t SR>
Result EvalBinary(const Node& n, const Context& ctx, int64_t x) {
  const Result a = Fetch<SL>(n.L, n.CL, n.VL, ctx, x);
  if (a.Fail != EvalFailure::None) return a;
  if constexpr (Op == BModBy) {
    // The divisor is a constant whole number in range and not 0, so only
    // the dividend can fail.
    int32_t ia;
    if (!FixedDecimal::FromRaw(a.Raw).TryToLong(ia)) return Failed(EvalFailure::Overflow);
    return Ok(FixedDecimal::FromLong(RemainderBy(ia, n.Divisor, n.Magic)));
  }
  const Result b = Fetch<SR>(n.R, n.CR, n.VR, ctx, x);
  if (b.Fail != EvalFailure::None) return b;
  FixedDecimal r;
  const EvalFailure f = NodeBinary<Op>(n, SL == SrcConst, FixedDecimal::FromRaw(a.Raw),
                                       FixedDecimal::FromRaw(b.Raw), r);
  return Of(f, r);
}

// The hyperbolic functions built on exp(v) and exp(-v), with the pair shared
// between the calls of one evaluation on the same argument.
template <Fn F>
constexpr bool IsExpBased =
    F == Fn::HSin || F == Fn::HCos || F == Fn::HTan || F == Fn::HSec || F == Fn::HCosec ||
    F == Fn::HCotan;

template <Fn F>
CURVIX_HOT_INLINE EvalFailure Hyperbolic(FixedDecimal v, const Context& ctx, FixedDecimal& r) {
  using namespace evalmath;
  if constexpr (F == Fn::HCosec || F == Fn::HCotan) {
    if (v.Raw() == 0) return EvalFailure::DivisionByZero;
  }
  if (!ctx.HasExp || ctx.ExpArg != v.Raw()) {
    FixedDecimal neg;
    if (!FixedDecimal::TryNeg(v, neg)) return EvalFailure::Overflow;
    const double ep = std::exp(dbl(v)), en = std::exp(dbl(neg));
    // exp beyond the double range fails, whichever function uses it.
    if (std::isinf(ep) || std::isinf(en)) return EvalFailure::Overflow;
    ctx.HasExp = true;
    ctx.ExpArg = v.Raw();
    ctx.ExpPos = ep;
    ctx.ExpNeg = en;
  }
  const double ep = ctx.ExpPos, en = ctx.ExpNeg;
  if constexpr (F == Fn::HSin) return Round((ep - en) / 2.0, r);
  if constexpr (F == Fn::HCos) return Round((ep + en) / 2.0, r);
  if constexpr (F == Fn::HTan) return Round((ep - en) / (en + ep), r);
  if constexpr (F == Fn::HSec) return Round(2.0 / (en + ep), r);
  if constexpr (F == Fn::HCosec) return Round(2.0 / (ep - en), r);
  if constexpr (F == Fn::HCotan) return Round((ep + en) / (ep - en), r);
}

// sin and cos of one argument from one sincos, which gives exactly the values
// the two would give apart.
template <Fn F>
CURVIX_HOT_INLINE EvalFailure SharedTrig(FixedDecimal v, const Context& ctx, FixedDecimal& r) {
  if (!ctx.HasTrig || ctx.TrigArg != v.Raw()) {
    ::sincos(evalmath::dbl(v), &ctx.Sin, &ctx.Cos);
    ctx.HasTrig = true;
    ctx.TrigArg = v.Raw();
  }
  return evalmath::Round(F == Fn::Sin ? ctx.Sin : ctx.Cos, r);
}

template <uint8_t Op, uint8_t S>
Result EvalUnary(const Node& n, const Context& ctx, int64_t x) {
  const Result arg = Fetch<S>(n.R, n.CR, n.VR, ctx, x);
  if (arg.Fail != EvalFailure::None) return arg;
  const FixedDecimal v = FixedDecimal::FromRaw(arg.Raw);
  FixedDecimal r;
  EvalFailure f;
  if constexpr (Op >= UFn && IsExpBased<static_cast<Fn>(Op - UFn)>) {
    f = Hyperbolic<static_cast<Fn>(Op - UFn)>(v, ctx, r);
  } else if constexpr (Op == UFn + static_cast<int>(Fn::Sin) ||
                       Op == UFn + static_cast<int>(Fn::Cos)) {
    f = n.Aux != 0 ? SharedTrig<static_cast<Fn>(Op - UFn)>(v, ctx, r) : ApplyUnary<Op>(v, r);
  } else {
    f = ApplyUnary<Op>(v, r);
  }
  return Of(f, r);
}

template <uint8_t S>
Result EvalLeaf(const Node& n, const Context& ctx, int64_t x) {
  return Fetch<S>(n.R, n.CR, n.VR, ctx, x);
}

Result EvalFail(const Node& n, const Context&, int64_t) { return Failed(static_cast<EvalFailure>(n.Aux)); }

// Tables of the instantiations: [operation][left source][right source].
template <uint8_t Op, size_t... I>
constexpr std::array<NodeFn, SrcCount * SrcCount> BinaryRow(std::index_sequence<I...>) {
  return {&EvalBinary<Op, static_cast<uint8_t>(I / SrcCount), static_cast<uint8_t>(I % SrcCount)>...};
}
template <size_t... Op>
constexpr auto MakeBinaryTable(std::index_sequence<Op...>) {
  return std::array<std::array<NodeFn, SrcCount * SrcCount>, sizeof...(Op)>{
      BinaryRow<static_cast<uint8_t>(Op)>(std::make_index_sequence<SrcCount * SrcCount>{})...};
}
template <uint8_t Op, size_t... I>
constexpr std::array<NodeFn, SrcCount> UnaryRow(std::index_sequence<I...>) {
  return {&EvalUnary<Op, static_cast<uint8_t>(I)>...};
}
template <size_t... Op>
constexpr auto MakeUnaryTable(std::index_sequence<Op...>) {
  return std::array<std::array<NodeFn, SrcCount>, sizeof...(Op)>{
      UnaryRow<static_cast<uint8_t>(Op)>(std::make_index_sequence<SrcCount>{})...};
}

constexpr auto binaryTable = MakeBinaryTable(std::make_index_sequence<BCount>{});
constexpr auto unaryTable = MakeUnaryTable(std::make_index_sequence<UCount>{});
constexpr std::array<NodeFn, SrcCount> leafTable{&EvalLeaf<SrcNode>, &EvalLeaf<SrcX>,
                                                 &EvalLeaf<SrcConst>, &EvalLeaf<SrcVar>};

// A common function of an operation on two leaves, such as sin(k*x), in one
// call: the inner operands are read in place and never fail.
constexpr std::array<Fn, 7> fusedFunctions{Fn::Sin, Fn::Cos, Fn::Tan, Fn::Atn,
                                           Fn::Sqr, Fn::Ln,  Fn::Abs};
constexpr std::array<uint8_t, 5> fusedOperations{BAdd, BSub, BMul, BDiv, BMulK};
constexpr int LeafSources = SrcCount - 1;  // x, a constant, a variable

template <uint8_t UOp, uint8_t BOp, uint8_t SL, uint8_t SR>
Result EvalUnaryOfBinary(const Node& n, const Context& ctx, int64_t x) {
  const Result a = Fetch<SL>(nullptr, n.CL, n.VL, ctx, x);
  const Result b = Fetch<SR>(nullptr, n.CR, n.VR, ctx, x);
  FixedDecimal inner;
  EvalFailure f = NodeBinary<BOp>(n, SL == SrcConst, FixedDecimal::FromRaw(a.Raw),
                                  FixedDecimal::FromRaw(b.Raw), inner);
  if (f != EvalFailure::None) return Failed(f);
  FixedDecimal r;
  f = ApplyUnary<UOp>(inner, r);
  return Of(f, r);
}

template <size_t F, size_t B, size_t... I>
constexpr std::array<NodeFn, LeafSources * LeafSources> FusedRow(std::index_sequence<I...>) {
  return {&EvalUnaryOfBinary<static_cast<uint8_t>(UFn + static_cast<int>(fusedFunctions[F])),
                             fusedOperations[B], static_cast<uint8_t>(1 + I / LeafSources),
                             static_cast<uint8_t>(1 + I % LeafSources)>...};
}
template <size_t F, size_t... B>
constexpr auto FusedByOperation(std::index_sequence<B...>) {
  return std::array<std::array<NodeFn, LeafSources * LeafSources>, sizeof...(B)>{
      FusedRow<F, B>(std::make_index_sequence<LeafSources * LeafSources>{})...};
}
template <size_t... F>
constexpr auto MakeFusedTable(std::index_sequence<F...>) {
  return std::array<decltype(FusedByOperation<0>(std::make_index_sequence<fusedOperations.size()>{})),
                    sizeof...(F)>{
      FusedByOperation<F>(std::make_index_sequence<fusedOperations.size()>{})...};
}
constexpr auto fusedTable = MakeFusedTable(std::make_index_sequence<fusedFunctions.size()>{});

// A wave, a·f(k·x) + b and its relatives, the usual shape of a plotted
// oscillation, in one call instead of three: f is sin or cos, its argument a
// leaf or an operation on two leaves, then a product with the amplitude leaf
// and a sum or difference with the offset leaf, as the tree orders them.
// Leaves cannot fail, so reading them in one place keeps every failure and
// its order.
enum WaveArgument : uint8_t { WLeaf, WAdd, WSub, WMul, WMulK, WDiv, WArgumentCount };
enum WaveEnd : uint8_t { EMul, EMulAdd, EMulSub, EMulSubFrom, EAdd, ESub, ESubFrom, EEndCount };

CURVIX_HOT_INLINE FixedDecimal ReadLeaf(const ExprProgram::Leaf& leaf, const Context& ctx,
                                        int64_t x) {
  if (leaf.Src == SrcX) return FixedDecimal::FromRaw(x);
  if (leaf.Src == SrcConst) return leaf.Constant;
  return Variable(ctx, leaf.Variable);
}

template <Fn F, uint8_t A, uint8_t End>
Result EvalWave(const Node& n, const Context& ctx, int64_t x) {
  const ExprProgram::WaveParts& w = *n.Wave;
  FixedDecimal arg;
  if constexpr (A == WLeaf) {
    arg = ReadLeaf(w.ArgumentR, ctx, x);
  } else {
    const FixedDecimal a = ReadLeaf(w.ArgumentL, ctx, x);
    const FixedDecimal b = ReadLeaf(w.ArgumentR, ctx, x);
    constexpr uint8_t op =
        A == WAdd ? BAdd : A == WSub ? BSub : A == WMul ? BMul : A == WMulK ? BMulK : BDiv;
    const EvalFailure f = NodeBinary<op>(n, w.ArgumentL.Src == SrcConst, a, b, arg);
    if (f != EvalFailure::None) return Failed(f);
  }
  FixedDecimal v;
  EvalFailure f = ApplyUnary<UFn + static_cast<int>(F)>(arg, v);
  if (f != EvalFailure::None) return Failed(f);
  if constexpr (End <= EMulSubFrom) {
    const FixedDecimal amplitude = ReadLeaf(w.Amplitude, ctx, x);
    f = w.AmplitudeIsFraction
            ? MulConstant(amplitude, v, w.AmplitudeNumerator, w.AmplitudeShift, v)
            : ApplyBinary<BMul>(amplitude, v, v);
    if (f != EvalFailure::None) return Failed(f);
  }
  if constexpr (End != EMul) {
    const FixedDecimal offset = ReadLeaf(w.Offset, ctx, x);
    if constexpr (End == EMulAdd || End == EAdd) f = ApplyBinary<BAdd>(v, offset, v);
    if constexpr (End == EMulSub || End == ESub) f = ApplyBinary<BSub>(v, offset, v);
    if constexpr (End == EMulSubFrom || End == ESubFrom) f = ApplyBinary<BSub>(offset, v, v);
    if (f != EvalFailure::None) return Failed(f);
  }
  return Ok(v);
}

template <Fn F, size_t... I>
constexpr std::array<NodeFn, size_t{WArgumentCount} * EEndCount> WaveRow(std::index_sequence<I...>) {
  return {&EvalWave<F, static_cast<uint8_t>(I / EEndCount), static_cast<uint8_t>(I % EEndCount)>...};
}
constexpr std::array waveTable{
    WaveRow<Fn::Sin>(std::make_index_sequence<size_t{WArgumentCount} * EEndCount>{}),
    WaveRow<Fn::Cos>(std::make_index_sequence<size_t{WArgumentCount} * EEndCount>{})};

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

// A constant factor as numerator / 2^shift in lowest terms, when its
// denominator is at most 2^4 (it divides 10^4, so only 2s and 5s can cancel).
bool BinaryFraction(FixedDecimal factor, int64_t& numerator, uint32_t& shift) {
  int64_t n = factor.Raw();
  int64_t denominator = FixedDecimal::Scale;
  for (int64_t f : {2, 5}) {
    while (denominator % f == 0 && n % f == 0) n /= f, denominator /= f;
  }
  if ((denominator & (denominator - 1)) != 0) return false;
  numerator = n;
  shift = static_cast<uint32_t>(__builtin_ctzll(static_cast<uint64_t>(denominator)));
  return true;
}

// A product with a constant on either side that is such a fraction: the
// node keeps the numerator and the shift.
bool SetConstantFactor(uint8_t srcL, FixedDecimal l, uint8_t srcR, FixedDecimal r, Node& node) {
  int64_t numerator;
  if ((srcL != SrcConst && srcR != SrcConst) ||
      !BinaryFraction(srcL == SrcConst ? l : r, numerator, node.Divisor)) {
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
  node.Fn = fusedTable[static_cast<size_t>(f)][static_cast<size_t>(b)]
                      [static_cast<size_t>((l.Src - 1) * LeafSources + (r.Src - 1))];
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
        BinaryFraction(w.Amplitude.Constant, w.AmplitudeNumerator, w.AmplitudeShift);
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
  node.Fn = waveTable[info->Id == Fn::Sin ? 0 : 1][kind * EEndCount + end];
  return true;
}

const ExprProgram::Node* ExprProgram::Emit(const std::vector<clsEvTreeNode>& nodes, int32_t n) {
  const clsEvTreeNode& tree = nodes[static_cast<size_t>(n - 1)];
  const std::string& v = tree.Value;
  Node node{nullptr, nullptr, nullptr, FixedDecimal{}, FixedDecimal{}, 0, 0, 0, 0, 0, nullptr};

  Operand leaf;
  if (LeafOperand(tree, leaf)) {
    node.Fn = leafTable[leaf.Src];
    node.CR = leaf.Constant;
    node.VR = leaf.Variable;
  } else if (IsNumberText(v)) {
    FixedDecimal value;
    node.Fn = &EvalFail;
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
      switch (f->Id) {
        case Fn::Min: binary = BMin; break;
        case Fn::Max: binary = BMax; break;
        case Fn::Mod: binary = BMod; break;
        case Fn::Log: binary = BLog; break;
        default: unary = UFn + static_cast<int>(f->Id); break;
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
        node.Magic = RemainderMagic(node.Divisor);
      }
      node.Fn = binaryTable[static_cast<size_t>(binary)][l.Src * SrcCount + r.Src];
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
      node.Fn = unaryTable[static_cast<size_t>(unary)][o.Src];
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
      node.Fn = leafTable[SrcVar];
      node.VR = AddName(v);
    }
  }
  nodes_.push_back(node);
  return &nodes_.back();
}

}  // namespace curvix
