/*
 * Keeps a document's graphs, variables, view and appearance, and carries an edit through to the
 * samples, the undo history, the unsaved mark and the listeners. A graph's properties are applied
 * and its function and derivative compiled; Eval then fills sample stores kept in arrays under the
 * graph's own 1-based position, so graphs and stores must move together. Editing methods change
 * the state first, then call Record, MarkChanged and Tell, so that a listener finds the finished
 * state. AppendGraph, AppendVariable, AssignVariable and GraphsDel change the lists alone, without
 * step or notice. A slider drag runs through BeginLiveVariable, LiveVariable and EndLiveVariable
 * and leaves at most one step.
 */
#include "view/DocumentModel.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include "platform/RuntimeFailure.h"
#include "platform/VectorState.h"
#include "expr/Derivative.h"
#include "view/GraphDerivative.h"
#include "view/Rounding.h"
#include "view/VariableProperties.h"

namespace curvix {
namespace {

// Stands in when no options are given, so options_ is not null and SetDocumentDefaults can read it
// unchecked.
const ViewOptions defaultOptions;

// Samples between two progress reports of the one-thread sampling.
constexpr int64_t ProgressChunk = SamplingChunk;

}  // namespace

// Only the pointer is kept: the caller's options must outlive the model or be replaced through
// SetOptions.
DocumentModel::DocumentModel(const ViewOptions* options)
    : options_(options ? options : &defaultOptions), budget_(SampleBudget::ProcessDefault()) {}

// Counts for stores created from now on, as SampleCurve hands budget_ to each new one; the stores
// already in the slots are not touched here.
void DocumentModel::SetSampleBudget(std::shared_ptr<SampleBudget> budget) {
  budget_ = budget ? std::move(budget) : SampleBudget::ProcessDefault();
}

// Exchanges the pointer only. The current scale stays until SetDocumentDefaults reads DefaultScale
// again.
void DocumentModel::SetOptions(const ViewOptions* options) {
  options_ = options ? options : &defaultOptions;
}

// Null means either a slot out of range or a graph without samples, so callers test the pointer.
// The store stays the model's: a later sampling or deletion takes it out of its slot, so the
// pointer must not be kept across one.
const SampleStore* DocumentModel::GraphValues(int32_t slot) const {
  if (slot < 1 || slot > MaxGraphs) return nullptr;
  return values_[static_cast<size_t>(slot)].get();
}

const SampleStore* DocumentModel::DerivativeValues(int32_t slot) const {
  if (slot < 1 || slot > MaxGraphs) return nullptr;
  return derivatives_[static_cast<size_t>(slot)].get();
}

// Listeners are not owned and must be removed before they are destroyed. Adding one twice has no
// effect, so it hears of a change once.
void DocumentModel::AddListener(DocumentListener* listener) {
  if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void DocumentModel::RemoveListener(DocumentListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void DocumentModel::ContentReplaced() {
  Tell([](DocumentListener& l) { l.ContentReplaced(); });
}

// Puts the origin in the middle of the window: a client width of 9000 twips gives originX_ 4500.
// Halving by 2.0 keeps the half of an odd width for RoundTwips to settle. Nobody is told and no
// step is recorded.
void DocumentModel::SetDocumentDefaults(double clientWidth, double clientHeight) {
  scale_ = options_->DefaultScale;
  lastScaleWidth_ = SaturateInt32(RoundTwips(clientWidth));
  lastScaleHeight_ = SaturateInt32(RoundTwips(clientHeight));
  originX_ = SaturateInt32(RoundTwips(lastScaleWidth_ / 2.0));
  originY_ = SaturateInt32(RoundTwips(lastScaleHeight_ / 2.0));
  SetAppearanceDefaults();
}

void DocumentModel::SetAppearanceDefaults() { appearance_ = DocumentAppearance{}; }

// Moving the view is no edit: it makes no undo step and no unsaved mark. An unchanged view returns
// early, which spares a redraw.
void DocumentModel::SetView(int32_t scale, int32_t originX, int32_t originY) {
  if (scale == scale_ && originX == originX_ && originY == originY_) return;
  scale_ = scale;
  originX_ = originX;
  originY_ = originY;
  Tell([](DocumentListener& l) { l.ViewChanged(); });
}

void DocumentModel::SetLastScale(int32_t width, int32_t height) {
  lastScaleWidth_ = width;
  lastScaleHeight_ = height;
}

bool DocumentModel::SetAppearance(const DocumentAppearance& values) {
  return ChangeAppearance(values, "Change Document Properties");
}

// Works on a copy of the current appearance, so the other settings pass through unchanged and
// ChangeAppearance can compare the whole.
bool DocumentModel::SetLegend(bool visible, LegendCorner corner) {
  DocumentAppearance values = appearance_;
  values.LegendVisible = visible;
  values.LegendPlace = corner;
  // Compared with the visibility before the change: hidden to shown gives "Show Legend", shown to
  // hidden "Hide Legend", and the same visibility leaves only the corner to differ, hence "Move
  // Legend".
  const char* text = visible == appearance_.LegendVisible ? "Move Legend" : visible ? "Show Legend" : "Hide Legend";
  return ChangeAppearance(values, text);
}

// Both appearance edits end here. The step holds the full old and new sets, not the one setting
// that differs, and equal sets return false before anything is recorded or told.
bool DocumentModel::ChangeAppearance(const DocumentAppearance& values, std::string stepText) {
  if (values == appearance_) return false;
  EditStep step;
  step.What = EditStep::Kind::Appearance;
  step.Text = std::move(stepText);
  // Must be taken before appearance_ is overwritten below.
  step.OldAppearance = appearance_;
  step.NewAppearance = values;
  appearance_ = values;
  Record(std::move(step));
  MarkChanged();
  Tell([](DocumentListener& l) { l.AppearanceChanged(); });
  return true;
}

void DocumentModel::SetFileName(std::string name) {
  if (name == fileName_) return;
  fileName_ = std::move(name);
  Tell([](DocumentListener& l) { l.FileStateChanged(); });
}

void DocumentModel::MarkSaved() {
  // Worked out before the flags are overwritten. A document that was never saved tells its
  // listeners even without unsaved changes, because fileSaved_ turns true.
  const bool told = fileChanged_ || !fileSaved_;
  history_.SetClean();
  fileSaved_ = true;
  fileChanged_ = false;
  if (told) Tell([](DocumentListener& l) { l.FileStateChanged(); });
}

// Tells only when the flag turns, so ten edits in a row after a save give one FileStateChanged.
void DocumentModel::SetFileChanged(bool changed) {
  if (changed == fileChanged_) return;
  fileChanged_ = changed;
  Tell([](DocumentListener& l) { l.FileStateChanged(); });
}

void DocumentModel::MarkChanged() { SetFileChanged(true); }

GraphProperties DocumentModel::NewGraphProperties() {
  GraphProperties p;
  p.Min = FixedDecimal::FromLong(-10);
  p.Max = FixedDecimal::FromLong(10);
  // A raw value counts ten-thousandths: 500 / 10000 = 0.05, which divides the range -10 to 10 into
  // 400 steps.
  p.Precision = FixedDecimal::FromRaw(500);  // 0.05
  p.MaxGap = 75;
  p.Color = 0xFF0000;
  p.DrawLines = true;
  p.LinesWidth = 1;
  p.DrawPoints = false;
  p.PointsSize = 1;
  p.Visible = true;
  return p;
}

// The graph keeps a pointer to the collection, not a copy, so the variables must outlive it and
// stay at their address. Moving the graph itself does no harm to that pointer.
clsGraph DocumentModel::NewGraph(const clsVariablesCollection& variables) {
  clsGraph g;
  g.Expression.Variables = &variables;
  // The function stays empty: nothing to compile.
  ApplyGraphProperties(g, NewGraphProperties());
  return g;
}

// Checks no limit: callers compare the count with MaxGraphs first. The reference is to an object
// of its own on the heap, so it stays good when the list grows or its pointers are rotated.
clsGraph& DocumentModel::GraphsAdd() {
  graphs_.items_.push_back(std::make_unique<clsGraph>(NewGraph(variables_)));
  return *graphs_.items_.back();
}

// Returns the new graph's position, or 0 when the list is full. A function that does not compile
// still leaves its graph in the list, and nothing is sampled here.
int32_t DocumentModel::AppendGraph(const GraphProperties& values) {
  if (graphs_.Count() >= MaxGraphs) return 0;
  clsGraph& g = GraphsAdd();
  if (ApplyGraphProperties(g, values).NeedsBuild) static_cast<void>(BuildGraph(g));
  return graphs_.Count();
}

// The function is compiled first because the derivative is formed from it. Returns the function's
// error, or nothing when it compiled.
std::optional<UserError> DocumentModel::BuildGraph(clsGraph& g) {
  std::optional<UserError> error = g.Expression.Build();
  if (error) {
    // Nothing of a function that does not compile is drawn, its derivative
    // neither.
    g.DerivativeExpression = clsExpression{};
    // The fresh expression has lost its link to the variables, so it is taken over from the
    // function.
    g.DerivativeExpression.Variables = g.Expression.Variables;
  } else {
    // A refused derivative is no error of the graph: the function is still drawn, and
    // GraphsDerivativeRefusal finds the reason when asked.
    static_cast<void>(BuildGraphDerivative(g));
  }
  return error;
}

// Compiles only. The samples stay as they were until GraphsEval is called.
std::optional<UserError> DocumentModel::GraphsBuild(int32_t GraphIndex) {
  if (GraphIndex < 1 || GraphIndex > graphs_.Count()) return InputWarning("No such graph.");
  return BuildGraph(Graph(GraphIndex));
}

// Derives once more to learn the reason, as BuildGraph does not keep it. Asked only where a
// derivative is wanted, none is there and the function itself compiled; otherwise there is no
// refusal to report. The derived text is thrown away.
std::optional<UserError> DocumentModel::GraphsDerivativeRefusal(int32_t GraphIndex) const {
  if (GraphIndex < 1 || GraphIndex > graphs_.Count()) return std::nullopt;
  const clsGraph& g = graphs_.Item(GraphIndex);
  if (g.Derivative <= NoDerivative || HasGraphDerivative(g) || g.Expression.NodeCount() == 0) return std::nullopt;
  std::string text;
  return DeriveFunction(g.Expression, g.Derivative, text);
}

bool DocumentModel::AddGraph(const GraphProperties& values) {
  return InsertGraph(graphs_.Count() + 1, values);
}

// The graph is built at the end of the list and then rotated into place: with A, B, C and position
// 2, D is appended and the order becomes A, D, B, C. Position count + 1 leaves it at the end.
// False means a bad position, a full list or a sampling that failed or was cancelled, and the list
// is then as before.
bool DocumentModel::InsertGraph(int32_t GraphIndex, const GraphProperties& values) {
  const int32_t count = graphs_.Count();
  if (count >= MaxGraphs || GraphIndex < 1 || GraphIndex > count + 1) return false;
  clsGraph& g = GraphsAdd();
  if (ApplyGraphProperties(g, values).NeedsBuild) static_cast<void>(BuildGraph(g));
  // Moved to its place, the samples of the later graphs with it.
  std::rotate(graphs_.items_.begin() + (GraphIndex - 1), graphs_.items_.end() - 1, graphs_.items_.end());
  // Runs from the top down so that no store is overwritten before it has moved. Inserting at 2
  // among three graphs moves slot 3 to 4, then 2 to 3, and slot 2 is cleared below.
  for (int32_t i = count + 1; i > GraphIndex; --i) {
    values_[static_cast<size_t>(i)] = std::move(values_[static_cast<size_t>(i - 1)]);
    derivatives_[static_cast<size_t>(i)] = std::move(derivatives_[static_cast<size_t>(i - 1)]);
    waitsForMemory_[static_cast<size_t>(i)] = waitsForMemory_[static_cast<size_t>(i - 1)];
  }
  values_[static_cast<size_t>(GraphIndex)].reset();
  derivatives_[static_cast<size_t>(GraphIndex)].reset();
  waitsForMemory_[static_cast<size_t>(GraphIndex)] = false;
  // Sampled before anything is recorded or told, so taking the graph out again, which also shifts
  // the later samples back, is all the undoing a failure needs.
  if (!GraphsEval(GraphIndex)) {
    GraphsDel(GraphIndex);
    return false;
  }
  EditStep step;
  step.What = EditStep::Kind::AddGraph;
  step.Index = GraphIndex;
  step.After = values;
  step.Text = "Add Graph " + graphs_.Item(GraphIndex).DisplayName();
  Record(std::move(step));
  MarkChanged();
  Tell([GraphIndex](DocumentListener& l) { l.GraphAdded(GraphIndex); });
  return true;
}

// ApplyGraphProperties reports what the new values affect, and only that much is compiled and
// sampled again. False leaves the old properties in place, with nothing recorded or told.
bool DocumentModel::ChangeGraph(int32_t GraphIndex, const GraphProperties& values) {
  if (GraphIndex < 1 || GraphIndex > graphs_.Count()) return false;
  clsGraph& graph = Graph(GraphIndex);
  const GraphProperties before = ReadGraphProperties(graph);
  const GraphChanges changes = ApplyGraphProperties(graph, values);
  // The caller checked the text: it compiles with these variables.
  if (changes.NeedsBuild) {
    static_cast<void>(BuildGraph(graph));
  } else if (changes.NeedsDerivative) {
    static_cast<void>(BuildGraphDerivative(graph));
  }
  // A graph left without samples (memory was short, or its sampling was
  // cancelled) is sampled again even when nothing changed.
  const bool sample = changes.NeedsEval || !GraphsSampled(GraphIndex);
  bool sampled = true;
  // Three cases: a full sampling also renews the derivative; a new derivative alone is sampled
  // beside the kept values; and when no derivative is left, its old samples are given up. Changes
  // such as a colour need none of them.
  if (sample) {
    sampled = GraphsEval(GraphIndex);
  } else if (changes.NeedsDerivative && HasGraphDerivative(graph)) {
    // Another derivative alone: the graph's own samples stay.
    sampled = Eval(GraphIndex, false, EvalParts::DerivativeOnly) == EvalResult::Done;
  } else if (changes.NeedsDerivative) {
    SampleStore::Retire(std::move(derivatives_[static_cast<size_t>(GraphIndex)]));
  }
  // Eval leaves the old stores in their slots when it does not finish, so putting the old
  // properties back makes graph and samples agree again.
  if (!sampled) {
    RestoreGraphProperties(graph, before);
    return false;
  }
  if (changes.PropsChanged) {
    EditStep step;
    step.What = EditStep::Kind::ChangeGraph;
    step.Index = GraphIndex;
    step.Before = before;
    // Read back from the graph rather than copied from the argument, so the step holds what the
    // graph took on.
    step.After = ReadGraphProperties(graph);
    step.Text = "Change Graph " + GraphDisplayName(before);
    Record(std::move(step));
    MarkChanged();
  }
  // A graph that was only sampled again is told of, but makes no step and no unsaved mark, since
  // its properties are the same.
  if (changes.PropsChanged || sample) {
    // A description shows in the picture only in the legend.
    const bool picture = changes.NeedsRedraw || sample ||
                         (appearance_.LegendVisible && before.Description != graph.Description);
    Tell([GraphIndex, picture](DocumentListener& l) { l.GraphChanged(GraphIndex, picture); });
  }
  return true;
}

// The samples are kept while a graph is hidden, so showing it again needs no sampling.
void DocumentModel::SetGraphVisible(int32_t GraphIndex, bool visible) {
  if (GraphIndex < 1 || GraphIndex > graphs_.Count()) return;
  clsGraph& graph = Graph(GraphIndex);
  EditStep step;
  step.What = EditStep::Kind::ShowGraph;
  step.Index = GraphIndex;
  step.WasVisible = graph.Visible;
  step.Visible = visible;
  graph.Visible = visible;
  step.Text = (visible ? "Show Graph " : "Hide Graph ") + graph.DisplayName();
  Record(std::move(step));
  // Marked and redrawn even when the box showed it already, as a click does.
  MarkChanged();
  Tell([GraphIndex](DocumentListener& l) { l.GraphChanged(GraphIndex, true); });
}

// Properties and name are read before GraphsDel destroys the graph. The step keeps the properties
// but not the samples, and listeners get the position the graph had.
void DocumentModel::DeleteGraph(int32_t GraphIndex) {
  if (GraphIndex < 1 || GraphIndex > graphs_.Count()) return;
  EditStep step;
  step.What = EditStep::Kind::DeleteGraph;
  step.Index = GraphIndex;
  step.Before = ReadGraphProperties(graphs_.Item(GraphIndex));
  step.Text = "Delete Graph " + graphs_.Item(GraphIndex).DisplayName();
  GraphsDel(GraphIndex);
  Record(std::move(step));
  MarkChanged();
  Tell([GraphIndex](DocumentListener& l) { l.GraphDeleted(GraphIndex); });
}

// Closes the gap in the arrays and the list together: deleting 2 of four graphs moves slot 3 to 2
// and 4 to 3, then clears slot 4. InsertGraph uses it too, to take back a graph it could not
// sample.
void DocumentModel::GraphsDel(int32_t Index) {
  const int32_t count = graphs_.Count();
  if (Index < 1 || Index > count) return;
  for (int32_t i = Index + 1; i <= count && i <= MaxGraphs; ++i) {
    values_[static_cast<size_t>(i - 1)] = std::move(values_[static_cast<size_t>(i)]);
    derivatives_[static_cast<size_t>(i - 1)] = std::move(derivatives_[static_cast<size_t>(i)]);
  }
  for (int32_t i = Index + 1; i <= count && i <= MaxGraphs; ++i) {
    waitsForMemory_[static_cast<size_t>(i - 1)] = waitsForMemory_[static_cast<size_t>(i)];
  }
  // Needed when the last graph goes, as the loops above then move nothing, and for the waiting
  // flag, which is copied and so would stay behind.
  if (count <= MaxGraphs) {
    values_[static_cast<size_t>(count)].reset();
    derivatives_[static_cast<size_t>(count)].reset();
    waitsForMemory_[static_cast<size_t>(count)] = false;
  }
  graphs_.items_.erase(graphs_.items_.begin() + (Index - 1));
}

int32_t DocumentModel::AppendVariable(std::string name, FixedDecimal value) {
  variables_.Add(std::move(name), value);
  return variables_.Count();
}

// Sets the value, or adds the variable if the name is new. Graphs sampled earlier keep showing the
// old value, as nothing is sampled again here.
void DocumentModel::AssignVariable(const std::string& name, FixedDecimal value) {
  // Found through the name index: a scan per value would cost values x
  // variables.
  if (const clsVariable* own = variables_.Find(name)) {
    const_cast<clsVariable*>(own)->Value = value;  // our own, found read-only
  } else {
    variables_.Add(name, value);
  }
}

int32_t DocumentModel::AddVariable(std::string name, FixedDecimal value) {
  const int32_t index = variables_.Count() + 1;
  InsertVariable(index, std::move(name), value);
  return index;
}

// The position is clamped, not refused: with three variables, 0 becomes 1 and 9 becomes 4. A
// running drag is ended first, because an insertion would shift the position it holds.
void DocumentModel::InsertVariable(int32_t VariableIndex, std::string name, FixedDecimal value,
                                   const std::optional<SliderRange>& slider) {
  EndLiveVariable();
  const int32_t index = std::clamp(VariableIndex, 1, variables_.Count() + 1);
  if (index == variables_.Count() + 1) {
    variables_.Add(std::move(name), value);
  } else {
    variables_.Insert(index, std::move(name), value);
  }
  variables_.Item(index).Slider = slider;
  // A graph may name the variable already, from before it was added, and is sampled now that it
  // has a value.
  const bool resampled = VariableChanged(index);
  EditStep step;
  step.What = EditStep::Kind::AddVariable;
  step.Index = index;
  step.Name = variables_.Item(index).Name;
  step.Value = value;
  step.Text = "Add Variable " + step.Name;
  Record(std::move(step));
  MarkChanged();
  Tell([index, resampled](DocumentListener& l) { l.VariableAdded(index, resampled); });
}

// An ordinary edit stands even if a graph cannot be sampled afterwards; that graph is then left
// without samples. While a step is replayed it is all or nothing, and false tells that nothing
// changed.
bool DocumentModel::ChangeVariable(int32_t VariableIndex, const std::string& name, FixedDecimal value) {
  if (VariableIndex < 1 || VariableIndex > variables_.Count()) return false;
  EndLiveVariable();
  clsVariable& v = variables_.Item(VariableIndex);
  EditStep step;
  step.What = EditStep::Kind::ChangeVariable;
  step.Index = VariableIndex;
  // Name and value are saved before ApplyVariableProperties overwrites them; the step and the way
  // back both need them.
  step.OldName = v.Name;
  step.OldValue = v.Value;
  if (!ApplyVariableProperties(v, name, value)) return false;
  step.Name = v.Name;
  step.Value = v.Value;
  // With the value unchanged only the name can differ, hence "Rename". If both changed, the text
  // says "Change".
  step.Text = (step.OldValue == step.Value ? "Rename Variable " : "Change Variable ") + step.OldName;
  bool resampled = false;
  if (replaying_) {
    // Undone or redone: a sampling cancelled or refused changes nothing.
    if (!ResampleKeeping(VariableIndex, resampled)) {
      // ResampleKeeping has put the old samples back by now; name and value follow, so that they
      // fit together.
      ApplyVariableProperties(variables_.Item(VariableIndex), step.OldName, step.OldValue);
      return false;
    }
  } else {
    resampled = VariableChanged(VariableIndex);
  }
  Record(std::move(step));
  MarkChanged();
  Tell([VariableIndex, resampled](DocumentListener& l) { l.VariableChanged(VariableIndex, resampled); });
  return true;
}

// No graph is sampled again or looked at here. A caller that must not take a variable from under a
// graph asks IsVariableInUse first.
void DocumentModel::DeleteVariable(int32_t VariableIndex) {
  if (VariableIndex < 1 || VariableIndex > variables_.Count()) return;
  EndLiveVariable();
  EditStep step;
  step.What = EditStep::Kind::DeleteVariable;
  step.Index = VariableIndex;
  step.OldName = variables_.Item(VariableIndex).Name;
  step.OldValue = variables_.Item(VariableIndex).Value;
  step.OldSlider = variables_.Item(VariableIndex).Slider;
  step.Text = "Delete Variable " + step.OldName;
  variables_.Remove(VariableIndex);
  Record(std::move(step));
  MarkChanged();
  Tell([VariableIndex](DocumentListener& l) { l.VariableDeleted(VariableIndex); });
}

// No range at all takes the slider away. The checks come before EndLiveVariable, so a refused or
// needless call leaves a running drag alone. The value does not change, so listeners are told that
// nothing was resampled.
bool DocumentModel::SetVariableSlider(int32_t VariableIndex, const std::optional<SliderRange>& range) {
  if (VariableIndex < 1 || VariableIndex > variables_.Count()) return false;
  if (range && !range->Valid()) return false;
  clsVariable& v = variables_.Item(VariableIndex);
  if (v.Slider == range) return false;
  EndLiveVariable();
  EditStep step;
  step.What = EditStep::Kind::VariableSlider;
  step.Index = VariableIndex;
  step.OldSlider = v.Slider;
  step.Slider = range;
  step.Text = "Change Slider " + std::string(v.Name);
  v.Slider = range;
  Record(std::move(step));
  MarkChanged();
  Tell([VariableIndex](DocumentListener& l) { l.VariableChanged(VariableIndex, false); });
  return true;
}

// Remembers where the drag starts, for the one step EndLiveVariable records. A drag still open is
// closed first; a bad position leaves none open, and LiveVariable then returns false.
void DocumentModel::BeginLiveVariable(int32_t VariableIndex) {
  EndLiveVariable();
  if (VariableIndex < 1 || VariableIndex > variables_.Count()) return;
  liveIndex_ = VariableIndex;
  liveStart_ = variables_.Item(VariableIndex).Value;
}

// Each move samples and redraws, but records no step and sets no unsaved mark: that waits for the
// end of the drag.
bool DocumentModel::LiveVariable(FixedDecimal value) {
  if (liveIndex_ < 1 || liveIndex_ > variables_.Count()) return false;
  clsVariable& v = variables_.Item(liveIndex_);
  if (v.Value == value) return false;
  v.Value = value;
  // A copy, so that the notice carries the right position even if the drag is ended during the
  // sampling.
  const int32_t index = liveIndex_;
  const bool resampled = VariableChanged(index);
  Tell([index, resampled](DocumentListener& l) { l.VariableChanged(index, resampled); });
  return true;
}

// Dragging from 1 over 1.5 to 2 makes one step from 1 to 2; dragging back to 1 makes none and
// returns false. Listeners get no VariableChanged here, as LiveVariable has told them of each
// value.
bool DocumentModel::EndLiveVariable() {
  const int32_t index = liveIndex_;
  // Cleared before anything else, so a second call finds no drag and records nothing twice.
  liveIndex_ = 0;
  if (index < 1 || index > variables_.Count()) return false;
  const clsVariable& v = variables_.Item(index);
  if (v.Value == liveStart_) return false;
  EditStep step;
  step.What = EditStep::Kind::ChangeVariable;
  step.Index = index;
  step.OldName = v.Name;
  step.OldValue = liveStart_;
  step.Name = v.Name;
  step.Value = v.Value;
  step.Text = "Change Variable " + step.Name;
  Record(std::move(step));
  MarkChanged();
  return true;
}

bool DocumentModel::GraphsEval(int32_t GraphIndex) { return Eval(GraphIndex, false) == EvalResult::Done; }

std::string DocumentModel::GraphsListName(int32_t GraphIndex) const {
  std::string name = graphs_.Item(GraphIndex).DisplayName();
  if (!GraphsSampled(GraphIndex)) name += NotSampledMark;
  return name;
}

// True only for a graph refused for want of memory, not for one whose sampling the user cancelled.
// A graph that has samples is not waiting, whatever its flag says.
bool DocumentModel::GraphsWaitForMemory(int32_t GraphIndex) const {
  if (GraphIndex < 1 || GraphIndex > MaxGraphs || GraphsSampled(GraphIndex)) return false;
  return waitsForMemory_[static_cast<size_t>(GraphIndex)];
}

// Samples quietly, without asking through RetrySampling. A refused graph does not stop the loop,
// since a later one may need less room; a cancelled one does, and no longer waits. However many
// succeed, listeners are told once.
int32_t DocumentModel::GraphsEvalWaiting() {
  int32_t sampled = 0;
  for (int32_t i = 1; i <= graphs_.Count() && i <= MaxGraphs; ++i) {
    if (!GraphsWaitForMemory(i)) continue;
    const EvalResult result = Eval(i, true);
    if (result == EvalResult::Done) ++sampled;
    if (result == EvalResult::Cancelled) break;
  }
  if (sampled > 0) Tell([](DocumentListener& l) { l.SamplesChanged(); });
  return sampled;
}

// Leaves the graph without samples, so a sampling should follow at once.
void DocumentModel::ForgetSamples(int32_t GraphIndex) {
  if (GraphIndex < 1 || GraphIndex > graphs_.Count() || GraphIndex > MaxGraphs) return;
  // A large store waits as the spare, so that the resampling that follows
  // writes into the pages it gives up.
  SampleStore::Retire(std::move(values_[static_cast<size_t>(GraphIndex)]));
  SampleStore::Retire(std::move(derivatives_[static_cast<size_t>(GraphIndex)]));
  waitsForMemory_[static_cast<size_t>(GraphIndex)] = false;
  Graph(GraphIndex).ValuesCount = 0;
}

// Samples the function, its derivative or both, and puts the results in the slots only when all
// are complete. With quiet set, a failure is not put to the user.
DocumentModel::EvalResult DocumentModel::Eval(int32_t GraphIndex, bool quiet, EvalParts parts) {
  if (GraphIndex < 1 || GraphIndex > graphs_.Count() || GraphIndex > MaxGraphs) return EvalResult::Refused;
  // Its destructor calls SamplingEnded on every way out from here on, an exception included.
  struct EndNotice {
    const std::function<void()>& ended;
    ~EndNotice() {
      if (ended) ended();
    }
  } endNotice{SamplingEnded};
  ++samplingCount_;
  clsGraph& g = Graph(GraphIndex);
  auto& slot = values_[static_cast<size_t>(GraphIndex)];
  auto& derivativeSlot = derivatives_[static_cast<size_t>(GraphIndex)];
  bool& waits = waitsForMemory_[static_cast<size_t>(GraphIndex)];

  // The new samples go into stores of their own; the old stores stay in their
  // slots until all the new ones are complete, so an abandoned sampling loses
  // nothing. All are claimed from the budget meanwhile.
  const bool own = parts == EvalParts::All;
  const bool derivative = HasGraphDerivative(g);
  // The curves that share one progress run: two for a function with its derivative, one for either
  // alone.
  const int curves = (own ? 1 : 0) + (derivative ? 1 : 0);
  std::unique_ptr<SampleStore> fresh, freshDerivative;
  bool outOfMemory = false;
  EvalResult result = EvalResult::Done;
  if (own) result = SampleCurve(g, g.Expression, quiet, 0, curves, fresh, outOfMemory);
  if (result == EvalResult::Done && derivative) {
    result = SampleCurve(g, g.DerivativeExpression, quiet, own ? 1 : 0, curves, freshDerivative, outOfMemory);
  }
  // Refused means that no store could be had. The graph is set waiting only if it has no old
  // samples to show and memory was the reason.
  if (result == EvalResult::Refused) {
    // A graph left without samples for want of memory is tried again when
    // memory is given back.
    waits = !slot && outOfMemory;
    return result;
  }
  waits = false;  // done, or the user's choice: sampled again on request only
  if (result == EvalResult::Cancelled) return result;
  if (own) {
    SampleStore::Retire(std::exchange(slot, std::move(fresh)));
    // ValuesCount has 32 bits and the store counts in 64, so a larger count is held at INT32_MAX.
    g.ValuesCount = static_cast<int32_t>(std::min<int64_t>(slot->Filled(), INT32_MAX));
  }
  // Without a derivative the fresh store is null, so this also clears samples left from an earlier
  // one.
  SampleStore::Retire(std::exchange(derivativeSlot, std::move(freshDerivative)));
  return EvalResult::Done;
}

// Fills one store with one curve. Refused can come only from claiming the store, Cancelled only
// from the sampling itself; fresh then holds a partial curve, which Eval lets go.
DocumentModel::EvalResult DocumentModel::SampleCurve(const clsGraph& g, const clsExpression& e, bool quiet,
                                                     int part, int parts, std::unique_ptr<SampleStore>& fresh,
                                                     bool& outOfMemory) {
  // Repeats for as long as RetrySampling answers true, so the user can free memory and try again.
  for (;;) {
    try {
      fresh = SampleStore::Create(SampleRoom(g.Min, g.Max, g.Precision), g.Min, g.Precision, budget_);
      // A null store is turned into the same failure as a throwing Create, so one handler deals
      // with both.
      if (!fresh) throw RuntimeFailure(ErrOutOfMemory, "Out of memory");
      break;
    } catch (const RuntimeFailure& failure) {
      if (quiet || !RetrySampling || !RetrySampling(failure)) {
        outOfMemory = failure.Number == ErrOutOfMemory;
        return EvalResult::Refused;
      }
    }
  }

  // With a derivative the progress runs over both curves, one after the other.
  SamplingProgress progress = Progress;
  if (Progress && parts > 1) {
    // Part 1 of 2 with 250 of 1000 done is reported as 1 * 1000 + 250 = 1250 of 2000, so the bar
    // does not start again for the derivative.
    progress = [this, part, parts](int64_t done, int64_t total) {
      return Progress(part * total + done, parts * total);
    };
  }
  SampleStore& store = *fresh;
  const int64_t count = SampleCount(g.Min, g.Max, g.Precision, store.Room());
  store.ClearBeyond(count);
  const int threads = SamplingThreads();
  // Short curves are sampled on this thread. If no threads can be had, the switch falls out to the
  // loop below, which does the whole curve.
  if (threads > 1 && count >= ParallelSamplingThreshold) {
    switch (SampleOnThreads(e, store, g.Min, g.Precision, count, threads, progress, store.Room())) {
      case ParallelSamplingResult::Done:
        return EvalResult::Done;
      case ParallelSamplingResult::Abandoned:
        return EvalResult::Cancelled;
      case ParallelSamplingResult::NoThreads:
        break;  // sampled here below
    }
  }

  ResetVectorState();
  const int64_t room = store.Room();
  // A chunk is written before it is counted as filled, summarised and linked to what precedes it.
  // The last chunk is cut off at count, and a count of 0 makes no pass and ends as Done with an
  // empty store.
  for (int64_t chunkBegin = 0; chunkBegin < count;) {
    const int64_t chunkEnd = std::min(count, chunkBegin + ProgressChunk);
    WriteSamples(e, store, g.Min, g.Precision, chunkBegin, chunkEnd);
    store.SetFilled(chunkEnd);
    store.Summarise(chunkBegin, chunkEnd);
    store.Link(chunkBegin);
    chunkBegin = chunkEnd;
    // Progress is told of whenever an x within Max is left, even where the
    // room ends the sampling there.
    const bool more =
        chunkEnd < count || SampleCount(g.Min, g.Max, g.Precision, room + 1) > chunkEnd;
    // With room for 100 samples and 150 points in the range, the sampling stops at 100, but asking
    // for 101 shows that more are left, so progress is still told and may cancel. A curve that
    // reached Max is not reported again and cannot be cancelled at its end.
    if (more && progress && !progress(chunkEnd, room)) return EvalResult::Cancelled;
  }
  return EvalResult::Done;
}

// A set number wins over the machine's. hardware_concurrency may return 0 when it does not know,
// so at least 1 is used.
int DocumentModel::SamplingThreads() const {
  if (samplingThreads_ > 0) return samplingThreads_;
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

// A graph without samples gives zero for X and Y and status 1. Pos is handed on unchecked, so it
// must lie within the store.
void DocumentModel::GraphsTraceXY(int32_t Index, int64_t Pos, FixedDecimal& X, FixedDecimal& Y,
                                  int32_t& EvStat) const {
  const SampleStore* store = GraphValues(Index);
  if (!store) {
    X = Y = FixedDecimal{};
    EvStat = 1;
    return;
  }
  X = store->X(Pos);
  Y = store->Y(Pos);
  EvStat = store->EvStat(Pos);
}

// Returns whether a graph uses the variable, not whether its sampling succeeded: one that was
// refused or cancelled is left without samples.
bool DocumentModel::VariableChanged(int32_t VariableIndex) {
  if (VariableIndex < 1 || VariableIndex > variables_.Count()) return false;
  const std::string name = variables_.Item(VariableIndex).Name;
  bool any = false;
  for (int32_t i = 1; i <= graphs_.Count(); ++i) {
    if (Graph(i).Expression.UsesIdentifier(name)) {
      // The old samples show the old value: they give their room to the new.
      ForgetSamples(i);
      GraphsEval(i);
      any = true;
    }
  }
  return any;
}

// Unlike VariableChanged, holds on to the old stores until every graph is done, which needs room
// for old and new at once. The variable must have its new value already, and on false the caller
// puts the old one back.
bool DocumentModel::ResampleKeeping(int32_t VariableIndex, bool& resampled) {
  const std::string name = variables_.Item(VariableIndex).Name;
  struct Kept {
    int32_t Index;
    std::unique_ptr<SampleStore> Store;
    int32_t Count;
    bool Waits;
    std::unique_ptr<SampleStore> Derivative;
  };
  std::vector<Kept> kept;
  for (int32_t i = 1; i <= graphs_.Count() && i <= MaxGraphs; ++i) {
    if (!Graph(i).Expression.UsesIdentifier(name)) continue;
    const auto slot = static_cast<size_t>(i);
    // Moving the stores out empties the slots, so Eval sees a graph without samples and may change
    // its count and waiting flag; both are saved here too.
    kept.push_back({i, std::move(values_[slot]), Graph(i).ValuesCount, waitsForMemory_[slot],
                    std::move(derivatives_[slot])});
    if (Eval(i, false) != EvalResult::Done) {
      // Every graph gets its old samples back; the new ones go.
      for (Kept& k : kept) {
        values_[static_cast<size_t>(k.Index)] = std::move(k.Store);
        derivatives_[static_cast<size_t>(k.Index)] = std::move(k.Derivative);
        Graph(k.Index).ValuesCount = k.Count;
        waitsForMemory_[static_cast<size_t>(k.Index)] = k.Waits;
      }
      return false;
    }
    resampled = true;
  }
  // Given up only now that no graph can fail any more.
  for (Kept& k : kept) {
    SampleStore::Retire(std::move(k.Store));
    SampleStore::Retire(std::move(k.Derivative));
  }
  return true;
}

// Looks at the functions of hidden graphs too, as they need the variable when shown again.
bool DocumentModel::IsVariableInUse(const std::string& VariableName) const {
  for (int32_t i = 1; i <= graphs_.Count(); ++i) {
    if (graphs_.Item(i).Expression.UsesIdentifier(VariableName)) return true;
  }
  return false;
}

}  // namespace curvix
