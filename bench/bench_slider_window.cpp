// bench_slider_window: drags of a slider in the real windows (offscreen):
// the main window, a document maximised at 1920x1080 and the Sliders panel.
// A drag is 100 moves of the slider posted from another thread every 4 ms (a
// 250 Hz mouse), whatever the window is doing: faster than a step can be
// worked out, as a hand moves. Each row reports
// per drag:
//   redraws          how many times the document was drawn
//   last_input_ms    from the last move to the end of the last redraw
//   step_ms          the longest single step (sampling, redraw, and the
//                    picture put on the window)
//   max_wait_ms      the longest any move waited to be read after it was
//                    due (it must not wait behind more than one step)
//   ends_on_last     1 when the drag ended on the last move's value
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <memory>

#include "app/SettingsStore.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "frmSliders.h"
#include "number/NumberText.h"

using namespace curvix;

namespace {

struct Window {
  MemorySettingsStore store;
  std::unique_ptr<frmMain> main;
  frmDocument* doc = nullptr;
  frmSliders* sliders = nullptr;
};

std::unique_ptr<Window> Open(int graphs, const char* range, const char* step) {
  auto w = std::make_unique<Window>();
  w->store.SaveSetting("Options", "ShowWelcome", "False");
  w->main = std::make_unique<frmMain>(w->store);
  w->main->Startup(QString());
  w->main->resize(2000, 1250);
  w->main->show();
  QApplication::processEvents();
  w->doc = w->main->ActiveDocument();
  if (w->doc == nullptr) std::abort();
  DocumentModel& m = w->doc->Model();
  m.AddVariable("a", FixedDecimal::FromLong(1));
  for (int i = 0; i < graphs; ++i) {
    GraphProperties g = DocumentModel::NewGraphProperties();
    char text[64];
    std::snprintf(text, sizeof text, "a*sin(x+%d)+%d/8", i, i);
    g.Function = text;
    g.Min = ParseFixed(std::string("-") + range);
    g.Max = ParseFixed(range);
    g.Precision = ParseFixed(step);
    if (!m.AddGraph(g)) std::abort();
  }
  w->main->ShowSliders();
  w->sliders = w->main->Sliders();
  QApplication::processEvents();
  return w;
}

void Drag(benchmark::State& state, Window& w) {
  QSlider* slider = w.sliders->Rows().at(0).Slider;
  double redraws = 0, lastInput = 0, maxWait = 0, maxStep = 0, endsOnLast = 1, drags = 0;
  for (auto _ : state) {
    slider->setValue(100);
    QApplication::processEvents();
    QElapsedTimer clock;
    const auto start = std::chrono::steady_clock::now();
    double lastRedrawEnd = 0;
    int64_t draws = 0;
    w.doc->AfterRefresh = [&] {
      ++draws;
      lastRedrawEnd = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
    };
    slider->setSliderDown(true);
    clock.start();
    // The hand: another thread posts a move every 4 ms, whatever the window
    // is doing, stamped with the time it was posted.
    int moves = 0;
    double lastMove = 0, wait = 0;
    std::thread hand([&] {
      for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(4 * (i + 1)));
        const double posted = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
        QMetaObject::invokeMethod(slider, [&, posted] {
          const double now = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
          wait = std::max(wait, now - posted);
          slider->setValue(slider->value() + 1);
          lastMove = now;
          ++moves;
        }, Qt::QueuedConnection);
      }
    });
    const int64_t before = w.doc->Model().DrawCount();
    while (moves < 100) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    hand.join();
    slider->setSliderDown(false);  // the release applies what is left
    QApplication::processEvents();
    redraws += static_cast<double>(w.doc->Model().DrawCount() - before);
    lastInput += lastRedrawEnd - lastMove;
    maxWait = std::max(maxWait, wait);
    endsOnLast = std::min(endsOnLast, w.doc->Model().Variables().Item(1).Value ==
                                              w.sliders->Rows().at(0).Range.ValueAt(200) ? 1.0 : 0.0);
    w.doc->AfterRefresh = nullptr;
    ++drags;
    static_cast<void>(draws);
  }
  // The longest step: one value applied and drawn, measured on its own.
  QElapsedTimer one;
  for (int k = 0; k < 5; ++k) {
    slider->setSliderDown(true);
    one.start();
    slider->setValue(k % 2 == 0 ? 50 : 150);
    w.sliders->ApplyPending();
    w.doc->FlushRefresh();
    w.doc->repaint();  // shown: the picture put on the window
    maxStep = std::max(maxStep, static_cast<double>(one.nsecsElapsed()) * 1e-6);
    slider->setSliderDown(false);
  }
  state.counters["redraws"] = redraws / drags;
  state.counters["last_input_ms"] = lastInput / drags;
  state.counters["max_wait_ms"] = maxWait;
  state.counters["step_ms"] = maxStep;
  state.counters["ends_on_last"] = endsOnLast;
}

void BM_Drag100_32Graphs2001(benchmark::State& state) {
  static auto w = Open(32, "10", "0.01");
  Drag(state, *w);
}
BENCHMARK(BM_Drag100_32Graphs2001)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Drag100_OneGraph2M(benchmark::State& state) {
  static auto w = Open(1, "100", "0.0001");
  Drag(state, *w);
}
BENCHMARK(BM_Drag100_OneGraph2M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
