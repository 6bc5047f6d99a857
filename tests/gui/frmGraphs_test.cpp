// The Graphs window: its caption and buttons for the active document, adding
// and editing through the Graph Properties dialog, Cancel on an Add, delete
// with and without the question, the visibility check boxes, the 32-graph
// limit, the resize rule and the window's placement in the settings.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "GraphsFixture.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

class GraphsWindow : public GraphsFixture {};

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
  EXPECT_TRUE(main->IsGraphsWindowLoaded);
}

TEST_F(GraphsWindow, ListsTheActiveDocumentsGraphs) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  AddGraph(doc, "x^2").Description = "parabola";
  AddGraph(doc, "cos(x)").Visible = false;
  frmGraphs& g = OpenGraphs();
  EXPECT_EQ(g.windowTitle(), "Graphs - Document1");
  QListWidget& list = List(g);
  EXPECT_EQ(Lines(list), (std::vector<QString>{"sin(x)", "x^2 [parabola]", "cos(x)"}));
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list.item(2)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list.currentRow(), 0);
  EXPECT_TRUE(Button(g, "cmdAdd").isEnabled());
  EXPECT_TRUE(Button(g, "cmdProperties").isEnabled());
  EXPECT_TRUE(Button(g, "cmdDelete").isEnabled());
}

TEST_F(GraphsWindow, FillingTheListDoesNotMarkTheDocumentChanged) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  AddGraph(doc, "cos(x)").Visible = false;
  frmGraphs& g = OpenGraphs();
  doc.FileChanged = false;
  g.UpdateList();
  EXPECT_FALSE(doc.FileChanged);
  EXPECT_TRUE(doc.Graphs.Item(1).Visible);
  EXPECT_FALSE(doc.Graphs.Item(2).Visible);
}

// ------------------------------------------------------------------------ Add --

TEST_F(GraphsWindow, AddsAGraphThroughTheDialog) {
  frmDocument& doc = NewDocument();
  frmGraphs& g = OpenGraphs();
  DialogScript script([](frmGraphProperties& d) {
    Fill(d, {.Function = "SIN( X )", .Description = "wave"});
    ClickOK(d);
  });
  Button(g, "cmdAdd").click();
  ASSERT_TRUE(script.Ran);
  EXPECT_EQ(script.Caption, "Add Graph");
  EXPECT_FALSE(script.LeftOpen);

  ASSERT_EQ(doc.Graphs.Count(), 1);
  const clsGraph& graph = doc.Graphs.Item(1);
  EXPECT_EQ(graph.Expression.Expression, "sin(x)");
  EXPECT_EQ(graph.Description, "wave");
  EXPECT_GT(graph.ValuesCount, 0) << "the new graph is sampled";
  EXPECT_TRUE(graph.Expression.UsesIdentifier("sin")) << "and compiled";
  EXPECT_TRUE(doc.FileChanged);
  // A new graph's text is always new: all four flags.
  EXPECT_TRUE(g.NeedsBuild);
  EXPECT_TRUE(g.NeedsEval);
  EXPECT_TRUE(g.NeedsRedraw);
  EXPECT_TRUE(g.PropsChanged);

  QListWidget& list = List(g);
  EXPECT_EQ(Lines(list), std::vector<QString>{"sin(x) [wave]"});
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list.currentRow(), 0);
  EXPECT_TRUE(Button(g, "cmdProperties").isEnabled());
  EXPECT_TRUE(Button(g, "cmdDelete").isEnabled());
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
  EXPECT_EQ(doc.Graphs.Count(), 3);
}

TEST_F(GraphsWindow, CancellingAnAddRemovesTheNewGraph) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  frmGraphs& g = OpenGraphs();
  doc.FileChanged = false;
  DialogScript script([](frmGraphProperties& d) {
    Fill(d, {.Function = "cos(x)"});
    ClickCancel(d);
  });
  Button(g, "cmdAdd").click();
  ASSERT_TRUE(script.Ran);
  EXPECT_EQ(doc.Graphs.Count(), 1);
  EXPECT_EQ(doc.Graphs.Item(1).Expression.Expression, "sin(x)");
  EXPECT_EQ(Lines(List(g)), std::vector<QString>{"sin(x)"});
  EXPECT_FALSE(doc.FileChanged);
  EXPECT_FALSE(g.PropsChanged);
}

TEST_F(GraphsWindow, AFailedCheckThenCancelLeavesNoGraph) {
  frmDocument& doc = NewDocument();
  frmGraphs& g = OpenGraphs();
  DialogScript script([](frmGraphProperties& d) {
    Fill(d, {.Function = "x", .Min = "20000"});
    ClickOK(d);
    EXPECT_TRUE(d.isVisible());
    ClickCancel(d);
  });
  Button(g, "cmdAdd").click();
  EXPECT_EQ(doc.Graphs.Count(), 0);
  EXPECT_EQ(List(g).count(), 0);
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Invalid Min value. Must be between -10000 and 10000."});
}

// ---------------------------------------------------------------- Properties --

TEST_F(GraphsWindow, EditingOnlyTheDescriptionNeitherResamplesNorRedraws) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  AddGraph(doc, "cos(x)");
  frmGraphs& g = OpenGraphs();
  List(g).setCurrentRow(1);
  doc.FileChanged = false;
  DialogScript script([](frmGraphProperties& d) {
    Fill(d, {.Description = "second"});
    ClickOK(d);
  });
  Button(g, "cmdProperties").click();
  EXPECT_EQ(script.Caption, "Graph Properties");
  EXPECT_TRUE(g.PropsChanged);
  EXPECT_FALSE(g.NeedsBuild);
  EXPECT_FALSE(g.NeedsEval);
  EXPECT_FALSE(g.NeedsRedraw);
  EXPECT_TRUE(doc.FileChanged);
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"sin(x)", "cos(x) [second]"}));
  EXPECT_EQ(doc.Graphs.Item(2).Description, "second");
}

TEST_F(GraphsWindow, OKWithNothingChangedLeavesTheDocumentUnchanged) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  frmGraphs& g = OpenGraphs();
  doc.FileChanged = false;
  DialogScript script([](frmGraphProperties& d) { ClickOK(d); });
  Button(g, "cmdProperties").click();
  EXPECT_FALSE(script.LeftOpen);
  EXPECT_FALSE(g.PropsChanged);
  EXPECT_FALSE(doc.FileChanged);
}

TEST_F(GraphsWindow, ANewRangeIsSampled) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "x");
  frmGraphs& g = OpenGraphs();
  DialogScript script([](frmGraphProperties& d) {
    Fill(d, {.Min = "0", .Max = "1", .Precision = "0.5"});
    ClickOK(d);
  });
  Button(g, "cmdProperties").click();
  EXPECT_TRUE(g.NeedsEval);
  EXPECT_FALSE(g.NeedsBuild);
  EXPECT_EQ(doc.Graphs.Item(1).ValuesCount, 3);  // 0, 0.5, 1
}

TEST_F(GraphsWindow, HidingAGraphInTheDialogUnchecksItsLine) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "x");
  frmGraphs& g = OpenGraphs();
  DialogScript script([](frmGraphProperties& d) {
    Child<QCheckBox>(d, "chkVisible").setChecked(false);
    ClickOK(d);
  });
  Button(g, "cmdProperties").click();
  EXPECT_FALSE(doc.Graphs.Item(1).Visible);
  EXPECT_EQ(List(g).item(0)->checkState(), Qt::Unchecked);
}

// -------------------------------------------------------------------- Delete --

TEST_F(GraphsWindow, DeleteAsksFirstAndNoKeepsTheGraph) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  frmGraphs& g = OpenGraphs();
  doc.FileChanged = false;
  platform.Answers = {vbNo};
  Button(g, "cmdDelete").click();
  ASSERT_EQ(platform.Boxes.size(), 1u);
  const MessageRequest& box = platform.Boxes[0];
  EXPECT_EQ(box.Text, "Are you sure you want to delete this graph?");
  EXPECT_EQ(box.Icon, MsgIcon::Question);
  EXPECT_EQ(box.Buttons, vbYesNo);
  EXPECT_EQ(box.Title, "Curvix");
  EXPECT_EQ(doc.Graphs.Count(), 1);
  EXPECT_EQ(List(g).count(), 1);
  EXPECT_FALSE(doc.FileChanged);
}

TEST_F(GraphsWindow, DeletingTheLastLineSelectsTheOneAbove) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "1");
  AddGraph(doc, "2");
  AddGraph(doc, "3");
  frmGraphs& g = OpenGraphs();
  List(g).setCurrentRow(2);
  platform.Answers = {vbYes};
  Button(g, "cmdDelete").click();
  EXPECT_EQ(doc.Graphs.Count(), 2);
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"1", "2"}));
  EXPECT_EQ(List(g).currentRow(), 1);
  EXPECT_TRUE(doc.FileChanged);
}

TEST_F(GraphsWindow, DeletingAMiddleLineSelectsTheNextOne) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "1");
  AddGraph(doc, "2");
  AddGraph(doc, "3");
  frmGraphs& g = OpenGraphs();
  List(g).setCurrentRow(1);
  Button(g, "cmdDelete").click();
  EXPECT_EQ(Lines(List(g)), (std::vector<QString>{"1", "3"}));
  EXPECT_EQ(doc.Graphs.Item(2).Expression.Expression, "3");
  EXPECT_EQ(List(g).currentRow(), 1);
}

TEST_F(GraphsWindow, DeletingTheOnlyLineDisablesPropertiesAndDelete) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "x");
  frmGraphs& g = OpenGraphs();
  Button(g, "cmdDelete").click();
  EXPECT_EQ(doc.Graphs.Count(), 0);
  EXPECT_EQ(List(g).count(), 0);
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
  platform.Answers = {vbNo};  // would keep the graph if a question came
  Button(g, "cmdDelete").click();
  EXPECT_TRUE(platform.Boxes.empty());
  EXPECT_EQ(doc.Graphs.Count(), 0);
}

// ----------------------------------------------------------------- check box --

TEST_F(GraphsWindow, UncheckingALineHidesItsGraph) {
  frmDocument& doc = NewDocument();
  AddGraph(doc, "sin(x)");
  AddGraph(doc, "cos(x)");
  frmGraphs& g = OpenGraphs();
  doc.FileChanged = false;
  List(g).item(1)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(doc.Graphs.Item(1).Visible);
  EXPECT_FALSE(doc.Graphs.Item(2).Visible);
  EXPECT_TRUE(doc.FileChanged);
  List(g).item(1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(doc.Graphs.Item(2).Visible);
}

TEST_F(GraphsWindow, AHiddenGraphIsNotDrawn) {
  frmDocument& doc = NewDocument();
  clsGraph& graph = AddGraph(doc, "0");
  graph.Color = 0x0000FF;  // red
  graph.LinesWidth = 3;
  frmGraphs& g = OpenGraphs();
  doc.WindowRefresh();
  auto redPixels = [&doc] {
    int n = 0;
    const QImage& picture = doc.Picture();
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) n += picture.pixelColor(x, y) == QColor(255, 0, 0);
    }
    return n;
  };
  ASSERT_GT(redPixels(), 0);
  List(g).item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(redPixels(), 0);
}

// ---------------------------------------------------------- 32-graph limit --

TEST_F(GraphsWindow, ThirtyTwoGraphsDisableAdd) {
  frmDocument& doc = NewDocument();
  for (int i = 0; i < 31; ++i) AddGraph(doc, "x");
  frmGraphs& g = OpenGraphs();
  EXPECT_TRUE(Button(g, "cmdAdd").isEnabled());

  DialogScript script([](frmGraphProperties& d) {
    Fill(d, {.Function = "x+1"});
    ClickOK(d);
  });
  Button(g, "cmdAdd").click();
  EXPECT_EQ(doc.Graphs.Count(), 32);
  EXPECT_FALSE(Button(g, "cmdAdd").isEnabled());
  // Called anyway, the command adds nothing.
  g.cmdAdd_Click();
  EXPECT_EQ(doc.Graphs.Count(), 32);

  main->Options().ConfirmDelete = false;
  Button(g, "cmdDelete").click();
  EXPECT_EQ(doc.Graphs.Count(), 31);
  EXPECT_TRUE(Button(g, "cmdAdd").isEnabled());
}

// ------------------------------------------------------------------- layout --

TEST_F(GraphsWindow, WideningMovesTheButtonsAndShrinkingKeepsTheLayout) {
  NewDocument();
  frmGraphs& g = OpenGraphs();
  if (g.logicalDpiX() != 96 || g.logicalDpiY() != 96) GTEST_SKIP() << "layout numbers are for 96 DPI";
  QListWidget& list = List(g);
  QPushButton& add = Button(g, "cmdAdd");
  QPushButton& del = Button(g, "cmdDelete");
  // The design size: 5295 x 2415 twips.
  EXPECT_EQ(g.size(), QSize(353, 161));

  g.resize(600, 300);  // 9000 x 4500 twips
  QCoreApplication::processEvents();
  ASSERT_EQ(g.size(), QSize(600, 300));
  EXPECT_EQ(add.x(), 519);   // (9000 - 1215) / 15
  EXPECT_EQ(del.x(), 519);
  EXPECT_EQ(del.y(), 72);    // 1080 twips, unchanged
  EXPECT_EQ(list.width(), 503);   // (7785 - 240) / 15
  EXPECT_EQ(list.height(), 284);  // (4500 - 240) / 15
  EXPECT_EQ(list.pos(), QPoint(8, 8));

  g.resize(150, 80);  // 2250 x 1200 twips: below both limits
  QCoreApplication::processEvents();
  ASSERT_EQ(g.size(), QSize(150, 80));
  EXPECT_EQ(add.x(), 519);
  EXPECT_EQ(list.size(), QSize(503, 284));
}

// ---------------------------------------------------------------- placement --

TEST_F(GraphsWindow, OpensAtTheStoredRectangleAndWritesItBackAtClose) {
  store.SaveSetting("Graphs", "rcNormalPosition.left", "100");
  store.SaveSetting("Graphs", "rcNormalPosition.top", "120");
  store.SaveSetting("Graphs", "rcNormalPosition.right", "500");
  store.SaveSetting("Graphs", "rcNormalPosition.bottom", "300");
  store.Writes.clear();
  frmGraphs& g = OpenGraphs();
  EXPECT_EQ(g.geometry(), QRect(100, 120, 400, 180));

  g.move(40, 50);
  QCoreApplication::processEvents();
  const QRect now = g.geometry();
  g.close();
  EXPECT_FALSE(main->IsGraphsWindowLoaded);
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
  const int left = (s.width() * 15 - 5295) / 15 / 2;
  const int top = (s.height() * 15 - 2415) / 15 / 2;
  EXPECT_EQ(g.geometry(), QRect(left, top, 5295 / 15, 2415 / 15));
}

TEST_F(GraphsWindow, WithoutSaveWindowsPosNothingIsReadOrWritten) {
  main->Options().SaveWindowsPos = false;
  store.SaveSetting("Graphs", "rcNormalPosition.left", "0");
  store.SaveSetting("Graphs", "rcNormalPosition.top", "0");
  store.SaveSetting("Graphs", "rcNormalPosition.right", "900");
  store.SaveSetting("Graphs", "rcNormalPosition.bottom", "900");
  store.Writes.clear();
  frmGraphs& g = OpenGraphs();
  EXPECT_EQ(g.size(), QSize(5295 / 15, 2415 / 15)) << "the stored rectangle is not read";
  const QRect s = QGuiApplication::primaryScreen()->geometry();
  // Centred in twips: half of (screen - window), truncated.
  EXPECT_EQ(g.geometry().topLeft(), QPoint((s.width() * 15 - 5295) / 2 / 15, (s.height() * 15 - 2415) / 2 / 15));
  g.close();
  EXPECT_TRUE(store.Writes.empty());
  EXPECT_FALSE(main->IsGraphsWindowLoaded);
}

TEST_F(GraphsWindow, ReopeningLoadsTheWindowAgain) {
  NewDocument();
  frmGraphs& first = OpenGraphs();
  first.close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(main->findChild<frmGraphs*>(), nullptr) << "a closed window is destroyed";
  frmGraphs& second = OpenGraphs();
  EXPECT_TRUE(main->IsGraphsWindowLoaded);
  EXPECT_EQ(second.windowTitle(), "Graphs - Document1");
}

}  // namespace
