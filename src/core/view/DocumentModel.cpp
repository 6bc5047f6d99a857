#include "view/DocumentModel.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/RuntimeFailure.h"
#include "platform/VectorState.h"
#include "view/Rounding.h"

namespace curvix {
namespace {

const ViewOptions defaultOptions;

// Samples between two progress reports of the one-thread sampling.
constexpr int64_t ProgressChunk = SamplingChunk;

}  // namespace

DocumentModel::DocumentModel(const ViewOptions* options)
    : options_(options ? options : &defaultOptions), budget_(SampleBudget::ProcessDefault()) {}

void DocumentModel::SetSampleBudget(std::shared_ptr<SampleBudget> budget) {
  budget_ = budget ? std::move(budget) : SampleBudget::ProcessDefault();
}

void DocumentModel::SetOptions(const ViewOptions* options) {
  options_ = options ? options : &defaultOptions;
}

const SampleStore* DocumentModel::GraphValues(int32_t slot) const {
  if (slot < 1 || slot > MaxGraphs) return nullptr;
  return values_[static_cast<size_t>(slot)].get();
}

void DocumentModel::SetDocumentDefaults(double clientWidth, double clientHeight) {
  plngDocumentScale = options_->DefaultScale;
  LastScaleWidth = SaturateInt32(RoundTwips(clientWidth));
  LastScaleHeight = SaturateInt32(RoundTwips(clientHeight));
  OriginX = SaturateInt32(RoundTwips(LastScaleWidth / 2.0));
  OriginY = SaturateInt32(RoundTwips(LastScaleHeight / 2.0));
  SetAppearanceDefaults();
}

void DocumentModel::SetAppearanceDefaults() {
  plngBackgroundColor = 0xFFFFFF;
  pblnAxesVisible = true;
  plngAxesColor = 0;
  plngAxesStyle = DrawSolid;
  plngAxesWidth = 1;
  pblnGridVisible = true;
  plngGridColor = 0xDFDFDF;
  plngGridStyle = DrawDot;
  plngGridWidth = 1;
  pblnValuesVisible = true;
  plngValuesColor = 0;
}

clsGraph& DocumentModel::GraphsAdd() {
  auto g = std::make_unique<clsGraph>();
  g->Expression.Variables = &Variables;
  g->Min = FixedDecimal::FromLong(-10);
  g->Max = FixedDecimal::FromLong(10);
  g->Precision = FixedDecimal::FromRaw(500);  // 0.05
  g->MaxGap = 75;
  g->Color = 0xFF0000;
  g->DrawLines = true;
  g->LinesWidth = 1;
  g->DrawPoints = false;
  g->PointsSize = 1;
  g->Visible = true;
  Graphs.items_.push_back(std::move(g));
  return *Graphs.items_.back();
}

void DocumentModel::GraphsDel(int32_t Index) {
  const int32_t count = Graphs.Count();
  if (Index < 1 || Index > count) return;
  for (int32_t i = Index + 1; i <= count && i <= MaxGraphs; ++i) {
    values_[static_cast<size_t>(i - 1)] = std::move(values_[static_cast<size_t>(i)]);
  }
  for (int32_t i = Index + 1; i <= count && i <= MaxGraphs; ++i) {
    waitsForMemory_[static_cast<size_t>(i - 1)] = waitsForMemory_[static_cast<size_t>(i)];
  }
  if (count <= MaxGraphs) {
    values_[static_cast<size_t>(count)].reset();
    waitsForMemory_[static_cast<size_t>(count)] = false;
  }
  Graphs.items_.erase(Graphs.items_.begin() + (Index - 1));
}

bool DocumentModel::GraphsEval(int32_t GraphIndex) { return Eval(GraphIndex, false) == EvalResult::Done; }

std::string DocumentModel::GraphsListName(int32_t GraphIndex) const {
  std::string name = Graphs.Item(GraphIndex).DisplayName();
  if (!GraphsSampled(GraphIndex)) name += NotSampledMark;
  return name;
}

bool DocumentModel::GraphsWaitForMemory(int32_t GraphIndex) const {
  if (GraphIndex < 1 || GraphIndex > MaxGraphs || GraphsSampled(GraphIndex)) return false;
  return waitsForMemory_[static_cast<size_t>(GraphIndex)];
}

int32_t DocumentModel::GraphsEvalWaiting() {
  int32_t sampled = 0;
  for (int32_t i = 1; i <= Graphs.Count() && i <= MaxGraphs; ++i) {
    if (!GraphsWaitForMemory(i)) continue;
    const EvalResult result = Eval(i, true);
    if (result == EvalResult::Done) ++sampled;
    if (result == EvalResult::Cancelled) break;
  }
  return sampled;
}

void DocumentModel::ForgetSamples(int32_t GraphIndex) {
  if (GraphIndex < 1 || GraphIndex > Graphs.Count() || GraphIndex > MaxGraphs) return;
  values_[static_cast<size_t>(GraphIndex)].reset();
  waitsForMemory_[static_cast<size_t>(GraphIndex)] = false;
  Graphs.Item(GraphIndex).ValuesCount = 0;
}

DocumentModel::EvalResult DocumentModel::Eval(int32_t GraphIndex, bool quiet) {
  if (GraphIndex < 1 || GraphIndex > Graphs.Count() || GraphIndex > MaxGraphs) return EvalResult::Refused;
  struct EndNotice {
    const std::function<void()>& ended;
    ~EndNotice() {
      if (ended) ended();
    }
  } endNotice{SamplingEnded};
  ++samplingCount_;
  clsGraph& g = Graphs.Item(GraphIndex);
  auto& slot = values_[static_cast<size_t>(GraphIndex)];
  bool& waits = waitsForMemory_[static_cast<size_t>(GraphIndex)];

  // The new samples go into a store of their own; the old store stays in its
  // slot until they are complete, so an abandoned sampling loses nothing. Both
  // are claimed from the budget meanwhile.
  std::unique_ptr<SampleStore> fresh;
  for (;;) {
    try {
      fresh = SampleStore::Create(SampleRoom(g.Min, g.Max, g.Precision), g.Min, g.Precision, budget_);
      if (!fresh) throw RuntimeFailure(ErrOutOfMemory, "Out of memory");
      break;
    } catch (const RuntimeFailure& failure) {
      if (quiet || !RetrySampling || !RetrySampling(failure)) {
        // A graph left without samples for want of memory is tried again
        // when memory is given back.
        waits = !slot && failure.Number == ErrOutOfMemory;
        return EvalResult::Refused;
      }
    }
  }

  SampleStore& store = *fresh;
  const int64_t count = SampleCount(g.Min, g.Max, g.Precision, store.Room());
  const int threads = SamplingThreads();
  if (threads > 1 && count >= ParallelSamplingThreshold) {
    switch (SampleOnThreads(g.Expression, store, g.Min, g.Precision, count, threads, Progress,
                            store.Room())) {
      case ParallelSamplingResult::Done:
        slot = std::move(fresh);
        waits = false;
        g.ValuesCount = static_cast<int32_t>(std::min<int64_t>(slot->Filled(), INT32_MAX));
        return EvalResult::Done;
      case ParallelSamplingResult::Abandoned:
        waits = false;  // the user's choice: sampled again on request only
        return EvalResult::Cancelled;
      case ParallelSamplingResult::NoThreads:
        break;  // sampled here below
    }
  }

  ResetVectorState();
  const int64_t room = store.Room();
  for (int64_t chunkBegin = 0; chunkBegin < count;) {
    const int64_t chunkEnd = std::min(count, chunkBegin + ProgressChunk);
    WriteSamples(g.Expression, store, g.Min, g.Precision, chunkBegin, chunkEnd);
    store.SetFilled(chunkEnd);
    store.Summarise(chunkBegin, chunkEnd);
    store.Link(chunkBegin);
    chunkBegin = chunkEnd;
    // Progress is told of whenever an x within Max is left, even where the
    // room ends the sampling there.
    const bool more =
        chunkEnd < count || SampleCount(g.Min, g.Max, g.Precision, room + 1) > chunkEnd;
    if (more && Progress && !Progress(chunkEnd, room)) {
      waits = false;
      return EvalResult::Cancelled;
    }
  }
  slot = std::move(fresh);
  waits = false;
  g.ValuesCount = static_cast<int32_t>(std::min<int64_t>(slot->Filled(), INT32_MAX));
  return EvalResult::Done;
}

int DocumentModel::SamplingThreads() const {
  if (samplingThreads_ > 0) return samplingThreads_;
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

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

bool DocumentModel::VariableChanged(int32_t VariableIndex) {
  if (VariableIndex < 1 || VariableIndex > Variables.Count()) return false;
  const std::string name = Variables.Item(VariableIndex).Name;
  bool any = false;
  for (int32_t i = 1; i <= Graphs.Count(); ++i) {
    if (Graphs.Item(i).Expression.UsesIdentifier(name)) {
      // The old samples show the old value: they give their room to the new.
      ForgetSamples(i);
      GraphsEval(i);
      any = true;
    }
  }
  return any;
}

bool DocumentModel::IsVariableInUse(const std::string& VariableName) const {
  for (int32_t i = 1; i <= Graphs.Count(); ++i) {
    if (Graphs.Item(i).Expression.UsesIdentifier(VariableName)) return true;
  }
  return false;
}

}  // namespace curvix
