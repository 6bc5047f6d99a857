// Sampling and drawing: GraphsEval against bare EvalFn calls in the same run,
// the bytes a sample store holds per sample, and whole redraws into a
// 1920x1080 picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <memory>

#include "ImageOutput.h"
#include "PainterSurface.h"
#include "expr/modEval.h"
#include "platform/VectorState.h"
#include "vars/VariableProperties.h"
#include "view/DocumentModel.h"

using namespace curvix;

namespace {

FixedDecimal Fd(const char* text) { return ParseFixed(text); }

// A document with one graph of function f sampled over [min, max] by step.
std::unique_ptr<DocumentModel> OneGraph(const char* f, const char* min, const char* max,
                                        const char* step) {
  auto doc = std::make_unique<DocumentModel>();
  clsGraph& g = doc->GraphsAdd();
  g.Expression.Expression = f;
  if (g.Expression.Build()) std::abort();
  g.Min = Fd(min);
  g.Max = Fd(max);
  g.Precision = Fd(step);
  return doc;
}

// 1,000,001 samples of sin(x): -50 to 50 by 0.0001.
void BM_GraphsEval_Sin_1M(benchmark::State& state) {
  auto doc = OneGraph("sin(x)", "-50", "50", "0.0001");
  for (auto _ : state) {
    doc->GraphsEval(1);
    benchmark::DoNotOptimize(doc->GraphValues(1));
  }
  if (doc->Graphs.Item(1).ValuesCount != 1000001) std::abort();
  state.SetItemsProcessed(state.iterations() * 1000001);
}
BENCHMARK(BM_GraphsEval_Sin_1M)->Unit(benchmark::kMillisecond);

// The same 1,000,001 points through EvalFn alone, results discarded.
void BM_BareEvalFn_Sin_1M(benchmark::State& state) {
  auto doc = OneGraph("sin(x)", "-50", "50", "0.0001");
  const clsExpression& e = doc->Graphs.Item(1).Expression;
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
  const auto count = doc->Graphs.Item(1).ValuesCount;
  if (count != 10000001) std::abort();
  state.counters["bytes_per_sample"] =
      static_cast<double>(doc->GraphValues(1)->Bytes()) / static_cast<double>(count);
}
BENCHMARK(BM_StoreBytesPerSample_10M)->Unit(benchmark::kMillisecond)->Iterations(1);

void Refresh(benchmark::State& state, DocumentModel& doc) {
  const QSize size(1920, 1080);
  doc.SetDocumentDefaults(size.width() * 15.0, size.height() * 15.0);
  for (int32_t i = 1; i <= doc.Graphs.Count(); ++i) doc.GraphsEval(i);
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
    clsGraph& g = doc.GraphsAdd();
    char text[64];
    std::snprintf(text, sizeof text, "sin(x+%d)*%d/8", i, i % 8 + 1);
    g.Expression.Expression = text;
    if (g.Expression.Build()) std::abort();
    g.DrawPoints = true;
    g.PointsSize = 3;
    g.Color = 0x010101 * (i * 7 % 200);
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
  doc->Graphs.Item(1).LinesWidth = 6;
  Refresh(state, *doc);
}
BENCHMARK(BM_WindowRefresh_OneGraph2M_Width6)->Unit(benchmark::kMillisecond);

// A variable used by all 32 graphs of 401 samples changes, as the Variable
// Properties dialog's OK does it: the value is written, every graph that uses
// it is resampled, and the document is drawn once into a 1920x1080 picture.
void BM_VariableChanged_32Graphs401(benchmark::State& state) {
  DocumentModel doc;
  doc.Variables.Add("a", FixedDecimal::FromLong(1));
  for (int i = 0; i < DocumentModel::MaxGraphs; ++i) {
    clsGraph& g = doc.GraphsAdd();
    char text[64];
    std::snprintf(text, sizeof text, "a*sin(x+%d)", i);
    g.Expression.Expression = text;
    if (g.Expression.Build()) std::abort();
  }
  const QSize size(1920, 1080);
  doc.SetDocumentDefaults(size.width() * 15.0, size.height() * 15.0);
  for (int32_t i = 1; i <= doc.Graphs.Count(); ++i) doc.GraphsEval(i);
  QImage image = NewPicture(size);
  QPainter painter(&image);
  PainterSurface surface(painter, size);
  int64_t value = 1;
  for (auto _ : state) {
    value = value == 1 ? 3 : 1;
    ApplyVariableProperties(doc.Variables.Item(1), "a", FixedDecimal::FromLong(value));
    if (!doc.VariableChanged(1)) std::abort();
    doc.Draw(surface);
    benchmark::DoNotOptimize(image.constBits());
  }
  if (doc.Graphs.Item(32).ValuesCount != 401) std::abort();
}
BENCHMARK(BM_VariableChanged_32Graphs401)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
