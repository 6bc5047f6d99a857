#include "view/SmoothRaster.h"

#include <algorithm>
#include <cmath>

namespace curvix {

void SmoothRaster::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  touched_.clear();
  mask_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

void SmoothRaster::Take(Coverage& out) {
  EndChain();
  out.Alpha.resize(touched_.size());
  for (size_t k = 0; k < touched_.size(); ++k) {
    uint8_t& m = mask_[touched_[k]];
    out.Alpha[k] = m;
    m = 0;
  }
  // The list of pixels changes hands; the old one is room for the next.
  out.Pixels.swap(touched_);
  touched_.clear();
}

namespace {

// floor and ceil of a position near the picture, without the library's calls
// (the processors' baseline has no instruction for them).
CURVIX_HOT_INLINE int64_t Floor(double v) {
  const auto t = static_cast<int64_t>(v);
  return t - (v < static_cast<double>(t) ? 1 : 0);
}
CURVIX_HOT_INLINE int64_t Ceil(double v) {
  const auto t = static_cast<int64_t>(v);
  return t + (v > static_cast<double>(t) ? 1 : 0);
}
// Whether a whole number lies between a and b (either order, ends included).
CURVIX_HOT_INLINE bool Crosses(double a, double b) {
  return a < b ? Ceil(a) <= Floor(b) : Ceil(b) <= Floor(a);
}

}  // namespace

void SmoothRaster::Line(double ax, double ay, double bx, double by, int pen) {
  if (mask_.empty()) return;
  if (pen <= 1) {
    const bool goesOn = open_ && ax == endX_ && ay == endY_;
    // Going on from the chain's end, a piece that crosses no row and no
    // column writes nothing (most pieces of a dense curve): the chain just
    // ends further on. A piece of no length there is samples closer than a
    // position apart.
    if (goesOn && ((ax == bx && ay == by) || (!Crosses(ax, bx) && !Crosses(ay, by)))) {
      if (ax != bx || ay != by) {
        endSteep_ = std::abs(by - ay) >= std::abs(bx - ax);
        endX_ = bx;
        endY_ = by;
      }
      return;
    }
    // A piece of no length elsewhere is a dot, and one pixel's dot is a
    // capsule too.
    if (ax != bx || ay != by) {
      const bool steep = std::abs(by - ay) >= std::abs(bx - ax);
      if (!goesOn) {
        EndChain();
        Cap(ax, ay, steep);
      }
      ThinLine(ax, ay, bx, by);
      open_ = true;
      endSteep_ = steep;
      endX_ = bx;
      endY_ = by;
      return;
    }
  }
  EndChain();
  Capsule(ax, ay, bx, by, std::max(pen, 1) / 2.0);
}

void SmoothRaster::ThinLine(double ax, double ay, double bx, double by) {
  // Each row (along the major axis) the line crosses puts it between two
  // pixels of the minor one and splits a whole pixel's coverage between them
  // by distance. A row exactly at a joint is crossed by both pieces alike.
  const bool steep = std::abs(by - ay) >= std::abs(bx - ax);
  if (!steep) {
    std::swap(ax, ay);
    std::swap(bx, by);
  }
  if (ay > by) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const int64_t limit = steep ? height_ : width_;
  const int64_t first = std::max<int64_t>(Ceil(ay), 0);
  const int64_t last = std::min<int64_t>(Floor(by), limit - 1);
  if (first > last) return;
  const double slope = (bx - ax) / (by - ay);
  double x = ax + (static_cast<double>(first) - ay) * slope;
  if (steep) {
    // Row by row: two pixels of the row beside the line.
    const auto w = static_cast<size_t>(width_);
    for (int64_t k = first; k <= last; ++k, x += slope) {
      const int64_t i = Floor(x);
      const auto v = static_cast<int32_t>((x - static_cast<double>(i)) * 255 + 0.5);
      const size_t row = static_cast<size_t>(k) * w;
      if (static_cast<uint64_t>(i) < w) PutAt(row + static_cast<size_t>(i), 255 - v);
      if (static_cast<uint64_t>(i + 1) < w) PutAt(row + static_cast<size_t>(i + 1), v);
    }
    return;
  }
  // Column by column: two pixels of the column beside the line.
  for (int64_t k = first; k <= last; ++k, x += slope) {
    const int64_t i = Floor(x);
    const auto v = static_cast<int32_t>((x - static_cast<double>(i)) * 255 + 0.5);
    if (i >= 0 && i < height_) Put(k, i, 255 - v);
    if (i + 1 >= 0 && i + 1 < height_) Put(k, i + 1, v);
  }
}

void SmoothRaster::Cap(double x, double y, bool steep) {
  if (!steep) std::swap(x, y);
  const int64_t k = Floor(y + 0.5);
  const int64_t i = Floor(x);
  const auto v = static_cast<int32_t>((x - static_cast<double>(i)) * 255 + 0.5);
  if (steep) {
    if (k < 0 || k >= height_) return;
    Put(i, k, 255 - v);
    Put(i + 1, k, v);
  } else if (k >= 0 && k < width_) {
    if (i >= 0 && i < height_) Put(k, i, 255 - v);
    if (i + 1 >= 0 && i + 1 < height_) Put(k, i + 1, v);
  }
}

void SmoothRaster::Capsule(double ax, double ay, double bx, double by, double radius) {
  // Coverage falls from 1 to 0 over the pixel that straddles the outline.
  const double reach = radius + 0.5;
  const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
  const double inverse = length2 > 0 ? 1 / length2 : 0;
  const double band = std::abs(dy) > 1e-9 ? reach * std::sqrt(length2) / std::abs(dy) : 0;
  const int64_t top = std::max<int64_t>(Ceil(std::min(ay, by) - reach), 0);
  const int64_t bottom =
      std::min<int64_t>(Floor(std::max(ay, by) + reach), height_ - 1);
  const double left = std::min(ax, bx) - reach, right = std::max(ax, bx) + reach;
  for (int64_t r = top; r <= bottom; ++r) {
    const double py = static_cast<double>(r) - ay;
    double lo = left, hi = right;
    if (band > 0) {
      // Across the band around the line, at this row.
      const double centre = ax + py * dx / dy;
      lo = std::max(lo, centre - band);
      hi = std::min(hi, centre + band);
    }
    const int64_t c0 = std::max<int64_t>(Ceil(lo), 0);
    const int64_t c1 = std::min<int64_t>(Floor(hi), width_ - 1);
    for (int64_t c = c0; c <= c1; ++c) {
      const double px = static_cast<double>(c) - ax;
      const double t = std::clamp((px * dx + py * dy) * inverse, 0.0, 1.0);
      const double ex = px - t * dx, ey = py - t * dy;
      const double d2 = ex * ex + ey * ey;
      if (d2 < reach * reach) Put(c, r, Alpha(reach - std::sqrt(d2)));
    }
  }
}

}  // namespace curvix
