/*
 * Keeps drawing calls in a list and makes them again on another surface in the same order. With a
 * raster set, smooth strokes gather in the pen instead, and Cut puts them into the list as one
 * coverage entry, so they keep their place among the other calls. Reset drops the pen, so
 * UseRaster has to follow each Restart.
 */
#include "view/RecordedSurface.h"

namespace curvix {

RecordedSurface::RecordedSurface(const Surface& target, size_t maxCalls)
    : scaleWidth_(target.ScaleWidth()),
      scaleHeight_(target.ScaleHeight()),
      pixelTwips_(target.PixelTwips()),
      mode_(target.GetDrawMode()),
      maxCalls_(maxCalls) {
  Reset(target, maxCalls);
}

void RecordedSurface::Restart(const Surface& target, size_t maxCalls) { Reset(target, maxCalls); }

void RecordedSurface::Reset(const Surface& target, size_t maxCalls) {
  scaleWidth_ = target.ScaleWidth();
  scaleHeight_ = target.ScaleHeight();
  pixelTwips_ = target.PixelTwips();
  mode_ = target.GetDrawMode();
  smooth_ = false;
  maxCalls_ = maxCalls;
  calls_.clear();
  takesCoverage_ = target.CoveragePicture(picture_);
  pen_.reset();
  // -1 means not set yet; UseRaster passes on a width only once there is one.
  penColor_ = style_ = width_ = -1;
  // The Coverage objects stay in coverages_, and Cut fills them again from index 0.
  usedCoverages_ = 0;
}

void RecordedSurface::UseRaster(SmoothRaster* raster) {
  // Strokes in the old pen would be lost with it, so they are listed first.
  Cut();
  pen_.reset();
  if (raster == nullptr || !takesCoverage_) return;
  // A recording given up half way (Unrecordable) may have left pieces there.
  raster->Drain([](uint32_t, uint8_t) {});
  pen_.emplace(picture_, *raster);
  if (width_ > 0) pen_->SetPenPixels(DevicePenPixels(width_, picture_.Ratio));
}

void RecordedSurface::SetDrawStyle(int32_t style) {
  if (style != style_) Cut();
  style_ = style;
  Add(Call::Style, style, 0, 0, 0, 0);
}

void RecordedSurface::SetDrawWidth(int32_t pixels) {
  // As the surface does: a new width paints what was gathered first.
  if (pixels != width_) Cut();
  // The pen gets at least 1, while the recorded call keeps the number as given: for 0, the pen
  // uses 1 and the target is handed 0.
  width_ = pixels < 1 ? 1 : pixels;
  if (pen_) pen_->SetPenPixels(DevicePenPixels(width_, picture_.Ratio));
  Add(Call::Width, pixels, 0, 0, 0, 0);
}

void RecordedSurface::SetSmooth(bool on) {
  if (on != smooth_) Cut();
  Add(Call::Smooth, on ? 1 : 0, 0, 0, 0, 0);
  smooth_ = on;
}

void RecordedSurface::Cut() {
  if (!pen_ || pen_->Empty()) return;
  if (usedCoverages_ == coverages_.size()) coverages_.emplace_back();
  Coverage& c = coverages_[usedCoverages_];
  pen_->Take(c);
  // Gathers cuts before it changes penColor_, so this is still the colour of the strokes taken. A
  // holds the index that Replay looks up.
  Add(Call::Coverage, penColor_, static_cast<int64_t>(usedCoverages_), 0, 0, 0);
  ++usedCoverages_;
}

void RecordedSurface::Replay(Surface& target) const {
  for (const Call& c : calls_) {
    switch (c.What) {
      case Call::Style: target.SetDrawStyle(c.Value); break;
      case Call::Width: target.SetDrawWidth(c.Value); break;
      case Call::Line: target.Line(c.A, c.B, c.C, c.D, c.Value); break;
      case Call::Dot: target.Dot(c.A, c.B, c.Value); break;
      case Call::DotColumn: target.DotColumn(c.A, c.B, c.C, c.Value); break;
      case Call::PixelColumn: target.PixelColumn(c.A, c.B, c.C, c.Value); break;
      case Call::Smooth: target.SetSmooth(c.Value != 0); break;
      case Call::SmoothDotTrail: target.SmoothDotTrail(c.A, c.B, c.C, c.D, c.Value); break;
      case Call::Coverage:
        target.PaintCoverage(coverages_[static_cast<size_t>(c.A)], c.Value);
        break;
    }
  }
}

}  // namespace curvix
