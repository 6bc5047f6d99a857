// The node functions of one-operand operations: negation, factorial and the
// one-argument functions, one instantiation per operation and operand source,
// for one x and for a block.
// The hyperbolic functions share exp(v) and exp(-v), and sin and cos one
// sincos, between the calls of one evaluation on the same argument.
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "expr/ExprNodes.h"

namespace curvix::exprnodes {
namespace {

// The hyperbolic functions built on exp(v) and exp(-v).
template <Fn F>
constexpr bool IsExpBased =
    F == Fn::HSin || F == Fn::HCos || F == Fn::HTan || F == Fn::HSec || F == Fn::HCosec ||
    F == Fn::HCotan;

template <Fn F>
CURVIX_HOT_INLINE EvalFailure Hyperbolic(FixedDecimal v, ExprProgram::ExpCache& cache,
                                         FixedDecimal& r) {
  using namespace evalmath;
  if constexpr (F == Fn::HCosec || F == Fn::HCotan) {
    if (v.Raw() == 0) return EvalFailure::DivisionByZero;
  }
  if (!cache.Has || cache.Arg != v.Raw()) {
    FixedDecimal neg;
    if (!FixedDecimal::TryNeg(v, neg)) return EvalFailure::Overflow;
    const double ep = std::exp(dbl(v)), en = std::exp(dbl(neg));
    // exp beyond the double range fails, whichever function uses it.
    if (std::isinf(ep) || std::isinf(en)) return EvalFailure::Overflow;
    cache.Has = true;
    cache.Arg = v.Raw();
    cache.Pos = ep;
    cache.Neg = en;
  }
  const double ep = cache.Pos, en = cache.Neg;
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
CURVIX_HOT_INLINE EvalFailure SharedTrig(FixedDecimal v, ExprProgram::TrigCache& cache,
                                         FixedDecimal& r) {
  if (!cache.Has || cache.Arg != v.Raw()) {
    ::sincos(evalmath::dbl(v), &cache.Sin, &cache.Cos);
    cache.Has = true;
    cache.Arg = v.Raw();
  }
  return evalmath::Round(F == Fn::Sin ? cache.Sin : cache.Cos, r);
}

// One run keeps one exp pair and one sincos in its context; a block keeps
// them for each of its entries, so that hsin(x)/hcos(x) shares them there too.
template <uint8_t Op>
CURVIX_HOT_INLINE EvalFailure UnaryValue(const Node& n, ExprProgram::ExpCache& exp,
                                         ExprProgram::TrigCache& trig, FixedDecimal v,
                                         FixedDecimal& r) {
  if constexpr (Op >= UFn && IsExpBased<static_cast<Fn>(Op - UFn)>) {
    return Hyperbolic<static_cast<Fn>(Op - UFn)>(v, exp, r);
  } else if constexpr (Op == UFn + static_cast<int>(Fn::Sin) ||
                       Op == UFn + static_cast<int>(Fn::Cos)) {
    return n.Aux != 0 ? SharedTrig<static_cast<Fn>(Op - UFn)>(v, trig, r) : ApplyUnary<Op>(v, r);
  } else {
    return ApplyUnary<Op>(v, r);
  }
}

template <uint8_t Op, uint8_t S>
Result EvalUnary(const Node& n, const Context& ctx, int64_t x) {
  const Result arg = Fetch<S>(n.R, n.CR, n.VR, ctx, x);
  if (arg.Fail != EvalFailure::None) return arg;
  FixedDecimal r;
  const EvalFailure f = UnaryValue<Op>(n, ctx.Exp, ctx.Trig, FixedDecimal::FromRaw(arg.Raw), r);
  return Of(f, r);
}

template <uint8_t Op, uint8_t S>
bool BatchUnary(const Node& n, const Block& b, int32_t count, int64_t* values,
                EvalFailure* fails) {
  const auto a = FetchBlock<S>(n.R, n.CR, n.VR, b, count, n.Level, 0);
  return BlockLoop(
      a.AnyFailed, count, values, fails,
      [&](int32_t i) { return a.Failed(i) ? a.Fails[i] : EvalFailure::None; },
      [&](int32_t i, FixedDecimal& r) {
        return UnaryValue<Op>(n, b.Exps[i], b.Trigs[i], FixedDecimal::FromRaw(a.At(i)), r);
      });
}

// [operation][operand source]
template <uint8_t Op, size_t... I>
constexpr std::array<NodeFn, SrcCount> UnaryRow(std::index_sequence<I...>) {
  return {&EvalUnary<Op, static_cast<uint8_t>(I)>...};
}
template <size_t... Op>
constexpr auto MakeUnaryTable(std::index_sequence<Op...>) {
  return std::array<std::array<NodeFn, SrcCount>, sizeof...(Op)>{
      UnaryRow<static_cast<uint8_t>(Op)>(std::make_index_sequence<SrcCount>{})...};
}

template <uint8_t Op, size_t... I>
constexpr std::array<BatchFn, SrcCount> BatchRow(std::index_sequence<I...>) {
  return {&BatchUnary<Op, static_cast<uint8_t>(I)>...};
}
template <size_t... Op>
constexpr auto MakeBatchTable(std::index_sequence<Op...>) {
  return std::array<std::array<BatchFn, SrcCount>, sizeof...(Op)>{
      BatchRow<static_cast<uint8_t>(Op)>(std::make_index_sequence<SrcCount>{})...};
}

constexpr auto unaryTable = MakeUnaryTable(std::make_index_sequence<UCount>{});
constexpr auto batchTable = MakeBatchTable(std::make_index_sequence<UCount>{});

}  // namespace

NodeFn UnaryNodeFn(int op, uint8_t src) { return unaryTable[static_cast<size_t>(op)][src]; }

BatchFn UnaryBatchFn(int op, uint8_t src) { return batchTable[static_cast<size_t>(op)][src]; }

}  // namespace curvix::exprnodes
