// bench_sliders: one step of a variable's slider, as the panel makes it: the
// new value, the graphs that use it sampled again, one redraw of a 1920x1080
// picture. Each row also measures, beside it and in the same run, the same
// graphs sampled by hand (GraphsEval) plus one redraw, and reports its time
// over that (vsSampleAndRedraw): what the slider adds to the work it cannot
// avoid.
//
//   Step_32Graphs2001: 32 graphs of 2,001 samples, all using the variable
//   Step_OneGraph2M:   one graph of 2,000,001 samples, sampled on every core
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <ctime>
#include <memory>

#include "ImageOutput.h"
#include "PainterSurface.h"
#include "number/NumberText.h"
#include "view/DocumentModel.h"

using namespace curvix;

namespace {

const QSize PictureSize(1920, 1080);

double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Graphs a*sin(x + i) + i/8 for i = 0 .. count-1 over [-range, range] by step,
// sampled, in a document measured at the picture's size.
std::unique_ptr<DocumentModel> Family(int count, const char* range, const char* step) {
  auto doc = std::make_unique<DocumentModel>();
  doc->SetDocumentDefaults(PictureSize.width() * 15.0, PictureSize.height() * 15.0);
  doc->AppendVariable("a", FixedDecimal::FromLong(1));
  for (int i = 0; i < count; ++i) {
    GraphProperties g = DocumentModel::NewGraphProperties();
    char text[64];
    std::snprintf(text, sizeof text, "a*sin(x+%d)+%d/8", i, i);
    g.Function = text;
    g.Min = ParseFixed(std::string("-") + range);
    g.Max = ParseFixed(range);
    g.Precision = ParseFixed(step);
    g.Color = 0x010101 * (i * 7 % 200);
    const int32_t index = doc->AppendGraph(g);
    if (index == 0 || doc->GraphsBuild(index) || !doc->GraphsEval(index)) std::abort();
  }
  return doc;
}

// Seconds for sampling every graph by hand and one redraw, the least of a few.
double SampleAndRedrawSeconds(DocumentModel& doc, Surface& surface, int rounds) {
  double best = 1e9;
  for (int r = 0; r < rounds; ++r) {
    const double start = WallSeconds();
    for (int32_t i = 1; i <= doc.Graphs().Count(); ++i) {
      if (!doc.GraphsEval(i)) std::abort();
    }
    doc.Draw(surface);
    best = std::min(best, WallSeconds() - start);
  }
  return best;
}

void SliderSteps(benchmark::State& state, DocumentModel& doc) {
  QImage image = NewPicture(PictureSize);
  QPainter painter(&image);
  PainterSurface surface(painter, PictureSize);
  doc.Draw(surface);
  doc.BeginLiveVariable(1);
  int64_t k = 0;
  const double start = WallSeconds();
  for (auto _ : state) {
    // Steps of 0.1 up and down, as a hand moves: every step a new value.
    ++k;
    const FixedDecimal value = FixedDecimal::FromRaw(10000 + ((k % 20) < 10 ? k % 10 : 10 - k % 10) * 1000 + 1000);
    if (!doc.LiveVariable(value) && !doc.LiveVariable(FixedDecimal::FromLong(5))) std::abort();
    doc.Draw(surface);
    benchmark::DoNotOptimize(image.constBits());
  }
  const double seconds = (WallSeconds() - start) / static_cast<double>(state.iterations());
  doc.EndLiveVariable();
  const double baseline = SampleAndRedrawSeconds(doc, surface, 20);
  state.counters["ms"] = seconds * 1000;
  state.counters["sample_redraw_ms"] = baseline * 1000;
  state.counters["vsSampleAndRedraw"] = seconds / baseline;
}

void BM_Step_32Graphs2001(benchmark::State& state) {
  static const auto doc = Family(32, "10", "0.01");
  SliderSteps(state, *doc);
}
BENCHMARK(BM_Step_32Graphs2001)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Step_OneGraph2M(benchmark::State& state) {
  static const auto doc = Family(1, "100", "0.0001");
  if (doc->Graphs().Item(1).ValuesCount != 2000001) std::abort();
  SliderSteps(state, *doc);
}
BENCHMARK(BM_Step_OneGraph2M)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
