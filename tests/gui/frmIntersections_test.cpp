// The Intersections window: its two function boxes (the graphs, or typed
// functions compiled with the document's variables), a typed text the
// compiler refuses (the warning, the fault selected), the order of the checks,
// the meeting points it lists, the jump limit taken from the graphs or a new
// graph's, Copy and Copy sel, its own settings section, and Cancel.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "IntervalToolFixture.h"
#include "frmIntersections.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

using Lines = std::vector<QString>;

const Lines kSinAndFifth{"x = -2.5958, y = -0.5191", "x = 0, y = 0", "x = 2.5958, y = 0.5191"};

class IntersectionsWindow : public IntervalToolFixture<frmIntersections> {
 protected:
  QComboBox& First() { return Child<QComboBox>(*tool, "cboFunction0"); }
  QComboBox& Second() { return Child<QComboBox>(*tool, "cboFunction1"); }
  QListWidget& List() { return Child<QListWidget>(*tool, "lstResults"); }
  Lines Shown() {
    Lines lines;
    for (int i = 0; i < List().count(); ++i) lines.push_back(List().item(i)->text());
    return lines;
  }
  void Find() { Button("cmdFind").click(); }
  // Types into the box as a user does: the old text selected and replaced.
  static void Type(QComboBox& box, const QString& text) {
    box.lineEdit()->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(box.lineEdit(), Qt::Key_Delete);
    } else {
      QTest::keyClicks(box.lineEdit(), text);
    }
  }
  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(IntersectionsWindow, OpensWithTheFirstTwoGraphsInEditableBoxes) {
  DocumentWith({"sin(x)", "x/5", "x^2"});
  Open();
  EXPECT_EQ(tool->windowTitle(), "Intersections");
  for (QComboBox* box : {&First(), &Second()}) {
    EXPECT_TRUE(box->isEditable());
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), "x^2");
  }
  EXPECT_EQ(First().currentText(), "sin(x)");
  EXPECT_EQ(Second().currentText(), "x/5");
  EXPECT_EQ(Child<QLabel>(*tool, "lblFunction0").text(), "Function &1:");
  EXPECT_EQ(Child<QLabel>(*tool, "lblFunction1").buddy(), &Second());
  EXPECT_EQ(Box(0).text(), "-10");
  EXPECT_TRUE(Button("cmdFind").isDefault());
  EXPECT_FALSE(Button("cmdCopy").isEnabled());
  EXPECT_FALSE(Button("cmdCopySel").isEnabled());

  // Alt+2 goes to the second box.
  tool->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(tool.get()));
  QTest::keyClick(tool.get(), Qt::Key_2, Qt::AltModifier);
  EXPECT_TRUE(Second().hasFocus());

  // With one graph the second box is empty, waiting for a typed function.
  tool.reset();
  DocumentWith({"sin(x)"});
  Open();
  EXPECT_EQ(First().currentText(), "sin(x)");
  EXPECT_EQ(Second().currentText(), "");
}

TEST_F(IntersectionsWindow, ListsWhereTwoGraphsMeet) {
  DocumentWith({"sin(x)", "x/5"});
  Open();
  Find();
  EXPECT_EQ(Shown(), kSinAndFifth);
  EXPECT_TRUE(Button("cmdCopy").isEnabled());
  EXPECT_TRUE(platform.Boxes.empty());

  // Parallel lines never meet.
  tool.reset();
  DocumentWith({"x", "x+1"});
  Open();
  Find();
  EXPECT_EQ(Shown(), (Lines{"No intersections found"}));
}

// A typed function is compiled with the document's variables; a graph can be
// chosen again from the list, and typing a graph's function is choosing it.
TEST_F(IntersectionsWindow, TypedFunctionsUseTheDocumentsVariables) {
  frmDocument& doc = DocumentWith({"sin(x)"});
  doc.Model().AppendVariable("k", FixedDecimal::FromLong(5));
  Open();
  Type(Second(), "x/k");
  Find();
  EXPECT_EQ(Shown(), kSinAndFifth);
  EXPECT_TRUE(platform.Boxes.empty());

  // The same function typed with blanks and capitals is the text compiled.
  Type(Second(), "X / K");
  Find();
  EXPECT_EQ(Shown(), kSinAndFifth);
}

// The refusal Evaluate shows for typed text, then the box has the focus and
// the fault is selected; nothing runs and nothing is kept.
TEST_F(IntersectionsWindow, ARefusedFunctionShowsTheWarningAndSelectsTheFault) {
  struct Case {
    const char* name;
    bool second;
    QString typed;
    std::string message;
    QString shown;     // the box's text afterwards
    QString selected;  // the part selected
  };
  const Case cases[] = {
      {"UnknownName", true, "x/q2+1", "Unknown identifier: q2", "x/q2+1", "q2"},
      {"Parenthesis", false, "sin(x", "Illegal Function value. Check parentheses.", "sin(x", "("},
      {"MissingOperand", true, "x*", "Expression expected: *", "x*", "*"},
      {"Empty", false, "  ", "Illegal Function value. Expression expected.", "", ""},
  };
  for (const Case& c : cases) {
    DocumentWith({"sin(x)", "x/5"});
    Open();
    tool->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tool.get()));
    QComboBox& box = c.second ? Second() : First();
    Type(box, c.typed);
    SetPrecision("5", "-5", "0.05");  // the functions are read before the boxes
    platform.Boxes.clear();
    Find();
    ASSERT_EQ(platform.Boxes.size(), 1u) << c.name;
    EXPECT_EQ(platform.Boxes[0].Text, c.message) << c.name;
    EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Exclamation) << c.name;
    EXPECT_EQ(QApplication::focusWidget(), &box) << c.name;
    EXPECT_EQ(box.currentText(), c.shown) << c.name;
    EXPECT_EQ(box.lineEdit()->selectedText(), c.selected) << c.name;
    EXPECT_EQ(List().count(), 0) << c.name;
    EXPECT_TRUE(WritesTo("Intersections").empty()) << c.name;
    tool.reset();
  }
}

TEST_F(IntersectionsWindow, TheBoxesAreCheckedAfterTheFunctions) {
  DocumentWith({"sin(x)", "x/5"});
  Open();
  SetPrecision("5", "-5", "0.05");
  Find();
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "Invalid Min or Max value. Max must be greater than Min.");
  EXPECT_EQ(FocusName(), "txtGraph0");
  EXPECT_TRUE(WholeTextSelected());
  platform.Boxes.clear();
  SetSteps("-5", "5", "0");
  Find();
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "Invalid Steps value. Must be between 1 and 10000.");
  EXPECT_EQ(FocusName(), "txtGraph3");
}

// int(x) steps by 1 at 1, where it crosses 0.5: a meeting point while the
// jump limit is above 1, a jump passed over once it is 1. The limit is the
// smaller of the two graphs' Max gaps; a typed function brings a new graph's.
TEST_F(IntersectionsWindow, TheJumpLimitIsTheSmallerMaxGap) {
  struct Case {
    const char* name;
    int32_t stepGap;           // int(x)'s Max gap
    int32_t halfGap;           // the graph 0.5's, or 0 to type 0.5
    Lines lines;
  };
  const Case cases[] = {
      {"BothGraphsLarge", 75, 75, {"x = 1, y = 1"}},
      {"SecondGraphSmall", 75, 1, {"No intersections found"}},
      {"FirstGraphSmall", 1, 75, {"No intersections found"}},
      {"TypedBringsANewGraphs", 75, 0, {"x = 1, y = 1"}},
      {"TypedWithASmallGraph", 1, 0, {"No intersections found"}},
  };
  for (const Case& c : cases) {
    frmDocument& doc = NewDocument();
    AddGraph(doc, "int(x)", [&](GraphProperties& p) { p.MaxGap = c.stepGap; });
    if (c.halfGap > 0) AddGraph(doc, "0.5", [&](GraphProperties& p) { p.MaxGap = c.halfGap; });
    Open();
    if (c.halfGap == 0) Type(Second(), "0.5");
    SetPrecision("0.2", "1.7", "0.3");
    Find();
    EXPECT_EQ(Shown(), c.lines) << c.name;
    tool.reset();
  }
}

TEST_F(IntersectionsWindow, CopyAndCopySel) {
  DocumentWith({"sin(x)"});
  Open();
  Type(Second(), "x/5");
  Find();
  ASSERT_EQ(Shown(), kSinAndFifth);
  Button("cmdCopy").click();
  EXPECT_EQ(Clipboard().toStdString(),
            "Function 1: sin(x)\r\nFunction 2: x/5\r\nMin: -10\r\nMax: 10\r\nPrecision: 0.05\r\n\r\n"
            "Intersections:\r\nx = -2.5958, y = -0.5191\r\nx = 0, y = 0\r\nx = 2.5958, y = 0.5191");
  List().item(2)->setSelected(true);
  List().item(0)->setSelected(true);
  Button("cmdCopySel").click();
  EXPECT_EQ(Clipboard().toStdString(), "x = -2.5958, y = -0.5191\r\nx = 2.5958, y = 0.5191");

  // Another function: the lines no longer apply.
  Type(First(), "cos(x)");
  EXPECT_EQ(List().count(), 0);
  EXPECT_FALSE(Button("cmdCopy").isEnabled());
}

TEST_F(IntersectionsWindow, KeepsItsTextsInItsOwnSection) {
  DocumentWith({"sin(x)", "x/5"});
  Open();
  SetSteps("-10", "10", "400");
  Find();
  EXPECT_EQ(Shown(), kSinAndFifth);
  EXPECT_EQ(WritesTo("Intersections"), (std::vector<SettingWrite>{{"Intersections", "Min", "-10"},
                                                                  {"Intersections", "Max", "10"},
                                                                  {"Intersections", "Precision", "0.05"},
                                                                  {"Intersections", "Steps", "400"},
                                                                  {"Intersections", "PrecisionType", "2"}}));
  tool.reset();
  Open();
  EXPECT_TRUE(Option("optSteps").isChecked());
  EXPECT_EQ(Box(3).text(), "400");
}

TEST_F(IntersectionsWindow, CancelKeepsTheMeetingPointsFoundSoFar) {
  DocumentWith({"sin(x)", "0"});
  Open();
  SetPrecision("-9999999", "99999999", "0.0001");
  CancelWhenProgressShows cancel;
  Find();
  ASSERT_TRUE(cancel.Seen.BoxShown);
  EXPECT_TRUE(cancel.Seen.HourglassShown);
  const Lines lines = Shown();
  ASSERT_GT(lines.size(), 3u) << "sin meets 0 every 31416 scan points";
  EXPECT_TRUE(lines.front().startsWith("x = -9999"));
  EXPECT_TRUE(lines.back().startsWith("Search cancelled at x = ")) << lines.back().toStdString();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "No intersections found"), 0);
  EXPECT_TRUE(Button("cmdCopy").isEnabled());
  EXPECT_TRUE(platform.Boxes.empty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
