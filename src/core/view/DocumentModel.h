// The document: its graphs and their samples, its variables, its view and its
// appearance, its file state. The document window is a thin shell over this
// class, so the command-line tool draws exactly what the window shows.
//
// Units: view fields are twips (scale in twips per world unit), samples and
// ranges world units. Graph positions and sample slots are 1-based.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RuntimeFailure.h"
#include "view/ParallelSampling.h"
#include "view/RecordedSurface.h"
#include "view/Rounding.h"
#include "view/SampleBudget.h"
#include "view/SampleStore.h"
#include "view/Surface.h"
#include "view/ViewOptions.h"
#include "view/clsGraph.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {

// The document's graphs in drawing order, addressed from 1. Only the document
// adds and removes them, so the sample slots stay in step.
class GraphsCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  clsGraph& Item(int32_t index) { return *items_.at(static_cast<size_t>(index - 1)); }
  const clsGraph& Item(int32_t index) const { return *items_.at(static_cast<size_t>(index - 1)); }

 private:
  friend class DocumentModel;
  std::vector<std::unique_ptr<clsGraph>> items_;
};

class DocumentModel {
 public:
  static constexpr int MaxGraphs = 32;

  explicit DocumentModel(const ViewOptions* options = nullptr);

  // --- view (twips) ---
  int32_t plngDocumentScale = 0;
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  int32_t LastScaleWidth = 0;
  int32_t LastScaleHeight = 0;
  int32_t DragOffsetX = 0;
  int32_t DragOffsetY = 0;
  bool Dragging = false;
  bool ResizeEnabled = false;

  // --- appearance ---
  int32_t plngBackgroundColor = 0xFFFFFF;
  bool pblnAxesVisible = true;
  int32_t plngAxesColor = 0;
  int32_t plngAxesStyle = DrawSolid;
  int32_t plngAxesWidth = 1;
  bool pblnGridVisible = true;
  int32_t plngGridColor = 0xDFDFDF;
  int32_t plngGridStyle = DrawDot;
  int32_t plngGridWidth = 1;
  bool pblnValuesVisible = true;
  int32_t plngValuesColor = 0;

  // --- file state ---
  std::string FileName;
  bool FileChanged = false;
  bool FileSaved = false;

  // --- content ---
  clsVariablesCollection Variables;
  GraphsCollection Graphs;
  // The sample store of slot 1..MaxGraphs, or null.
  const SampleStore* GraphValues(int32_t slot) const;

  const ViewOptions& Options() const { return *options_; }
  void SetOptions(const ViewOptions* options);

  // The memory budget the document's sample stores claim from, shared with the
  // other open documents; null gives the process default, which follows the
  // memory the system has available. Stores made before keep the budget they
  // claimed from.
  void SetSampleBudget(std::shared_ptr<SampleBudget> budget);
  SampleBudget& Budget() const { return *budget_; }

  // The view of a new window (scale, last measured size, origin at the centre)
  // and the default appearance.
  void SetDocumentDefaults(double clientWidth, double clientHeight);
  void SetAppearanceDefaults();

  // Appends a graph with the default properties; no sampling, no redraw.
  clsGraph& GraphsAdd();
  // Removes graph Index; the later graphs and their samples move up.
  void GraphsDel(int32_t Index);
  // Resamples graph GraphIndex. The new samples replace the old ones only when
  // they are complete: a store that cannot be had (the budget refuses it, or the
  // range cannot be counted) asks RetrySampling, and a No there or a Cancel in
  // the progress leaves the graph's samples and ValuesCount as they were.
  // Returns false exactly when the graph was not sampled.
  bool GraphsEval(int32_t GraphIndex);
  // Whether graph GraphIndex holds samples. One that does not (its sampling
  // was refused for lack of memory or cancelled, and it had none before, or a
  // variable change made its old ones wrong) keeps every property, is saved
  // as it stands and draws nothing; the lists mark it (GraphsListName).
  bool GraphsSampled(int32_t GraphIndex) const { return GraphValues(GraphIndex) != nullptr; }
  // The graph's line in the lists: its DisplayName, followed by
  // NotSampledMark while it holds no samples.
  static constexpr const char* NotSampledMark = " [not sampled]";
  std::string GraphsListName(int32_t GraphIndex) const;
  // Samples again, without any box, the graphs that hold no samples because
  // memory was short when they were last sampled: called once memory was
  // given back (a graph deleted, a document closed). A graph that still does
  // not fit stays as it is; a sampling the user cancels ends the round.
  // Returns how many graphs were sampled (the caller redraws then).
  int32_t GraphsEvalWaiting();
  // Whether graph GraphIndex waits for memory, as GraphsEvalWaiting takes it.
  bool GraphsWaitForMemory(int32_t GraphIndex) const;
  // Optional: told of long samplings, may abandon them. Always called on the
  // thread that called GraphsEval, also while other threads sample.
  SamplingProgress Progress;
  // Optional: told whenever a sampling ends (done, refused or cancelled), so
  // that a progress shown for it goes before whatever comes next (the next
  // graph's "Out of memory" box while a file is read).
  std::function<void()> SamplingEnded;
  // Optional: asked when a graph's sample store cannot be made (Out of
  // memory); true tries again. Unset: the sampling is refused.
  std::function<bool(const RuntimeFailure&)> RetrySampling;
  // How many threads sample a large graph; 0 (the default) is one per core.
  // Graphs below ParallelSamplingThreshold samples are always sampled on the
  // calling thread.
  void SetSamplingThreads(int threads) { samplingThreads_ = std::max(threads, 0); }
  int SamplingThreads() const;
  // Measured: starting and joining two threads costs about 55 µs, a chunk of
  // the cheapest function (x) about 0.3 ms, of sin(x) about 1 ms. From four
  // chunks on, a second core saves at least a third even for x, and where no
  // core is free the threads cost under 5%; below, whole chunks leave cores
  // idle and the start-up weighs more.
  static constexpr int64_t ParallelSamplingThreshold = 4 * SamplingChunk;
  // Copies sample Pos of graph Index; a position outside the store reads as a
  // failed sample at 0.
  void GraphsTraceXY(int32_t Index, int64_t Pos, FixedDecimal& X, FixedDecimal& Y,
                     int32_t& EvStat) const;
  // Resamples the graphs that use the variable; true when any was (the caller
  // redraws then). Their old samples were made with the old value, so they go
  // first: a resampling that fails leaves the graph without samples.
  bool VariableChanged(int32_t VariableIndex);
  bool IsVariableInUse(const std::string& VariableName) const;

  // How many samplings were started and how many times the whole document was
  // drawn, so that a command's work can be counted from outside.
  int64_t SamplingCount() const { return samplingCount_; }
  int64_t DrawCount() const { return drawCount_; }

  // --- drawing: clear, grid, axes, values, curves ---
  // Dense runs of a curve are drawn from the samples' summary where that gives
  // the same pixels. Off, every segment and dot is drawn one by one: the
  // picture must not change (tests compare the two).
  bool UseSampleSummary = true;
  void Draw(Surface& surface) const;
  void DrawGrid(Surface& surface) const;
  void DrawAxes(Surface& surface) const;
  void DrawValues(Surface& surface) const;
  void GraphsDraw(Surface& surface) const;
  // How many threads work out the curves of a redraw with several large
  // graphs on a picture; the painting stays on the calling thread, in the
  // graphs' order. 0 (the default) is one per core.
  void SetDrawingThreads(int threads) { drawingThreads_ = std::max(threads, 0); }
  int DrawingThreads() const;
  // Measured: a dense graph's curve costs 0.1-0.3 ms to work out, starting and
  // joining a thread about 30 µs. Below this many stored samples in the visible
  // graphs together the curves are few or sparse, and their painting (which
  // stays on one thread) weighs most.
  static constexpr int64_t ParallelDrawingThreshold = 1'000'000;
  void DrawGraphLines(Surface& surface, int32_t GraphIndex) const;
  void DrawGraphPoints(Surface& surface, int32_t GraphIndex) const;
  // The trace cross at sample Pos of graph Index, in the surface's draw mode.
  void GraphsTrace(Surface& surface, int32_t Index, int64_t Pos) const;

  // World to window, whole twips, halves to even.
  int64_t WindowX(FixedDecimal x) const { return PlaceTwips(OriginX, plngDocumentScale, x); }
  // OriginY - scale × y: placed with the negated scale.
  int64_t WindowY(FixedDecimal y) const {
    return PlaceTwips(OriginY, -static_cast<int64_t>(plngDocumentScale), y);
  }

  // --- navigation: each returns true when the view changed (the window then
  // redraws) ---
  bool MoveLeft();
  bool MoveRight();
  bool MoveUp();
  bool MoveDown();
  bool MoveCenter(double clientWidth, double clientHeight);
  bool ZoomIn();
  bool ZoomOut();
  bool ZoomMax();
  bool ZoomDefault();
  bool ZoomMin();
  // Left button pressed / mouse moved / left button released, in twips.
  void DragStart(double mouseX, double mouseY);
  bool DragMove(double mouseX, double mouseY);
  void DragEnd();
  // The client area now measures this; only while ResizeEnabled.
  bool Resize(double clientWidth, double clientHeight);

  // Key tables: the platform's key code (key down) and the character typed
  // (key press). True when the key was one of the view's and changed it.
  bool KeyDown(int32_t KeyCode, double clientWidth, double clientHeight);
  bool KeyPress(int32_t KeyAscii);

 private:
  bool ZoomTo(int32_t newScale);
  enum class EvalResult { Done, Refused, Cancelled };
  // GraphsEval; quiet, a store that cannot be had is refused without asking.
  EvalResult Eval(int32_t GraphIndex, bool quiet);
  // Lets the samples of graph GraphIndex go, giving their bytes back.
  void ForgetSamples(int32_t GraphIndex);
  // Graph i's lines and dots, pen width included.
  void DrawGraph(Surface& surface, int32_t i) const;
  // The curves worked out on worker threads while the caller goes on (it
  // draws the background meanwhile), to be painted by PaintCurves.
  struct CurveJobs;
  struct EndCurveJobs {
    void operator()(CurveJobs* jobs) const;  // waits for the workers
  };
  using CurveJobsPtr = std::unique_ptr<CurveJobs, EndCurveJobs>;
  // Starts the workers when the curves of several large graphs are to be
  // drawn on a picture; null when that does not pay.
  CurveJobsPtr StartCurves(const Surface& surface) const;
  // The curves in the graphs' order: from the workers' recordings (the caller
  // working out those not yet begun), or one by one without jobs.
  void PaintCurves(CurveJobs* jobs, Surface& surface) const;
  void RecordCurve(CurveJobs& jobs, size_t k) const;

  const ViewOptions* options_;
  std::shared_ptr<SampleBudget> budget_;
  int64_t samplingCount_ = 0;
  int samplingThreads_ = 0;
  int drawingThreads_ = 0;
  // The curves' recordings of the last redraw on threads, kept with their
  // room for the next one (a drag redraws at every mouse move); one that grew
  // large is let go.
  mutable std::array<std::unique_ptr<RecordedSurface>, MaxGraphs> recordings_;
  mutable int64_t drawCount_ = 0;
  // Declared after the budget, so the stores go first and give their bytes back.
  std::array<std::unique_ptr<SampleStore>, MaxGraphs + 1> values_;  // slot 0 unused
  // Per slot: its graph holds no samples because its last sampling was
  // refused for lack of memory (not cancelled by the user).
  std::array<bool, MaxGraphs + 1> waitsForMemory_{};
};

}  // namespace curvix
