// The node functions of two-operand operations: the operators, min, max, mod
// and log, and the shortcuts the compiler chooses for them (x^2 and x^3, a
// product by a constant n / 2^k, mod by a constant), one instantiation per
// operation and pair of operand sources, each in two forms: one x, and a
// block of x values.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "expr/ExprNodes.h"

namespace curvix::exprnodes {
namespace {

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
    return Ok(FixedDecimal::FromLong(shortcuts::RemainderBy(ia, n.Divisor, n.Magic)));
  }
  const Result b = Fetch<SR>(n.R, n.CR, n.VR, ctx, x);
  if (b.Fail != EvalFailure::None) return b;
  FixedDecimal r;
  const EvalFailure f = NodeBinary<Op>(n, SL == SrcConst, FixedDecimal::FromRaw(a.Raw),
                                       FixedDecimal::FromRaw(b.Raw), r);
  return Of(f, r);
}

// a + b or a - b over a block whose operands all succeeded, two entries a
// step in wrapping arithmetic (which needs no branch and no flag per entry,
// so a cheap sum is not held back by its checks), with the overflows of the
// whole block gathered in one sign bit: a sum overflows when its operands
// have one sign and the result the other, a difference when its operands
// differ in sign and the result's is not the first's. False when any
// entry overflowed: the caller then takes each entry on its own.
using Pair = uint64_t __attribute__((vector_size(16)));

template <uint8_t S>
CURVIX_HOT_INLINE Pair PairAt(const BlockOperand<S>& o, int32_t i) {
  if constexpr (S == SrcNode || S == SrcX) {
    Pair v;
    std::memcpy(&v, o.Values + i, sizeof v);
    return v;
  } else {
    const auto single = static_cast<uint64_t>(o.Single);
    return Pair{single, single};
  }
}

template <uint8_t Op, uint8_t SL, uint8_t SR>
CURVIX_HOT_INLINE bool WrappingSums(const BlockOperand<SL>& a, const BlockOperand<SR>& c,
                                    int32_t count, int64_t* values) {
  Pair overflow{0, 0};
  int32_t i = 0;
  for (; i + 2 <= count; i += 2) {
    const Pair x = PairAt(a, i), y = PairAt(c, i);
    const Pair r = Op == BAdd ? x + y : x - y;
    overflow |= Op == BAdd ? ~(x ^ y) & (x ^ r) : (x ^ y) & (x ^ r);
    std::memcpy(values + i, &r, sizeof r);
  }
  uint64_t any = overflow[0] | overflow[1];
  if (i < count) {
    const auto x = static_cast<uint64_t>(a.At(i)), y = static_cast<uint64_t>(c.At(i));
    const uint64_t r = Op == BAdd ? x + y : x - y;
    any |= Op == BAdd ? ~(x ^ y) & (x ^ r) : (x ^ y) & (x ^ r);
    values[i] = static_cast<int64_t>(r);
  }
  return static_cast<int64_t>(any) >= 0;
}

// The same over a block. Where the left operand failed, the right one's value
// is computed but not used: nothing an operand computes has an effect beyond
// its own value (the shared sincos and exp are kept by argument).
template <uint8_t Op, uint8_t SL, uint8_t SR>
bool BatchBinary(const Node& n, const Block& b, int32_t count, int64_t* values,
                 EvalFailure* fails) {
  const auto a = FetchBlock<SL>(n.L, n.CL, n.VL, b, count, n.Level, 0);
  if constexpr (Op == BModBy) {
    // The divisor is a constant whole number in range and not 0, so only
    // the dividend can fail.
    return BlockLoop(
        a.AnyFailed, count, values, fails,
        [&](int32_t i) { return a.Failed(i) ? a.Fails[i] : EvalFailure::None; },
        [&](int32_t i, FixedDecimal& r) {
          int32_t ia;
          const bool ok = FixedDecimal::FromRaw(a.At(i)).TryToLong(ia);
          r = FixedDecimal::FromLong(shortcuts::RemainderBy(ok ? ia : 0, n.Divisor, n.Magic));
          return ok ? EvalFailure::None : EvalFailure::Overflow;
        });
  } else {
    const auto c = FetchBlock<SR>(n.R, n.CR, n.VR, b, count, n.Level, 1);
    if constexpr (Op == BAdd || Op == BSub) {
      if (!a.AnyFailed && !c.AnyFailed && WrappingSums<Op>(a, c, count, values)) {
        std::fill(fails, fails + count, EvalFailure::None);
        return false;
      }
    }
    return BlockLoop(
        a.AnyFailed || c.AnyFailed, count, values, fails,
        [&](int32_t i) {
          return a.Failed(i) ? a.Fails[i] : c.Failed(i) ? c.Fails[i] : EvalFailure::None;
        },
        [&](int32_t i, FixedDecimal& r) {
          return NodeBinary<Op>(n, SL == SrcConst, FixedDecimal::FromRaw(a.At(i)),
                                FixedDecimal::FromRaw(c.At(i)), r);
        });
  }
}

// [operation][left source][right source]
template <uint8_t Op, size_t... I>
constexpr std::array<NodeFn, SrcCount * SrcCount> BinaryRow(std::index_sequence<I...>) {
  return {&EvalBinary<Op, static_cast<uint8_t>(I / SrcCount),
                      static_cast<uint8_t>(I % SrcCount)>...};
}
template <size_t... Op>
constexpr auto MakeBinaryTable(std::index_sequence<Op...>) {
  return std::array<std::array<NodeFn, SrcCount * SrcCount>, sizeof...(Op)>{
      BinaryRow<static_cast<uint8_t>(Op)>(std::make_index_sequence<SrcCount * SrcCount>{})...};
}
template <uint8_t Op, size_t... I>
constexpr std::array<BatchFn, SrcCount * SrcCount> BatchRow(std::index_sequence<I...>) {
  return {&BatchBinary<Op, static_cast<uint8_t>(I / SrcCount),
                       static_cast<uint8_t>(I % SrcCount)>...};
}
template <size_t... Op>
constexpr auto MakeBatchTable(std::index_sequence<Op...>) {
  return std::array<std::array<BatchFn, SrcCount * SrcCount>, sizeof...(Op)>{
      BatchRow<static_cast<uint8_t>(Op)>(std::make_index_sequence<SrcCount * SrcCount>{})...};
}

constexpr auto binaryTable = MakeBinaryTable(std::make_index_sequence<BCount>{});
constexpr auto batchTable = MakeBatchTable(std::make_index_sequence<BCount>{});

}  // namespace

NodeFn BinaryNodeFn(int op, uint8_t srcL, uint8_t srcR) {
  return binaryTable[static_cast<size_t>(op)][srcL * SrcCount + srcR];
}

BatchFn BinaryBatchFn(int op, uint8_t srcL, uint8_t srcR) {
  return batchTable[static_cast<size_t>(op)][srcL * SrcCount + srcR];
}

}  // namespace curvix::exprnodes
