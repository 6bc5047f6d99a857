// The samples of one graph, as the document keeps them.
//
// Readers see entries 0..Room(): entry 0 is the sentinel (EvStat 1, X 0, Y 0),
// entries 1..Filled() the samples in order of increasing X, everything above
// reads as zero. Any index outside the store reads as the sentinel does
// (EvStat 1), so no reader can run beyond what is there.
//
// Layout: X is not stored but derived exactly as Min + (j - 1) * Precision
// (the sampling steps X by exact addition, so this is the same value); Y is one
// 64-bit value; the status one bit. That is 8.125 bytes per sample instead of
// three 8-byte values. Beside them the store keeps their summary by blocks
// (SampleSummary, about 0.31 bytes per sample), built as they are taken.
//
// A store's bytes, the summary's included, are claimed from the sample budget
// before it is made and given back when it goes. A large store that a
// resampling replaces waits as the budget's spare for the next store of the
// same room (see SampleStore.cpp for why).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "number/FixedDecimal.h"
#include "view/SampleBudget.h"
#include "view/SampleSummary.h"

namespace curvix {

// How a new store's memory is had from the system; bench_view's StoreMemory
// rows compare them (SampleStore.cpp says what they measured).
enum class StoreMemory {
  Plain,      // zeroed pages of the usual size, faulted in by whoever writes them first
  HugePages,  // the same, with the advice to back it by huge pages where the system has them
  Populated,  // every page faulted in by the system at once, before the sampling writes
};

class SampleStore {
 public:
  // Null when the memory cannot be had, or the budget cannot give it. room:
  // entries after the sentinel. Without a budget nothing is claimed. The
  // budget's spare of the same room is taken in place of fresh memory; after
  // that the store reads exactly as a fresh one, until ClearBeyond.
  static std::unique_ptr<SampleStore> Create(int64_t room, FixedDecimal min, FixedDecimal precision,
                                             std::shared_ptr<SampleBudget> budget = nullptr);
  // A store that is no longer wanted: a large one becomes its budget's spare,
  // any other is freed.
  static void Retire(std::unique_ptr<SampleStore> store);
  // The stores that Retire keeps: as large as this or larger. Smaller blocks
  // the C library keeps for reuse by itself.
  static constexpr uint64_t SpareFrom = uint64_t{32} << 20;
  // Fresh memory is had this way from now on (the benchmark compares them).
  static void SetFreshMemory(StoreMemory way);
  static StoreMemory FreshMemory();
  ~SampleStore();
  SampleStore(const SampleStore&) = delete;
  SampleStore& operator=(const SampleStore&) = delete;

  // The bytes a store of this room holds; 0 for a room no store can have.
  static uint64_t BytesFor(int64_t room);

  int64_t Room() const { return room_; }
  int64_t Filled() const { return filled_; }

  int32_t EvStat(int64_t j) const {
    if (j < 1 || j > room_) return 1;
    if (j > filled_) return 0;
    return static_cast<int32_t>((failed_[static_cast<size_t>((j - 1) >> 6)] >> ((j - 1) & 63)) & 1);
  }
  FixedDecimal X(int64_t j) const {
    if (j < 1 || j > filled_) return FixedDecimal{};
    return FixedDecimal::FromRaw(min_.Raw() + (j - 1) * precision_.Raw());
  }
  FixedDecimal Y(int64_t j) const {
    if (j < 1 || j > filled_) return FixedDecimal{};
    return FixedDecimal::FromRaw(y_[static_cast<size_t>(j - 1)]);
  }
  // Raw access for the drawing loops: y of samples 1..Filled() at [0..Filled()-1],
  // their status bits (sample j at bit (j - 1) & 63 of word (j - 1) >> 6).
  const int64_t* YData() const { return y_.get(); }
  const uint64_t* FailedBits() const { return failed_.get(); }
  bool Failed(int64_t j) const { return EvStat(j) != 0; }
  // The blocks of samples 1..Filled() that are complete and were summarised.
  const SampleSummary& Summary() const { return summary_; }

  // Appends the next sample (its X is implied). Only the sampling writes.
  void Append(FixedDecimal y, int32_t evStat) {
    const int64_t k = filled_++;
    y_[static_cast<size_t>(k)] = y.Raw();
    if (evStat != 0) failed_[static_cast<size_t>(k >> 6)] |= uint64_t{1} << (k & 63);
  }
  // Ranged writing, for a sampling that fills disjoint ranges on several
  // threads at once: Put writes sample j (1..Room()) without counting it, so
  // readers do not see it yet. Threads writing at the same time must keep to
  // ranges of whole words of status bits (64 samples) and, when they also
  // summarise, of whole level-2 blocks.
  void Put(int64_t j, FixedDecimal y, int32_t evStat) {
    const int64_t k = j - 1;
    y_[static_cast<size_t>(k)] = y.Raw();
    if (evStat != 0) failed_[static_cast<size_t>(k >> 6)] |= uint64_t{1} << (k & 63);
  }
  // Where samples j .. j + n - 1 are written in place, as Put would write
  // their values; MarkFailed then sets the status of those that failed.
  int64_t* YFrom(int64_t j) { return y_.get() + (j - 1); }
  void MarkFailed(int64_t j) {
    const int64_t k = j - 1;
    failed_[static_cast<size_t>(k >> 6)] |= uint64_t{1} << (k & 63);
  }
  // Samples 1..count (at most Room()) are all written, by Put or Append.
  void SetFilled(int64_t count) { filled_ = count; }
  // Before a sampling of count samples into a store taken from the spare:
  // the values its earlier sampling wrote beyond them are zeroed, so that
  // nothing of the earlier graph stays in the store. Nothing to do in a
  // fresh store.
  void ClearBeyond(int64_t count);
  // Summarises the complete blocks within samples begin + 1 .. end, all
  // written; the sampling calls it as it goes. Link(begin) then joins them to
  // the samples before, once sample begin is written too.
  void Summarise(int64_t begin, int64_t end) { summary_.Build(y_.get(), failed_.get(), begin, end); }
  void Link(int64_t begin) { summary_.Link(y_.get(), failed_.get(), begin); }

  // Bytes held, for the memory benchmark.
  size_t Bytes() const;

 private:
  friend class SampleBudget;  // holds the spare
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  SampleStore() = default;
  // A spare made ready for new samples: nothing filled, no status bit set,
  // no block summarised.
  void Restart(FixedDecimal min, FixedDecimal precision);

  int64_t room_ = 0;
  int64_t filled_ = 0;
  FixedDecimal min_;
  FixedDecimal precision_;
  std::unique_ptr<int64_t[], Free> y_;
  std::unique_ptr<uint64_t[], Free> failed_;
  SampleSummary summary_;
  std::shared_ptr<SampleBudget> budget_;  // what the bytes were claimed from
  uint64_t claimed_ = 0;
  int64_t stale_ = 0;  // y values 1..stale_ may hold an earlier sampling's
};

}  // namespace curvix
