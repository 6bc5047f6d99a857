// The Graphs window: its caption and buttons for the active document, adding
// and editing through the Graph Properties dialog with the work each edit
// costs, Cancel on an Add, a sampling abandoned after OK, the memory budget,
// delete with and without the question, the list's keys and double click, the
// main window's graph commands, the visibility check boxes, the 32-graph
// limit, the resize rule and the window's placement in the settings.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include "GraphsFixture.h"
#include "view/GraphPalette.h"
#include "file/DocumentFile.h"
#include "view/SampleBudget.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Gives the tests a suite of their own over the main window, settings store and scripted platform
// held by GraphsFixture. A test fills a document, opens the Graphs window, sets up a DialogScript
// and then clicks a button. The script has to exist before the click, because its body runs while
// the click is still in progress and its results are read straight afterwards. Answers to message
// boxes are likewise queued in the platform beforehand. Graphs are numbered from 1 in the model
// and lines from 0 in the list, so Item(2) belongs to row 1.
class GraphsWindow : public GraphsFixture {};

// The work a command made the document do.
struct Work {
  int64_t Samplings = 0;
  int64_t Redraws = 0;
  // Subtracts field by field, later reading first: {5, 8} - {4, 8} gives {1, 0}, one sampling and
  // no redraw.
  Work operator-(const Work& earlier) const {
    return {Samplings - earlier.Samplings, Redraws - earlier.Redraws};
  }
  friend bool operator==(const Work&, const Work&) = default;
  // GoogleTest finds this operator through the argument's type and prints the counts with it when
  // a comparison fails, instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const Work& w) {
    return os << "{" << w.Samplings << " samplings, " << w.Redraws << " redraws}";
  }
};

// The model's counters keep running from whatever happened earlier, such as the graphs a test adds
// while setting up. A single reading therefore says little; the tests take one before the command
// and compare the difference.
Work WorkDone(const frmDocument& doc) { return {doc.Model().SamplingCount(), doc.Model().DrawCount()}; }

// Reads the text of the lines from top to bottom, so one comparison covers number, order and
// wording. Check marks, colours and the current row are not part of it and need their own
// expectations.
std::vector<QString> Lines(QListWidget& list) {
  std::vector<QString> lines;
  for (int i = 0; i < list.count(); ++i) lines.push_back(list.item(i)->text());
  return lines;
}

// ----------------------------------------------------------- list and caption --

TEST_F(GraphsWindow, WithoutADocumentEverythingIsDisabled) {
  frmGraphs& g = OpenGraphs();
  EXPECT_EQ(g.windowTitle(), "Graphs");
  EXPECT_EQ(List(g).count(), 0);
  EXPECT_FALSE(Button(g, "cmdAdd").isEnabled());
  EXPECT_FALSE(Button(g, "cmdProperties").isEnabled());
  EXPECT_FALSE(Button(g, "cmdDelete").isEnabled());
  // The window counts as loaded even with no document to show, which separates an empty window
  // from one that never opened.
  EXPECT_TRUE(main->IsGraphsWindowLoaded());
}

TEST_F(GraphsWindow, ListsTheActiveDocumentsGraphs) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  AddGraph(doc, "x^2", [](GraphProperties& p) { p.Description = "parabola"; });
  AddGraph(doc, "cos(x)", [](GraphProperties& p) { p.Visible = false; });
  frmGraphs& g = OpenGraphs();
  EXPECT_EQ(g.windowTitle(), "Graphs - Document1");
  QListWidget& list = List(g);
  // A description follows the function in square brackets, and no brackets appear when it is
  // empty. The hidden cos(x) is listed like the others; just its check box differs.
  EXPECT_EQ(Lines(list), (std::vector<QString>{"sin(x)", "x^2 [parabola]", "cos(x)"}));
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list.item(2)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list.currentRow(), 0);
  EXPECT_TRUE(Button(g, "cmdAdd").isEnabled());
  EXPECT_TRUE(Button(g, "cmdProperties").isEnabled());
  EXPECT_TRUE(Button(g, "cmdDelete").isEnabled());
}

// The colour at the middle of a line's swatch, 0x00BBGGRR as graphs keep it.
int32_t SwatchColor(const QIcon& icon) {
  // The icon is rendered at 16 by 16 and read at its centre, which keeps any border of the swatch
  // out of the result.
  const QImage image = icon.pixmap(16, 16).toImage();
  const QRgb c = image.pixel(image.width() / 2, image.height() / 2);
  // Puts red in the low byte and blue in the third, the reverse of QRgb's order. A pixel with red
  // 0, green 128 and blue 255 gives 0x80 << 8 | 0xFF << 16 = 0xFF8000.
  return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}

// Each line shows a swatch of its graph's colour before the text, which stays
// as it was, and follows a change of colour.
TEST_F(GraphsWindow, EachLineShowsItsGraphsColour) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)", [](GraphProperties& p) { p.Color = 0x0000FF; });
  AddGraph(doc, "x^2", [](GraphProperties& p) { p.Color = 0x00C000; });
  frmGraphs& g = OpenGraphs();
  QListWidget& list = List(g);
  EXPECT_EQ(Lines(list), (std::vector<QString>{"sin(x)", "x^2"}));
  EXPECT_EQ(SwatchColor(list.item(0)->icon()), 0x0000FF);
  EXPECT_EQ(SwatchColor(list.item(1)->icon()), 0x00C000);
  // Starts from the graph's present properties so that the change touches the colour alone; a
  // fresh GraphProperties would overwrite the function and range as well.
  GraphProperties p = ReadGraphProperties(doc.Model().Graphs().Item(2));
  p.Color = 0xFF8000;
  // The change goes straight to the model and UpdateList is not called, so the new swatch shows
  // that the window follows the document by itself.
  ASSERT_TRUE(doc.Model().ChangeGraph(2, p));
  EXPECT_EQ(SwatchColor(list.item(1)->icon()), 0xFF8000);
  EXPECT_EQ(list.item(1)->text(), QStringLiteral("x^2"));
}

TEST_F(GraphsWindow, FillingTheListDoesNotMarkTheDocumentChanged) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  AddGraph(doc, "cos(x)", [](GraphProperties& p) { p.Visible = false; });
  frmGraphs& g = OpenGraphs();
  // Adding the graphs and opening the window come first, so the flag checked below can be set by
  // the refill alone.
  doc.Model().SetFileChanged(false);
  // Setting a check state from code emits the same itemChanged signal as a user's click. A refill
  // that treated it as a click would mark the document changed or alter a graph's visibility,
  // which is what the three expectations rule out.
  g.UpdateList();
  EXPECT_FALSE(doc.Model().FileChanged());
  EXPECT_TRUE(doc.Model().Graphs().Item(1).Visible);
  EXPECT_FALSE(doc.Model().Graphs().Item(2).Visible);
}

// ------------------------------------------------------------------------ Add --

// With distinct colours chosen, a new graph takes the first colour of the
// palette no graph of the document has; off, the standard colour, as before.
TEST_F(GraphsWindow, ANewGraphTakesAColourNoOtherHasWhenChosen) {
  frmDocument& doc = NewDocument();
  frmGraphs& g = OpenGraphs();
  // Each call brings its own script, which is gone again when the call returns. The ASSERT inside
  // leaves just this lambda, not the test, so after a failure the colour checks still run.
  const auto add = [&](const char* function) {
    DialogScript script([function](frmGraphProperties& d) {
      Fill(d, {.Function = function});
      ClickOK(d);
    });
    Button(g, "cmdAdd").click();
    ASSERT_TRUE(script.Ran);
  };
  add("x");
  // The option is still off for the first graph, so it gets the standard colour. The next two
  // expectations then need that colour to differ from the first two palette entries, or those
  // would count as taken.
  EXPECT_EQ(doc.Model().Graphs().Item(1).Color, DocumentModel::NewGraphProperties().Color);
  main->Options().DistinctColors = true;
  add("x^2");
  add("x^3");
  EXPECT_EQ(doc.Model().Graphs().Item(2).Color, GraphPalette[0]);
  EXPECT_EQ(doc.Model().Graphs().Item(3).Color, GraphPalette[1]);
  // A colour freed by a deletion is taken again first.
  main->Options().ConfirmDelete = false;
  // Removes x^2, which had palette entry 0. x^3 moves down to number 2 and keeps entry 1, so the
  // graph added next is number 3 and the first free entry is 0 again.
  doc.Model().DeleteGraph(2);
  add("x^4");
  EXPECT_EQ(doc.Model().Graphs().Item(3).Color, GraphPalette[0]);
}

TEST_F(GraphsWindow, AddsAGraphThroughTheDialog) {
  frmDocument& doc = NewDocument();
  frmGraphs& g = OpenGraphs();
  DialogScript script([](frmGraphProperties& d) {
    // Capitals and blanks are typed on purpose: the model, the list and the recent functions are
    // all expected to hold the normalised text sin(x).
    Fill(d, {.Function = "SIN( X )", .Description = "wave"});
    ClickOK(d);
  });
  // Read after the script is set up but before the click, so the difference covers the whole
  // command from opening the dialog to closing it.
  const Work before = WorkDone(doc);
  Button(g, "cmdAdd").click();
  ASSERT_TRUE(script.Ran);
  EXPECT_EQ(script.Caption, "Add Graph");
  EXPECT_FALSE(script.LeftOpen);

  ASSERT_EQ(doc.Model().Graphs().Count(), 1);
  const clsGraph& graph = doc.Model().Graphs().Item(1);
  EXPECT_EQ(graph.Expression.Expression, "sin(x)");
  EXPECT_EQ(graph.Description, "wave");
  // The sample count and the compiled identifier are checked on the stored graph, because a line
  // in the list would look the same for a graph that had text but no curve.
  EXPECT_GT(graph.ValuesCount, 0) << "the new graph is sampled";
  EXPECT_TRUE(graph.Expression.UsesIdentifier("sin")) << "and compiled";
  EXPECT_TRUE(doc.Model().FileChanged());
  // A new graph's text is always new: compiled, sampled, drawn.
  EXPECT_EQ(WorkDone(doc) - before, (Work{1, 1})) << "one sampling, one redraw";

  QListWidget& list = List(g);
  EXPECT_EQ(Lines(list), std::vector<QString>{"sin(x) [wave]"});
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list.currentRow(), 0);
  EXPECT_TRUE(Button(g, "cmdProperties").isEnabled());
  EXPECT_TRUE(Button(g, "cmdDelete").isEnabled());
  // The function is remembered in the normalised form, not as typed, under key 1 of the section.
  EXPECT_EQ(store.Find("RecentFunctions", "1"), "sin(x)");
}

TEST_F(GraphsWindow, TheNewLineIsAppendedAndSelected) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  AddGraph(doc, "cos(x)");
  frmGraphs& g = OpenGraphs();
  DialogScript script([](frmGraphProperties& d) {
    Fill(d, {.Function = "x"});
    ClickOK(d);
  });
  Button(g, "cmdAdd").click();
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"sin(x)", "cos(x)", "x"}));
  EXPECT_EQ(List(g).currentRow(), 2);
  EXPECT_EQ(doc.Model().Graphs().Count(), 3);
}

TEST_F(GraphsWindow, CancellingAnAddRemovesTheNewGraph) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  frmGraphs& g = OpenGraphs();
  // AddGraph works on the same document, so the changed flag is cleared after it; whatever the
  // flag says later comes from the cancelled Add.
  doc.Model().SetFileChanged(false);
  const Work before = WorkDone(doc);
  DialogScript script([](frmGraphProperties& d) {
    // A valid function is filled in before Cancel, so the test shows that typed input is dropped
    // and not just that an untouched dialog adds nothing.
    Fill(d, {.Function = "cos(x)"});
    ClickCancel(d);
  });
  Button(g, "cmdAdd").click();
  ASSERT_TRUE(script.Ran);
  EXPECT_EQ(doc.Model().Graphs().Count(), 1);
  EXPECT_EQ(doc.Model().Graphs().Item(1).Expression.Expression, "sin(x)");
  EXPECT_EQ(Lines(List(g)), std::vector<QString>{"sin(x)"});
  EXPECT_FALSE(doc.Model().FileChanged());
  // No work at all is allowed here: a cancelled Add must not sample or draw the graph even for a
  // moment, which the final graph count could not reveal.
  EXPECT_EQ(WorkDone(doc) - before, (Work{0, 0})) << "samplings, redraws";
}

TEST_F(GraphsWindow, AFailedCheckThenCancelLeavesNoGraph) {
  frmDocument& doc = NewDocument();
  frmGraphs& g = OpenGraphs();
  DialogScript script([](frmGraphProperties& d) {
    // 20000 lies outside -10000 to 10000, so OK shows the message and leaves the dialog open. The
    // script must then press Cancel itself to let the click on Add return.
    Fill(d, {.Function = "x", .Min = "20000"});
    ClickOK(d);
    EXPECT_TRUE(d.isVisible());
    ClickCancel(d);
  });
  Button(g, "cmdAdd").click();
  EXPECT_EQ(doc.Model().Graphs().Count(), 0);
  EXPECT_EQ(List(g).count(), 0);
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Invalid Min value. Must be between -10000 and 10000."});
}

// ---------------------------------------------------------------- Properties --

TEST_F(GraphsWindow, EditingOnlyTheDescriptionNeitherResamplesNorRedraws) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  AddGraph(doc, "cos(x)");
  frmGraphs& g = OpenGraphs();
  // Properties acts on the current line. Row 1 is graph 2, so an edit that landed on the first
  // graph by mistake would show in the list texts below.
  List(g).setCurrentRow(1);
  doc.Model().SetFileChanged(false);
  const Work before = WorkDone(doc);
  DialogScript script([](frmGraphProperties& d) {
    Fill(d, {.Description = "second"});
    ClickOK(d);
  });
  Button(g, "cmdProperties").click();
  EXPECT_EQ(script.Caption, "Graph Properties");
  // The description has no part in the curve, so the edit may change the list and the changed flag
  // but must cost neither a sampling nor a redraw.
  EXPECT_EQ(WorkDone(doc) - before, (Work{0, 0})) << "samplings, redraws";
  EXPECT_TRUE(doc.Model().FileChanged());
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"sin(x)", "cos(x) [second]"}));
  EXPECT_EQ(doc.Model().Graphs().Item(2).Description, "second");
}

TEST_F(GraphsWindow, OKWithNothingChangedLeavesTheDocumentUnchanged) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  frmGraphs& g = OpenGraphs();
  doc.Model().SetFileChanged(false);
  const Work before = WorkDone(doc);
  // OK is pressed with the fields just as the dialog filled them. A value that came back slightly
  // different from its own text would count as an edit and show up in the work or the changed
  // flag.
  DialogScript script([](frmGraphProperties& d) { ClickOK(d); });
  Button(g, "cmdProperties").click();
  EXPECT_FALSE(script.LeftOpen);
  EXPECT_EQ(WorkDone(doc) - before, (Work{0, 0})) << "samplings, redraws";
  EXPECT_FALSE(doc.Model().FileChanged());
}

TEST_F(GraphsWindow, ANewRangeIsSampled) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "x");
  frmGraphs& g = OpenGraphs();
  DialogScript script([](frmGraphProperties& d) {
    Fill(d, {.Min = "0", .Max = "1", .Precision = "0.5"});
    ClickOK(d);
  });
  const Work before = WorkDone(doc);
  Button(g, "cmdProperties").click();
  EXPECT_TRUE(doc.Model().FileChanged());
  EXPECT_EQ(doc.Model().Graphs().Item(1).ValuesCount, 3);  // 0, 0.5, 1
  // The function text is the same as before, yet the range alone is enough to require new samples,
  // and new samples require exactly one redraw.
  EXPECT_EQ(WorkDone(doc) - before, (Work{1, 1})) << "one sampling, one redraw";
}

TEST_F(GraphsWindow, ANewColourRedrawsWithoutSampling) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "x");
  frmGraphs& g = OpenGraphs();
  // Queues the answer for the colour chooser that the button in the dialog opens. With red in the
  // low byte, 0x0000FF is pure red.
  platform.ColorAnswers = {0x0000FF};
  const Work before = WorkDone(doc);
  DialogScript script([](frmGraphProperties& d) {
    Child<QPushButton>(d, "cmdGraphColor").click();
    ClickOK(d);
  });
  Button(g, "cmdProperties").click();
  EXPECT_EQ(doc.Model().Graphs().Item(1).Color, 0x0000FF);
  // The samples do not depend on the colour, so the picture is drawn again from the existing ones.
  EXPECT_EQ(WorkDone(doc) - before, (Work{0, 1})) << "samplings, redraws";
}

// ---------------------------------------------- sampling abandoned after OK --

// Every sampling is abandoned at its first progress report, as the progress
// dialog's Cancel does; `reports` counts them.
void CancelEverySampling(frmDocument& doc, int& reports) {
  // Returning false from the callback stops the sampling at that point. The counter is captured by
  // reference, so the caller's variable has to exist for as long as a sampling can run.
  doc.Model().Progress = [&reports](int64_t, int64_t) {
    ++reports;
    return false;
  };
}

// A range of a million samples: long enough to report its progress.
const GraphInput LongRange{.Function = "x+1", .Min = "0", .Max = "100", .Precision = "0.0001"};

TEST_F(GraphsWindow, CancelledSamplingPutsTheGraphBackAndKeepsTheDialogOpen) {
  frmDocument& doc = NewDocument();
  // The reference is used again after the dialog has closed, so it checks that the very same graph
  // object holds the old values, not a replacement under the same number.
  const clsGraph& graph = AddGraph(doc, "x", [](GraphProperties& p) { p.Description = "line"; });
  frmGraphs& g = OpenGraphs();
  // Brings the picture up to date before it is copied; otherwise a difference at the end could
  // stem from an outstanding refresh and not from the cancelled edit.
  doc.WindowRefresh();
  doc.Model().SetFileChanged(false);
  const QImage picture = doc.Picture();
  // Remembers the address of the store, not its contents. Finding the same address later shows
  // that the old samples were kept and not computed a second time.
  const SampleStore* store = doc.Model().GraphValues(1);
  const Work before = WorkDone(doc);
  int reports = 0;
  CancelEverySampling(doc, reports);

  bool openAfterOK = false;
  QString typedPrecision, typedFunction;
  DialogScript script([&](frmGraphProperties& d) {
    // From 0 to 100 in steps of 0.0001 makes 100 / 0.0001 + 1 = 1000001 samples, against the 401
    // the graph has now.
    Fill(d, LongRange);
    // Visibility is changed too, although it has nothing to do with sampling: the whole edit has
    // to be taken back, not just the function and range.
    Child<QCheckBox>(d, "chkVisible").setChecked(false);
    ClickOK(d);
    // The dialog may be examined only while the script runs, so its state is copied into locals
    // and checked after the click has returned.
    openAfterOK = d.isVisible();
    typedFunction = Child<QComboBox>(d, "cboFunction").currentText();
    typedPrecision = Child<QLineEdit>(d, "txtGraph2").text();
    ClickCancel(d);
  });
  Button(g, "cmdProperties").click();

  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(openAfterOK);
  EXPECT_EQ(typedFunction, "x+1") << "what the user typed stays";
  EXPECT_EQ(typedPrecision, "0.0001");
  // A sampling counts when it starts, so the abandoned one is included. Putting the graph back
  // must add neither a second sampling nor a redraw.
  EXPECT_EQ(WorkDone(doc) - before, (Work{1, 0})) << "one sampling started, nothing redrawn";
  EXPECT_EQ(graph.Expression.Expression, "x");
  EXPECT_EQ(FormatFixed(graph.Min), "-10");
  EXPECT_EQ(FormatFixed(graph.Max), "10");
  EXPECT_EQ(FormatFixed(graph.Precision), "0.05");
  EXPECT_TRUE(graph.Visible);
  // The default range again: from -10 to 10 in steps of 0.05 is 20 / 0.05 + 1 = 401 values.
  EXPECT_EQ(graph.ValuesCount, 401);
  EXPECT_EQ(doc.Model().GraphValues(1), store);
  FixedDecimal x, y;
  int32_t status = -1;
  // Asks for the first sample of graph 1, which lies at x = -10. The curve of x gives -10 there,
  // that of x+1 would give -9.
  doc.Model().GraphsTraceXY(1, 1, x, y, status);
  EXPECT_EQ(FormatFixed(y), "-10") << "the samples of x, not of x+1";
  // Evaluates the compiled expression instead of comparing its text: x gives 2 at 2, while a
  // leftover x+1 would give 3.
  EXPECT_EQ(FormatFixed(graph.Expression.EvalFn(ParseFixed("2"), status)), "2") << "x is compiled again";
  EXPECT_TRUE(doc.Picture() == picture);
  EXPECT_FALSE(doc.Model().FileChanged());
  EXPECT_EQ(Lines(List(g)), std::vector<QString>{"x [line]"});
  EXPECT_EQ(List(g).item(0)->checkState(), Qt::Checked);
}

TEST_F(GraphsWindow, AnAddWhoseSamplingWasCancelledCanBeCorrectedOrCancelled) {
  frmDocument& doc = NewDocument();
  frmGraphs& g = OpenGraphs();
  int reports = 0;
  // Stays in force for both dialogs below, and the counter runs on through them.
  CancelEverySampling(doc, reports);
  {
    // Cancel of the dialog then removes the new graph.
    DialogScript script([&](frmGraphProperties& d) {
      Fill(d, LongRange);
      ClickOK(d);
      EXPECT_TRUE(d.isVisible());
      // The list gets its line after the graph has gone in successfully, so during the refused OK
      // it is still empty.
      EXPECT_EQ(List(g).count(), 0) << "no line for a graph that was not added";
      ClickCancel(d);
    });
    Button(g, "cmdAdd").click();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(doc.Model().Graphs().Count(), 0);
    EXPECT_EQ(List(g).count(), 0);
    EXPECT_FALSE(doc.Model().FileChanged());
  }
  {
    // A shorter range after the cancelled sampling goes through.
    DialogScript script([&](frmGraphProperties& d) {
      Fill(d, LongRange);
      ClickOK(d);
      ASSERT_TRUE(d.isVisible());
      // Fill leaves the fields it is not given alone, so the function x+1, Min 0 and step 0.0001
      // are still there. The range is now 0 to 1, which makes 1 / 0.0001 + 1 = 10001 samples.
      Fill(d, {.Max = "1"});
      ClickOK(d);
    });
    Button(g, "cmdAdd").click();
    EXPECT_FALSE(script.LeftOpen);
    // One report from the first dialog and one from the long range in the second. The callback
    // would have stopped the short sampling as well, so its success means that it finished without
    // reporting.
    EXPECT_EQ(reports, 2);
    ASSERT_EQ(doc.Model().Graphs().Count(), 1);
    EXPECT_EQ(doc.Model().Graphs().Item(1).ValuesCount, 10001);
    EXPECT_EQ(Lines(List(g)), std::vector<QString>{"x+1"});
    EXPECT_TRUE(doc.Model().FileChanged());
  }
}

// ------------------------------------------------------------ memory budget --

class GraphsWindowBudget : public GraphsWindow {
 protected:
  GraphsWindowBudget() {
    // A refusal nobody scripted is cancelled, so a budget that never gives
    // room fails the test instead of retrying for ever.
    platform.OnMessage = [this](const MessageRequest& r) {
      // Applies to Retry/Cancel boxes alone and only when no answer is queued, so scripted answers
      // keep their order and a delete question is not answered with Cancel.
      if (r.Buttons == MsgButtons::RetryCancel && platform.Answers.empty()) platform.Answers.push_back(MsgResult::Cancel);
    };
  }

  // A budget with room for `stores` default graphs and half of one more.
  void LimitTo(int stores) {
    // The unit is the size of a store for 421 values, a little more than the 401 samples a default
    // graph ends up with.
    const uint64_t one = SampleStore::BytesFor(421);
    // For two stores the limit is 2 * one + one / 2, two and a half units: two default graphs fit
    // and a third is refused by half a unit. The tests call this before they create or open a
    // document, so that the document works with this budget.
    main->SampleBudgetInUse() = std::make_shared<SampleBudget>(one * static_cast<uint64_t>(stores) + one / 2);
  }

  // Adds a default graph of the function through the window; true when the
  // dialog closed with it.
  bool AddThroughWindow(frmGraphs& g, const QString& function) {
    DialogScript script([&](frmGraphProperties& d) {
      Fill(d, {.Function = function});
      ClickOK(d);
      // After a refusal the dialog is still open and would keep the click below from returning, so
      // it is cancelled here.
      if (d.isVisible()) ClickCancel(d);
    });
    Button(g, "cmdAdd").click();
    // The dialog is closed in either case, so success is read from the last line. It must equal
    // the function exactly, without a mark or description. The caller therefore passes normalised
    // text that differs from the line already at the end, or a refused Add would look like a
    // success.
    return script.Ran && !script.LeftOpen && List(g).count() > 0 &&
           List(g).item(List(g).count() - 1)->text() == function;
  }
};

TEST_F(GraphsWindowBudget, TheThirdGraphOverTheBudgetAsksRetryOrCancel) {
  LimitTo(2);
  frmDocument& doc = NewDocument();
  frmGraphs& g = OpenGraphs();
  ASSERT_TRUE(AddThroughWindow(g, "x"));
  ASSERT_TRUE(AddThroughWindow(g, "x+1"));
  EXPECT_TRUE(platform.Boxes.empty());

  // The answers are used in order. Retry tries again, fails because nothing was freed and brings a
  // second box; Cancel ends the attempt and returns to the dialog.
  platform.Answers = {MsgResult::Retry, MsgResult::Cancel};
  bool openAfterOK = false;
  DialogScript script([&](frmGraphProperties& d) {
    Fill(d, {.Function = "x+2"});
    ClickOK(d);
    openAfterOK = d.isVisible();
    ClickCancel(d);
  });
  Button(g, "cmdAdd").click();
  ASSERT_EQ(platform.Boxes.size(), 2u) << "Retry asks again";
  for (const MessageRequest& box : platform.Boxes) {
    EXPECT_EQ(box.Text, "Out of memory");
    EXPECT_EQ(box.Buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(box.Title, "Curvix");
  }
  EXPECT_TRUE(openAfterOK);
  EXPECT_EQ(doc.Model().Graphs().Count(), 2);
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"x", "x+1"}));
}

TEST_F(GraphsWindowBudget, CancelInTheOutOfMemoryBoxKeepsTheGraphsSamples) {
  LimitTo(2);
  frmDocument& doc = NewDocument();
  frmGraphs& g = OpenGraphs();
  ASSERT_TRUE(AddThroughWindow(g, "x"));
  doc.Model().SetFileChanged(false);
  const SampleStore* store = doc.Model().GraphValues(1);
  // 0 to 100 by 0.01 is more than a default graph's store could be.
  platform.Answers = {MsgResult::Cancel};
  DialogScript script([&](frmGraphProperties& d) {
    // Min is not given and stays at -10, so the range is -10 to 100 in steps of 0.01: 110 / 0.01 +
    // 1 = 11001 samples, far beyond the two and a half default stores allowed.
    Fill(d, {.Max = "100", .Precision = "0.01"});
    ClickOK(d);
    EXPECT_TRUE(d.isVisible());
    ClickCancel(d);
  });
  Button(g, "cmdProperties").click();
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Out of memory"});
  const clsGraph& graph = doc.Model().Graphs().Item(1);
  EXPECT_EQ(FormatFixed(graph.Max), "10");
  EXPECT_EQ(graph.ValuesCount, 401);
  // The same store as before the edit: the old samples survive a refused resampling and are not
  // given up first to make room.
  EXPECT_EQ(doc.Model().GraphValues(1), store);
  EXPECT_FALSE(doc.Model().FileChanged());
}

TEST_F(GraphsWindowBudget, DocumentsShareTheBudgetAndDeletingOrClosingGivesItBack) {
  LimitTo(2);
  frmDocument& first = NewDocument();
  frmGraphs& g = OpenGraphs();
  ASSERT_TRUE(AddThroughWindow(g, "x"));
  ASSERT_TRUE(AddThroughWindow(g, "x+1"));

  // A QPointer turns null if its document is destroyed, which matters here because another
  // document is closed later in the test.
  QPointer<frmDocument> second = &NewDocument();
  ASSERT_EQ(main->ActiveDocument(), second);
  platform.Answers = {MsgResult::Cancel};
  // The first document holds two units, so half a unit is left. A budget counted per document
  // would let this graph in.
  EXPECT_FALSE(AddThroughWindow(g, "x+2")) << "the first document holds the budget";
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Out of memory"});
  EXPECT_EQ(second->Model().Graphs().Count(), 0);

  // Deleting a graph of the first document makes room.
  main->ActivateDocument(&first);
  main->Options().ConfirmDelete = false;
  // The window shows the document just activated, so this deletes one of the first document's
  // graphs. One unit stays in use, room for exactly one more default graph.
  Button(g, "cmdDelete").click();
  main->ActivateDocument(second);
  platform.Boxes.clear();
  EXPECT_TRUE(AddThroughWindow(g, "x+2"));
  EXPECT_TRUE(platform.Boxes.empty());
  platform.Answers = {MsgResult::Cancel};
  EXPECT_FALSE(AddThroughWindow(g, "x+3"));

  // Closing the first document gives back the rest.
  main->ActivateDocument(&first);
  // With the changed flag cleared, closing the document has nothing to ask about saving.
  first.Model().SetFileChanged(false);
  first.parentWidget()->close();
  // Qt leaves deleteLater objects to the event loop, and processEvents called from a test does not
  // necessarily get to them. Sending the DeferredDelete events directly destroys the closed
  // windows now, before the documents are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  ASSERT_EQ(main->Documents().size(), 1);
  main->ActivateDocument(second);
  platform.Boxes.clear();
  EXPECT_TRUE(AddThroughWindow(g, "x+3"));
  EXPECT_TRUE(platform.Boxes.empty());
  // The second document now holds x+2 and x+3, two units. The x+3 refused earlier left nothing
  // behind that would count as a third graph.
  EXPECT_EQ(second->Model().Graphs().Count(), 2);
}

// A graph that did not fit when its document was opened stays: listed with a
// mark, saved as it was read, and sampled by Properties OK once there is room.
TEST_F(GraphsWindowBudget, AGraphOpenedWithoutRoomIsMarkedSavedWholeAndSampledOnOK) {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("three.cvx")).toStdString();
  std::string original;
  {
    // The file is built from a bare model, before the small budget is set, so all three graphs can
    // be written with the full properties a reader has to preserve.
    DocumentModel d;
    d.SetDocumentDefaults(4680, 3195);
    for (const char* function : {"x", "sin(x)", "x^2"}) {
      GraphProperties p = DocumentModel::NewGraphProperties();
      p.Function = function;
      if (p.Function == "sin(x)") {
        p.Description = "fine";
        p.Precision = ParseFixed("0.01");  // 2001 samples, five default graphs' room
        p.Color = 0x0000FF;
        p.DrawPoints = true;
      }
      d.AppendGraph(p);
    }
    // Binary mode here and in both file streams prevents newline translation, which would upset
    // the byte for byte comparison further down.
    std::ostringstream out(std::ios::binary);
    FileSave(d, out);
    original = out.str();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything opens it.
    std::ofstream(path, std::ios::binary) << original;
  }
  auto savedBytes = [&path] {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };

  LimitTo(2);
  frmGraphs& g = OpenGraphs();
  platform.Answers = {MsgResult::Cancel};  // to "Out of memory"
  // x takes one unit, sin(x) with its 2001 samples does not fit into the rest, and x^2 takes the
  // second. A graph that is refused must not stop the later ones from being sampled.
  ASSERT_TRUE(main->OpenFile(QString::fromStdString(path)));
  frmDocument& doc = *main->ActiveDocument();
  ASSERT_EQ(platform.Boxes.size(), 2u);
  EXPECT_EQ(platform.Boxes[0].Text, "Out of memory");
  EXPECT_EQ(platform.Boxes[1].Text,
            "The graph sin(x) [fine] was not sampled: it is kept in the document but not drawn. To sample "
            "it, press OK in its Properties.");
  // The mark comes after the description and belongs to the line, not to the graph's own text; the
  // saved file is compared below to make sure of that.
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"x", "sin(x) [fine] [not sampled]", "x^2"}));
  EXPECT_FALSE(doc.Model().FileChanged());

  // Save writes every graph back as it was read.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
  doc.Model().SetFileChanged(true);
  // The old file was removed just before, so the bytes compared next can come only from this save.
  ASSERT_TRUE(main->SaveFile(doc));
  EXPECT_EQ(savedBytes(), original);

  // OK with nothing changed samples it; while there is still no room it
  // stays as it was, marked, and the dialog stays open.
  platform.Boxes.clear();
  List(g).setCurrentRow(1);
  bool openAfterOK = false;
  {
    DialogScript script([&](frmGraphProperties& d) {
      // No answer is queued any more, so the fixture's message hook supplies Cancel for the box
      // this OK brings up.
      ClickOK(d);
      openAfterOK = d.isVisible();
      ClickCancel(d);
    });
    Button(g, "cmdProperties").click();
  }
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Out of memory"});
  EXPECT_TRUE(openAfterOK);
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"x", "sin(x) [fine] [not sampled]", "x^2"}));
  // The line's mark and the model's own state are both checked, since each could go wrong without
  // the other.
  EXPECT_FALSE(doc.Model().GraphsSampled(2));
  EXPECT_FALSE(doc.Model().FileChanged());

  // Memory to spare now: OK samples it, the mark goes, and the document has
  // not changed.
  doc.Model().SetSampleBudget(std::make_shared<SampleBudget>(uint64_t{64} << 20));
  platform.Boxes.clear();
  {
    // The properties are the same as in the refused attempt. OK must therefore look at whether the
    // graph has samples, and not just at whether something was edited.
    DialogScript script([](frmGraphProperties& d) { ClickOK(d); });
    Button(g, "cmdProperties").click();
    EXPECT_FALSE(script.LeftOpen);
  }
  EXPECT_TRUE(platform.Boxes.empty());
  ASSERT_TRUE(doc.Model().GraphsSampled(2));
  EXPECT_EQ(doc.Model().Graphs().Item(2).ValuesCount, 2001);
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"x", "sin(x) [fine]", "x^2"}));
  EXPECT_EQ(List(g).currentRow(), 1);
  // Samples are not part of what is saved, so gaining them does not make the document changed.
  EXPECT_FALSE(doc.Model().FileChanged());
}

// Deleting a graph, or closing a document, gives memory back: graphs that
// waited for it are sampled without a word, and their mark goes.
TEST_F(GraphsWindowBudget, GivenBackMemorySamplesTheGraphsThatWaitedForIt) {
  LimitTo(2);
  frmDocument& doc = NewDocument();
  frmGraphs& g = OpenGraphs();
  ASSERT_TRUE(AddThroughWindow(g, "x"));
  ASSERT_TRUE(AddThroughWindow(g, "x+1"));
  platform.Answers = {MsgResult::Cancel};
  AddGraph(doc, "x+2");  // as a file would bring it: refused
  // The graph was added to the document without going through the window, so the list is filled
  // again before its lines are read.
  g.UpdateList();
  ASSERT_EQ(Lines(List(g)), (std::vector<QString>{"x", "x+1", "x+2 [not sampled]"}));

  platform.Boxes.clear();
  main->Options().ConfirmDelete = false;
  List(g).setCurrentRow(0);
  // Deleting x lowers the use from two units to one, and the waiting x+2 takes the free one. It is
  // then graph 2, because the deletion moved both remaining graphs up.
  Button(g, "cmdDelete").click();
  EXPECT_TRUE(platform.Boxes.empty());
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"x+1", "x+2"}));
  EXPECT_TRUE(doc.Model().GraphsSampled(2));
  EXPECT_EQ(List(g).currentRow(), 0);

  // A graph of another document waits; closing this one makes room for it.
  QPointer<frmDocument> second = &NewDocument();
  platform.Answers = {MsgResult::Cancel};
  AddGraph(*second, "x+3");
  // The first document again holds two units, so the graph of the second has to wait. The test
  // would prove nothing if it had been sampled here already.
  ASSERT_FALSE(second->Model().GraphsSampled(1));
  platform.Boxes.clear();
  main->ActivateDocument(&doc);
  doc.Model().SetFileChanged(false);
  doc.parentWidget()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  ASSERT_EQ(main->Documents().size(), 1);
  EXPECT_TRUE(platform.Boxes.empty());
  // Nothing was pressed in the second document: closing the first is enough for its graph to be
  // sampled.
  EXPECT_TRUE(second->Model().GraphsSampled(1));
  EXPECT_EQ(Lines(List(g)), std::vector<QString>{"x+3"});
}

// A variable change whose resampling no longer fits leaves the graph without
// samples (not with the old value's curve), and the Graphs window says so.
TEST_F(GraphsWindowBudget, AVariableChangeThatNoLongerFitsMarksTheGraphsLine) {
  // Starts with 64 MiB above the reserve, plenty for two default graphs.
  std::optional<uint64_t> available = SampleBudget::Reserve + (uint64_t{64} << 20);
  frmDocument& doc = NewDocument();
  // The budget asks this function for the available memory, and the variable is captured by
  // reference. The test can thus take memory away later without replacing the budget.
  doc.Model().SetSampleBudget(std::make_shared<SampleBudget>([&available] { return available; }));
  // The variable has to exist before a*x is added, since the expression refers to it.
  doc.Model().AppendVariable("a", ParseFixed("2"));
  AddGraph(doc, "a*x");
  AddGraph(doc, "x");
  frmGraphs& g = OpenGraphs();
  List(g).setCurrentRow(1);

  // With just the reserve available there is nothing left to hand out, so the next sampling is
  // refused.
  available = SampleBudget::Reserve;
  platform.Answers = {MsgResult::Cancel};
  doc.Model().ChangeVariable(1, "a", ParseFixed("3"));
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Out of memory"});
  // Only a*x depends on the variable. The graph x is not resampled, so it keeps its samples and
  // its line stays unmarked.
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"a*x [not sampled]", "x"}));
  EXPECT_EQ(List(g).currentRow(), 1);
  EXPECT_EQ(doc.Model().Graphs().Count(), 2);
}

// --------------------------------------------- keys and double click on the list --

TEST_F(GraphsWindow, DoubleClickAndEnterOnALineOpenItsProperties) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  AddGraph(doc, "cos(x)");
  frmGraphs& g = OpenGraphs();
  QListWidget& list = List(g);
  list.setCurrentRow(1);
  {
    DialogScript script([](frmGraphProperties& d) {
      Fill(d, {.Description = "clicked"});
      ClickOK(d);
    });
    // visualItemRect gives viewport coordinates, which is why the mouse events below go to the
    // viewport and not to the list itself.
    const QRect line = list.visualItemRect(list.item(1));
    // Right of the check box, on the text; the list needs the press before
    // the double click, as a real one brings.
    const QPoint on(line.right() - 4, line.center().y());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, on);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, on);
    EXPECT_TRUE(script.Ran);
    EXPECT_EQ(script.Caption, "Graph Properties");
  }
  EXPECT_EQ(doc.Model().Graphs().Item(2).Description, "clicked");
  // Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter, so
  // both are tried.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    list.setCurrentRow(0);
    DialogScript script([](frmGraphProperties& d) {
      Fill(d, {.Description = "entered"});
      ClickOK(d);
    });
    QTest::keyClick(&list, key);
    EXPECT_TRUE(script.Ran) << key;
    EXPECT_EQ(doc.Model().Graphs().Item(1).Description, "entered");
    EXPECT_EQ(Lines(list), (std::vector<QString>{"sin(x) [entered]", "cos(x) [clicked]"}));
    // Clears the description again; without this the second key would find "entered" already there
    // and the check would pass even if that key did nothing.
    GraphProperties p = ReadGraphProperties(doc.Model().Graphs().Item(1));
    p.Description.clear();
    doc.Model().ChangeGraph(1, p);
  }
  EXPECT_EQ(Lines(list), (std::vector<QString>{"sin(x)", "cos(x) [clicked]"})) << "the list follows the document";
}

TEST_F(GraphsWindow, TheDeleteKeyDeletesAsTheButtonDoes) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "1");
  AddGraph(doc, "2");
  frmGraphs& g = OpenGraphs();
  QListWidget& list = List(g);
  list.setCurrentRow(0);
  // One answer for each key press: the first Delete is declined and the second confirmed.
  platform.Answers = {MsgResult::No, MsgResult::Yes};
  QTest::keyClick(&list, Qt::Key_Delete);
  ASSERT_EQ(platform.Texts(), std::vector<std::string>{"Are you sure you want to delete this graph?"});
  EXPECT_EQ(doc.Model().Graphs().Count(), 2) << "No keeps the graph";
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(platform.Boxes.size(), 2u);
  EXPECT_EQ(Lines(list), std::vector<QString>{"2"});
  EXPECT_EQ(doc.Model().Graphs().Count(), 1);
  EXPECT_TRUE(doc.Model().FileChanged());
}

TEST_F(GraphsWindow, KeysOnAnEmptyListDoNothing) {
  NewDocument();
  frmGraphs& g = OpenGraphs();
  bool opened = false;
  // No dialog is expected. If one did open, the script would note it and cancel it, so the test
  // fails instead of waiting for input.
  DialogScript script([&](frmGraphProperties& d) {
    opened = true;
    ClickCancel(d);
  });
  QTest::keyClick(&List(g), Qt::Key_Return);
  QTest::keyClick(&List(g), Qt::Key_Delete);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(platform.Boxes.empty());
}

// A click on the empty part of the list clears the highlight; no command may
// then act on the line that stayed current behind it, not even without the
// delete question.
TEST_F(GraphsWindow, WithNoLineSeenSelectedTheCommandsDoNothing) {
  frmDocument& doc = NewDocument();
  main->Options().ConfirmDelete = false;
  frmGraphs& g = OpenGraphs();
  // Runs the same checks for each of the fixture's commands, starting from the same two graphs so
  // that one command's effect cannot hide the next one's.
  for (const LineCommand& a : LineCommands()) {
    SCOPED_TRACE(a.name);
    while (doc.Model().Graphs().Count() > 0) doc.Model().GraphsDel(1);
    AddGraph(doc, "sin(x)");
    AddGraph(doc, "cos(x)");
    g.UpdateList();
    doc.Model().SetFileChanged(false);
    List(g).setCurrentRow(1);
    ClickBelowTheLines(List(g));
    // Qt keeps the selection and the current row apart. The click empties the first and leaves the
    // second at 1, so a command that looked at currentRow alone would act on cos(x).
    ASSERT_TRUE(List(g).selectedItems().isEmpty());
    ASSERT_EQ(List(g).currentRow(), 1) << "a current row stays behind the cleared highlight";
    bool opened = false;
    DialogScript script([&](frmGraphProperties& d) {
      opened = true;
      ClickCancel(d);
    });
    a.act(g, List(g));
    // Lets a dialog that was opened through a queued event appear before the checks; otherwise it
    // would turn up after them.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(doc.Model().Graphs().Count(), 2);
    EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"sin(x)", "cos(x)"}));
    EXPECT_TRUE(platform.Boxes.empty());
    EXPECT_FALSE(doc.Model().FileChanged());
  }
  // A line clicked again is acted on.
  const QRect line = List(g).visualItemRect(List(g).item(1));
  // A real click on the text selects the line again, and the Delete that did nothing before now
  // removes cos(x).
  QTest::mouseClick(List(g).viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(line.right() - 4, line.center().y()));
  Button(g, "cmdDelete").click();
  EXPECT_EQ(Lines(List(g)), std::vector<QString>{"sin(x)"});
}

// Whatever a command shows, a dialog or a box, the Graphs window and its list
// have the keys again once it closed, though the window manager gave them to
// the main window: the next arrow moves in the list.
TEST_F(GraphsWindow, TheFocusComesBackToTheListAfterEveryDialogAndBox) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "x");
  AddGraph(doc, "x+1");
  main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  frmGraphs& g = OpenGraphs();
  // While a message box is up the main window takes the activation, as a window manager may do;
  // the command has to win it back afterwards.
  platform.OnMessage = [this](const MessageRequest&) { MainTakesActivation(); };
  const struct {
    const char* name;
    const char* button;
    // Left empty in the two Delete cases, which show a box and no dialog; the check on ran relies
    // on that.
    std::function<void(frmGraphProperties&)> dialog;
    std::deque<MsgResult> answers;
  } cases[] = {
      {"Add, OK", "cmdAdd", [](frmGraphProperties& d) { Fill(d, {.Function = "x+2"}); ClickOK(d); }, {}},
      {"Add, Cancel", "cmdAdd", [](frmGraphProperties& d) { ClickCancel(d); }, {}},
      {"Properties, OK", "cmdProperties", [](frmGraphProperties& d) { Fill(d, {.Description = "d"}); ClickOK(d); }, {}},
      {"Delete, No", "cmdDelete", {}, {MsgResult::No}},
      {"Delete, Yes", "cmdDelete", {}, {MsgResult::Yes}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(MakeActive(g));
    Button(g, c.button).setFocus();  // as a click on the button leaves it
    platform.Answers = c.answers;
    bool ran = false;
    DialogScript script([&](frmGraphProperties& d) {
      ran = true;
      // Has to be arranged before the case's own steps run, because those steps close the dialog.
      MainTakesActivationWhenClosed(d);
      c.dialog(d);
    });
    Button(g, c.button).click();
    // An empty std::function converts to false, so this requires a dialog in the first three cases
    // and none in the Delete cases.
    EXPECT_EQ(ran, static_cast<bool>(c.dialog));
    EXPECT_TRUE(ActiveWithFocusOn(g, List(g)))
        << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
  }
  EXPECT_EQ(platform.Boxes.size(), 2u);
  // The keys move in the list.
  List(g).setCurrentRow(0);
  // The key goes to whichever widget has the focus, not to the list by name. The row moves from 0
  // to 1 only if the focus really came back.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(List(g).currentRow(), 1);
}

TEST_F(GraphsWindow, HidingAGraphInTheDialogUnchecksItsLine) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "x");
  frmGraphs& g = OpenGraphs();
  DialogScript script([](frmGraphProperties& d) {
    Child<QCheckBox>(d, "chkVisible").setChecked(false);
    // Nothing touches the check box in the list, so its new state must come from the change made
    // in the dialog.
    ClickOK(d);
  });
  Button(g, "cmdProperties").click();
  EXPECT_FALSE(doc.Model().Graphs().Item(1).Visible);
  EXPECT_EQ(List(g).item(0)->checkState(), Qt::Unchecked);
}

// -------------------------------------------------------------------- Delete --

TEST_F(GraphsWindow, DeleteAsksFirstAndNoKeepsTheGraph) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  frmGraphs& g = OpenGraphs();
  doc.Model().SetFileChanged(false);
  platform.Answers = {MsgResult::No};
  Button(g, "cmdDelete").click();
  ASSERT_EQ(platform.Boxes.size(), 1u);
  const MessageRequest& box = platform.Boxes[0];
  EXPECT_EQ(box.Text, "Are you sure you want to delete this graph?");
  EXPECT_EQ(box.Icon, MsgIcon::Question);
  EXPECT_EQ(box.Buttons, MsgButtons::YesNo);
  EXPECT_EQ(box.Title, "Curvix");
  EXPECT_EQ(doc.Model().Graphs().Count(), 1);
  EXPECT_EQ(List(g).count(), 1);
  EXPECT_FALSE(doc.Model().FileChanged());
}

TEST_F(GraphsWindow, DeletingTheLastLineSelectsTheOneAbove) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "1");
  AddGraph(doc, "2");
  AddGraph(doc, "3");
  frmGraphs& g = OpenGraphs();
  List(g).setCurrentRow(2);
  // Row 2 disappears with its graph, so the selection has to move up to row 1, the last one
  // remaining.
  platform.Answers = {MsgResult::Yes};
  Button(g, "cmdDelete").click();
  EXPECT_EQ(doc.Model().Graphs().Count(), 2);
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"1", "2"}));
  EXPECT_EQ(List(g).currentRow(), 1);
  EXPECT_TRUE(doc.Model().FileChanged());
}

TEST_F(GraphsWindow, DeletingAMiddleLineSelectsTheNextOne) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "1");
  AddGraph(doc, "2");
  AddGraph(doc, "3");
  frmGraphs& g = OpenGraphs();
  List(g).setCurrentRow(1);
  // No answer is queued here; the test relies on the fixture letting an unscripted delete question
  // through.
  Button(g, "cmdDelete").click();
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"1", "3"}));
  EXPECT_EQ(doc.Model().Graphs().Item(2).Expression.Expression, "3");
  // The row number stays 1 but now belongs to graph 3, which moved up to become graph 2.
  EXPECT_EQ(List(g).currentRow(), 1);
}

TEST_F(GraphsWindow, DeletingTheOnlyLineDisablesPropertiesAndDelete) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "x");
  frmGraphs& g = OpenGraphs();
  Button(g, "cmdDelete").click();
  EXPECT_EQ(doc.Model().Graphs().Count(), 0);
  EXPECT_EQ(List(g).count(), 0);
  // Qt's value for no current row; Properties and Delete have nothing to act on and must be
  // disabled, while Add stays available.
  EXPECT_EQ(List(g).currentRow(), -1);
  EXPECT_TRUE(Button(g, "cmdAdd").isEnabled());
  EXPECT_FALSE(Button(g, "cmdProperties").isEnabled());
  EXPECT_FALSE(Button(g, "cmdDelete").isEnabled());
}

TEST_F(GraphsWindow, WithoutConfirmDeleteNothingIsAsked) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "x");
  main->Options().ConfirmDelete = false;
  frmGraphs& g = OpenGraphs();
  platform.Answers = {MsgResult::No};  // would keep the graph if a question came
  Button(g, "cmdDelete").click();
  EXPECT_TRUE(platform.Boxes.empty());
  EXPECT_EQ(doc.Model().Graphs().Count(), 0);
}

// --------------------------------------------- the main window's graph commands --

TEST_F(GraphsWindow, TheFirstGraphTurnsTheGraphCommandsOnAndDeletingTheLastTurnsThemOff) {
  NewDocument();
  frmGraphs& g = OpenGraphs();
  // Trace, Analyze, Extrema, Intersections and Integrate follow the graphs.
  auto commandsOn = [this] {
    for (const char* name : {"mnuTools_Trace", "mnuTools_Analyze", "mnuTools_Extrema",
                             "mnuTools_Intersections", "mnuTools_Integrate"}) {
      QAction* item = main->Action(QString::fromLatin1(name));
      // Each menu entry is compared with the main window's flag, so the returned value stands for
      // all five and an entry that fell behind is named in the failure.
      EXPECT_EQ(item->isEnabled(), main->GraphCmdsOn()) << name;
    }
    return main->GraphCmdsOn();
  };
  EXPECT_FALSE(commandsOn());
  {
    DialogScript script([](frmGraphProperties& d) {
      Fill(d, {.Function = "x"});
      ClickOK(d);
    });
    Button(g, "cmdAdd").click();
  }
  EXPECT_TRUE(commandsOn());
  main->Options().ConfirmDelete = false;
  Button(g, "cmdDelete").click();
  EXPECT_FALSE(commandsOn());
}

// ----------------------------------------------------------------- check box --

TEST_F(GraphsWindow, UncheckingALineHidesItsGraph) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  AddGraph(doc, "cos(x)");
  frmGraphs& g = OpenGraphs();
  doc.Model().SetFileChanged(false);
  // Setting the state in code emits the same itemChanged signal as a click on the box, so the
  // window reacts as it does to the user.
  List(g).item(1)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(doc.Model().Graphs().Item(1).Visible);
  EXPECT_FALSE(doc.Model().Graphs().Item(2).Visible);
  EXPECT_TRUE(doc.Model().FileChanged());
  List(g).item(1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(doc.Model().Graphs().Item(2).Visible);
}

TEST_F(GraphsWindow, AHiddenGraphIsNotDrawn) {
  frmDocument& doc = NewDocument();
  // The function 0 is a horizontal line through y = 0, inside the default view, with a colour that
  // can be counted pixel by pixel.
  AddGraph(doc, "0", [](GraphProperties& p) {
    p.Color = 0x0000FF;  // red
    p.LinesWidth = 3;
  });
  frmGraphs& g = OpenGraphs();
  doc.WindowRefresh();
  auto redPixels = [&doc] {
    int n = 0;
    // The picture is fetched anew on each call, so the second count sees what was drawn after the
    // box was unchecked.
    const QImage& picture = doc.Picture();
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) n += picture.pixelColor(x, y) == QColor(255, 0, 0);
    }
    return n;
  };
  ASSERT_GT(redPixels(), 0);
  // No refresh is requested afterwards: unchecking the box must itself bring the picture up to
  // date.
  List(g).item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(redPixels(), 0);
}

// ---------------------------------------------------------- 32-graph limit --

TEST_F(GraphsWindow, ThirtyTwoGraphsDisableAdd) {
  frmDocument& doc = NewDocument();
  // Stops one short of the limit, so Add is still enabled and the 32nd graph goes in through the
  // dialog.
  for (int i = 0; i < 31; ++i) AddGraph(doc, "x");
  frmGraphs& g = OpenGraphs();
  EXPECT_TRUE(Button(g, "cmdAdd").isEnabled());

  DialogScript script([](frmGraphProperties& d) {
    Fill(d, {.Function = "x+1"});
    ClickOK(d);
  });
  Button(g, "cmdAdd").click();
  EXPECT_EQ(doc.Model().Graphs().Count(), 32);
  EXPECT_FALSE(Button(g, "cmdAdd").isEnabled());
  // Called anyway, the command adds nothing.
  g.cmdAdd_Click();
  EXPECT_EQ(doc.Model().Graphs().Count(), 32);

  main->Options().ConfirmDelete = false;
  // Back to 31 graphs, so the button has to be enabled again; the limit is checked after a
  // deletion as well as after an addition.
  Button(g, "cmdDelete").click();
  EXPECT_EQ(doc.Model().Graphs().Count(), 31);
  EXPECT_TRUE(Button(g, "cmdAdd").isEnabled());
}

// ------------------------------------------------------------------- layout --

TEST_F(GraphsWindow, WideningMovesTheButtonsAndShrinkingKeepsTheLayout) {
  NewDocument();
  frmGraphs& g = OpenGraphs();
  // At 96 DPI a pixel is 1440 / 96 = 15 twips, and the pixel values below are worked out with that
  // factor.
  if (g.logicalDpiX() != 96 || g.logicalDpiY() != 96) GTEST_SKIP() << "layout numbers are for 96 DPI";
  QListWidget& list = List(g);
  QPushButton& add = Button(g, "cmdAdd");
  QPushButton& del = Button(g, "cmdDelete");
  // The design size: 5295 x 2415 twips.
  EXPECT_EQ(g.size(), QSize(353, 161));

  g.resize(600, 300);  // 9000 x 4500 twips
  QCoreApplication::processEvents();
  // Asserted because the layout numbers mean nothing if the window system did not grant the
  // requested size.
  ASSERT_EQ(g.size(), QSize(600, 300));
  EXPECT_EQ(add.x(), 519);   // (9000 - 1215) / 15
  EXPECT_EQ(del.x(), 519);
  EXPECT_EQ(del.y(), 72);    // 1080 twips, unchanged
  // The list starts at 8 and ends at 8 + 503 = 511, which leaves the same 8 pixels before the
  // buttons at 519.
  EXPECT_EQ(list.width(), 503);   // (7785 - 240) / 15
  EXPECT_EQ(list.height(), 284);  // (4500 - 240) / 15
  EXPECT_EQ(list.pos(), QPoint(8, 8));

  g.resize(150, 80);  // 2250 x 1200 twips: below both limits
  QCoreApplication::processEvents();
  ASSERT_EQ(g.size(), QSize(150, 80));
  // The sizes of the previous, wider layout remain: a window too small for the rule leaves the
  // controls where they were instead of giving them negative sizes.
  EXPECT_EQ(add.x(), 519);
  EXPECT_EQ(list.size(), QSize(503, 284));
}

// ---------------------------------------------------------------- placement --

TEST_F(GraphsWindow, OpensAtTheStoredRectangleAndWritesItBackAtClose) {
  store.SaveSetting("Graphs", "rcNormalPosition.left", "100");
  store.SaveSetting("Graphs", "rcNormalPosition.top", "120");
  store.SaveSetting("Graphs", "rcNormalPosition.right", "500");
  store.SaveSetting("Graphs", "rcNormalPosition.bottom", "300");
  // Forgets the writes made by the setup above, so that the log compared at the end holds the
  // window's own.
  store.Writes.clear();
  frmGraphs& g = OpenGraphs();
  // Right and bottom are stored as edges, so the size is their difference: 500 - 100 = 400 wide
  // and 300 - 120 = 180 high.
  EXPECT_EQ(g.geometry(), QRect(100, 120, 400, 180));

  g.move(40, 50);
  QCoreApplication::processEvents();
  // Taken after the move has been processed and before closing, so the expected values are those
  // the window really had, even if the window system adjusted the position.
  const QRect now = g.geometry();
  g.close();
  EXPECT_FALSE(main->IsGraphsWindowLoaded());
  // Compares the whole log, so the order of the four writes counts and an additional write fails
  // the test. Right is computed as left plus width, because QRect::right() would be one less.
  EXPECT_EQ(store.Writes,
            (std::vector<SettingWrite>{
                {"Graphs", "rcNormalPosition.left", std::to_string(now.left())},
                {"Graphs", "rcNormalPosition.top", std::to_string(now.top())},
                {"Graphs", "rcNormalPosition.right", std::to_string(now.left() + now.width())},
                {"Graphs", "rcNormalPosition.bottom", std::to_string(now.top() + now.height())}}));
}

TEST_F(GraphsWindow, WithoutAStoredRectangleOpensCentred) {
  frmGraphs& g = OpenGraphs();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen->logicalDotsPerInchX() != 96 || screen->logicalDotsPerInchY() != 96) {
    GTEST_SKIP() << "the numbers are for 96 DPI";
  }
  const QRect s = screen->geometry();
  // The calculation is done in twips with integer division. On a screen 1920 wide: 28800 - 5295 =
  // 23505, / 15 = 1567, / 2 = 783 with the half dropped.
  const int left = (s.width() * 15 - 5295) / 15 / 2;
  const int top = (s.height() * 15 - 2415) / 15 / 2;
  EXPECT_EQ(g.geometry(), QRect(left, top, 5295 / 15, 2415 / 15));
}

TEST_F(GraphsWindow, WithoutSaveWindowsPosNothingIsReadOrWritten) {
  // Set before the window opens, since the option governs both the reading at opening and the
  // writing at closing.
  main->Options().SaveWindowsPos = false;
  store.SaveSetting("Graphs", "rcNormalPosition.left", "0");
  store.SaveSetting("Graphs", "rcNormalPosition.top", "0");
  store.SaveSetting("Graphs", "rcNormalPosition.right", "900");
  store.SaveSetting("Graphs", "rcNormalPosition.bottom", "900");
  // Drops the four setup writes from the log; the check for an empty log at the end depends on it.
  store.Writes.clear();
  frmGraphs& g = OpenGraphs();
  EXPECT_EQ(g.size(), QSize(5295 / 15, 2415 / 15)) << "the stored rectangle is not read";
  const QRect s = QGuiApplication::primaryScreen()->geometry();
  // Centred in twips: half of (screen - window), truncated.
  EXPECT_EQ(g.geometry().topLeft(), QPoint((s.width() * 15 - 5295) / 2 / 15, (s.height() * 15 - 2415) / 2 / 15));
  g.close();
  EXPECT_TRUE(store.Writes.empty());
  EXPECT_FALSE(main->IsGraphsWindowLoaded());
}

TEST_F(GraphsWindow, ReopeningLoadsTheWindowAgain) {
  NewDocument();
  frmGraphs& first = OpenGraphs();
  first.close();
  // Closing only schedules the deletion, so it is carried out here. After this line the reference
  // to the first window must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(main->findChild<frmGraphs*>(), nullptr) << "a closed window is destroyed";
  frmGraphs& second = OpenGraphs();
  EXPECT_TRUE(main->IsGraphsWindowLoaded());
  EXPECT_EQ(second.windowTitle(), "Graphs - Document1");
}

}  // namespace
