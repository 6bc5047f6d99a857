// SmoothPen: smooth solid lines and dots given in twips, placed on a
// picture's pixels and gathered in a SmoothRaster. The picture's own surface
// and a recording of one curve made for it on another thread both draw
// through one, so a recorded curve covers the very pixels drawing it directly
// covers.
#pragma once

#include <cstdint>

#include "view/SmoothRaster.h"

namespace curvix {

// A picture of whole pixels: its size in device pixels, the twips of one and
// the device pixels a logical one spans (pens grow by it).
struct PixelPicture {
  int Width = 0, Height = 0;
  double TwipsPerPixel = 0;
  double Ratio = 1;
};

// A pen `logical` pixels wide on a picture of that ratio, in device pixels.
int32_t DevicePenPixels(int32_t logical, double ratio);

class SmoothPen {
 public:
  // raster must outlive the pen; it is sized to the picture.
  SmoothPen(const PixelPicture& picture, SmoothRaster& raster);

  void SetPenPixels(int32_t pixels) { pen_ = pixels < 1 ? 1 : pixels; }
  // The line between two window positions (twips), clipped near the picture.
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  // Dots all along from one position to the other (one dot when they are
  // the same). Dots whose discs overlap by half are one trail, so the dots of
  // a dense curve come out alike drawn one by one or a column at a time.
  void Dots(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  bool Empty() const { return raster_->Empty(); }
  // Calls paint(pixel, alpha) for what was gathered and clears it; the next
  // dot starts a trail of its own.
  template <class Paint>
  void Drain(const Paint& paint) {
    dotTrail_ = false;
    raster_->Drain(paint);
  }
  void Take(Coverage& out) {
    dotTrail_ = false;
    raster_->Take(out);
  }

 private:
  double ToPixel(int64_t twips) const { return static_cast<double>(twips) * inverse_; }

  PixelPicture picture_;
  double inverse_;  // pixels a twip
  SmoothRaster* raster_;
  int32_t pen_ = 1;
  bool dotTrail_ = false;
  double dotEndX_ = 0, dotEndY_ = 0;
};

}  // namespace curvix
