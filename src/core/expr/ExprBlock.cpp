// The block form of a compiled program: runs over many x values at once, one
// pass of each node over a block, so the cost of reaching a node is paid once
// a block instead of once an x. Every x gets exactly the value or failure a
// single run gives it.
#include <algorithm>
#include <vector>

#include "expr/ExprNodes.h"
#include "expr/ExprProgram.h"

namespace curvix {

namespace {

// Long enough that the calls from node to node vanish beside the loops, short
// enough that a block's columns stay in the first-level cache.
constexpr int64_t BlockLength = 256;
// The entries of scratch a program may take: a deep program runs shorter
// blocks rather than taking more.
constexpr int64_t ScratchEntries = int64_t{1} << 16;

// Each thread's scratch, grown to the largest a program run on it asked for
// and kept for the next run: sampling runs block after block.
struct Scratch {
  std::vector<int64_t> Values;
  std::vector<EvalFailure> Fails;
  // Kept by argument, so an entry left from an earlier block or program is
  // still right for its argument.
  std::vector<ExprProgram::ExpCache> Exps;
  std::vector<ExprProgram::TrigCache> Trigs;
};
thread_local Scratch scratch;

}  // namespace

bool ExprProgram::RunBlock(const int64_t* x, int64_t count,
                           const clsVariablesCollection* variables, int64_t* values,
                           EvalFailure* fails) const {
  if (count <= 0) return false;
  if (root_ == nullptr) {
    std::fill(values, values + count, 0);
    std::fill(fails, fails + count, EvalFailure::NotCompiled);
    return true;
  }
  // Two columns for each level's operands; x and the root's values are the
  // caller's.
  const int64_t columns = (static_cast<int64_t>(depth_) + 1) * 2;
  const int64_t length = std::clamp<int64_t>(ScratchEntries / columns, 1, BlockLength);
  const auto entries = static_cast<size_t>(columns * length);
  if (scratch.Values.size() < entries) {
    scratch.Values.resize(entries);
    scratch.Fails.resize(entries);
  }
  if (scratch.Exps.size() < static_cast<size_t>(length)) {
    scratch.Exps.resize(static_cast<size_t>(length));
    scratch.Trigs.resize(static_cast<size_t>(length));
  }
  Block block{Context(FixedDecimal{}, variables, names_.data(),
                      variables != nullptr && variables == variables_ && Fresh(*variables)),
              x, scratch.Values.data(), scratch.Fails.data(), scratch.Exps.data(),
              scratch.Trigs.data(), static_cast<int32_t>(length)};

  bool anyFailed = false;
  for (int64_t start = 0; start < count; start += length) {
    const auto n = static_cast<int32_t>(std::min(length, count - start));
    block.X = x + start;
    if (root_->Batch(*root_, block, n, values + start, fails + start)) {
      anyFailed = true;
      for (int32_t i = 0; i < n; ++i) {
        if (fails[start + i] != EvalFailure::None) values[start + i] = 0;
      }
    }
  }
  return anyFailed;
}

}  // namespace curvix
