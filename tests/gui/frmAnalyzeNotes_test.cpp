// Analyze's "Note poles, jumps and touching roots": off at first and then the
// list is the zeroes alone; on, the section of notes follows the zeroes in the
// list and in Copy, while Copy sel of zeroes copies them as before; the box
// keeps its state in the settings and its place in the keys and tab order.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QTest>

#include "IntervalToolFixture.h"
#include "frmAnalyze.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

using Lines = std::vector<QString>;

class AnalyzeNotes : public IntervalToolFixture<frmAnalyze> {
 protected:
  QCheckBox& Notes() { return Child<QCheckBox>(*tool, "chkNotes"); }
  QListWidget& List() { return Child<QListWidget>(*tool, "lstResults"); }
  Lines Shown() {
    Lines lines;
    for (int i = 0; i < List().count(); ++i) lines.push_back(List().item(i)->text());
    return lines;
  }
  void Analyze() { Button("cmdAnalyze").click(); }
  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(AnalyzeNotes, OffAtFirstTheListIsTheZeroesAlone) {
  DocumentWith({"tan(x)"});
  Open();
  EXPECT_EQ(Notes().text(), "N&ote poles, jumps and touching roots");
  EXPECT_FALSE(Notes().isChecked());
  SetPrecision("-3", "3", "0.05");
  Analyze();
  EXPECT_EQ(Shown(), (Lines{"0"}));
  EXPECT_TRUE(WritesTo("Analyze").size() == 5u) << "a run keeps the boxes, as before";
}

TEST_F(AnalyzeNotes, OnTheNotesFollowTheZeroes) {
  struct Case {
    const char* name;
    const char* function;
    QString min, max, precision;
    Lines lines;
  };
  const Case cases[] = {
      {"PolesOfTan", "tan(x)", "-3", "3", "0.05",
       {"0", "", "Notes:", "pole near x = -1.5708", "pole near x = 1.5708"}},
      {"TouchingRootBetweenScanPoints", "(x-0.3)^2", "-1", "1", "0.25",
       {"No zeroes found", "", "Notes:", "touches 0 near x = 0.3"}},
      {"NothingToNote", "x-1", "-10", "10", "0.05",
       {"1", "", "Notes:", "No poles, jumps or touching roots found"}},
  };
  for (const Case& c : cases) {
    DocumentWith({c.function});
    Open();
    Notes().setChecked(true);
    SetPrecision(c.min, c.max, c.precision);
    Analyze();
    EXPECT_EQ(Shown(), c.lines) << c.name;
    EXPECT_TRUE(platform.Boxes.empty()) << c.name;
    tool.reset();
  }
}

TEST_F(AnalyzeNotes, CopyAddsTheSectionAndCopySelOfZeroesIsUnchanged) {
  DocumentWith({"tan(x)"});
  Open();
  Notes().setChecked(true);
  SetPrecision("-4", "4", "0.05");
  Analyze();
  ASSERT_EQ(Shown(), (Lines{"-3.1416", "0", "3.1416", "", "Notes:", "pole near x = -1.5708", "pole near x = 1.5708"}));
  Button("cmdCopy").click();
  EXPECT_EQ(Clipboard().toStdString(),
            "Function: tan(x)\r\nMin: -4\r\nMax: 4\r\nPrecision: 0.05\r\n\r\nZeroes:\r\n"
            "-3.1416\r\n0\r\n3.1416\r\n\r\nNotes:\r\npole near x = -1.5708\r\npole near x = 1.5708");
  List().item(0)->setSelected(true);
  List().item(2)->setSelected(true);
  Button("cmdCopySel").click();
  EXPECT_EQ(Clipboard().toStdString(), "-3.1416\r\n3.1416");
}

// A search given up says where it stood; the notes found before follow it,
// and no "nothing found" line claims what was not searched.
TEST_F(AnalyzeNotes, CancelKeepsTheNotesFoundSoFar) {
  DocumentWith({"tan(x)"});
  Open();
  Notes().setChecked(true);
  SetPrecision("-9999999", "99999999", "0.0001");
  CancelWhenProgressShows cancel;
  Analyze();
  ASSERT_TRUE(cancel.Seen.BoxShown);
  const Lines lines = Shown();
  const auto heading = std::find(lines.begin(), lines.end(), "Notes:");
  ASSERT_NE(heading, lines.end());
  ASSERT_GE(heading - lines.begin(), 2);
  EXPECT_TRUE((heading - 2)->startsWith("Search cancelled at x = "));
  EXPECT_EQ(*(heading - 1), "");
  ASSERT_NE(heading + 1, lines.end());
  EXPECT_TRUE((heading + 1)->startsWith("pole near x = -99")) << (heading + 1)->toStdString();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "No poles, jumps or touching roots found"), 0);
}

TEST_F(AnalyzeNotes, TheBoxIsKeptInTheSettings) {
  DocumentWith({"x"});
  Open();
  Notes().setChecked(true);
  EXPECT_EQ(WritesTo("Analyze"), (std::vector<SettingWrite>{{"Analyze", "NotePoles", "True"}}));
  tool.reset();
  Open();
  EXPECT_TRUE(Notes().isChecked());
  Notes().setChecked(false);
  tool.reset();
  Open();
  EXPECT_FALSE(Notes().isChecked());
}

// The box joins the Parameters frame as Integrate's does: Alt+O reaches it,
// the other keys still reach theirs, and Tab goes from the boxes to it and on
// to the list (the copy buttons are off).
TEST_F(AnalyzeNotes, TheBoxHasAKeyOfItsOwnAndItsPlaceInTheTabOrder) {
  DocumentWith({"x"});
  Open();
  tool->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(tool.get()));
  QTest::keyClick(tool.get(), Qt::Key_O, Qt::AltModifier);
  EXPECT_TRUE(Notes().hasFocus());
  QTest::keyClick(tool.get(), Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(Box(0).hasFocus());
  QTest::keyClick(tool.get(), Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(Functions().hasFocus());


  const QString order[] = {"txtGraph0", "txtGraph1", "optPrecision", "txtGraph2", "chkNotes",
                           "lstResults", "cmdAnalyze", "cmdClose", "cboFunction"};
  for (const QString& next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
  }
}

}  // namespace
