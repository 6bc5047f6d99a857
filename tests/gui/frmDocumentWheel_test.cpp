// The mouse wheel on a document window: the plain wheel pans up and down and
// Shift left and right as the arrow keys do, a notch a step, and small
// touchpad turns add up to notches; Ctrl zooms at the pointer (its own tests
// are in frmDocumentZoom_test.cpp).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <climits>
#include <vector>

#include "GuiTestApp.h"
#include "ScriptedPlatform.h"
#include "app/AppSettings.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "view/ViewOptions.h"

using namespace curvix;

namespace {

struct View {
  int32_t scale, x, y;
  bool operator==(const View&) const = default;
};

void PrintTo(const View& v, std::ostream* os) {
  *os << "scale " << v.scale << ", origin " << v.x << ", " << v.y;
}

View ViewOf(const frmDocument& doc) { return {doc.Model().Scale(), doc.Model().OriginX(), doc.Model().OriginY()}; }

void SetView(frmDocument& doc, const View& v) {
  doc.Model().SetView(v.scale, v.x, v.y);
  doc.WindowRefresh();
}

// Turns the wheel by delta eighths of a degree (120 a notch); returns whether
// the window took the event.
bool Turn(frmDocument* doc, QPoint delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF at(40, 40);
  QWheelEvent e(at, doc->mapToGlobal(at), QPoint(), delta, Qt::NoButton, modifiers,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(doc, &e);
  return e.isAccepted();
}

class WheelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureWidgetApp();
    store.SaveSetting("Options", "ShowWelcome", "False");  // no About box to wait on
    main = std::make_unique<frmMain>(store);
    main->Startup(QString());
    QApplication::processEvents();
    doc = main->ActiveDocument();
    ASSERT_NE(doc, nullptr);
  }

  testsupport::ScriptedPlatform platform;
  MemorySettingsStore store;
  std::unique_ptr<frmMain> main;
  frmDocument* doc = nullptr;
};

struct WheelCase {
  const char* name;
  Qt::KeyboardModifiers modifiers;
  QPoint delta;
  std::vector<int> keys;  // the keys that move the view the same way
};

void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }

class WheelAsKeysTest : public WheelTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelAsKeysTest, MovesTheViewAsTheKeysDo) {
  const WheelCase& c = GetParam();
  const View start = ViewOf(*doc);
  for (int key : c.keys) QTest::keyClick(doc, static_cast<Qt::Key>(key));
  const View byKeys = ViewOf(*doc);
  const QImage keysPicture = doc->Picture().copy();
  ASSERT_NE(byKeys, start) << "the keys do not move this view";

  SetView(*doc, start);
  EXPECT_TRUE(Turn(doc, c.delta, c.modifiers));
  EXPECT_EQ(ViewOf(*doc), byKeys);
  EXPECT_EQ(doc->Picture(), keysPicture);
  EXPECT_FALSE(doc->Model().FileChanged());
}

INSTANTIATE_TEST_SUITE_P(
    Wheel, WheelAsKeysTest,
    ::testing::Values(
        WheelCase{"ForwardPansUp", Qt::NoModifier, {0, 120}, {Qt::Key_Up}},
        WheelCase{"ThreeNotchesBackPanAsThreeDownKeys", Qt::NoModifier, {0, -360},
                  {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}},
        WheelCase{"ShiftForwardPansLeft", Qt::ShiftModifier, {0, 120}, {Qt::Key_Left}},
        WheelCase{"ShiftBackPansRight", Qt::ShiftModifier, {0, -240},
                  {Qt::Key_Right, Qt::Key_Right}},
        WheelCase{"ShiftReportedSidewaysForwardPansLeft", Qt::ShiftModifier, {120, 0},
                  {Qt::Key_Left}},
        WheelCase{"ShiftReportedSidewaysBackPansRight", Qt::ShiftModifier, {-120, 0},
                  {Qt::Key_Right}},
        WheelCase{"TiltLeftPansLeft", Qt::NoModifier, {120, 0}, {Qt::Key_Left}},
        WheelCase{"TiltRightPansRight", Qt::NoModifier, {-120, 0}, {Qt::Key_Right}},
        WheelCase{"DiagonalSwipePansBothWays", Qt::NoModifier, {-120, 120},
                  {Qt::Key_Right, Qt::Key_Up}}),
    [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

TEST_F(WheelTest, SmallTurnsAddUpToNotches) {
  const View start = ViewOf(*doc);
  const int32_t step = main->ViewOptionsInUse().MoveStep;
  // Seven turns of 15 are less than a notch; the eighth makes one.
  for (int k = 0; k < 7; ++k) Turn(doc, {0, -15});
  EXPECT_EQ(ViewOf(*doc), start);
  Turn(doc, {0, -15});
  EXPECT_EQ(doc->Model().OriginY(), start.y - step);
  // Forty turns of 15 are five notches, five Down keys.
  SetView(*doc, start);
  for (int k = 0; k < 40; ++k) Turn(doc, {0, -15});
  EXPECT_EQ(ViewOf(*doc), (View{start.scale, start.x, start.y - 5 * step}));
}

// What is left over is kept for each direction on its own, and a turn the
// other way or with other keys held starts counting afresh.
TEST_F(WheelTest, LeftoversArePerDirectionAndStartAfreshOnAChange) {
  const View start = ViewOf(*doc);
  const int32_t step = main->ViewOptionsInUse().MoveStep;

  Turn(doc, {60, 60});
  Turn(doc, {60, 60});
  EXPECT_EQ(ViewOf(*doc), (View{start.scale, start.x + step, start.y + step}));

  SetView(*doc, start);
  Turn(doc, {0, 100});
  Turn(doc, {0, -30});  // back: the 100 forward are forgotten
  EXPECT_EQ(ViewOf(*doc), start);
  Turn(doc, {0, -90});
  EXPECT_EQ(ViewOf(*doc), (View{start.scale, start.x, start.y - step}));

  SetView(*doc, start);
  Turn(doc, {0, 100});
  Turn(doc, {0, 20}, Qt::ShiftModifier);  // Shift: a new count, sideways
  EXPECT_EQ(ViewOf(*doc), start);
  Turn(doc, {0, 100});  // and Shift let go: a new count again
  EXPECT_EQ(ViewOf(*doc), start);
  Turn(doc, {0, 20});
  EXPECT_EQ(ViewOf(*doc), (View{start.scale, start.x, start.y + step}));
}

TEST_F(WheelTest, OtherModifiersLeaveTheViewAlone) {
  const View start = ViewOf(*doc);
  for (Qt::KeyboardModifiers m :
       {Qt::KeyboardModifiers(Qt::AltModifier), Qt::ControlModifier | Qt::ShiftModifier,
        Qt::KeyboardModifiers(Qt::MetaModifier)}) {
    EXPECT_FALSE(Turn(doc, {0, 120}, m));
    EXPECT_EQ(ViewOf(*doc), start);
  }
}

// A fast spin arrives as many events before the first redraw could run: they
// make one redraw, of the view where they all led.
TEST_F(WheelTest, AFastSpinIsDrawnInOneRedraw) {
  int redraws = 0;
  doc->AfterRefresh = [&] { ++redraws; };
  const View start = ViewOf(*doc);
  const QPointF at(40, 40);
  for (int k = 0; k < 12; ++k) {
    QCoreApplication::postEvent(doc, new QWheelEvent(at, doc->mapToGlobal(at), QPoint(),
                                                     QPoint(0, 120), Qt::NoButton,
                                                     Qt::ControlModifier, Qt::NoScrollPhase, false));
  }
  // The spin, then the redraw it queued behind itself.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(redraws, 1);
  EXPECT_GT(doc->Model().Scale(), start.scale);
  const QImage spun = doc->Picture().copy();
  doc->WindowRefresh();
  EXPECT_EQ(spun, doc->Picture());
  doc->AfterRefresh = nullptr;
}

// However far a single event claims the wheel turned, the window stops where
// the view cannot go further, at once.
TEST_F(WheelTest, AHugeTurnEndsAtTheViewsLimits) {
  Turn(doc, {0, INT_MAX}, Qt::ControlModifier);
  EXPECT_EQ(doc->Model().Scale(), MaxFreeScale);
  const View zoomed = ViewOf(*doc);
  QTest::keyClick(doc, Qt::Key_Plus);
  EXPECT_EQ(ViewOf(*doc), zoomed) << "the zoom key went past its limit";
  Turn(doc, {0, INT_MIN}, Qt::ControlModifier);
  EXPECT_EQ(doc->Model().Scale(), MinFreeScale);
  Turn(doc, {0, INT_MAX});
  EXPECT_EQ(doc->Model().OriginY(), INT32_MAX);
  Turn(doc, {INT_MIN, 0});
  EXPECT_EQ(doc->Model().OriginX(), INT32_MIN);
  // Both ways at once with Shift: the two add up without wrapping round.
  Turn(doc, {INT_MAX, INT_MAX}, Qt::ShiftModifier);
  EXPECT_EQ(doc->Model().OriginX(), INT32_MAX);
}

}  // namespace
