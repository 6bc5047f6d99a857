#include "view/SampleStore.h"

#include <cstring>

namespace curvix {

std::unique_ptr<SampleStore> SampleStore::Create(int64_t room, FixedDecimal min,
                                                 FixedDecimal precision) {
  if (room < 0) return nullptr;
  const size_t n = static_cast<size_t>(room);
  const size_t words = n / 64 + 1;
  if (n > SIZE_MAX / sizeof(int64_t) - 1) return nullptr;
  std::unique_ptr<SampleStore> store(new (std::nothrow) SampleStore);
  if (!store) return nullptr;
  // calloc: zeroed pages come from the system untouched until written.
  store->y_.reset(static_cast<int64_t*>(std::calloc(n + 1, sizeof(int64_t))));
  store->failed_.reset(static_cast<uint64_t*>(std::calloc(words, sizeof(uint64_t))));
  if (!store->y_ || !store->failed_) return nullptr;
  store->room_ = room;
  store->min_ = min;
  store->precision_ = precision;
  return store;
}

void SampleStore::Reset(FixedDecimal min, FixedDecimal precision) {
  std::memset(failed_.get(), 0, (static_cast<size_t>(room_) / 64 + 1) * sizeof(uint64_t));
  filled_ = 0;
  min_ = min;
  precision_ = precision;
}

size_t SampleStore::Bytes() const {
  return sizeof(SampleStore) + static_cast<size_t>(room_ + 1) * sizeof(int64_t) +
         (static_cast<size_t>(room_) / 64 + 1) * sizeof(uint64_t);
}

}  // namespace curvix
