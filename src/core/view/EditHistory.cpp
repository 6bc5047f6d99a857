/*
 * Keeps steps_, next_ and clean_ in agreement: whatever removes steps here also moves the current
 * position and the saved one.
 */
#include "view/EditHistory.h"

#include <algorithm>

namespace curvix {

void EditHistory::Push(EditStep step) {
  // The undone steps go; a saved state among them can no longer be reached.
  if (clean_ > static_cast<ptrdiff_t>(next_)) clean_ = -1;
  steps_.erase(steps_.begin() + static_cast<ptrdiff_t>(next_), steps_.end());
  steps_.push_back(std::move(step));
  next_ = steps_.size();
  Trim();
}

void EditHistory::Clear() {
  steps_.clear();
  next_ = 0;
  clean_ = 0;
}

void EditHistory::SetLimit(size_t limit) {
  limit_ = std::max<size_t>(limit, 1);
  Trim();
}

void EditHistory::Trim() {
  if (steps_.size() <= limit_) return;
  const size_t drop = steps_.size() - limit_;
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<ptrdiff_t>(drop));
  next_ -= std::min(next_, drop);
  // With a limit of 3, a fourth step drops one: saved position 2 becomes 1, while 0 becomes -1.
  clean_ = clean_ >= static_cast<ptrdiff_t>(drop) ? clean_ - static_cast<ptrdiff_t>(drop) : -1;
}

}  // namespace curvix
