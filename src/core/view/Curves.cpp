// The curves, from the stored samples only: lines between neighbouring
// samples, broken at failed samples and at jumps above MaxGap (tan has poles;
// a jump above MaxGap breaks the line), then dots. The loops allocate nothing
// and do no text work: a pan redraws at every mouse move.
//
// With several large graphs on a picture, worker threads work the curves out
// into recordings while the calling thread does its share too; the calling
// thread then paints the recordings in the graphs' order, so the picture is
// the one drawing them one after another gives.
#include <array>
#include <atomic>
#include <new>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "view/CurveWalk.h"
#include "view/DocumentModel.h"
#include "view/RecordedSurface.h"

namespace curvix {
namespace {

// Calls one graph's recording may hold: a dense curve makes one for each pixel
// column and a few more, a sparse one a segment for each sample in view. A
// curve that makes more (a huge graph that keeps crossing the window's edge)
// is drawn directly: its recording would cost more memory than it saves time.
constexpr size_t MaxRecordedCalls = size_t{1} << 16;

}  // namespace

void DocumentModel::GraphsDraw(Surface& surface) const {
  if (!GraphsDrawOnThreads(surface)) {
    for (int32_t i = 1; i <= Graphs.Count(); ++i) DrawGraph(surface, i);
  }
  surface.SetDrawWidth(1);
}

void DocumentModel::DrawGraph(Surface& surface, int32_t i) const {
  const clsGraph& g = Graphs.Item(i);
  if (!g.Visible) return;
  if (g.DrawLines) {
    surface.SetDrawWidth(g.LinesWidth);
    DrawGraphLines(surface, i);
  }
  if (g.DrawPoints) {
    surface.SetDrawWidth(g.PointsSize);
    DrawGraphPoints(surface, i);
  }
}

int DocumentModel::DrawingThreads() const {
  if (drawingThreads_ > 0) return drawingThreads_;
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

bool DocumentModel::GraphsDrawOnThreads(Surface& surface) const {
  if (!(surface.PixelTwips() > 1)) return false;  // printers and vector files: one by one
  if (Graphs.Count() > MaxGraphs) return false;
  std::array<int32_t, MaxGraphs> shown;
  size_t count = 0;
  int64_t samples = 0;
  for (int32_t i = 1; i <= Graphs.Count(); ++i) {
    const clsGraph& g = Graphs.Item(i);
    const SampleStore* store = GraphValues(i);
    if (!g.Visible || (!g.DrawLines && !g.DrawPoints) || store == nullptr) continue;
    shown[count++] = i;
    samples += store->Filled();
  }
  const int threads = std::min(DrawingThreads(), static_cast<int>(count));
  if (threads < 2 || samples < ParallelDrawingThreshold) return false;

  // One recording for each graph; a graph whose recording failed (too long, or
  // no memory) is drawn directly in its turn.
  std::array<std::unique_ptr<RecordedSurface>, MaxGraphs> recorded;
  std::vector<std::thread> workers;
  try {
    workers.reserve(static_cast<size_t>(threads));
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next.fetch_add(1)) < count;) {
      try {
        auto r = std::make_unique<RecordedSurface>(surface, MaxRecordedCalls);
        DrawGraph(*r, shown[k]);
        recorded[k] = std::move(r);
      } catch (...) {
        recorded[k].reset();
      }
    }
  };
  for (int t = 1; t < threads; ++t) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: this one does the rest
    }
  }
  work();
  for (std::thread& w : workers) w.join();

  for (size_t k = 0; k < count; ++k) {
    if (recorded[k]) {
      recorded[k]->Replay(surface);
    } else {
      DrawGraph(surface, shown[k]);
    }
  }
  return true;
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
