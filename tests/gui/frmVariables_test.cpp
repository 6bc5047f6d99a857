// The Variables window and the Variable Properties dialog: caption and buttons
// for the active document, adding and editing through the dialog with the OK
// checks as the user meets them, the protection of a variable a graph uses,
// delete with and without the question, the work a changed value costs, the
// View menu item, the resize rule and the window's placement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>

#include "GraphsFixture.h"
#include "frmVariableProperties.h"
#include "frmVariables.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Acts on the Variable Properties dialog from inside its modal loop; a dialog
// the script leaves open is cancelled, so a test never hangs.
class VariableScript {
 public:
  // The timer only fires once an event loop runs, so build the script before the click that opens
  // the dialog: that click blocks in the modal loop, and the loop delivers the first tick. The
  // lambda holds this, so the object has to stay in place while the timer lives.
  explicit VariableScript(std::function<void(frmVariableProperties&)> script) : script_(std::move(script)) {
    // An interval of zero ticks on each pass of the event loop, so Poll runs as soon as the dialog
    // is up.
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  // A script whose dialog never opened is still polling here.
  ~VariableScript() { timer_.stop(); }

  // Stays false when no Variable Properties dialog came up during the script's life; tests use
  // that to show that none opened.
  bool Ran = false;
  // True when the dialog was still visible after the script, as happens when OK refuses the input
  // or the script neither accepts nor cancels.
  bool LeftOpen = false;
  QString Caption;
  QString FocusedBox;  // the box with the focus when the dialog opened

 private:
  // Ticks that find no modal window, or one of another class, return with the timer running and
  // try again. The first match stops it, so one script serves one dialog.
  void Poll() {
    auto* dialog = qobject_cast<frmVariableProperties*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    // Stopped before the script runs: if the script spins the event loop, Poll must not enter it a
    // second time.
    timer_.stop();
    Ran = true;
    Caption = dialog->windowTitle();
    // Read before the script, which may move the focus.
    if (QWidget* f = dialog->focusWidget()) FocusedBox = f->objectName();
    script_(*dialog);
    // A dialog that was accepted or rejected is hidden by now. Rejecting one that is still visible
    // ends its modal loop, and the click in the test can return.
    if (dialog->isVisible()) {
      LeftOpen = true;
      dialog->reject();
    }
  }

  std::function<void(frmVariableProperties&)> script_;
  QTimer timer_;
};

// The focus checks below compare against these same object names: txtVariable0 is the name,
// txtVariable1 the value.
QLineEdit& NameBox(frmVariableProperties& d) { return Child<QLineEdit>(d, "txtVariable0"); }
QLineEdit& ValueBox(frmVariableProperties& d) { return Child<QLineEdit>(d, "txtVariable1"); }

// A nullopt leaves the box as the dialog filled it, while an empty string would clear it. The text
// is replaced as a whole, without key events.
void Type(frmVariableProperties& d, std::optional<QString> name, std::optional<QString> value) {
  if (name) NameBox(d).setText(*name);
  if (value) ValueBox(d).setText(*value);
}

// The click runs its handler before it returns, so afterwards the dialog has either closed or
// refused, and the caller can read its boxes at once.
void OK(frmVariableProperties& d) { Child<QPushButton>(d, "cmdOK").click(); }

// A snapshot of a document's two work counters. Tests take one before an action and subtract it
// from one taken after, so work done during the setup drops out.
struct Work {
  int64_t Samplings = 0;
  int64_t Redraws = 0;
  Work operator-(const Work& earlier) const {
    return {Samplings - earlier.Samplings, Redraws - earlier.Redraws};
  }
  friend bool operator==(const Work&, const Work&) = default;
  // Lets a failed EXPECT_EQ print the two counts in words.
  friend std::ostream& operator<<(std::ostream& os, const Work& w) {
    return os << "{" << w.Samplings << " samplings, " << w.Redraws << " redraws}";
  }
};

Work WorkDone(const frmDocument& doc) { return {doc.Model().SamplingCount(), doc.Model().DrawCount()}; }

std::vector<QString> Lines(QListWidget& list) {
  std::vector<QString> lines;
  for (int i = 0; i < list.count(); ++i) lines.push_back(list.item(i)->text());
  return lines;
}

class VariablesWindow : public GraphsFixture {
 protected:
  // Goes through the menu action as a user would, then looks the window up among the main window's
  // children. It throws because a reference can't report a missing window; the test framework
  // turns the exception into a failure.
  frmVariables& OpenVariables() {
    main->Action(QStringLiteral("mnuView_Variables"))->trigger();
    frmVariables* v = main->findChild<frmVariables*>();
    if (v == nullptr) throw std::logic_error("the Variables window did not open");
    return *v;
  }
  QListWidget& List(frmVariables& v) { return Child<QListWidget>(v, "lstVariables"); }
  QPushButton& Button(frmVariables& v, const char* name) { return Child<QPushButton>(v, name); }
  bool Enabled(frmVariables& v, const char* name) { return Button(v, name).isEnabled(); }
};

// ----------------------------------------------------------- list and caption --

TEST_F(VariablesWindow, CaptionAndButtonsFollowTheActiveDocument) {
  QAction* item = main->Action(QStringLiteral("mnuView_Variables"));
  EXPECT_TRUE(item->isEnabled());
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F3));
  frmVariables& v = OpenVariables();
  EXPECT_TRUE(main->IsVariablesWindowLoaded());
  EXPECT_EQ(v.windowTitle(), "Variables");
  EXPECT_FALSE(Enabled(v, "cmdAdd"));
  EXPECT_FALSE(Enabled(v, "cmdProperties"));
  EXPECT_FALSE(Enabled(v, "cmdDelete"));

  frmDocument& doc = NewDocument();
  EXPECT_EQ(v.windowTitle(), "Variables - Document1");
  EXPECT_TRUE(Enabled(v, "cmdAdd"));
  EXPECT_FALSE(Enabled(v, "cmdProperties"));
  EXPECT_FALSE(Enabled(v, "cmdDelete"));

  // These go straight into the model. The list is read only after Document1 has been left and
  // activated again.
  doc.Model().AppendVariable("k", ParseFixed("-0.25"));
  doc.Model().AppendVariable("a", ParseFixed("2"));
  NewDocument();
  EXPECT_EQ(v.windowTitle(), "Variables - Document2");
  EXPECT_TRUE(List(v).count() == 0);
  main->ActivateDocument(&doc);
  // Lets events queued by the activation run before the window is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(v.windowTitle(), "Variables - Document1");
  EXPECT_EQ(Lines(List(v)), (std::vector<QString>{"k = -0.25", "a = 2"}));
  EXPECT_EQ(List(v).currentRow(), 0);
  EXPECT_TRUE(Enabled(v, "cmdDelete"));
  // Neither appending to the model nor switching documents marks the file as changed. Later tests
  // rely on the first part: they fill the model directly and then expect the flag to come from the
  // window's commands alone.
  EXPECT_FALSE(doc.Model().FileChanged());
}

// ---------------------------------------------------------------------- add --

TEST_F(VariablesWindow, AddingAppendsTheLineSelectsItAndMarksTheDocument) {
  frmDocument& doc = NewDocument();
  doc.Model().AppendVariable("k", ParseFixed("1"));
  frmVariables& v = OpenVariables();
  VariableScript script([](frmVariableProperties& d) {
    EXPECT_EQ(NameBox(d).text(), "");
    // A new variable starts with the value 0, so only the name is missing.
    EXPECT_EQ(ValueBox(d).text(), "0");
    Type(d, "a", "2");
    OK(d);
  });
  Button(v, "cmdAdd").click();
  EXPECT_TRUE(script.Ran);
  EXPECT_FALSE(script.LeftOpen);
  EXPECT_EQ(script.Caption, "Add Variable");
  EXPECT_EQ(Lines(List(v)), (std::vector<QString>{"k = 1", "a = 2"}));
  // Rows count from 0 and model items from 1: the new line is row 1 here and Item(2) below.
  EXPECT_EQ(List(v).currentRow(), 1);
  ASSERT_EQ(doc.Model().Variables().Count(), 2);
  EXPECT_EQ(doc.Model().Variables().Item(2).DisplayName(), "a = 2");
  EXPECT_TRUE(doc.Model().FileChanged());
  EXPECT_TRUE(platform.Boxes.empty());
}

TEST_F(VariablesWindow, ANameIsStoredLowerCaseWithoutBlanks) {
  frmDocument& doc = NewDocument();
  frmVariables& v = OpenVariables();
  QString shown;
  VariableScript script([&](frmVariableProperties& d) {
    Type(d, "Rate 1", "0.5");
    OK(d);
    // The script still runs inside the modal loop, so the boxes can be read even though OK was
    // accepted.
    shown = NameBox(d).text();
  });
  Button(v, "cmdAdd").click();
  EXPECT_EQ(shown, "rate1");
  ASSERT_EQ(doc.Model().Variables().Count(), 1);
  EXPECT_EQ(doc.Model().Variables().Item(1).Name, "rate1");
  EXPECT_EQ(Lines(List(v)), std::vector<QString>{"rate1 = 0.5"});
}

// OK normalises the name box first: when a check then refuses, its box
// already shows the name as it was read, not what was typed.
TEST_F(VariablesWindow, TheNormalisedNameShowsBeforeAWarning) {
  struct Case {
    const char* typedName;
    const char* typedValue;
    const char* shownAtBox;
    // Left empty when only the number of boxes and the name shown are checked, not the wording.
    std::string message;
  };
  // The first name loses its blanks and its capital and becomes "a", which the variable appended
  // below already uses. "P I" becomes the reserved "pi", and "1 X" becomes "1x", which starts with
  // a digit. "Rate 1" becomes a good name, so it is the value that fails.
  const Case cases[] = {
      {" A ", "3", "a", "Variable already defined."},
      {"P I", "1", "pi", "Illegal Name value. Reserved identifier."},
      {"1 X", "1", "1x", "Invalid Name value. Must begin with a letter."},
      {"Rate 1", "1e3", "rate1", ""},  // the value's failure, through the error box
  };
  frmDocument& doc = NewDocument();
  doc.Model().AppendVariable("a", ParseFixed("1"));
  frmVariables& v = OpenVariables();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typedName);
    // Each case expects exactly one box, so those of the case before have to go.
    platform.Boxes.clear();
    QString atBox;
    VariableScript script([&](frmVariableProperties& d) {
      // Captures the name box at the moment the message is raised, which is what the user sees
      // behind it. Reading it after OK would not prove the order.
      platform.OnMessage = [&](const MessageRequest&) { atBox = NameBox(d).text(); };
      Type(d, QString::fromLatin1(c.typedName), QString::fromLatin1(c.typedValue));
      OK(d);
      // The handler refers to this dialog and must not outlive it; a later message would otherwise
      // read a dialog that is gone.
      platform.OnMessage = nullptr;
    });
    Button(v, "cmdAdd").click();
    EXPECT_TRUE(script.LeftOpen);
    // An assert, because the next check indexes the first box.
    ASSERT_EQ(platform.Boxes.size(), 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(platform.Boxes[0].Text, c.message);
    }
    EXPECT_EQ(atBox.toStdString(), c.shownAtBox);
  }
  EXPECT_EQ(doc.Model().Variables().Count(), 1);
}

// The dialog was 193 pixels wide, and a title bar cut its caption to
// "Varia... erties": it is as wide as the caption in a bold title font plus
// the room of a window icon and three title-bar buttons (24 pixels each).
TEST_F(VariablesWindow, TheDialogIsWideEnoughForItsWholeCaption) {
  frmDocument& doc = NewDocument();
  doc.Model().AppendVariable("a", ParseFixed("1"));
  frmVariables& v = OpenVariables();
  List(v).setCurrentRow(0);
  int width = 0;
  QString caption;
  // Only measures; the script object then cancels the dialog it finds still open.
  VariableScript script([&](frmVariableProperties& d) {
    width = d.frameGeometry().width();
    caption = d.windowTitle();
  });
  Button(v, "cmdProperties").click();
  // Stops here on another caption, since the width below is worked out from this text.
  ASSERT_EQ(caption, "Variable Properties");
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  // The icon and the three buttons take 4 * 24 = 96 pixels on top of the text.
  EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(caption) + 4 * 24);
}

TEST_F(VariablesWindow, CancelledOrRefusedAddsLeaveTheDocumentAlone) {
  frmDocument& doc = NewDocument();
  doc.Model().AppendVariable("a", ParseFixed("1"));
  frmVariables& v = OpenVariables();
  {
    VariableScript script([](frmVariableProperties& d) {
      Type(d, "A", "3");  // a is taken, whatever the letter case
      OK(d);
    });
    Button(v, "cmdAdd").click();
    EXPECT_TRUE(script.LeftOpen);
  }
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Variable already defined."});
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Exclamation);
  {
    VariableScript script([](frmVariableProperties& d) {
      Type(d, "b", "1e3");  // not a number text
      OK(d);
    });
    Button(v, "cmdAdd").click();
    EXPECT_TRUE(script.LeftOpen);
  }
  // The box of the first attempt is still in the list, so the second refusal is at index 1. A bad
  // value shows the Critical icon, a taken name the Exclamation one.
  ASSERT_EQ(platform.Boxes.size(), 2u);
  EXPECT_EQ(platform.Boxes[1].Icon, MsgIcon::Critical);
  EXPECT_EQ(platform.Boxes[1].Buttons, MsgButtons::OKOnly);
  EXPECT_EQ(doc.Model().Variables().Count(), 1);
  EXPECT_EQ(Lines(List(v)), std::vector<QString>{"a = 1"});
  EXPECT_FALSE(doc.Model().FileChanged());
}

// --------------------------------------------------------------- properties --

TEST_F(VariablesWindow, EditingOpensOnTheValueAndDuplicateNamesAreRefused) {
  frmDocument& doc = NewDocument();
  doc.Model().AppendVariable("a", ParseFixed("1"));
  doc.Model().AppendVariable("b", ParseFixed("2"));
  frmVariables& v = OpenVariables();
  List(v).setCurrentRow(1);
  QString selected;
  VariableScript script([&](frmVariableProperties& d) {
    // The old value is selected as a whole, so the first key typed replaces it.
    selected = ValueBox(d).selectedText();
    Type(d, "a", std::nullopt);
    OK(d);
  });
  // Return in the list opens the same dialog as the Properties button.
  QTest::keyClick(&List(v), Qt::Key_Return);
  EXPECT_TRUE(script.Ran);
  EXPECT_EQ(script.Caption, "Variable Properties");
  EXPECT_EQ(script.FocusedBox, "txtVariable1");
  EXPECT_EQ(selected, "2");
  EXPECT_TRUE(script.LeftOpen);
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Variable already defined."});
  EXPECT_EQ(doc.Model().Variables().Item(2).Name, "b");
  EXPECT_FALSE(doc.Model().FileChanged());
}

TEST_F(VariablesWindow, RenameOfAVariableInUseIsRefusedThenOKOnlyUpdatesTheValue) {
  frmDocument& doc = NewDocument();
  doc.Model().AppendVariable("a", ParseFixed("1"));
  AddGraph(doc, "a*x");
  // No row is set here: the test counts on the window opening with its first line selected.
  frmVariables& v = OpenVariables();
  const Work before = WorkDone(doc);
  QString nameAfter;
  QString focusAfter;
  VariableScript script([&](frmVariableProperties& d) {
    // The first OK is refused because of the new name, and the dialog puts "a" back and moves to
    // the value box. The typed 5 stays, so the second OK has only a value to change and goes
    // through.
    Type(d, "b", "5");
    OK(d);
    nameAfter = NameBox(d).text();
    focusAfter = d.focusWidget() != nullptr ? d.focusWidget()->objectName() : QString();
    // Leaves just this lambda when it fails, which keeps the second OK from clicking in a closed
    // dialog.
    ASSERT_TRUE(d.isVisible());
    OK(d);
  });
  Button(v, "cmdProperties").click();
  EXPECT_FALSE(script.LeftOpen);
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Can't rename variable. Variable is in use."});
  EXPECT_EQ(nameAfter, "a");
  EXPECT_EQ(focusAfter, "txtVariable1");
  EXPECT_EQ(Lines(List(v)), std::vector<QString>{"a = 5"});
  EXPECT_EQ(doc.Model().Variables().Item(1).DisplayName(), "a = 5");
  EXPECT_TRUE(doc.Model().FileChanged());
  // One graph uses the variable, hence one sampling and one redraw. The refused rename adds
  // nothing to either count.
  EXPECT_EQ(WorkDone(doc) - before, (Work{1, 1}));
}

TEST_F(VariablesWindow, ANewValueResamplesOnlyTheGraphsThatUseIt) {
  frmDocument& doc = NewDocument();
  doc.Model().AppendVariable("a", ParseFixed("1"));
  doc.Model().AppendVariable("k", ParseFixed("2"));
  AddGraph(doc, "a*x");
  AddGraph(doc, "sin(x)");
  AddGraph(doc, "x+a^2");
  frmVariables& v = OpenVariables();

  // Taken after the graphs were added, so their own first sampling isn't counted.
  Work before = WorkDone(doc);
  {
    VariableScript script([](frmVariableProperties& d) {
      Type(d, std::nullopt, "3");
      OK(d);
    });
    List(v).setCurrentRow(0);
    Button(v, "cmdProperties").click();
  }
  // a*x and x+a^2 read the changed variable, sin(x) doesn't: two samplings. The redraw is shared,
  // not one for each graph.
  EXPECT_EQ(WorkDone(doc) - before, (Work{2, 1})) << "graphs 1 and 3, one redraw";
  FixedDecimal x, y;
  // Starts at 1 so that the 0 expected below must have been written by the trace call.
  int32_t status = 1;
  doc.Model().GraphsTraceXY(1, 1, x, y, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(y, x * ParseFixed("3")) << "graph 1 reads the new value";

  // A variable no graph uses: the document changes, nothing is resampled or drawn.
  doc.Model().SetFileChanged(false);
  before = WorkDone(doc);
  {
    VariableScript script([](frmVariableProperties& d) {
      Type(d, std::nullopt, "7");
      OK(d);
    });
    List(v).setCurrentRow(1);
    Button(v, "cmdProperties").click();
  }
  EXPECT_EQ(WorkDone(doc) - before, (Work{0, 0}));
  EXPECT_TRUE(doc.Model().FileChanged());
  EXPECT_EQ(Lines(List(v)), (std::vector<QString>{"a = 3", "k = 7"}));

  // OK with nothing changed: nothing at all.
  doc.Model().SetFileChanged(false);
  before = WorkDone(doc);
  {
    // Both boxes go back as the dialog filled them, so OK accepts but finds no difference to
    // store.
    VariableScript script([](frmVariableProperties& d) { OK(d); });
    List(v).setCurrentRow(0);
    Button(v, "cmdProperties").click();
  }
  EXPECT_EQ(WorkDone(doc) - before, (Work{0, 0}));
  EXPECT_FALSE(doc.Model().FileChanged());
}

// ------------------------------------------------------------------- delete --

TEST_F(VariablesWindow, AVariableInUseIsNotDeletedEvenWithoutConfirmDelete) {
  frmDocument& doc = NewDocument();
  doc.Model().AppendVariable("a", ParseFixed("1"));
  AddGraph(doc, "x*a");
  frmVariables& v = OpenVariables();
  // Both settings give the same single message, so the check for use comes before the question,
  // and turning the question off doesn't skip it.
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    main->Options().ConfirmDelete = confirm;
    platform.Boxes.clear();
    QTest::keyClick(&List(v), Qt::Key_Delete);
    ASSERT_EQ(platform.Texts(), std::vector<std::string>{"Can't delete variable. Variable is in use."});
    EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Exclamation);
    EXPECT_EQ(platform.Boxes[0].Title, "Curvix");
    EXPECT_EQ(doc.Model().Variables().Count(), 1);
    EXPECT_EQ(Lines(List(v)), std::vector<QString>{"a = 1"});
    EXPECT_FALSE(doc.Model().FileChanged());
  }
}

TEST_F(VariablesWindow, DeleteAsksThenSelectsTheLineThatTakesThePlace) {
  frmDocument& doc = NewDocument();
  for (const char* n : {"a", "b", "c"}) doc.Model().AppendVariable(n, ParseFixed("1"));
  frmVariables& v = OpenVariables();
  QListWidget& list = List(v);
  list.setCurrentRow(2);
  // Used up in order: No answers the first delete, Yes the second.
  platform.Answers = {MsgResult::No, MsgResult::Yes};
  Button(v, "cmdDelete").click();
  ASSERT_EQ(platform.Texts(), std::vector<std::string>{"Are you sure you want to delete this variable?"});
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Question);
  EXPECT_EQ(platform.Boxes[0].Buttons, MsgButtons::YesNo);
  EXPECT_EQ(doc.Model().Variables().Count(), 3) << "No keeps the variable";
  EXPECT_FALSE(doc.Model().FileChanged());

  Button(v, "cmdDelete").click();
  EXPECT_EQ(Lines(list), (std::vector<QString>{"a = 1", "b = 1"}));
  // Row 2 was deleted and no longer exists, so the selection falls back to row 1.
  EXPECT_EQ(list.currentRow(), 1) << "the last line went: the one above";
  EXPECT_TRUE(doc.Model().FileChanged());

  main->Options().ConfirmDelete = false;
  const Work before = WorkDone(doc);
  list.setCurrentRow(0);
  Button(v, "cmdDelete").click();
  // Here a line follows the deleted one: "b" moves up into row 0 and is selected there.
  EXPECT_EQ(Lines(list), std::vector<QString>{"b = 1"});
  EXPECT_EQ(list.currentRow(), 0);
  Button(v, "cmdDelete").click();
  // The two are the questions from before the option was turned off.
  EXPECT_EQ(platform.Boxes.size(), 2u) << "nothing asked without ConfirmDelete";
  EXPECT_EQ(doc.Model().Variables().Count(), 0);
  EXPECT_FALSE(Enabled(v, "cmdProperties"));
  EXPECT_FALSE(Enabled(v, "cmdDelete"));
  EXPECT_TRUE(Enabled(v, "cmdAdd"));
  // No graph was added, so removing variables costs no sampling and no redraw.
  EXPECT_EQ(WorkDone(doc) - before, (Work{0, 0}));
}

// -------------------------------------------------- what the user sees --

// A click on the empty part of the list clears the highlight; no command may
// then act on the line that stayed current behind it, not even without the
// delete question.
TEST_F(VariablesWindow, WithNoLineSeenSelectedTheCommandsDoNothing) {
  frmDocument& doc = NewDocument();
  main->Options().ConfirmDelete = false;
  frmVariables& v = OpenVariables();
  // The model is emptied and refilled for each command, so a command that wrongly acts can't spoil
  // the next case.
  for (const LineCommand& a : LineCommands()) {
    SCOPED_TRACE(a.name);
    while (doc.Model().Variables().Count() > 0) doc.Model().DeleteVariable(1);
    doc.Model().AppendVariable("a", ParseFixed("1"));
    doc.Model().AppendVariable("b", ParseFixed("2"));
    // The model was changed behind the window's back, so the list must be rebuilt before a row can
    // be chosen.
    v.UpdateList();
    doc.Model().SetFileChanged(false);
    List(v).setCurrentRow(1);
    ClickBelowTheLines(List(v));
    ASSERT_TRUE(List(v).selectedItems().isEmpty());
    ASSERT_EQ(List(v).currentRow(), 1) << "a current row stays behind the cleared highlight";
    // No dialog should open. If one did, this would cancel it and Ran would tell.
    VariableScript script([](frmVariableProperties& d) { d.reject(); });
    a.act(v, List(v));
    // Gives the script's timer and any posted events a chance to run before the checks that
    // nothing happened.
    QCoreApplication::processEvents();
    EXPECT_FALSE(script.Ran);
    EXPECT_EQ(Lines(List(v)), (std::vector<QString>{"a = 1", "b = 2"}));
    EXPECT_EQ(doc.Model().Variables().Count(), 2);
    EXPECT_TRUE(platform.Boxes.empty());
    EXPECT_FALSE(doc.Model().FileChanged());
  }
  // A line clicked again is acted on.
  const QRect line = List(v).visualItemRect(List(v).item(1));
  // Mouse events of an item view go to its viewport, and the line's rectangle is in viewport
  // coordinates.
  QTest::mouseClick(List(v).viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
  Button(v, "cmdDelete").click();
  EXPECT_EQ(Lines(List(v)), std::vector<QString>{"a = 1"});
}

// Whatever a command shows, a dialog or a box, the Variables window and its
// list have the keys again once it closed, though the window manager gave
// them to the main window: the next arrow moves in the list.
TEST_F(VariablesWindow, TheFocusComesBackToTheListAfterEveryDialogAndBox) {
  frmDocument& doc = NewDocument();
  // Row 0 is "k", which the graph uses, and row 1 is "a", which stays free: the delete cases below
  // need one of each.
  doc.Model().AppendVariable("k", ParseFixed("1"));
  AddGraph(doc, "k*x");
  doc.Model().AppendVariable("a", ParseFixed("1"));
  main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  frmVariables& v = OpenVariables();
  // Plays the window manager: the main window takes the activation while a box is up, so the
  // Variables window has to win it back.
  platform.OnMessage = [this](const MessageRequest&) { MainTakesActivation(); };
  // The cases share one document and build on each other. The first adds "b" at the end, the third
  // sets k to 3, the fourth is refused, the fifth keeps "a" and the last removes it, which leaves
  // "k = 3" and "b = 2". An empty dialog function means that the command opens no dialog.
  const struct {
    const char* name;
    const char* button;
    int row;
    std::function<void(frmVariableProperties&)> dialog;
    std::deque<MsgResult> answers;
  } cases[] = {
      {"Add, OK", "cmdAdd", 0, [](frmVariableProperties& d) { Type(d, "b", "2"); OK(d); }, {}},
      {"Add, Cancel", "cmdAdd", 0, [](frmVariableProperties& d) { d.reject(); }, {}},
      {"Properties, OK", "cmdProperties", 0, [](frmVariableProperties& d) { Type(d, {}, "3"); OK(d); }, {}},
      {"Delete, in use", "cmdDelete", 0, {}, {}},
      {"Delete, No", "cmdDelete", 1, {}, {MsgResult::No}},
      {"Delete, Yes", "cmdDelete", 1, {}, {MsgResult::Yes}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left the activation elsewhere, so each one starts from an active
    // Variables window.
    ASSERT_TRUE(MakeActive(v));
    List(v).setCurrentRow(c.row);
    Button(v, c.button).setFocus();  // as a click on the button leaves it
    platform.Answers = c.answers;
    VariableScript script([&](frmVariableProperties& d) {
      MainTakesActivationWhenClosed(d);
      c.dialog(d);
    });
    Button(v, c.button).click();
    // The function converts to true only where a script was given, so the delete cases also prove
    // that no dialog came up.
    EXPECT_EQ(script.Ran, static_cast<bool>(c.dialog));
    EXPECT_TRUE(ActiveWithFocusOn(v, List(v)))
        << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
  }
  // The boxes are not cleared between cases, so this is the whole sequence: one refusal and two
  // questions.
  EXPECT_EQ(platform.Texts(), (std::vector<std::string>{"Can't delete variable. Variable is in use.",
                                                        "Are you sure you want to delete this variable?",
                                                        "Are you sure you want to delete this variable?"}));
  EXPECT_EQ(Lines(List(v)), (std::vector<QString>{"k = 3", "b = 2"}));
  // The keys move in the list.
  List(v).setCurrentRow(0);
  // Sent to whichever widget has the focus, not to the list by name, so the row moves only if the
  // list really holds the keys.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(List(v).currentRow(), 1);
}

// ------------------------------------------------------- layout and placement --

TEST_F(VariablesWindow, WideningMovesTheButtonsAndShrinkingKeepsTheLayout) {
  NewDocument();
  frmVariables& v = OpenVariables();
  // The layout counts in twips, 15 to a pixel at 96 DPI; at another density the pixel numbers
  // below would not hold.
  if (v.logicalDpiX() != 96 || v.logicalDpiY() != 96) GTEST_SKIP() << "layout numbers are for 96 DPI";
  QListWidget& list = List(v);
  QPushButton& del = Button(v, "cmdDelete");
  EXPECT_EQ(v.size(), QSize(353, 161));
  v.resize(600, 300);  // 9000 x 4500 twips
  QCoreApplication::processEvents();
  EXPECT_EQ(del.pos(), QPoint(519, 72));  // (9000 - 1215) / 15; 1080 twips
  EXPECT_EQ(list.size(), QSize(503, 284));
  v.resize(150, 80);  // below both limits
  QCoreApplication::processEvents();
  // The button stays where the last larger size put it, well past the 150 pixels asked for,
  // instead of being squeezed in.
  EXPECT_EQ(del.x(), 519);
  EXPECT_EQ(list.size(), QSize(503, 284));
}

TEST_F(VariablesWindow, OpensOffsetFromTheCentreAndWritesItsRectangleAtClose) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen->logicalDotsPerInchX() != 96 || screen->logicalDotsPerInchY() != 96) {
    GTEST_SKIP() << "the numbers are for 96 DPI";
  }
  // 5295 and 2415 twips are the window's 353 x 161 pixels times 15. On a screen 1920 pixels wide,
  // left is (28800 - 5295) / 15 = 1567, halved to 783, plus 30 = 813.
  const QRect s = screen->geometry();
  frmVariables& v = OpenVariables();
  // 30 pixels right of and below the centred position.
  EXPECT_EQ(v.geometry(), QRect((s.width() * 15 - 5295) / 15 / 2 + 30,
                                (s.height() * 15 - 2415) / 15 / 2 + 30, 353, 161));
  store.Writes.clear();
  v.move(40, 50);
  QCoreApplication::processEvents();
  // Read back instead of assuming 40, 50, since the window manager may have the last word on the
  // position.
  const QRect now = v.geometry();
  v.close();
  EXPECT_FALSE(main->IsVariablesWindowLoaded());
  // Right and bottom are stored as left + width and top + height, one more than QRect::right() and
  // bottom() would give. The order of the four writes is checked as well.
  EXPECT_EQ(store.Writes,
            (std::vector<SettingWrite>{
                {"Variables", "rcNormalPosition.left", std::to_string(now.left())},
                {"Variables", "rcNormalPosition.top", std::to_string(now.top())},
                {"Variables", "rcNormalPosition.right", std::to_string(now.left() + now.width())},
                {"Variables", "rcNormalPosition.bottom", std::to_string(now.top() + now.height())}}));
  // Deferred deletions are not run by a plain call on the posted events, so they are asked for by
  // type. The reference v must not be used from here on.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(main->findChild<frmVariables*>(), nullptr) << "a closed window is destroyed";

  // Without SaveWindowsPos: 450 twips from the centre, nothing read or written.
  main->Options().SaveWindowsPos = false;
  store.Writes.clear();
  frmVariables& again = OpenVariables();
  // The same place as before, worked out in twips: 450 / 15 is the 30 pixels from above.
  EXPECT_EQ(again.geometry().topLeft(), QPoint(((s.width() * 15 - 5295) / 2 + 450) / 15,
                                               ((s.height() * 15 - 2415) / 2 + 450) / 15));
  again.close();
  EXPECT_TRUE(store.Writes.empty());
}

}  // namespace

namespace {

TEST_F(VariablesWindow, ReopensAtStartUpWhenItWasOpenAtTheLastClose) {
  store.SaveSetting("Options", "ShowWelcome", "False");
  // The stored flag that makes Startup open the window again, without the menu item being used.
  store.SaveSetting("Variables", "Show", "True");
  main->Startup(QString());
  QApplication::processEvents();
  auto* v = main->findChild<frmVariables*>();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(main->IsVariablesWindowLoaded());
  // Startup with an empty string also leaves a new document active, and the window follows it.
  EXPECT_EQ(v->windowTitle(), "Variables - Document1");

  EXPECT_TRUE(main->close());
  // The flag is still True although the window closes along with the main one, so the next start
  // opens it again.
  EXPECT_EQ(store.Find("Variables", "Show"), std::optional<std::string>("True"));
  EXPECT_FALSE(main->IsVariablesWindowLoaded()) << "closing the main window closes it";
}

}  // namespace
