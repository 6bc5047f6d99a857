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
#include <optional>
#include <string>
#include <vector>

#include "platform/RuntimeFailure.h"
#include "platform/UserError.h"
#include "view/DocumentAppearance.h"
#include "view/DocumentListener.h"
#include "view/EditHistory.h"
#include "view/GraphProperties.h"
#include "view/Legend.h"
#include "view/ParallelSampling.h"
#include "view/RecordedSurface.h"
#include "view/Rounding.h"
#include "view/SampleBudget.h"
#include "view/SampleStore.h"
#include "view/Surface.h"
#include "view/TangentDerivatives.h"
#include "view/ViewOptions.h"
#include "view/ViewRange.h"
#include "view/clsGraph.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {

// The document's graphs in drawing order, addressed from 1. Only the document
// adds, changes and removes them (and the reader, while it builds one), so the
// sample slots stay in step and every change is told.
class GraphsCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  const clsGraph& Item(int32_t index) const { return *items_.at(static_cast<size_t>(index - 1)); }

 private:
  friend class DocumentModel;
  friend class DocumentLoader;
  clsGraph& Item(int32_t index) { return *items_.at(static_cast<size_t>(index - 1)); }
  std::vector<std::unique_ptr<clsGraph>> items_;
};

class DocumentModel {
 public:
  static constexpr int MaxGraphs = 32;

  explicit DocumentModel(const ViewOptions* options = nullptr);

  // --- view (twips) ---
  int32_t Scale() const { return scale_; }
  int32_t OriginX() const { return originX_; }
  int32_t OriginY() const { return originY_; }
  // The client area the view was last fitted to.
  int32_t LastScaleWidth() const { return lastScaleWidth_; }
  int32_t LastScaleHeight() const { return lastScaleHeight_; }
  bool Dragging() const { return dragging_; }
  // Where the mouse pressed, from the origin, while dragging.
  int32_t DragOffsetX() const { return dragOffsetX_; }
  int32_t DragOffsetY() const { return dragOffsetY_; }
  // Resizing moves the origin only once the window has its first size.
  bool ResizeEnabled() const { return resizeEnabled_; }
  void SetResizeEnabled(bool enabled) { resizeEnabled_ = enabled; }
  // Puts the view where a file or a command line says; the client area is
  // left as it was measured. Not a change of the document's content.
  void SetView(int32_t scale, int32_t originX, int32_t originY);
  void SetLastScale(int32_t width, int32_t height);

  // --- appearance ---
  const DocumentAppearance& Appearance() const { return appearance_; }
  int32_t BackgroundColor() const { return appearance_.BackgroundColor; }
  bool AxesVisible() const { return appearance_.AxesVisible; }
  int32_t AxesColor() const { return appearance_.AxesColor; }
  int32_t AxesStyle() const { return appearance_.AxesStyle; }
  int32_t AxesWidth() const { return appearance_.AxesWidth; }
  bool GridVisible() const { return appearance_.GridVisible; }
  int32_t GridColor() const { return appearance_.GridColor; }
  int32_t GridStyle() const { return appearance_.GridStyle; }
  int32_t GridWidth() const { return appearance_.GridWidth; }
  bool ValuesVisible() const { return appearance_.ValuesVisible; }
  int32_t ValuesColor() const { return appearance_.ValuesColor; }
  // Writes each setting that differs. When any did, the document is marked
  // changed and its listeners are told; returns whether any did.
  bool SetAppearance(const DocumentAppearance& values);
  bool LegendVisible() const { return appearance_.LegendVisible; }
  LegendCorner LegendPlace() const { return appearance_.LegendPlace; }
  // View > Legend and its corner: a change of the appearance as SetAppearance
  // makes it, named for what it did ("Show Legend", "Move Legend").
  bool SetLegend(bool visible, LegendCorner corner);

  // --- file state ---
  const std::string& FileName() const { return fileName_; }
  // Unsaved changes: the close prompt asks, the caption is marked.
  bool FileChanged() const { return fileChanged_; }
  // The document has a file of its own (Save does not ask for a name).
  bool FileSaved() const { return fileSaved_; }
  void SetFileName(std::string name);
  // Written to its file (or read from it): saved, nothing changed since.
  void MarkSaved();
  void SetFileChanged(bool changed);

  // --- content ---
  const clsVariablesCollection& Variables() const { return variables_; }
  const GraphsCollection& Graphs() const { return graphs_; }
  // The sample store of slot 1..MaxGraphs, or null.
  const SampleStore* GraphValues(int32_t slot) const;
  // The samples of that graph's derivative (over the graph's own x), or null:
  // none chosen, none formed, or the graph not sampled. Sampled, dropped and
  // kept together with the graph's own samples.
  const SampleStore* DerivativeValues(int32_t slot) const;

  // Who is told of changes; the listener must outlive the document or be
  // removed first.
  void AddListener(DocumentListener* listener);
  void RemoveListener(DocumentListener* listener);
  // Tells the listeners that the content was put in anew: the reader calls
  // this once it has built the document, however far it got.
  void ContentReplaced();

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

  // --- graphs ---
  // The properties of a new graph (the Add dialog starts from them).
  static GraphProperties NewGraphProperties();
  // A graph of the document's own that is not in any document: the new
  // graph's properties, uncompiled, reading names from variables.
  static clsGraph NewGraph(const clsVariablesCollection& variables);
  // Appends a graph with these properties and compiles its function (one
  // that does not compile is left uncompiled and draws nothing); no
  // sampling, no mark, no listener told: for building a document (the
  // reader, the command-line tool). Returns its position, 0 when the
  // document holds MaxGraphs already.
  int32_t AppendGraph(const GraphProperties& values);
  // The user adds a graph: appended, compiled and sampled. A sampling that is
  // cancelled or refused takes the graph out again and returns false, with
  // the document as it was; else it is marked changed and told.
  bool AddGraph(const GraphProperties& values);
  // The user changes graph GraphIndex: each property that differs is
  // written, the function compiled and the graph sampled again as the change
  // calls for (a graph without samples is sampled even when nothing
  // differs). A sampling that is cancelled or refused puts every property
  // back and returns false; the graph keeps its samples. Marked changed when
  // a property was written.
  bool ChangeGraph(int32_t GraphIndex, const GraphProperties& values);
  // Shows or hides a graph; marked changed, redrawn by the listeners.
  void SetGraphVisible(int32_t GraphIndex, bool visible);
  // The user deletes a graph; the later ones move up. Marked changed.
  void DeleteGraph(int32_t GraphIndex);
  // Removes graph Index without marking or telling (the reader drops a graph
  // that does not compile); the later graphs and their samples move up.
  void GraphsDel(int32_t Index);
  // Compiles graph GraphIndex's function again, and forms its derivative
  // when one is chosen; the reason when the function failed.
  std::optional<UserError> GraphsBuild(int32_t GraphIndex);
  // Why graph GraphIndex's chosen derivative could not be formed (the
  // function compiled): it is kept as chosen and saved, but draws nothing.
  std::optional<UserError> GraphsDerivativeRefusal(int32_t GraphIndex) const;

  // --- undo and redo ---
  // Every change of the content above (graphs, variables, appearance) is a
  // step; moving the view is not. Undoing a step that resampled samples
  // again, with the usual progress: a sampling cancelled or refused leaves
  // the document and the history as they were and returns false. Returning
  // to the step the file was saved at clears the changed mark.
  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  // "Delete Graph sin(x)": what Undo and Redo would do (Latin-1).
  std::string UndoText() const { return history_.CanUndo() ? history_.UndoStep().Text : std::string(); }
  std::string RedoText() const { return history_.CanRedo() ? history_.RedoStep().Text : std::string(); }
  bool Undo();
  bool Redo();
  EditHistory& History() { return history_; }

  // --- variables ---
  // Appends a variable without any check, mark or listener (the reader, the
  // command-line tool, a test). Returns its position.
  int32_t AppendVariable(std::string name, FixedDecimal value);
  // The first variable of that name takes the value, or one is appended: a
  // value given on the command line, before the graphs compile. No check,
  // mark, step or listener.
  void AssignVariable(const std::string& name, FixedDecimal value);
  // The user adds, changes and deletes variables (names and values checked
  // before). Each marks the document changed, resamples the graphs that use
  // the variable (a sampling cancelled leaves its graph without samples,
  // marked in the lists) and tells the listeners. Adding returns the new
  // variable's position; a change that writes nothing does nothing and
  // returns false.
  int32_t AddVariable(std::string name, FixedDecimal value);
  bool ChangeVariable(int32_t VariableIndex, const std::string& name, FixedDecimal value);
  void DeleteVariable(int32_t VariableIndex);
  // The user chose a range for the variable's slider (or none: the default
  // around its value): a step of its own, marked and told as a change of the
  // variable that resamples nothing. The range must be Valid.
  bool SetVariableSlider(int32_t VariableIndex, const std::optional<SliderRange>& range);

  // A slider's drag or an animation: Begin remembers the value, each Live
  // value resamples exactly the graphs that use the variable and tells the
  // listeners (VariableChanged) but neither marks the document nor records a
  // step; End records the whole run as one step from the value at Begin to
  // the last (none when they are equal) and marks the document changed once.
  // A second Begin ends the run before it.
  void BeginLiveVariable(int32_t VariableIndex);
  bool LiveVariable(FixedDecimal value);
  bool EndLiveVariable();
  // The variable a run changes, 0 outside one.
  int32_t LiveVariableIndex() const { return liveIndex_; }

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
  // first: a resampling that fails leaves the graph without samples. Nothing
  // is marked or told.
  bool VariableChanged(int32_t VariableIndex);
  bool IsVariableInUse(const std::string& VariableName) const;

  // How many samplings were started and how many times the whole document was
  // drawn, so that a command's work can be counted from outside.
  int64_t SamplingCount() const { return samplingCount_; }
  int64_t DrawCount() const { return drawCount_; }

  // --- drawing: clear, grid, axes, values, curves, legend ---
  // Dense runs of a curve are drawn from the samples' summary where that gives
  // the same pixels. Off, every segment and dot is drawn one by one: the
  // picture must not change (tests compare the two).
  bool UseSampleSummary = true;
  void Draw(Surface& surface) const;
  void DrawGrid(Surface& surface) const;
  void DrawAxes(Surface& surface) const;
  void DrawValues(Surface& surface) const;
  void DrawSteppedValues(Surface& surface, int64_t gap) const;
  void GraphsDraw(Surface& surface) const;
  // The legend over the curves (see view/Legend.h), and the value labels next
  // to the origin it keeps clear of: one box per label, none while the
  // labels are hidden.
  void DrawLegend(Surface& surface) const;
  std::vector<TwipsBox> OriginLabelBoxes(const Surface& surface) const;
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
  // The derivative's curve: lines in its colour and style, at the graph's
  // line width; the style is solid again afterwards.
  void DrawDerivativeLines(Surface& surface, int32_t GraphIndex) const;
  // The trace cross at sample Pos of graph Index, in the surface's draw mode.
  void GraphsTrace(Surface& surface, int32_t Index, int64_t Pos) const;
  // The slope at sample Pos of graph Index: its function's symbolic
  // derivative evaluated at the sample's x. None where the sample is missing
  // or failed, or the derivative fails there (a corner, a jump) or cannot be
  // formed. The derivative is compiled once per function text (Tangent.cpp).
  std::optional<FixedDecimal> GraphsSlope(int32_t Index, int64_t Pos) const;
  // The tangent at that sample across the whole window, where the cross is
  // drawn and the slope exists: colour 0, in the surface's draw mode, so
  // drawing it twice in invert mode restores the picture.
  void GraphsTangent(Surface& surface, int32_t Index, int64_t Pos) const;

  // World to window, whole twips, halves to even.
  int64_t WindowX(FixedDecimal x) const { return PlaceTwips(originX_, scale_, x); }
  // OriginY - scale × y: placed with the negated scale.
  int64_t WindowY(FixedDecimal y) const {
    return PlaceTwips(originY_, -static_cast<int64_t>(scale_), y);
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
  // Free zooms, past the keys' limits within MinFreeScale..MaxFreeScale.
  // ZoomAt keeps the world point at window position (px, py) where it is
  // (to the nearest twip); WheelZoom zooms by WheelZoomFactor per notch
  // (positive: in), by at least one twip per unit; ZoomToBox makes the box
  // between two window positions fill the last measured area, one scale for
  // both axes, its centre in the middle. Each returns true when the view
  // changed; a box narrower than MinZoomBox on both sides does nothing.
  static constexpr double MinZoomBox = 45;  // three pixels
  bool ZoomAt(double px, double py, int32_t newScale);
  bool WheelZoom(double px, double py, double notches);
  bool ZoomToBox(double x0, double y0, double x1, double y1);
  // The x range From..To across the last measured area (the scale rounded
  // down, so none of it is cut off) with CenterY in the middle; the range must
  // have passed CheckViewRange.
  bool ShowRange(const ViewRange& range);
  // Every visible graph's x range and the y extent of its samples, with a
  // small margin, at one scale for both axes; false without a visible graph.
  bool FitGraphs();
  // World point (x, y) in the middle of the last measured area at `scale`,
  // brought within the free scales.
  bool ShowCentred(double x, double y, int32_t scale);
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
  friend class DocumentLoader;  // builds a document tag by tag
  // Appends a graph with the default properties, uncompiled.
  clsGraph& GraphsAdd();
  clsGraph& Graph(int32_t index) { return graphs_.Item(index); }
  // Tells every listener.
  template <typename Call>
  void Tell(Call call) {
    for (DocumentListener* l : std::vector<DocumentListener*>(listeners_)) call(*l);
  }
  void MarkChanged();
  // SetAppearance with the step's name.
  bool ChangeAppearance(const DocumentAppearance& values, std::string stepText);
  // Keeps a step of the user's, unless it is one being undone or redone.
  void Record(EditStep step);
  // Inserts a graph with these properties at GraphIndex and samples it; the
  // later ones move down. False, with nothing changed, when the sampling was
  // cancelled or refused.
  bool InsertGraph(int32_t GraphIndex, const GraphProperties& values);
  // Inserts a variable at VariableIndex (the later ones move down) and
  // resamples the graphs that use it; marked changed, told, a step.
  void InsertVariable(int32_t VariableIndex, std::string name, FixedDecimal value,
                      const std::optional<SliderRange>& slider = std::nullopt);
  // The graphs that use the variable, sampled again while their old samples
  // stay (both claim memory meanwhile): false, with every old store back,
  // when a sampling was cancelled or refused. Used while a step is undone or
  // redone, which must change nothing when the user cancels.
  bool ResampleKeeping(int32_t VariableIndex, bool& resampled);
  // Undo (true) or Redo (false): replays the step, then moves past it.
  bool Step(bool undo);
  // Applies a step's change backwards or forwards, through the operations.
  bool Replay(const EditStep& step, bool undo);
  // Tells the listeners when the view changed; returns changed.
  bool ViewMoved(bool changed);
  bool ZoomTo(int32_t newScale);
  enum class EvalResult { Done, Refused, Cancelled };
  // Which curves of a graph a sampling makes: its own and its derivative's,
  // or only the derivative's (a change of the derivative alone).
  enum class EvalParts { All, DerivativeOnly };
  // GraphsEval; quiet, a store that cannot be had is refused without asking.
  // The new stores replace the old ones together, only once all are done.
  EvalResult Eval(int32_t GraphIndex, bool quiet, EvalParts parts = EvalParts::All);
  // One curve of graph g (its function's or its derivative's, e) over g's
  // range into a store of its own, asking RetrySampling as Eval does; part
  // `part` (from 0) of `parts` in what Progress is told. outOfMemory says why
  // it was refused.
  EvalResult SampleCurve(const clsGraph& g, const clsExpression& e, bool quiet, int part, int parts,
                         std::unique_ptr<SampleStore>& fresh, bool& outOfMemory);
  // Compiles graph g's function and forms its derivative; the function's
  // error, if any (its derivative is then none).
  static std::optional<UserError> BuildGraph(clsGraph& g);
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
  // Graph k of the jobs recorded by thread `thread` (0 the caller's).
  void RecordCurve(CurveJobs& jobs, size_t k, size_t thread) const;

  // view (twips)
  int32_t scale_ = 0;
  int32_t originX_ = 0;
  int32_t originY_ = 0;
  int32_t lastScaleWidth_ = 0;
  int32_t lastScaleHeight_ = 0;
  int32_t dragOffsetX_ = 0;
  int32_t dragOffsetY_ = 0;
  bool dragging_ = false;
  bool resizeEnabled_ = false;

  DocumentAppearance appearance_;

  std::string fileName_;
  bool fileChanged_ = false;
  bool fileSaved_ = false;

  std::vector<DocumentListener*> listeners_;
  EditHistory history_;
  bool replaying_ = false;  // undoing or redoing: no new steps
  const ViewOptions* options_;
  std::shared_ptr<SampleBudget> budget_;
  int64_t samplingCount_ = 0;
  int samplingThreads_ = 0;
  int drawingThreads_ = 0;
  // The curves' recordings of the last redraw on threads, kept with their
  // room for the next one (a drag redraws at every mouse move); one that grew
  // large is let go.
  mutable std::array<std::unique_ptr<RecordedSurface>, MaxGraphs> recordings_;
  // Smooth curves recorded for a picture are gathered on their threads, in
  // one raster a thread: kept for the next redraw while they stay small.
  mutable std::vector<std::unique_ptr<SmoothRaster>> rasters_;
  mutable int64_t drawCount_ = 0;
  // Each graph's derivative for GraphsSlope, made on first use.
  mutable TangentDerivatives tangentDerivatives_;
  // Declared after the budget, so the stores go first and give their bytes back.
  std::array<std::unique_ptr<SampleStore>, MaxGraphs + 1> values_;  // slot 0 unused
  // The derivatives' samples, slot for slot beside values_.
  std::array<std::unique_ptr<SampleStore>, MaxGraphs + 1> derivatives_;
  // Before the graphs, whose expressions look their names up here.
  clsVariablesCollection variables_;
  int32_t liveIndex_ = 0;  // the variable a slider or an animation runs, 0: none
  FixedDecimal liveStart_;  // its value when the run began
  GraphsCollection graphs_;
  // Per slot: its graph holds no samples because its last sampling was
  // refused for lack of memory (not cancelled by the user).
  std::array<bool, MaxGraphs + 1> waitsForMemory_{};
};

}  // namespace curvix
