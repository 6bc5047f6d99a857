// The curves, from the stored samples only: lines between neighbouring
// samples, broken at failed samples and at jumps above MaxGap (tan has poles;
// a jump above MaxGap breaks the line), then dots. The loops allocate nothing
// and do no text work: a pan redraws at every mouse move.
#include "view/CurveWalk.h"
#include "view/DocumentModel.h"

namespace curvix {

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

namespace {

CurveWalk::View ViewOf(const DocumentModel& d, const clsGraph& g) {
  return {d.OriginX, d.OriginY, d.plngDocumentScale, g.Color, g.MaxGap, g.ValuesCount};
}

}  // namespace

void DocumentModel::DrawGraphLines(Surface& surface, int32_t GraphIndex) const {
  surface.SetDrawStyle(DrawSolid);
  const SampleStore* store = GraphValues(GraphIndex);
  if (!store) return;
  CurveWalk(ViewOf(*this, Graphs.Item(GraphIndex)), *store, surface).Lines(UseSampleSummary);
}

void DocumentModel::DrawGraphPoints(Surface& surface, int32_t GraphIndex) const {
  const SampleStore* store = GraphValues(GraphIndex);
  if (!store) return;
  CurveWalk(ViewOf(*this, Graphs.Item(GraphIndex)), *store, surface).Dots(UseSampleSummary);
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
