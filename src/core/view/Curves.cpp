// The curves, from the stored samples only: lines between neighbouring
// samples, broken at failed samples and at jumps above MaxGap (tan has poles;
// a jump above MaxGap breaks the line), then dots. The loops allocate nothing
// and do no text work: a pan redraws at every mouse move.
#include <algorithm>

#include "view/DocumentModel.h"
#include "view/Rounding.h"

namespace curvix {
namespace {

// The first sample j in [lo, hi] whose window x, placed by at(j), is at least
// t; hi + 1 when there is none. X grows with the index (it is Min + (j - 1) ·
// Precision), and with a positive scale so does the window x: a halving
// search finds it without visiting the samples in between.
template <class At>
int64_t FirstAtOrRight(int64_t t, int64_t lo, int64_t hi, const At& at) {
  int64_t first = hi + 1;
  while (lo <= hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (at(mid) >= t) {
      first = mid;
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return first;
}

}  // namespace

void DocumentModel::GraphsDraw(Surface& surface) const {
  for (int32_t i = 1; i <= Graphs.Count(); ++i) {
    const clsGraph& g = Graphs.Item(i);
    if (!g.Visible) continue;
    if (g.DrawLines) {
      surface.SetDrawWidth(g.LinesWidth);
      DrawGraphLines(surface, i);
    }
    if (g.DrawPoints) {
      surface.SetDrawWidth(g.PointsSize);
      DrawGraphPoints(surface, i);
    }
  }
  surface.SetDrawWidth(1);
}

void DocumentModel::DrawGraphLines(Surface& surface, int32_t GraphIndex) const {
  surface.SetDrawStyle(DrawSolid);
  const SampleStore* store = GraphValues(GraphIndex);
  if (!store) return;
  const clsGraph& g = Graphs.Item(GraphIndex);
  const int64_t count = std::min<int64_t>(g.ValuesCount, store->Filled());
  const int64_t R = RoundTwips(surface.ScaleWidth() - 1);
  const int64_t B = RoundTwips(surface.ScaleHeight() - 1);
  const int64_t maxGap = int64_t{g.MaxGap} * FixedDecimal::Scale;
  const int64_t* y = store->YData();

  // Only the samples that can touch the window: a line whose two ends lie at
  // or left of the left edge is not drawn, nor one whose start lies at or
  // right of R. So the first line that can show ends at the first sample right
  // of x = 0, and the last one ends at the first sample at or right of R.
  int64_t first = 1, last = count;
  if (plngDocumentScale > 0) {
    const auto at = [&](int64_t j) { return WindowX(store->X(j)); };
    first = FirstAtOrRight(1, 1, count, at);
    last = std::min(count, FirstAtOrRight(R, first, count, at));
  }

  int64_t prevX = 0, prevY = 0;
  bool prevFailed = true;  // entry 0, the sentinel
  if (first > 1 && !store->Failed(first - 1)) {
    prevX = WindowX(store->X(first - 1));
    prevY = WindowY(store->Y(first - 1));
    prevFailed = false;
  }
  for (int64_t j = first; j <= last; ++j) {
    if (store->Failed(j)) {
      prevFailed = true;
      continue;
    }
    const int64_t curX = WindowX(store->X(j));
    const int64_t curY = WindowY(FixedDecimal::FromRaw(y[j - 1]));
    // The previous entry must have been evaluated and lie within MaxGap.
    const bool join = !prevFailed && [&] {
      const Int128 gap = static_cast<Int128>(y[j - 2]) - y[j - 1];
      return (gap < 0 ? -gap : gap) <= maxGap;
    }();
    if (join) {
      int64_t sx = prevX, sy = prevY, ex = curX, ey = curY;
      const double px = static_cast<double>(prevX), py = static_cast<double>(prevY);
      const double cx = static_cast<double>(curX), cy = static_cast<double>(curY);
      bool draw = true;
      // Each step works from the unclipped ends; a later one overrides.
      if (prevX <= 0) {
        if (curX <= 0) {
          draw = false;
        } else {
          sx = 0;
          sy = RoundTwips(cy + (py - cy) * cx / (cx - px));
        }
      }
      if (draw && curX >= R) {
        if (prevX >= R) {
          draw = false;
        } else {
          ex = R;
          ey = RoundTwips(py + (py - cy) * (px - static_cast<double>(R)) / (cx - px));
        }
      }
      if (draw && prevY <= 0) {
        if (curY <= 0) {
          draw = false;
        } else {
          sx = RoundTwips(cx + (px - cx) * cy / (cy - py));
          sy = 0;
        }
      }
      if (draw && curY >= B) {
        if (prevY >= B) {
          draw = false;
        } else {
          ex = RoundTwips(px + (px - cx) * (py - static_cast<double>(B)) / (cy - py));
          ey = B;
        }
      }
      if (draw) surface.Line(sx, sy, ex, ey, g.Color);
    }
    prevX = curX;
    prevY = curY;
    prevFailed = false;
  }
}

void DocumentModel::DrawGraphPoints(Surface& surface, int32_t GraphIndex) const {
  const SampleStore* store = GraphValues(GraphIndex);
  if (!store) return;
  const clsGraph& g = Graphs.Item(GraphIndex);
  const int64_t count = std::min<int64_t>(g.ValuesCount, store->Filled());
  const int64_t R = RoundTwips(surface.ScaleWidth() - 1);
  const int64_t B = RoundTwips(surface.ScaleHeight() - 1);
  // Dots only for the samples from x = 0 to x = R.
  int64_t first = 1, last = count;
  if (plngDocumentScale > 0) {
    const auto at = [&](int64_t j) { return WindowX(store->X(j)); };
    first = FirstAtOrRight(0, 1, count, at);
    last = FirstAtOrRight(R + 1, first, count, at) - 1;
  }
  for (int64_t j = first; j <= last; ++j) {
    if (store->Failed(j)) continue;
    const int64_t px = WindowX(store->X(j));
    const int64_t py = WindowY(store->Y(j));
    if (px >= 0 && px <= R && py >= 0 && py <= B) surface.Dot(px, py, g.Color);
  }
}

void DocumentModel::GraphsTrace(Surface& surface, int32_t Index, int64_t Pos) const {
  FixedDecimal x, y;
  int32_t status;
  GraphsTraceXY(Index, Pos, x, y, status);
  const SampleStore* store = GraphValues(Index);
  if (!store || Pos < 1 || Pos > store->Filled()) return;  // nothing there to mark
  const int64_t px = WindowX(x);
  const int64_t py = WindowY(y);
  if (px < 0 || static_cast<double>(px) >= surface.ScaleWidth() || py < 0 ||
      static_cast<double>(py) >= surface.ScaleHeight()) {
    return;
  }
  surface.Line(px - 200, py, px + 200, py, 0);
  surface.Line(px, py - 200, px, py + 200, 0);
}

}  // namespace curvix
