/*
 * Turns a wanted piece of the plane into a scale and an origin. A range typed by the user is
 * checked first and then shown; Fit Graphs takes its range from the visible graphs and their
 * samples instead. Both pick a whole scale with ScaleToShow and end in ShowCentred, which sets the
 * view and tells the listeners. The check uses the same scale rule, so its reach test matches what
 * is shown later for the same window size.
 */
#include "view/ViewRange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "number/NumberText.h"
#include "view/DocumentModel.h"
#include "view/Rounding.h"
#include "view/ViewOptions.h"

namespace curvix {
namespace {

constexpr FixedDecimal LowestX = FixedDecimal::FromLong(-10000);
constexpr FixedDecimal HighestX = FixedDecimal::FromLong(10000);

// Fit Graphs leaves this share of the window free on each side, so no curve
// runs along the frame.
constexpr double FitMargin = 0.05;

// A value outside the fixed-point range becomes the nearest end of it, so the boxes and messages
// still have a number to show.
FixedDecimal NearestFixed(double v) {
  FixedDecimal out;
  if (FixedDecimal::TryFromDouble(v, out)) return out;
  return v < 0 ? FixedDecimal::FromRaw(INT64_MIN) : FixedDecimal::FromRaw(INT64_MAX);
}

// Starts inverted, so Any is false until something is added and the first value sets both ends.
struct Extent {
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  void Add(int64_t v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  void Add(int64_t l, int64_t h) {
    lo = std::min(lo, l);
    hi = std::max(hi, h);
  }
  bool Any() const { return lo <= hi; }
};

// The samples first..last (1-based) one by one, skipping those that failed.
void AddSamples(const SampleStore& s, int64_t first, int64_t last, Extent& e) {
  const int64_t* y = s.YData();
  for (int64_t j = first; j <= last; ++j) {
    if (!s.Failed(j)) e.Add(y[j - 1]);
  }
}

// Whole blocks from the summary where no sample of them failed (a failed
// sample counts as 0 in its block's extent), the rest sample by sample.
void AddStore(const SampleStore& s, Extent& e) {
  // Works from coarse to fine: a level 2 block without failures costs one step, a broken one is
  // split into its level 1 blocks, and only broken ones among those are read sample by sample.
  // Taking the extent of a broken block would let its 0 in: a curve between 3 and 5 would seem to
  // reach down to 0.
  const int64_t n = s.Filled();
  const SampleSummary& sum = s.Summary();
  constexpr int64_t size2 = SampleSummary::Size(2), size1 = SampleSummary::Size(1);
  int64_t j = 1;
  for (int64_t k2 = 0; (k2 + 1) * size2 <= n; ++k2, j += size2) {
    if (sum.Jump(2, k2) != SampleSummary::Broken) {
      e.Add(sum.Min(2, k2), sum.Max(2, k2));
      continue;
    }
    for (int64_t k1 = k2 * (size2 / size1); k1 < (k2 + 1) * (size2 / size1); ++k1) {
      if (sum.Jump(1, k1) != SampleSummary::Broken) {
        e.Add(sum.Min(1, k1), sum.Max(1, k1));
      } else {
        AddSamples(s, k1 * size1 + 1, (k1 + 1) * size1, e);
      }
    }
  }
  // j has moved on with the level 2 blocks, so it stands at the first sample after the last full
  // one.
  AddSamples(s, j, n, e);
}

}  // namespace

std::optional<WorldBox> VisibleGraphsBox(const DocumentModel& model) {
  const GraphsCollection& graphs = model.Graphs();
  std::optional<WorldBox> box;
  Extent y;
  for (int32_t i = 1; i <= graphs.Count(); ++i) {
    const clsGraph& g = graphs.Item(i);
    if (!g.Visible) continue;
    if (!box) {
      box = WorldBox{g.Min.ToDouble(), g.Max.ToDouble()};
    } else {
      box->XMin = std::min(box->XMin, g.Min.ToDouble());
      box->XMax = std::max(box->XMax, g.Max.ToDouble());
    }
    // A visible graph without samples still counts with its x range.
    if (const SampleStore* s = model.GraphValues(i)) AddStore(*s, y);
  }
  if (box && y.Any()) {
    box->HasY = true;
    box->YMin = FixedDecimal::FromRaw(y.lo).ToDouble();
    box->YMax = FixedDecimal::FromRaw(y.hi).ToDouble();
  }
  return box;
}

int32_t ScaleToShow(double twips, double units) {
  // Written as negated comparisons so that NaN ends here too. A range of no width gets the largest
  // scale.
  if (!(units > 0) || !(twips > 0)) return MaxFreeScale;
  // Rounding down keeps the range whole: 9000 twips for 7 units give 1285, which needs 8995 twips;
  // 1286 would need 9002.
  const double scale = std::floor(twips / units);
  return static_cast<int32_t>(std::clamp(scale, double{MinFreeScale}, double{MaxFreeScale}));
}

ViewRangeTexts CurrentViewRange(const DocumentModel& model) {
  // Guards the divisions below against a scale of zero.
  const double s = model.Scale() > 0 ? model.Scale() : 1;
  const double left = (0 - model.OriginX()) / s;
  const double right = (model.LastScaleWidth() - model.OriginX()) / s;
  // The origin is measured downwards from the top edge while y grows upwards, hence the reversed
  // signs compared with x.
  const double middle = (model.OriginY() - model.LastScaleHeight() / 2.0) / s;
  return {FormatFixed(NearestFixed(left)), FormatFixed(NearestFixed(right)),
          FormatFixed(NearestFixed(middle))};
}

ViewRangeCheck CheckViewRange(const ViewRangeTexts& texts, double areaWidth, double areaHeight,
                              ViewRange& values) {
  const auto refuse = [](ViewRangeBox box, std::string text) {
    return ViewRangeCheck{box, InputWarning(std::move(text))};
  };
  FixedDecimal from, to, centerY;
  if (TryParseFixed(texts.From, from) != ParseStatus::Ok || from < LowestX || from > HighestX) {
    return refuse(ViewRangeBox::From, "Invalid From value. Must be between -10000 and 10000.");
  }
  if (TryParseFixed(texts.To, to) != ParseStatus::Ok || to < LowestX || to > HighestX) {
    return refuse(ViewRangeBox::To, "Invalid To value. Must be between -10000 and 10000.");
  }
  if (!(from < to)) {
    return refuse(ViewRangeBox::From, "Invalid From or To value. To must be greater than From.");
  }
  const double width = (to - from).ToDouble();
  // Below one twip per unit ScaleToShow would clamp to 1 and cut the range off.
  if (areaWidth / width < MinFreeScale) {
    return refuse(ViewRangeBox::From, "Invalid From or To value. This window shows at most " +
                                          FormatFixed(NearestFixed(std::floor(areaWidth / MinFreeScale))) +
                                          " units across.");
  }
  // The scale is rounded down, so a quotient such as 150000.6 still gives 150000 and is accepted.
  // The limit in the message is rounded up to four decimals, so as not to name a range that is too
  // narrow.
  if (areaWidth / width >= MaxFreeScale + 1.0) {
    return refuse(ViewRangeBox::From,
                  "Invalid From or To value. This window shows at least " +
                      FormatFixed(NearestFixed(std::ceil(areaWidth / MaxFreeScale * 1e4) / 1e4)) +
                      " units across.");
  }
  // The centre's place must lie within the 32-bit range the origin has.
  const int32_t scale = ScaleToShow(areaWidth, width);
  // Same sum as the vertical origin in ShowCentred, which would saturate beyond this limit and put
  // the centre elsewhere.
  if (TryParseFixed(texts.CenterY, centerY) != ParseStatus::Ok ||
      std::abs(areaHeight / 2 + centerY.ToDouble() * scale) >= 2147483647.0) {
    return refuse(ViewRangeBox::CenterY,
                  "Invalid Center y value. Must be a number within reach at this scale.");
  }
  // Written only after every check, so a refusal leaves the caller's values untouched.
  values = {from, to, centerY};
  return {};
}

bool DocumentModel::ShowRange(const ViewRange& range) {
  const double width = (range.To - range.From).ToDouble();
  if (!(width > 0)) return false;
  // Because the scale is rounded down, slightly more than the range may show, evenly on both sides
  // of its centre.
  const int32_t scale = ScaleToShow(lastScaleWidth_, width);
  const double cx = (range.From.ToDouble() + range.To.ToDouble()) / 2;
  return ShowCentred(cx, range.CenterY.ToDouble(), scale);
}

bool DocumentModel::FitGraphs() {
  const std::optional<WorldBox> box = VisibleGraphsBox(*this);
  if (!box) return false;
  const double room = 1 - 2 * FitMargin;
  // With 9000 twips, 8100 remain after the margins; graphs from -10 to 10 then get a scale of 405.
  int32_t scale = ScaleToShow(lastScaleWidth_ * room, box->XMax - box->XMin);
  // A flat curve has no height to fit, so the width alone decides and the curve runs through the
  // middle.
  if (box->HasY && box->YMax > box->YMin) {
    scale = std::min(scale, ScaleToShow(lastScaleHeight_ * room, box->YMax - box->YMin));
  }
  const double cy = box->HasY ? (box->YMin + box->YMax) / 2 : 0;
  return ShowCentred((box->XMin + box->XMax) / 2, cy, scale);
}

bool DocumentModel::ShowCentred(double x, double y, int32_t scale) {
  scale = std::clamp(scale, MinFreeScale, MaxFreeScale);
  // For example, 9000 twips across, x = 2 and scale 600 put the origin at 4500 - 1200 = 3300.
  const int32_t originX = SaturateInt32(RoundTwips(lastScaleWidth_ / 2.0 - x * scale));
  const int32_t originY = SaturateInt32(RoundTwips(lastScaleHeight_ / 2.0 + y * scale));
  // An unchanged view returns false without telling the listeners. Otherwise all three fields are
  // set before they are told.
  if (scale == scale_ && originX == originX_ && originY == originY_) return false;
  scale_ = scale;
  originX_ = originX;
  originY_ = originY;
  return ViewMoved(true);
}

}  // namespace curvix
