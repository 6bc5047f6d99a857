// The node functions of a common function of an operation on two leaves, such
// as sin(k*x) or ln(x+1): one call for both, the leaves read in place, one
// instantiation per function, operation and pair of leaf sources; and of the
// same functions of abs or the negation of a leaf, such as sqr(abs(x)).
#include <array>
#include <cstddef>
#include <utility>

#include "expr/ExprNodes.h"

namespace curvix::exprnodes {
namespace {

// Both sources must be leaf codes (SrcX, SrcConst or SrcVar). Fetch then ignores its child
// pointer, so passing null is sound, and its result cannot fail, so a.Fail and b.Fail go unread.
// With SrcNode the null pointer would be dereferenced.
template <uint8_t UOp, uint8_t BOp, uint8_t SL, uint8_t SR>
Result EvalUnaryOfBinary(const Node& n, const Context& ctx, int64_t x) {
  const Result a = Fetch<SL>(nullptr, n.CL, n.VL, ctx, x);
  const Result b = Fetch<SR>(nullptr, n.CR, n.VR, ctx, x);
  FixedDecimal inner;
  // The flag matters only for BMulK, where n.Magic holds the numerator and n.Divisor the shift of
  // the constant factor. When both leaves are constants it picks the left one, the same side
  // SetConstantFactor took the fraction from.
  EvalFailure f = NodeBinary<BOp>(n, SL == SrcConst, FixedDecimal::FromRaw(a.Raw),
                                  FixedDecimal::FromRaw(b.Raw), inner);
  // A failure of the inner operation is the node's result and the outer function does not run,
  // just as with two separate nodes.
  if (f != EvalFailure::None) return Failed(f);
  FixedDecimal r;
  f = ApplyUnary<UOp>(inner, r);
  return Of(f, r);
}

// f(g(leaf)) with g abs or the negation, which fail only on the most
// negative value.
template <uint8_t UOp, uint8_t GOp, uint8_t S>
Result EvalUnaryOfUnary(const Node& n, const Context& ctx, int64_t x) {
  // The single leaf sits in the right-hand slots CR and VR, where TryFuse stores it; CL and VL
  // play no part here.
  const Result a = Fetch<S>(nullptr, n.CR, n.VR, ctx, x);
  FixedDecimal inner;
  EvalFailure f = ApplyUnary<GOp>(FixedDecimal::FromRaw(a.Raw), inner);
  if (f != EvalFailure::None) return Failed(f);
  FixedDecimal r;
  f = ApplyUnary<UOp>(inner, r);
  return Of(f, r);
}

// Turns positions in fusedFunctions and fusedInnerFunctions into operation codes. The pointer is a
// constant expression, so it can also serve as the template argument of ScalarBlock.
template <size_t F, size_t G, uint8_t S>
constexpr NodeFn OfUnaryFn =
    &EvalUnaryOfUnary<static_cast<uint8_t>(UFn + static_cast<int>(fusedFunctions[F])),
                      fusedInnerFunctions[G], S>;

// [function][inner function][leaf source]; leaf sources start at SrcX.
template <size_t F, size_t... I>
constexpr std::array<NodeFn, fusedInnerFunctions.size() * LeafSources> OfUnaryRow(
    std::index_sequence<I...>) {
  return {OfUnaryFn<F, I / LeafSources, static_cast<uint8_t>(1 + I % LeafSources)>...};
}
template <size_t F, size_t... I>
constexpr std::array<BatchFn, fusedInnerFunctions.size() * LeafSources> OfUnaryBatchRow(
    std::index_sequence<I...>) {
  // Same order as OfUnaryRow, since the compiler looks up both forms with the same indexes.
  return {
      &ScalarBlock<OfUnaryFn<F, I / LeafSources, static_cast<uint8_t>(1 + I % LeafSources)>>...};
}
template <size_t... F>
constexpr auto MakeOfUnaryTable(std::index_sequence<F...>) {
  return std::array<std::array<NodeFn, fusedInnerFunctions.size() * LeafSources>, sizeof...(F)>{
      OfUnaryRow<F>(std::make_index_sequence<fusedInnerFunctions.size() * LeafSources>{})...};
}
template <size_t... F>
constexpr auto MakeOfUnaryBatchTable(std::index_sequence<F...>) {
  return std::array<std::array<BatchFn, fusedInnerFunctions.size() * LeafSources>, sizeof...(F)>{
      OfUnaryBatchRow<F>(std::make_index_sequence<fusedInnerFunctions.size() * LeafSources>{})...};
}

// [function][operation][left leaf source][right leaf source]; leaf sources
// start at SrcX.
template <size_t F, size_t B, size_t... I>
constexpr std::array<NodeFn, LeafSources * LeafSources> FusedRow(std::index_sequence<I...>) {
  // The left source varies slowest: I = 5 gives left 1 + 5 / 3 = 2 (SrcConst) and right 1 + 5 % 3
  // = 3 (SrcVar).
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
  // The element type is taken from function 0; it depends only on the table's extents, so it fits
  // every function.
  return std::array<decltype(FusedByOperation<0>(
                        std::make_index_sequence<fusedOperations.size()>{})),
                    sizeof...(F)>{
      FusedByOperation<F>(std::make_index_sequence<fusedOperations.size()>{})...};
}

template <size_t F, size_t B, size_t... I>
constexpr std::array<BatchFn, LeafSources * LeafSources> FusedBatchRow(
    std::index_sequence<I...>) {
  // Each entry wraps the very function FusedRow holds at that position, so a block gives the same
  // values and failures as single runs.
  return {&ScalarBlock<
      &EvalUnaryOfBinary<static_cast<uint8_t>(UFn + static_cast<int>(fusedFunctions[F])),
                         fusedOperations[B], static_cast<uint8_t>(1 + I / LeafSources),
                         static_cast<uint8_t>(1 + I % LeafSources)>>...};
}
template <size_t F, size_t... B>
constexpr auto FusedBatchByOperation(std::index_sequence<B...>) {
  return std::array<std::array<BatchFn, LeafSources * LeafSources>, sizeof...(B)>{
      FusedBatchRow<F, B>(std::make_index_sequence<LeafSources * LeafSources>{})...};
}
template <size_t... F>
constexpr auto MakeFusedBatchTable(std::index_sequence<F...>) {
  return std::array<decltype(FusedBatchByOperation<0>(
                        std::make_index_sequence<fusedOperations.size()>{})),
                    sizeof...(F)>{
      FusedBatchByOperation<F>(std::make_index_sequence<fusedOperations.size()>{})...};
}

// Built at compile time: 7 functions by 5 operations by 9 source pairs, 315 entries.
constexpr auto fusedTable = MakeFusedTable(std::make_index_sequence<fusedFunctions.size()>{});
constexpr auto fusedBatchTable =
    MakeFusedBatchTable(std::make_index_sequence<fusedFunctions.size()>{});
// TryFuse passes the inner index as a literal, 0 for abs and 1 for the negation, so the order of
// fusedInnerFunctions must match it.
constexpr auto ofUnaryTable = MakeOfUnaryTable(std::make_index_sequence<fusedFunctions.size()>{});
constexpr auto ofUnaryBatchTable =
    MakeOfUnaryBatchTable(std::make_index_sequence<fusedFunctions.size()>{});

}  // namespace

// Nothing is range-checked: the indexes must be valid positions, not the -1 of a failed search,
// and the sources 1 to 3. SrcVar with SrcX reads entry 2 * 3 + 0 = 6.
NodeFn FusedNodeFn(size_t function, size_t operation, uint8_t srcL, uint8_t srcR) {
  return fusedTable[function][operation][static_cast<size_t>((srcL - 1) * LeafSources +
                                                             (srcR - 1))];
}

BatchFn FusedBatchFn(size_t function, size_t operation, uint8_t srcL, uint8_t srcR) {
  return fusedBatchTable[function][operation][static_cast<size_t>((srcL - 1) * LeafSources +
                                                                  (srcR - 1))];
}

// The negation of a variable reads entry 1 * 3 + 2 = 5, the last of its row; src must not be
// SrcNode.
NodeFn FusedOfUnaryNodeFn(size_t function, size_t inner, uint8_t src) {
  return ofUnaryTable[function][inner * LeafSources + static_cast<size_t>(src - 1)];
}

BatchFn FusedOfUnaryBatchFn(size_t function, size_t inner, uint8_t src) {
  return ofUnaryBatchTable[function][inner * LeafSources + static_cast<size_t>(src - 1)];
}

}  // namespace curvix::exprnodes
