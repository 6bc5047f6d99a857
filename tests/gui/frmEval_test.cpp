// The Evaluate window: its controls, what it shows after each way of running
// the command (typed text, Enter, a list choice), the boxes it raises, what it
// keeps in the settings store between openings, and working without any
// document.
#include "frmEval.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestApp.h"
#include "RecordingSettingsStore.h"
#include "ScriptedPlatform.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "tools/EvaluateTool.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Finds a control by object name at any depth. A wrong name throws, which gtest reports as a
// failure of that test, so callers can use the reference without a null check.
template <typename W>
W& Child(const QWidget& parent, const char* name) {
  W* w = parent.findChild<W*>(QString::fromLatin1(name));
  if (w == nullptr) throw std::logic_error(std::string("no control ") + name);
  return *w;
}

// Names each parameterised case after its row instead of its number. gtest accepts only letters,
// digits and underscores in these names, and they must be unique within a suite.
template <typename T>
std::string NameOf(const testing::TestParamInfo<T>& info) {
  return info.param.name;
}

// Runs the Evaluate window against a real main window whose settings store records each write. The
// constructor makes a new document, AddGraph fills it, and Open shows the tool without blocking,
// so a test can type, click and then look at the boxes, the message boxes in platform and the
// writes in store. Several tests clear those records midway, so that the later checks see one step
// alone.
class EvalWindow : public testing::Test {
 protected:
  EvalWindow() {
    EnsureWidgetApp();
    main = std::make_unique<frmMain>(store);
    main->NewFile();
    doc = main->ActiveDocument();
    if (doc == nullptr) throw std::logic_error("no document");
  }

  // Appends, compiles and evaluates a graph through the model. AppendGraph gives 0 when it
  // refuses, and GraphsBuild gives a true value on failure; either one throws, as it means that
  // the test itself is wrong. The tests add their graphs before calling Open, so the list is
  // filled with them.
  void AddGraph(const std::string& function, const std::string& description = {}) {
    GraphProperties p = DocumentModel::NewGraphProperties();
    p.Function = function;
    p.Description = description;
    const int32_t index = doc->Model().AppendGraph(p);
    if (index == 0 || doc->Model().GraphsBuild(index)) throw std::logic_error("bad test function " + function);
    doc->Model().GraphsEval(index);
  }

  // The window shown without its own event loop, active, so that keys and
  // focus act as a user's would.
  std::unique_ptr<frmEval> Open() {
    auto tool = std::make_unique<frmEval>(*main);
    tool->show();
    tool->activateWindow();
    // Focus checks and key presses mean nothing in an inactive window, so a window that does not
    // become active stops the test here.
    if (!QTest::qWaitForWindowActive(tool.get()))
      throw std::logic_error("the window is not active");
    return tool;
  }

  // Object names tie the tests to the form: txtEval0 is the x box and txtEval1 the box for the
  // result.
  static QComboBox& Combo(frmEval& t) { return Child<QComboBox>(t, "cboFunction"); }
  static QLineEdit& X(frmEval& t) { return Child<QLineEdit>(t, "txtEval0"); }
  static QLineEdit& Y(frmEval& t) { return Child<QLineEdit>(t, "txtEval1"); }

  // Types the function into the combo as a user does, puts x into its box,
  // and presses Enter in the combo.
  static void TypeAndEnter(frmEval& t, const QString& function, const QString& x) {
    // Set before the combo is touched, because Enter at the end evaluates with whatever the x box
    // holds then.
    X(t).setText(x);
    QComboBox& combo = Combo(t);
    combo.setFocus();
    // Selecting the old text lets the first key replace it. With an empty function there is no key
    // to do so, hence the Delete below.
    combo.lineEdit()->selectAll();
    if (function.isEmpty()) {
      QTest::keyClick(&combo, Qt::Key_Delete);
    } else {
      QTest::keyClicks(&combo, function);
    }
    QTest::keyClick(&combo, Qt::Key_Return);
  }

  // The Evaluate settings written so far.
  std::vector<SettingWrite> EvaluateWrites() const {
    // Narrowed to the two texts, since the window also keeps its position in the same section and
    // other parts of the program write to the same store.
    std::vector<SettingWrite> w;
    for (const SettingWrite& s : store.Writes) {
      if (s.Section == "Evaluate" && (s.Key == "Function" || s.Key == "X")) w.push_back(s);
    }
    return w;
  }

  // Declared before main so that the store and the platform are still there while the window is
  // destroyed.
  RecordingSettingsStore store;
  ScriptedPlatform platform;
  std::unique_ptr<frmMain> main;
  frmDocument* doc = nullptr;
};

TEST_F(EvalWindow, HoldsItsControls) {
  auto t = Open();
  EXPECT_EQ(t->windowTitle(), "Evaluate");
  EXPECT_TRUE(Combo(*t).isEditable());
  EXPECT_EQ(Child<QGroupBox>(*t, "fraValues").title(), "Values");
  const std::pair<const char*, const char*> labels[] = {
      {"lblFunction", "&Function:"}, {"lblX", "&X:"}, {"lblY", "&Y:"}};
  // In the same order as labels; the loop pairs them by index.
  const QWidget* buddies[] = {&Combo(*t), &X(*t), &Y(*t)};
  for (size_t i = 0; i < 3; ++i) {
    const QLabel& label = Child<QLabel>(*t, labels[i].first);
    EXPECT_EQ(label.text(), labels[i].second);
    EXPECT_EQ(label.buddy(), buddies[i]);
  }
  EXPECT_EQ(X(*t).maxLength(), 32);
  EXPECT_EQ(Y(*t).maxLength(), 32);
  EXPECT_FALSE(X(*t).isReadOnly());
  EXPECT_TRUE(Y(*t).isReadOnly());
  // The result box takes the button colour as its background to show that it cannot be edited; the
  // x box must differ from it.
  EXPECT_EQ(Y(*t).palette().color(QPalette::Base), Y(*t).palette().color(QPalette::Button));
  EXPECT_NE(X(*t).palette().color(QPalette::Base), X(*t).palette().color(QPalette::Button));
  EXPECT_EQ(Child<QPushButton>(*t, "cmdEval").text(), "Evaluate");
  EXPECT_TRUE(Child<QPushButton>(*t, "cmdEval").isDefault());
  EXPECT_EQ(Child<QPushButton>(*t, "cmdClose").text(), "Close");

  // Alt+X moves to the x box, which selects its whole text.
  X(*t).setText("12.5");
  // The key goes to the window, and the label's mnemonic hands the focus to its buddy. The text
  // was set by code, so the selection found afterwards comes from the focus change.
  QTest::keyClick(t.get(), Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(X(*t).hasFocus());
  EXPECT_EQ(X(*t).selectedText(), "12.5");
}

TEST_F(EvalWindow, OpensWithTheStoredTextsAndTheGraphsInTheList) {
  auto t = Open();
  EXPECT_EQ(Combo(*t).currentText(), "");
  EXPECT_EQ(X(*t).text(), "0");
  EXPECT_EQ(Combo(*t).count(), 0);
  // The list and the texts are read on opening, so the first window is dropped and a new one
  // opened after the changes below.
  t.reset();

  AddGraph("x^2", "parabola");  // the list shows the function text alone
  AddGraph("1/x");
  store.SaveSetting("Evaluate", "Function", "x^2");
  store.SaveSetting("Evaluate", "X", "3");
  // Discards the two writes made just above, so that the count at the end covers the evaluation
  // alone.
  store.Writes.clear();
  t = Open();
  ASSERT_EQ(Combo(*t).count(), 2);
  EXPECT_EQ(Combo(*t).itemText(0), "x^2");
  EXPECT_EQ(Combo(*t).itemText(1), "1/x");
  EXPECT_EQ(Combo(*t).currentText(), "x^2");
  EXPECT_EQ(X(*t).text(), "3");
  // The text equals the first entry but is not a choice of it: Enter
  // evaluates it as typed text, compiling it, and only once.
  EXPECT_EQ(Combo(*t).currentIndex(), -1);
  Combo(*t).setFocus();
  QTest::keyClick(&Combo(*t), Qt::Key_Return);
  EXPECT_EQ(Y(*t).text(), "9");
  EXPECT_EQ(Combo(*t).currentIndex(), -1);
  EXPECT_EQ(t->Tool().CompileCount(), 1);
  // One evaluation writes Function and X once each. Had Enter evaluated twice, there would be four
  // writes.
  EXPECT_EQ(EvaluateWrites().size(), 2u);
}

// One row of the x box test: the text typed, the text the box shows after the evaluation, and the
// result.
struct XRow {
  const char* name;
  QString x;
  QString shownX;
  QString y;  // of x*2
};

// Joins the window fixture with the row type, so each row gets a fresh window, store and document.
class EvalXBox : public EvalWindow, public testing::WithParamInterface<XRow> {};

TEST_P(EvalXBox, ShowsTheXUsedAndSelectsIt) {
  const XRow& row = GetParam();
  auto t = Open();
  TypeAndEnter(*t, "x*2", row.x);
  EXPECT_EQ(X(*t).text(), row.shownX);
  EXPECT_EQ(Y(*t).text(), row.y);
  EXPECT_TRUE(X(*t).hasFocus());
  // The whole x stays selected, ready for the next value to be typed over it.
  EXPECT_EQ(X(*t).selectedText(), row.shownX);
  EXPECT_TRUE(platform.Boxes.empty());
  // The x is saved as it was used and shown, not as it was typed.
  EXPECT_EQ(EvaluateWrites(),
            (std::vector<SettingWrite>{{"Evaluate", "Function", "x*2"},
                                       {"Evaluate", "X", row.shownX.toStdString()}}));
}

// The second row shows that x is rounded to four decimals before it is used: 1.2346 * 2 = 2.4692,
// while 1.23456 * 2 would have come to 2.4691.
INSTANTIATE_TEST_SUITE_P(Rows, EvalXBox,
                         testing::Values(XRow{"EmptyIsZero", "", "0", "0"},
                                         XRow{"FiveDecimalsRounded", "1.23456", "1.2346", "2.4692"},
                                         XRow{"LeadingPoint", ".5", "0.5", "1"}),
                         NameOf<XRow>);

// Texts that are refused as numbers; the x box has to keep them unchanged.
struct BadXRow {
  const char* name;
  QString x;
};

class EvalBadXBox : public EvalWindow, public testing::WithParamInterface<BadXRow> {};

TEST_P(EvalBadXBox, ShowsTheErrorBoxClearsYAndSavesNothing) {
  auto t = Open();
  // A good run first, so that there is a result to clear and the empty y box below proves
  // something.
  TypeAndEnter(*t, "x", "2");
  ASSERT_EQ(Y(*t).text(), "2");
  store.Writes.clear();

  X(*t).setText(GetParam().x);
  Child<QPushButton>(*t, "cmdEval").click();
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "Type mismatch");
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Critical);
  EXPECT_EQ(platform.Boxes[0].Title, "Curvix");
  EXPECT_EQ(Y(*t).text(), "");
  EXPECT_EQ(X(*t).text(), GetParam().x);
  EXPECT_TRUE(X(*t).hasFocus());
  EXPECT_EQ(X(*t).selectedText(), GetParam().x);
  // Checks the whole store, not just the Evaluate section.
  EXPECT_TRUE(store.Writes.empty());
}

// A blank in front or a point at the end is refused, although a leading point, as in ".5", is
// accepted in the rows above.
INSTANTIATE_TEST_SUITE_P(Rows, EvalBadXBox,
                         testing::Values(BadXRow{"Letters", "abc"}, BadXRow{"BlankBefore", " 5"},
                                         BadXRow{"EndsInThePoint", "5."}),
                         NameOf<BadXRow>);

// Blanks go and capitals become small letters, both in the combo and in the setting. The sine of
// 1.5708 differs from 1 far beyond the fourth decimal, so the box shows 1.
TEST_F(EvalWindow, TypedTextIsLeftNormalised) {
  auto t = Open();
  TypeAndEnter(*t, " SIN( X ) ", "1.5708");
  EXPECT_EQ(Combo(*t).currentText(), "sin(x)");
  EXPECT_EQ(Y(*t).text(), "1");
  EXPECT_EQ(EvaluateWrites(), (std::vector<SettingWrite>{{"Evaluate", "Function", "sin(x)"},
                                                         {"Evaluate", "X", "1.5708"}}));
}

// A function without a value at x is a result, not a mistake in the input: y reads "Error", no
// message box appears and both texts are saved.
TEST_F(EvalWindow, AFailedEvaluationShowsErrorAndIsSaved) {
  auto t = Open();
  TypeAndEnter(*t, "1/x", "0");
  EXPECT_EQ(Y(*t).text(), "Error");
  EXPECT_TRUE(platform.Boxes.empty());
  EXPECT_EQ(EvaluateWrites(),
            (std::vector<SettingWrite>{{"Evaluate", "Function", "1/x"}, {"Evaluate", "X", "0"}}));
}

TEST_F(EvalWindow, ARefusedTextKeepsYSavesNothingAndGoesBackToTheCombo) {
  // Each refused text with its warning. The empty one goes through the Delete branch of
  // TypeAndEnter.
  const std::pair<QString, std::string> cases[] = {
      {"sin(x", "Illegal Function value. Check parentheses."},
      {"a*x", "Unknown identifier: a"},
      {"", "Illegal Function value. Expression expected."},
  };
  auto t = Open();
  for (const auto& [function, warning] : cases) {
    SCOPED_TRACE(function.toStdString());
    // Every round starts from a fresh result of 2, so the check that y is kept does not lean on
    // the round before.
    TypeAndEnter(*t, "x+1", "1");
    ASSERT_EQ(Y(*t).text(), "2");
    store.Writes.clear();
    platform.Boxes.clear();

    TypeAndEnter(*t, function, "3");
    ASSERT_EQ(platform.Boxes.size(), 1u);
    EXPECT_EQ(platform.Boxes[0].Text, warning);
    EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Exclamation);
    EXPECT_EQ(Y(*t).text(), "2");
    // A bad function sends the user back to the combo, whereas a bad x selects the x box. The old
    // result also stays here, while a bad x clears it.
    EXPECT_TRUE(Combo(*t).lineEdit()->hasFocus());
    EXPECT_TRUE(store.Writes.empty());
  }
}

TEST_F(EvalWindow, TheSameTextIsCompiledOnceAndTextInParenthesesEachTime) {
  auto t = Open();
  TypeAndEnter(*t, "x^2", "2");
  Child<QPushButton>(*t, "cmdEval").click();
  TypeAndEnter(*t, "x^2", "3");
  EXPECT_EQ(Y(*t).text(), "9");
  // Three evaluations, the last with another x, share one compilation: a new x alone does not
  // compile the text again.
  EXPECT_EQ(t->Tool().CompileCount(), 1);

  TypeAndEnter(*t, "(x+1)", "1");
  TypeAndEnter(*t, "(x+1)", "2");
  EXPECT_EQ(Combo(*t).currentText(), "(x+1)");
  EXPECT_EQ(Y(*t).text(), "3");
  // One from x^2 plus one for each run of the text in parentheses.
  EXPECT_EQ(t->Tool().CompileCount(), 3);
}

TEST_F(EvalWindow, AListChoiceEvaluatesThatGraphAtOnce) {
  AddGraph("x^2");
  AddGraph("1/x");
  auto t = Open();
  QComboBox& combo = Combo(*t);
  // With x at 0 the entry 1/x gives "Error", so the text in y shows that the click alone evaluated
  // it; Enter is not pressed.
  X(*t).setText("0");

  // A click on the second entry of the drop-down list.
  combo.showPopup();
  QAbstractItemView* list = combo.view();
  // The row's rectangle and the click need a list that is really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  // Item views take mouse events on their viewport, and visualRect is measured in its coordinates.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(1, 0)).center());
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_EQ(combo.currentText(), "1/x");
  EXPECT_EQ(Y(*t).text(), "Error");
  EXPECT_EQ(EvaluateWrites(),
            (std::vector<SettingWrite>{{"Evaluate", "Function", "1/x"}, {"Evaluate", "X", "0"}}));

  // The arrow keys choose too.
  X(*t).setText("3");
  combo.setFocus();
  // Up moves from entry 1 to entry 0 and evaluates at once: 3 squared is 9.
  QTest::keyClick(&combo, Qt::Key_Up);
  EXPECT_EQ(combo.currentText(), "x^2");
  EXPECT_EQ(Y(*t).text(), "9");
  EXPECT_EQ(t->Tool().CompileCount(), 0);  // the graphs' own expressions ran

  // Typing makes it typed text again: a text of its own is compiled.
  combo.setFocus();
  // Moves the cursor to the end without selecting, so "+1" is added to the text and does not
  // replace it.
  combo.lineEdit()->end(false);
  QTest::keyClicks(&combo, "+1");
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(combo.currentText(), "x^2+1");
  QTest::keyClick(&combo, Qt::Key_Return);
  EXPECT_EQ(Y(*t).text(), "10");
  // The first compilation of this window: 3 squared plus 1 is 10, and no graph holds that text.
  EXPECT_EQ(t->Tool().CompileCount(), 1);
}

TEST_F(EvalWindow, TypedTextEqualToAnEntryStaysTypedText) {
  AddGraph("x^2");
  AddGraph("x^3");
  auto t = Open();
  QComboBox& combo = Combo(*t);
  X(*t).setText("2");
  combo.setFocus();
  QTest::keyClick(&combo, Qt::Key_Down);  // the first entry, chosen
  ASSERT_EQ(combo.currentIndex(), 0);
  // The choice gives 2 squared. This 4 serves below to show that no further evaluation took place.
  ASSERT_EQ(Y(*t).text(), "4");
  combo.setFocus();
  combo.lineEdit()->selectAll();
  // Typed key by key until it matches the second entry exactly; the first entry's selection has to
  // be dropped all the same.
  QTest::keyClicks(&combo, "x^3");
  EXPECT_EQ(combo.currentIndex(), -1);
  // Leaving the combo, and Enter in it, do not turn the text into a choice.
  X(*t).setFocus();
  // A QComboBox by itself looks for a matching entry when editing ends and would select x^3 here.
  // The window has to prevent that, or leaving the box would turn typed text into a graph's
  // choice.
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(combo.currentText(), "x^3");
  EXPECT_EQ(Y(*t).text(), "4");
  combo.setFocus();
  QTest::keyClick(&combo, Qt::Key_Return);
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(Y(*t).text(), "8");
  // The choice of x^2 ran the graph's own expression, so the single compilation belongs to the
  // typed x^3.
  EXPECT_EQ(t->Tool().CompileCount(), 1);
}

TEST_F(EvalWindow, ReopeningShowsTheLastTexts) {
  auto t = Open();
  TypeAndEnter(*t, "X/4", ".5");
  Child<QPushButton>(*t, "cmdClose").click();
  EXPECT_FALSE(t->isVisible());
  // The closed window still exists while the new one is built and goes only with the assignment,
  // so the texts must have been stored before its destruction.
  t = Open();
  EXPECT_EQ(Combo(*t).currentText(), "x/4");
  EXPECT_EQ(X(*t).text(), "0.5");
  // The stored texts come back but are not evaluated on opening.
  EXPECT_EQ(Y(*t).text(), "");
}

TEST_F(EvalWindow, WorksWithoutADocument) {
  main->Action(QStringLiteral("mnuFile_Close"))->trigger();
  // A closed window is deleted through a deferred event, which processEvents does not handle when
  // called outside a running loop, so it is sent explicitly. After this, doc must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  ASSERT_EQ(main->ActiveDocument(), nullptr);

  auto t = Open();
  EXPECT_EQ(Combo(*t).count(), 0);
  // Functions of x alone need no document to compile or evaluate.
  TypeAndEnter(*t, "x^2", "3");
  EXPECT_EQ(Y(*t).text(), "9");
  store.Writes.clear();

  TypeAndEnter(*t, "a*x", "3");
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text,
            "Unknown identifier: a. Variables belong to a document, and no document is open.");
  // The same text with a document open gives an Exclamation box and keeps the old result. Without
  // one it counts as an error: y is cleared and the x box selected.
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Critical);
  EXPECT_EQ(Y(*t).text(), "");
  EXPECT_EQ(X(*t).selectedText(), "3");
  EXPECT_TRUE(store.Writes.empty());
}

// The window run as the Tools menu runs it: modally, closed by Esc.
TEST_F(EvalWindow, RunsModallyFromTheToolsMenu) {
  bool ran = false;
  QTimer timer;
  timer.setInterval(0);
  // ShowEvaluate blocks until the window closes, so the steps are queued first and run inside its
  // modal loop. A timer on the stack and captures by reference suffice, since both outlive that
  // call.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* t = qobject_cast<frmEval*>(QApplication::activeModalWidget());
    if (t == nullptr) return;
    // Stopped before typing, so that events handled meanwhile cannot run the steps a second time.
    timer.stop();
    ran = true;
    TypeAndEnter(*t, "x+1", "41");
    EXPECT_EQ(Y(*t).text(), "42");
    QTest::keyClick(t, Qt::Key_Escape);
    // If Esc did not close the window, this does, and ShowEvaluate can return instead of hanging
    // the test run.
    if (t->isVisible()) t->reject();
  });
  timer.start();
  main->ShowEvaluate();
  // Fails when no Evaluate window came up, in which case none of the checks in the timer would
  // have run.
  EXPECT_TRUE(ran);
  EXPECT_EQ(store.GetSetting("Evaluate", "X", ""), "41");
  // The position is stored as the window closes; the value depends on the desktop, so just its
  // presence is checked.
  EXPECT_NE(store.GetSetting("Evaluate", "Top", ""), "");
}

}  // namespace
