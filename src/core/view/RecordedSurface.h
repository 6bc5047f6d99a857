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
//
// Smooth curves for a surface that takes coverage (Surface::CoveragePicture)
// are not kept as calls: given a raster (UseRaster), the recording gathers
// them there itself, on its own thread, and keeps the coverage, cut where the
// surface would paint what it gathered (another colour, pen or style, smooth
// off, Flush). Replaying paints it with PaintCoverage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "view/SmoothPen.h"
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
  // Solid until set: the curves set their style before they draw.
  int32_t GetDrawStyle() const override { return style_ < 0 ? DrawSolid : style_; }

  // The raster smooth curves are gathered in from now on, when the target
  // takes coverage (null: they are kept as calls). One raster a thread.
  void UseRaster(SmoothRaster* raster);

  void SetDrawStyle(int32_t style) override;
  void SetDrawWidth(int32_t pixels) override;
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) override {
    if (Gathers(color, true)) {
      pen_->Line(x1, y1, x2, y2);
      return;
    }
    Add(Call::Line, color, x1, y1, x2, y2);
  }
  void Dot(int64_t x, int64_t y, int32_t color) override {
    if (Gathers(color, false)) {
      pen_->Dots(x, y, x, y);
      return;
    }
    Add(Call::Dot, color, x, y, 0, 0);
  }
  void DotColumn(int64_t x, int64_t y1, int64_t y2, int32_t color) override {
    Cut();
    Add(Call::DotColumn, color, x, y1, y2, 0);
  }
  void PixelColumn(int64_t column, int64_t row1, int64_t row2, int32_t color) override {
    Cut();
    Add(Call::PixelColumn, color, column, row1, row2, 0);
  }
  void SetSmooth(bool on) override;
  bool Smooth() const override { return smooth_; }
  void SmoothDotTrail(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) override {
    if (Gathers(color, false)) {
      pen_->Dots(x1, y1, x2, y2);
      return;
    }
    Add(Call::SmoothDotTrail, color, x1, y1, x2, y2);
  }
  // Ends what was gathered: it is painted here when replayed.
  void Flush() override { Cut(); }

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
      Style, Width, Line, Dot, DotColumn, PixelColumn, Smooth, SmoothDotTrail, Coverage
    } What;
    int32_t Value;  // the colour, style or width
    int64_t A, B, C, D;
  };
  void Add(Call::Kind what, int32_t value, int64_t a, int64_t b, int64_t c, int64_t d) {
    if (calls_.size() >= maxCalls_) throw Unrecordable{};
    calls_.push_back({what, value, a, b, c, d});
  }

  // Whether a smooth line (solid) or dot in the colour goes into the raster;
  // another colour first cuts what was gathered.
  bool Gathers(int32_t color, bool line) {
    if (!pen_ || !smooth_ || (line && style_ != DrawSolid)) return false;
    if (color != penColor_) {
      Cut();
      penColor_ = color;
    }
    return true;
  }
  // Keeps what the raster gathered as the next call.
  void Cut();
  void Reset(const Surface& target, size_t maxCalls);

  double scaleWidth_, scaleHeight_, pixelTwips_;
  DrawMode mode_;
  bool smooth_ = false;
  size_t maxCalls_;
  std::vector<Call> calls_;
  // Gathering smooth curves: the target's picture (when it takes coverage),
  // the pen on this recording's raster, the state it was set to and the
  // pieces of coverage kept (their vectors' room kept from one recording to
  // the next).
  bool takesCoverage_ = false;
  PixelPicture picture_;
  std::optional<SmoothPen> pen_;
  int32_t penColor_ = -1, style_ = -1, width_ = -1;
  std::vector<Coverage> coverages_;
  size_t usedCoverages_ = 0;
};

}  // namespace curvix
