// Small pieces the scans over the 0.0001 grid share (extrema, intersections,
// Analyze's notes): the point halfway between two grid points, the test for a
// jump between neighbouring values, and progress counted in ten-thousandths.
// All of it works on raw values so that nothing here can overflow.
#pragma once

#include <cstdint>
#include <limits>

#include "number/FixedDecimal.h"

namespace curvix::gridscan {

// Evaluations between two progress reports, as the zero search has it.
inline constexpr int32_t PointsPerReport = 65536;

// The grid point halfway between lo <= hi, the half rounded to the even
// ten-thousandth (as Analyze rounds its midpoints).
inline int64_t MidRaw(int64_t lo, int64_t hi) {
  const uint64_t width = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
  int64_t mid = lo + static_cast<int64_t>(width / 2);
  if ((width & 1) != 0 && (mid & 1) != 0) ++mid;
  return mid;
}

// True when y1 and y2 lie gap or more apart. A difference the number type
// cannot hold is far more than any gap, so it is a jump, not a failure.
inline bool IsJump(FixedDecimal y1, FixedDecimal y2, FixedDecimal maxJump) {
  FixedDecimal d;
  if (!FixedDecimal::TrySub(y1, y2, d) || !d.TryAbs(d)) return true;
  return d >= maxJump;
}

// Distance between two raw values as a count that fits int64 (halved while
// it does not), for progress reports.
struct ProgressScale {
  int shift = 0;
  int64_t Of(FixedDecimal from, FixedDecimal to) const {
    return static_cast<int64_t>(
        (static_cast<uint64_t>(to.Raw()) - static_cast<uint64_t>(from.Raw())) >> shift);
  }
};

inline ProgressScale ScaleFor(FixedDecimal from, FixedDecimal to) {
  ProgressScale scale;
  uint64_t d = static_cast<uint64_t>(to.Raw()) - static_cast<uint64_t>(from.Raw());
  while (d > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    d >>= 1;
    ++scale.shift;
  }
  return scale;
}

// The scan point after x: x + step, but never beyond end (end itself is the
// last scan point). Neither can overflow: x < end.
inline FixedDecimal NextClamped(FixedDecimal x, FixedDecimal step, FixedDecimal end) {
  FixedDecimal next;
  if (!FixedDecimal::TryAdd(x, step, next) || next > end) return end;
  return next;
}

}  // namespace curvix::gridscan
