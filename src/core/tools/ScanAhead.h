// The values of a function along a scan, x = first, first + step, ..., taken
// a block at a time ahead of the scan (clsExpression::EvalBlock), which costs
// several times less per point than one evaluation at a time. Evaluating is
// a pure function of x, so a point evaluated ahead and never used changes
// nothing but the time.
#pragma once

#include <cstdint>

#include "expr/clsExpression.h"
#include "number/FixedDecimal.h"
#include "number/HotInline.h"

namespace curvix {

class ScanAhead {
 public:
  // Points beyond the first at or above end are not evaluated ahead.
  ScanAhead(const clsExpression& f, FixedDecimal step, FixedDecimal end)
      : f_(f), step_(step), end_(end) {}

  // f at x, as EvalFn gives it. Fast when x is the point asked for last or
  // the one after it; any other x starts the scan again from there.
  CURVIX_HOT_INLINE FixedDecimal At(FixedDecimal x, int32_t& status) {
    if (pos_ >= count_ || xs_[pos_] != x) {
      if (pos_ + 1 < count_ && xs_[pos_ + 1] == x) {
        ++pos_;
      } else {
        Fill(x);
      }
    }
    status = statuses_[pos_];
    return ys_[pos_];
  }

 private:
  static constexpr int32_t Block = 256;

  // The block from x on: it stops before a point beyond the type's range and
  // after the first point at or above end.
  [[gnu::noinline]] void Fill(FixedDecimal x) {
    xs_[0] = x;
    int32_t n = 1;
    while (n < Block && xs_[n - 1] < end_ && FixedDecimal::TryAdd(xs_[n - 1], step_, xs_[n])) ++n;
    f_.EvalBlock(xs_, n, ys_, statuses_);
    count_ = n;
    pos_ = 0;
  }

  const clsExpression& f_;
  const FixedDecimal step_, end_;
  int32_t count_ = 0, pos_ = 0;
  FixedDecimal xs_[Block], ys_[Block];
  int32_t statuses_[Block];
};

}  // namespace curvix
