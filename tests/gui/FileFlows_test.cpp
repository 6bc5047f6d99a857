// Open, Save and Save As through the main window, with every dialog and box
// answered by the scripted platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QProgressDialog>
#include <QDropEvent>
#include <QUrl>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "GuiTestApp.h"
#include "LongRunProgress.h"
#include "PathText.h"
#include "ScriptedPlatform.h"
#include "app/AppSettings.h"
#include "frmDocument.h"
#include "frmGraphs.h"
#include "frmMain.h"
#include "view/SampleBudget.h"

using namespace curvix;

namespace {

class FileFlowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureWidgetApp();
    store.SaveSetting("Options", "ShowWelcome", "False");
    main = std::make_unique<frmMain>(store);
    main->Startup(QString());
  }
  void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // Drags urls over the main window and drops them, as a file manager does.
  void DropUrls(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main.get(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main.get(), &drop);
    Settle();
  }
  // Saves a document with one graph as name, through Save As.
  void SaveWithGraph(frmDocument* doc, const char* name) {
    GraphProperties sine = DocumentModel::NewGraphProperties();
    sine.Function = "sin(x)";
    const int32_t index = doc->Model().AppendGraph(sine);
    ASSERT_GT(index, 0);
    ASSERT_FALSE(doc->Model().GraphsBuild(index));
    doc->Model().GraphsEval(index);
    doc->Model().SetFileChanged(true);
    platform.SaveFileAnswers.push_back(PathOf(name));
    ASSERT_TRUE(main->SaveFileAs(*doc));
  }

  testsupport::ScriptedPlatform platform;
  MemorySettingsStore store;
  QTemporaryDir dir;
  std::unique_ptr<frmMain> main;
};

TEST_F(FileFlowsTest, SaveAsNamesTheDocumentAndOpeningItAgainBringsItForward) {
  frmDocument* doc = main->ActiveDocument();
  main->ShowGraphsWindow();
  auto* graphs = main->findChild<frmGraphs*>();
  ASSERT_NE(graphs, nullptr);
  EXPECT_EQ(graphs->windowTitle(), QStringLiteral("Graphs - Document1"));
  SaveWithGraph(doc, "Parabola.cvx");
  EXPECT_EQ(graphs->windowTitle(), QStringLiteral("Graphs - Parabola")) << "the Graphs window follows the new name";
  ASSERT_EQ(platform.SaveFileRequests.size(), 1u);
  EXPECT_EQ(platform.SaveFileRequests[0].FileName, QStringLiteral("Document1"));
  EXPECT_EQ(platform.SaveFileRequests[0].Filter, QStringLiteral("Curvix Document (*.cvx)"));
  EXPECT_EQ(doc->Caption(), QStringLiteral("Parabola"));
  EXPECT_TRUE(doc->Model().FileSaved());
  EXPECT_FALSE(doc->Model().FileChanged());
  EXPECT_TRUE(QFileInfo::exists(PathOf("Parabola.cvx")));
  EXPECT_EQ(main->RecentFiles().Entry(1), PathOf("Parabola.cvx").toStdString());

  // Open the same file, in other letter case: the open window comes forward.
  main->NewFile();
  Settle();
  ASSERT_NE(main->ActiveDocument(), doc);
  platform.OpenFileAnswers.push_back(PathOf("PARABOLA.CVX"));
  main->OpenCommand();
  Settle();
  EXPECT_EQ(main->Documents().size(), 2);
  EXPECT_EQ(main->ActiveDocument(), doc);
}

TEST_F(FileFlowsTest, OpeningReplacesOnlyTheUntouchedFirstDocument) {
  SaveWithGraph(main->ActiveDocument(), "Saved.cvx");
  main->ActiveDocument()->parentWidget()->close();
  Settle();

  // A fresh start: Document1 untouched gives way to the file.
  main = std::make_unique<frmMain>(store);
  main->Startup(QString());
  ASSERT_EQ(main->Documents().size(), 1);
  EXPECT_TRUE(main->OpenFile(PathOf("Saved.cvx")));
  Settle();
  ASSERT_EQ(main->Documents().size(), 1);
  frmDocument* opened = main->ActiveDocument();
  EXPECT_EQ(opened->Caption(), QStringLiteral("Saved"));
  ASSERT_EQ(opened->Model().Graphs().Count(), 1);
  EXPECT_EQ(opened->Model().Graphs().Item(1).ValuesCount, 401);

  // A changed Document1 stays.
  main = std::make_unique<frmMain>(store);
  main->Startup(QString());
  main->ActiveDocument()->Model().SetFileChanged(true);
  EXPECT_TRUE(main->OpenFile(PathOf("Saved.cvx")));
  Settle();
  EXPECT_EQ(main->Documents().size(), 2);
  main->Documents().first()->Model().SetFileChanged(false);
}

TEST_F(FileFlowsTest, MissingFilesAndOtherFormatsAreReportedAndNothingOpens) {
  EXPECT_FALSE(main->OpenFile(PathOf("nothing.cvx")));
  const std::string noSuchFile = std::strerror(ENOENT);
  EXPECT_EQ(platform.LastText(), "File not found: " + PathOf("nothing.cvx").toStdString() + "\n" + noSuchFile);
  EXPECT_EQ(platform.Boxes.back().Icon, MsgIcon::Critical);
  EXPECT_FALSE(main->OpenFile(dir.path()));  // a folder is not a file
  EXPECT_EQ(platform.LastText(), "File not found: " + dir.path().toStdString() + "\n" + std::strerror(EISDIR));
  std::ofstream(PathOf("picture.png").toStdString()) << "png";
  EXPECT_FALSE(main->OpenFile(PathOf("picture.png")));
  EXPECT_EQ(platform.LastText(), "Unknown file format: " + PathOf("picture.png").toStdString());
  EXPECT_EQ(main->Documents().size(), 1);
}

TEST_F(FileFlowsTest, AFailedSaveKeepsTheDocumentChangedAndTheOldFile) {
  // A document saved once, then changed; its file is made read-only, which
  // the save must respect even for root.
  frmDocument* doc = main->ActiveDocument();
  SaveWithGraph(doc, "Kept.cvx");
  const QString path = PathOf("Kept.cvx");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  doc->Model().GraphsDel(1);
  doc->Model().SetFileChanged(true);

  platform.Answers = {MsgResult::Retry, MsgResult::Cancel};
  EXPECT_FALSE(main->SaveFile(*doc));
  ASSERT_EQ(platform.Boxes.size(), 2u);  // the failure, then its retry
  EXPECT_EQ(platform.Boxes[0].Buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Critical);
  EXPECT_TRUE(doc->Model().FileChanged());
  EXPECT_TRUE(doc->Model().FileSaved());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before) << "the old file is untouched";
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(path.toStdString()).permissions(), fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Kept.cvx")})
      << "no temporary file left behind";
  doc->Model().SetFileChanged(false);
}

TEST_F(FileFlowsTest, QuittingWithAChangedUntitledDocumentYesThenCancelledSaveAsCloses) {
  main->ActiveDocument()->Model().SetFileChanged(true);
  platform.Answers = {MsgResult::Yes};
  // No Save As answer queued: the dialog is cancelled.
  EXPECT_TRUE(main->close());
  EXPECT_EQ(platform.Boxes.front().Text, "Save chages to Document1?");
  EXPECT_EQ(platform.SaveFileRequests.size(), 1u);
  Settle();
  EXPECT_TRUE(main->Documents().isEmpty());
}

}  // namespace

namespace {

TEST_F(FileFlowsTest, CommandLineOpensOneQuotedPathAndDroppedFilesAreCheckedEachOnTheirOwn) {
  SaveWithGraph(main->ActiveDocument(), "With blank.cvx");
  SaveWithGraph(main->ActiveDocument(), "Second.cvx");
  main->ActiveDocument()->parentWidget()->close();
  Settle();

  // A quoted path holding a blank opens that file instead of Document1.
  main = std::make_unique<frmMain>(store);
  main->Startup(QStringLiteral("\"") + PathOf("With blank.cvx") + QStringLiteral("\""));
  Settle();
  ASSERT_EQ(main->Documents().size(), 1);
  EXPECT_EQ(main->ActiveDocument()->Caption(), QStringLiteral("With blank"));

  // A missing file on the command line: its message, then no document at all.
  platform.Boxes.clear();
  main = std::make_unique<frmMain>(store);
  main->Startup(PathOf("gone.cvx"));
  Settle();
  EXPECT_TRUE(main->Documents().isEmpty());
  EXPECT_EQ(platform.LastText(), "File not found: " + PathOf("gone.cvx").toStdString() + "\n" + std::strerror(ENOENT));
  EXPECT_FALSE(main->Action(QStringLiteral("mnuFile_Save"))->isEnabled());

  // Three dropped files, one of them a picture: two documents and one message.
  std::ofstream(PathOf("picture.png").toStdString()) << "png";
  platform.Boxes.clear();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(PathOf("With blank.cvx")), QUrl::fromLocalFile(PathOf("picture.png")),
                QUrl::fromLocalFile(PathOf("Second.cvx"))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(main.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(main.get(), &drop);
  Settle();
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  EXPECT_EQ(main->Documents().size(), 2);
  EXPECT_EQ(platform.Texts(),
            std::vector<std::string>{"Unknown file format: " + PathOf("picture.png").toStdString()});
}

}  // namespace

namespace {

// Names outside ASCII go to the file system as it encodes them (UTF-8), in
// every flow: Save As, Open, the recent files, the command line, dropped
// files and the remembered folder.
TEST_F(FileFlowsTest, NamesOutsideAsciiSurviveEveryFlow) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("jos\u00e9")));
  const QString folder = dir.filePath(QString::fromUtf8("jos\u00e9"));
  const QString graf = folder + QString::fromUtf8("/\u0413\u0440\u0430\u0444.cvx");           // Граф
  const QString funktion = folder + QString::fromUtf8("/\u0424\u0443\u043d\u043a\u0446.cvx");  // Функц
  const QString groesse = folder + QString::fromUtf8("/Gr\u00f6\u00dfe.cvx");

  // Two Cyrillic names are two files, each under its own name.
  frmDocument* first = main->ActiveDocument();
  GraphProperties sine = DocumentModel::NewGraphProperties();
  sine.Function = "sin(x)";
  ASSERT_EQ(first->Model().AppendGraph(sine), 1);
  ASSERT_FALSE(first->Model().GraphsBuild(1));
  first->Model().SetFileChanged(true);
  platform.SaveFileAnswers.push_back(graf);
  ASSERT_TRUE(main->SaveFileAs(*first));
  main->NewFile();
  Settle();
  frmDocument* second = main->ActiveDocument();
  second->Model().SetFileChanged(true);
  platform.SaveFileAnswers.push_back(funktion);
  ASSERT_TRUE(main->SaveFileAs(*second));
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  QStringList names = QDir(folder).entryList(QDir::Files);
  names.sort();
  EXPECT_EQ(names, (QStringList{QString::fromUtf8("\u0413\u0440\u0430\u0444.cvx"),
                                QString::fromUtf8("\u0424\u0443\u043d\u043a\u0446.cvx")}));
  EXPECT_EQ(first->Caption(), QString::fromUtf8("\u0413\u0440\u0430\u0444"));
  EXPECT_EQ(main->Action(QStringLiteral("mnuFile_MRU1"))->text(),
            QString::fromUtf8("&1 \u0424\u0443\u043d\u043a\u0446"));
  EXPECT_EQ(main->Action(QStringLiteral("mnuFile_MRU2"))->text(),
            QString::fromUtf8("&2 \u0413\u0440\u0430\u0444"));
  // The whole path in the status tip and the tooltip; the text stays short.
  EXPECT_EQ(main->Action(QStringLiteral("mnuFile_MRU1"))->statusTip(), funktion);
  EXPECT_EQ(main->Action(QStringLiteral("mnuFile_MRU2"))->toolTip(), graf);

  // Open through the dialog: a Latin name with letters outside ASCII.
  ASSERT_TRUE(QFile::copy(graf, groesse));
  platform.OpenFileAnswers.push_back(groesse);
  main->OpenCommand();
  Settle();
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  ASSERT_EQ(main->ActiveDocument()->Caption(), QString::fromUtf8("Gr\u00f6\u00dfe"));
  EXPECT_EQ(main->ActiveDocument()->Model().Graphs().Count(), 1);
  EXPECT_EQ(main->ActiveDocument()->Model().FileName(), groesse.toUtf8().toStdString());

  // The remembered folder is the chosen file's folder, kept at close; the
  // recent files come back after a restart and open from the menu.
  for (frmDocument* d : main->Documents()) d->Model().SetFileChanged(false);
  ASSERT_TRUE(main->close());
  EXPECT_EQ(LoadRecentFolder(store), (folder + QLatin1Char('/')).toUtf8().toStdString());
  main = std::make_unique<frmMain>(store);
  main->Startup(QString());
  Settle();
  EXPECT_EQ(main->Action(QStringLiteral("mnuFile_MRU1"))->text(), QString::fromUtf8("&1 Gr\u00f6\u00dfe"));
  main->Action(QStringLiteral("mnuFile_MRU2"))->trigger();
  Settle();
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  ASSERT_EQ(main->Documents().size(), 1) << "the untouched Document1 gave way";
  EXPECT_EQ(main->ActiveDocument()->Caption(), QString::fromUtf8("\u0424\u0443\u043d\u043a\u0446"));

  // The command line, quoted, and a dropped file.
  main = std::make_unique<frmMain>(store);
  main->Startup(QLatin1Char('"') + graf + QLatin1Char('"'));
  Settle();
  ASSERT_EQ(main->Documents().size(), 1);
  EXPECT_EQ(main->ActiveDocument()->Caption(), QString::fromUtf8("\u0413\u0440\u0430\u0444"));
  DropUrls({QUrl::fromLocalFile(groesse)});
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  EXPECT_EQ(main->Documents().size(), 2);
  EXPECT_EQ(main->ActiveDocument()->Caption(), QString::fromUtf8("Gr\u00f6\u00dfe"));

  // A missing file is named as it is called.
  EXPECT_FALSE(main->OpenFile(folder + QString::fromUtf8("/\u00c4rger.cvx")));
  EXPECT_EQ(platform.LastText(), "File not found: " + (folder + QString::fromUtf8("/\u00c4rger.cvx")).toUtf8().toStdString() +
                                     "\n" + std::strerror(ENOENT));
}

// Names that are not UTF-8 (a file from an old Latin-1 system) open from the
// command line and from a drop under exactly their bytes, the caption shows
// what can be read of them, and Save writes back to that very file instead
// of making another whose name has U+FFFD in it.
TEST_F(FileFlowsTest, NamesThatAreNotUtf8OpenAndSaveUnderTheirOwnBytes) {
  SaveWithGraph(main->ActiveDocument(), "Saved.cvx");
  std::ifstream in(PathOf("Saved.cvx").toStdString(), std::ios::binary);
  const std::string contents((std::istreambuf_iterator<char>(in)), {});
  // A capital in the folder: a match without regard to case must still tell
  // the two names apart.
  const std::string folder = dir.path().toStdString() + "/Alt";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string first = folder + "/lat\xe9\xff.cvx";
  const std::string second = folder + "/lat\xe9\xfe.cvx";
  std::ofstream(first, std::ios::binary) << contents;
  std::ofstream(second, std::ios::binary) << contents;
  ASSERT_TRUE(QFile::remove(PathOf("Saved.cvx")));
  for (frmDocument* d : main->Documents()) d->Model().SetFileChanged(false);

  main = std::make_unique<frmMain>(store);
  platform.Boxes.clear();
  main->Startup(FromFsPath(first));
  Settle();
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  ASSERT_EQ(main->Documents().size(), 1);
  frmDocument* opened = main->ActiveDocument();
  EXPECT_EQ(opened->Model().FileName(), first);
  EXPECT_EQ(opened->Model().Graphs().Count(), 1);
  EXPECT_EQ(opened->Caption(), QString::fromUtf8("lat\ufffd\ufffd"));
  EXPECT_EQ(main->RecentFiles().Entry(1), first);
  EXPECT_EQ(main->Action(QStringLiteral("mnuFile_MRU1"))->text(), QString::fromUtf8("&1 lat\ufffd\ufffd"));

  // A dropped file URL carries the bytes percent-encoded.
  DropUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(second).toPercentEncoding("/"))});
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  ASSERT_EQ(main->Documents().size(), 2);
  EXPECT_EQ(main->ActiveDocument()->Model().FileName(), second);

  // Saving the first writes that file and no other.
  GraphProperties cosine = ReadGraphProperties(opened->Model().Graphs().Item(1));
  cosine.Function = "cos(x)";
  ASSERT_TRUE(opened->Model().ChangeGraph(1, cosine));
  opened->Model().SetFileChanged(true);
  ASSERT_TRUE(main->SaveFile(*opened));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"lat\xe9\xfe.cvx", "lat\xe9\xff.cvx"}));
  std::ifstream saved(first, std::ios::binary);
  EXPECT_NE(std::string((std::istreambuf_iterator<char>(saved)), {}).find("cos(x)"), std::string::npos);
  for (frmDocument* d : main->Documents()) d->Model().SetFileChanged(false);
}

// The untouched Document1 gives way only to a file that was read: a file
// whose structure is wrong leaves it, and so does one that was abandoned.
TEST_F(FileFlowsTest, TheUntouchedFirstDocumentStaysWhenTheFileDoesNotOpen) {
  std::ofstream(PathOf("broken.cvx").toStdString(), std::ios::binary) << "<Graph>\r\n<Function>x</Min>\r\n";
  EXPECT_FALSE(main->OpenFile(PathOf("broken.cvx")));
  Settle();
  ASSERT_EQ(platform.Boxes.size(), 1u);
  ASSERT_EQ(main->Documents().size(), 1);
  EXPECT_EQ(main->ActiveDocument()->Caption(), QStringLiteral("Document1"));
  // The structure's failure still enters the recent files, as it always did.
  EXPECT_EQ(main->RecentFiles().Entry(1), PathOf("broken.cvx").toStdString());

  // A file too large to be a document (6 GB, sparse: it costs no disk) is
  // refused with Retry and Cancel; Cancel ends the flow without a trace.
  platform.Boxes.clear();
  {
    QFile huge(PathOf("huge.cvx"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64{6} << 30));
  }
  platform.Answers = {MsgResult::Retry, MsgResult::Cancel};
  EXPECT_FALSE(main->OpenFile(PathOf("huge.cvx")));
  Settle();
  ASSERT_EQ(platform.Boxes.size(), 2u);
  EXPECT_EQ(platform.Boxes[0].Buttons, MsgButtons::RetryCancel);
  EXPECT_NE(platform.Boxes[0].Text.find("too large"), std::string::npos) << platform.Boxes[0].Text;
  ASSERT_EQ(main->Documents().size(), 1);
  EXPECT_EQ(main->ActiveDocument()->Caption(), QStringLiteral("Document1"));
  EXPECT_EQ(main->RecentFiles().Entry(1), PathOf("broken.cvx").toStdString()) << "no entry for a file that did not open";
}

TEST_F(FileFlowsTest, OpeningAFileWhoseSamplingShowedItsProgressLeavesNoBoxBehind) {
  // 200,001 samples: the sampling reports its progress, and with no delay
  // the box shows at once. A box left up would keep the whole program modal.
  const QString path = PathOf("dense.cvx");
  std::ofstream(path.toStdString(), std::ios::binary)
      << "<Graph>\r\n<Function>sin(x)</Function>\r\n<Min>-10</Min>\r\n<Max>10</Max>\r\n"
         "<Precision>0.0001</Precision>\r\n</Graph>\r\n";
  auto visibleBoxes = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<QProgressDialog*>(w) && w->isVisible();
    return n;
  };
  // Counts every progress box the moment it is shown.
  struct ShowCounter : QObject {
    int Shown = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show && qobject_cast<QProgressDialog*>(o) != nullptr) ++Shown;
      return false;
    }
  } counter;
  qApp->installEventFilter(&counter);
  const int before = LongRunProgress::ShowAfterMs;
  LongRunProgress::ShowAfterMs = 0;
  const bool opened = main->OpenFile(path);
  LongRunProgress::ShowAfterMs = before;
  qApp->removeEventFilter(&counter);
  Settle();
  ASSERT_TRUE(opened) << platform.LastText();
  ASSERT_EQ(main->ActiveDocument()->Model().Graphs().Item(1).ValuesCount, 200001);
  EXPECT_GT(counter.Shown, 0) << "the sampling never showed its progress";
  EXPECT_EQ(visibleBoxes(), 0);
}

// The first graph's progress goes when its sampling ends: the second graph's
// "Out of memory" box does not stand beside a progress box stuck at 99%, and
// the graph it refuses stays in the document.
TEST_F(FileFlowsTest, TheNextGraphsOutOfMemoryBoxShowsNoProgressOfTheLastOne) {
  const QString path = PathOf("two.cvx");
  std::ofstream(path.toStdString(), std::ios::binary)
      << "<Graph>\r\n<Function>sin(x)</Function>\r\n<Precision>0.0001</Precision>\r\n</Graph>\r\n"
         "<Graph>\r\n<Function>cos(x)</Function>\r\n</Graph>\r\n";
  // Room for the first graph (210,001 entries) only.
  main->SampleBudgetInUse() = std::make_shared<SampleBudget>(SampleStore::BytesFor(210001) + 1000);
  int progressAtBox = -1;
  platform.OnMessage = [&](const MessageRequest& r) {
    if (r.Text != "Out of memory") return;
    progressAtBox = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      progressAtBox += qobject_cast<QProgressDialog*>(w) != nullptr && w->isVisible();
    }
  };
  platform.Answers = {MsgResult::Cancel};
  const int before = LongRunProgress::ShowAfterMs;
  LongRunProgress::ShowAfterMs = 0;
  const bool opened = main->OpenFile(path);
  LongRunProgress::ShowAfterMs = before;
  Settle();
  ASSERT_TRUE(opened) << platform.LastText();
  EXPECT_EQ(progressAtBox, 0);
  frmDocument* doc = main->ActiveDocument();
  ASSERT_EQ(doc->Model().Graphs().Count(), 2);
  EXPECT_TRUE(doc->Model().GraphsSampled(1));
  EXPECT_EQ(doc->Model().GraphsListName(2), "cos(x) [not sampled]");
}

// A file cut short opens with what it holds, and then a warning box names it;
// the same file whole opens without one.
TEST_F(FileFlowsTest, AFileCutShortOpensWithAWarningNamingIt) {
  const std::string whole =
      "<DocumentScaling>40</DocumentScaling>\r\n<Graph>\r\n\t<Function>a*x</Function>\r\n</Graph>\r\n"
      "<Variable>\r\n\t<Name>a</Name>\r\n\t<Value>2.5</Value>\r\n</Variable>\r\n";
  const QString cutPath = PathOf("cut.cvx");
  std::ofstream(cutPath.toStdString(), std::ios::binary) << whole.substr(0, whole.find("\t<Value>"));
  ASSERT_TRUE(main->OpenFile(cutPath));
  Settle();
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "The file " + cutPath.toStdString() +
                                        " ended before its last tag closed: it may have been cut "
                                        "short, and what stood after the end is missing. Check the "
                                        "document before you save it.");
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Exclamation);
  EXPECT_EQ(platform.Boxes[0].Buttons, MsgButtons::OKOnly);
  EXPECT_EQ(platform.Boxes[0].Title, "Curvix");
  // The document is open behind it, with what was read.
  frmDocument* cut = main->ActiveDocument();
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->Caption(), QStringLiteral("cut"));
  ASSERT_EQ(cut->Model().Variables().Count(), 1);
  EXPECT_EQ(cut->Model().Variables().Item(1).Value, FixedDecimal{});
  EXPECT_EQ(cut->Model().Graphs().Count(), 1);

  platform.Boxes.clear();
  const QString wholePath = PathOf("whole.cvx");
  std::ofstream(wholePath.toStdString(), std::ios::binary) << whole;
  ASSERT_TRUE(main->OpenFile(wholePath));
  Settle();
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
}

// A graph that does not compile is left out with its warning, shown while the
// file is read: before the warnings about the file as a whole.
TEST_F(FileFlowsTest, AGraphThatDoesNotCompileIsLeftOutWithItsWarningFirst) {
  const QString path = PathOf("unknown.cvx");
  std::ofstream(path.toStdString(), std::ios::binary)
      << "<Graph>\r\n\t<Function>sin(y)</Function>\r\n</Graph>\r\n"
         "<Graph>\r\n\t<Function>x</Function>\r\n</Graph>\r\n<Variable>\r\n";
  ASSERT_TRUE(main->OpenFile(path));
  Settle();
  ASSERT_EQ(platform.Boxes.size(), 2u) << ::testing::PrintToString(platform.Texts());
  EXPECT_EQ(platform.Boxes[0].Text, "Unknown identifier: y");
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Exclamation);
  EXPECT_EQ(platform.Boxes[0].Buttons, MsgButtons::OKOnly);
  EXPECT_EQ(platform.Boxes[0].Title, "Curvix");
  EXPECT_EQ(platform.Boxes[1].Text.rfind("The file " + path.toStdString() + " ended before", 0), 0u)
      << platform.Boxes[1].Text;
  frmDocument* opened = main->ActiveDocument();
  ASSERT_NE(opened, nullptr);
  ASSERT_EQ(opened->Model().Graphs().Count(), 1);
  EXPECT_EQ(opened->Model().Graphs().Item(1).Expression.Expression, "x");
}

}  // namespace
