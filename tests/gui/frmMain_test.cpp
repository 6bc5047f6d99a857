// The main window and document windows, driven as a user would: start-up,
// command enabling, keys, zooms, dragging, the right-button menu, the close
// prompt, and settings that survive a restart.
#include <gtest/gtest.h>

#include <set>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "GuiTestApp.h"
#include "ScriptedPlatform.h"
#include "app/AppSettings.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "frmOptions.h"

namespace curvix {
// Lets a failed comparison print the four edges instead of raw bytes. GoogleTest finds it by
// argument-dependent lookup, so it has to stand in the namespace of RectL.
void PrintTo(const RectL& r, std::ostream* os) {
  *os << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
}
}  // namespace curvix

using namespace curvix;

namespace {

// Closes every modal dialog that opens while it lives, noting its title.
class ModalCloser {
 public:
  // The timer goes on firing inside a dialog's own event loop, which is how a call that blocks on
  // a dialog gets to return. The object must be alive before the dialog opens, and must be gone
  // before a test that wants to answer a dialog itself. A dialog still open at the next tick is
  // noted a second time.
  ModalCloser() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        Titles.push_back(w->windowTitle());
        w->close();
      }
    });
    timer_.start();
  }
  // In the order the dialogs were closed; empty when none opened.
  std::vector<QString> Titles;

 private:
  QTimer timer_;
};

// Each test starts its own main window over the shared store, so a second window on the same store
// plays the part of a restart. The scripted platform answers file dialogs and message boxes and
// records the boxes shown. Both are members, so they outlive the windows, which are locals of the
// test bodies.
class MainWindowTest : public ::testing::Test {
 protected:
  // Widgets can't be created before the application object exists.
  void SetUp() override { testsupport::EnsureWidgetApp(); }

  // A started main window over the test's store.
  std::unique_ptr<frmMain> Start(ModalCloser& closer) {
    (void)closer;
    // The closer parameter is not used in the body; it makes the caller have one alive. On an
    // empty store Startup() shows the welcome as a modal dialog, and without a closer it would
    // wait for a user.
    auto main = std::make_unique<frmMain>(store);
    main->Startup(QString());
    QApplication::processEvents();
    return main;
  }

  // Delivers the event at once, without the queue. button is the one that changed and buttons are
  // those held afterwards: a move passes NoButton with the held button, a release passes its
  // button with NoButton. The position is in the widget's own coordinates.
  void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
            QPointF at) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  testsupport::ScriptedPlatform platform;
  MemorySettingsStore store;
};

// With nothing stored, the start gives a maximised window, one empty document, the Graphs window
// but not the Variables window, and the welcome, which is the About dialog.
TEST_F(MainWindowTest, FirstStartWithAnEmptyStore) {
  ModalCloser closer;
  auto main = Start(closer);
  EXPECT_TRUE(main->isMaximized());
  // The frame shows the maximised document's name after its own.
  EXPECT_EQ(main->windowTitle(), QStringLiteral("Curvix - [Document1]"));
  EXPECT_TRUE(main->IsGraphsWindowLoaded());
  EXPECT_FALSE(main->IsVariablesWindowLoaded());
  ASSERT_EQ(main->Documents().size(), 1);
  EXPECT_EQ(main->ActiveDocument()->Model().FileName(), "Document1");
  EXPECT_EQ(main->ActiveDocument()->Caption(), QStringLiteral("Document1"));
  EXPECT_EQ(closer.Titles, std::vector<QString>{QStringLiteral("About Curvix")});
  EXPECT_EQ(main->findChild<QWidget*>(QStringLiteral("frmGraphs"))->windowTitle(),
            QStringLiteral("Graphs - Document1"));
  EXPECT_EQ(store.Find("Options", "ShowWelcome"), std::optional<std::string>("False"));

  // The next start greets no more.
  ModalCloser again;
  // The first window is still open, so the flag that stops the welcome must have been stored
  // during its start and not at its close.
  frmMain second(store);
  second.Startup(QString());
  EXPECT_TRUE(again.Titles.empty());
}

TEST_F(MainWindowTest, CommandsFollowTheActiveDocument) {
  ModalCloser closer;
  auto main = Start(closer);
  // Looks the action up by its object name at each call, so it reports the state at that moment.
  auto enabled = [&](const char* name) { return main->Action(QString::fromLatin1(name))->isEnabled(); };
  // The document commands: on exactly while a document is active.
  const char* documentCommands[] = {"mnuFile_Close", "mnuFile_Save", "mnuFile_SaveAs",
                                    "mnuFile_Export", "mnuFile_PrintPreview", "mnuFile_Print",
                                    "mnuFile_PrintSetup",
                                    "mnuEdit_Copy", "mnuWindow_ArrangeIcons", "mnuWindow_Cascade",
                                    "mnuWindow_TileH", "mnuWindow_TileV"};

  for (const char* on : documentCommands) EXPECT_TRUE(enabled(on)) << on;
  const char* alwaysOn[] = {"mnuFile_New",   "mnuFile_Open",     "mnuFile_Exit", "mnuView_Graphs",
                            "mnuTools_Eval", "mnuTools_Options", "mnuHelp_About"};
  for (const char* always : alwaysOn) EXPECT_TRUE(enabled(always)) << always;

  // No document: every document command off; New and the rest stay on.
  main->Action(QStringLiteral("mnuFile_Close"))->trigger();
  // processEvents() alone does not carry out deferred deletes, so they are sent explicitly before
  // the document list is read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the window goes
  QApplication::processEvents();
  EXPECT_TRUE(main->Documents().isEmpty());
  for (const char* off : documentCommands) EXPECT_FALSE(enabled(off)) << off;
  // The graph tools need a document as well as a graph, so they go off with the document commands.
  for (const char* off : {"mnuTools_Trace", "mnuTools_Analyze", "mnuTools_Extrema",
                          "mnuTools_Intersections", "mnuTools_Integrate"}) {
    EXPECT_FALSE(enabled(off)) << off;
  }
  // Evaluate works on typed functions without any document.
  for (const char* always : alwaysOn) EXPECT_TRUE(enabled(always)) << always;

  // A new document turns them on again.
  main->Action(QStringLiteral("mnuFile_New"))->trigger();
  QApplication::processEvents();
  for (const char* on : documentCommands) EXPECT_TRUE(enabled(on)) << on;
}

TEST_F(MainWindowTest, GraphToolsFollowTheActiveDocumentsGraphs) {
  QTemporaryDir dir;
  const QString withGraph = dir.filePath(QStringLiteral("WithGraph.cvx"));
  const QString empty = dir.filePath(QStringLiteral("Empty.cvx"));
  // Without the Graphs window, which follows the active document too.
  store.SaveSetting("Graphs", "Show", "False");
  ModalCloser closer;
  auto main = Start(closer);
  ASSERT_FALSE(main->IsGraphsWindowLoaded());
  // Finishes pending window deletions first and then the events they lead to, so that the command
  // state is read after the window changes have settled.
  auto settle = [] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  };
  // Two files, one with a graph and one without, written by Save As.
  {
    frmDocument* doc = main->ActiveDocument();
    GraphProperties line = DocumentModel::NewGraphProperties();
    line.Function = "x";
    // The graph goes straight into the model, and the 1 returned is the number the next two calls
    // use. A false result from GraphsBuild is the good outcome here.
    ASSERT_EQ(doc->Model().AppendGraph(line), 1);
    ASSERT_FALSE(doc->Model().GraphsBuild(1));
    doc->Model().GraphsEval(1);
    // The answer is queued before SaveFileAs, which takes it when it asks for a file name.
    platform.SaveFileAnswers.push_back(withGraph);
    ASSERT_TRUE(main->SaveFileAs(*doc));
    main->NewFile();
    platform.SaveFileAnswers.push_back(empty);
    ASSERT_TRUE(main->SaveFileAs(*main->ActiveDocument()));
    // Each trigger closes the document active at that moment. Both have just been saved, so no
    // prompt may appear, which the empty box list below confirms.
    for (int i = 0; i < 2; ++i) main->Action(QStringLiteral("mnuFile_Close"))->trigger();
    settle();
    ASSERT_TRUE(main->Documents().isEmpty());
    ASSERT_TRUE(platform.Boxes.empty()) << platform.LastText();
  }
  EXPECT_FALSE(main->GraphCmdsOn());

  ASSERT_TRUE(main->OpenFile(withGraph));
  settle();
  EXPECT_TRUE(main->GraphCmdsOn());
  ASSERT_TRUE(main->OpenFile(empty));
  settle();
  EXPECT_EQ(main->ActiveDocument()->Caption(), QStringLiteral("Empty"));
  EXPECT_FALSE(main->GraphCmdsOn());

  // Switching through the Window menu's list.
  auto choose = [&](const QString& caption) {
    // Emitting aboutToShow stands for opening the menu without popping it up.
    QMenu* window = main->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    emit window->aboutToShow();
    for (QAction* a : window->actions()) {
      // Entries of the window list carry the windowList property, which sets them apart from the
      // fixed commands. The blank before the caption stops a name from matching the tail of a
      // longer one: "Graph" would not match "WithGraph".
      if (a->property("windowList").toBool() && a->text().endsWith(QLatin1Char(' ') + caption)) {
        a->trigger();
        QApplication::processEvents();
        return;
      }
    }
    // Reached only when no entry matched, since the loop returns after a trigger.
    ADD_FAILURE() << "no Window menu entry for " << caption.toStdString();
  };
  choose(QStringLiteral("WithGraph"));
  EXPECT_EQ(main->ActiveDocument()->Caption(), QStringLiteral("WithGraph"));
  EXPECT_TRUE(main->GraphCmdsOn());
  choose(QStringLiteral("Empty"));
  EXPECT_FALSE(main->GraphCmdsOn());

  // Closing the empty one leaves the one with a graph active.
  main->Action(QStringLiteral("mnuFile_Close"))->trigger();
  settle();
  ASSERT_EQ(main->Documents().size(), 1);
  EXPECT_TRUE(main->GraphCmdsOn());
}

// Smooth curves chosen in Tools > Options show at once in the open document.
TEST_F(MainWindowTest, OptionsOKRedrawsTheDocumentsWithTheNewLook) {
  // Built in a lambda called on the spot so that the closer dies with it. Left alive, it would
  // shut the Options dialog before the test could tick the box.
  auto main = [&] {
    ModalCloser closer;  // the first start's welcome; gone before Options opens
    return Start(closer);
  }();
  frmDocument* doc = main->ActiveDocument();
  ASSERT_NE(doc, nullptr);
  GraphProperties g = DocumentModel::NewGraphProperties();
  g.Function = "x/3+sin(x)";
  ASSERT_EQ(doc->Model().AppendGraph(g), 1);
  ASSERT_TRUE(doc->Model().GraphsEval(1));
  doc->WindowRefresh();
  // A deep copy, so that the later redraw can't change the picture kept for comparison.
  const QImage crisp = doc->Picture().copy();
  // Counts the distinct colours. Smoothing blends the curve with its background at the edges, so a
  // smooth picture has more shades than a crisp one.
  const auto colours = [](const QImage& image) {
    std::set<QRgb> found;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) found.insert(image.pixel(x, y));
    }
    return found.size();
  };
  // The dialog, answered from inside its loop: the box ticked, then OK.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->chkSmoothCurves->setChecked(true);
    dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  main->ShowOptions();
  EXPECT_TRUE(main->Options().View.SmoothCurves);
  const QImage smooth = doc->Picture().copy();
  EXPECT_NE(smooth, crisp);
  // The margin of 10 asks for a whole range of blended shades; one or two changed colours would
  // not be enough.
  EXPECT_GT(colours(smooth), colours(crisp) + 10);
}

TEST_F(MainWindowTest, TheToolsMenuOpensEachToolModallyAndTheGraphToolsNeedAGraph) {
  ModalCloser closer;
  auto main = Start(closer);
  // Triggers the command and returns the titles of the dialogs closed meanwhile. The list is
  // cleared first, so an empty result means that this command opened nothing.
  auto open = [&](const char* item) {
    closer.Titles.clear();
    main->Action(QString::fromLatin1(item))->trigger();
    QApplication::processEvents();
    return closer.Titles;
  };
  using Titles = std::vector<QString>;

  // Document1 has no graph yet: only Evaluate opens.
  EXPECT_EQ(open("mnuTools_Eval"), Titles{QStringLiteral("Evaluate")});
  for (const char* item : {"mnuTools_Trace", "mnuTools_Analyze", "mnuTools_Extrema",
                           "mnuTools_Intersections", "mnuTools_Integrate"}) {
    EXPECT_TRUE(open(item).empty()) << item;
  }

  frmDocument* doc = main->ActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->Model().AppendGraph(DocumentModel::NewGraphProperties()), 1);
  ASSERT_TRUE(doc->Model().GraphsEval(1));
  // The graph was added to the model directly and not through a window, so the command state is
  // brought up to date by hand.
  main->UpdateGraphCmds();
  EXPECT_EQ(open("mnuTools_Trace"), Titles{QStringLiteral("Trace")});
  EXPECT_EQ(open("mnuTools_Analyze"), Titles{QStringLiteral("Analyze")});
  EXPECT_EQ(open("mnuTools_Extrema"), Titles{QStringLiteral("Extrema")});
  EXPECT_EQ(open("mnuTools_Intersections"), Titles{QStringLiteral("Intersections")});
  EXPECT_EQ(open("mnuTools_Integrate"), Titles{QStringLiteral("Integrate")});

  // With no document at all, Evaluate still opens.
  main->Action(QStringLiteral("mnuFile_Close"))->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  ASSERT_TRUE(main->Documents().isEmpty());
  EXPECT_EQ(open("mnuTools_Eval"), Titles{QStringLiteral("Evaluate")});
  EXPECT_TRUE(open("mnuTools_Trace").empty());
}

// The graph tools follow the document that is active, not the last one that
// had a graph.
TEST_F(MainWindowTest, TheGraphToolsFollowTheActiveDocument) {
  ModalCloser closer;
  auto main = Start(closer);
  frmDocument* withGraph = main->ActiveDocument();
  ASSERT_NE(withGraph, nullptr);
  ASSERT_EQ(withGraph->Model().AppendGraph(DocumentModel::NewGraphProperties()), 1);
  main->UpdateGraphCmds();
  main->NewFile();
  frmDocument* empty = main->ActiveDocument();
  ASSERT_NE(empty, withGraph);
  // Reads three graph commands as one state: it returns that of Extrema after checking that
  // Intersections and Analyze agree with it.
  auto on = [&] {
    const bool extrema = main->Action(QStringLiteral("mnuTools_Extrema"))->isEnabled();
    EXPECT_EQ(main->Action(QStringLiteral("mnuTools_Intersections"))->isEnabled(), extrema);
    EXPECT_EQ(main->Action(QStringLiteral("mnuTools_Analyze"))->isEnabled(), extrema);
    return extrema;
  };
  EXPECT_FALSE(on());
  // UpdateGraphCmds() is not called after the switches, so activating a document must refresh the
  // commands by itself.
  main->ActivateDocument(withGraph);
  QApplication::processEvents();
  EXPECT_TRUE(on());
  main->ActivateDocument(empty);
  QApplication::processEvents();
  EXPECT_FALSE(on());
}

TEST_F(MainWindowTest, MenusHoldTheirItemsCaptionsAndShortcuts) {
  ModalCloser closer;
  auto main = Start(closer);
  struct Item {
    const char* Name;
    const char* Caption;
    const char* Shortcut;
  };
  // The ampersand in a caption marks its Alt key, so moving it is a change this table catches. An
  // empty shortcut is a check too: it makes an empty key sequence, which matches only an action
  // without one.
  const Item items[] = {
      {"mnuFile_New", "&New", "Ctrl+N"},       {"mnuFile_Open", "&Open...", "Ctrl+O"},
      {"mnuFile_Close", "&Close", ""},         {"mnuFile_Save", "&Save", "Ctrl+S"},
      {"mnuFile_SaveAs", "Save &As...", ""},   {"mnuFile_Export", "&Export Picture...", ""},
      {"mnuFile_PrintPreview", "Print Pre&view...", ""}, {"mnuFile_Print", "&Print", "Ctrl+P"},
      {"mnuFile_PrintSetup", "Print Set&up...", ""}, {"mnuFile_Exit", "E&xit", ""},
      {"mnuEdit_Copy", "&Copy", "Ctrl+C"},     {"mnuView_DocumentProperties", "&Properties...", ""},
      {"mnuView_Variables", "&Variables", "F3"}, {"mnuView_Graphs", "&Graphs", "F4"},
      {"mnuTools_Eval", "&Evaluate...", ""},   {"mnuTools_Trace", "&Trace...", ""},
      {"mnuTools_Analyze", "&Analyze...", ""}, {"mnuTools_Extrema", "E&xtrema...", ""},
      {"mnuTools_Intersections", "I&ntersections...", ""}, {"mnuTools_Integrate", "&Integrate...", ""},
      {"mnuTools_Options", "&Options...", ""}, {"mnuWindow_TileH", "Tile &Horizontally", ""},
      {"mnuWindow_TileV", "Tile &Vertically", ""}, {"mnuWindow_Cascade", "&Cascade", ""},
      {"mnuWindow_ArrangeIcons", "&Arrange Icons", ""}, {"mnuHelp_Topics", "Help &Topics", "F1"},
      {"mnuHelp_About", "&About...", ""},
  };
  for (const Item& item : items) {
    QAction* a = main->Action(QString::fromLatin1(item.Name));
    // Stops at a missing action by name, before the pointer is used.
    ASSERT_NE(a, nullptr) << item.Name;
    EXPECT_EQ(a->text(), QString::fromLatin1(item.Caption)) << item.Name;
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(item.Shortcut))) << item.Name;
  }
}

// The scales are 350 + 250 * k. The document starts at 600, and 24 steps of 250 bring it to 6600,
// the top. Plus at the top and Minus at the bottom, 350, change nothing. Slash and Asterisk jump
// to the two ends, and Return goes back to 600.
TEST_F(MainWindowTest, ZoomKeysWalkTheScaleSeries) {
  ModalCloser closer;
  auto main = Start(closer);
  frmDocument* doc = main->ActiveDocument();
  ASSERT_EQ(doc->Model().Scale(), 600);
  for (int k = 0; k < 24; ++k) {
    QTest::keyClick(doc, Qt::Key_Plus);
    EXPECT_EQ((doc->Model().Scale() - 350) % 250, 0);
  }
  EXPECT_EQ(doc->Model().Scale(), 6600);
  QTest::keyClick(doc, Qt::Key_Plus);
  EXPECT_EQ(doc->Model().Scale(), 6600);
  QTest::keyClick(doc, Qt::Key_Slash);
  EXPECT_EQ(doc->Model().Scale(), 350);
  QTest::keyClick(doc, Qt::Key_Minus);
  EXPECT_EQ(doc->Model().Scale(), 350);
  QTest::keyClick(doc, Qt::Key_Asterisk);
  EXPECT_EQ(doc->Model().Scale(), 6600);
  QTest::keyClick(doc, Qt::Key_Return);
  EXPECT_EQ(doc->Model().Scale(), 600);
  // Zooming is a matter of the view and does not count as a change to save.
  EXPECT_FALSE(doc->Model().FileChanged());
}

TEST_F(MainWindowTest, MoveKeysShiftTheOriginAndInsertCentres) {
  ModalCloser closer;
  auto main = Start(closer);
  frmDocument* doc = main->ActiveDocument();
  // The origin moves against the key: Left shows more of the left side, so the origin goes right
  // by 1800, and Up moves it down by the same amount. The keypad digits must undo these moves
  // exactly.
  const int32_t x0 = doc->Model().OriginX(), y0 = doc->Model().OriginY();
  QTest::keyClick(doc, Qt::Key_Left);
  EXPECT_EQ(doc->Model().OriginX(), x0 + 1800);
  QTest::keyClick(doc, Qt::Key_6, Qt::KeypadModifier);  // keypad 6: right
  EXPECT_EQ(doc->Model().OriginX(), x0);
  QTest::keyClick(doc, Qt::Key_Up);
  EXPECT_EQ(doc->Model().OriginY(), y0 + 1800);
  QTest::keyClick(doc, Qt::Key_2, Qt::KeypadModifier);  // keypad 2: down
  EXPECT_EQ(doc->Model().OriginY(), y0);
  // Moves the origin off first, so that Insert has something to put right.
  QTest::keyClick(doc, Qt::Key_Down);
  QTest::keyClick(doc, Qt::Key_Insert);
  // The size is rounded to a whole number before it is halved, and the halving drops the
  // remainder: 4681 gives 2340.
  EXPECT_EQ(doc->Model().OriginX(), static_cast<int32_t>(std::llround(doc->ScaleWidth())) / 2);
  EXPECT_EQ(doc->Model().OriginY(), static_cast<int32_t>(std::llround(doc->ScaleHeight())) / 2);
}

TEST_F(MainWindowTest, LeftDragPansAndRightDragDoesNot) {
  ModalCloser closer;
  auto main = Start(closer);
  frmDocument* doc = main->ActiveDocument();
  const int32_t x0 = doc->Model().OriginX(), y0 = doc->Model().OriginY();
  // The origin is kept in twips and the mouse moves in pixels. At 15 twips per pixel, a drag of 30
  // right and 10 up shifts the origin by 450 and -150.
  const double tpp = doc->TwipsPerPixel();

  Send(doc, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(100, 100));
  EXPECT_TRUE(doc->Model().Dragging());
  Send(doc, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(130, 90));
  EXPECT_EQ(doc->Model().OriginX(), x0 + static_cast<int32_t>(30 * tpp));
  EXPECT_EQ(doc->Model().OriginY(), y0 - static_cast<int32_t>(10 * tpp));
  Send(doc, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(130, 90));
  EXPECT_FALSE(doc->Model().Dragging());

  // The origin is read again because the left drag has moved it. A right drag of 60 pixels must
  // then leave it alone, and neither drag may mark the file as changed.
  const int32_t x1 = doc->Model().OriginX();
  Send(doc, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPointF(100, 100));
  Send(doc, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPointF(160, 100));
  EXPECT_EQ(doc->Model().OriginX(), x1);
  EXPECT_FALSE(doc->Model().FileChanged());
}

// Input that arrives while a redraw runs is read before the next redraw, which
// then shows where all of it led: held keys and drags never replay each step.
TEST_F(MainWindowTest, QueuedKeysAndDragMovesAreDrawnInOneRedraw) {
  ModalCloser closer;
  auto main = Start(closer);
  frmDocument* doc = main->ActiveDocument();
  int redraws = 0;
  // The hook is called after a redraw, so the counter shows how many of them the queued input
  // cost.
  doc->AfterRefresh = [&] { ++redraws; };
  const int32_t x0 = doc->Model().OriginX(), y0 = doc->Model().OriginY();

  for (int k = 0; k < 40; ++k) {
    // Posted events wait in the queue, unlike those of Send(), and the queue takes ownership of
    // them, hence new and no delete.
    QCoreApplication::postEvent(doc,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
  }
  QApplication::processEvents();
  // All 40 keys count, 40 * 1800 = 72000, though the picture is drawn once.
  EXPECT_EQ(doc->Model().OriginX(), x0 - 40 * 1800);
  EXPECT_EQ(redraws, 1);
  const QImage afterKeys = doc->Picture();
  // A full redraw of the same view must give the same picture, so the combined redraw may not
  // leave out or misplace anything.
  doc->WindowRefresh();  // what the view at rest looks like
  EXPECT_EQ(afterKeys, doc->Picture());

  redraws = 0;
  const double tpp = doc->TwipsPerPixel();
  const QPointF from(100, 100);
  Send(doc, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
  const int32_t x1 = doc->Model().OriginX();
  // The moves end at (30, -15) from the press. -k / 2 is an integer division, so the first move is
  // (1, 0) and the second (2, -1).
  for (int k = 1; k <= 30; ++k) {
    const QPointF at = from + QPointF(k, -k / 2);
    QCoreApplication::postEvent(doc, new QMouseEvent(QEvent::MouseMove, at, doc->mapToGlobal(at),
                                                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
  }
  QApplication::processEvents();
  // The distance is measured from the press, so the last move alone decides where the origin ends:
  // 30 and -15 pixels in twips. y0 still holds because the keys before moved sideways only.
  EXPECT_EQ(doc->Model().OriginX(), x1 + static_cast<int32_t>(30 * tpp));
  EXPECT_EQ(doc->Model().OriginY(), y0 - static_cast<int32_t>(15 * tpp));
  EXPECT_EQ(redraws, 1);
  const QImage afterDrag = doc->Picture();
  doc->WindowRefresh();
  EXPECT_EQ(afterDrag, doc->Picture());
  Send(doc, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, from + QPointF(30, -15));
}

// The picture handed to Copy, Print and Export is never one the view has
// left, even when the redraw the last key asked for has not run yet.
TEST_F(MainWindowTest, ThePictureTakenRightAfterAKeyShowsTheNewView) {
  ModalCloser closer;
  auto main = Start(closer);
  frmDocument* doc = main->ActiveDocument();
  const QImage before = doc->Picture();
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  // Sent directly and without running the event loop, so a redraw the key has queued is still
  // waiting when the picture is taken.
  QApplication::sendEvent(doc, &right);
  const QImage taken = doc->Picture();
  // Picture() has to bring itself up to date first. The comparison after WindowRefresh() then
  // shows that it gave the complete new view and not a partly shifted one.
  EXPECT_NE(taken, before);
  doc->WindowRefresh();
  EXPECT_EQ(taken, doc->Picture());
}

TEST_F(MainWindowTest, RightClickOnAnInactiveDocumentActivatesItFirst) {
  ModalCloser closer;
  auto main = Start(closer);
  frmDocument* first = main->ActiveDocument();
  main->NewFile();
  QApplication::processEvents();
  // NewFile() must have made the new document active, or the click below would prove nothing.
  ASSERT_NE(main->ActiveDocument(), first);
  QMenu* view = main->ViewMenu();
  bool activeWhenShown = false;
  // Notes the active document at the moment the menu is about to open. Checking it just at the end
  // would miss a menu shown for the wrong document and corrected later.
  QObject::connect(view, &QMenu::aboutToShow,
                   [&] { activeWhenShown = main->ActiveDocument() == first; });
  // The release opens the menu; no press is sent.
  Send(first, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPointF(20, 20));
  QApplication::processEvents();
  EXPECT_EQ(main->ActiveDocument(), first);
  EXPECT_TRUE(activeWhenShown);
  // The menu would otherwise stay open as a popup when the test ends.
  view->close();
}

TEST_F(MainWindowTest, ClosePromptNoClosesAndCancelStopsTheApplication) {
  ModalCloser closer;
  auto main = Start(closer);
  main->NewFile();
  const auto docs = main->Documents();
  ASSERT_EQ(docs.size(), 2);
  // Both documents are marked as changed, so quitting has something to ask about.
  for (frmDocument* d : docs) d->Model().SetFileChanged(true);

  // Quitting: the first prompt is answered Cancel. Everything stays open,
  // and the settings are written already.
  platform.Answers = {MsgResult::Cancel};
  // close() returns false when the window refuses to close. One box is expected although two
  // documents have changes: Cancel ends the questions.
  EXPECT_FALSE(main->close());
  ASSERT_EQ(platform.Boxes.size(), 1u);
  // rfind with position 0 tests for a prefix. The number is left open, as either document may be
  // asked about first.
  EXPECT_EQ(platform.Boxes[0].Text.rfind("Save chages to Document", 0), 0u);
  EXPECT_EQ(platform.Boxes[0].Buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Question);
  EXPECT_EQ(main->Documents().size(), 2);
  EXPECT_TRUE(store.Find("Window", "showCmd").has_value());
  EXPECT_TRUE(store.Find("Options", "ZoomStep").has_value());

  // Closing one document and answering No loses its changes and closes it.
  platform.Boxes.clear();
  platform.Answers = {MsgResult::No};
  frmDocument* second = main->Documents().last();
  EXPECT_EQ(second->Model().FileName(), "Document2");
  // The document sits inside an MDI subwindow, and closing that parent is what its close button
  // does.
  second->parentWidget()->close();
  QApplication::processEvents();
  EXPECT_EQ(platform.LastText(), "Save chages to Document2?");
  EXPECT_EQ(main->Documents().size(), 1);

  // An unchanged document closes without a question.
  platform.Boxes.clear();
  // This document was marked as changed at the top of the test. With the mark gone, nothing keeps
  // the application from closing.
  main->Documents().first()->Model().SetFileChanged(false);
  EXPECT_TRUE(main->close());
  EXPECT_TRUE(platform.Boxes.empty());
}

TEST_F(MainWindowTest, OptionsAndPlacementSurviveARestart) {
  {
    ModalCloser closer;
    auto main = Start(closer);
    // Options() gives access to the live options. The changes reach the store when the window
    // closes, and the inner block ends the first window before the second starts.
    main->Options().ConfirmDelete = false;
    main->Options().AutoMaximize = false;
    main->showNormal();
    main->setGeometry(40, 50, 500, 400);
    QApplication::processEvents();
    EXPECT_TRUE(main->close());
  }
  EXPECT_EQ(store.Find("Options", "ConfirmDelete"), std::optional<std::string>("False"));
  // showCmd is 1 for a normal window, 2 for a minimised and 3 for a maximised one.
  EXPECT_EQ(store.Find("Window", "showCmd"), std::optional<std::string>("1"));
  EXPECT_EQ(store.Find("Graphs", "Show"), std::optional<std::string>("True"));

  ModalCloser closer;
  auto main = Start(closer);
  EXPECT_FALSE(main->Options().ConfirmDelete);
  // At 15 twips per pixel, the design size comes to 4680 / 15 = 312 by 3195 / 15 = 213 pixels.
  EXPECT_FALSE(main->Options().AutoMaximize);
  EXPECT_FALSE(main->isMaximized());
  EXPECT_EQ(main->size(), QSize(500, 400));
  // With AutoMaximize off, the new document opens with the design client
  // area, 4680 x 3195 twips.
  EXPECT_EQ(main->ActiveDocument()->size(), QSize(312, 213));
  EXPECT_TRUE(closer.Titles.empty());  // no second welcome
}

// Frame corner and client size of the restored window, as saved.
RectL SavedNormalRect(const MemorySettingsStore& store) {
  // A missing key reads as -999, which no test expects, so it shows up as a failed comparison
  // instead of an exception from stoi.
  auto get = [&](const char* key) { return std::stoi(store.Find("Window", key).value_or("-999")); };
  return RectL{get("rcNormalPosition.left"), get("rcNormalPosition.top"),
               get("rcNormalPosition.right"), get("rcNormalPosition.bottom")};
}

TEST_F(MainWindowTest, RestartsKeepTheWindowInPlace) {
  // Left, top, right and bottom: the corner at (40, 50) and a size of 540 - 40 = 500 by 450 - 50 =
  // 400.
  const RectL saved{40, 50, 540, 450};
  auto save = [&](const char* showCmd) {
    store.SaveSetting("Window", "showCmd", showCmd);
    store.SaveSetting("Window", "rcNormalPosition.left", "40");
    store.SaveSetting("Window", "rcNormalPosition.top", "50");
    store.SaveSetting("Window", "rcNormalPosition.right", "540");
    store.SaveSetting("Window", "rcNormalPosition.bottom", "450");
  };
  struct Case {
    const char* What;
    const char* ShowCmd;
    bool RestoreAndMaximise;  // the user restores, then maximises again
  };
  // The third case checks that maximising again does not store the maximised size as the normal
  // one.
  for (const Case& c : {Case{"closed normal", "1", false}, Case{"closed maximised", "3", false},
                        Case{"restored, maximised again, closed", "3", true}}) {
    // Written once per case, before the four runs. Each later run starts from what the one before
    // it saved, so an error of a single pixel per restart, such as a frame width counted twice,
    // adds up and is found.
    save(c.ShowCmd);
    for (int run = 1; run <= 4; ++run) {
      ModalCloser closer;
      auto main = Start(closer);
      if (c.RestoreAndMaximise) {
        main->showNormal();
        QApplication::processEvents();
        main->showMaximized();
        QApplication::processEvents();
      }
      EXPECT_EQ(main->isMaximized(), c.ShowCmd[0] == '3') << c.What << ", run " << run;
      // A maximised window has the size of the screen, so its place is not checked here. The saved
      // rectangle below covers both states.
      if (!main->isMaximized()) {
        // Position is compared by the frame's corner and size by the client area, the same pair
        // that is stored.
        EXPECT_EQ(main->frameGeometry().topLeft(), QPoint(40, 50)) << c.What << ", run " << run;
        EXPECT_EQ(main->size(), QSize(500, 400)) << c.What << ", run " << run;
      }
      ASSERT_TRUE(main->close());
      EXPECT_EQ(SavedNormalRect(store), saved) << c.What << ", run " << run;
    }
    // Restored by the user, the window is where it was left.
    ModalCloser closer;
    // A fifth start from what the fourth close saved: the normal place must still be there behind
    // a maximised window.
    auto main = Start(closer);
    main->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(main->frameGeometry().topLeft(), QPoint(40, 50)) << c.What;
    EXPECT_EQ(main->size(), QSize(500, 400)) << c.What;
  }
}

TEST_F(MainWindowTest, AWindowOffEveryScreenComesBack) {
  // Saved on a screen to the right that is gone.
  store.SaveSetting("Window", "showCmd", "1");
  // A window of 500 by 400 whose corner is at (3000, 2000).
  store.SaveSetting("Window", "rcNormalPosition.left", "3000");
  store.SaveSetting("Window", "rcNormalPosition.top", "2000");
  store.SaveSetting("Window", "rcNormalPosition.right", "3500");
  store.SaveSetting("Window", "rcNormalPosition.bottom", "2400");
  ModalCloser closer;
  auto main = Start(closer);
  // QRect::right() and bottom() are the last pixels inside, hence the + 1 below. In an area of 800
  // by 600 at the origin, right() is 799 and the window goes to 799 + 1 - 500 = 300, and likewise
  // to 200 from the top.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // A smaller work area could not hold the window, and the expected corner would make no sense.
  ASSERT_GE(area.width(), 500);
  ASSERT_GE(area.height(), 400);
  EXPECT_EQ(main->size(), QSize(500, 400));
  // It lies wholly in the work area, as near as it can to where it was.
  EXPECT_EQ(main->frameGeometry().topLeft(), QPoint(area.right() + 1 - 500, area.bottom() + 1 - 400));
  // What is saved is the corrected place, so the next start has nothing to bring back.
  ASSERT_TRUE(main->close());
  EXPECT_EQ(SavedNormalRect(store), (RectL{area.right() + 1 - 500, area.bottom() + 1 - 400,
                                           area.right() + 1, area.bottom() + 1}));
}

TEST_F(MainWindowTest, RecentFilesFillTheFileMenuAndGoBackAtClose) {
  // Slot 3 is filled while 1 and 2 are empty. The menu closes the gap and shows the file as entry
  // 1, and closing writes it back under 1 and clears 3.
  store.SaveSetting("RecentFiles", "3", "/data/Parabola.cvx");
  ModalCloser closer;
  auto main = Start(closer);
  EXPECT_TRUE(main->Action(QStringLiteral("mnuFile_MRUD"))->isVisible());
  EXPECT_TRUE(main->Action(QStringLiteral("mnuFile_MRU1"))->isVisible());
  // The entry shows the file's name without folder and ending, after a digit that serves as its
  // Alt key.
  EXPECT_EQ(main->Action(QStringLiteral("mnuFile_MRU1"))->text(), QStringLiteral("&1 Parabola"));
  for (const char* hidden : {"mnuFile_MRU2", "mnuFile_MRU3", "mnuFile_MRU4"}) {
    EXPECT_FALSE(main->Action(QString::fromLatin1(hidden))->isVisible()) << hidden;
  }
  // Choosing an entry that is open brings it forward and changes nothing.
  main->ActiveDocument()->Model().SetFileName("/data/Parabola.cvx");
  // The document just took on this file name, so the entry counts as open. An empty box list means
  // that no error or question came up on the way.
  main->Action(QStringLiteral("mnuFile_MRU1"))->trigger();
  EXPECT_TRUE(platform.Boxes.empty());
  EXPECT_TRUE(main->close());
  EXPECT_EQ(store.Find("RecentFiles", "1"), std::optional<std::string>("/data/Parabola.cvx"));
  // The old slot is overwritten with an empty text, not removed; a missing key would give no value
  // at all.
  EXPECT_EQ(store.Find("RecentFiles", "3"), std::optional<std::string>(""));
}

// A stored minimised state is not repeated at the next start; the window opens maximised instead.
TEST_F(MainWindowTest, MinimisedAtCloseStartsMaximised) {
  store.SaveSetting("Window", "showCmd", "2");
  ModalCloser closer;
  auto main = Start(closer);
  EXPECT_TRUE(main->isMaximized());
}

}  // namespace
