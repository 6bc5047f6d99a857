// Opening a document, from the command to the drawn picture: the main
// window's OpenFile reads, compiles, samples and draws it into its window's
// picture (offscreen platform). One document of 32 graphs of 401 samples, and
// one of a single graph of 200,000,001 samples against its sampling alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <fstream>

#include "QtPlatform.h"
#include "QtSafeFileWriter.h"
#include "app/SettingsStore.h"
#include "file/DocumentFile.h"
#include "number/NumberText.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "view/DocumentModel.h"
#include "view/SampleBudget.h"

using namespace curvix;

namespace {

// Writes a document of the given graphs (function, min, max, step) into dir.
std::string WriteDocument(const QTemporaryDir& dir, const char* name,
                          const std::vector<GraphProperties>& graphs) {
  const std::string path = QDir(dir.path()).filePath(QString::fromLatin1(name)).toStdString();
  DocumentModel doc;
  doc.SetDocumentDefaults(9600, 7200);
  for (const GraphProperties& g : graphs) doc.AppendGraph(g);
  QtSafeFileWriter writer;
  SaveDocumentFile(doc, path, writer);
  return path;
}

// Opens path in main once per iteration, closing it again outside the timing;
// the document opened has `graphs` graphs.
void OpenAndClose(benchmark::State& state, frmMain& main, const std::string& path, int graphs) {
  for (auto _ : state) {
    if (!main.OpenFile(QString::fromStdString(path))) state.SkipWithError("open failed");
    state.PauseTiming();
    frmDocument* doc = main.ActiveDocument();
    if (doc == nullptr || doc->Model().Graphs().Count() != graphs) state.SkipWithError("not loaded");
    doc->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

std::unique_ptr<frmMain> MainWindow(MemorySettingsStore& store) {
  store.SaveSetting("Options", "ShowWelcome", "False");
  auto main = std::make_unique<frmMain>(store);
  main->Startup(QString());
  main->resize(1920, 1080);
  return main;
}

void BM_OpenDocument32Graphs(benchmark::State& state) {
  QTemporaryDir dir;
  std::vector<GraphProperties> graphs;
  for (int i = 0; i < DocumentModel::MaxGraphs; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "sin(x+%d)*%d/8", i, i % 8 + 1);
    GraphProperties values = DocumentModel::NewGraphProperties();
    values.Function = text;
    graphs.push_back(values);
  }
  const std::string path = WriteDocument(dir, "graphs.cvx", graphs);
  MemorySettingsStore store;
  const auto main = MainWindow(store);
  OpenAndClose(state, *main, path, DocumentModel::MaxGraphs);
}
BENCHMARK(BM_OpenDocument32Graphs)->Unit(benchmark::kMillisecond);

GraphProperties HugeSin() {
  GraphProperties g = DocumentModel::NewGraphProperties();
  g.Function = "sin(x)";
  g.Min = ParseFixed("-10000");
  g.Max = ParseFixed("10000");
  g.Precision = ParseFixed("0.0001");
  return g;
}

// The first sampling of the huge graph in a new document, into fresh memory
// (no spare), on every core.
double SampleHugeAlone() {
  DocumentModel doc;
  doc.SetSampleBudget(std::make_shared<SampleBudget>());
  if (doc.AppendGraph(HugeSin()) != 1 || doc.GraphsBuild(1)) std::abort();
  const auto start = std::chrono::steady_clock::now();
  if (!doc.GraphsEval(1)) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Opening the document of one 200,000,001-sample graph; vsSampling is its
// time over the graph's sampling alone, measured beside each opening.
void BM_OpenDocumentOneGraph200M(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = WriteDocument(dir, "huge.cvx", {HugeSin()});
  MemorySettingsStore store;
  const auto main = MainWindow(store);
  double sampling = 0;
  const auto start = std::chrono::steady_clock::now();
  double paused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto pause = std::chrono::steady_clock::now();
    sampling += SampleHugeAlone();
    paused += std::chrono::duration<double>(std::chrono::steady_clock::now() - pause).count();
    state.ResumeTiming();
    if (!main->OpenFile(QString::fromStdString(path))) state.SkipWithError("open failed");
    state.PauseTiming();
    const auto close = std::chrono::steady_clock::now();
    frmDocument* doc = main->ActiveDocument();
    if (doc == nullptr || doc->Model().Graphs().Item(1).ValuesCount != 200000001) {
      state.SkipWithError("not sampled");
    }
    doc->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    paused += std::chrono::duration<double>(std::chrono::steady_clock::now() - close).count();
    state.ResumeTiming();
  }
  const double opening =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - paused;
  state.counters["vsSampling"] = opening / sampling;
}
BENCHMARK(BM_OpenDocumentOneGraph200M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QtPlatform platform;
  SetPlatform(&platform);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetPlatform(nullptr);
  return 0;
}
