// The Sliders panel on the real windows: a drag runs the variable live and
// ends as one undo step, with exactly the samples a typed value gives; only
// the graphs that use it are sampled again; a burst of values is drawn as
// far fewer steps and ends on the last; key steps and animations are one
// step each, Esc and any edit stop an animation; the range dialog sets the
// range the slider runs over.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "GuiTestApp.h"
#include "ScriptedPlatform.h"
#include "app/AppSettings.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "frmSliders.h"
#include "number/NumberText.h"
#include "view/GraphProperties.h"

using namespace curvix;

namespace {

FixedDecimal Fx(const char* t) { return ParseFixed(t); }

class SlidersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureWidgetApp();
    store.SaveSetting("Options", "ShowWelcome", "False");
    main = std::make_unique<frmMain>(store);
    main->Startup(QString());
    QApplication::processEvents();
    doc = main->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    DocumentModel& m = doc->Model();
    m.AddVariable("a", Fx("1"));
    m.AddVariable("k", Fx("2"));
    AddGraph("a*sin(k*x)");
    AddGraph("k*x");
    AddGraph("x^2");
    m.MarkSaved();
    m.History().Clear();
    main->ShowSliders();
    sliders = main->Sliders();
    ASSERT_NE(sliders, nullptr);
    ASSERT_EQ(sliders->Rows().size(), 2u);
  }

  void AddGraph(const std::string& function) {
    GraphProperties p = DocumentModel::NewGraphProperties();
    p.Function = function;
    p.Precision = Fx("0.001");
    ASSERT_TRUE(doc->Model().AddGraph(p)) << function;
  }
  QSlider* SliderOf(size_t row) const { return sliders->Rows()[row].Slider; }
  FixedDecimal ValueOf(int32_t variable) const { return doc->Model().Variables().Item(variable).Value; }
  // Every sample of graph g against the function evaluated at its x now.
  void ExpectSamplesOfTheValueNow(int32_t g) const {
    const DocumentModel& m = doc->Model();
    const clsGraph& graph = m.Graphs().Item(g);
    ASSERT_GT(graph.ValuesCount, 0);
    for (int64_t j = 1; j <= graph.ValuesCount; ++j) {
      FixedDecimal x, y;
      int32_t status, expected;
      m.GraphsTraceXY(g, j, x, y, status);
      const FixedDecimal want = graph.Expression.EvalFn(x, expected);
      ASSERT_EQ(status, expected) << "sample " << j;
      if (status == 0) ASSERT_EQ(y, want) << "sample " << j;
    }
  }

  testsupport::ScriptedPlatform platform;
  MemorySettingsStore store;
  std::unique_ptr<frmMain> main;
  frmDocument* doc = nullptr;
  frmSliders* sliders = nullptr;
};

}  // namespace

TEST_F(SlidersTest, ADragRunsTheVariableLiveAndIsOneUndoStep) {
  // a = 1 runs over -10 .. 10 by 0.1.
  QSlider* a = SliderOf(0);
  EXPECT_EQ(a->maximum(), 200);
  EXPECT_EQ(a->value(), 110);
  const int64_t sampled = doc->Model().SamplingCount();
  a->setSliderDown(true);
  for (int k : {111, 115, 123}) {
    a->setValue(k);
    QApplication::processEvents();
    QTest::qWait(20);
  }
  sliders->ApplyPending();
  EXPECT_EQ(ValueOf(1), Fx("2.3"));
  EXPECT_FALSE(doc->Model().FileChanged()) << "not before the release";
  EXPECT_FALSE(doc->Model().History().CanUndo());
  // Only a*sin(k*x) uses a: one sampling per step applied.
  EXPECT_EQ(doc->Model().SamplingCount() - sampled, sliders->Applied());
  ExpectSamplesOfTheValueNow(1);
  a->setSliderDown(false);
  EXPECT_TRUE(doc->Model().FileChanged());
  ASSERT_TRUE(doc->Model().History().CanUndo());
  EXPECT_EQ(doc->Model().History().UndoStep().Text, "Change Variable a");
  EXPECT_EQ(main->Action(QStringLiteral("mnuEdit_Undo"))->text(), QStringLiteral("&Undo Change Variable a"));
  main->UndoCommand();
  EXPECT_EQ(ValueOf(1), Fx("1"));
  EXPECT_FALSE(doc->Model().FileChanged());
  EXPECT_EQ(a->value(), 110) << "the slider follows the undo";
  ExpectSamplesOfTheValueNow(1);
}

TEST_F(SlidersTest, ABurstOfValuesIsDrawnInFewStepsEndingOnTheLast) {
  QSlider* k = SliderOf(1);
  const int64_t drawn = doc->Model().DrawCount();
  k->setSliderDown(true);
  // Fifty values arrive before the event loop is free: as while a step is
  // being drawn.
  for (int i = 1; i <= 50; ++i) k->setValue(k->value() + 1);
  QTest::qWait(50);
  k->setSliderDown(false);
  EXPECT_LE(sliders->Applied(), 2);
  EXPECT_LE(doc->Model().DrawCount() - drawn, 3);
  EXPECT_EQ(ValueOf(2), Fx("7"));  // 2 + 50 steps of 0.1
  ExpectSamplesOfTheValueNow(1);
  ExpectSamplesOfTheValueNow(2);
  EXPECT_EQ(doc->Model().History().UndoStep().Text, "Change Variable k");
}

TEST_F(SlidersTest, KeyStepsThatStopAreOneStep) {
  QSlider* a = SliderOf(0);
  a->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(a, Qt::Key_Right);
  QTest::keyClick(a, Qt::Key_PageUp);
  QTest::qWait(50);
  EXPECT_FALSE(doc->Model().History().CanUndo()) << "the keys may go on";
  QTest::qWait(900);
  EXPECT_EQ(ValueOf(1), Fx("3.3"));  // 1 + 3 x 0.1 + a page of 20 steps
  ASSERT_TRUE(doc->Model().History().CanUndo());
  main->UndoCommand();
  EXPECT_EQ(ValueOf(1), Fx("1"));
  EXPECT_FALSE(doc->Model().History().CanUndo());
}

TEST_F(SlidersTest, AnAnimationIsOneStepAndStopsOnEscOrAnEdit) {
  sliders->SetStepsPerSecond(50);
  sliders->Play(1);
  ASSERT_TRUE(sliders->Animating());
  QTest::qWait(400);
  EXPECT_NE(ValueOf(2), Fx("2"));
  EXPECT_FALSE(doc->Model().FileChanged()) << "not while it runs";
  EXPECT_FALSE(doc->Model().History().CanUndo());
  QTest::keyClick(main.get(), Qt::Key_Escape);
  EXPECT_FALSE(sliders->Animating());
  const FixedDecimal stopped = ValueOf(2);
  QTest::qWait(100);
  EXPECT_EQ(ValueOf(2), stopped);
  EXPECT_TRUE(doc->Model().FileChanged());
  EXPECT_EQ(doc->Model().History().UndoStep().Text, "Change Variable k");
  ExpectSamplesOfTheValueNow(2);
  main->UndoCommand();
  EXPECT_EQ(ValueOf(2), Fx("2"));

  // Back and forth: from the top it turns; round: it starts again at Min.
  sliders->SetBackAndForth(false);
  SliderOf(1)->setValue(SliderOf(1)->maximum());
  sliders->ApplyPending();
  sliders->Play(1);
  QTest::qWait(60);
  sliders->Stop();
  EXPECT_LT(SliderOf(1)->value(), 10) << "round: from Min again";

  // Any edit stops it, and the run is recorded before the edit.
  sliders->Play(0);
  QTest::qWait(100);
  ASSERT_TRUE(sliders->Animating());
  doc->Model().AddVariable("c", Fx("1"));
  EXPECT_FALSE(sliders->Animating());
  EXPECT_EQ(doc->Model().History().UndoStep().Text, "Add Variable c");
  EXPECT_EQ(sliders->Rows().size(), 3u);
}

TEST_F(SlidersTest, TheRangeDialogSetsTheRangeTheSliderRunsOver) {
  // Answers the range dialog with the three texts, then OK.
  const auto answer = [](const char* min, const char* max, const char* step, bool* stayed) {
    QTimer::singleShot(0, [=] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->objectName(), QStringLiteral("frmSliderRange"));
      dialog->findChild<QLineEdit*>(QStringLiteral("txtRange0"))->setText(QString::fromLatin1(min));
      dialog->findChild<QLineEdit*>(QStringLiteral("txtRange1"))->setText(QString::fromLatin1(max));
      dialog->findChild<QLineEdit*>(QStringLiteral("txtRange2"))->setText(QString::fromLatin1(step));
      dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
      if (stayed != nullptr) *stayed = dialog->isVisible();
      if (dialog->isVisible()) dialog->close();
    });
  };
  bool stayed = false;
  answer("0", "2", "0", &stayed);
  sliders->Rows()[0].RangeButton->click();
  EXPECT_TRUE(stayed);
  ASSERT_FALSE(platform.Boxes.empty());
  EXPECT_EQ(platform.Boxes.back().Text, "Invalid Step value. Must be greater than 0 and at most Max - Min.");
  EXPECT_FALSE(doc->Model().Variables().Item(1).Slider);

  answer("0", "2", "0.25", nullptr);
  sliders->Rows()[0].RangeButton->click();
  ASSERT_TRUE(doc->Model().Variables().Item(1).Slider);
  EXPECT_EQ(SliderOf(0)->maximum(), 8);
  EXPECT_EQ(SliderOf(0)->value(), 4);  // a = 1
  EXPECT_EQ(doc->Model().History().UndoStep().Text, "Change Slider a");
  SliderOf(0)->setSliderDown(true);
  SliderOf(0)->setValue(7);
  SliderOf(0)->setSliderDown(false);
  EXPECT_EQ(ValueOf(1), Fx("1.75"));
}
