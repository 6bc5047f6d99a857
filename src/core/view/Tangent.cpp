// The tangent at a traced sample: the line through the sample whose slope is
// the graph's symbolic derivative at the sample's x. It is drawn like the
// trace cross (colour 0, the surface's draw mode and pen), so the Trace tool
// draws it in invert mode and removes it by drawing it again.
#include <algorithm>
#include <cmath>
#include <optional>

#include "view/DocumentModel.h"

namespace curvix {
namespace {

// Half the length of an arm of the trace cross, in twips.
constexpr double CrossArm = 200;

// The window the tangent crosses, in twips, with one pixel to spare on every
// side so that its ends are never drawn inside.
struct Bounds {
  double Left, Top, Right, Bottom;
};

// Where the line through (px, py) with window slope -slope (the world's y
// runs up, the window's down; one scale serves both axes) enters and leaves
// the bounds, as offsets t along x: the points (px + t, py - slope·t).
bool Span(double px, double py, double slope, const Bounds& b, double& lo, double& hi) {
  lo = b.Left - px;
  hi = b.Right - px;
  if (slope != 0) {
    const double a = (py - b.Bottom) / slope;
    const double c = (py - b.Top) / slope;
    lo = std::max(lo, std::min(a, c));
    hi = std::min(hi, std::max(a, c));
  }
  return lo < hi;
}

}  // namespace

std::optional<FixedDecimal> DocumentModel::GraphsSlope(int32_t Index, int64_t Pos) const {
  if (Index < 1 || Index > graphs_.Count()) return std::nullopt;
  const SampleStore* store = GraphValues(Index);
  if (!store || Pos < 1 || Pos > store->Filled()) return std::nullopt;
  FixedDecimal x, y;
  int32_t status = 1;
  GraphsTraceXY(Index, Pos, x, y, status);
  if (status != 0) return std::nullopt;
  const clsExpression* derivative = tangentDerivatives_.Of(Index, graphs_.Item(Index).Expression);
  if (derivative == nullptr) return std::nullopt;
  const FixedDecimal slope = derivative->EvalFn(x, status);
  if (status != 0) return std::nullopt;
  return slope;
}

void DocumentModel::GraphsTangent(Surface& surface, int32_t Index, int64_t Pos) const {
  const std::optional<FixedDecimal> slope = GraphsSlope(Index, Pos);
  if (!slope) return;
  FixedDecimal x, y;
  int32_t status = 1;
  GraphsTraceXY(Index, Pos, x, y, status);
  const int64_t px = WindowX(x);
  const int64_t py = WindowY(y);
  // Where the cross is not drawn, neither is the tangent: the two come and go
  // together.
  if (px < 0 || static_cast<double>(px) >= surface.ScaleWidth() || py < 0 ||
      static_cast<double>(py) >= surface.ScaleHeight()) {
    return;
  }
  const double pixel = surface.PixelTwips() > 1 ? surface.PixelTwips() : 15.0;
  const double m = static_cast<double>(slope->Raw()) / 10000.0;
  const double fx = static_cast<double>(px), fy = static_cast<double>(py);
  double lo = 0, hi = 0;
  if (!Span(fx, fy, m, {-pixel, -pixel, surface.ScaleWidth() + pixel, surface.ScaleHeight() + pixel},
            lo, hi)) {
    return;
  }
  // Near the sample the tangent is left out where it runs within a pixel of
  // an arm of the cross (or of its end): in invert mode the two would cancel
  // there, and a level tangent would wipe out the cross's horizontal arm. The
  // arm shows in its place, so a level tangent looks one unbroken line. At
  // other slopes this spares the pixels next to the sample only.
  const double am = std::abs(m);
  const double reach = CrossArm + pixel;
  const double alongLevelArm = am > 0 ? std::min(reach, pixel / am) : reach;
  const double alongUprightArm = am > 0 ? std::min(pixel, reach / am) : pixel;
  const double gap = std::max(alongLevelArm, alongUprightArm);
  const auto at = [&](double t, int64_t& wx, int64_t& wy) {
    wx = std::llround(fx + t);
    wy = std::llround(fy - m * t);
  };
  int64_t x1, y1, x2, y2;
  if (lo < -gap) {
    at(lo, x1, y1);
    at(-gap, x2, y2);
    surface.Line(x1, y1, x2, y2, 0);
  }
  if (hi > gap) {
    at(gap, x1, y1);
    at(hi, x2, y2);
    surface.Line(x1, y1, x2, y2, 0);
  }
}

}  // namespace curvix
