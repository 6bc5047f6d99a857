#include "view/SampleSummary.h"

#include <algorithm>
#include <cstring>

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

constexpr int64_t BlockSize = SampleSummary::Size(1);

// What a level-1 block of samples that all succeeded holds.
struct LevelOne {
  int64_t Min, Max;
  uint64_t Jump;
  bool Rises, Falls;
};

// Any values: the differences of neighbours taken without overflow.
LevelOne SummariseAny(const int64_t* b) {
  LevelOne s{b[0], b[0], 0, true, true};
  for (int64_t i = 1; i < BlockSize; ++i) {
    s.Min = std::min(s.Min, b[i]);
    s.Max = std::max(s.Max, b[i]);
    s.Jump = std::max(s.Jump, Distance(b[i], b[i - 1]));
    s.Rises &= b[i] >= b[i - 1];
    s.Falls &= b[i] <= b[i - 1];
  }
  return s;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four samples at a time where the processor has 256-bit integer vectors,
// which turns the pass over the samples from the larger part of a cheap
// formula's sampling into a small one. When the block's values lie within
// 2^63 of each other (the plotted curves), every difference of neighbours
// fits in 64 bits: the largest jump is then the larger of the largest rise
// and the largest fall, and the block rises when no difference is negative,
// falls when none is positive. Otherwise (values across the whole range)
// false, and the block is summarised one sample at a time.
using Lanes = int64_t __attribute__((vector_size(32)));
using UnsignedLanes = uint64_t __attribute__((vector_size(32)));

#define CURVIX_LANES [[gnu::always_inline, gnu::target("avx2")]] inline

CURVIX_LANES Lanes Load(const int64_t* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
// Wrapping: a difference that does not fit is thrown away with its block.
CURVIX_LANES Lanes Minus(Lanes a, Lanes b) {
  return reinterpret_cast<Lanes>(reinterpret_cast<UnsignedLanes>(a) -
                                 reinterpret_cast<UnsignedLanes>(b));
}
CURVIX_LANES Lanes Lower(Lanes a, Lanes b) { return a < b ? a : b; }
CURVIX_LANES Lanes Higher(Lanes a, Lanes b) { return a > b ? a : b; }
CURVIX_LANES int64_t Lowest(Lanes a) {
  return std::min(std::min(a[0], a[1]), std::min(a[2], a[3]));
}
CURVIX_LANES int64_t Highest(Lanes a) {
  return std::max(std::max(a[0], a[1]), std::max(a[2], a[3]));
}

// One pass, eight samples a step in two independent halves: the lowest and
// highest of 64-bit lanes take a few cycles each, and one chain of them
// through the block would wait on every step.
CURVIX_LANES bool SummariseNear(const int64_t* b, LevelOne& s) {
  Lanes lo0 = Load(b), lo1 = Load(b + 4), hi0 = lo0, hi1 = lo1;
  // The first lanes compare b[0] with itself: a difference of 0 changes
  // neither the largest jump nor the direction.
  const Lanes first = {b[0], b[0], b[1], b[2]};
  Lanes fall0 = Minus(lo0, first), fall1 = Minus(lo1, Load(b + 3));
  Lanes rise0 = fall0, rise1 = fall1;
  for (int64_t i = 8; i < BlockSize; i += 8) {
    const Lanes v0 = Load(b + i), v1 = Load(b + i + 4);
    const Lanes d0 = Minus(v0, Load(b + i - 1)), d1 = Minus(v1, Load(b + i + 3));
    lo0 = Lower(lo0, v0);
    lo1 = Lower(lo1, v1);
    hi0 = Higher(hi0, v0);
    hi1 = Higher(hi1, v1);
    fall0 = Lower(fall0, d0);
    fall1 = Lower(fall1, d1);
    rise0 = Higher(rise0, d0);
    rise1 = Higher(rise1, d1);
  }
  s.Min = Lowest(Lower(lo0, lo1));
  s.Max = Highest(Higher(hi0, hi1));
  if (static_cast<uint64_t>(s.Max) - static_cast<uint64_t>(s.Min) >
      static_cast<uint64_t>(INT64_MAX)) {
    return false;
  }
  const int64_t lowest = Lowest(Lower(fall0, fall1)), highest = Highest(Higher(rise0, rise1));
  s.Jump = std::max(static_cast<uint64_t>(highest), static_cast<uint64_t>(-lowest));
  s.Rises = lowest >= 0;
  s.Falls = highest <= 0;
  return true;
}

// Blocks k0 .. k1 - 1 of y into out, all in one call so that nothing waits
// on a call per block; a block the pass cannot take is summarised one sample
// at a time. Made for two kinds of processor: 256-bit vectors, and the same
// with the 64-bit lowest and highest of one instruction.
CURVIX_LANES void SummariseRun(const int64_t* y, int64_t k0, int64_t k1, LevelOne* out) {
  for (int64_t k = k0; k < k1; ++k) {
    if (!SummariseNear(y + k * BlockSize, out[k - k0])) out[k - k0] = SummariseAny(y + k * BlockSize);
  }
}
[[gnu::target("avx2")]] void SummariseRunAvx2(const int64_t* y, int64_t k0, int64_t k1,
                                              LevelOne* out) {
  SummariseRun(y, k0, k1, out);
}
[[gnu::target("avx2,avx512f,avx512vl")]] void SummariseRunAvx512(const int64_t* y, int64_t k0,
                                                                 int64_t k1, LevelOne* out) {
  SummariseRun(y, k0, k1, out);
}
#undef CURVIX_LANES
#endif

void SummariseRunAny(const int64_t* y, int64_t k0, int64_t k1, LevelOne* out) {
  for (int64_t k = k0; k < k1; ++k) out[k - k0] = SummariseAny(y + k * BlockSize);
}

using RunFn = void (*)(const int64_t* y, int64_t k0, int64_t k1, LevelOne* out);

// The pass this processor runs.
RunFn Summariser() {
  static const RunFn chosen = [] {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
      return __builtin_cpu_supports("avx512vl") ? &SummariseRunAvx512 : &SummariseRunAvx2;
    }
#endif
    return &SummariseRunAny;
  }();
  return chosen;
}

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

void SampleSummary::Clear(int64_t samples) {
  for (int level = 1; level <= Levels; ++level) {
    std::memset(levels_[level - 1].get(), 0,
                static_cast<size_t>(BlocksFor(samples, level)) * sizeof(Block));
  }
  std::memset(shapes_.get(), 0, static_cast<size_t>(BlocksFor(samples, 1)));
}

namespace {

// The jump into the level-1 block that starts at sample begin + 1.
inline uint32_t EntryAt(const int64_t* y, const uint64_t* failed, int64_t begin) {
  // Sample 0 is the sentinel, which never joins.
  const bool before =
      begin == 0 || ((failed[static_cast<size_t>((begin - 1) >> 6)] >> ((begin - 1) & 63)) & 1);
  return before ? SampleSummary::Broken : Kept(Distance(y[begin], y[begin - 1]));
}

}  // namespace

void SampleSummary::Link(const int64_t* y, const uint64_t* failed, int64_t begin) {
  if (begin % Size(1) != 0) return;  // no block starts there
  const uint32_t entry = EntryAt(y, failed, begin);
  levels_[0][begin / Size(1)].Entry = entry;
  if (begin % Size(2) == 0) levels_[1][begin / Size(2)].Entry = entry;
}

void SampleSummary::Build(const int64_t* y, const uint64_t* failed, int64_t begin, int64_t end) {
  constexpr int64_t n = Size(1);
  Block* one = levels_[0].get();
  const RunFn summarise = Summariser();
  // A run of blocks at a time; a block with a failed sample is summarised
  // too (its values are 0 there) but not kept.
  constexpr int64_t Run = 64;
  LevelOne run[Run];
  for (int64_t k0 = FirstBlock(begin, n); (k0 + 1) * n <= end; k0 += Run) {
    const int64_t k1 = std::min(k0 + Run, end / n);
    summarise(y, k0, k1, run);
    for (int64_t k = k0; k < k1; ++k) {
      if (k * n > begin) one[k].Entry = EntryAt(y, failed, k * n);
      if (failed[k] != 0) {
        one[k].Min = one[k].Max = 0;
        one[k].Jump = Broken;
        shapes_[k] = 0;
        continue;
      }
      const LevelOne& s = run[k - k0];
      one[k].Min = s.Min;
      one[k].Max = s.Max;
      one[k].Jump = Kept(s.Jump);
      shapes_[k] = static_cast<uint8_t>((s.Rises ? Rising : 0) | (s.Falls ? Falling : 0));
    }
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
      // Its first child's entry, kept here too so that a walk over these
      // blocks reads no level-1 block; the first block of the range has it
      // from Link.
      if (c0 * n > begin) here[k].Entry = below[c0].Entry;
    }
  }
}

}  // namespace curvix
