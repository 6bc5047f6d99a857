// Graph Properties' Derivative group: the choice and the look it is shown
// with, the style and colour enabled only while a derivative is chosen, OK
// writing them as one change, the derivative's colour following the graph's
// until it has its own, a derivative too long to draw refused with its
// message, and the access keys of the whole dialog each used once.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GraphsFixture.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// These colours keep red in the low byte and blue in the high one, so 0xFF0000 is the colour Qt
// calls QColor(0, 0, 255).
constexpr int32_t Blue = 0xFF0000;
constexpr int32_t Red = 0x0000FF;
constexpr int32_t Green = 0x00FF00;

// Renders the button and reads its centre pixel, so a test sees the colour actually painted. The
// position comes from the image's own size, which keeps it in the middle on a scaled display too.
QColor FaceOf(frmGraphProperties& d, const char* button) {
  const QImage face = Child<QPushButton>(d, button).grab().toImage();
  return face.pixelColor(face.width() / 2, face.height() / 2);
}

// SetUpGraph has to run before Properties, which uses the Graphs window it opens.
class DerivativeDialog : public GraphsFixture {
 protected:
  void SetUpGraph(const std::function<void(GraphProperties&)>& adjust = {}) {
    doc = &NewDocument();
    graph = &AddGraph(*doc, "sin(x)", adjust);
    graphs = &OpenGraphs();
    // Cleared last, so a FileChanged() seen later comes from the dialog and not from adding the
    // graph.
    doc->Model().SetFileChanged(false);
  }
  // The script object must exist before the click, because it acts on the dialog that the click
  // opens. The ASSERT fails when no dialog ran the script, which would otherwise let the checks
  // inside it be skipped unnoticed.
  void Properties(std::function<void(frmGraphProperties&)> script) {
    DialogScript run(std::move(script));
    Child<QPushButton>(*graphs, "cmdProperties").click();
    ASSERT_TRUE(run.Ran);
  }
  static QComboBox& Choice(frmGraphProperties& d) { return Child<QComboBox>(d, "cboDerivative"); }
  static QComboBox& Style(frmGraphProperties& d) { return Child<QComboBox>(d, "cboDerivativeStyle"); }
  static QPushButton& Colour(frmGraphProperties& d) { return Child<QPushButton>(d, "cmdDerivativeColor"); }

  // Null until SetUpGraph. The tests read graph again after OK and after Undo, so they count on
  // the document changing that same object in place.
  frmDocument* doc = nullptr;
  const clsGraph* graph = nullptr;
  frmGraphs* graphs = nullptr;
};

TEST_F(DerivativeDialog, TheChoiceShowsItsLookEnabledOnlyWhenNotNone) {
  SetUpGraph();
  Properties([](frmGraphProperties& d) {
    QComboBox& choice = Choice(d);
    // The position in this list is also the value stored in Derivative: 0 for none, 1 for the
    // first, 2 for the second.
    ASSERT_EQ(choice.count(), 3);
    EXPECT_EQ(choice.itemText(0), "None");
    EXPECT_EQ(choice.itemText(1), "First (f')");
    EXPECT_EQ(choice.itemText(2), "Second (f'')");
    EXPECT_EQ(choice.currentIndex(), 0);
    EXPECT_EQ(Style(d).currentText(), "Dash") << "dashed by default";
    EXPECT_EQ(FaceOf(d, "cmdDerivativeColor"), QColor(0, 0, 255)) << "the graph's colour by default";
    EXPECT_FALSE(Style(d).isEnabled());
    EXPECT_FALSE(Colour(d).isEnabled());
    // Goes to 2 and back to 0 within one dialog, so both enabling and disabling must follow the
    // choice at once, without waiting for OK.
    choice.setCurrentIndex(2);
    EXPECT_TRUE(Style(d).isEnabled());
    EXPECT_TRUE(Colour(d).isEnabled());
    choice.setCurrentIndex(0);
    EXPECT_FALSE(Style(d).isEnabled());
    EXPECT_FALSE(Colour(d).isEnabled());
    ClickCancel(d);
  });
}

TEST_F(DerivativeDialog, AGraphThatHasOneOpensWithIt) {
  SetUpGraph([](GraphProperties& p) {
    p.Derivative = 2;
    p.DerivativeStyle = DrawDot;
    p.DerivativeColor = Green;
  });
  Properties([](frmGraphProperties& d) {
    EXPECT_EQ(Choice(d).currentIndex(), 2);
    EXPECT_EQ(Style(d).currentText(), "Dot");
    EXPECT_EQ(FaceOf(d, "cmdDerivativeColor"), QColor(0, 255, 0));
    EXPECT_TRUE(Style(d).isEnabled());
    EXPECT_TRUE(Colour(d).isEnabled());
    ClickCancel(d);
  });
}

TEST_F(DerivativeDialog, OKAppliesTheChoiceAsOneStepAndUndoTakesItBack) {
  SetUpGraph();
  // The answer the colour dialog will give to the one click on the colour button below.
  platform.ColorAnswers = {Red};
  Properties([](frmGraphProperties& d) {
    Choice(d).setCurrentIndex(1);
    // The constant serves as a list position here and is expected back as the stored style, so the
    // order of the style list must match the values of the Draw constants.
    Style(d).setCurrentIndex(DrawDashDot);
    Colour(d).click();
    EXPECT_EQ(FaceOf(d, "cmdDerivativeColor"), QColor(255, 0, 0));
    ClickOK(d);
  });
  EXPECT_EQ(platform.ColorRequests, std::vector<int32_t>{Blue}) << "opened on the graph's colour";
  EXPECT_EQ(graph->Derivative, 1);
  EXPECT_EQ(graph->DerivativeStyle, DrawDashDot);
  EXPECT_EQ(graph->DerivativeColor, Red);
  // The values exist only while a derivative is chosen: there after OK, null again after Undo. The
  // ASSERT ends the test here if choosing one produced none.
  ASSERT_NE(doc->Model().DerivativeValues(1), nullptr);
  EXPECT_TRUE(doc->Model().FileChanged());
  EXPECT_EQ(doc->Model().UndoText(), "Change Graph sin(x)");

  // A single Undo must bring back both the graph without a derivative and the unchanged state of
  // the document. If OK recorded its writes separately, one call would not be enough.
  ASSERT_TRUE(doc->Model().Undo());
  EXPECT_EQ(graph->Derivative, 0);
  EXPECT_EQ(doc->Model().DerivativeValues(1), nullptr);
  EXPECT_FALSE(doc->Model().FileChanged());
}

TEST_F(DerivativeDialog, ItsColourFollowsTheGraphsUntilItHasItsOwn) {
  SetUpGraph([](GraphProperties& p) { p.Derivative = 1; });
  platform.ColorAnswers = {Green};
  Properties([](frmGraphProperties& d) {
    Child<QPushButton>(d, "cmdGraphColor").click();
    EXPECT_EQ(FaceOf(d, "cmdDerivativeColor"), QColor(0, 255, 0)) << "follows the graph's new colour";
    ClickOK(d);
  });
  EXPECT_EQ(graph->Color, Green);
  // OK stores no value for a colour that merely follows, so DerivativeDrawColor() falls back to
  // the graph's Color. Storing Green here would freeze it at the next change of the graph's
  // colour.
  EXPECT_EQ(graph->DerivativeColor, std::nullopt);
  EXPECT_EQ(graph->DerivativeDrawColor(), Green);

  // Given the graph's own colour, it has none of its own: it follows again.
  platform.ColorAnswers = {Red, Green};
  // The graph is Green since the first OK. The first click answers Red and gives the derivative
  // its own colour; the second answers Green, equal to the graph's, and that must drop it again.
  Properties([](frmGraphProperties& d) {
    Colour(d).click();
    Colour(d).click();
    ClickOK(d);
  });
  EXPECT_EQ(graph->DerivativeColor, std::nullopt);
}

TEST_F(DerivativeDialog, ADerivativeTooLongToDrawIsRefusedAndChangesNothing) {
  std::string deep = "x";
  // Yields sin nested 900 deep, 4501 characters. By the chain rule its derivative is a product of
  // 900 cosines, each holding the nesting beneath it, about 405,000 inner sines in all, while the
  // function itself stays modest.
  for (int i = 0; i < 900; ++i) deep = "sin(" + deep + ")";
  SetUpGraph();
  // Taken before the dialog opens, to show at the end that a refused OK started no sampling.
  const int64_t samplings = doc->Model().SamplingCount();
  bool open = false;
  QString focus;
  Properties([&](frmGraphProperties& d) {
    Child<QComboBox>(d, "cboFunction").setEditText(QString::fromStdString(deep));
    Choice(d).setCurrentIndex(1);
    ClickOK(d);
    open = d.isVisible();
    // focusWidget() names the control chosen within the dialog even if its window is not the
    // active one, so the test does not depend on the window system. No focus gives an empty name.
    focus = d.focusWidget() ? d.focusWidget()->objectName() : QString();
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(focus, "cboDerivative");
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "Derivative too long. Simplify the function.");
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Exclamation);
  // The function was acceptable by itself, yet it must not be written when its derivative is
  // refused.
  EXPECT_EQ(graph->Expression.Expression, "sin(x)");
  EXPECT_EQ(graph->Derivative, 0);
  EXPECT_FALSE(doc->Model().FileChanged());
  EXPECT_EQ(doc->Model().SamplingCount(), samplings);
}

TEST_F(DerivativeDialog, EveryAccessKeyIsUsedOnceAndTheTabOrderKeepsTheOldControls) {
  SetUpGraph();
  Properties([](frmGraphProperties& d) {
    std::map<QChar, QString> keys;
    // Records the letter after the first ampersand, in lower case because access keys ignore case:
    // "&Min" and "Li&mits" would clash on m. Captions without an ampersand, or with one at the
    // very end, are passed over.
    const auto take = [&keys](const QString& caption) {
      const qsizetype at = caption.indexOf('&');
      if (at < 0 || at + 1 >= caption.size()) return;
      const QChar key = caption[at + 1].toLower();
      EXPECT_EQ(keys.count(key), 0u) << caption.toStdString() << " and " << keys[key].toStdString();
      keys[key] = caption;
    };
    for (QLabel* l : d.findChildren<QLabel*>()) take(l->text());
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) take(b->text());
    EXPECT_EQ(keys.count(QChar(u'e')), 1u);

    // The old controls in their old order, the new group between Visible
    // and the description.
    const char* order[] = {"cboFunction",   "txtGraph0",    "txtGraph1",         "txtGraph2",
                           "txtGraph3",     "chkDrawLines", "cboLinesWidth",     "cmdGraphColor",
                           "chkDrawPoints", "cboPointsSize", "chkVisible",       "cboDerivative",
                           "cboDerivativeStyle", "cmdDerivativeColor", "txtGraph4", "cmdOK", "cmdCancel"};
    Choice(d).setCurrentIndex(1);  // the look enabled, so it takes the focus
    // The named controls in the order Tab visits them, once round.
    std::vector<std::string> visited;
    QWidget* w = &Child<QComboBox>(d, "cboFunction");
    // The focus chain is a ring, so the walk ends on coming back to cboFunction; testing at the
    // bottom lets the first control be counted. The ring also holds widgets that Tab skips and
    // unlisted inner ones, hence the filter. A control missing or out of place makes the lists
    // differ.
    do {
      const std::string name = w->objectName().toStdString();
      if ((w->focusPolicy() & Qt::TabFocus) != 0 && std::find(std::begin(order), std::end(order), name) != std::end(order)) {
        visited.push_back(name);
      }
      w = w->nextInFocusChain();
    } while (w != nullptr && w != &Child<QComboBox>(d, "cboFunction"));
    EXPECT_EQ(visited, std::vector<std::string>(std::begin(order), std::end(order)));
    ClickCancel(d);
  });
}

}  // namespace
