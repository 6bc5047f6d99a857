// Printing's cost: the page's picture of a 312 x 213 window drawn at the
// printer's resolution, for A4 landscape (printable 11 x 7.5 inches) at 300,
// 600 and 1200 DPI (drawn at 600: the limit), with one ordinary graph and with
// a graph of 2,000,001 samples (drawn from its summary, as on the screen).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "PrintRender.h"
#include "expr/modEval.h"
#include "view/DocumentModel.h"

using namespace curvix;

namespace {

const QSize Window(312, 213);

// sin(x) over [min, max] by step, sampled, in the window's default view.
const DocumentModel& SineDocument(const char* min, const char* max, const char* step) {
  auto* doc = new DocumentModel;  // kept for the program's life
  doc->SetDocumentDefaults(Window.width() * 15.0, Window.height() * 15.0);
  GraphProperties g = DocumentModel::NewGraphProperties();
  g.Function = "sin(x)";
  g.Min = ParseFixed(min);
  g.Max = ParseFixed(max);
  g.Precision = ParseFixed(step);
  if (doc->AppendGraph(g) != 1 || doc->GraphsBuild(1) || !doc->GraphsEval(1)) std::abort();
  return *doc;
}

void PrintPageAt(benchmark::State& state, const DocumentModel& doc) {
  const double dpi = static_cast<double>(state.range(0));
  const QSizeF printable(11 * dpi, 7.5 * dpi);
  double pixels = 0;
  for (auto _ : state) {
    const PrintPage page = RenderPrintPage(DocumentPrintSource(doc, Window), printable, dpi);
    pixels = static_cast<double>(page.Picture.width()) * page.Picture.height();
    benchmark::DoNotOptimize(page.Picture.constBits());
  }
  state.counters["megapixels"] = pixels / 1e6;
}

void BM_PrintPage_Sine(benchmark::State& state) {
  static const DocumentModel& doc = SineDocument("-10", "10", "0.1");
  PrintPageAt(state, doc);
}
BENCHMARK(BM_PrintPage_Sine)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);

void BM_PrintPage_Sine2M(benchmark::State& state) {
  static const DocumentModel& doc = SineDocument("-100", "100", "0.0001");
  PrintPageAt(state, doc);
}
BENCHMARK(BM_PrintPage_Sine2M)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace
