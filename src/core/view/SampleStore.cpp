#include "view/SampleStore.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace curvix {
namespace {

// Where a large store's time goes besides the evaluation is in its memory's
// first touch: the system zeroes each page as it is first written, and on a
// virtual machine the host backs it too. bench_view's StoreMemory rows time
// the first sampling of 200,000,001 samples of sin(x) on two cores into fresh
// memory had each way, against a resampling into the spare in the same run.
// On the 2-core virtual machine this was written on (2026-12-18, quiet):
//   plain pages (each touched first by the worker that fills it) 4.2-4.4 s,
//   huge-page advice (the same, in 2 MiB pages) 2.3-2.5 s, populated at once
//   3.4 s, into the spare 1.36-1.5 s.
// An earlier measurement on a machine of the same kind found the advice about
// five times slower than plain pages for the first touch of 1.6 GB (3.6-3.9 s
// against 0.70-0.78 s): where the free memory is fragmented, a huge page may
// cost the system a compaction. The advice stays, as the fastest measured
// here; the spare, which no way of having fresh memory comes near, does the
// most: a graph sampled again (a variable change, Undo, a slider) writes into
// pages that are already there. Populating at once does the zeroing on one
// thread before the workers start, which is why it loses.
std::atomic<StoreMemory> freshMemory{StoreMemory::HugePages};

// Only advice: without it, or where the system says no, the store is the same.
void Advise(void* p, size_t bytes, StoreMemory way) {
#ifdef __linux__
  constexpr size_t page = 4096, worthIt = size_t{8} << 20;
  if (p == nullptr || bytes < worthIt || way == StoreMemory::Plain) return;
  const auto start = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~uintptr_t{page - 1};
  const auto end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~uintptr_t{page - 1};
  if (end <= start) return;
  void* const from = reinterpret_cast<void*>(start);
  if (way == StoreMemory::HugePages) madvise(from, end - start, MADV_HUGEPAGE);
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older systems refuse it
#endif
  if (way == StoreMemory::Populated) madvise(from, end - start, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)bytes;
  (void)way;
#endif
}

}  // namespace

void SampleStore::SetFreshMemory(StoreMemory way) { freshMemory.store(way); }
StoreMemory SampleStore::FreshMemory() { return freshMemory.load(); }

uint64_t SampleStore::BytesFor(int64_t room) {
  if (room < 0) return 0;
  const auto n = static_cast<uint64_t>(room);
  if (n > SIZE_MAX / sizeof(int64_t) - 1) return 0;
  return sizeof(SampleStore) + (n + 1) * sizeof(int64_t) + (n / 64 + 1) * sizeof(uint64_t) +
         SampleSummary::BytesFor(room);
}

std::unique_ptr<SampleStore> SampleStore::Create(int64_t room, FixedDecimal min,
                                                 FixedDecimal precision,
                                                 std::shared_ptr<SampleBudget> budget) {
  const uint64_t bytes = BytesFor(room);
  if (bytes == 0) return nullptr;
  if (budget) {
    if (auto spare = budget->TakeSpare(room)) {
      spare->Restart(min, precision);
      spare->budget_ = std::move(budget);  // its bytes were never given back
      return spare;
    }
  }
  if (budget && !budget->Claim(bytes)) return nullptr;
  // From here on the destructor gives the bytes back, also when a part fails.
  std::unique_ptr<SampleStore> store(new (std::nothrow) SampleStore);
  if (!store) {
    if (budget) budget->Release(bytes);
    return nullptr;
  }
  store->budget_ = std::move(budget);
  store->claimed_ = bytes;
  const size_t n = static_cast<size_t>(room);
  // calloc: zeroed pages come from the system untouched until written.
  store->y_.reset(static_cast<int64_t*>(std::calloc(n + 1, sizeof(int64_t))));
  store->failed_.reset(static_cast<uint64_t*>(std::calloc(n / 64 + 1, sizeof(uint64_t))));
  Advise(store->y_.get(), (n + 1) * sizeof(int64_t), FreshMemory());
  if (!store->y_ || !store->failed_ || !store->summary_.Allocate(room)) return nullptr;
  store->room_ = room;
  store->min_ = min;
  store->precision_ = precision;
  return store;
}

void SampleStore::Retire(std::unique_ptr<SampleStore> store) {
  if (!store || !store->budget_ || store->claimed_ < SpareFrom) return;
  const std::shared_ptr<SampleBudget> budget = store->budget_;
  budget->KeepSpare(std::move(store));
}

void SampleStore::Restart(FixedDecimal min, FixedDecimal precision) {
  stale_ = std::max(stale_, filled_);
  filled_ = 0;
  min_ = min;
  precision_ = precision;
  std::memset(failed_.get(), 0, (static_cast<size_t>(room_) / 64 + 1) * sizeof(uint64_t));
  summary_.Clear(room_);
}

void SampleStore::ClearBeyond(int64_t count) {
  if (stale_ > count) {
    std::fill(y_.get() + std::max<int64_t>(count, 0), y_.get() + stale_, int64_t{0});
  }
  stale_ = 0;
}

SampleStore::~SampleStore() {
  if (budget_) budget_->Release(claimed_);
}

size_t SampleStore::Bytes() const { return static_cast<size_t>(BytesFor(room_)); }

}  // namespace curvix
