/*
 * Turns lines and dots given in twips into pixel positions, clips them to a margin around the
 * picture and passes them to the shared raster, which holds the coverage until Drain or Take.
 * Lines depend on the raster to chain them; dots keep their own trail end here.
 */
#include "view/SmoothPen.h"

#include <algorithm>
#include <cmath>

#include "view/ClipSegment.h"

namespace curvix {
namespace {

// Dots nearer than this (pixels) to the last always join it.
constexpr double DotJoin = 0.25;

}  // namespace

int32_t DevicePenPixels(int32_t logical, double ratio) {
  // At ratio 1 even a width below 1 passes through; SetPenPixels raises it to 1.
  if (ratio == 1.0) return logical;
  // Width 1 at ratio 1.5 gives 2; at 0.4 it rounds to 0 and becomes 1.
  const long scaled = std::lround(logical * ratio);
  return scaled < 1 ? 1 : static_cast<int32_t>(std::min<long>(scaled, 1 << 16));
}

SmoothPen::SmoothPen(const PixelPicture& picture, SmoothRaster& raster)
    : picture_(picture),
      inverse_(picture.TwipsPerPixel > 0 ? 1 / picture.TwipsPerPixel : 0),
      raster_(&raster) {
  raster.Resize(picture.Width, picture.Height);
}

void SmoothPen::Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  double ax = ToPixel(x1), ay = ToPixel(y1), bx = ToPixel(x2), by = ToPixel(y2);
  // A margin of a few pens keeps wide lines whole at the edges.
  const double m = 2.0 * pen_ + 2.0;
  const double right = picture_.Width + m, bottom = picture_.Height + m;
  // Unclipped ends shared by successive lines convert to identical doubles, which the raster's
  // exact comparison needs to continue a chain.
  const bool within = ax >= -m && bx >= -m && ay >= -m && by >= -m && ax <= right && bx <= right &&
                      ay <= bottom && by <= bottom;
  if (!within && !ClipSegment(ax, ay, bx, by, -m, -m, right, bottom)) return;
  raster_->Line(ax, ay, bx, by, pen_);
}

void SmoothPen::Dots(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  double ax = ToPixel(x1), ay = ToPixel(y1), bx = ToPixel(x2), by = ToPixel(y2);
  const double r = pen_ / 2.0 + 2;
  // Dots clipped away entirely leave the trail's end as it was.
  if (!ClipSegment(ax, ay, bx, by, -r, -r, picture_.Width + r, picture_.Height + r)) return;
  const double near = std::max(pen_ / 2.0, DotJoin);
  const double ex = ax - dotEndX_, ey = ay - dotEndY_;
  // A 4 pixel pen bridges gaps up to 2 pixels.
  if (dotTrail_ && ex * ex + ey * ey <= near * near) raster_->Line(dotEndX_, dotEndY_, ax, ay, pen_);
  raster_->Line(ax, ay, bx, by, pen_);
  dotTrail_ = true;
  dotEndX_ = bx;
  dotEndY_ = by;
}

}  // namespace curvix
