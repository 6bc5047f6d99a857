// The frame of reference under the curves: background, grid lines at every
// whole world unit, the two axes through the origin and whole-number labels.
#include <algorithm>
#include <cstdint>
#include <string>

#include "expr/modEval.h"
#include "platform/VectorState.h"
#include "view/DocumentModel.h"
#include "view/Rounding.h"

namespace curvix {
namespace {

// Remainder with the sign of the dividend, as the grid's start positions use it.
int64_t Mod(int64_t a, int64_t b) { return a % b; }

// The label of whole unit k. With a tiny scale and the origin at the end of
// its range, k can pass the 32-bit range of FormatLong; such a k keeps its
// value instead of wrapping into a wrong number.
std::string LabelText(int64_t k) {
  if (k >= INT32_MIN && k <= INT32_MAX) return FormatLong(static_cast<int32_t>(k));
  return std::to_string(k);
}

struct Frame {
  int64_t W, H, s, ox, oy;
};

Frame FrameOf(const DocumentModel& d, const Surface& surface) {
  return {RoundTwips(surface.ScaleWidth()), RoundTwips(surface.ScaleHeight()),
          d.Scale(), d.OriginX(), d.OriginY()};
}

}  // namespace

void DocumentModel::Draw(Surface& surface) const {
  ++drawCount_;
  ResetVectorState();
  // Large curves are worked out on other cores while the background is drawn.
  const CurveJobsPtr jobs = StartCurves(surface);
  surface.Clear(appearance_.BackgroundColor);
  if (appearance_.GridVisible) DrawGrid(surface);
  if (appearance_.AxesVisible) DrawAxes(surface);
  if (appearance_.ValuesVisible) DrawValues(surface);
  PaintCurves(jobs.get(), surface);
  surface.Flush();
}

void DocumentModel::DrawGrid(Surface& surface) const {
  const Frame f = FrameOf(*this, surface);
  surface.SetDrawStyle(appearance_.GridStyle);
  surface.SetDrawWidth(appearance_.GridWidth);
  if (f.s > 0) {
    // Each pass starts at the origin, or at the first grid position inside the
    // window when the origin lies beyond the edge it walks away from.
    for (int64_t p = f.ox > f.W ? f.W + Mod(f.ox - f.W, f.s) : f.ox; p >= 0; p -= f.s) {
      surface.Line(p, 0, p, f.H, appearance_.GridColor);
    }
    for (int64_t p = f.ox < 0 ? Mod(f.ox, f.s) : f.ox; p <= f.W; p += f.s) {
      surface.Line(p, 0, p, f.H, appearance_.GridColor);
    }
    for (int64_t p = f.oy > f.H ? f.H + Mod(f.oy - f.H, f.s) : f.oy; p >= 0; p -= f.s) {
      surface.Line(0, p, f.W, p, appearance_.GridColor);
    }
    for (int64_t p = f.oy < 0 ? Mod(f.oy, f.s) : f.oy; p <= f.H; p += f.s) {
      surface.Line(0, p, f.W, p, appearance_.GridColor);
    }
  }
  surface.SetDrawWidth(1);
}

void DocumentModel::DrawAxes(Surface& surface) const {
  const Frame f = FrameOf(*this, surface);
  surface.SetDrawStyle(appearance_.AxesStyle);
  surface.SetDrawWidth(appearance_.AxesWidth);
  if (f.ox >= 0 && f.ox < f.W) surface.Line(f.ox, 0, f.ox, f.H, appearance_.AxesColor);
  if (f.oy >= 0 && f.oy < f.H) surface.Line(0, f.oy, f.W, f.oy, appearance_.AxesColor);
  surface.SetDrawWidth(1);
}

void DocumentModel::DrawValues(Surface& surface) const {
  const Frame f = FrameOf(*this, surface);
  if (f.s <= 0) return;
  surface.SetForeColor(appearance_.ValuesColor);
  // Half the axis pen (7.5 twips per pixel) keeps the labels off the line.
  const int64_t a = RoundTwips(appearance_.AxesWidth * 7.5);
  const bool xnear = -f.s <= f.ox && f.ox <= f.W + f.s;
  const bool ynear = -f.s <= f.oy && f.oy <= f.H + f.s;

  auto halfOf = [](double size) { return RoundTwips(size) / 2; };
  // Whole k whose position origin + k·s lies within one unit of [0, extent].
  auto kRange = [&](int64_t origin, int64_t extent, int64_t& lo, int64_t& hi) {
    const int64_t from = -f.s - origin, to = extent + f.s - origin;
    lo = from >= 0 ? (from + f.s - 1) / f.s : -((-from) / f.s);
    hi = to >= 0 ? to / f.s : -((-to + f.s - 1) / f.s);
  };

  if (ynear) {
    int64_t lo, hi;
    kRange(f.ox, f.W, lo, hi);
    auto label = [&](int64_t k) {
      const std::string t = LabelText(k);
      surface.Print(f.ox + k * f.s - halfOf(surface.TextWidth(t)), f.oy + a, t);
    };
    for (int64_t k = std::min<int64_t>(-1, hi); k >= lo; --k) label(k);  // left, outward
    for (int64_t k = std::max<int64_t>(1, lo); k <= hi; ++k) label(k);   // then right
  }
  if (xnear) {
    auto label = [&](int64_t k) {
      const std::string t = LabelText(k);
      surface.Print(f.ox - RoundTwips(surface.TextWidth(t)) - a - 30,
                    f.oy - k * f.s - halfOf(surface.TextHeight(t)), t);
    };
    // p = oy - k·s lies in range exactly when oy + (-k)·s does.
    int64_t lo, hi;
    kRange(f.oy, f.H, lo, hi);
    for (int64_t k = std::max<int64_t>(1, -hi); k <= -lo; ++k) label(k);   // above first
    for (int64_t k = std::min<int64_t>(-1, -lo); k >= -hi; --k) label(k);  // then below
  }
  if (xnear && ynear) {
    surface.Print(f.ox - RoundTwips(surface.TextWidth("0")) - a - 30, f.oy + a, "0");
  }
}

}  // namespace curvix
