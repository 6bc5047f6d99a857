// The node functions of leaves: x, a constant or a variable standing alone
// (a formula that is one leaf, or a leaf its parent cannot read in place),
// and a number that cannot be read, which fails when it is evaluated.
#include <array>

#include "expr/ExprNodes.h"

namespace curvix::exprnodes {
namespace {

template <uint8_t S>
Result EvalLeaf(const Node& n, const Context& ctx, int64_t x) {
  return Fetch<S>(n.R, n.CR, n.VR, ctx, x);
}

Result EvalFail(const Node& n, const Context&, int64_t) {
  return Failed(static_cast<EvalFailure>(n.Aux));
}

constexpr std::array<NodeFn, SrcCount> leafTable{&EvalLeaf<SrcNode>, &EvalLeaf<SrcX>,
                                                 &EvalLeaf<SrcConst>, &EvalLeaf<SrcVar>};
constexpr std::array<BatchFn, SrcCount> leafBatchTable{
    &ScalarBlock<&EvalLeaf<SrcNode>>, &ScalarBlock<&EvalLeaf<SrcX>>,
    &ScalarBlock<&EvalLeaf<SrcConst>>, &ScalarBlock<&EvalLeaf<SrcVar>>};

}  // namespace

NodeFn LeafNodeFn(uint8_t src) { return leafTable[src]; }

NodeFn FailNodeFn() { return &EvalFail; }

BatchFn LeafBatchFn(uint8_t src) { return leafBatchTable[src]; }

BatchFn FailBatchFn() { return &ScalarBlock<&EvalFail>; }

}  // namespace curvix::exprnodes
