// Sampling and drawing: GraphsEval against bare EvalFn calls in the same run,
// sampling a huge graph on one thread and on every core (also with a core kept
// busy, against a plain loop of sin, and into fresh memory had several ways),
// the bytes a sample store holds per sample, whole redraws into a 1920x1080
// picture, and redraws of huge graphs against a small one (--benchmark_filter=
// Huge).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ImageOutput.h"
#include "PainterSurface.h"
#include "expr/modEval.h"
#include "platform/VectorState.h"
#include "view/VariableProperties.h"
#include "view/DocumentModel.h"
#include "view/ParallelSampling.h"
#include "view/SampleStore.h"

using namespace curvix;

namespace {

FixedDecimal Fd(const char* text) { return ParseFixed(text); }

// A document with one graph of function f sampled over [min, max] by step.
std::unique_ptr<DocumentModel> OneGraph(const char* f, const char* min, const char* max,
                                        const char* step) {
  auto doc = std::make_unique<DocumentModel>();
  GraphProperties g = DocumentModel::NewGraphProperties();
  g.Function = f;
  g.Min = Fd(min);
  g.Max = Fd(max);
  g.Precision = Fd(step);
  if (doc->AppendGraph(g) != 1 || doc->GraphsBuild(1)) std::abort();
  return doc;
}

// 1,000,001 samples of sin(x): -50 to 50 by 0.0001.
void BM_GraphsEval_Sin_1M(benchmark::State& state) {
  auto doc = OneGraph("sin(x)", "-50", "50", "0.0001");
  for (auto _ : state) {
    doc->GraphsEval(1);
    benchmark::DoNotOptimize(doc->GraphValues(1));
  }
  if (doc->Graphs().Item(1).ValuesCount != 1000001) std::abort();
  state.SetItemsProcessed(state.iterations() * 1000001);
}
BENCHMARK(BM_GraphsEval_Sin_1M)->Unit(benchmark::kMillisecond);

// The same 1,000,001 points through EvalFn alone, results discarded.
void BM_BareEvalFn_Sin_1M(benchmark::State& state) {
  auto doc = OneGraph("sin(x)", "-50", "50", "0.0001");
  const clsExpression& e = doc->Graphs().Item(1).Expression;
  const FixedDecimal step = Fd("0.0001");
  for (auto _ : state) {
    ResetVectorState();  // as GraphsEval does before its loop
    FixedDecimal x = Fd("-50");
    for (int i = 0; i < 1000001; ++i) {
      int32_t status;
      benchmark::DoNotOptimize(e.EvalFn(x, status));
      x = FixedDecimal::FromRaw(x.Raw() + step.Raw());
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000001);
}
BENCHMARK(BM_BareEvalFn_Sin_1M)->Unit(benchmark::kMillisecond);

// Store size on a 10,000,001-sample graph, reported as bytes per sample.
void BM_StoreBytesPerSample_10M(benchmark::State& state) {
  auto doc = OneGraph("x", "-500", "500", "0.0001");
  for (auto _ : state) doc->GraphsEval(1);
  const auto count = doc->Graphs().Item(1).ValuesCount;
  if (count != 10000001) std::abort();
  state.counters["bytes_per_sample"] =
      static_cast<double>(doc->GraphValues(1)->Bytes()) / static_cast<double>(count);
}
BENCHMARK(BM_StoreBytesPerSample_10M)->Unit(benchmark::kMillisecond)->Iterations(1);

// Curves antialiased (Tools > Options > Smooth curves) for the rows that ask.
const ViewOptions& SmoothView() {
  static const ViewOptions options = [] {
    ViewOptions o;
    o.SmoothCurves = true;
    return o;
  }();
  return options;
}

void Refresh(benchmark::State& state, DocumentModel& doc, bool smooth = false) {
  if (smooth) doc.SetOptions(&SmoothView());
  const QSize size(1920, 1080);
  doc.SetDocumentDefaults(size.width() * 15.0, size.height() * 15.0);
  for (int32_t i = 1; i <= doc.Graphs().Count(); ++i) doc.GraphsEval(i);
  QImage image = NewPicture(size);
  QPainter painter(&image);
  PainterSurface surface(painter, size);
  for (auto _ : state) {
    doc.Draw(surface);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_WindowRefresh_DefaultOneGraph(benchmark::State& state) {
  auto doc = OneGraph("sin(x)", "-10", "10", "0.05");
  Refresh(state, *doc);
}
BENCHMARK(BM_WindowRefresh_DefaultOneGraph)->Unit(benchmark::kMillisecond);

void BM_WindowRefresh_DefaultOneGraph_Smooth(benchmark::State& state) {
  auto doc = OneGraph("sin(x)", "-10", "10", "0.05");
  Refresh(state, *doc, true);
}
BENCHMARK(BM_WindowRefresh_DefaultOneGraph_Smooth)->Unit(benchmark::kMillisecond);

void BM_WindowRefresh_32GraphsWithPoints(benchmark::State& state) {
  DocumentModel doc;
  for (int i = 0; i < DocumentModel::MaxGraphs; ++i) {
    GraphProperties g = DocumentModel::NewGraphProperties();
    char text[64];
    std::snprintf(text, sizeof text, "sin(x+%d)*%d/8", i, i % 8 + 1);
    g.Function = text;
    g.DrawPoints = true;
    g.PointsSize = 3;
    g.Color = 0x010101 * (i * 7 % 200);
    if (doc.GraphsBuild(doc.AppendGraph(g))) std::abort();
  }
  Refresh(state, doc);
}
BENCHMARK(BM_WindowRefresh_32GraphsWithPoints)->Unit(benchmark::kMillisecond);

// 2,000,001 samples: -100 to 100 by 0.0001.
void BM_WindowRefresh_OneGraph2M(benchmark::State& state) {
  auto doc = OneGraph("sin(x)*x/4", "-100", "100", "0.0001");
  Refresh(state, *doc);
}
BENCHMARK(BM_WindowRefresh_OneGraph2M)->Unit(benchmark::kMillisecond);

void BM_WindowRefresh_OneGraph2M_Smooth(benchmark::State& state) {
  auto doc = OneGraph("sin(x)*x/4", "-100", "100", "0.0001");
  Refresh(state, *doc, true);
}
BENCHMARK(BM_WindowRefresh_OneGraph2M_Smooth)->Unit(benchmark::kMillisecond);

// The same with a six-pixel pen: the cost must stay linear in the segments.
void BM_WindowRefresh_OneGraph2M_Width6(benchmark::State& state) {
  auto doc = OneGraph("sin(x)*x/4", "-100", "100", "0.0001");
  GraphProperties wide = ReadGraphProperties(doc->Graphs().Item(1));
  wide.LinesWidth = 6;
  if (!doc->ChangeGraph(1, wide)) std::abort();
  Refresh(state, *doc);
}
BENCHMARK(BM_WindowRefresh_OneGraph2M_Width6)->Unit(benchmark::kMillisecond);

// A variable used by all 32 graphs of 401 samples changes, as the Variable
// Properties dialog's OK does it: the value is written (a step of the undo
// history, the document marked and told), every graph that uses it is
// resampled, and the document is drawn once into a 1920x1080 picture.
void BM_VariableChanged_32Graphs401(benchmark::State& state) {
  DocumentModel doc;
  doc.AppendVariable("a", FixedDecimal::FromLong(1));
  for (int i = 0; i < DocumentModel::MaxGraphs; ++i) {
    GraphProperties g = DocumentModel::NewGraphProperties();
    char text[64];
    std::snprintf(text, sizeof text, "a*sin(x+%d)", i);
    g.Function = text;
    if (doc.GraphsBuild(doc.AppendGraph(g))) std::abort();
  }
  const QSize size(1920, 1080);
  doc.SetDocumentDefaults(size.width() * 15.0, size.height() * 15.0);
  for (int32_t i = 1; i <= doc.Graphs().Count(); ++i) doc.GraphsEval(i);
  QImage image = NewPicture(size);
  QPainter painter(&image);
  PainterSurface surface(painter, size);
  int64_t value = 1;
  for (auto _ : state) {
    value = value == 1 ? 3 : 1;
    if (!doc.ChangeVariable(1, "a", FixedDecimal::FromLong(value))) std::abort();
    doc.Draw(surface);
    benchmark::DoNotOptimize(image.constBits());
  }
  if (doc.Graphs().Item(32).ValuesCount != 401) std::abort();
}
BENCHMARK(BM_VariableChanged_32Graphs401)->Unit(benchmark::kMillisecond);

// --- sampling on every core (--benchmark_filter='ParallelSampling|SinLoop|StoreMemory') ---
//
// 200,000,001 samples of sin(x) (-10000 to 10000 by 0.0001), in wall-clock
// time:
// - SinLoop: the limit, a plain loop of sin over the same x values on one
//   core, storing nothing.
// - ParallelSampling_Sin200M_OneThread / _AllCores: the graph resampled, as a
//   variable change, Undo or a slider resamples a graph that is on screen
//   (the graph was sampled twice before the timed runs, so its store and the
//   spare are there). AllCores reports vsOneThread, its time over a
//   one-thread resampling's, and vsLimit, its time over the sin loop's ÷
//   cores, both measured beside each of its runs.
// - _Busy_OneThread / _Busy_AllCores: the same while a thread of this
//   process spins on one core all along, as another program would; the
//   all-cores row reports vsOneThread against busy one-thread runs beside it.
// - StoreMemory/way: the first sampling of the graph on every core, into
//   fresh memory had each way (0 plain pages, 1 huge-page advice, 2 populated
//   at once), with no spare; vsSpare is its time over a resampling's.

const FixedDecimal HugeMin = ParseFixed("-10000"), HugeStep = ParseFixed("0.0001");
constexpr int64_t HugeCount = 200000001;

double SampleHugeSeconds(DocumentModel& doc) {
  const auto start = std::chrono::steady_clock::now();
  if (!doc.GraphsEval(1)) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The graph over its own budget (so that no other row's spare is taken),
// sampled twice: the store and the spare of a resampling are there.
std::unique_ptr<DocumentModel> HugeSin(int threads) {
  auto doc = OneGraph("sin(x)", "-10000", "10000", "0.0001");
  doc->SetSampleBudget(std::make_shared<SampleBudget>());
  doc->SetSamplingThreads(threads);
  for (int i = 0; i < 2; ++i) SampleHugeSeconds(*doc);
  return doc;
}

double SinLoopSeconds() {
  const auto start = std::chrono::steady_clock::now();
  double sum = 0;
  int64_t raw = HugeMin.Raw();
  for (int64_t i = 0; i < HugeCount; ++i, raw += HugeStep.Raw()) {
    sum += std::sin(static_cast<double>(raw) / 10000.0);
  }
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SinLoop_200M_OneCore(benchmark::State& state) {
  for (auto _ : state) SinLoopSeconds();
  state.SetItemsProcessed(state.iterations() * HugeCount);
}
BENCHMARK(BM_SinLoop_200M_OneCore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A thread that keeps one core busy while it lives.
class Spinner {
 public:
  Spinner()
      : thread_([this] {
          uint64_t n = 0;
          while (!stop_.load(std::memory_order_relaxed)) benchmark::DoNotOptimize(++n);
        }) {}
  ~Spinner() { stop_.store(true); }

 private:
  std::atomic<bool> stop_{false};
  std::jthread thread_;  // after stop_, so it is joined first
};

// Resamplings of the huge graph on `threads` threads (0: every core), timed.
// Where `against` is set, each is paired with a one-thread resampling and a
// run of the sin loop just before it, outside the timed part, so that the
// ratios compare runs that saw the machine alike (a virtual machine's speed
// drifts by a fifth from one minute to the next).
void Resample(benchmark::State& state, int threads, bool busy, bool against) {
  auto doc = HugeSin(threads);
  std::optional<Spinner> spinner;
  if (busy) spinner.emplace();
  double total = 0, oneThread = 0, limit = 0;
  for (auto _ : state) {
    if (against) {
      state.PauseTiming();
      if (!busy) limit += SinLoopSeconds();
      doc->SetSamplingThreads(1);
      oneThread += SampleHugeSeconds(*doc);
      doc->SetSamplingThreads(threads);
      state.ResumeTiming();
    }
    total += SampleHugeSeconds(*doc);
  }
  if (doc->Graphs().Item(1).ValuesCount != HugeCount) std::abort();
  const double cores = doc->SamplingThreads();
  state.counters["threads"] = cores;
  if (against) {
    state.counters["vsOneThread"] = total / oneThread;
    if (!busy) state.counters["vsLimit"] = total / (limit / cores);
  }
  state.SetItemsProcessed(state.iterations() * HugeCount);
}

void BM_ParallelSampling_Sin200M_OneThread(benchmark::State& state) {
  Resample(state, 1, false, false);
}
BENCHMARK(BM_ParallelSampling_Sin200M_OneThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_ParallelSampling_Sin200M_AllCores(benchmark::State& state) {
  Resample(state, 0, false, true);
}
BENCHMARK(BM_ParallelSampling_Sin200M_AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_ParallelSampling_Sin200M_Busy_OneThread(benchmark::State& state) {
  Resample(state, 1, true, false);
}
BENCHMARK(BM_ParallelSampling_Sin200M_Busy_OneThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_ParallelSampling_Sin200M_Busy_AllCores(benchmark::State& state) {
  Resample(state, 0, true, true);
}
BENCHMARK(BM_ParallelSampling_Sin200M_Busy_AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The first sampling into fresh memory had each way, against a resampling
// into the spare beside each run.
void BM_StoreMemory(benchmark::State& state) {
  const StoreMemory before = SampleStore::FreshMemory();
  auto resampled = HugeSin(0);
  SampleStore::SetFreshMemory(static_cast<StoreMemory>(state.range(0)));
  double total = 0, spare = 0;
  for (auto _ : state) {
    state.PauseTiming();
    spare += SampleHugeSeconds(*resampled);
    auto doc = OneGraph("sin(x)", "-10000", "10000", "0.0001");
    auto budget = std::make_shared<SampleBudget>();
    budget->SetKeepsSpare(false);
    doc->SetSampleBudget(budget);
    state.ResumeTiming();
    total += SampleHugeSeconds(*doc);
    state.PauseTiming();
    doc.reset();  // its memory goes back before the next
    state.ResumeTiming();
  }
  SampleStore::SetFreshMemory(before);
  state.counters["vsSpare"] = total / spare;
  state.SetItemsProcessed(state.iterations() * HugeCount);
}
BENCHMARK(BM_StoreMemory)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Where threads start to pay: n samples of a cheap and of a dearer function
// taken by the one-thread loop (threads 1) and by that many worker threads,
// whatever the document's threshold. Args: samples, threads, dear.
void BM_ParallelSampling_Small(benchmark::State& state) {
  const int64_t n = state.range(0);
  const int threads = static_cast<int>(state.range(1));
  const char* f = state.range(2) ? "sin(x)" : "x";
  const std::string max = std::to_string(n - 1);
  auto doc = OneGraph(f, "0", max.c_str(), "1");
  doc->SetSamplingThreads(1);
  const clsGraph& g = doc->Graphs().Item(1);
  for (auto _ : state) {
    if (threads == 1) {
      if (!doc->GraphsEval(1)) std::abort();
    } else {
      auto store = SampleStore::Create(n, g.Min, g.Precision);
      if (SampleOnThreads(g.Expression, *store, g.Min, g.Precision, n, threads, nullptr, n) !=
          ParallelSamplingResult::Done) {
        std::abort();
      }
      benchmark::DoNotOptimize(store.get());
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ParallelSampling_Small)
    ->ArgsProduct({{65536, 131072, 262144, 524288, 1048576}, {1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// --- huge graphs: a redraw's cost follows the window, not the samples ---
//
// One graph of 200,000,001 samples (-10000 to 10000 by 0.0001) and 32 graphs
// of 2,000,001 (-100 to 100 by 0.0001), redrawn into a 1920x1080 picture at
// the default view, at the smallest scale and panned to the end of the range,
// against one graph of 2,001 samples (-10 to 10 by 0.01) at the default view.
// Each row reports vs2001: its time per redraw over the 2,001-sample redraw's,
// measured in the same run, by the clock on the wall (the curves of several
// large graphs are worked out on every core, and the window waits for all of
// them); ms, that time per redraw; and cpu_ms, the processor time of all the
// process's threads per redraw (what the cores spent together).

const QSize HugeSize(1920, 1080);

double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::unique_ptr<DocumentModel> SampledAtDefaultView(std::unique_ptr<DocumentModel> doc) {
  doc->SetDocumentDefaults(HugeSize.width() * 15.0, HugeSize.height() * 15.0);
  for (int32_t i = 1; i <= doc->Graphs().Count(); ++i) {
    if (!doc->GraphsEval(i)) std::abort();
  }
  return doc;
}

// Processor seconds per redraw of doc, over `redraws` redraws.
double SecondsPerRedraw(const DocumentModel& doc, QImage& image, int redraws) {
  QPainter painter(&image);
  PainterSurface surface(painter, HugeSize);
  doc.Draw(surface);  // once to warm up
  const double start = WallSeconds();
  for (int i = 0; i < redraws; ++i) doc.Draw(surface);
  return (WallSeconds() - start) / redraws;
}

const DocumentModel& Baseline2001() {
  static const auto doc = SampledAtDefaultView(OneGraph("sin(x)", "-10", "10", "0.01"));
  return *doc;
}

// Measured again beside each case, so that both see the machine alike.
double BaselineSeconds() {
  QImage image = NewPicture(HugeSize);
  return SecondsPerRedraw(Baseline2001(), image, 100);
}

const DocumentModel& OneGraph200M() {
  static const auto doc = SampledAtDefaultView(OneGraph("sin(x)", "-10000", "10000", "0.0001"));
  if (doc->Graphs().Item(1).ValuesCount != 200000001) std::abort();
  return *doc;
}

const DocumentModel& Graphs32Of2M() {
  static const auto doc = [] {
    auto d = std::make_unique<DocumentModel>();
    for (int i = 0; i < DocumentModel::MaxGraphs; ++i) {
      GraphProperties g = DocumentModel::NewGraphProperties();
      char text[64];
      std::snprintf(text, sizeof text, "sin(x+%d)*%d/4", i, i % 8 + 1);
      g.Function = text;
      g.Min = Fd("-100");
      g.Max = Fd("100");
      g.Precision = Fd("0.0001");
      g.Color = 0x010101 * (i * 7 % 200);
      if (d->GraphsBuild(d->AppendGraph(g))) std::abort();
    }
    return SampledAtDefaultView(std::move(d));
  }();
  if (doc->Graphs().Item(32).ValuesCount != 2000001) std::abort();
  return *doc;
}

enum class HugeView { Default, SmallestScale, EndOfRange };

// Redraws doc, seen as view asks, and reports its ratio to the 2,001-sample
// redraw. The document's view is put back afterwards.
void RedrawHuge(benchmark::State& state, const DocumentModel& shared, HugeView view,
                double rangeEnd, bool smooth = false) {
  auto& doc = const_cast<DocumentModel&>(shared);
  const ViewOptions* options = &doc.Options();
  if (smooth) doc.SetOptions(&SmoothView());
  const int32_t scale = doc.Scale(), originX = doc.OriginX();
  if (view == HugeView::SmallestScale) doc.ZoomMin();
  // The last sample in the middle of the window, the empty space beyond it.
  if (view == HugeView::EndOfRange) {
    doc.SetView(doc.Scale(), static_cast<int32_t>(doc.LastScaleWidth() / 2 - rangeEnd * doc.Scale()), doc.OriginY());
  }
  QImage image = NewPicture(HugeSize);
  QPainter painter(&image);
  PainterSurface surface(painter, HugeSize);
  const double start = WallSeconds(), startCpu = ProcessSeconds();
  for (auto _ : state) {
    doc.Draw(surface);
    benchmark::DoNotOptimize(image.constBits());
  }
  const auto redraws = static_cast<double>(state.iterations());
  const double seconds = (WallSeconds() - start) / redraws;
  doc.SetOptions(options);  // the baseline draws crisp
  state.counters["cpu_ms"] = (ProcessSeconds() - startCpu) / redraws * 1000;
  state.counters["vs2001"] = seconds / BaselineSeconds();  // after the timed loop
  state.counters["ms"] = seconds * 1000;
  doc.SetView(scale, doc.OriginX(), doc.OriginY());
  doc.SetView(doc.Scale(), originX, doc.OriginY());
}

void BM_Huge_Baseline_OneGraph2001(benchmark::State& state) {
  RedrawHuge(state, Baseline2001(), HugeView::Default, 10);
}
BENCHMARK(BM_Huge_Baseline_OneGraph2001)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Huge_OneGraph200M_DefaultView(benchmark::State& state) {
  RedrawHuge(state, OneGraph200M(), HugeView::Default, 10000);
}
BENCHMARK(BM_Huge_OneGraph200M_DefaultView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Huge_OneGraph200M_SmallestScale(benchmark::State& state) {
  RedrawHuge(state, OneGraph200M(), HugeView::SmallestScale, 10000);
}
BENCHMARK(BM_Huge_OneGraph200M_SmallestScale)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Huge_OneGraph200M_EndOfRange(benchmark::State& state) {
  RedrawHuge(state, OneGraph200M(), HugeView::EndOfRange, 10000);
}
BENCHMARK(BM_Huge_OneGraph200M_EndOfRange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Huge_32Graphs2M_DefaultView(benchmark::State& state) {
  RedrawHuge(state, Graphs32Of2M(), HugeView::Default, 100);
}
BENCHMARK(BM_Huge_32Graphs2M_DefaultView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Huge_32Graphs2M_SmallestScale(benchmark::State& state) {
  RedrawHuge(state, Graphs32Of2M(), HugeView::SmallestScale, 100);
}
BENCHMARK(BM_Huge_32Graphs2M_SmallestScale)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Huge_32Graphs2M_EndOfRange(benchmark::State& state) {
  RedrawHuge(state, Graphs32Of2M(), HugeView::EndOfRange, 100);
}
BENCHMARK(BM_Huge_32Graphs2M_EndOfRange)->Unit(benchmark::kMillisecond)->UseRealTime();

// Smooth curves, against the same crisp 2,001-sample redraw: the bound holds.
void BM_Huge_Baseline_OneGraph2001_Smooth(benchmark::State& state) {
  RedrawHuge(state, Baseline2001(), HugeView::Default, 10, true);
}
BENCHMARK(BM_Huge_Baseline_OneGraph2001_Smooth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Huge_OneGraph200M_DefaultView_Smooth(benchmark::State& state) {
  RedrawHuge(state, OneGraph200M(), HugeView::Default, 10000, true);
}
BENCHMARK(BM_Huge_OneGraph200M_DefaultView_Smooth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Huge_OneGraph200M_SmallestScale_Smooth(benchmark::State& state) {
  RedrawHuge(state, OneGraph200M(), HugeView::SmallestScale, 10000, true);
}
BENCHMARK(BM_Huge_OneGraph200M_SmallestScale_Smooth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Huge_32Graphs2M_DefaultView_Smooth(benchmark::State& state) {
  RedrawHuge(state, Graphs32Of2M(), HugeView::Default, 100, true);
}
BENCHMARK(BM_Huge_32Graphs2M_DefaultView_Smooth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Huge_32Graphs2M_SmallestScale_Smooth(benchmark::State& state) {
  RedrawHuge(state, Graphs32Of2M(), HugeView::SmallestScale, 100, true);
}
BENCHMARK(BM_Huge_32Graphs2M_SmallestScale_Smooth)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- free zooms on huge graphs: a wheel notch at the pointer or a box, then
// the redraw it asks for, from the default view and from the smallest free
// scale (1 twip per unit: every sample of both documents in view). Each
// iteration starts from the same view, so every one zooms and redraws alike.

enum class FreeZoom { WheelAtCorner, WheelToScale1, Box, BoxAtScale1 };

void ZoomHuge(benchmark::State& state, const DocumentModel& shared, FreeZoom zoom) {
  auto& doc = const_cast<DocumentModel&>(shared);
  const int32_t scale = doc.Scale(), originX = doc.OriginX(), originY = doc.OriginY();
  const double w = doc.LastScaleWidth(), h = doc.LastScaleHeight();
  // The view each zoom starts from: the default one, or one twip per unit
  // (two, for the notch that takes it there) centred on the origin.
  const int32_t from = zoom == FreeZoom::WheelToScale1 ? 2 : zoom == FreeZoom::BoxAtScale1 ? 1 : scale;
  const auto start = [&] {
    doc.SetView(from, static_cast<int32_t>(w / 2), static_cast<int32_t>(h / 2));
  };
  QImage image = NewPicture(HugeSize);
  QPainter painter(&image);
  PainterSurface surface(painter, HugeSize);
  const auto once = [&] {
    start();
    bool changed = false;
    switch (zoom) {
      case FreeZoom::WheelAtCorner: changed = doc.WheelZoom(w - 150, 150, 1); break;
      case FreeZoom::WheelToScale1: changed = doc.WheelZoom(w / 3, h / 3, -1); break;
      // A detail of 300 x 150 pixels left of the centre.
      case FreeZoom::Box: changed = doc.ZoomToBox(w / 4, h / 3, w / 4 + 4500, h / 3 + 2250); break;
      // Nearly the whole window: the scale stays at one twip per unit.
      case FreeZoom::BoxAtScale1: changed = doc.ZoomToBox(30, 30, w - 30, h - 45); break;
    }
    if (!changed) std::abort();
    doc.Draw(surface);
    benchmark::DoNotOptimize(image.constBits());
  };
  once();  // warm up
  const double startWall = WallSeconds(), startCpu = ProcessSeconds();
  for (auto _ : state) once();
  const auto redraws = static_cast<double>(state.iterations());
  const double seconds = (WallSeconds() - startWall) / redraws;
  state.counters["cpu_ms"] = (ProcessSeconds() - startCpu) / redraws * 1000;
  state.counters["vs2001"] = seconds / BaselineSeconds();
  state.counters["ms"] = seconds * 1000;
  state.counters["scale"] = doc.Scale();
  doc.SetView(scale, originX, originY);
}

void BM_Zoom_OneGraph200M_WheelAtCorner(benchmark::State& state) {
  ZoomHuge(state, OneGraph200M(), FreeZoom::WheelAtCorner);
}
BENCHMARK(BM_Zoom_OneGraph200M_WheelAtCorner)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Zoom_OneGraph200M_WheelToScale1(benchmark::State& state) {
  ZoomHuge(state, OneGraph200M(), FreeZoom::WheelToScale1);
}
BENCHMARK(BM_Zoom_OneGraph200M_WheelToScale1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Zoom_OneGraph200M_Box(benchmark::State& state) {
  ZoomHuge(state, OneGraph200M(), FreeZoom::Box);
}
BENCHMARK(BM_Zoom_OneGraph200M_Box)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Zoom_OneGraph200M_BoxAtScale1(benchmark::State& state) {
  ZoomHuge(state, OneGraph200M(), FreeZoom::BoxAtScale1);
}
BENCHMARK(BM_Zoom_OneGraph200M_BoxAtScale1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Zoom_32Graphs2M_WheelAtCorner(benchmark::State& state) {
  ZoomHuge(state, Graphs32Of2M(), FreeZoom::WheelAtCorner);
}
BENCHMARK(BM_Zoom_32Graphs2M_WheelAtCorner)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Zoom_32Graphs2M_WheelToScale1(benchmark::State& state) {
  ZoomHuge(state, Graphs32Of2M(), FreeZoom::WheelToScale1);
}
BENCHMARK(BM_Zoom_32Graphs2M_WheelToScale1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Zoom_32Graphs2M_Box(benchmark::State& state) {
  ZoomHuge(state, Graphs32Of2M(), FreeZoom::Box);
}
BENCHMARK(BM_Zoom_32Graphs2M_Box)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Zoom_32Graphs2M_BoxAtScale1(benchmark::State& state) {
  ZoomHuge(state, Graphs32Of2M(), FreeZoom::BoxAtScale1);
}
BENCHMARK(BM_Zoom_32Graphs2M_BoxAtScale1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
