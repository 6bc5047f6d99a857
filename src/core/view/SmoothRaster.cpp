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
  out.Pixels.resize(touched_.size());
  out.Alpha.resize(touched_.size());
  size_t n = 0;
  Drain([&](uint32_t pixel, uint8_t alpha) {
    out.Pixels[n] = pixel;
    out.Alpha[n] = alpha;
    ++n;
  });
}

void SmoothRaster::Line(double ax, double ay, double bx, double by, int pen) {
  if (mask_.empty()) return;
  // A piece of no length is a dot, and one pixel's dot is a capsule too.
  if (pen <= 1 && (ax != bx || ay != by)) {
    const bool steep = std::abs(by - ay) >= std::abs(bx - ax);
    if (!open_ || ax != endX_ || ay != endY_) {
      EndChain();
      Cap(ax, ay, steep);
    }
    ThinLine(ax, ay, bx, by);
    open_ = true;
    endSteep_ = steep;
    endX_ = bx;
    endY_ = by;
  } else if (pen <= 1 && open_ && ax == endX_ && ay == endY_) {
    // A piece of no length where the chain stands: samples closer than a
    // position apart.
  } else {
    EndChain();
    Capsule(ax, ay, bx, by, std::max(pen, 1) / 2.0);
  }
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
  const double slope = (bx - ax) / (by - ay);
  const int64_t limit = steep ? height_ : width_;
  const int64_t first = std::max<int64_t>(static_cast<int64_t>(std::ceil(ay)), 0);
  const int64_t last = std::min<int64_t>(static_cast<int64_t>(std::floor(by)), limit - 1);
  for (int64_t k = first; k <= last; ++k) {
    const double x = ax + (static_cast<double>(k) - ay) * slope;
    const double floor = std::floor(x);
    const double f = x - floor;
    const auto i = static_cast<int64_t>(floor);
    if (steep) {
      Put(i, k, 1 - f);
      Put(i + 1, k, f);
    } else if (i >= -1 && i < height_) {
      if (i >= 0) Put(k, i, 1 - f);
      if (i + 1 < height_) Put(k, i + 1, f);
    }
  }
}

void SmoothRaster::Cap(double x, double y, bool steep) {
  if (!steep) std::swap(x, y);
  const double nearest = std::floor(y + 0.5);
  const int64_t k = static_cast<int64_t>(nearest);
  const double floor = std::floor(x);
  const double f = x - floor;
  const auto i = static_cast<int64_t>(floor);
  if (steep) {
    if (k < 0 || k >= height_) return;
    Put(i, k, 1 - f);
    Put(i + 1, k, f);
  } else if (k >= 0 && k < width_) {
    if (i >= 0 && i < height_) Put(k, i, 1 - f);
    if (i + 1 >= 0 && i + 1 < height_) Put(k, i + 1, f);
  }
}

void SmoothRaster::Capsule(double ax, double ay, double bx, double by, double radius) {
  // Coverage falls from 1 to 0 over the pixel that straddles the outline.
  const double reach = radius + 0.5;
  const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
  const double inverse = length2 > 0 ? 1 / length2 : 0;
  const double band = std::abs(dy) > 1e-9 ? reach * std::sqrt(length2) / std::abs(dy) : 0;
  const int64_t top = std::max<int64_t>(static_cast<int64_t>(std::ceil(std::min(ay, by) - reach)), 0);
  const int64_t bottom =
      std::min<int64_t>(static_cast<int64_t>(std::floor(std::max(ay, by) + reach)), height_ - 1);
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
    const int64_t c0 = std::max<int64_t>(static_cast<int64_t>(std::ceil(lo)), 0);
    const int64_t c1 = std::min<int64_t>(static_cast<int64_t>(std::floor(hi)), width_ - 1);
    for (int64_t c = c0; c <= c1; ++c) {
      const double px = static_cast<double>(c) - ax;
      const double t = std::clamp((px * dx + py * dy) * inverse, 0.0, 1.0);
      const double ex = px - t * dx, ey = py - t * dy;
      const double d2 = ex * ex + ey * ey;
      if (d2 < reach * reach) Put(c, r, reach - std::sqrt(d2));
    }
  }
}

}  // namespace curvix
