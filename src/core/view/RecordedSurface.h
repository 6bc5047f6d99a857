// RecordedSurface: the calls one graph's curve drawing makes, kept in order to
// be made again on the real surface later. The curves of several graphs can
// so be worked out on several threads at once while one thread paints them,
// in the graphs' order, with the very pixels drawing them one after another
// gives.
//
// It answers what the drawing asks (sizes, the twips of a pixel, the draw
// mode) as the real surface answered when the recording began. The curves only
// set the pen's width and style and draw lines, dots and columns; anything
// else (text, a new draw mode, clearing) cannot be recorded and throws
// Unrecordable, as does a recording that would pass maxCalls: the caller then
// draws that graph directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/Surface.h"

namespace curvix {

class RecordedSurface : public Surface {
 public:
  struct Unrecordable {};

  RecordedSurface(const Surface& target, size_t maxCalls);
  // Empties the recording for a new one on target, keeping its room.
  void Restart(const Surface& target, size_t maxCalls);

  double ScaleWidth() const override { return scaleWidth_; }
  double ScaleHeight() const override { return scaleHeight_; }
  double PixelTwips() const override { return pixelTwips_; }
  DrawMode GetDrawMode() const override { return mode_; }

  void SetDrawStyle(int32_t style) override { Add(Call::Style, style, 0, 0, 0, 0); }
  void SetDrawWidth(int32_t pixels) override { Add(Call::Width, pixels, 0, 0, 0, 0); }
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) override {
    Add(Call::Line, color, x1, y1, x2, y2);
  }
  void Dot(int64_t x, int64_t y, int32_t color) override { Add(Call::Dot, color, x, y, 0, 0); }
  void DotColumn(int64_t x, int64_t y1, int64_t y2, int32_t color) override {
    Add(Call::DotColumn, color, x, y1, y2, 0);
  }
  void PixelColumn(int64_t column, int64_t row1, int64_t row2, int32_t color) override {
    Add(Call::PixelColumn, color, column, row1, row2, 0);
  }
  void SetSmooth(bool on) override {
    Add(Call::Smooth, on ? 1 : 0, 0, 0, 0, 0);
    smooth_ = on;
  }
  bool Smooth() const override { return smooth_; }
  void SmoothDotTrail(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) override {
    Add(Call::SmoothDotTrail, color, x1, y1, x2, y2);
  }

  void Clear(int32_t) override { throw Unrecordable{}; }
  void FillBox(int64_t, int64_t, int64_t, int64_t, int32_t) override { throw Unrecordable{}; }
  void SetDrawMode(DrawMode) override { throw Unrecordable{}; }
  void SetForeColor(int32_t) override { throw Unrecordable{}; }
  void Print(int64_t, int64_t, const std::string&) override { throw Unrecordable{}; }
  double TextWidth(const std::string&) const override { throw Unrecordable{}; }
  double TextHeight(const std::string&) const override { throw Unrecordable{}; }

  // Makes the recorded calls on target, in order.
  void Replay(Surface& target) const;
  size_t Calls() const { return calls_.size(); }
  // The calls it has room for without growing.
  size_t Room() const { return calls_.capacity(); }

 private:
  struct Call {
    enum Kind : int32_t {
      Style, Width, Line, Dot, DotColumn, PixelColumn, Smooth, SmoothDotTrail
    } What;
    int32_t Value;  // the colour, style or width
    int64_t A, B, C, D;
  };
  void Add(Call::Kind what, int32_t value, int64_t a, int64_t b, int64_t c, int64_t d) {
    if (calls_.size() >= maxCalls_) throw Unrecordable{};
    calls_.push_back({what, value, a, b, c, d});
  }

  double scaleWidth_, scaleHeight_, pixelTwips_;
  DrawMode mode_;
  bool smooth_ = false;
  size_t maxCalls_;
  std::vector<Call> calls_;
};

}  // namespace curvix
