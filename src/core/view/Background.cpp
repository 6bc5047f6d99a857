// The frame of reference under the curves: background, grid lines at every
// whole world unit, the two axes through the origin and whole-number labels.
// Beyond the zoom keys' range of scales the grid and the labels take the step
// GridStepRaw gives, and labels show the decimals they need.
#include <algorithm>
#include <vector>
#include <cstdint>
#include <string>

#include "expr/modEval.h"
#include "platform/VectorState.h"
#include "number/NumberText.h"
#include "view/DocumentModel.h"
#include "view/GridStep.h"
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

// Within the keys' range the grid is drawn as it always was, a line at every
// whole unit.
bool WholeUnits(const Frame& f) { return f.s >= MinZoomScale && f.s <= MaxZoomScale; }

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The steps k of a grid of `step` ten-thousandths whose positions
// origin + s·k·step lie within `margin` twips of [0, extent].
void StepRange(const Frame& f, int64_t origin, int64_t extent, int64_t step, int64_t margin,
               int64_t& lo, int64_t& hi) {
  const int64_t per = f.s * step;  // ten-thousandths of a twip per step
  lo = FloorDiv((-margin - origin) * FixedDecimal::Scale, per);
  hi = FloorDiv((extent + margin - origin) * FixedDecimal::Scale, per) + 1;
}

// Every how many grid steps (1, 2 or 5 x 10^k of them) a label goes, so that
// labels `size` twips long (along the axis) with `gap` between them fit at
// steps `pitch` twips apart.
int64_t LabelStride(double pitch, double size, double gap) {
  for (int64_t m = 1;; m *= 10) {
    for (int64_t f : {1, 2, 5}) {
      if (pitch * static_cast<double>(m * f) >= size + gap || m * f >= int64_t{1} << 40) return m * f;
    }
  }
}

// Labels along one axis, each left out when it would overlap the one printed
// before it.
class LabelRow {
 public:
  explicit LabelRow(Surface& surface) : surface_(surface) {}
  // Prints t at (x, y) unless [from, to) along the axis meets the last one;
  // true when it printed.
  bool Print(int64_t x, int64_t y, int64_t from, int64_t to, const std::string& t) {
    if (any_ && from < lastTo_ && lastFrom_ < to) return false;
    surface_.Print(x, y, t);
    any_ = true;
    lastFrom_ = from;
    lastTo_ = to;
    return true;
  }

 private:
  Surface& surface_;
  bool any_ = false;
  int64_t lastFrom_ = 0, lastTo_ = 0;
};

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
  if (appearance_.LegendVisible) DrawLegend(surface);
  surface.Flush();
}

void DocumentModel::DrawGrid(Surface& surface) const {
  const Frame f = FrameOf(*this, surface);
  surface.SetDrawStyle(appearance_.GridStyle);
  surface.SetDrawWidth(appearance_.GridWidth);
  if (f.s > 0 && !WholeUnits(f)) {
    const int64_t step = GridStepRaw(f.s);
    int64_t lo, hi;
    StepRange(f, f.ox, f.W, step, 0, lo, hi);
    for (int64_t k = lo; k <= hi; ++k) {
      const int64_t p = PlaceTwips(f.ox, f.s, FixedDecimal::FromRaw(k * step));
      if (p >= 0 && p <= f.W) surface.Line(p, 0, p, f.H, appearance_.GridColor);
    }
    // Upward from the bottom: y = -k·step lies at oy + s·k·step.
    StepRange(f, f.oy, f.H, step, 0, lo, hi);
    for (int64_t k = lo; k <= hi; ++k) {
      const int64_t p = PlaceTwips(f.oy, f.s, FixedDecimal::FromRaw(k * step));
      if (p >= 0 && p <= f.H) surface.Line(0, p, f.W, p, appearance_.GridColor);
    }
  } else if (f.s > 0) {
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

  if (!WholeUnits(f)) {
    DrawSteppedValues(surface, a);
    return;
  }
  LabelRow xRow(surface), yRow(surface);
  if (ynear) {
    int64_t lo, hi;
    kRange(f.ox, f.W, lo, hi);
    auto label = [&](int64_t k) {
      const std::string t = LabelText(k);
      const int64_t x = f.ox + k * f.s - halfOf(surface.TextWidth(t));
      xRow.Print(x, f.oy + a, x, x + RoundTwips(surface.TextWidth(t)), t);
    };
    for (int64_t k = std::min<int64_t>(-1, hi); k >= lo; --k) label(k);  // left, outward
    for (int64_t k = std::max<int64_t>(1, lo); k <= hi; ++k) label(k);   // then right
  }
  if (xnear) {
    auto label = [&](int64_t k) {
      const std::string t = LabelText(k);
      const int64_t y = f.oy - k * f.s - halfOf(surface.TextHeight(t));
      yRow.Print(f.ox - RoundTwips(surface.TextWidth(t)) - a - 30, y, y,
                 y + RoundTwips(surface.TextHeight(t)), t);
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

// The labels at a scale beyond the keys' range: at every grid step within one
// step of the window, with the decimals the step needs, placed as the whole
// units' are; the same order and the same rule against overlaps.
void DocumentModel::DrawSteppedValues(Surface& surface, int64_t a) const {
  const Frame f = FrameOf(*this, surface);
  const int64_t step = GridStepRaw(f.s);
  const int64_t margin = RoundTwips(static_cast<double>(f.s) * step / FixedDecimal::Scale);
  const bool xnear = -margin <= f.ox && f.ox <= f.W + margin;
  const bool ynear = -margin <= f.oy && f.oy <= f.H + margin;
  auto halfOf = [](double size) { return RoundTwips(size) / 2; };
  auto inRange = [&](int64_t p, int64_t extent) { return -margin <= p && p <= extent + margin; };
  const double pitch = static_cast<double>(f.s) * static_cast<double>(step) / FixedDecimal::Scale;
  // Zoomed out, a step can be narrower than a label: near the origin the
  // first labels of each axis would run into the "0" and into each other, so
  // a label is also left out where it would cover the "0" or an x label.
  struct Box {
    int64_t x0, y0, x1, y1;
    bool Meets(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
  };
  std::vector<Box> taken;
  const int64_t zeroX = f.ox - RoundTwips(surface.TextWidth("0")) - a - 30;
  if (xnear && ynear) {
    taken.push_back({zeroX, f.oy + a, zeroX + RoundTwips(surface.TextWidth("0")),
                     f.oy + a + RoundTwips(surface.TextHeight("0"))});
  }
  auto free = [&](const Box& b) {
    for (const Box& t : taken) {
      if (b.Meets(t)) return false;
    }
    return true;
  };
  if (ynear) {
    LabelRow row(surface);
    int64_t lo, hi;
    StepRange(f, f.ox, f.W, step, margin, lo, hi);
    std::vector<Box> printed;
    // A label every stride steps: wide enough for the widest in view (the
    // most digits lie at the ends, the most decimals at odd multiples) and
    // a digit's width between neighbours.
    double widest = 0;
    for (int64_t k : {lo, lo + 1, hi - 1, hi}) {
      widest = std::max(widest, surface.TextWidth(FormatFixed(FixedDecimal::FromRaw(k * step))));
    }
    const int64_t stride = LabelStride(pitch, widest, surface.TextWidth("0"));
    auto label = [&](int64_t k) {
      if (k % stride != 0) return;
      const FixedDecimal value = FixedDecimal::FromRaw(k * step);
      const int64_t p = PlaceTwips(f.ox, f.s, value);
      if (!inRange(p, f.W)) return;
      const std::string t = FormatFixed(value);
      const int64_t width = RoundTwips(surface.TextWidth(t));
      const int64_t x = p - width / 2;
      const Box box{x, f.oy + a, x + width, f.oy + a + RoundTwips(surface.TextHeight(t))};
      if (!free(box)) return;
      if (row.Print(x, f.oy + a, x, x + width, t)) printed.push_back(box);
    };
    for (int64_t k = std::min<int64_t>(-1, hi); k >= lo; --k) label(k);
    for (int64_t k = std::max<int64_t>(1, lo); k <= hi; ++k) label(k);
    taken.insert(taken.end(), printed.begin(), printed.end());
  }
  if (xnear) {
    LabelRow row(surface);
    int64_t lo, hi;
    StepRange(f, f.oy, f.H, step, margin, lo, hi);
    // Labels a line high with a quarter of a line between them.
    const double line = surface.TextHeight("0");
    const int64_t stride = LabelStride(pitch, line, line / 4);
    // The value k·step lies at oy - s·k·step: k runs the other way.
    auto label = [&](int64_t k) {
      if (k % stride != 0) return;
      const FixedDecimal value = FixedDecimal::FromRaw(k * step);
      const int64_t p = PlaceTwips(f.oy, -static_cast<int64_t>(f.s), value);
      if (!inRange(p, f.H)) return;
      const std::string t = FormatFixed(value);
      const int64_t y = p - halfOf(surface.TextHeight(t));
      const int64_t width = RoundTwips(surface.TextWidth(t));
      const int64_t x = f.ox - width - a - 30;
      if (!free({x, y, x + width, y + RoundTwips(surface.TextHeight(t))})) return;
      row.Print(x, y, y, y + RoundTwips(surface.TextHeight(t)), t);
    };
    for (int64_t k = std::max<int64_t>(1, -hi); k <= -lo; ++k) label(k);   // above first
    for (int64_t k = std::min<int64_t>(-1, -lo); k >= -hi; --k) label(k);  // then below
  }
  if (xnear && ynear) surface.Print(zeroX, f.oy + a, "0");
}

}  // namespace curvix
