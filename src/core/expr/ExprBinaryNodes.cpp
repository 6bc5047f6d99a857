// The node functions of two-operand operations: the operators, min, max, mod
// and log, and the shortcuts the compiler chooses for them (x^2 and x^3, a
// product by a constant n / 2^k, mod by a constant), one instantiation per
// operation and pair of operand sources.
#include <array>
#include <cstddef>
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

constexpr auto binaryTable = MakeBinaryTable(std::make_index_sequence<BCount>{});

}  // namespace

NodeFn BinaryNodeFn(int op, uint8_t srcL, uint8_t srcR) {
  return binaryTable[static_cast<size_t>(op)][srcL * SrcCount + srcR];
}

}  // namespace curvix::exprnodes
