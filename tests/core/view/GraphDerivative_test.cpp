// A graph's derivative drawn beside it: formed from the function, sampled over
// the graph's own x into a store of its own (failing where the derivative does
// not exist), sampled again with the graph, dropped when none is chosen, one
// undo step like any property; drawn after the graph's own lines in its
// style and colour, and listed in the legend.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordedQuestions.h"
#include "RecordingSurface.h"
#include "ViewTestSupport.h"
#include "expr/Derivative.h"
#include "view/DocumentModel.h"
#include "view/GraphDerivative.h"
#include "view/SampleBudget.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Colours keep red in the lowest byte and blue in the highest. Blue is also what graphs made by
// GraphOf are drawn in when a test sets no colour, and the drawing and legend tests rely on that.
constexpr int32_t Blue = 0xFF0000;
constexpr int32_t Red = 0x0000FF;

// Wraps inner n times: "sin(", 2, "x" and ")" give sin(sin(x)).
std::string Nested(const std::string& open, int n, const std::string& inner, const std::string& close) {
  std::string t;
  for (int i = 0; i < n; ++i) t += open;
  t += inner;
  for (int i = 0; i < n; ++i) t += close;
  return t;
}

// The derivative text of that order of function, compiled with doc's variables.
clsExpression DerivativeOf(const DocumentModel& doc, const std::string& function, int order) {
  // Both expressions hold the address of the document's variables, so the document must outlive
  // the expression returned. The function has to be built before it is derived, and the derived
  // text is then built like a typed one. Build and DeriveFunction report trouble through their
  // result, so a false one means success. The checks are EXPECT because GoogleTest allows ASSERT
  // only in functions returning void.
  clsExpression f;
  f.Expression = function;
  f.Variables = &doc.Variables();
  EXPECT_FALSE(f.Build());
  clsExpression d;
  d.Variables = &doc.Variables();
  EXPECT_FALSE(DeriveFunction(f, order, d.Expression));
  EXPECT_FALSE(d.Build()) << d.Expression;
  return d;
}

// Every sample of graph i's derivative equals the derivative text evaluated
// at the graph's own x, status included.
void ExpectDerivativeSamples(const DocumentModel& doc, int32_t i, const std::string& function, int order) {
  const SampleStore* own = doc.GraphValues(i);
  const SampleStore* d = doc.DerivativeValues(i);
  // ASSERT leaves only this helper, not the test that called it; it keeps the lines below from
  // reading through a null store.
  ASSERT_NE(own, nullptr);
  ASSERT_NE(d, nullptr);
  // The two stores are read with the same index from here on, so they must hold the same number of
  // samples.
  ASSERT_EQ(d->Filled(), own->Filled());
  const clsExpression reference = DerivativeOf(doc, function, order);
  for (int64_t j = 1; j <= d->Filled(); ++j) {
    int32_t status = 0;
    // Evaluated at the x stored by the graph itself and not at one worked out again from the
    // range. Value and status are both compared, so a failed sample must also hold the same y as
    // the reference.
    const FixedDecimal y = reference.EvalFn(own->X(j), status);
    EXPECT_EQ(d->X(j), own->X(j)) << j;
    EXPECT_EQ(d->EvStat(j), status) << "x = " << FormatFixed(own->X(j));
    EXPECT_EQ(d->Y(j), y) << "x = " << FormatFixed(own->X(j));
  }
}

// Order 0 stands for no derivative, 1 and 2 for the first and second. The other properties stay as
// they are.
void Choose(DocumentModel& doc, int32_t i, int32_t order) {
  Edit(doc, i, [order](GraphProperties& p) { p.Derivative = order; });
}

// Looks at lines only; a dot of the same colour does not count.
bool Draws(const std::vector<SurfaceCall>& calls, int32_t color) {
  for (const SurfaceCall& c : calls) {
    if (c.What == SurfaceCall::Line && c.Color == color) return true;
  }
  return false;
}

}  // namespace

// --------------------------------------------------------------- sampling --

TEST(GraphDerivative, SamplesAreTheDerivativeTextEvaluatedAtTheGraphsX) {
  struct Case {
    const char* Function;
    int Order;
  };
  // The range from -3 to 3 also takes in x at or below zero, where the derivative of sqr(x) fails,
  // so that case compares failing samples as well as good ones.
  for (const Case c : {Case{"sin(x)", 1}, Case{"x^3/10-x", 1}, Case{"x^3/10-x", 2}, Case{"sqr(x)", 1},
                       Case{"tan(x)", 2}}) {
    SCOPED_TRACE(std::string(c.Function) + " order " + std::to_string(c.Order));
    DocumentModel doc;
    GraphProperties p = GraphOf(c.Function, "-3", "3", "0.25");
    p.Derivative = c.Order;
    Append(doc, p);
    ASSERT_TRUE(doc.GraphsEval(1));
    ExpectDerivativeSamples(doc, 1, c.Function, c.Order);
  }
  // And they are the slopes: (x^3/10 - x)'' = 0.6 x exactly.
  DocumentModel doc;
  GraphProperties p = GraphOf("x^3/10-x", "-2", "2", "0.5");
  p.Derivative = 2;
  Append(doc, p);
  ASSERT_TRUE(doc.GraphsEval(1));
  const SampleStore& d = *doc.DerivativeValues(1);
  for (int64_t j = 1; j <= d.Filled(); ++j) {
    // An independent check that does not go through the derivative text. The raw number is
    // multiplied before it is divided, so no digit is lost on the way: x = -2 gives -1.2 and x =
    // 0.5 gives 0.3.
    EXPECT_EQ(d.Y(j), FixedDecimal::FromRaw(d.X(j).Raw() * 6 / 10)) << FormatFixed(d.X(j));
  }
}

TEST(GraphDerivative, FailsWhereTheDerivativeDoesNotExist) {
  // abs has its corner at 0, int jumps at every whole number, sqr's slope is
  // vertical at 0 and ln has no value at or below 0.
  struct Case {
    const char* Function;
    // Written just as FormatFixed writes them, because the comparison is between texts.
    std::vector<const char*> Failing;  // the x (of -1, -0.5, ..., 1) where it fails
  };
  for (const Case& c : {Case{"abs(x)", {"0"}}, Case{"int(x)", {"-1", "0", "1"}},
                        Case{"sqr(x)", {"-1", "-0.5", "0"}}, Case{"ln(x)", {"-1", "-0.5", "0"}}}) {
    SCOPED_TRACE(c.Function);
    DocumentModel doc;
    GraphProperties p = GraphOf(c.Function, "-1", "1", "0.5");
    p.Derivative = 1;
    Append(doc, p);
    ASSERT_TRUE(doc.GraphsEval(1));
    const SampleStore& d = *doc.DerivativeValues(1);
    // The loop below reads exactly five samples, x = -1, -0.5, 0, 0.5 and 1, so their number is
    // settled first.
    ASSERT_EQ(d.Filled(), 5);
    std::vector<std::string> failing;
    for (int64_t j = 1; j <= 5; ++j) {
      if (d.EvStat(j) != 0) failing.push_back(FormatFixed(d.X(j)));
    }
    EXPECT_EQ(failing, std::vector<std::string>(c.Failing.begin(), c.Failing.end()));
  }
}

TEST(GraphDerivative, ChoosingOneSamplesOnlyItAndNoneLetsItGo) {
  DocumentModel doc;
  AddSampled(doc, "sin(x)", "-10", "10", "0.05");
  const SampleStore* own = doc.GraphValues(1);
  // Counted after the graph's own sampling, so the later comparisons show only what choosing a
  // derivative adds: one for order 1 and one for order 2.
  const int64_t samplings = doc.SamplingCount();
  EXPECT_EQ(doc.DerivativeValues(1), nullptr);

  Choose(doc, 1, 1);
  // The same address means that the store was kept and not filled again with equal values.
  EXPECT_EQ(doc.GraphValues(1), own) << "the graph's own samples stay";
  ExpectDerivativeSamples(doc, 1, "sin(x)", 1);
  Choose(doc, 1, 2);
  EXPECT_EQ(doc.GraphValues(1), own);
  ExpectDerivativeSamples(doc, 1, "sin(x)", 2);
  EXPECT_EQ(doc.SamplingCount(), samplings + 2);

  // Going back to none frees the derivative's samples but leaves the graph's own untouched, so
  // there is nothing to sample.
  Choose(doc, 1, 0);
  EXPECT_EQ(doc.DerivativeValues(1), nullptr);
  EXPECT_EQ(doc.GraphValues(1), own);
  EXPECT_EQ(doc.SamplingCount(), samplings + 2) << "dropping samples nothing";

  // A new function or range samples both again.
  Choose(doc, 1, 1);
  Edit(doc, 1, [](GraphProperties& p) { p.Function = "x^2"; });
  ExpectDerivativeSamples(doc, 1, "x^2", 1);
  Edit(doc, 1, [](GraphProperties& p) { p.Min = Fx("0"); });
  ExpectDerivativeSamples(doc, 1, "x^2", 1);
  // With Min moved from -10 to 0 the derivative's first x has to move too; a store left from the
  // old range would still begin at -10.
  EXPECT_EQ(doc.DerivativeValues(1)->X(1), Fx("0"));
}

TEST(GraphDerivative, ResampledWhenAVariableOfTheFunctionChanges) {
  DocumentModel doc;
  doc.AppendVariable("a", Fx("2"));
  GraphProperties p = GraphOf("a*x^2", "-2", "2", "0.5");
  p.Derivative = 1;
  Append(doc, p);
  ASSERT_TRUE(doc.GraphsEval(1));
  EXPECT_EQ(doc.DerivativeValues(1)->Y(1), Fx("-8"));  // 2·a·x at x = -2

  // The first sample is at x = -2, so a = 3 gives 2·3·(-2) = -12, and the 0.5 set live below gives
  // -2.
  ASSERT_TRUE(doc.ChangeVariable(1, "a", Fx("3")));
  EXPECT_EQ(doc.DerivativeValues(1)->Y(1), Fx("-12"));
  ExpectDerivativeSamples(doc, 1, "a*x^2", 1);

  // Values set between BeginLiveVariable and EndLiveVariable resample the derivative at once but
  // make one undo step together. That is why the first Undo below returns to a = 3 and the second
  // to a = 2.
  doc.BeginLiveVariable(1);
  ASSERT_TRUE(doc.LiveVariable(Fx("0.5")));
  EXPECT_EQ(doc.DerivativeValues(1)->Y(1), Fx("-2"));
  doc.EndLiveVariable();

  ASSERT_TRUE(doc.Undo());  // the slider's run
  EXPECT_EQ(doc.DerivativeValues(1)->Y(1), Fx("-12"));
  ASSERT_TRUE(doc.Undo());  // the variable's edit
  EXPECT_EQ(doc.DerivativeValues(1)->Y(1), Fx("-8"));
}

TEST(GraphDerivative, ChangingTheChoiceIsOneUndoStep) {
  DocumentModel doc;
  // AddGraph leaves an undo step, which the test needs: after the derivative's step is undone, the
  // text must name the adding of the graph.
  ASSERT_TRUE(doc.AddGraph(GraphOf("x^2", "-1", "1", "0.5")));
  Choose(doc, 1, 1);
  EXPECT_EQ(doc.UndoText(), "Change Graph x^2");
  EXPECT_TRUE(doc.FileChanged());

  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Graphs().Item(1).Derivative, 0);
  EXPECT_EQ(doc.DerivativeValues(1), nullptr);
  EXPECT_EQ(doc.UndoText(), "Add Graph x^2");
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(doc.Graphs().Item(1).Derivative, 1);
  ExpectDerivativeSamples(doc, 1, "x^2", 1);

  // A deleted graph comes back with its derivative; the graphs after it
  // move up and down with their own.
  ASSERT_TRUE(doc.AddGraph(GraphOf("x", "-1", "1", "0.5")));
  // Deleting x^2 moves x up to number 1, and x has no derivative. Had the stores stayed at their
  // old numbers, x would now show the derivative of x^2.
  doc.DeleteGraph(1);
  EXPECT_EQ(doc.DerivativeValues(1), nullptr) << "x has none";
  EXPECT_EQ(doc.DerivativeValues(2), nullptr);
  ASSERT_TRUE(doc.Undo());
  ExpectDerivativeSamples(doc, 1, "x^2", 1);
  EXPECT_EQ(doc.DerivativeValues(2), nullptr);
}

TEST(GraphDerivative, ACancelledSamplingOfTheDerivativeChangesNothing) {
  DocumentModel doc;
  // One sampling thread, for the progress checks below, which expect each report to be further on
  // than the last.
  doc.SetSamplingThreads(1);
  AddSampled(doc, "sin(x)", "-10", "10", "0.0005");  // 40,001 samples: below a progress chunk
  Edit(doc, 1, [](GraphProperties& p) { p.Precision = Fx("0.0001"); });  // 200,001: several
  const SampleStore* own = doc.GraphValues(1);
  ASSERT_NE(own, nullptr);

  // The progress runs over both curves, then Cancel halfway through the
  // derivative's.
  std::vector<std::pair<int64_t, int64_t>> told;
  // Returning false cancels. The total covers both curves, so three quarters of it is one full
  // curve and half of the derivative's. By then the graph's new samples are complete but must
  // still be thrown away.
  doc.Progress = [&told](int64_t done, int64_t total) {
    told.emplace_back(done, total);
    return done < total * 3 / 4;
  };
  Edit(doc, 1, [](GraphProperties& p) { p.Function = "cos(x)"; p.Derivative = 1; });
  ASSERT_FALSE(told.empty());
  // Reads the store taken before the cancelled edit, which must therefore still be alive. Room,
  // not Filled, is the measure of the total reported.
  const int64_t room = own->Room();
  for (size_t k = 0; k < told.size(); ++k) {
    EXPECT_EQ(told[k].second, 2 * room);
    if (k > 0) EXPECT_GT(told[k].first, told[k - 1].first);
  }
  EXPECT_GT(told.back().first, room) << "cancelled in the derivative's part";
  const clsGraph& g = doc.Graphs().Item(1);
  // Function and derivative were changed in one edit, so cancelling takes back both, although the
  // sampling of the new function had finished.
  EXPECT_EQ(g.Expression.Expression, "sin(x)");
  EXPECT_EQ(g.Derivative, 0);
  EXPECT_EQ(doc.GraphValues(1), own);
  EXPECT_EQ(doc.DerivativeValues(1), nullptr);
  EXPECT_EQ(doc.UndoText(), "Change Graph sin(x)") << "the step of the new precision only";

  // The derivative alone, cancelled: the old order and samples stay.
  doc.Progress = nullptr;
  Choose(doc, 1, 1);
  const SampleStore* first = doc.DerivativeValues(1);
  ASSERT_NE(first, nullptr);
  // Cancels at the first report. The 200,001 samples are enough for one to be made, as the comment
  // on the two precisions above says.
  doc.Progress = [](int64_t, int64_t) { return false; };
  // Changes only the order, so only the derivative needs sampling. ChangeGraph returns false, and
  // the order 1 store must still be the very same one.
  EXPECT_FALSE(doc.ChangeGraph(1, [&] {
    GraphProperties p = ReadGraphProperties(g);
    p.Derivative = 2;
    return p;
  }()));
  EXPECT_EQ(g.Derivative, 1);
  EXPECT_EQ(doc.DerivativeValues(1), first);
  EXPECT_EQ(doc.GraphValues(1), own);
}

TEST(GraphDerivative, ADerivativeWithoutRoomIsRefusedLikeTheGraphsOwnSamples) {
  DocumentModel doc;
  // The budget holds one and a half stores of 421 samples. That takes the graph's own 401 samples,
  // but not a second store of the same size beside them.
  const uint64_t one = SampleStore::BytesFor(421);
  doc.SetSampleBudget(std::make_shared<SampleBudget>(one + one / 2));
  AddSampled(doc, "sin(x)", "-10", "10", "0.05");
  RecordedQuestions boxes;
  boxes.Attach(doc);
  // Retry tries the allocation again and brings up the question a second time, and Cancel then
  // gives up. Two answers therefore go with the two texts expected below.
  boxes.Answers = {MsgResult::Retry, MsgResult::Cancel};
  GraphProperties p = ReadGraphProperties(doc.Graphs().Item(1));
  p.Derivative = 1;
  EXPECT_FALSE(doc.ChangeGraph(1, p));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Out of memory", "Out of memory"}));
  EXPECT_EQ(doc.Graphs().Item(1).Derivative, 0);
  EXPECT_TRUE(doc.GraphsSampled(1));
  EXPECT_EQ(doc.DerivativeValues(1), nullptr);
  // The refused change leaves no undo step, and AddSampled did not make one either, so there is
  // nothing to undo.
  EXPECT_FALSE(doc.CanUndo());
}

// ------------------------------------------------------------ forming it --

TEST(GraphDerivative, ATooLongDerivativeIsRefusedOnOK) {
  DocumentModel doc;
  // By the chain rule the derivative of 900 nested sines is a product of 900 cosines, the
  // outermost with 899 sines still inside it. Written out, the text grows with the square of the
  // depth, so a function of 4501 characters gets a derivative of about two million.
  const std::string deep = Nested("sin(", 900, "x", ")");
  GraphProperties p = GraphOf(deep, "-1", "1", "0.5");
  p.Derivative = 1;
  GraphPropertiesCheck check = CheckGraphDerivative(p, doc.Variables());
  EXPECT_EQ(check.Focus, GraphPropertiesBox::Derivative);
  ASSERT_TRUE(check.Error);
  EXPECT_EQ(check.Error->Text, "Derivative too long. Simplify the function.");
  // With no derivative chosen the same deep function passes, because there is nothing to form.
  p.Derivative = 0;
  EXPECT_EQ(CheckGraphDerivative(p, doc.Variables()).Focus, GraphPropertiesBox::None);
  p.Function = "sin(x)";
  p.Derivative = 2;
  EXPECT_EQ(CheckGraphDerivative(p, doc.Variables()).Focus, GraphPropertiesBox::None);

  // Chosen anyway (a file, a command line): kept and saved, drawn without it.
  p.Function = deep;
  p.Derivative = 1;
  // Append does not run the check, so the order is kept although no derivative can be formed. The
  // graph itself is still sampled, and the reason is there to be asked for through
  // GraphsDerivativeRefusal.
  Append(doc, p);
  ASSERT_TRUE(doc.GraphsEval(1));
  EXPECT_EQ(doc.Graphs().Item(1).Derivative, 1);
  EXPECT_EQ(doc.DerivativeValues(1), nullptr);
  ASSERT_TRUE(doc.GraphsDerivativeRefusal(1));
  EXPECT_EQ(doc.GraphsDerivativeRefusal(1)->Text, "Derivative too long. Simplify the function.");
}

TEST(GraphDerivative, ItsColourFollowsTheGraphsUntilTheUserGivesItAnother) {
  // The first argument is the colour picked and the second the graph's. Equal ones give no colour
  // of its own, so the derivative goes on following the graph when that is recoloured later.
  EXPECT_EQ(ChosenDerivativeColor(Blue, Blue), std::nullopt);
  EXPECT_EQ(ChosenDerivativeColor(Red, Blue), Red);
  clsGraph g = DocumentModel::NewGraph(clsVariablesCollection{});
  EXPECT_EQ(g.DerivativeStyle, DrawDash);
  EXPECT_EQ(g.DerivativeDrawColor(), g.Color);
  g.Color = Red;
  EXPECT_EQ(g.DerivativeDrawColor(), Red);
  g.DerivativeColor = Blue;
  EXPECT_EQ(g.DerivativeDrawColor(), Blue);
}

// ---------------------------------------------------------------- drawing --

TEST(GraphDerivative, DrawnAfterTheGraphInItsStyleAndColourThenSolidAgain) {
  DocumentModel doc;
  doc.SetDocumentDefaults(4680, 3195);
  GraphProperties p = GraphOf("x^2", "-1", "1", "0.5");
  p.Derivative = 1;
  p.DrawPoints = true;
  p.LinesWidth = 2;
  Append(doc, p);
  ASSERT_TRUE(doc.GraphsEval(1));

  RecordingSurface s(4680, 3195);
  doc.GraphsDraw(s);
  // The graph's own lines are solid and the derivative's dashed by default, so the style alone
  // tells them apart while both are blue. Dots are left out here.
  std::vector<SurfaceCall> derivative, own;
  for (const SurfaceCall& c : s.Calls) {
    if (c.What != SurfaceCall::Line) continue;
    (c.Style == DrawDash ? derivative : own).push_back(c);
  }
  // x^2 from -1 to 1: four segments of its own, and 2x (a straight line
  // through the same x) in four dashed ones drawn after them, in the graph's
  // colour and width.
  ASSERT_EQ(own.size(), 4u);
  ASSERT_EQ(derivative.size(), 4u);
  EXPECT_EQ(s.Calls.back().What, SurfaceCall::Line) << "after the dots";
  for (const SurfaceCall& c : derivative) {
    EXPECT_EQ(c.Color, Blue);
    EXPECT_EQ(c.Width, 2);
  }
  EXPECT_EQ(derivative.front().X1, own.front().X1);
  // The derivative of x^2 is 2x, so it runs from -2 at x = -1 to 2 at x = 1. Its first line starts
  // at the same window x as the graph's first, since both use the same samples.
  EXPECT_EQ(derivative.front().Y1, doc.WindowY(Fx("-2")));
  EXPECT_EQ(derivative.back().Y2, doc.WindowY(Fx("2")));
  EXPECT_EQ(s.Style, DrawSolid) << "the trace cross that follows is solid";

  // Its own colour and style.
  Edit(doc, 1, [](GraphProperties& q) {
    q.DerivativeColor = Red;
    q.DerivativeStyle = DrawDot;
  });
  RecordingSurface dotted(4680, 3195);
  doc.GraphsDraw(dotted);
  size_t red = 0;
  for (const SurfaceCall& c : dotted.Of(SurfaceCall::Line)) {
    // The graph itself stays blue, so red lines can only come from the derivative.
    if (c.Color == Red) {
      EXPECT_EQ(c.Style, DrawDot);
      ++red;
    }
  }
  EXPECT_EQ(red, 4u);

  // Hidden graphs hide their derivative; lines off leave it drawn.
  Edit(doc, 1, [](GraphProperties& q) { q.Visible = false; });
  RecordingSurface hidden(4680, 3195);
  doc.GraphsDraw(hidden);
  EXPECT_FALSE(Draws(hidden.Calls, Red));
  // Lines and dots of the graph are both off, yet the derivative must be drawn: DrawLines governs
  // the graph's own curve only, whereas Visible governs both.
  Edit(doc, 1, [](GraphProperties& q) {
    q.Visible = true;
    q.DrawLines = false;
    q.DrawPoints = false;
  });
  RecordingSurface alone(4680, 3195);
  doc.GraphsDraw(alone);
  EXPECT_TRUE(Draws(alone.Calls, Red));
  EXPECT_FALSE(Draws(alone.Calls, Blue));
}

TEST(GraphDerivative, NoneDrawsExactlyWhatTheGraphDrewBefore) {
  const auto draw = [](const DocumentModel& doc) {
    RecordingSurface s(4680, 3195);
    doc.Draw(s);
    return s.Calls;
  };
  DocumentModel before, after;
  for (DocumentModel* doc : {&before, &after}) {
    doc->SetDocumentDefaults(4680, 3195);
    ASSERT_TRUE(doc->AddGraph(GraphOf("sin(x)", "-10", "10", "0.05")));
    // The legend is switched on so that a row left behind by the dropped derivative would show up
    // in the comparison too.
    ASSERT_TRUE(doc->SetLegend(true, LegendCorner::TopRight));
  }
  Choose(after, 1, 2);
  // Shows that choosing a derivative does alter the drawing; without this the equality below could
  // hold for a derivative that was not drawn at all.
  ASSERT_NE(draw(after).size(), draw(before).size());
  Choose(after, 1, 0);
  const std::vector<SurfaceCall> a = draw(before), b = draw(after);
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) {
    EXPECT_TRUE(a[k].What == b[k].What && a[k].X1 == b[k].X1 && a[k].Y1 == b[k].Y1 && a[k].X2 == b[k].X2 &&
                a[k].Y2 == b[k].Y2 && a[k].Color == b[k].Color && a[k].Style == b[k].Style &&
                a[k].Width == b[k].Width && a[k].Text == b[k].Text)
        << "call " << k;
  }
}

TEST(GraphDerivative, TheLegendListsItAfterItsGraphInItsLook) {
  DocumentModel doc;
  doc.SetDocumentDefaults(4680, 3195);
  GraphProperties p = GraphOf("sin(x)", "-10", "10", "0.05");
  p.Derivative = 1;
  p.DerivativeColor = Red;
  Append(doc, p);
  p = GraphOf("x^3/10-x", "-3", "3", "0.05");
  // A description takes the place of the function in the legend, and the derivative's row is built
  // on it as well.
  p.Description = "cubic";
  p.Derivative = 2;
  Append(doc, p);
  Append(doc, GraphOf("x", "-1", "1", "0.5"));
  RecordingSurface s(4680, 3195);
  const std::vector<LegendEntry> rows = LegendEntries(doc.Graphs(), s);
  std::vector<std::string> texts;
  for (const LegendEntry& e : rows) texts.push_back(e.Text);
  // \xB2 is one byte, the superscript two of Latin-1. A hex escape swallows each hex digit that
  // follows it, so the characters after it here, a slash and a space, matter: a letter from a to f
  // would become part of the number.
  EXPECT_EQ(texts, (std::vector<std::string>{"sin(x)", "d/dx sin(x)", "cubic", "d\xB2/dx\xB2 cubic", "x"}));
  EXPECT_EQ(rows[1].Color, Red);
  EXPECT_EQ(rows[1].Style, DrawDash);
  EXPECT_EQ(rows[0].Style, DrawSolid);
  // The cubic's derivative has no colour of its own, so its row takes the graph's blue, unlike row
  // 1 with its red.
  EXPECT_EQ(rows[3].Color, Blue);

  // Drawn: the derivative's sample line is dashed, the frame and the rest solid.
  ASSERT_TRUE(doc.SetLegend(true, LegendCorner::TopRight));
  doc.DrawLegend(s);
  std::vector<int32_t> styles;
  for (const SurfaceCall& c : s.Of(SurfaceCall::Line)) styles.push_back(c.Style);
  // Nine lines: four for the frame, then one for each of the five rows. The dashes are therefore
  // the sixth and the eighth line, the rows of the two derivatives.
  EXPECT_EQ(styles, (std::vector<int32_t>{DrawSolid, DrawSolid, DrawSolid, DrawSolid, DrawSolid, DrawDash,
                                          DrawSolid, DrawDash, DrawSolid}));
  EXPECT_EQ(s.Style, DrawSolid);
}

TEST(GraphDerivative, DrawnOnThreadsAsOnOneEvenWithoutTheGraphsOwnLines) {
  // Large graphs' curves are worked out on threads: a graph that draws only
  // its derivative must be among them.
  DocumentModel doc;
  doc.SetDocumentDefaults(6000, 4500);
  // 120 units in steps of 0.0001 make 1,200,001 samples, and the third graph has 100,001. Three
  // graphs give two threads something to share.
  ASSERT_TRUE(doc.AddGraph(GraphOf("sin(x)", "-60", "60", "0.0001")));
  ASSERT_TRUE(doc.AddGraph(GraphOf("cos(x)", "-60", "60", "0.0001")));
  GraphProperties p = GraphOf("x^3/10-x", "-5", "5", "0.0001");
  p.Color = Red;
  ASSERT_TRUE(doc.AddGraph(p));
  // Solid: a dashed dense curve is drawn segment by segment, which a
  // recording need not match call for call.
  Edit(doc, 3, [](GraphProperties& q) {
    q.DrawLines = false;
    q.Derivative = 1;
    q.DerivativeStyle = DrawSolid;
  });
  // Draws the same document each time and changes only the number of threads, so a difference can
  // come only from the way the work is shared out.
  const auto draw = [&doc](int threads) {
    doc.SetDrawingThreads(threads);
    RecordingSurface s(6000, 4500);
    s.PixelTwipsValue = 15;
    doc.GraphsDraw(s);
    return s.Calls;
  };
  const std::vector<SurfaceCall> one = draw(1), threaded = draw(2);
  // Red is the third graph's colour and its own lines are off, so a red line proves that the
  // derivative was drawn. Otherwise two drawings that both lacked it would compare equal.
  EXPECT_TRUE(Draws(one, Red));
  ASSERT_EQ(threaded.size(), one.size());
  for (size_t k = 0; k < one.size(); ++k) {
    // ASSERT stops at the first call that differs, since one shifted call would make those after
    // it differ as well.
    ASSERT_TRUE(threaded[k].What == one[k].What && threaded[k].X1 == one[k].X1 && threaded[k].Y1 == one[k].Y1 &&
                threaded[k].X2 == one[k].X2 && threaded[k].Y2 == one[k].Y2 && threaded[k].Color == one[k].Color &&
                threaded[k].Style == one[k].Style && threaded[k].Width == one[k].Width)
        << "call " << k;
  }
}
