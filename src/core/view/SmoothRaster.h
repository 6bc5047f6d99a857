// SmoothRaster: antialiased lines and dots of one colour gathered as a mask of
// coverage (0..255 a pixel), painted onto the picture at once when the colour
// is done.
//
// Where pieces meet or overlap, a pixel keeps the larger coverage rather than
// the sum: a dense curve drawn as thousands of short pieces weighs what one
// long line through the same points weighs, so drawing every segment and
// drawing a pixel column's few lines give nearly the same picture.
//
// Lines one pixel wide are drawn the way Wu's lines are: where the line
// crosses a pixel row (or column, along its major direction), one unit of
// coverage is split between the two pixels beside it, which costs two writes
// a row and no square root. A line that goes on from where the last ended
// continues a chain, whose rows each get their one crossing however short its
// pieces: a curve drawn as thousands of pieces and one drawn as a few lines
// through the same points look alike. A chain's two ends reach to the nearest
// row.
// Wider lines (and dots) are capsules: a pixel's coverage is how far its
// centre lies inside the outline by half a pixel, 1 at most.
//
// Positions are in pixels, pixel k's centre at k. Never depends on Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "number/HotInline.h"

namespace curvix {

// What a mask leaves for the picture: the pixels it touched (row * width +
// column) and their coverage.
struct Coverage {
  std::vector<uint32_t> Pixels;
  std::vector<uint8_t> Alpha;
  void Clear() {
    Pixels.clear();
    Alpha.clear();
  }
  bool Empty() const { return Pixels.empty(); }
};

class SmoothRaster {
 public:
  // A mask of width by height pixels, all clear. A new size drops what was
  // gathered.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // A line from a to b, `pen` pixels wide, with round ends (a thin one goes
  // on from the last line when it starts where that one ended). Parts outside
  // the mask are left out; the caller keeps the ends within some thousands
  // of pixels of it.
  void Line(double ax, double ay, double bx, double by, int pen);
  // A round dot `pen` pixels across.
  void Dot(double x, double y, int pen) { Line(x, y, x, y, pen); }

  bool Empty() const { return touched_.empty() && !open_; }
  // Moves what was gathered into out (its old content dropped) and clears
  // the mask.
  void Take(Coverage& out);
  // Calls paint(pixel, alpha) for each pixel touched, in the order touched,
  // and clears the mask.
  template <class Paint>
  void Drain(const Paint& paint) {
    EndChain();
    for (const uint32_t i : touched_) {
      paint(i, mask_[i]);
      mask_[i] = 0;
    }
    touched_.clear();
  }

 private:
  // Coverage (0 to 1 and beyond) as 0..255.
  static int32_t Alpha(double coverage) {
    return coverage >= 1 ? 255 : coverage <= 0 ? 0 : static_cast<int32_t>(coverage * 255 + 0.5);
  }
  // Pixel i (row * width + column) takes coverage v (0..255) unless it has
  // more.
  CURVIX_HOT_INLINE void PutAt(size_t i, int32_t v) {
    uint8_t& m = mask_[i];
    if (v > m) {
      if (m == 0) touched_.push_back(static_cast<uint32_t>(i));
      m = static_cast<uint8_t>(v);
    }
  }
  // Pixel (x, y) likewise; y is a row.
  CURVIX_HOT_INLINE void Put(int64_t x, int64_t y, int32_t v) {
    if (x < 0 || x >= width_) return;
    PutAt(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x), v);
  }
  void ThinLine(double ax, double ay, double bx, double by);
  // The pixels beside (x, y) on its nearest row (steep) or column.
  void Cap(double x, double y, bool steep);
  void EndChain() {
    if (open_) Cap(endX_, endY_, endSteep_);
    open_ = false;
  }
  void Capsule(double ax, double ay, double bx, double by, double radius);

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> mask_;
  std::vector<uint32_t> touched_;
  // The thin chain being drawn: where it ends and how its last piece runs.
  bool open_ = false, endSteep_ = false;
  double endX_ = 0, endY_ = 0;
};

}  // namespace curvix
