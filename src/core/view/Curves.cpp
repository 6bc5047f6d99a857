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
// A recording with room for more than this many calls is not kept for the next
// redraw: a dense curve needs a few thousand.
constexpr size_t KeptRecordedCalls = size_t{1} << 13;
// The rasters of smooth curves (a byte a pixel, one a thread) are given back
// after the redraw when together they hold more than this many pixels.
constexpr int64_t KeptRasterPixels = int64_t{1} << 24;

}  // namespace

void DocumentModel::GraphsDraw(Surface& surface) const {
  PaintCurves(StartCurves(surface).get(), surface);
}

void DocumentModel::DrawGraph(Surface& surface, int32_t i) const {
  const clsGraph& g = graphs_.Item(i);
  if (!g.Visible) return;
  if (g.DrawLines) {
    surface.SetDrawWidth(g.LinesWidth);
    DrawGraphLines(surface, i);
  }
  if (g.DrawPoints) {
    surface.SetDrawWidth(g.PointsSize);
    DrawGraphPoints(surface, i);
  }
  if (g.Derivative != 0) DrawDerivativeLines(surface, i);
}

int DocumentModel::DrawingThreads() const {
  if (drawingThreads_ > 0) return drawingThreads_;
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

// The visible graphs to draw, their recordings' states (each set once, by
// whoever recorded it) and the next graph a thread may take.
struct DocumentModel::CurveJobs {
  enum : int { Waiting, Recorded, Failed };
  std::array<int32_t, MaxGraphs> Shown{};
  size_t Count = 0;
  std::array<std::atomic<int>, MaxGraphs> State{};
  std::atomic<size_t> Next{0};
  std::vector<std::thread> Workers;
  bool Rasters = false;  // smooth curves gathered in rasters_ (one a thread)
};

void DocumentModel::EndCurveJobs::operator()(CurveJobs* jobs) const {
  for (std::thread& w : jobs->Workers) w.join();
  delete jobs;
}

DocumentModel::CurveJobsPtr DocumentModel::StartCurves(const Surface& surface) const {
  if (!(surface.PixelTwips() > 1)) return nullptr;  // printers and vector files: one by one
  if (graphs_.Count() > MaxGraphs) return nullptr;
  std::array<int32_t, MaxGraphs> shown{};
  size_t count = 0;
  int64_t samples = 0;
  for (int32_t i = 1; i <= graphs_.Count(); ++i) {
    const clsGraph& g = graphs_.Item(i);
    const SampleStore* store = GraphValues(i);
    if (!g.Visible || (!g.DrawLines && !g.DrawPoints && !DerivativeValues(i)) || store == nullptr) continue;
    shown[count++] = i;
    samples += store->Filled();
    if (const SampleStore* d = DerivativeValues(i)) samples += d->Filled();
  }
  const int threads = std::min(DrawingThreads(), static_cast<int>(count));
  if (threads < 2 || samples < ParallelDrawingThreshold) return nullptr;

  // What the curves ask of the surface is asked here, on the thread that
  // owns it; the workers touch only their recordings and the samples.
  CurveJobsPtr jobs;
  try {
    jobs.reset(new CurveJobs);
    jobs->Workers.reserve(static_cast<size_t>(threads - 1));
    for (size_t k = 0; k < count; ++k) {
      std::unique_ptr<RecordedSurface>& r = recordings_[k];
      if (r) {
        r->Restart(surface, MaxRecordedCalls);
      } else {
        r = std::make_unique<RecordedSurface>(surface, MaxRecordedCalls);
      }
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  jobs->Shown = shown;
  jobs->Count = count;
  PixelPicture picture;
  if (Options().SmoothCurves && surface.CoveragePicture(picture)) {
    try {
      while (rasters_.size() < static_cast<size_t>(threads)) rasters_.push_back(std::make_unique<SmoothRaster>());
      jobs->Rasters = true;
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  CurveJobs* j = jobs.get();
  for (int t = 1; t < threads; ++t) {
    try {
      j->Workers.emplace_back([this, j, t] {
        for (size_t k; (k = j->Next.fetch_add(1)) < j->Count;) RecordCurve(*j, k, static_cast<size_t>(t));
      });
    } catch (const std::system_error&) {
      break;  // fewer threads: the caller does the rest
    }
  }
  return jobs;
}

void DocumentModel::RecordCurve(CurveJobs& jobs, size_t k, size_t thread) const {
  int state = CurveJobs::Recorded;
  try {
    RecordedSurface& r = *recordings_[k];
    r.UseRaster(jobs.Rasters ? rasters_[thread].get() : nullptr);
    if (Options().SmoothCurves) r.SetSmooth(true);
    DrawGraph(r, jobs.Shown[k]);
    r.Flush();
    r.UseRaster(nullptr);
  } catch (...) {
    state = CurveJobs::Failed;  // too long, or no memory: drawn directly
  }
  jobs.State[k].store(state, std::memory_order_release);
  jobs.State[k].notify_all();
}

void DocumentModel::PaintCurves(CurveJobs* jobs, Surface& surface) const {
  // Only the curves are smooth: what is drawn after them stays crisp.
  const bool smooth = Options().SmoothCurves;
  if (smooth) surface.SetSmooth(true);
  if (jobs == nullptr) {
    for (int32_t i = 1; i <= graphs_.Count(); ++i) {
      DrawGraph(surface, i);
      // Each graph's smooth curve is painted by itself, as its recording is.
      if (smooth) surface.Flush();
    }
    surface.SetDrawWidth(1);
    if (smooth) surface.SetSmooth(false);
    return;
  }
  // Each graph in turn once its recording is there; while it is not, this
  // thread records a graph no one has begun, or waits for the one in hand.
  for (size_t k = 0; k < jobs->Count; ++k) {
    int state;
    while ((state = jobs->State[k].load(std::memory_order_acquire)) == CurveJobs::Waiting) {
      const size_t m = jobs->Next.fetch_add(1);
      if (m < jobs->Count) {
        RecordCurve(*jobs, m, 0);
      } else {
        jobs->State[k].wait(CurveJobs::Waiting, std::memory_order_acquire);
      }
    }
    if (state == CurveJobs::Recorded) {
      recordings_[k]->Replay(surface);
    } else {
      DrawGraph(surface, jobs->Shown[k]);
    }
    if (smooth) surface.Flush();
    if (recordings_[k]->Room() > KeptRecordedCalls) recordings_[k].reset();
  }
  if (jobs->Rasters) {
    int64_t pixels = 0;
    for (const auto& r : rasters_) pixels += int64_t{r->Width()} * r->Height();
    if (pixels > KeptRasterPixels) {
      jobs->Next.store(jobs->Count);  // no worker takes another graph
      for (std::thread& w : jobs->Workers) w.join();
      jobs->Workers.clear();
      rasters_.clear();
    }
  }
  surface.SetDrawWidth(1);
  if (smooth) surface.SetSmooth(false);
}

namespace {

CurveWalk::View ViewOf(const DocumentModel& d, const clsGraph& g) {
  return {d.OriginX(), d.OriginY(), d.Scale(), g.Color, g.MaxGap, g.ValuesCount,
          d.Options().BreakAtPoles};
}

}  // namespace

void DocumentModel::DrawGraphLines(Surface& surface, int32_t GraphIndex) const {
  surface.SetDrawStyle(DrawSolid);
  const SampleStore* store = GraphValues(GraphIndex);
  if (!store) return;
  CurveWalk(ViewOf(*this, graphs_.Item(GraphIndex)), *store, surface).Lines(UseSampleSummary);
}

void DocumentModel::DrawGraphPoints(Surface& surface, int32_t GraphIndex) const {
  const SampleStore* store = GraphValues(GraphIndex);
  if (!store) return;
  CurveWalk(ViewOf(*this, graphs_.Item(GraphIndex)), *store, surface).Dots(UseSampleSummary);
}

void DocumentModel::DrawDerivativeLines(Surface& surface, int32_t GraphIndex) const {
  const SampleStore* store = DerivativeValues(GraphIndex);
  if (!store) return;
  const clsGraph& g = graphs_.Item(GraphIndex);
  CurveWalk::View view = ViewOf(*this, g);
  view.Color = g.DerivativeDrawColor();
  view.Count = store->Filled();
  surface.SetDrawWidth(g.LinesWidth);
  surface.SetDrawStyle(g.DerivativeStyle);
  CurveWalk(view, *store, surface).Lines(UseSampleSummary);
  // What is drawn next (the trace cross, the legend's frame) stays solid.
  surface.SetDrawStyle(DrawSolid);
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
