// The Extrema window: its controls and tab order, the checks of the
// parameters (Analyze's messages, the box they select), the maxima and minima
// it lists, "No extrema found", Copy and Copy sel byte for byte, another
// function, the settings of its own section, and Cancel of a long search.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "IntervalToolFixture.h"
#include "frmExtrema.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

using Lines = std::vector<QString>;

// Adds to the shared interval tool fixture what the Extrema window has of its own: a result list
// and two copy buttons. A test makes a document with DocumentWith, opens the tool, sets the
// interval with SetPrecision or SetSteps and calls Find, then compares the list through Shown. The
// interval boxes are numbered 0 to 3 for Min, Max, Precision and Steps, matching txtGraph0 to
// txtGraph3.
class ExtremaWindow : public IntervalToolFixture<frmExtrema> {
 protected:
  QListWidget& List() { return Child<QListWidget>(*tool, "lstResults"); }
  // Copies the texts in list order, so one comparison checks their number, order and wording
  // together.
  Lines Shown() {
    Lines lines;
    for (int i = 0; i < List().count(); ++i) lines.push_back(List().item(i)->text());
    return lines;
  }
  // A click runs its handler before it returns, so the list is complete, or the search refused or
  // cancelled, when the caller goes on.
  void Find() { Button("cmdFind").click(); }
  // True when both buttons are in the state asked for. CopyButtons(false) therefore demands two
  // disabled buttons, which is stronger than !CopyButtons(true).
  bool CopyButtons(bool enabled) {
    return Button("cmdCopy").isEnabled() == enabled && Button("cmdCopySel").isEnabled() == enabled;
  }
  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(ExtremaWindow, OpensWithTheGraphsTheDefaultsAndItsControlsInOrder) {
  DocumentWith({"x^3/10-x", "sin(x)"});
  Open();
  EXPECT_EQ(tool->windowTitle(), "Extrema");
  EXPECT_EQ(tool->objectName(), "frmExtrema");
  EXPECT_EQ(Functions().count(), 2);
  EXPECT_EQ(Functions().itemText(1), "sin(x)");
  EXPECT_EQ(Functions().currentIndex(), 0);
  EXPECT_FALSE(Functions().isEditable());
  // Defaults of Min, Max, Precision and Steps. Both widths are filled in, and the option checked
  // below decides which one applies.
  const char* texts[] = {"-10", "10", "0.05", "200"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Box(i).text(), texts[i]) << i;
  EXPECT_TRUE(Option("optPrecision").isChecked());
  EXPECT_EQ(List().count(), 0);
  EXPECT_EQ(List().selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_TRUE(CopyButtons(false));
  EXPECT_TRUE(Button("cmdFind").isDefault());
  EXPECT_EQ(Button("cmdCopy").text(), "&Copy");
  EXPECT_EQ(Button("cmdCopySel").text(), "Copy s&el");
  EXPECT_TRUE(WritesTo("Extrema").empty()) << "opening writes nothing";

  // Tab walks the form from top to bottom (the copy buttons are off).
  tool->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(tool.get()));
  Functions().setFocus();
  // The Steps option and its box are missing because Precision is chosen. The last entry is the
  // starting point, so the walk also proves that the order closes into a ring.
  const QString order[] = {"txtGraph0", "txtGraph1", "optPrecision", "txtGraph2",
                           "lstResults", "cmdFind", "cmdClose", "cboFunction"};
  for (const QString& next : order) {
    // Sent to whichever control has the focus now, so each step goes on from the one before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
  }
}

// Analyze's checks, in Analyze's order: the first that fails shows its
// warning and selects its box; nothing is kept and the last lines stay.
TEST_F(ExtremaWindow, ChecksInOrderSelectTheBoxThatFailed) {
  // The flag steps says whether width is a number of steps or a precision, and with it which
  // setter the loop calls.
  struct Case {
    const char* name;
    bool steps;
    QString min, max, width;
    std::string message;
    const char* focus;
  };
  const std::string minMax = "Invalid Min or Max value. Max must be greater than Min.";
  const std::string precision =
      "Invalid Precision value. Must be greater than 0 and less than the chosen interval.";
  // The first row also has a precision of 0, so it proves that Min and Max are checked first. In
  // the second, the precision equals the interval of 2 and is not less than it. In the last, 0.5 /
  // 10000 = 0.00005 comes to 0 at four decimals.
  const Case cases[] = {
      {"MinNotBelowMax", false, "3", "3", "0", minMax, "txtGraph0"},  // before the precision
      {"PrecisionTooWide", false, "-1", "1", "2", precision, "txtGraph2"},
      {"StepsOutOfRange", true, "-1", "1", "10001", "Invalid Steps value. Must be between 1 and 10000.", "txtGraph3"},
      {"StepRoundsToZero", true, "0", "0.5", "10000", "The resulting precision is 0. Choose less steps.", "txtGraph3"},
  };
  DocumentWith({"x^2"});
  Open();
  // A successful search puts a line in the list, which each refused search below must leave in
  // place.
  Find();
  ASSERT_EQ(Shown(), (Lines{"min at x = 0, y = 0"}));
  for (const Case& c : cases) {
    platform.Boxes.clear();
    // The count is compared after the refusal to show that none of the parameters were saved.
    const size_t writes = store.Writes.size();
    if (c.steps) {
      SetSteps(c.min, c.max, c.width);
    } else {
      SetPrecision(c.min, c.max, c.width);
    }
    Find();
    ASSERT_EQ(platform.Boxes.size(), 1u) << c.name;
    EXPECT_EQ(platform.Boxes[0].Text, c.message) << c.name;
    EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Exclamation) << c.name;
    EXPECT_EQ(FocusName(), c.focus) << c.name;
    EXPECT_TRUE(WholeTextSelected()) << c.name;
    EXPECT_EQ(Shown(), (Lines{"min at x = 0, y = 0"})) << c.name;
    EXPECT_EQ(store.Writes.size(), writes) << c.name;
  }
  // A text that is no number goes to the error box.
  platform.Boxes.clear();
  // Text that cannot be read as a number takes another path than the range checks: a Critical box
  // instead of a warning.
  SetPrecision("-1", "abc", "0.05");
  Find();
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "Type mismatch");
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Critical);
}

TEST_F(ExtremaWindow, ListsTheMaximaAndMinimaItFinds) {
  struct Case {
    const char* name;
    const char* function;
    QString min, max, precision;
    Lines lines;
  };
  // The cubic turns where 3x^2/10 = 1, at x = -1.8257 and 1.8257. The parabola's 0.3 lies between
  // the scan points 0.25 and 0.5, so it has to be refined. The sine starts practically on its
  // maximum, which is an end and not listed. With step 0.3 from -1 the scan passes the pole
  // between -0.1 and 0.2; the high values beside it must not pass for a maximum.
  const Case cases[] = {
      {"CubicTurnsOnceEachWay", "x^3/10-x", "-3", "3", "0.05",
       {"max at x = -1.8257, y = 1.2172", "min at x = 1.8257, y = -1.2172"}},
      {"TouchingTheAxisBetweenScanPoints", "(x-0.3)^2", "-1", "1", "0.25", {"min at x = 0.3, y = 0"}},
      {"EndsAreNeverListed", "sin(x)", "1.5708", "5", "0.05", {"min at x = 4.7124, y = -1"}},
      {"ConstantHasNone", "2", "-1", "1", "0.05", {"No extrema found"}},
      {"PoleIsNoExtremum", "1/x^2", "-1", "1", "0.3", {"No extrema found"}},
  };
  for (const Case& c : cases) {
    DocumentWith({c.function});
    Open();
    SetPrecision(c.min, c.max, c.precision);
    Find();
    EXPECT_EQ(Shown(), c.lines) << c.name;
    EXPECT_TRUE(List().isVisible()) << c.name;
    // The buttons are enabled even when the one line says that nothing was found.
    EXPECT_TRUE(CopyButtons(true)) << c.name;
    EXPECT_TRUE(platform.Boxes.empty()) << c.name;
    // Closes this tool before the next round makes another document and opens a new one on it.
    tool.reset();
  }
}

TEST_F(ExtremaWindow, SearchesTheGraphSelectedAndAnotherOneClearsTheList) {
  DocumentWith({"x^2", "-(x-1)^2"});
  Open();
  Find();
  ASSERT_EQ(Shown(), (Lines{"min at x = 0, y = 0"}));
  Functions().setCurrentIndex(1);
  // The old lines belong to the other function, so choosing a new one empties the list and
  // disables the buttons until the next search.
  EXPECT_EQ(List().count(), 0);
  EXPECT_TRUE(CopyButtons(false));
  Find();
  EXPECT_EQ(Shown(), (Lines{"max at x = 1, y = 0"}));
}

TEST_F(ExtremaWindow, CopyAndCopySel) {
  DocumentWith({"x^3/10-x"});
  Open();
  // 120 steps over an interval of 6 give a width of 0.05. The copied header must name the steps,
  // as that is what was chosen.
  SetSteps("-3", "3", "120");
  Find();
  ASSERT_EQ(Shown().size(), 2u);
  Button("cmdCopy").click();
  // Lines end in CR LF, a blank line parts the parameters from the results, and nothing follows
  // the last line.
  EXPECT_EQ(Clipboard().toStdString(),
            "Function: x^3/10-x\r\nMin: -3\r\nMax: 3\r\nSteps: 120\r\n\r\nExtrema:\r\n"
            "max at x = -1.8257, y = 1.2172\r\nmin at x = 1.8257, y = -1.2172");
  List().item(1)->setSelected(true);
  Button("cmdCopySel").click();
  EXPECT_EQ(Clipboard().toStdString(), "min at x = 1.8257, y = -1.2172");
  List().item(0)->setSelected(true);
  Button("cmdCopySel").click();
  // The second line was selected first, yet the text follows the list's order and not the order of
  // selection.
  EXPECT_EQ(Clipboard().toStdString(), "max at x = -1.8257, y = 1.2172\r\nmin at x = 1.8257, y = -1.2172");
}

// Its own section: Analyze's texts are not touched, and the next opening
// shows what the last run used; closing keeps the window's place there.
TEST_F(ExtremaWindow, KeepsItsTextsAndPlaceInItsOwnSection) {
  // A value that differs from the default, so the tool would show -7 if it read the other section.
  store.SaveSetting("Analyze", "Min", "-7");
  store.Writes.clear();
  DocumentWith({"x^2"});
  Open();
  EXPECT_EQ(Box(0).text(), "-10") << "not Analyze's";
  // Untidy on purpose: "-.5" and "04" must come back as -0.5 and 4, in the store and on the next
  // opening.
  SetSteps("-.5", "2", "04");
  Find();
  // All five settings are written, including the Precision that was not used; the type 2 goes with
  // the Steps option.
  EXPECT_EQ(WritesTo("Extrema"), (std::vector<SettingWrite>{{"Extrema", "Min", "-0.5"},
                                                            {"Extrema", "Max", "2"},
                                                            {"Extrema", "Precision", "0.05"},
                                                            {"Extrema", "Steps", "4"},
                                                            {"Extrema", "PrecisionType", "2"}}));
  EXPECT_TRUE(WritesTo("Analyze").empty());
  store.Writes.clear();
  // Closing adds the position alone, Top before Left, and does not write the parameters again.
  tool->reject();
  const std::vector<SettingWrite> place = WritesTo("Extrema");
  ASSERT_EQ(place.size(), 2u);
  EXPECT_EQ(place[0].Key, "Top");
  EXPECT_EQ(place[1].Key, "Left");

  Open();
  EXPECT_EQ(Box(0).text(), "-0.5");
  EXPECT_EQ(Box(3).text(), "4");
  EXPECT_TRUE(Option("optSteps").isChecked());
}

TEST_F(ExtremaWindow, CancelKeepsTheExtremaFoundSoFar) {
  DocumentWith({"sin(x)"});
  Open();
  // About 110 million units at 0.0001 make over a trillion scan points, so the search cannot
  // finish before it is cancelled.
  SetPrecision("-9999999", "99999999", "0.0001");
  bool listHidden = false;
  // Set up before Find, which does not return until the search ends. The callback looks at the
  // list while the progress box is showing.
  CancelWhenProgressShows cancel([&] { listHidden = !List().isVisible(); });
  Find();
  ASSERT_TRUE(cancel.Seen.BoxShown);
  EXPECT_TRUE(cancel.Seen.HourglassShown);
  EXPECT_TRUE(listHidden);
  const Lines lines = Shown();
  // More than three lines means at least three extrema besides the closing note, so the partial
  // results were kept.
  ASSERT_GT(lines.size(), 3u);
  EXPECT_TRUE(lines.front().startsWith("max at x = ") || lines.front().startsWith("min at x = "));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "No extrema found"), 0);
  // The note comes last, after the extrema found so far, and tells how far the search got.
  EXPECT_TRUE(lines.back().startsWith("Search cancelled at x = ")) << lines.back().toStdString();
  EXPECT_TRUE(CopyButtons(true));
  EXPECT_TRUE(platform.Boxes.empty());
  // The hourglass has to be taken back on the cancelled path too, or it would stay over the whole
  // application.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
