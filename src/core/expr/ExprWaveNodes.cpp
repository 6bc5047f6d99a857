// The node functions of waves, a·f(k·x) + b and its relatives with f sin or
// cos (see WaveArgument and WaveEnd), one instantiation per function, shape
// of the argument and ending. Leaves cannot fail, so reading them in one place
// keeps every failure and its order.
#include <array>
#include <cstddef>
#include <utility>

#include "expr/ExprNodes.h"

namespace curvix::exprnodes {
namespace {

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

// The same over a block. Variables cannot change during a block: each is read
// once and the wave runs with it as a constant (missing leaves are never
// variables). A product by a constant fraction tells its sides apart by the
// sources, so its argument keeps them.
template <Fn F, uint8_t A, uint8_t End>
bool BatchWave(const Node& n, const Block& b, int32_t count, int64_t* values,
               EvalFailure* fails) {
  ExprProgram::WaveParts w = *n.Wave;
  ExprProgram::Leaf* const argumentL = A == WMulK ? nullptr : &w.ArgumentL;
  ExprProgram::Leaf* const argumentR = A == WMulK ? nullptr : &w.ArgumentR;
  for (ExprProgram::Leaf* leaf : {argumentL, argumentR, &w.Amplitude, &w.Offset}) {
    if (leaf != nullptr && leaf->Src == SrcVar) {
      leaf->Constant = Variable(b.Ctx, leaf->Variable);
      leaf->Src = SrcConst;
    }
  }
  Node local = n;
  local.Wave = &w;
  return ScalarBlock<&EvalWave<F, A, End>>(local, b, count, values, fails);
}

// [function][argument shape][ending]
template <Fn F, size_t... I>
constexpr std::array<NodeFn, size_t{WArgumentCount} * EEndCount> WaveRow(
    std::index_sequence<I...>) {
  return {&EvalWave<F, static_cast<uint8_t>(I / EEndCount),
                    static_cast<uint8_t>(I % EEndCount)>...};
}
template <Fn F, size_t... I>
constexpr std::array<BatchFn, size_t{WArgumentCount} * EEndCount> WaveBatchRow(
    std::index_sequence<I...>) {
  return {&BatchWave<F, static_cast<uint8_t>(I / EEndCount),
                     static_cast<uint8_t>(I % EEndCount)>...};
}
constexpr std::array waveTable{
    WaveRow<Fn::Sin>(std::make_index_sequence<size_t{WArgumentCount} * EEndCount>{}),
    WaveRow<Fn::Cos>(std::make_index_sequence<size_t{WArgumentCount} * EEndCount>{})};
constexpr std::array waveBatchTable{
    WaveBatchRow<Fn::Sin>(std::make_index_sequence<size_t{WArgumentCount} * EEndCount>{}),
    WaveBatchRow<Fn::Cos>(std::make_index_sequence<size_t{WArgumentCount} * EEndCount>{})};

}  // namespace

NodeFn WaveNodeFn(Fn f, uint8_t argument, uint8_t end) {
  return waveTable[f == Fn::Sin ? 0 : 1][argument * EEndCount + end];
}

BatchFn WaveBatchFn(Fn f, uint8_t argument, uint8_t end) {
  return waveBatchTable[f == Fn::Sin ? 0 : 1][argument * EEndCount + end];
}

}  // namespace curvix::exprnodes
