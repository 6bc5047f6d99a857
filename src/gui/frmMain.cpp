#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>

#include "FocusReturn.h"
#include "PathText.h"
#include "Platform.h"
#include "WaitCursor.h"
#include "app/SettingsStore.h"
#include "app/modMain.h"
#include "frmAbout.h"
#include "frmDocument.h"
#include "frmDocumentProperties.h"
#include "frmGraphs.h"
#include "frmHelp.h"
#include "frmVariables.h"
#include "frmOptions.h"
#include "frmSliders.h"
#include "LegendMenu.h"
#include "MessageBoxes.h"

namespace curvix {
namespace {

// Held for the life of the process, as a sign that Curvix runs; nothing
// waits on it, and a second instance starts as usual.
void HoldAppMutex() {
  static std::unique_ptr<QLockFile> lock;
  if (lock) return;
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) return;
  lock = std::make_unique<QLockFile>(QDir(dir).filePath(QStringLiteral("CurvixAppMutex.lock")));
  lock->setStaleLockTime(0);
  lock->tryLock(0);  // the result is not needed
}

}  // namespace

frmMain::frmMain(SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), settings_(settings) {
  setWindowTitle(QStringLiteral("Curvix"));
  setAcceptDrops(true);
  area_ = new QMdiArea(this);
  area_->setObjectName(QStringLiteral("mdiArea"));
  setCentralWidget(area_);
  BuildMenus();
  // The point under the mouse, and the curve's value when it is on one.
  coordinates_ = new QLabel(this);
  coordinates_->setObjectName(QStringLiteral("lblCoordinates"));
  // Room for long coordinates, so the curve's value does not jump about.
  coordinates_->setMinimumWidth(
      coordinates_->fontMetrics().horizontalAdvance(QStringLiteral("x = -10000.0000   y = -10000.0000")) + 24);
  curveValue_ = new QLabel(this);
  curveValue_->setObjectName(QStringLiteral("lblCurveValue"));
  statusBar()->setObjectName(QStringLiteral("sbrStatus"));
  statusBar()->addWidget(coordinates_);
  statusBar()->addWidget(curveValue_, 1);
  connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
    // A document became active: the graph commands, Undo and Redo, the title
    // and (through activeDocumentChanged) the tool windows follow it.
    UpdateGraphCmds();
    FollowActiveDocument();
  });
  UpdateFileCmds();
}

frmMain::~frmMain() {
  // The area and the documents go after this object; they must not call back
  // into a main window that is half taken down.
  QObject::disconnect(area_, nullptr, this, nullptr);
  for (QMdiSubWindow* sub : area_->subWindowList()) QObject::disconnect(sub, nullptr, this, nullptr);
}

QAction* frmMain::AddItem(QMenu* menu, const char* name, const QString& caption,
                          const QKeySequence& shortcut) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

QAction* frmMain::Action(const QString& name) const { return findChild<QAction*>(name); }

void frmMain::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  file->setToolTipsVisible(true);  // the recent files' full paths
  connect(AddItem(file, "mnuFile_New", QStringLiteral("&New"), QKeySequence(QStringLiteral("Ctrl+N"))),
          &QAction::triggered, this, [this] {
            WaitCursor wait;
            NewFile();
          });
  connect(AddItem(file, "mnuFile_Open", QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O"))),
          &QAction::triggered, this, &frmMain::OpenCommand);
  connect(AddItem(file, "mnuFile_Close", QStringLiteral("&Close")), &QAction::triggered, this,
          [this] {
            if (QMdiSubWindow* sub = area_->currentSubWindow()) sub->close();
          });
  file->addSeparator();
  connect(AddItem(file, "mnuFile_Save", QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S"))),
          &QAction::triggered, this, [this] {
            if (frmDocument* d = ActiveDocument()) SaveDocument(*d);
          });
  connect(AddItem(file, "mnuFile_SaveAs", QStringLiteral("Save &As...")), &QAction::triggered, this,
          [this] {
            if (frmDocument* d = ActiveDocument()) SaveFileAs(*d);
          });
  file->addSeparator();
  connect(AddItem(file, "mnuFile_Export", QStringLiteral("&Export Picture...")),
          &QAction::triggered, this, &frmMain::ExportPicture);
  file->addSeparator();
  connect(AddItem(file, "mnuFile_PrintPreview", QStringLiteral("Print Pre&view...")),
          &QAction::triggered, this, &frmMain::PrintPreview);
  connect(AddItem(file, "mnuFile_Print", QStringLiteral("&Print"), QKeySequence(QStringLiteral("Ctrl+P"))),
          &QAction::triggered, this, &frmMain::PrintDocument);
  connect(AddItem(file, "mnuFile_PrintSetup", QStringLiteral("Print Set&up...")),
          &QAction::triggered, this, &frmMain::ShowPrintSetup);
  // The recent files: a separator and four items, hidden until in use.
  QAction* mrud = file->addSeparator();
  mrud->setObjectName(QStringLiteral("mnuFile_MRUD"));
  mrud->setVisible(false);
  for (int n = 1; n <= RecentFilesList::Count; ++n) {
    QAction* item = file->addAction(QStringLiteral("&%1").arg(n));
    item->setObjectName(QStringLiteral("mnuFile_MRU%1").arg(n));
    item->setVisible(false);
    connect(item, &QAction::triggered, this, [this, n] { OpenRecentFile(n); });
  }
  file->addSeparator()->setObjectName(QStringLiteral("mnuFile_D3"));
  connect(AddItem(file, "mnuFile_Exit", QStringLiteral("E&xit")), &QAction::triggered, this,
          &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("mnuEdit"));
  QAction* undo = AddItem(edit, "mnuEdit_Undo", QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")));
  connect(undo, &QAction::triggered, this, &frmMain::UndoCommand);
  QAction* redo = AddItem(edit, "mnuEdit_Redo", QStringLiteral("&Redo"), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
  redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
  connect(redo, &QAction::triggered, this, &frmMain::RedoCommand);
  edit->addSeparator()->setObjectName(QStringLiteral("mnuEdit_D1"));
  connect(AddItem(edit, "mnuEdit_Copy", QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C"))),
          &QAction::triggered, this, &frmMain::CopyPicture);

  viewMenu_ = menuBar()->addMenu(QStringLiteral("&View"));
  viewMenu_->setObjectName(QStringLiteral("mnuView"));
  connect(AddItem(viewMenu_, "mnuView_DocumentProperties", QStringLiteral("&Properties...")),
          &QAction::triggered, this, &frmMain::ShowDocumentProperties);
  new LegendMenu(viewMenu_, this);
  viewMenu_->addSeparator();
  connect(AddItem(viewMenu_, "mnuView_Variables", QStringLiteral("&Variables"), QKeySequence(Qt::Key_F3)),
          &QAction::triggered, this, &frmMain::ShowVariablesWindow);
  connect(AddItem(viewMenu_, "mnuView_Graphs", QStringLiteral("&Graphs"), QKeySequence(Qt::Key_F4)),
          &QAction::triggered, this, &frmMain::ShowGraphsWindow);
  connect(AddItem(viewMenu_, "mnuView_Sliders", QStringLiteral("S&liders"), QKeySequence(Qt::Key_F6)),
          &QAction::triggered, this, &frmMain::ShowSliders);
  viewMenu_->addSeparator();
  connect(AddItem(viewMenu_, "mnuView_Range", QStringLiteral("View &Range..."),
                  QKeySequence(QStringLiteral("Ctrl+R"))),
          &QAction::triggered, this, &frmMain::ShowViewRange);
  connect(AddItem(viewMenu_, "mnuView_Fit", QStringLiteral("&Fit Graphs"), QKeySequence(QStringLiteral("Ctrl+F"))),
          &QAction::triggered, this, &frmMain::FitGraphs);
  viewMenu_->addSeparator();
  QAction* statusBarItem = AddItem(viewMenu_, "mnuView_StatusBar", QStringLiteral("&Status Bar"));
  statusBarItem->setCheckable(true);
  statusBarItem->setChecked(true);
  connect(statusBarItem, &QAction::toggled, this, &frmMain::SetStatusBarShown);

  QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
  tools->setObjectName(QStringLiteral("mnuTools"));
  connect(AddItem(tools, "mnuTools_Eval", QStringLiteral("&Evaluate...")), &QAction::triggered,
          this, &frmMain::ShowEvaluate);
  connect(AddItem(tools, "mnuTools_Trace", QStringLiteral("&Trace...")), &QAction::triggered,
          this, &frmMain::ShowTrace);
  connect(AddItem(tools, "mnuTools_Analyze", QStringLiteral("&Analyze...")), &QAction::triggered,
          this, &frmMain::ShowAnalyze);
  connect(AddItem(tools, "mnuTools_Extrema", QStringLiteral("E&xtrema...")), &QAction::triggered,
          this, &frmMain::ShowExtrema);
  connect(AddItem(tools, "mnuTools_Intersections", QStringLiteral("I&ntersections...")),
          &QAction::triggered, this, &frmMain::ShowIntersections);
  connect(AddItem(tools, "mnuTools_Integrate", QStringLiteral("&Integrate...")),
          &QAction::triggered, this, &frmMain::ShowIntegrate);
  tools->addSeparator();
  connect(AddItem(tools, "mnuTools_Options", QStringLiteral("&Options...")), &QAction::triggered,
          this, &frmMain::ShowOptions);

  windowMenu_ = menuBar()->addMenu(QStringLiteral("&Window"));
  windowMenu_->setObjectName(QStringLiteral("mnuWindow"));
  connect(AddItem(windowMenu_, "mnuWindow_TileH", QStringLiteral("Tile &Horizontally")),
          &QAction::triggered, this, &frmMain::TileHorizontally);
  connect(AddItem(windowMenu_, "mnuWindow_TileV", QStringLiteral("Tile &Vertically")),
          &QAction::triggered, this, &frmMain::TileVertically);
  connect(AddItem(windowMenu_, "mnuWindow_Cascade", QStringLiteral("&Cascade")),
          &QAction::triggered, area_, &QMdiArea::cascadeSubWindows);
  connect(AddItem(windowMenu_, "mnuWindow_ArrangeIcons", QStringLiteral("&Arrange Icons")),
          &QAction::triggered, this, &frmMain::ArrangeIcons);
  // The window list follows the arrange commands, one entry per document.
  connect(windowMenu_, &QMenu::aboutToShow, this, [this] {
    for (QAction* a : windowMenu_->actions()) {
      if (a->property("windowList").toBool()) {
        windowMenu_->removeAction(a);
        a->deleteLater();
      }
    }
    const auto subs = area_->subWindowList();
    if (subs.isEmpty()) return;
    QAction* separator = windowMenu_->addSeparator();
    separator->setProperty("windowList", true);
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
      // The caption alone: a changed document's frame carries Qt's mark.
      const auto* document = qobject_cast<frmDocument*>(sub->widget());
      const QString caption = document != nullptr ? document->Caption() : sub->windowTitle();
      QAction* item = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(caption));
      item->setProperty("windowList", true);
      item->setCheckable(true);
      item->setChecked(sub == area_->currentSubWindow());
      connect(item, &QAction::triggered, this, [this, sub] { area_->setActiveSubWindow(sub); });
    }
  });

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  connect(AddItem(help, "mnuHelp_Topics", QStringLiteral("Help &Topics"), QKeySequence(Qt::Key_F1)),
          &QAction::triggered, this, &frmMain::ShowHelpTopics);
  help->addSeparator();
  connect(AddItem(help, "mnuHelp_About", QStringLiteral("&About...")), &QAction::triggered, this,
          &frmMain::ShowAboutBox);
}

void frmMain::ShowViewRange() {
  if (frmDocument* d = ActiveDocument()) d->ShowViewRange();
}

void frmMain::FitGraphs() {
  if (frmDocument* d = ActiveDocument()) d->FitGraphs();
}

frmSliders* frmMain::Sliders() const { return sliders_.data(); }

void frmMain::ShowSliders() {
  if (!sliders_) {
    sliders_ = new frmSliders(*this);
    addDockWidget(Qt::RightDockWidgetArea, sliders_);
    resizeDocks({sliders_}, {sliders_->PreferredWidth()}, Qt::Horizontal);
  }
  sliders_->show();
  sliders_->raise();
  sliders_->setFocus();
}

void frmMain::SetStatusBarShown(bool shown) {
  statusBar()->setVisible(shown);
  SaveStatusBarShown(settings_, shown);
}

frmDocument* frmMain::ActiveDocument() const {
  QMdiSubWindow* sub = area_->currentSubWindow();
  return sub != nullptr ? qobject_cast<frmDocument*>(sub->widget()) : nullptr;
}

void frmMain::ActivateDocument(frmDocument* document) {
  if (document != nullptr && document->parentWidget() != nullptr) {
    area_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(document->parentWidget()));
  }
}

QList<frmDocument*> frmMain::Documents() const {
  QList<frmDocument*> documents;
  for (QMdiSubWindow* sub : area_->subWindowList()) {
    if (auto* d = qobject_cast<frmDocument*>(sub->widget())) documents.append(d);
  }
  return documents;
}

bool frmMain::ActivateOpenDocument(const QString& path) {
  bool found = false;
  // Every window is looked at; the last match keeps the focus.
  for (frmDocument* d : Documents()) {
    if (!SamePathIgnoringCase(FromFsPath(d->Model().FileName()), path)) continue;
    found = true;
    auto* sub = qobject_cast<QMdiSubWindow*>(d->parentWidget());
    if (sub != nullptr && sub->isMinimized()) {
      if (options_.AutoMaximize) {
        sub->showMaximized();
      } else {
        sub->showNormal();
      }
    }
    area_->setActiveSubWindow(sub);
    d->setFocus();
  }
  return found;
}

void frmMain::UpdateRecentMenu() {
  Action(QStringLiteral("mnuFile_MRUD"))->setVisible(recent_.SeparatorVisible());
  for (int n = 1; n <= RecentFilesList::Count; ++n) {
    QAction* item = Action(QStringLiteral("mnuFile_MRU%1").arg(n));
    item->setVisible(recent_.ItemVisible(n));
    if (recent_.ItemVisible(n)) {
      item->setText(DisplayPath(recent_.Caption(n)));
      // The caption is short; the status bar and the tooltip tell the whole path.
      item->setStatusTip(DisplayPath(recent_.Entry(n)));
      item->setToolTip(DisplayPath(recent_.Entry(n)));
    }
  }
}

void frmMain::OpenRecentFile(int n) {
  const QString path = FromFsPath(recent_.Entry(n));
  if (ActivateOpenDocument(path)) return;
  OpenFile(path);
}

void frmMain::UpdateFileCmds() {
  const bool on = ActiveDocument() != nullptr;
  for (const char* name : {"mnuFile_Save", "mnuFile_SaveAs", "mnuFile_Close", "mnuFile_Export",
                           "mnuFile_PrintPreview", "mnuFile_Print", "mnuFile_PrintSetup",
                           "mnuEdit_Copy", "mnuView_DocumentProperties", "mnuView_Range",
                           "mnuWindow_ArrangeIcons", "mnuWindow_Cascade", "mnuWindow_TileH",
                           "mnuWindow_TileV"}) {
    Action(QString::fromLatin1(name))->setEnabled(on);
  }
  UpdateGraphCmds();
  FollowActiveDocument();
}

void frmMain::UpdateGraphCmds() {
  const frmDocument* d = ActiveDocument();
  const bool on = d != nullptr && d->Model().Graphs().Count() > 0;
  graphCmdsOn_ = on;
  for (const char* name : {"mnuTools_Trace", "mnuTools_Analyze", "mnuTools_Extrema",
                           "mnuTools_Intersections", "mnuTools_Integrate", "mnuView_Fit"}) {
    Action(QString::fromLatin1(name))->setEnabled(on);
  }
}

void frmMain::FollowActiveDocument() {
  frmDocument* active = ActiveDocument();
  if (active != followed_) {
    if (followed_) disconnect(&followed_->Signals(), nullptr, this, nullptr);
    followed_ = active;
    if (active != nullptr) {
      DocumentSignals* told = &active->Signals();
      connect(told, &DocumentSignals::historyChanged, this, &frmMain::UpdateUndoCmds);
      connect(told, &DocumentSignals::fileStateChanged, this, &frmMain::ShowChangedMark);
      // Trace, Analyze, Extrema, Intersections and Integrate need a graph.
      connect(told, &DocumentSignals::graphAdded, this, &frmMain::UpdateGraphCmds);
      connect(told, &DocumentSignals::graphDeleted, this, &frmMain::UpdateGraphCmds);
      connect(told, &DocumentSignals::contentReplaced, this, &frmMain::UpdateGraphCmds);
    }
    coordinates_->clear();
    curveValue_->clear();
    emit activeDocumentChanged(active);
  }
  UpdateUndoCmds();
  ShowChangedMark();
}

void frmMain::ShowChangedMark() {
  // The title is the program's name alone, exactly, unless the active
  // document has unsaved changes: then Qt's placeholder marks it.
  const bool changed = followed_ && followed_->Model().FileChanged();
  // A maximised document's caption, with its own mark, is folded into ours
  // by the area (once the window is shown): one mark is enough.
  const auto* sub = followed_ ? qobject_cast<QMdiSubWindow*>(followed_->parentWidget()) : nullptr;
  const bool folded = sub != nullptr && sub->isMaximized() && isVisible();
  setWindowTitle(changed && !folded ? QStringLiteral("Curvix[*]") : QStringLiteral("Curvix"));
  setWindowModified(changed);
}

void frmMain::UpdateUndoCmds() {
  const frmDocument* d = followed_;
  QAction* undo = Action(QStringLiteral("mnuEdit_Undo"));
  QAction* redo = Action(QStringLiteral("mnuEdit_Redo"));
  const bool canUndo = d != nullptr && d->Model().CanUndo();
  const bool canRedo = d != nullptr && d->Model().CanRedo();
  // Named for the step; document texts are Latin-1.
  undo->setText(canUndo ? QStringLiteral("&Undo ") + QString::fromLatin1(d->Model().UndoText())
                        : QStringLiteral("&Undo"));
  redo->setText(canRedo ? QStringLiteral("&Redo ") + QString::fromLatin1(d->Model().RedoText())
                        : QStringLiteral("&Redo"));
  undo->setEnabled(canUndo);
  redo->setEnabled(canRedo);
}

void frmMain::UndoCommand() {
  QPointer<frmDocument> document = ActiveDocument();
  if (document == nullptr) return;
  WaitCursor wait;
  // A sampling cancelled leaves the document and its history as they were.
  document->Model().Undo();
  if (document) document->SamplingDone();
}

void frmMain::RedoCommand() {
  QPointer<frmDocument> document = ActiveDocument();
  if (document == nullptr) return;
  WaitCursor wait;
  document->Model().Redo();
  if (document) document->SamplingDone();
}

bool frmMain::IsGraphsWindowLoaded() const { return graphs_ && graphs_->Loaded(); }
bool frmMain::IsVariablesWindowLoaded() const { return variables_ && variables_->Loaded(); }

void frmMain::SampleWaitingGraphs() {
  for (QPointer<frmDocument> document : Documents()) {
    // A long sampling shows its progress: a window may go meanwhile. A
    // document that sampled any redraws, and the lists follow, through its
    // signals.
    if (document) document->Model().GraphsEvalWaiting();
  }
}

frmDocument* frmMain::CreateDocument() {
  auto* document = new frmDocument(*this);
  // The status bar reads the mouse over the active document only.
  connect(document, &frmDocument::pointerRead, this,
          [this, document](const QString& coordinates, const QString& curve) {
            if (document != ActiveDocument()) return;
            coordinates_->setText(coordinates);
            curveValue_->setText(curve);
          });
  QMdiSubWindow* sub = area_->addSubWindow(document);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(windowIcon());
  connect(sub, &QObject::destroyed, this, [this] {
    // After the window is gone, the commands and tool windows follow the rest.
    QMetaObject::invokeMethod(this, [this] {
      UpdateFileCmds();
      // Its samples gave their memory back.
      SampleWaitingGraphs();
    }, Qt::QueuedConnection);
  });
  // Maximising folds the document's caption into the main title, and
  // restoring puts back the title the area kept from before: the changed mark
  // is shown again once the area is done.
  connect(sub, &QMdiSubWindow::windowStateChanged, this, [this] {
    QMetaObject::invokeMethod(this, &frmMain::ShowChangedMark, Qt::QueuedConnection);
  });
  // The frame goes round the design client area, so the window has a size to
  // come back to when it is restored or cascaded.
  sub->resize(sub->sizeHint());
  if (options_.AutoMaximize) {
    sub->showMaximized();
  } else {
    // The area maximises a window that becomes active after a maximised one;
    // a new document opens normal and leaves the others as they are.
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    sub->showNormal();
    QCoreApplication::sendPostedEvents(sub);
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
  }
  document->Model().SetDocumentDefaults(document->ScaleWidth(), document->ScaleHeight());
  return document;
}

void frmMain::NewFile() {
  frmDocument* document = CreateDocument();
  document->FileNew(++newFileCount_);
  document->setFocus();
  UpdateFileCmds();
}


void frmMain::ShowGraphsWindow() {
  if (!graphs_) graphs_ = new frmGraphs(*this);
  graphs_->show();
  graphs_->raise();
  graphs_->activateWindow();
}

void frmMain::ShowVariablesWindow() {
  if (!variables_) variables_ = new frmVariables(*this);
  variables_->show();
  variables_->raise();
  variables_->activateWindow();
}

void frmMain::ShowAboutBox() {
  frmAbout about(this);
  about.exec();
  TakeFocusBack(*this);
}

void frmMain::ShowDocumentProperties() {
  frmDocument* document = ActiveDocument();
  if (document == nullptr) return;
  QPointer<frmDocument> target = document;
  frmDocumentProperties properties(document->Model().Appearance(), this);
  // The document marks itself changed and redraws when anything differs.
  if (properties.exec() == QDialog::Accepted && target) target->Model().SetAppearance(properties.Chosen());
  TakeFocusBack(*this);
}

void frmMain::ShowOptions() {
  const ViewOptions before = options_.View;
  frmOptions options(options_, this);
  options.exec();
  // The documents read the options where they are: a new look shows at once.
  if (options_.View.SmoothCurves != before.SmoothCurves ||
      options_.View.BreakAtPoles != before.BreakAtPoles) {
    for (frmDocument* d : Documents()) d->WindowRefresh();
  }
  TakeFocusBack(*this);
}

void frmMain::TileHorizontally() {
  // One above the other, each the full width of the area.
  const auto subs = area_->subWindowList();
  if (subs.isEmpty()) return;
  const QRect r = area_->viewport()->rect();
  const int h = r.height() / static_cast<int>(subs.size());
  int y = 0;
  for (QMdiSubWindow* sub : subs) {
    sub->showNormal();
    sub->setGeometry(0, y, r.width(), h);
    y += h;
  }
}

void frmMain::TileVertically() {
  // Side by side, each the full height of the area.
  const auto subs = area_->subWindowList();
  if (subs.isEmpty()) return;
  const QRect r = area_->viewport()->rect();
  const int w = r.width() / static_cast<int>(subs.size());
  int x = 0;
  for (QMdiSubWindow* sub : subs) {
    sub->showNormal();
    sub->setGeometry(x, 0, w, r.height());
    x += w;
  }
}

void frmMain::ArrangeIcons() {
  // Minimised documents line up along the bottom of the area.
  const QRect r = area_->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* sub : area_->subWindowList()) {
    if (!sub->isMinimized()) continue;
    const QSize s = sub->size();
    if (x > 0 && x + s.width() > r.width()) x = 0;
    sub->move(x, r.height() - s.height());
    x += s.width();
  }
}

void frmMain::Startup(const QString& commandLine) {
  {
    WaitCursor wait(Qt::BusyCursor);
    HoldAppMutex();
    helpFile_ = LocateHelpFile(QCoreApplication::applicationDirPath());
    LoadSettings();
    if (options_.SaveWindowsPos && LoadListWindowShown(settings_, ListWindow::Graphs)) {
      ShowGraphsWindow();
    }
    if (options_.SaveWindowsPos && LoadListWindowShown(settings_, ListWindow::Variables)) {
      ShowVariablesWindow();
    }
    QCoreApplication::processEvents();
    if (!commandLine.isEmpty()) {
      // One path, in double quotes or not, made absolute; no check for an
      // open copy. When it fails, start-up goes on without a document.
      QString path = commandLine;
      if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"'))) {
        path = path.mid(1, path.size() - 2);
      }
      OpenFile(AbsoluteFsPath(path));
    } else {
      NewFile();
    }
    QCoreApplication::processEvents();
  }
  if (LoadShowWelcome(settings_)) {
    ShowAboutBox();
    SaveShowWelcome(settings_, false);
  }
}

void frmMain::LoadSettings() {
  const AppSettings loaded = LoadAppSettings(settings_);
  Action(QStringLiteral("mnuView_StatusBar"))->setChecked(LoadStatusBarShown(settings_));
  options_ = loaded.Options;
  recentFolder_ = FromFsPath(loaded.RecentFolder);
  recent_.LoadRecentFiles(loaded.RecentFiles);
  UpdateRecentMenu();
  placement_ = loaded.Placement;
  ApplyPlacement(placement_);
}

void frmMain::SaveSettings() {
  AppSettings current;
  current.Placement = CurrentPlacement();
  current.Options = options_;
  current.RecentFolder = FsPath(recentFolder_);
  current.RecentFiles = recent_.SaveRecentFiles();
  SaveAppSettings(settings_, current);
}

namespace {

RectL ToRectL(const QRect& r) { return RectL{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

// The record's normal rectangle: left and top are where the frame's corner
// goes; right and bottom add the client size. Both are what the window can be
// given exactly before a window manager has put its frame round it, so what
// is saved comes back to the same place. The show state picks maximised or
// normal (never minimised at start).
void frmMain::ApplyPlacement(WindowPlacement& placement) {
  std::vector<RectL> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(ToRectL(screen->availableGeometry()));
  RectL& r = placement.rcNormalPosition;
  r = KeepWithinReach(r, areas);
  resize(std::max(1, r.right - r.left), std::max(1, r.bottom - r.top));
  move(r.left, r.top);
  normalSeen_ = false;
  if (placement.showCmd == SW_SHOWMAXIMIZED || placement.showCmd == SW_SHOWMINIMIZED) {
    showMaximized();
  } else {
    showNormal();
  }
}

WindowPlacement frmMain::CurrentPlacement() const {
  WindowPlacement p = placement_;
  p.showCmd = isMinimized() ? SW_SHOWMINIMIZED : isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  if (p.showCmd == SW_SHOWNORMAL) {
    p.rcNormalPosition = ToRectL(QRect(frameGeometry().topLeft(), size()));
  } else if (normalSeen_) {
    // The restored client rectangle, its corner moved out by the frame the
    // window had while it was normal (a maximised frame can be thinner).
    const QRect normal = normalGeometry();
    p.rcNormalPosition = ToRectL(QRect(normal.topLeft() - normalFrameOffset_, normal.size()));
  }
  // Not normal since the record was applied: the applied rectangle stands.
  return p;
}

void frmMain::NoteNormalFrame() {
  if (!isVisible() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  normalSeen_ = true;
  normalFrameOffset_ = geometry().topLeft() - frameGeometry().topLeft();
}

void frmMain::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  NoteNormalFrame();
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  NoteNormalFrame();
}

void frmMain::closeEvent(QCloseEvent* event) {
  SaveSettings();
  if (options_.SaveWindowsPos) {
    SaveListWindowShown(settings_, ListWindow::Graphs, IsGraphsWindowLoaded());
    SaveListWindowShown(settings_, ListWindow::Variables, IsVariablesWindowLoaded());
  }
  closeStopped_ = false;
  for (QMdiSubWindow* sub : area_->subWindowList()) {
    if (!sub->close() || closeStopped_) {
      event->ignore();
      return;
    }
  }
  if (graphs_) graphs_->close();
  if (variables_) variables_->close();
  event->accept();
}

}  // namespace curvix
