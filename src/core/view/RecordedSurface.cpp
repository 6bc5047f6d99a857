#include "view/RecordedSurface.h"

namespace curvix {

RecordedSurface::RecordedSurface(const Surface& target, size_t maxCalls)
    : scaleWidth_(target.ScaleWidth()),
      scaleHeight_(target.ScaleHeight()),
      pixelTwips_(target.PixelTwips()),
      mode_(target.GetDrawMode()),
      maxCalls_(maxCalls) {}

void RecordedSurface::Restart(const Surface& target, size_t maxCalls) {
  scaleWidth_ = target.ScaleWidth();
  scaleHeight_ = target.ScaleHeight();
  pixelTwips_ = target.PixelTwips();
  mode_ = target.GetDrawMode();
  smooth_ = false;
  maxCalls_ = maxCalls;
  calls_.clear();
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
    }
  }
}

}  // namespace curvix
