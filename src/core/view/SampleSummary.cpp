#include "view/SampleSummary.h"

#include <algorithm>

namespace curvix {
namespace {

// |a - b| without overflow: the samples may span the whole int64 range.
uint64_t Distance(int64_t a, int64_t b) {
  return a >= b ? static_cast<uint64_t>(a) - static_cast<uint64_t>(b)
                : static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
}

uint32_t Kept(uint64_t jump) {
  return jump >= SampleSummary::Saturated ? SampleSummary::Saturated : static_cast<uint32_t>(jump);
}

// The first block of this size that starts at or after sample begin + 1.
int64_t FirstBlock(int64_t begin, int64_t size) { return (begin + size - 1) / size; }

}  // namespace

uint64_t SampleSummary::BytesFor(int64_t samples) {
  if (samples < 0) return 0;
  uint64_t bytes = 0;
  for (int level = 1; level <= Levels; ++level) {
    bytes += static_cast<uint64_t>(BlocksFor(samples, level)) * sizeof(Block);
  }
  return bytes + static_cast<uint64_t>(BlocksFor(samples, 1));  // the shapes
}

bool SampleSummary::Allocate(int64_t samples) {
  for (int level = 1; level <= Levels; ++level) {
    const auto n = static_cast<size_t>(BlocksFor(samples, level));
    levels_[level - 1].reset(static_cast<Block*>(std::calloc(n, sizeof(Block))));
    if (!levels_[level - 1]) return false;
  }
  shapes_.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(BlocksFor(samples, 1)), 1)));
  return shapes_ != nullptr;
}

void SampleSummary::Link(const int64_t* y, const uint64_t* failed, int64_t begin) {
  if (begin % Size(1) != 0) return;  // no block starts there
  const int64_t k = begin / Size(1);
  // Sample 0 is the sentinel, which never joins.
  const bool before =
      begin == 0 || ((failed[static_cast<size_t>((begin - 1) >> 6)] >> ((begin - 1) & 63)) & 1);
  levels_[0][k].Entry = before ? Broken : Kept(Distance(y[begin], y[begin - 1]));
}

void SampleSummary::Build(const int64_t* y, const uint64_t* failed, int64_t begin, int64_t end) {
  constexpr int64_t n = Size(1);
  Block* one = levels_[0].get();
  for (int64_t k = FirstBlock(begin, n); (k + 1) * n <= end; ++k) {
    if (k * n > begin) Link(y, failed, k * n);
    if (failed[k] != 0) {
      one[k].Min = one[k].Max = 0;
      one[k].Jump = Broken;
      shapes_[k] = 0;
      continue;
    }
    const int64_t* b = y + k * n;
    int64_t lo = b[0], hi = b[0];
    uint64_t jump = 0;
    bool rises = true, falls = true;
    for (int64_t i = 1; i < n; ++i) {
      lo = std::min(lo, b[i]);
      hi = std::max(hi, b[i]);
      jump = std::max(jump, Distance(b[i], b[i - 1]));
      rises &= b[i] >= b[i - 1];
      falls &= b[i] <= b[i - 1];
    }
    one[k].Min = lo;
    one[k].Max = hi;
    one[k].Jump = Kept(jump);
    shapes_[k] = static_cast<uint8_t>((rises ? Rising : 0) | (falls ? Falling : 0));
  }

  // Each further level from the one below, with the jumps between its blocks.
  // Broken is the largest value a jump can have, so it carries upward.
  for (int level = 2; level <= Levels; ++level) {
    const Block* below = levels_[level - 2].get();
    Block* here = levels_[level - 1].get();
    const int64_t size = Size(level), child = Size(level - 1);
    for (int64_t k = FirstBlock(begin, size); (k + 1) * size <= end; ++k) {
      const int64_t c0 = k * n;
      int64_t lo = below[c0].Min, hi = below[c0].Max;
      uint32_t jump = below[c0].Jump;
      for (int64_t c = c0 + 1; c < c0 + n; ++c) {
        lo = std::min(lo, below[c].Min);
        hi = std::max(hi, below[c].Max);
        const int64_t first = c * child;  // index of the child's first sample in y
        jump = std::max({jump, below[c].Jump, Kept(Distance(y[first], y[first - 1]))});
      }
      here[k].Min = lo;
      here[k].Max = hi;
      here[k].Jump = jump;
    }
  }
}

}  // namespace curvix
