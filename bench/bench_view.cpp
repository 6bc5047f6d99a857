// Sampling and drawing: GraphsEval against bare EvalFn calls in the same run,
// sampling a huge graph on one thread and on every core,
// the bytes a sample store holds per sample, whole redraws into a 1920x1080
// picture, and redraws of huge graphs against a small one (--benchmark_filter=
// Huge).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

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

void Refresh(benchmark::State& state, DocumentModel& doc) {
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

// --- sampling on every core (--benchmark_filter=ParallelSampling) ---
//
// 200,000,001 samples of sin(x) (-10000 to 10000 by 0.0001) on one thread and
// on all cores, in wall-clock time. The all-cores row reports vsOneThread: its
// time over the one-thread row's in the same run (measured there first when
// that row was filtered out).

double SampleHugeSeconds(DocumentModel& doc) {
  const auto start = std::chrono::steady_clock::now();
  if (!doc.GraphsEval(1)) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<DocumentModel> HugeSin(int threads) {
  auto doc = OneGraph("sin(x)", "-10000", "10000", "0.0001");
  doc->SetSamplingThreads(threads);
  return doc;
}

double& OneThreadHugeSeconds() {
  static double seconds = 0;
  return seconds;
}

void BM_ParallelSampling_Sin200M_OneThread(benchmark::State& state) {
  auto doc = HugeSin(1);
  double total = 0;
  for (auto _ : state) total += SampleHugeSeconds(*doc);
  if (doc->Graphs().Item(1).ValuesCount != 200000001) std::abort();
  OneThreadHugeSeconds() = total / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * 200000001);
}
BENCHMARK(BM_ParallelSampling_Sin200M_OneThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_ParallelSampling_Sin200M_AllCores(benchmark::State& state) {
  if (OneThreadHugeSeconds() == 0) {
    auto one = HugeSin(1);
    OneThreadHugeSeconds() = SampleHugeSeconds(*one);
  }
  auto doc = HugeSin(0);
  double total = 0;
  for (auto _ : state) total += SampleHugeSeconds(*doc);
  if (doc->Graphs().Item(1).ValuesCount != 200000001) std::abort();
  state.counters["vsOneThread"] =
      total / static_cast<double>(state.iterations()) / OneThreadHugeSeconds();
  state.counters["threads"] = doc->SamplingThreads();
  state.SetItemsProcessed(state.iterations() * 200000001);
}
BENCHMARK(BM_ParallelSampling_Sin200M_AllCores)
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
                double rangeEnd) {
  auto& doc = const_cast<DocumentModel&>(shared);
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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
