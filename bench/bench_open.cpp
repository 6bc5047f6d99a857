// Opening a document with 32 graphs of 401 samples, from the command to the
// drawn picture: the main window's OpenFile reads, compiles, samples and
// draws it into its window's picture (offscreen platform).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

#include "QtPlatform.h"
#include "QtSafeFileWriter.h"
#include "app/SettingsStore.h"
#include "file/DocumentFile.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "view/DocumentModel.h"

using namespace curvix;

namespace {

void BM_OpenDocument32Graphs(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath(QStringLiteral("graphs.cvx")).toStdString();
  {
    DocumentModel doc;
    doc.SetDocumentDefaults(9600, 7200);
    for (int i = 0; i < DocumentModel::MaxGraphs; ++i) {
      char text[64];
      std::snprintf(text, sizeof text, "sin(x+%d)*%d/8", i, i % 8 + 1);
      GraphProperties values = DocumentModel::NewGraphProperties();
      values.Function = text;
      doc.AppendGraph(values);
    }
    QtSafeFileWriter writer;
    SaveDocumentFile(doc, path, writer);
  }
  MemorySettingsStore store;
  store.SaveSetting("Options", "ShowWelcome", "False");
  frmMain main(store);
  main.Startup(QString());
  main.resize(1920, 1080);
  for (auto _ : state) {
    if (!main.OpenFile(QString::fromStdString(path))) state.SkipWithError("open failed");
    state.PauseTiming();
    frmDocument* doc = main.ActiveDocument();
    if (doc == nullptr || doc->Model().Graphs().Count() != 32) state.SkipWithError("not loaded");
    doc->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenDocument32Graphs)->Unit(benchmark::kMillisecond);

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
