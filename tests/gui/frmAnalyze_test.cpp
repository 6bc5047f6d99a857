// The Analyze window: what it opens with (defaults, stored texts, the two
// modes and their boxes' colours), the checks of the parameters with their
// messages and the box they select, the zeroes it lists, "No zeroes found",
// Copy and Copy sel byte for byte, another function, the settings a run
// writes, an overflow in the middle of a search, Cancel of a long search and
// the memory bound of the result list.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QTest>

#include "GermanLocale.h"
#include "IntervalToolFixture.h"
#include "frmAnalyze.h"
#include "view/SampleBudget.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

class AnalyzeWindow : public IntervalToolFixture<frmAnalyze> {
 protected:
  QListWidget& List() { return Child<QListWidget>(*tool, "lstResults"); }
  std::vector<QString> Shown() {
    std::vector<QString> lines;
    for (int i = 0; i < List().count(); ++i) lines.push_back(List().item(i)->text());
    return lines;
  }
  void Analyze() { Button("cmdAnalyze").click(); }
  bool CopyButtonsEnabled() { return Button("cmdCopy").isEnabled() && Button("cmdCopySel").isEnabled(); }
  bool CopyButtonsDisabled() { return !Button("cmdCopy").isEnabled() && !Button("cmdCopySel").isEnabled(); }
  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

using Lines = std::vector<QString>;


// ------------------------------------------------------------------ opening --

TEST_F(AnalyzeWindow, OpensWithTheDefaults) {
  DocumentWith({"sin(x)", "x^2-1"});
  Open();
  EXPECT_EQ(tool->windowTitle(), "Analyze");
  EXPECT_EQ(Functions().count(), 2);
  EXPECT_EQ(Functions().itemText(0), "sin(x)");
  EXPECT_EQ(Functions().itemText(1), "x^2-1");
  EXPECT_EQ(Functions().currentIndex(), 0);
  EXPECT_FALSE(Functions().isEditable());

  const char* texts[] = {"-10", "10", "0.05", "200"};
  const int limits[] = {8, 8, 8, 5};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Box(i).text(), texts[i]) << i;
    EXPECT_EQ(Box(i).maxLength(), limits[i]) << i;
  }
  EXPECT_TRUE(Option("optPrecision").isChecked());
  EXPECT_FALSE(Option("optSteps").isChecked());
  EXPECT_TRUE(Box(2).isEnabled());
  EXPECT_FALSE(Box(3).isEnabled());

  EXPECT_EQ(List().count(), 0);
  EXPECT_EQ(List().selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_TRUE(CopyButtonsDisabled());
  EXPECT_TRUE(Button("cmdAnalyze").isDefault());
  EXPECT_EQ(Button("cmdCopy").text(), "&Copy");
  EXPECT_EQ(Button("cmdCopySel").text(), "Copy s&el");
  EXPECT_TRUE(WritesTo("Analyze").empty()) << "opening writes nothing";
}

TEST_F(AnalyzeWindow, OpensWithTheStoredTextsUnchecked) {
  store.SaveSetting("Analyze", "Min", "-.5");
  store.SaveSetting("Analyze", "Max", "abc");
  store.SaveSetting("Analyze", "Precision", "0");
  store.SaveSetting("Analyze", "Steps", "7");
  store.SaveSetting("Analyze", "PrecisionType", "2");
  DocumentWith({"x"});
  Open();
  EXPECT_EQ(Box(0).text(), "-.5");
  EXPECT_EQ(Box(1).text(), "abc");
  EXPECT_EQ(Box(2).text(), "0");
  EXPECT_EQ(Box(3).text(), "7");
  EXPECT_TRUE(Option("optSteps").isChecked());
  EXPECT_FALSE(Box(2).isEnabled());
  EXPECT_TRUE(Box(3).isEnabled());
}

// The box of the mode in use is white and open to typing; the other one is
// greyed on the button face.
TEST_F(AnalyzeWindow, TheOptionsEnableAndColourTheirBoxes) {
  ASSERT_NE(ButtonFace(), WindowBackground()) << "the style paints both alike";
  DocumentWith({"x"});
  Open();
  EXPECT_EQ(Background(Box(2)), WindowBackground());
  EXPECT_EQ(Background(Box(3)), ButtonFace());

  Option("optSteps").click();
  EXPECT_FALSE(Option("optPrecision").isChecked());
  EXPECT_FALSE(Box(2).isEnabled());
  EXPECT_TRUE(Box(3).isEnabled());
  EXPECT_EQ(Background(Box(2)), ButtonFace());
  EXPECT_EQ(Background(Box(3)), WindowBackground());

  Option("optPrecision").click();
  EXPECT_FALSE(Option("optSteps").isChecked());
  EXPECT_TRUE(Box(2).isEnabled());
  EXPECT_FALSE(Box(3).isEnabled());
  EXPECT_EQ(Background(Box(2)), WindowBackground());
  EXPECT_EQ(Background(Box(3)), ButtonFace());
}

TEST_F(AnalyzeWindow, EnterAnalyzesAndEscCloses) {
  DocumentWith({"x-1"});
  Open();
  tool->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(tool.get()));
  QTest::keyClick(tool.get(), Qt::Key_N, Qt::AltModifier);  // "Mi&n:"
  ASSERT_TRUE(Box(0).hasFocus());
  QTest::keyClick(&Box(0), Qt::Key_Return);
  EXPECT_EQ(Shown(), (Lines{"1"}));
  EXPECT_TRUE(tool->isVisible());
  QTest::keyClick(&Box(0), Qt::Key_Escape);
  EXPECT_FALSE(tool->isVisible());
}

// ---------------------------------------------------------------- the checks --

struct CheckCase {
  std::string name;
  bool steps;  // the steps mode, else the precision mode
  QString min, max, precision, stepsText;
  std::string message;
  const char* focus;
  QString selected;  // the focused box's text, all of it selected
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class AnalyzeChecks : public AnalyzeWindow, public testing::WithParamInterface<CheckCase> {};

TEST_P(AnalyzeChecks, ShowTheMessageAndSelectTheBox) {
  const CheckCase& c = GetParam();
  DocumentWith({"x-1"});
  Open();
  Analyze();  // the defaults find 1
  ASSERT_EQ(Shown(), (Lines{"1"}));
  const size_t writes = store.Writes.size();

  if (c.steps) {
    SetSteps(c.min, c.max, c.stepsText);
  } else {
    SetPrecision(c.min, c.max, c.precision);
  }
  Analyze();
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, c.message);
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Exclamation);
  EXPECT_EQ(platform.Boxes[0].Title, "Curvix");
  EXPECT_EQ(FocusName(), c.focus);
  EXPECT_TRUE(WholeTextSelected());
  EXPECT_EQ(FocusText(), c.selected);
  EXPECT_EQ(Shown(), (Lines{"1"})) << "the last results stay";
  EXPECT_EQ(store.Writes.size(), writes) << "nothing is kept before the checks pass";
}

const std::string kMinMax = "Invalid Min or Max value. Max must be greater than Min.";
const std::string kPrecision =
    "Invalid Precision value. Must be greater than 0 and less than the chosen interval.";
const std::string kSteps = "Invalid Steps value. Must be between 1 and 10000.";
const std::string kZeroStep = "The resulting precision is 0. Choose less steps.";

INSTANTIATE_TEST_SUITE_P(
    Messages, AnalyzeChecks,
    testing::Values(
        CheckCase{"MinEqualToMax", false, "5", "5.00001", "0.05", "200", kMinMax, "txtGraph0", "5"},
        CheckCase{"MinAboveMax", true, "3", "-3", "0.05", "200", kMinMax, "txtGraph0", "3"},
        CheckCase{"PrecisionEqualToTheInterval", false, "0", "1", "1", "200", kPrecision, "txtGraph2", "1"},
        CheckCase{"PrecisionZero", false, "0", "1", "0.00004", "200", kPrecision, "txtGraph2", "0.00004"},
        CheckCase{"PrecisionNegative", false, "-.5", "1", "-1", "200", kPrecision, "txtGraph2", "-1"},
        CheckCase{"StepsZero", true, "0", "1", "0.05", "0", kSteps, "txtGraph3", "0"},
        CheckCase{"StepsAboveTenThousand", true, "0", "1", "0.05", "10001", kSteps, "txtGraph3", "10001"},
        CheckCase{"StepRoundsToZero", true, "0", "0.5", "0.05", "10000", kZeroStep, "txtGraph3", "10000"}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// Each box is rewritten as its check passes, so the warning of a later check
// is seen with the values that were read.
TEST_F(AnalyzeWindow, ChecksRewriteTheBoxesWithTheValuesUsed) {
  DocumentWith({"x-0.5"});
  Open();
  std::vector<QString> atBox;
  platform.OnMessage = [&](const MessageRequest&) {
    for (int i = 0; i < 4; ++i) atBox.push_back(Box(i).text());
  };
  // A failed precision check: Min and Max were read and are shown as numbers.
  SetPrecision("-.5", "1.00004", "2");
  Box(3).setText("0200");
  Analyze();
  EXPECT_EQ(platform.LastText(), kPrecision);
  EXPECT_EQ(atBox, (std::vector<QString>{"-0.5", "1", "2", "0200"}));
  EXPECT_EQ(Box(0).text(), "-0.5");
  EXPECT_EQ(Box(1).text(), "1");
  EXPECT_EQ(Box(2).text(), "2");

  // A step that rounds to 0: Min, Max and the steps were read first.
  atBox.clear();
  SetSteps("00", ".4", "09999");
  Analyze();
  EXPECT_EQ(platform.LastText(), kZeroStep);
  EXPECT_EQ(atBox, (std::vector<QString>{"0", "0.4", "2", "9999"}));
  platform.OnMessage = nullptr;

  // Steps: rewritten as a whole number; the precision box is left as typed.
  SetSteps("-.5", "1", "010");
  Box(2).setText("abc");
  Analyze();
  EXPECT_EQ(Box(3).text(), "10");
  EXPECT_EQ(Box(2).text(), "abc");
  EXPECT_EQ(Shown(), (Lines{"0.5"}));
}

TEST_F(AnalyzeWindow, TextThatIsNoNumberShowsTheErrorBoxAndKeepsTheList) {
  DocumentWith({"x-1"});
  Open();
  Analyze();
  ASSERT_EQ(Shown(), (Lines{"1"}));
  for (const int bad : {0, 1, 2, 3}) {
    platform.Boxes.clear();
    SetPrecision("-10", "10", "0.05");
    if (bad == 3) Option("optSteps").click();
    Box(bad).setText("abc");
    Analyze();
    ASSERT_EQ(platform.Boxes.size(), 1u) << bad;
    EXPECT_EQ(platform.Boxes[0].Text, "Type mismatch") << bad;
    EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Critical) << bad;
    EXPECT_EQ(Shown(), (Lines{"1"})) << bad;
    EXPECT_TRUE(List().isVisible()) << bad;
    EXPECT_TRUE(CopyButtonsEnabled()) << bad;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass is gone";
  }
}

// -------------------------------------------------------------------- a run --

TEST_F(AnalyzeWindow, ListsTheZeroesItFinds) {
  struct Case {
    const char* name;
    const char* function;
    QString min, max, precision;
    Lines lines;
  };
  const Case cases[] = {
      {"ExactZeroOnAScanPoint", "x-1", "-10", "10", "0.05", {"1"}},
      {"BisectionEndsOnAnExactMidpoint", "x-0.3", "0", "1", "0.25", {"0.3"}},
      {"ThreeZeroesInOrder", "(x+1)*x*(x-1)", "-2", "2", "0.05", {"-1", "0", "1"}},
      {"ZeroAtMinIsListed", "x", "0", "1", "0.25", {"0"}},
      {"JumpBelowTheGapIsAZero", "sgn(x-0.05)", "-1", "1", "0.3", {"0.05"}},
      {"JumpOfTheGapIsNoZero", "100*sgn(x-0.05)", "-1", "1", "0.3", {"No zeroes found"}},
      {"PoleIsNoZero", "1/x", "-1", "1", "0.3", {"No zeroes found"}},
  };
  for (const Case& c : cases) {
    DocumentWith({c.function});
    Open();
    SetPrecision(c.min, c.max, c.precision);
    Analyze();
    EXPECT_EQ(Shown(), c.lines) << c.name;
    EXPECT_TRUE(List().isVisible()) << c.name;
    EXPECT_TRUE(CopyButtonsEnabled()) << c.name;
    EXPECT_TRUE(platform.Boxes.empty()) << c.name;
    tool.reset();
  }
}

TEST_F(AnalyzeWindow, ListsNumbersWithAPointWhateverTheLocale) {
  GermanLocale german;
  DocumentWith({"x-0.3"});
  Open();
  SetPrecision("0", "1", "0.25");
  Analyze();
  EXPECT_EQ(Shown(), (Lines{"0.3"}));
}

TEST_F(AnalyzeWindow, ARunKeepsTheTextsAsTypedAndTheMode) {
  DocumentWith({"x"});
  Open();
  SetSteps("-.5", "2", "04");
  Box(2).setText("abc");
  Analyze();
  EXPECT_EQ(WritesTo("Analyze"), (std::vector<SettingWrite>{{"Analyze", "Min", "-0.5"},
                                                            {"Analyze", "Max", "2"},
                                                            {"Analyze", "Precision", "abc"},
                                                            {"Analyze", "Steps", "4"},
                                                            {"Analyze", "PrecisionType", "2"}}));
  store.Writes.clear();
  SetPrecision("-1", "1", "0.3");
  Analyze();
  EXPECT_EQ(WritesTo("Analyze"), (std::vector<SettingWrite>{{"Analyze", "Min", "-1"},
                                                            {"Analyze", "Max", "1"},
                                                            {"Analyze", "Precision", "0.3"},
                                                            {"Analyze", "Steps", "4"},
                                                            {"Analyze", "PrecisionType", "1"}}));
  // The next opening shows them.
  tool.reset();
  Open();
  EXPECT_EQ(Box(0).text(), "-1");
  EXPECT_EQ(Box(2).text(), "0.3");
  EXPECT_EQ(Box(3).text(), "4");
  EXPECT_TRUE(Option("optPrecision").isChecked());
}

TEST_F(AnalyzeWindow, AnotherFunctionClearsTheListAndTheCopyButtons) {
  DocumentWith({"x-1", "x+1"});
  Open();
  Analyze();
  ASSERT_EQ(Shown(), (Lines{"1"}));
  ASSERT_TRUE(CopyButtonsEnabled());
  Functions().setCurrentIndex(1);
  EXPECT_EQ(List().count(), 0);
  EXPECT_TRUE(CopyButtonsDisabled());
  // The graph searched is the one selected.
  Analyze();
  EXPECT_EQ(Shown(), (Lines{"-1"}));
  // Editing a parameter leaves the results.
  Box(0).setText("-5");
  EXPECT_EQ(Shown(), (Lines{"-1"}));
}

// An overflow of the difference of two values ends the search: the zero found
// before it stays, and no "No zeroes found" claims what was not searched.
TEST_F(AnalyzeWindow, OverflowShowsTheErrorAndKeepsTheLinesSoFar) {
  struct Case {
    const char* name;
    const char* function;
    Lines lines;
  };
  const Case cases[] = {
      {"AfterAZero", "900000000000000*sgn(x-0.55)*sgn(x-0.15)", {"0.15"}},
      {"BeforeAnyZero", "900000000000000*sgn(x-0.55)", {}},
  };
  for (const Case& c : cases) {
    DocumentWith({c.function});
    Open();
    SetPrecision("0", "1", "0.15");
    Analyze();
    ASSERT_EQ(platform.Boxes.size(), 1u) << c.name;
    EXPECT_EQ(platform.Boxes[0].Text, "Overflow") << c.name;
    EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Critical) << c.name;
    EXPECT_EQ(Shown(), c.lines) << c.name;
    EXPECT_TRUE(List().isVisible()) << c.name;
    EXPECT_EQ(Button("cmdCopy").isEnabled(), !c.lines.empty()) << c.name;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
    platform.Boxes.clear();
    tool.reset();
  }
}

// ------------------------------------------------------------------- Cancel --

TEST_F(AnalyzeWindow, CancelKeepsTheZeroesFoundSoFar) {
  DocumentWith({"sin(x)"});
  Open();
  SetPrecision("-9999999", "99999999", "0.0001");
  bool listHidden = false;
  CancelWhenProgressShows cancel([&] { listHidden = !List().isVisible(); });
  Analyze();
  ASSERT_TRUE(cancel.Seen.BoxShown);
  EXPECT_EQ(cancel.Seen.BoxTitle, "Curvix");
  EXPECT_TRUE(cancel.Seen.HourglassShown);
  EXPECT_TRUE(listHidden) << "the list is hidden while the search fills it";

  const Lines lines = Shown();
  ASSERT_GT(lines.size(), 3u) << "sin has a zero every 31416 scan points";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "No zeroes found"), 0);
  // The first zero of sin at or above -9999999 is -3183098 pi, found to the
  // resolution of the numbers.
  EXPECT_NEAR(lines.front().toDouble(), -3183098 * 3.14159265358979, 0.0002) << "the first zero";
  EXPECT_TRUE(List().isVisible());
  EXPECT_TRUE(CopyButtonsEnabled());
  EXPECT_TRUE(platform.Boxes.empty()) << "Cancel is no failure";
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // The last line says the list is not whole, and where the scan stood: past
  // the last zero listed, before Max.
  const QString prefix = QStringLiteral("Search cancelled at x = ");
  const QString last = lines.back();
  ASSERT_TRUE(last.startsWith(prefix)) << last.toStdString();
  bool isNumber = false;
  const double stoppedAt = last.mid(prefix.size()).toDouble(&isNumber);
  ASSERT_TRUE(isNumber) << last.toStdString();
  EXPECT_GT(stoppedAt, lines[lines.size() - 2].toDouble());
  EXPECT_LT(stoppedAt, 99999999.0);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); }), 1);

  // Copy ends with it; Copy sel copies it when it is selected, and only then.
  Button("cmdCopy").click();
  EXPECT_TRUE(Clipboard().startsWith(QStringLiteral("Function: sin(x)\r\nMin: -9999999\r\n")));
  EXPECT_TRUE(Clipboard().endsWith(QStringLiteral("\r\n") + lines[lines.size() - 2] + QStringLiteral("\r\n") + last))
      << Clipboard().toStdString();
  List().clearSelection();
  List().item(List().count() - 2)->setSelected(true);
  List().item(List().count() - 1)->setSelected(true);
  Button("cmdCopySel").click();
  EXPECT_EQ(Clipboard(), lines[lines.size() - 2] + QStringLiteral("\r\n") + last);
  List().item(List().count() - 1)->setSelected(false);
  Button("cmdCopySel").click();
  EXPECT_EQ(Clipboard(), lines[lines.size() - 2]);
}

// A search given up before its end found nothing yet; it did not find that
// there is nothing: its one line says where it stopped, and Copy puts that
// under "Zeroes:".
TEST_F(AnalyzeWindow, CancelBeforeAnyZeroListsOnlyWhereItStopped) {
  DocumentWith({"x^2+1"});
  Open();
  SetPrecision("-9999999", "99999999", "0.0001");
  CancelWhenProgressShows cancel;
  Analyze();
  ASSERT_TRUE(cancel.Seen.BoxShown);
  ASSERT_EQ(List().count(), 1);
  const QString line = List().item(0)->text();
  EXPECT_TRUE(line.startsWith(QStringLiteral("Search cancelled at x = -99"))) << line.toStdString();
  EXPECT_TRUE(CopyButtonsEnabled());
  EXPECT_TRUE(platform.Boxes.empty());
  Button("cmdCopy").click();
  EXPECT_EQ(Clipboard(), QStringLiteral("Function: x^2+1\r\nMin: -9999999\r\nMax: 99999999\r\n"
                                        "Precision: 0.0001\r\n\r\nZeroes:\r\n") + line);
}

// A function that is 0 everywhere makes every scan point a line: the lines
// are claimed from the memory budget, and a full budget ends the search.
TEST_F(AnalyzeWindow, TheListStopsAtTheMemoryBudget) {
  constexpr uint64_t claim = uint64_t{frmAnalyze::LinesPerClaim} * frmAnalyze::BytesPerLine;
  DocumentWith({"0"});
  // Room for two claims, given after the graph was sampled.
  auto budget = std::make_shared<SampleBudget>(2 * claim);
  main->SampleBudgetInUse() = budget;
  Open();
  SetPrecision("0", "10", "0.0001");  // 100001 zeroes, if they all fitted
  for (int run = 1; run <= 2; ++run) {
    platform.Boxes.clear();
    Analyze();
    ASSERT_EQ(platform.Boxes.size(), 1u) << run;
    EXPECT_EQ(platform.Boxes[0].Text, "Out of memory") << run;
    EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Critical) << run;
    // A new run gives back what the lines of the last one held.
    ASSERT_EQ(List().count(), 2 * frmAnalyze::LinesPerClaim) << run;
    EXPECT_EQ(List().item(0)->text(), "0") << run;
    EXPECT_EQ(List().item(1)->text(), "0.0001") << run;
    EXPECT_NE(Shown().back(), "No zeroes found") << run;
    EXPECT_EQ(budget->Held(), 2 * claim) << run;
  }
  tool.reset();
  EXPECT_EQ(budget->Held(), 0u) << "closing the window gives the memory back";
}

// --------------------------------------------------------------------- Copy --

TEST_F(AnalyzeWindow, CopyPutsTheParametersAndTheLinesOnTheClipboard) {
  DocumentWith({"x^2+1", "(x+1)*x*(x-1)"});
  Open();
  Analyze();
  ASSERT_EQ(Shown(), (Lines{"No zeroes found"}));
  ASSERT_TRUE(CopyButtonsEnabled());
  QGuiApplication::clipboard()->setText("old");
  Button("cmdCopy").click();
  EXPECT_EQ(Clipboard().toStdString(),
            "Function: x^2+1\r\nMin: -10\r\nMax: 10\r\nPrecision: 0.05\r\n\r\nZeroes:\r\nNo zeroes found");

  Functions().setCurrentIndex(1);
  SetSteps("-2", "2", "80");
  Analyze();
  ASSERT_EQ(Shown(), (Lines{"-1", "0", "1"}));
  // The boxes as they are now, not as they were for the run.
  Box(0).setText("abc");
  Button("cmdCopy").click();
  EXPECT_EQ(Clipboard().toStdString(),
            "Function: (x+1)*x*(x-1)\r\nMin: abc\r\nMax: 2\r\nSteps: 80\r\n\r\nZeroes:\r\n-1\r\n0\r\n1");
}

TEST_F(AnalyzeWindow, CopySelPutsTheSelectedLinesOnTheClipboard) {
  DocumentWith({"(x+1)*x*(x-1)"});
  Open();
  SetPrecision("-2", "2", "0.05");
  Analyze();
  ASSERT_EQ(Shown(), (Lines{"-1", "0", "1"}));
  List().item(2)->setSelected(true);
  List().item(0)->setSelected(true);
  Button("cmdCopySel").click();
  EXPECT_EQ(Clipboard().toStdString(), "-1\r\n1");

  List().item(1)->setSelected(true);
  Button("cmdCopySel").click();
  EXPECT_EQ(Clipboard().toStdString(), "-1\r\n0\r\n1");

  List().clearSelection();
  QGuiApplication::clipboard()->setText("old");
  Button("cmdCopySel").click();
  EXPECT_EQ(Clipboard(), "");
}

}  // namespace
