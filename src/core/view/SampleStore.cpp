#include "view/SampleStore.h"

#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace curvix {
namespace {

// A large store is written page after page as it is sampled. In pages of 4 KiB
// that is one fault for every 512 samples, which cost a third of a 200,000,001
// sample graph's time on a virtual machine; huge pages, where the system has
// them, take one fault for each 2 MiB. Only advice: without it, or where the
// system says no, the store is the same.
void AdviseHugePages(void* p, size_t bytes) {
#ifdef __linux__
  constexpr size_t page = 4096, worthIt = size_t{8} << 20;
  if (p == nullptr || bytes < worthIt) return;
  const auto start = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~uintptr_t{page - 1};
  const auto end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~uintptr_t{page - 1};
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace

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
  AdviseHugePages(store->y_.get(), (n + 1) * sizeof(int64_t));
  if (!store->y_ || !store->failed_ || !store->summary_.Allocate(room)) return nullptr;
  store->room_ = room;
  store->min_ = min;
  store->precision_ = precision;
  return store;
}

SampleStore::~SampleStore() {
  if (budget_) budget_->Release(claimed_);
}

size_t SampleStore::Bytes() const { return static_cast<size_t>(BytesFor(room_)); }

}  // namespace curvix
