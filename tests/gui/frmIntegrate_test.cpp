// The Integrate window: what it opens with (defaults, stored texts and check
// box, the read-only result box), the checks with their messages and the box
// they select, the integrals it shows ("Error" included), the settings a run
// writes, and a result that stays through a failed check, an overflow, a
// Cancel and an edited parameter but not through another function.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "IntervalToolFixture.h"
#include "frmIntegrate.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Drives the window through its named widgets. A test fills a document, calls Open(), sets the
// boxes with SetSteps or SetPrecision, runs Integrate() and reads Result(). The helpers look the
// widgets up in the current tool, so they need Open() to have run first, and a reference taken
// from them must not be kept past tool.reset().
class IntegrateWindow : public IntervalToolFixture<frmIntegrate> {
 protected:
  QLineEdit& Result() { return Child<QLineEdit>(*tool, "txtResult"); }
  QCheckBox& AbsValue() { return Child<QCheckBox>(*tool, "chkAbsValue"); }
  void Integrate() { Button("cmdIntegrate").click(); }

  // The integral of the first graph over [min, max] in n steps.
  QString IntegralInSteps(const QString& min, const QString& max, const QString& steps) {
    // Returns whatever the result box holds after the click. A refused or failed run therefore
    // gives back the previous result, which the overflow test relies on.
    SetSteps(min, max, steps);
    Integrate();
    return Result().text();
  }
};

// ------------------------------------------------------------------ opening --

TEST_F(IntegrateWindow, OpensWithTheDefaults) {
  DocumentWith({"sin(x)", "x"});
  Open();
  EXPECT_EQ(tool->windowTitle(), "Integrate");
  EXPECT_EQ(Functions().count(), 2);
  EXPECT_EQ(Functions().itemText(1), "x");
  EXPECT_EQ(Functions().currentIndex(), 0);
  EXPECT_FALSE(Functions().isEditable());
  // Box() numbers the fields: 0 Min, 1 Max, 2 Precision, 3 Steps. The two step defaults are
  // independent of each other: 20 / 200 is a step of 0.1, not 0.05.
  const char* texts[] = {"-10", "10", "0.05", "200"};
  const int limits[] = {8, 8, 8, 5};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Box(i).text(), texts[i]) << i;
    EXPECT_EQ(Box(i).maxLength(), limits[i]) << i;
  }
  EXPECT_TRUE(Option("optPrecision").isChecked());
  EXPECT_TRUE(Box(2).isEnabled());
  EXPECT_FALSE(Box(3).isEnabled());
  EXPECT_TRUE(AbsValue().isChecked());
  EXPECT_EQ(AbsValue().text(), "By &absolute value (square)");
  EXPECT_EQ(Result().text(), "");
  EXPECT_TRUE(Result().isReadOnly());
  EXPECT_TRUE(Button("cmdIntegrate").isDefault());
  EXPECT_TRUE(WritesTo("Integrate").empty()) << "opening writes nothing";
}

// Stored texts come back exactly as saved. "1e3" is not rewritten as 1000, an empty Precision
// stays empty, and Min may exceed Max, because the checks belong to a run and not to opening.
// PrecisionType "2" selects the Steps mode.
TEST_F(IntegrateWindow, OpensWithTheStoredTextsAndCheckBox) {
  store.SaveSetting("Integrate", "Min", "1e3");
  store.SaveSetting("Integrate", "Max", "9");
  store.SaveSetting("Integrate", "Precision", "");
  store.SaveSetting("Integrate", "Steps", "33");
  store.SaveSetting("Integrate", "PrecisionType", "2");
  store.SaveSetting("Integrate", "ByAbsValue", "False");
  DocumentWith({"x"});
  Open();
  EXPECT_EQ(Box(0).text(), "1e3");
  EXPECT_EQ(Box(1).text(), "9");
  EXPECT_EQ(Box(2).text(), "");
  EXPECT_EQ(Box(3).text(), "33");
  EXPECT_TRUE(Option("optSteps").isChecked());
  EXPECT_FALSE(Box(2).isEnabled());
  EXPECT_TRUE(Box(3).isEnabled());
  EXPECT_FALSE(AbsValue().isChecked());
}

// The result box cannot be typed in and looks it; the boxes of the two modes
// take the colours of their option.
TEST_F(IntegrateWindow, TheResultAndTheUnusedBoxShowTheButtonFace) {
  // If both colours were equal, the comparisons below would hold whatever the window painted, so
  // the test stops here instead.
  ASSERT_NE(ButtonFace(), WindowBackground()) << "the style paints both alike";
  DocumentWith({"x"});
  Open();
  EXPECT_EQ(Background(Result()), ButtonFace());
  EXPECT_EQ(Background(Box(2)), WindowBackground());
  EXPECT_EQ(Background(Box(3)), ButtonFace());
  Option("optSteps").click();
  EXPECT_EQ(Background(Box(2)), ButtonFace());
  EXPECT_EQ(Background(Box(3)), WindowBackground());
}

// The result is there to be copied: the focus selects all of it.
TEST_F(IntegrateWindow, FocusOnTheResultSelectsItAll) {
  DocumentWith({"x"});
  Open();
  // The box needs text in it first, or selecting all of it would show nothing.
  ASSERT_EQ(IntegralInSteps("0", "1", "2"), "0.5");
  tool->activateWindow();
  // The shortcut is resolved for the active window, so the key must wait until the window has
  // become active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(tool.get()));
  QTest::keyClick(tool.get(), Qt::Key_R, Qt::AltModifier);  // "&Result:"
  ASSERT_TRUE(Result().hasFocus());
  QCoreApplication::processEvents();
  EXPECT_EQ(Result().selectedText(), "0.5");
}

// ---------------------------------------------------------------- the checks --

TEST_F(IntegrateWindow, ChecksShowTheirMessageSelectTheBoxAndKeepTheResult) {
  // The steps flag decides whether value goes into the Steps or the Precision box, and so which of
  // the two checks is reached.
  struct Case {
    const char* name;
    bool steps;
    QString min, max, value;  // the precision or the steps
    std::string message;
    const char* focus;
  };
  // The values sit on the edges of the rules: Max equal to Min, a precision equal to the interval
  // of 1, and 10001 steps, one above the limit. In the last case 10000 steps are allowed, but 0.5
  // / 10000 is 0.00005, which becomes a step of 0.
  const Case cases[] = {
      {"MinEqualToMax", false, "1", "1", "0.05", "Invalid Min or Max value. Max must be greater than Min.",
       "txtGraph0"},
      {"PrecisionEqualToTheInterval", false, "0", "1", "1",
       "Invalid Precision value. Must be greater than 0 and less than the chosen interval.", "txtGraph2"},
      {"StepsAboveTenThousand", true, "0", "1", "10001", "Invalid Steps value. Must be between 1 and 10000.",
       "txtGraph3"},
      {"StepRoundsToZero", true, "0", "0.5", "10000", "The resulting precision is 0. Choose less steps.",
       "txtGraph3"},
  };
  DocumentWith({"x"});
  Open();
  ASSERT_EQ(IntegralInSteps("0", "1", "2"), "0.5");
  // Counted after the good run, because that run writes settings of its own.
  const size_t writes = store.Writes.size();
  for (const Case& c : cases) {
    platform.Boxes.clear();
    if (c.steps) {
      SetSteps(c.min, c.max, c.value);
    } else {
      SetPrecision(c.min, c.max, c.value);
    }
    Integrate();
    // Stops the test when no box was shown, since the next lines read element 0.
    ASSERT_EQ(platform.Boxes.size(), 1u) << c.name;
    EXPECT_EQ(platform.Boxes[0].Text, c.message) << c.name;
    EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Exclamation) << c.name;
    EXPECT_EQ(FocusName(), c.focus) << c.name;
    EXPECT_TRUE(WholeTextSelected()) << c.name;
    EXPECT_EQ(Result().text(), "0.5") << c.name << ": the last result stays";
  }
  EXPECT_EQ(store.Writes.size(), writes) << "nothing is kept before the checks pass";
}

// Min and Max are rewritten as soon as they are read: the precision's warning
// is seen with them.
TEST_F(IntegrateWindow, TheBoxesShowTheValuesReadWhenAWarningIsSeen) {
  DocumentWith({"x"});
  Open();
  std::vector<QString> atBox;
  // The callback runs while the message is being shown, so it records the texts the user sees
  // behind the warning, not those left after the run.
  platform.OnMessage = [&](const MessageRequest&) {
    for (int i = 0; i < 3; ++i) atBox.push_back(Box(i).text());
  };
  // -.50 becomes -0.5 and 001 becomes 1. The interval is then 1.5, so a precision of 7 is refused,
  // and its own text is still as typed.
  SetPrecision("-.50", "001", "7");
  Integrate();
  // The callback holds a reference to the local atBox, so it is removed before that goes out of
  // scope.
  platform.OnMessage = nullptr;
  EXPECT_EQ(platform.LastText(),
            "Invalid Precision value. Must be greater than 0 and less than the chosen interval.");
  EXPECT_EQ(atBox, (std::vector<QString>{"-0.5", "1", "7"}));
}

TEST_F(IntegrateWindow, TextThatIsNoNumberShowsTheErrorBoxAndKeepsTheResult) {
  DocumentWith({"x"});
  Open();
  ASSERT_EQ(IntegralInSteps("0", "1", "2"), "0.5");
  // The run above left the window in Steps mode, so this is the box that is read. The same text in
  // the unused box does no harm, as ARunKeepsTheTextsTheModeAndTheCheckBox shows.
  Box(3).setText("abc");
  Integrate();
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "Type mismatch");
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Critical);
  EXPECT_EQ(Result().text(), "0.5");
  EXPECT_EQ(Box(3).text(), "abc");
}

// -------------------------------------------------------------------- a run --

TEST_F(IntegrateWindow, ShowsTheIntegral) {
  struct Case {
    const char* name;
    const char* function;
    bool absolute;
    bool steps;
    QString min, max, value;
    QString result;
  };
  // The results are trapezoid sums, not exact integrals. For x^2 the samples are 0, 1, 4 and 9,
  // giving (0 + 9) / 2 + 1 + 4 = 9.5, where the exact area is 9. For x over [-1, 1] the halves are
  // -0.5 and 0.5, so they cancel to 0, or add to 1 by absolute value. 1/x fails because its middle
  // sample falls on 0.
  const Case cases[] = {
      {"LineInTwoSteps", "x", false, true, "0", "1", "2", "0.5"},
      {"OddFunctionCancels", "x", false, true, "-1", "1", "2", "0"},
      {"AbsoluteValueAddsBothHalves", "x", true, true, "-1", "1", "2", "1"},
      // Samples 0, 1, then 0.3, 0.6, 0.9: the last trapezoid is a full 0.3 wide.
      {"LastTrapezoidHasTheFullWidth", "1", false, false, "0", "1", "0.3", "1.2"},
      {"SampleThatFailsGivesError", "1/x", false, true, "-1", "1", "2", "Error"},
      {"ParabolaInThreeSteps", "x^2", false, true, "0", "3", "3", "9.5"},
  };
  for (const Case& c : cases) {
    DocumentWith({c.function});
    Open();
    // The store still holds what the previous case's run wrote, so each case sets the check box,
    // the mode and its values itself.
    AbsValue().setChecked(c.absolute);
    if (c.steps) {
      SetSteps(c.min, c.max, c.value);
    } else {
      SetPrecision(c.min, c.max, c.value);
    }
    Integrate();
    EXPECT_EQ(Result().text(), c.result) << c.name;
    EXPECT_TRUE(platform.Boxes.empty()) << c.name;
    // The hourglass must be gone after the run, also when the result is "Error".
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
    tool.reset();
  }
}

TEST_F(IntegrateWindow, ARunKeepsTheTextsTheModeAndTheCheckBox) {
  DocumentWith({"x"});
  Open();
  // The texts are stored as rewritten: -.5 as -0.5 and 05 as 5. The Precision box is not in use,
  // so its "abc" is neither checked nor changed, but is still stored.
  SetSteps("-.5", "1", "05");
  Box(2).setText("abc");
  AbsValue().setChecked(false);
  Integrate();
  EXPECT_EQ(WritesTo("Integrate"), (std::vector<SettingWrite>{{"Integrate", "Min", "-0.5"},
                                                              {"Integrate", "Max", "1"},
                                                              {"Integrate", "Precision", "abc"},
                                                              {"Integrate", "Steps", "5"},
                                                              {"Integrate", "PrecisionType", "2"},
                                                              {"Integrate", "ByAbsValue", "False"}}));
  // Leaves just the second run's writes to compare. The comparison covers their order too, and
  // Steps is still the 5 of the first run.
  store.Writes.clear();
  SetPrecision("0", "2", "0.5");
  AbsValue().setChecked(true);
  Integrate();
  EXPECT_EQ(WritesTo("Integrate"), (std::vector<SettingWrite>{{"Integrate", "Min", "0"},
                                                              {"Integrate", "Max", "2"},
                                                              {"Integrate", "Precision", "0.5"},
                                                              {"Integrate", "Steps", "5"},
                                                              {"Integrate", "PrecisionType", "1"},
                                                              {"Integrate", "ByAbsValue", "True"}}));
  EXPECT_TRUE(WritesTo("Analyze").empty());
}

TEST_F(IntegrateWindow, AnotherFunctionClearsTheResultAnEditedParameterDoesNot) {
  DocumentWith({"x", "2*x"});
  Open();
  ASSERT_EQ(IntegralInSteps("0", "1", "2"), "0.5");
  // Max, the check box and the mode all change here without a run, and the old result stays on
  // show.
  Box(1).setText("7");
  AbsValue().setChecked(false);
  Option("optPrecision").click();
  EXPECT_EQ(Result().text(), "0.5");
  Functions().setCurrentIndex(1);
  EXPECT_EQ(Result().text(), "");
  // The graph integrated is the one selected.
  EXPECT_EQ(IntegralInSteps("0", "1", "2"), "1");
}

// The sum f(a) + f(b) + 2 f(5) leaves the number range: the error box, and
// the result of the run before stays.
TEST_F(IntegrateWindow, OverflowShowsTheErrorAndKeepsTheResult) {
  DocumentWith({"90000000000000*x"});
  Open();
  // The samples are 0, 4.5e13 and 9e13, so the sum is 9e13 + 2 * 4.5e13 = 1.8e14, and half the
  // step of 0.5 makes it 4.5e13. Over [0, 10] the sum is ten times as large, 1.8e15.
  ASSERT_EQ(IntegralInSteps("0", "1", "2"), "45000000000000");
  EXPECT_EQ(IntegralInSteps("0", "10", "2"), "45000000000000");
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "Overflow");
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Critical);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(IntegrateWindow, CancelKeepsThePreviousResult) {
  DocumentWith({"sin(x)"});
  Open();
  AbsValue().setChecked(false);
  // sin(-1) and sin(1) cancel, so the result to be kept is 0. With absolute values switched on for
  // the next run, a partial sum would be above 0 and could not pass for it.
  ASSERT_EQ(IntegralInSteps("-1", "1", "2"), "0");
  AbsValue().setChecked(true);
  // About 1.1e8 / 0.0001, or 1.1e12 samples: far too many to finish before the progress box
  // appears.
  SetPrecision("-9999999", "99999999", "0.0001");
  // Must exist before the click, which returns only when the run has ended. It cancels from inside
  // the run and notes what was on screen.
  CancelWhenProgressShows cancel;
  Integrate();
  ASSERT_TRUE(cancel.Seen.BoxShown);
  EXPECT_EQ(cancel.Seen.BoxTitle, "Curvix");
  EXPECT_TRUE(cancel.Seen.HourglassShown);
  EXPECT_EQ(Result().text(), "0") << "no partial sum";
  EXPECT_TRUE(platform.Boxes.empty()) << "Cancel is no failure";
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
