// The Graph Properties dialog: filled from the graph, every OK check with its
// message and the box that gets the focus, unconvertible texts through the
// error box, typed text that no completion changes, the colour button and the
// colour it shows, what OK writes and reports, and the recent function texts
// in the settings store.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QTest>
#include <clocale>

#include "GraphsFixture.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Gives each table row its own name in the test's name, instead of a bare index.
template <typename T>
std::string NameOf(const testing::TestParamInfo<T>& info) {
  return info.param.name;
}

// What the dialog looked like right after OK was pressed.
struct AfterOK {
  bool open = false;
  QString focus;     // objectName of the focused control (the combo for its edit line)
  // Stays false for the function combo, whose selection PressOK does not examine.
  bool wholeTextSelected = false;
  QString functionShown;
};

// Must be called within the script, while the dialog can still be asked. It records the state
// right after the click, whether OK closed the dialog or refused.
AfterOK PressOK(frmGraphProperties& d) {
  ClickOK(d);
  AfterOK r;
  r.open = d.isVisible();
  QWidget* f = d.focusWidget();
  auto& combo = Child<QComboBox>(d, "cboFunction");
  // In an editable combo the focus may sit on the inner line edit, so any descendant is reported
  // under the combo's name.
  if (f != nullptr) r.focus = (f == &combo || combo.isAncestorOf(f)) ? combo.objectName() : f->objectName();
  // qobject_cast turns a null or a different kind of widget into null, so checkboxes and the
  // no-focus case end here. An empty box counts as fully selected, since both texts are empty.
  if (auto* box = qobject_cast<QLineEdit*>(f); box != nullptr && f != combo.lineEdit()) {
    r.wholeTextSelected = box->selectedText() == box->text();
  }
  r.functionShown = combo.currentText();
  return r;
}

// Besides opening the dialog, the fixture counts the document's work relative to SetUpGraph, so
// the tests can tell a mere redraw from a new sampling.
class GraphDialog : public GraphsFixture {
 protected:
  // Document1 with one graph, sin(x) with the defaults (or as adjust sets
  // them), in the Graphs window; nothing unsaved, no work counted yet.
  void SetUpGraph(const std::function<void(GraphProperties&)>& adjust = {}) {
    doc = &NewDocument();
    graph = &AddGraph(*doc, "sin(x)", adjust);
    graphs = &OpenGraphs();
    // The flag and both baselines are taken after the window is open, so the work of adding the
    // graph and showing it is not charged to the dialog.
    doc->Model().SetFileChanged(false);
    samplings_ = doc->Model().SamplingCount();
    draws_ = doc->Model().DrawCount();
  }
  // The document's work since SetUpGraph: samplings started, whole redraws.
  int64_t Samplings() const { return doc->Model().SamplingCount() - samplings_; }
  // Redraws and samplings are counted apart because a change of look should cost the first but not
  // the second.
  int64_t Redraws() const { return doc->Model().DrawCount() - draws_; }

  // Runs the Properties command with the script acting on the dialog.
  void Properties(std::function<void(frmGraphProperties&)> script) {
    // Created before the click, since the dialog is opened by it. A failed ASSERT leaves only this
    // helper, not the calling test.
    DialogScript run(std::move(script));
    Button(*graphs, "cmdProperties").click();
    ASSERT_TRUE(run.Ran);
  }

  // The same for a new graph: OK in this dialog appends one to the document, while Properties
  // changes the existing one.
  void Add(std::function<void(frmGraphProperties&)> script) {
    DialogScript run(std::move(script));
    Button(*graphs, "cmdAdd").click();
    ASSERT_TRUE(run.Ran);
  }

  // Keeps the order of writing and leaves out other sections. Tests that seed the list clear
  // store.Writes afterwards, so that only what the dialog writes is compared.
  std::vector<SettingWrite> RecentWrites() const {
    std::vector<SettingWrite> w;
    for (const SettingWrite& s : store.Writes) {
      if (s.Section == "RecentFunctions") w.push_back(s);
    }
    return w;
  }

  frmDocument* doc = nullptr;
  const clsGraph* graph = nullptr;
  frmGraphs* graphs = nullptr;

 private:
  int64_t samplings_ = 0;
  int64_t draws_ = 0;
};

// ------------------------------------------------------------------ opening --

TEST_F(GraphDialog, ShowsTheGraphsProperties) {
  // The values are chosen away from the defaults seen in the other tests, such as -10, 10, 0.05
  // and 75, so a control left at its default shows up.
  SetUpGraph([](GraphProperties& p) {
    p.Min = ParseFixed("-2.5");
    p.Max = ParseFixed("7");
    p.Precision = ParseFixed("0.25");
    p.MaxGap = 9;
    p.DrawLines = false;
    p.DrawPoints = true;
    p.LinesWidth = 3;
    p.PointsSize = 6;
    p.Visible = false;
    p.Color = 0x00FF00;
    p.Description = "wave";
  });
  Properties([](frmGraphProperties& d) {
    EXPECT_EQ(d.windowTitle(), "Graph Properties");
    EXPECT_EQ(Child<QComboBox>(d, "cboFunction").currentText(), "sin(x)");
    EXPECT_EQ(Child<QLineEdit>(d, "txtGraph0").text(), "-2.5");
    EXPECT_EQ(Child<QLineEdit>(d, "txtGraph1").text(), "7");
    EXPECT_EQ(Child<QLineEdit>(d, "txtGraph2").text(), "0.25");
    EXPECT_EQ(Child<QLineEdit>(d, "txtGraph3").text(), "9");
    EXPECT_EQ(Child<QLineEdit>(d, "txtGraph4").text(), "wave");
    EXPECT_FALSE(Child<QCheckBox>(d, "chkDrawLines").isChecked());
    EXPECT_TRUE(Child<QCheckBox>(d, "chkDrawPoints").isChecked());
    EXPECT_FALSE(Child<QCheckBox>(d, "chkVisible").isChecked());
    // The lists start at 1 while positions start at 0: width 3 is at position 2 and size 6 at
    // position 5.
    EXPECT_EQ(Child<QComboBox>(d, "cboLinesWidth").currentIndex(), 2);
    EXPECT_EQ(Child<QComboBox>(d, "cboPointsSize").currentIndex(), 5);
    EXPECT_EQ(d.GraphColor(), 0x00FF00);
    EXPECT_TRUE(Child<QPushButton>(d, "cmdOK").isDefault());
    // Pressing OK on untouched controls must compare equal to the graph and write nothing, or
    // merely looking at the properties would mark the document as changed.
    ClickOK(d);
  });
  EXPECT_FALSE(doc->Model().FileChanged()) << "OK with nothing changed";
  EXPECT_EQ(Redraws(), 0);
}

TEST_F(GraphDialog, TextBoxesHaveTheirLengthLimits) {
  SetUpGraph();
  Properties([](frmGraphProperties& d) {
    // In the order Min, Max, Precision, Max gap, Description. Eight characters just hold
    // "-10000.1", which the table of checks relies on to type a value below the range.
    const int limits[] = {8, 8, 8, 3, 255};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Child<QLineEdit>(d, ("txtGraph" + std::to_string(i)).c_str()).maxLength(), limits[i]) << i;
    }
  });
}

TEST_F(GraphDialog, FocusOnATextBoxSelectsItsWholeText) {
  SetUpGraph();
  Properties([](frmGraphProperties& d) {
    auto& box = Child<QLineEdit>(d, "txtGraph2");
    // Clears any selection left from opening, so the one found afterwards must come from the
    // event. The mouse is given as the reason because a plain QLineEdit selects everything on Tab
    // but not on a click.
    box.deselect();
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&box, &focusIn);
    EXPECT_EQ(box.selectedText(), "0.05");
  });
}

// ---------------------------------------------------------------- the checks --

struct CheckRow {
  const char* name;
  // Names only the fields to retype; the others keep what the dialog filled in from the graph.
  GraphInput input;
  std::string message;
  QString focus;
};
// Makes googletest print the row's name in a failure, not the bytes of the struct.
void PrintTo(const CheckRow& row, std::ostream* os) { *os << row.name; }

class GraphDialogChecks : public GraphDialog, public testing::WithParamInterface<CheckRow> {};

// Runs once per table row. A refusal must show exactly one warning, leave the dialog open on the
// offending box and write nothing, not even the fields that passed their own checks.
TEST_P(GraphDialogChecks, WarnsFocusesTheBoxAndChangesNothing) {
  SetUpGraph();
  doc->Model().SetFileChanged(false);
  AfterOK after;
  Properties([&](frmGraphProperties& d) {
    Fill(d, GetParam().input);
    after = PressOK(d);
  });
  EXPECT_TRUE(after.open);
  // An ASSERT, because the lines below read Boxes[0] and would run past the end of an empty list.
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, GetParam().message);
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Exclamation);
  EXPECT_EQ(platform.Boxes[0].Buttons, MsgButtons::OKOnly);
  EXPECT_EQ(platform.Boxes[0].Title, "Curvix");
  EXPECT_EQ(after.focus, GetParam().focus);
  // For the combo PressOK leaves wholeTextSelected false, so the selection is only checked for the
  // plain text boxes.
  if (GetParam().focus != "cboFunction") {
    EXPECT_TRUE(after.wholeTextSelected);
  }

  EXPECT_FALSE(doc->Model().FileChanged());
  EXPECT_EQ(Samplings(), 0);
  EXPECT_EQ(Redraws(), 0);
  // These are the values the graph started with, so they also catch a write made before the check
  // that failed.
  EXPECT_EQ(graph->Expression.Expression, "sin(x)");
  EXPECT_EQ(FormatFixed(graph->Min), "-10");
  EXPECT_EQ(FormatFixed(graph->Max), "10");
  EXPECT_EQ(graph->MaxGap, 75);
  EXPECT_EQ(graph->Description, "");
}

// Most rows spoil a single field just outside its limit, such as 501 for a maximum of 500. In
// MinEqualsMax both values are in range and only their relation is wrong; the focus goes to Min.
// GapBeforeDescription spoils two fields and expects one message, which fixes the order of the
// checks: the gap comes first and stops the rest.
INSTANTIATE_TEST_SUITE_P(
    Table, GraphDialogChecks,
    testing::Values(
        CheckRow{"EmptyFunction", {.Function = ""}, "Illegal Function value. Expression expected.",
                 "cboFunction"},
        CheckRow{"BlanksOnlyFunction", {.Function = "   "}, "Illegal Function value. Expression expected.",
                 "cboFunction"},
        CheckRow{"UnclosedParenthesis", {.Function = "sin(x"}, "Illegal Function value. Check parentheses.",
                 "cboFunction"},
        CheckRow{"UnknownIdentifier", {.Function = "sin(k)"}, "Unknown identifier: k", "cboFunction"},
        CheckRow{"MinATenthTooLow", {.Min = "-10000.1"},
                 "Invalid Min value. Must be between -10000 and 10000.", "txtGraph0"},
        CheckRow{"MaxTooHigh", {.Max = "10001"}, "Invalid Max value. Must be between -10000 and 10000.",
                 "txtGraph1"},
        CheckRow{"MinEqualsMax", {.Min = "5", .Max = "5"},
                 "Invalid Min or Max value. Max must be greater than Min.", "txtGraph0"},
        CheckRow{"PrecisionZero", {.Precision = "0"}, "Invalid Precision value. Must be between 0 and 1.",
                 "txtGraph2"},
        CheckRow{"PrecisionAboveOne", {.Precision = "1.0001"},
                 "Invalid Precision value. Must be between 0 and 1.", "txtGraph2"},
        CheckRow{"GapAboveRange", {.MaxGap = "501"}, "Invalid Max gap value. Must be between 1 and 500.",
                 "txtGraph3"},
        CheckRow{"GapZero", {.MaxGap = "0"}, "Invalid Max gap value. Must be between 1 and 500.",
                 "txtGraph3"},
        CheckRow{"DescriptionWithTag", {.Description = "<b>"},
                 "Invalid Description value. Must not contain < or >.", "txtGraph4"},
        CheckRow{"GapBeforeDescription", {.MaxGap = "0", .Description = ">"},
                 "Invalid Max gap value. Must be between 1 and 500.", "txtGraph3"}),
    NameOf<CheckRow>);

// Text that is no number at all takes another path than a number out of range: the critical error
// box with a general message, where the checks give an exclamation naming the field.
TEST_F(GraphDialog, AnUnconvertibleNumberShowsTheErrorBoxAndStaysOpen) {
  SetUpGraph();
  std::vector<bool> open;
  Properties([&](frmGraphProperties& d) {
    Fill(d, {.Min = "abc"});
    open.push_back(PressOK(d).open);
    // Min is set back to a good value because the open dialog still holds "abc", which would fail
    // again before the gap was reached.
    Fill(d, {.Min = "-10", .MaxGap = "x"});
    open.push_back(PressOK(d).open);
  });
  EXPECT_EQ(open, (std::vector<bool>{true, true}));
  ASSERT_EQ(platform.Boxes.size(), 2u);
  for (const MessageRequest& box : platform.Boxes) {
    EXPECT_EQ(box.Text, "Type mismatch");
    EXPECT_EQ(box.Icon, MsgIcon::Critical);
    EXPECT_EQ(box.Buttons, MsgButtons::OKOnly);
    EXPECT_EQ(box.Title, "Curvix");
  }
  EXPECT_FALSE(doc->Model().FileChanged());
  EXPECT_EQ(Redraws(), 0);
}

// The outer limits themselves are allowed: the refused neighbours in the table are -10000.1,
// 10001, 1.0001 and 501.
TEST_F(GraphDialog, AcceptsTheLimitsOfEveryRange) {
  SetUpGraph();
  Properties([](frmGraphProperties& d) {
    Fill(d, {.Min = "-10000", .Max = "10000", .Precision = "1", .MaxGap = "500"});
    ClickOK(d);
    // Checked inside the script, so it is OK that closed the dialog and not the end of the script.
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  EXPECT_EQ(FormatFixed(graph->Min), "-10000");
  EXPECT_EQ(FormatFixed(graph->Max), "10000");
  EXPECT_EQ(FormatFixed(graph->Precision), "1");
  EXPECT_EQ(graph->MaxGap, 500);
}

// The gap is converted to a whole number, not refused for a fraction or for blanks: " 7 " gives 7,
// and 2.5 lies halfway between 2 and 3 and goes to the even 2. Rounding halves up would give 3.
TEST_F(GraphDialog, MaxGapTakesBlanksAndRoundsHalvesToEven) {
  SetUpGraph();
  Properties([](frmGraphProperties& d) {
    Fill(d, {.MaxGap = " 7 "});
    ClickOK(d);
  });
  EXPECT_EQ(graph->MaxGap, 7);
  Properties([](frmGraphProperties& d) {
    Fill(d, {.MaxGap = "2.5"});
    ClickOK(d);
  });
  EXPECT_EQ(graph->MaxGap, 2);
  // Each of the two dialogs changed the gap, so each costs one redraw; the sampled values do not
  // depend on it.
  EXPECT_EQ(Redraws(), 2) << "each OK redraws";
  EXPECT_EQ(Samplings(), 0);
}

// The function is checked first and its normalised text, in lower case without blanks, goes back
// into the combo at once. Precision 2 is then refused, so the user sees cos(x) although nothing
// was written to the graph.
TEST_F(GraphDialog, TheFunctionIsShownNormalisedEvenWhenALaterCheckFails) {
  SetUpGraph();
  AfterOK after;
  Properties([&](frmGraphProperties& d) {
    Fill(d, {.Function = " COS( X ) ", .Precision = "2"});
    after = PressOK(d);
  });
  EXPECT_EQ(after.functionShown, "cos(x)");
  EXPECT_EQ(after.focus, "txtGraph2");
}

TEST_F(GraphDialog, EnterPressesOK) {
  SetUpGraph();
  bool closed = false;
  Properties([&](frmGraphProperties& d) {
    Fill(d, {.Description = "by enter"});
    QLineEdit& box = Child<QLineEdit>(d, "txtGraph4");
    // The key is sent to the description box, not to the button. A line edit passes Return on to
    // the dialog, which presses its default button; that depends on cmdOK being the default.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &press);
    closed = !d.isVisible();
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(graph->Description, "by enter");
}

TEST_F(GraphDialog, TypedTextIsNotCompletedFromTheRecentList) {
  SetUpGraph();
  // Both ways of accepting are tried, as either could bring in a completion that was only pending
  // while typing.
  for (const bool byEnter : {false, true}) {
    // Only x^2/4 in the list, whatever the last OK stored.
    store.SaveSetting("RecentFunctions", "1", "x^2/4");
    // After the first pass the OK has left x^2 at key 1 and x^2/4 at key 2. Emptying key 2 and
    // rewriting key 1 gives the second pass the same one-entry list.
    store.SaveSetting("RecentFunctions", "2", "");
    QString shown;
    Add([&](frmGraphProperties& d) {
      auto& combo = Child<QComboBox>(d, "cboFunction");
      // Completion only acts in the box that has the focus, as a user's typing is.
      d.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
      combo.setFocus();
      ASSERT_TRUE(combo.lineEdit()->hasFocus());
      // x^2 is the beginning of the stored x^2/4, so a completing combo would extend it to that
      // entry as the last key is typed.
      QTest::keyClicks(&combo, "x^2");
      shown = combo.currentText();
      if (byEnter) {
        QTest::keyClick(&combo, Qt::Key_Return);
      } else {
        ClickOK(d);
      }
    });
    EXPECT_EQ(shown, "x^2") << (byEnter ? "Enter" : "OK");
    // Item counts from 1, so Item(Count()) is the graph just added.
    EXPECT_EQ(doc->Model().Graphs().Item(doc->Model().Graphs().Count()).Expression.Expression, "x^2") << (byEnter ? "Enter" : "OK");
  }
  // The graph from SetUpGraph plus one from each pass.
  EXPECT_EQ(doc->Model().Graphs().Count(), 3);
}

// The colour the button paints in its middle.
QColor MiddleOfColourButton(frmGraphProperties& d) {
  // Reads the rendered picture, so a style that tints or shades the button's face would be
  // noticed.
  QPushButton& button = Child<QPushButton>(d, "cmdGraphColor");
  const QImage face = button.grab().toImage();
  return face.pixelColor(face.width() / 2, face.height() / 2);
}

TEST_F(GraphDialog, TheColourButtonShowsTheExactColour) {
  SetUpGraph();
  QColor shown, chosen;
  // One answer for the one click; the face is read before and after it, and the new colour must
  // show before OK is pressed.
  platform.ColorAnswers = {0x00FF00};
  Properties([&](frmGraphProperties& d) {
    shown = MiddleOfColourButton(d);
    Child<QPushButton>(d, "cmdGraphColor").click();
    chosen = MiddleOfColourButton(d);
    ClickCancel(d);
  });
  EXPECT_EQ(shown, QColor(0, 0, 255)) << "0xFF0000 is pure blue; shown as " << shown.name().toStdString();
  EXPECT_EQ(chosen, QColor(0, 255, 0)) << chosen.name().toStdString();
}

// -------------------------------------------------- what OK writes and reports --

TEST_F(GraphDialog, ChangingOnlyTheColourRedrawsWithoutResampling) {
  SetUpGraph();
  platform.ColorAnswers = {0x00FF00};
  Properties([](frmGraphProperties& d) {
    Child<QPushButton>(d, "cmdGraphColor").click();
    EXPECT_EQ(d.GraphColor(), 0x00FF00);
    ClickOK(d);
  });
  // The request records the colour the dialog was opened with, here the graph's blue.
  EXPECT_EQ(platform.ColorRequests, std::vector<int32_t>{0xFF0000}) << "preselected with the graph's colour";
  EXPECT_EQ(graph->Color, 0x00FF00);
  EXPECT_TRUE(doc->Model().FileChanged());
  EXPECT_EQ(Redraws(), 1);
  EXPECT_EQ(Samplings(), 0);
}

// No ColorAnswers are set, which plays the user cancelling the colour dialog. OK then finds the
// colour unchanged and writes nothing.
TEST_F(GraphDialog, ACancelledColourDialogKeepsTheColour) {
  SetUpGraph();
  Properties([](frmGraphProperties& d) {
    Child<QPushButton>(d, "cmdGraphColor").click();
    EXPECT_EQ(d.GraphColor(), 0xFF0000);
    ClickOK(d);
  });
  // Shows that the colour dialog really was asked for; without this the test would also pass if
  // the button did nothing.
  EXPECT_EQ(platform.ColorRequests.size(), 1u);
  EXPECT_FALSE(doc->Model().FileChanged());
  EXPECT_EQ(Redraws(), 0);
}

TEST_F(GraphDialog, WritesTheAppearanceControls) {
  SetUpGraph();
  Properties([](frmGraphProperties& d) {
    Child<QCheckBox>(d, "chkDrawLines").setChecked(false);
    Child<QCheckBox>(d, "chkDrawPoints").setChecked(true);
    // Position 5 stands for width 6, and position 2 below for size 3, as the lists begin at 1.
    Child<QComboBox>(d, "cboLinesWidth").setCurrentIndex(5);
    Child<QComboBox>(d, "cboPointsSize").setCurrentIndex(2);
    ClickOK(d);
  });
  EXPECT_FALSE(graph->DrawLines);
  EXPECT_TRUE(graph->DrawPoints);
  EXPECT_EQ(graph->LinesWidth, 6);
  EXPECT_EQ(graph->PointsSize, 3);
  // Four changed controls still make one change with one redraw, and none of them calls for new
  // samples.
  EXPECT_EQ(Redraws(), 1);
  EXPECT_EQ(Samplings(), 0);
}

// The first OK compiles cos(x) and then refuses Min, so that result must stay out of the graph
// when the dialog is cancelled. Entering the same text again must still compile it and reach the
// graph.
TEST_F(GraphDialog, CancelAfterAFailedCheckKeepsTheGraphAndALaterOKCompiles) {
  SetUpGraph();
  Properties([](frmGraphProperties& d) {
    Fill(d, {.Function = "cos(x)", .Min = "-20000"});
    ClickOK(d);
    ClickCancel(d);
  });
  EXPECT_EQ(graph->Expression.Expression, "sin(x)");
  EXPECT_EQ(FormatFixed(graph->Min), "-10");
  EXPECT_FALSE(doc->Model().FileChanged());
  EXPECT_EQ(Samplings(), 0);
  // The accepted text reached the recent list before Min was refused.
  EXPECT_EQ(store.Find("RecentFunctions", "1"), "cos(x)");

  Properties([](frmGraphProperties& d) {
    Fill(d, {.Function = "cos(x)", .Min = "-5"});
    ClickOK(d);
  });
  // Function and Min both change, yet they are written together and cause a single sampling.
  EXPECT_EQ(Samplings(), 1);
  EXPECT_EQ(graph->Expression.Expression, "cos(x)");
  EXPECT_EQ(FormatFixed(graph->Min), "-5");
  // Asks the compiled expression and not its text, so a graph with a new text but the old compiled
  // form would fail here.
  EXPECT_TRUE(graph->Expression.UsesIdentifier("cos")) << "compiled again";
  EXPECT_FALSE(graph->Expression.UsesIdentifier("sin"));
}

TEST_F(GraphDialog, CompilesWithTheDocumentsVariables) {
  SetUpGraph();
  // Without this variable the text would be refused as an unknown identifier, as the sin(k) row of
  // the table shows.
  doc->Model().AppendVariable("k", FixedDecimal::FromLong(3));
  Properties([](frmGraphProperties& d) {
    Fill(d, {.Function = "k*x"});
    ClickOK(d);
  });
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  EXPECT_EQ(graph->Expression.Expression, "k*x");
}

// ------------------------------------------------------------ recent functions --

TEST_F(GraphDialog, TheRecentListIsReadInKeyOrderSkippingEmptyKeys) {
  store.SaveSetting("RecentFunctions", "1", "x+1");
  store.SaveSetting("RecentFunctions", "2", "");
  store.SaveSetting("RecentFunctions", "4", "x*3");
  store.SaveSetting("RecentFunctions", "25", "x^2");
  // One past the last key that is read. Key 2 is empty and most others up to 25 are absent; the
  // reading goes on past such gaps, so the list closes up to three entries.
  store.SaveSetting("RecentFunctions", "26", "never");
  SetUpGraph();
  QStringList items;
  QString shown;
  Properties([&](frmGraphProperties& d) {
    auto& combo = Child<QComboBox>(d, "cboFunction");
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    shown = combo.currentText();
  });
  EXPECT_EQ(items, (QStringList{"x+1", "x*3", "x^2"}));
  // The graph's own function is shown although it is not in the list.
  EXPECT_EQ(shown, "sin(x)");
}

class RecentFunctions : public GraphDialog {
 protected:
  // Keys "1" to "25" hold x+1 (newest) to x+25.
  void Fill25() {
    for (int i = 1; i <= 25; ++i) store.SaveSetting("RecentFunctions", std::to_string(i), "x+" + std::to_string(i));
    // Forgets the seeding itself, so RecentWrites() counts only what the dialog stores.
    store.Writes.clear();
  }

  // Adds a graph instead of changing one, so the function counts as new without depending on the
  // existing graph's text.
  void AddWith(const QString& function) {
    Add([&](frmGraphProperties& d) {
      Fill(d, {.Function = function});
      ClickOK(d);
    });
  }

  // Reads all 25 positions in order, newest first, for comparison with a whole expected list.
  std::vector<std::string> Stored() const {
    std::vector<std::string> v;
    for (int i = 1; i <= 25; ++i) v.push_back(store.GetSetting("RecentFunctions", std::to_string(i)));
    return v;
  }
};

TEST_F(RecentFunctions, ANewTextHeadsTheListAndTheOldestDrops) {
  Fill25();
  SetUpGraph();
  AddWith("X * 2");
  std::vector<std::string> expected{"x*2"};
  // x+1 to x+24 each move down one key and x+25 no longer fits. That changes every key, hence 25
  // writes. The text is stored normalised, "X * 2" as x*2.
  for (int i = 1; i <= 24; ++i) expected.push_back("x+" + std::to_string(i));
  EXPECT_EQ(Stored(), expected);
  EXPECT_EQ(RecentWrites().size(), 25u);
  EXPECT_EQ(doc->Model().Graphs().Count(), 2);
}

TEST_F(RecentFunctions, AKnownTextMovesToTheHeadWithoutADuplicate) {
  Fill25();
  SetUpGraph();
  AddWith("x+5");
  std::vector<std::string> expected{"x+5"};
  for (int i = 1; i <= 25; ++i) {
    // Only x+1 to x+4 move down, filling the place x+5 left; x+6 to x+25 stay where they were. The
    // list stays at 25 entries and none is lost.
    if (i != 5) expected.push_back("x+" + std::to_string(i));
  }
  EXPECT_EQ(Stored(), expected);
}

TEST_F(RecentFunctions, KeysBeyondTheNewCountKeepTheirValues) {
  store.SaveSetting("RecentFunctions", "1", "x+1");
  store.SaveSetting("RecentFunctions", "2", "");
  store.SaveSetting("RecentFunctions", "3", "x+3");
  store.SaveSetting("RecentFunctions", "7", "x+7");
  store.Writes.clear();
  SetUpGraph();
  AddWith("x+3");
  // The list read is x+1, x+3, x+7. With x+3 moved to the head it becomes x+3, x+1, x+7 and is
  // written to keys 1 to 3 without gaps. Key 7 lies beyond the new count and is not touched, so
  // x+7 is then found under both 3 and 7.
  EXPECT_EQ(RecentWrites(), (std::vector<SettingWrite>{{"RecentFunctions", "1", "x+3"},
                                                        {"RecentFunctions", "2", "x+1"},
                                                        {"RecentFunctions", "3", "x+7"}}));
  EXPECT_EQ(store.Find("RecentFunctions", "7"), "x+7");
}

TEST_F(RecentFunctions, AnUnchangedOrRefusedTextIsNotStored) {
  SetUpGraph();
  store.Writes.clear();
  Properties([](frmGraphProperties& d) {
    // Normalises to sin(x), the text the graph already has, so it is not stored even though the
    // description makes OK write a change.
    Fill(d, {.Function = "SIN (X)", .Description = "same text"});
    ClickOK(d);
  });
  Properties([](frmGraphProperties& d) {
    // Fails to compile, so it never gets as far as the list.
    Fill(d, {.Function = "sin(q)"});
    ClickOK(d);
  });
  EXPECT_TRUE(RecentWrites().empty());
  // A single box, from the second dialog, shows that the first OK was accepted.
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Unknown identifier: q"});
}

// -------------------------------------------------------------------- locale --

TEST_F(GraphDialog, NumberTextsUseAPointWhateverTheLocale) {
  const QLocale previousLocale;
  // Copied into a string because a later setlocale call may overwrite the text its pointer refers
  // to.
  const std::string previousC = std::setlocale(LC_ALL, nullptr);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // If this locale is not installed the call returns null and leaves the C locale as it was; the
  // Qt default set above is German in either case. German writes a decimal comma, so any number
  // converted by locale would show "0,05" or misread "0.5".
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // where installed
  SetUpGraph();
  QString shown;
  Properties([&](frmGraphProperties& d) {
    shown = Child<QLineEdit>(d, "txtGraph2").text();
    Fill(d, {.Precision = "0.5", .MaxGap = "2.5"});
    ClickOK(d);
  });
  // Both settings belong to the whole process and would carry over into later tests, so they are
  // put back before the results are checked.
  QLocale::setDefault(previousLocale);
  std::setlocale(LC_ALL, previousC.c_str());
  EXPECT_EQ(shown, "0.05");
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  EXPECT_EQ(FormatFixed(graph->Precision), "0.5");
  EXPECT_EQ(graph->MaxGap, 2);
}

}  // namespace
