// SampleSummary: what the curve drawing needs to know of a run of samples
// without reading them one by one, kept beside a graph's samples.
//
// Samples are taken in blocks: a level-1 block holds 64 samples (one word of
// the store's status bits), a level-2 block 64 level-1 blocks. For each block
// it keeps the lowest and the highest Y, the largest jump |Y(j) - Y(j - 1)|
// between two neighbours inside the block, or Broken when a sample of the
// block failed, and (level 1) the jump into the block from the sample before
// it, Broken when that one failed: where the run breaks. MaxGap is not baked
// in (it may change without a resampling); the drawing compares the jumps
// with it.
//
// Blocks are counted from sample 1: block k of level L holds the samples
// k·Size(L) + 1 .. (k + 1)·Size(L). Only complete blocks are summarised.
// A level-1 block also says whether its samples only rise or only fall: the
// lowest and highest of any part of it are then that part's ends, where a
// pixel column begins or ends inside the block.
// 25 bytes per 64 samples and 24 more per 4096: under 5% of the store.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace curvix {

class SampleSummary {
 public:
  static constexpr int Levels = 2;
  static constexpr int Shift = 6;
  static constexpr int64_t Size(int level) { return int64_t{1} << (Shift * level); }

  // A block with a failed sample, or an entry from a failed sample.
  static constexpr uint32_t Broken = UINT32_MAX;
  // A jump this large or larger (the drawing treats it as too large to join).
  static constexpr uint32_t Saturated = UINT32_MAX - 1;

  struct Block {
    int64_t Min, Max;
    uint32_t Jump;   // inside the block
    uint32_t Entry;  // from the sample before the block (at level 2: its first child's)
  };

  // The bytes the summary of `samples` samples holds.
  static uint64_t BytesFor(int64_t samples);
  // Room for the blocks of `samples` samples, zeroed; false without memory.
  bool Allocate(int64_t samples);
  // Every block zeroed again, as Allocate leaves them.
  void Clear(int64_t samples);

  // Summarises the complete blocks (of every level) that lie within samples
  // begin + 1 .. end, from the samples' Y (y[j - 1] is sample j) and status
  // bits; the jump into the block that starts at sample begin + 1 waits for
  // Link. Runs on disjoint ranges may go on at once.
  void Build(const int64_t* y, const uint64_t* failed, int64_t begin, int64_t end);
  // The jump into the block that starts at sample begin + 1, once samples
  // begin and begin + 1 are both there.
  void Link(const int64_t* y, const uint64_t* failed, int64_t begin);

  const Block& At(int level, int64_t block) const { return levels_[level - 1][block]; }
  int64_t Min(int level, int64_t block) const { return At(level, block).Min; }
  int64_t Max(int level, int64_t block) const { return At(level, block).Max; }
  uint32_t Jump(int level, int64_t block) const { return At(level, block).Jump; }
  // The jump into a level-1 block.
  uint32_t Entry(int64_t block) const { return levels_[0][block].Entry; }
  // The jump into a block of either level.
  uint32_t Entry(int level, int64_t block) const { return At(level, block).Entry; }
  // A level-1 block's samples never fall (Rising) or never rise (Falling),
  // each from the one before it within the block; both when all are equal.
  static constexpr uint8_t Rising = 1, Falling = 2;
  uint8_t Shape(int64_t block) const { return shapes_[block]; }

 private:
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  static int64_t BlocksFor(int64_t samples, int level) { return samples / Size(level) + 1; }

  std::unique_ptr<Block[], Free> levels_[Levels];
  std::unique_ptr<uint8_t[], Free> shapes_;  // of the level-1 blocks
};

}  // namespace curvix
