#include "view/SampleStore.h"

#include <cstring>

namespace curvix {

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
