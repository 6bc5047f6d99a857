// Edit > Undo and Redo as the user meets them: named for the active
// document's steps, a graph deleted in the Graphs window coming back there,
// the changed mark in the captions, and the open windows following a change
// through the document's signals alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "GraphsFixture.h"
#include "frmTrace.h"
#include "frmVariableProperties.h"
#include "frmVariables.h"
#include "view/SampleBudget.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

std::vector<QString> Lines(QListWidget& list) {
  std::vector<QString> lines;
  for (int i = 0; i < list.count(); ++i) lines.push_back(list.item(i)->text());
  return lines;
}

// Taken before a delete and after its undo, in row order, so the comparison also covers the check
// marks and not just the texts.
std::vector<Qt::CheckState> Checks(QListWidget& list) {
  std::vector<Qt::CheckState> checks;
  for (int i = 0; i < list.count(); ++i) checks.push_back(list.item(i)->checkState());
  return checks;
}

// Finds the menus and actions through the main window by object name, so a rename there has to be
// repeated here. Nothing is cached: each call asks again and gives the action's present text and
// state.
class UndoRedo : public GraphsFixture {
 protected:
  QAction& Undo() { return *main->Action(QStringLiteral("mnuEdit_Undo")); }
  QAction& Redo() { return *main->Action(QStringLiteral("mnuEdit_Redo")); }
  // A document form sits directly inside its MDI subwindow, so its parent is the frame. The cast
  // gives null for a parent of another type, hence the ASSERT_NE in the tests that use the frame.
  QMdiSubWindow* Frame(frmDocument& d) { return qobject_cast<QMdiSubWindow*>(d.parentWidget()); }
  void Activate(frmDocument& d) {
    main->findChild<QMdiArea*>(QStringLiteral("mdiArea"))->setActiveSubWindow(Frame(d));
    // Lets events posted by the switch run before a test looks at the menus.
    QApplication::processEvents();
  }
  // The Window menu's lines for the open documents.
  std::vector<QString> WindowList() {
    QMenu* window = main->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    // Sends the signal that a real opening of the menu would send, so whatever is connected to it
    // runs without a popup on the screen.
    emit window->aboutToShow();
    std::vector<QString> texts;
    for (QAction* a : window->actions()) {
      // The property tells the document lines from the menu's other actions; a separator is left
      // out even if it carries the property.
      if (a->property("windowList").toBool() && !a->isSeparator()) texts.push_back(a->text());
    }
    return texts;
  }
};

TEST_F(UndoRedo, TheEditMenuFollowsTheActiveDocumentsHistory) {
  EXPECT_EQ(Undo().shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
  // The whole list is compared, order included: Qt takes the first shortcut as the primary one.
  // The extra parentheses keep the comma between the braces from splitting the macro's arguments.
  EXPECT_EQ(Redo().shortcuts(),
            (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))}));

  frmDocument& first = NewDocument();
  EXPECT_EQ(Undo().text(), "&Undo");
  EXPECT_FALSE(Undo().isEnabled());
  EXPECT_EQ(Redo().text(), "&Redo");
  EXPECT_FALSE(Redo().isEnabled());
  GraphProperties p = DocumentModel::NewGraphProperties();
  p.Function = "sin(x)";
  ASSERT_TRUE(first.Model().AddGraph(p));
  EXPECT_EQ(Undo().text(), "&Undo Add Graph sin(x)");
  EXPECT_TRUE(Undo().isEnabled());

  frmDocument& second = NewDocument();
  EXPECT_EQ(Undo().text(), "&Undo") << "the new document has no history";
  EXPECT_FALSE(Undo().isEnabled());
  ASSERT_TRUE(second.Model().AddVariable("a", FixedDecimal::FromLong(1)) > 0);
  // Variables are counted from 1. The second document now has two steps, an add with value 1 and a
  // change to 2, so one Undo gives back 1 and leaves the add as the next step to undo.
  ASSERT_TRUE(second.Model().ChangeVariable(1, "a", FixedDecimal::FromLong(2)));
  Undo().trigger();
  EXPECT_EQ(second.Model().Variables().Item(1).Value, FixedDecimal::FromLong(1));
  EXPECT_EQ(Undo().text(), "&Undo Add Variable a");
  EXPECT_EQ(Redo().text(), "&Redo Change Variable a");
  EXPECT_TRUE(Redo().isEnabled());

  // Each document keeps its own history: the first one still has its single step to undo and
  // nothing to redo, although a step was just undone in the second.
  Activate(first);
  ASSERT_EQ(main->ActiveDocument(), &first);
  EXPECT_EQ(Undo().text(), "&Undo Add Graph sin(x)");
  EXPECT_EQ(Redo().text(), "&Redo");
  EXPECT_FALSE(Redo().isEnabled());
  Undo().trigger();
  EXPECT_EQ(first.Model().Graphs().Count(), 0);
  EXPECT_EQ(second.Model().Variables().Item(1).Value, FixedDecimal::FromLong(1)) << "only the active one";
  EXPECT_EQ(Redo().text(), "&Redo Add Graph sin(x)");

  // The undo in the first document must not have dropped the second's redo step, which takes the
  // value from 1 to 2 again.
  Activate(second);
  EXPECT_EQ(Redo().text(), "&Redo Change Variable a");
  Redo().trigger();
  EXPECT_EQ(second.Model().Variables().Item(1).Value, FixedDecimal::FromLong(2));
}

TEST_F(UndoRedo, AGraphDeletedInTheGraphsWindowComesBackThere) {
  frmDocument& doc = NewDocument();
  main->Options().ConfirmDelete = false;
  AddGraph(doc, "x");
  AddGraph(doc, "x^2", [](GraphProperties& p) { p.Visible = false; });
  AddGraph(doc, "sin(x)", [](GraphProperties& p) { p.Description = "wave"; });
  frmGraphs& g = OpenGraphs();
  g.UpdateList();
  const std::vector<QString> lines = Lines(List(g));
  ASSERT_EQ(lines, (std::vector<QString>{"x", "x^2", "sin(x) [wave]"}));
  const std::vector<Qt::CheckState> checks = Checks(List(g));
  doc.WindowRefresh();
  // A deep copy, so later drawing cannot alter the picture that is compared after the undo.
  const QImage picture = doc.Picture().copy();

  // Row 1 is the middle graph, x^2. Restoring it has to put it back between the other two;
  // appending it at the end would fail the comparison of the lines.
  List(g).setCurrentRow(1);
  Button(g, "cmdDelete").click();
  ASSERT_EQ(Lines(List(g)), (std::vector<QString>{"x", "sin(x) [wave]"}));
  EXPECT_EQ(Undo().text(), "&Undo Delete Graph x^2");

  // Read after the delete, so a higher count below can only come from a redraw made by the undo.
  const int64_t draws = doc.Model().DrawCount();
  Undo().trigger();
  EXPECT_EQ(Lines(List(g)), lines);
  EXPECT_EQ(Checks(List(g)), checks);
  EXPECT_GT(doc.Model().DrawCount(), draws);
  EXPECT_EQ(doc.Picture(), picture);
  EXPECT_FALSE(doc.Model().FileChanged());

  Redo().trigger();
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"x", "sin(x) [wave]"}));
}

// A maximised document's caption, mark and all, is folded into the main
// window's title: the title shows one mark, the document's.
TEST_F(UndoRedo, AMaximisedChangedDocumentIsMarkedOnceInTheTitle) {
  main->show();
  frmDocument& doc = NewDocument();
  QMdiSubWindow* frame = Frame(doc);
  ASSERT_NE(frame, nullptr);
  frame->showMaximized();
  QApplication::processEvents();
  GraphProperties p = DocumentModel::NewGraphProperties();
  p.Function = "x";
  ASSERT_TRUE(doc.Model().AddGraph(p));
  QApplication::processEvents();
  // windowTitle() returns the raw text with Qt's "[*]" placeholder still in it, whether or not the
  // mark is being displayed, so the marks can be counted.
  const QString title = main->windowTitle();
  EXPECT_EQ(title.count(QStringLiteral("[*]")), 1) << title.toStdString();
  EXPECT_TRUE(title.contains(QStringLiteral("Document1[*]"))) << title.toStdString();
  EXPECT_TRUE(main->isWindowModified());
  Undo().trigger();
  QApplication::processEvents();
  EXPECT_EQ(main->windowTitle().count(QStringLiteral("[*]")), 0) << main->windowTitle().toStdString();
  EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("[Document1]"))) << main->windowTitle().toStdString();
  EXPECT_FALSE(main->isWindowModified());
  // Back at normal size the document's caption leaves the title, and the main window then carries
  // a mark of its own.
  frame->showNormal();
  QApplication::processEvents();
  ASSERT_TRUE(doc.Model().AddGraph(p));
  EXPECT_EQ(main->windowTitle(), "Curvix[*]");
}

TEST_F(UndoRedo, TheChangedMarkComesWithAChangeAndGoesWithItsUndo) {
  frmDocument& doc = NewDocument();
  QMdiSubWindow* frame = Frame(doc);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(doc.windowTitle(), "Document1");
  EXPECT_EQ(frame->windowTitle(), "Document1");
  EXPECT_FALSE(frame->isWindowModified());
  EXPECT_EQ(main->windowTitle(), "Curvix");
  EXPECT_FALSE(main->isWindowModified());
  const std::vector<QString> windowList = WindowList();
  ASSERT_EQ(windowList.size(), 1u);
  // Only the end is compared, because the menu line has something in front of the name.
  EXPECT_TRUE(windowList[0].endsWith(" Document1"));

  GraphProperties p = DocumentModel::NewGraphProperties();
  p.Function = "x";
  ASSERT_TRUE(doc.Model().AddGraph(p));
  EXPECT_TRUE(frame->windowTitle().contains("[*]"));
  EXPECT_TRUE(frame->isWindowModified());
  EXPECT_TRUE(doc.isWindowModified());
  EXPECT_EQ(doc.Caption(), "Document1");
  EXPECT_EQ(main->windowTitle(), "Curvix[*]");
  EXPECT_TRUE(main->isWindowModified());
  EXPECT_EQ(WindowList(), windowList) << "the list names the document without the mark";

  Undo().trigger();
  EXPECT_EQ(doc.windowTitle(), "Document1");
  EXPECT_EQ(frame->windowTitle(), "Document1");
  EXPECT_FALSE(frame->isWindowModified());
  EXPECT_EQ(main->windowTitle(), "Curvix");
  EXPECT_FALSE(main->isWindowModified());

  // Emptied so that a box found below can only come from closing. The document is back at its
  // unchanged state and must close without a question.
  platform.Boxes.clear();
  frame->close();
  QApplication::processEvents();
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  EXPECT_TRUE(main->Documents().isEmpty());
}

// The Graphs window and Trace show the document; the test changes a value in
// Variable Properties and looks at them, never calling them. Memory is short
// first, so the graph that uses the variable is left without samples; then
// it is given back and the graph comes back.
TEST_F(UndoRedo, AValueChangedInVariablePropertiesReachesTheOpenWindows) {
  frmDocument& doc = NewDocument();
  doc.Model().AppendVariable("a", FixedDecimal::FromLong(2));
  AddGraph(doc, "a*x", [](GraphProperties& p) { p.Precision = FixedDecimal::FromLong(1); });
  AddGraph(doc, "x");
  main->UpdateGraphCmds();
  frmGraphs& g = OpenGraphs();
  g.UpdateList();
  main->Action(QStringLiteral("mnuView_Variables"))->trigger();
  frmVariables* vars = main->findChild<frmVariables*>();
  ASSERT_NE(vars, nullptr);
  Child<QListWidget>(*vars, "lstVariables").setCurrentRow(0);

  // Types the value into Variable Properties and clicks OK, from inside the
  // dialog's own loop.
  const auto changeValue = [&](const QString& value) {
    QTimer timer;
    timer.setInterval(0);
    bool ran = false;
    // The click on cmdProperties returns only when the dialog has closed, so the timer is started
    // before it and does its work from the dialog's event loop. Until that dialog is the active
    // modal widget, each tick returns and tries again; the Trace window, also modal, fails the
    // cast.
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* d = qobject_cast<frmVariableProperties*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      // Stopped before the click on OK, so the handler cannot be entered again if that click runs
      // an event loop.
      timer.stop();
      ran = true;
      Child<QLineEdit>(*d, "txtVariable1").setText(value);
      Child<QPushButton>(*d, "cmdOK").click();
      // If OK leaves the dialog open, this closes it; otherwise its loop would go on and the test
      // would hang.
      if (d->isVisible()) d->reject();
    });
    timer.start();
    Child<QPushButton>(*vars, "cmdProperties").click();
    EXPECT_TRUE(ran);
  };

  bool traced = false;
  QTimer traceTimer;
  traceTimer.setInterval(0);
  // The same scheme one level up: ShowTrace blocks, so all checks run inside Trace's loop, and
  // changeValue opens a second dialog on top of it. The locals captured by reference outlive the
  // handler's work because ShowTrace returns first.
  QObject::connect(&traceTimer, &QTimer::timeout, [&] {
    auto* t = qobject_cast<frmTrace*>(QApplication::activeModalWidget());
    if (t == nullptr) return;
    traceTimer.stop();
    traced = true;
    QLineEdit& y = Child<QLineEdit>(*t, "txtEval1");
    EXPECT_EQ(y.text(), "-20");  // a*x at x = -10

    // Set only now, after both graphs were sampled. A budget of 1 leaves no room for new samples
    // of a*x, while x does not use the variable and keeps those it has.
    doc.Model().SetSampleBudget(std::make_shared<SampleBudget>(uint64_t{1}));
    // Queued before the change, since the question is asked while changeValue is still running.
    platform.Answers = {MsgResult::Cancel};  // Out of memory: Retry or Cancel
    changeValue(QStringLiteral("3"));
    EXPECT_EQ(platform.LastText(), "Out of memory");
    EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"a*x [not sampled]", "x"}));
    EXPECT_EQ(y.text(), "Not sampled");
    // Cancel gives up the samples, not the edit: the document still counts as changed.
    EXPECT_EQ(doc.windowTitle(), "Document1[*]");
    EXPECT_TRUE(doc.isWindowModified());
    EXPECT_EQ(main->windowTitle(), "Curvix[*]");

    // Lifts the limit. The next change samples a*x again, and with a = 4 at x = -10 Trace shows
    // -40.
    doc.Model().SetSampleBudget(nullptr);
    changeValue(QStringLiteral("4"));
    EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"a*x", "x"}));
    EXPECT_EQ(y.text(), "-40");
    EXPECT_TRUE(Child<QScrollBar>(*t, "hsbTrace").isEnabled());
    t->reject();
  });
  traceTimer.start();
  main->ShowTrace();
  // Without this the test would pass even if Trace had never opened and none of the checks in the
  // handler had run.
  EXPECT_TRUE(traced);
  EXPECT_EQ(doc.Model().Variables().Item(1).Value, FixedDecimal::FromLong(4));
}

}  // namespace
