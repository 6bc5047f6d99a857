// Steering the view past the zoom keys, on the real window: Ctrl+wheel zooms
// at the pointer, Ctrl+drag zooms to a rubber band (Esc cancels), View Range
// and Fit Graphs, and the status bar's reading of the point under the mouse.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QRubberBand>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "GuiTestApp.h"
#include "ScriptedPlatform.h"
#include "app/AppSettings.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "frmViewRange.h"
#include "number/NumberText.h"
#include "view/GraphProperties.h"
#include "view/ViewOptions.h"

using namespace curvix;

namespace {

// Drives the real main window with hand-made Qt events and checks the document's scale and origin
// in world units. SetUp starts frmMain on an in-memory store and takes the active document; Wheel
// and Mouse then deliver events straight to it. WorldX and WorldY turn window pixels into world
// coordinates through the model's current view, and PixelOf goes the other way, so a world value
// has to be taken before the step that changes the view and compared afterwards.
class ZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureWidgetApp();
    store.SaveSetting("Options", "ShowWelcome", "False");
    main = std::make_unique<frmMain>(store);
    main->Options().AutoMaximize = false;  // the document at its design size
    main->Startup(QString());
    QApplication::processEvents();
    doc = main->ActiveDocument();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use doc without
    // checking it again.
    ASSERT_NE(doc, nullptr);
    tpp = doc->TwipsPerPixel();
  }

  // World x and y at a window position in pixels.
  double WorldX(QPointF at) const { return (at.x() * tpp - doc->Model().OriginX()) / doc->Model().Scale(); }
  // The origin is kept in twips and the scale is twips per world unit. Window y grows downwards
  // and world y upwards, hence the reversed subtraction: with 15 twips per pixel, origin 2000 and
  // scale 600, pixel 40 is 600 twips down, and (2000 - 600) / 600 gives y = 2.33.
  double WorldY(QPointF at) const { return (doc->Model().OriginY() - at.y() * tpp) / doc->Model().Scale(); }
  // Window pixel of a world point.
  QPointF PixelOf(double x, double y) const {
    // Inverse of WorldX and WorldY under the same view. With origin 3000, scale 600 and 15 twips
    // per pixel, x = 1 lands on (3000 + 600) / 15 = pixel 240. The result stays fractional, so
    // converting there and back adds no rounding.
    const DocumentModel& m = doc->Model();
    return {(m.OriginX() + x * m.Scale()) / tpp, (m.OriginY() - y * m.Scale()) / tpp};
  }

  // Sends one wheel event with Ctrl held. The delta is in Qt's units, where one notch of an
  // ordinary wheel is 120; a positive delta zooms in. sendEvent runs the handler before it
  // returns, so the caller can read the new view at once.
  void Wheel(QPointF at, int delta) {
    QWheelEvent e(at, doc->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(doc, &e);
  }
  // Here button is the one that caused the event and held is the state after it: a press lists its
  // own button in held, a release no longer does, and a move passes NoButton for button. The
  // modifiers come before held here, the reverse of QMouseEvent's constructor.
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
             Qt::MouseButtons held) {
    QMouseEvent e(type, at, doc->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(doc, &e);
  }
  // Adds the graph through the model, bypassing the dialogs. Graphs count from 1, so Count() is
  // the index of the one just added. The step is passed as text and parsed, which keeps a value
  // such as 0.01 exact.
  const clsGraph& AddGraph(const std::string& function, int32_t min, int32_t max, const char* step) {
    GraphProperties p = DocumentModel::NewGraphProperties();
    p.Function = function;
    p.Min = FixedDecimal::FromLong(min);
    p.Max = FixedDecimal::FromLong(max);
    p.Precision = ParseFixed(step);
    EXPECT_TRUE(doc->Model().AddGraph(p)) << function;
    return doc->Model().Graphs().Item(doc->Model().Graphs().Count());
  }
  QString Status(const char* name) const { return main->findChild<QLabel*>(QString::fromLatin1(name))->text(); }

  // The order of these members matters: they are destroyed from the last to the first, so the main
  // window goes before the store it was given by reference and before the platform.
  testsupport::ScriptedPlatform platform;
  MemorySettingsStore store;
  std::unique_ptr<frmMain> main;
  frmDocument* doc = nullptr;
  double tpp = 15;
};

// Runs script on the modal View Range dialog once it is up.
void WhenRangeDialog(std::function<void(frmViewRange&)> script) {
  // Has to be called before the action is triggered, because the modal dialog blocks the caller in
  // its own event loop. The zero-interval timer fires in that loop as well and looks on each pass
  // for a View Range dialog. The timer has no parent and holds its own copy of script, so both
  // outlast this function.
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, script] {
    auto* dialog = qobject_cast<frmViewRange*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    // Stopped before the script runs; otherwise any event loop entered by the script could fire
    // the timer again and run the script twice.
    timer->stop();
    timer->deleteLater();
    script(*dialog);
    // A refused range leaves the dialog open. Without this reject its modal loop would go on, and
    // the trigger() in the test would not return.
    if (dialog->isVisible()) dialog->reject();
  });
  timer->start();
}

// Fills the From, To and Y boxes and calls the OK handler directly. An accepted range closes the
// dialog; a refused one leaves it open for the caller to inspect.
void Type(frmViewRange& d, const char* from, const char* to, const char* y) {
  d.findChild<QLineEdit*>(QStringLiteral("txtRange0"))->setText(QString::fromLatin1(from));
  d.findChild<QLineEdit*>(QStringLiteral("txtRange1"))->setText(QString::fromLatin1(to));
  d.findChild<QLineEdit*>(QStringLiteral("txtRange2"))->setText(QString::fromLatin1(y));
  d.cmdOK_Click();
}

}  // namespace

TEST_F(ZoomTest, CtrlWheelKeepsThePointUnderThePointerFromCornerToCorner) {
  const QSize size = doc->size();
  // Covers two opposite corners, the centre and a point near the lower left, since a zoom that
  // holds the wrong point fixed could still look right at a single position.
  for (QPointF at : {QPointF(0, 0), QPointF(size.width() - 1, size.height() - 1),
                     QPointF(size.width() / 2.0, size.height() / 2.0), QPointF(7, size.height() - 3)}) {
    for (int delta : {120, -120, 360, -600, 30}) {
      // Each delta starts from the same view, so neither the scale nor the rounding of an earlier
      // step carries over.
      doc->Model().SetView(600, 3000, 2000);
      const double x = WorldX(at), y = WorldY(at);
      Wheel(at, delta);
      SCOPED_TRACE(testing::Message() << "at " << at.x() << "," << at.y() << " delta " << delta);
      // One notch is a factor of 1.25 and partial notches count in proportion: from 600, a delta
      // of 120 gives 750, -120 gives 480, 360 gives 1172 after rounding and 30 gives 634.
      EXPECT_EQ(doc->Model().Scale(), std::lround(600 * std::pow(1.25, delta / 120.0)));
      // The tolerance is half a twip at the new scale, which is what rounding the origin to a
      // whole twip can cost.
      EXPECT_NEAR(WorldX(at), x, 0.5 / doc->Model().Scale());
      EXPECT_NEAR(WorldY(at), y, 0.5 / doc->Model().Scale());
    }
  }
  // Past the keys' limits, both ways.
  for (int k = 0; k < 40; ++k) Wheel(QPointF(10, 10), -120);
  // Forty notches out make a factor of about 7500, and the eighty back in about 56 million. The
  // scale must stop exactly on each limit, not just short of it.
  EXPECT_EQ(doc->Model().Scale(), MinFreeScale);
  for (int k = 0; k < 80; ++k) Wheel(QPointF(10, 10), 120);
  EXPECT_EQ(doc->Model().Scale(), MaxFreeScale);
  // Zooming does not count as an edit, so closing the document has no change to save on its
  // account.
  EXPECT_FALSE(doc->Model().FileChanged());
}

TEST_F(ZoomTest, CtrlDragZoomsToTheBoxAndEscCancelsIt) {
  doc->Model().SetView(600, 3000, 2000);
  const QPointF from(50, 40), to(150, 100);
  // Taken before the drag, because these conversions use the current view and the release changes
  // it. With 15 twips per pixel the box runs from (-3.75, 2.33) to (-1.25, 0.83), so y0 is above
  // y1.
  const double x0 = WorldX(from), y0 = WorldY(from), x1 = WorldX(to), y1 = WorldY(to);
  Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::ControlModifier, Qt::LeftButton);
  Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::ControlModifier, Qt::LeftButton);
  // The pointer is used again after the later drags, which relies on the document hiding its band
  // between drags and not deleting it.
  auto* band = doc->findChild<QRubberBand*>();
  ASSERT_NE(band, nullptr);
  EXPECT_TRUE(band->isVisible());
  // A QRect built from two points includes both corners, so this band is 101 by 61 pixels.
  EXPECT_EQ(band->geometry(), QRect(QPoint(50, 40), QPoint(150, 100)));
  EXPECT_EQ(doc->Model().Scale(), 600) << "the view waits for the release";
  Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::ControlModifier, Qt::NoButton);
  EXPECT_FALSE(band->isVisible());
  // The box's centre is in the middle of the window and its wider side
  // (relative to the window) fills it.
  const QSize size = doc->size();
  const QPointF centre = PixelOf((x0 + x1) / 2, (y0 + y1) / 2);
  EXPECT_NEAR(centre.x(), size.width() / 2.0, 1);
  EXPECT_NEAR(centre.y(), size.height() / 2.0, 1);
  // The world box measured in pixels of the new view. Both values come out positive, since y1 lies
  // below y0 on the screen.
  const double across = PixelOf(x1, 0).x() - PixelOf(x0, 0).x();
  const double down = PixelOf(0, y1).y() - PixelOf(0, y0).y();
  // Both axes share one scale, so a box shaped unlike the window can fill it in one direction
  // only. In a window of 600 by 300, the box of 100 by 60 could grow 6 times across but only 5
  // times down; the smaller factor wins and gives 500 by 300.
  EXPECT_TRUE(std::abs(across - size.width()) <= 2 || std::abs(down - size.height()) <= 2)
      << across << " x " << down << " in " << size.width() << " x " << size.height();
  // The other side may fall short of the window but must not run over it, or part of the chosen
  // box would be cut off.
  EXPECT_LE(across, size.width() + 2);
  EXPECT_LE(down, size.height() + 2);
  EXPECT_GT(doc->Model().Scale(), 600);

  // Esc during the drag leaves the view as it was.
  doc->Model().SetView(600, 3000, 2000);
  doc->setFocus();
  Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::ControlModifier, Qt::LeftButton);
  Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::ControlModifier, Qt::LeftButton);
  QTest::keyClick(doc, Qt::Key_Escape);
  EXPECT_FALSE(band->isVisible());
  // The button is still down when Esc arrives, so a release follows. It must not zoom to the
  // abandoned box, which is why the scale and both origins are compared after it.
  Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::ControlModifier, Qt::NoButton);
  EXPECT_EQ(doc->Model().Scale(), 600);
  EXPECT_EQ(doc->Model().OriginX(), 3000);
  EXPECT_EQ(doc->Model().OriginY(), 2000);

  // A plain drag still pans.
  Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier, Qt::LeftButton);
  Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::NoModifier, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoModifier, Qt::NoButton);
  EXPECT_EQ(doc->Model().Scale(), 600);
  // The origin moves by the pointer's path in twips: at 15 twips per pixel, 100 pixels across take
  // it from 3000 to 4500 and 60 down take it from 2000 to 2900.
  EXPECT_EQ(doc->Model().OriginX(), std::lround(3000 + 100 * tpp));
  EXPECT_EQ(doc->Model().OriginY(), std::lround(2000 + 60 * tpp));
  EXPECT_FALSE(band->isVisible());
  EXPECT_FALSE(doc->Model().FileChanged());
}

TEST_F(ZoomTest, ViewRangeShowsTheTypedRangeAndRefusesABadOne) {
  QAction* item = main->Action(QStringLiteral("mnuView_Range"));
  // No graph has been added here; unlike Fit Graphs, this command needs none.
  ASSERT_TRUE(item->isEnabled());
  EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
  QString shownFrom;
  // The script reads the From box before Type overwrites it. Capturing locals by reference works
  // because trigger() returns only after the dialog has closed.
  WhenRangeDialog([&](frmViewRange& d) {
    shownFrom = d.findChild<QLineEdit*>(QStringLiteral("txtRange0"))->text();
    Type(d, "-500", "500", "100");
  });
  // The left edge has to be noted before the trigger, since the accepted range moves it.
  const double leftBefore = WorldX(QPointF(0, 0));
  item->trigger();
  EXPECT_NEAR(shownFrom.toDouble(), leftBefore, 0.0001) << "the dialog opens on what is shown";
  const QSize size = doc->size();
  EXPECT_LE(WorldX(QPointF(0, 0)), -500);
  EXPECT_GE(WorldX(QPointF(size.width(), 0)), 500);
  // The range must be covered completely, with a limited margin: less than 1150 units may be
  // visible for the 1000 asked for.
  EXPECT_LT(WorldX(QPointF(size.width(), 0)) - WorldX(QPointF(0, 0)), 1000 * 1.15);
  // The third box is the y value placed at half the window's height.
  EXPECT_NEAR(WorldY(QPointF(0, size.height() / 2.0)), 100, 1.0);

  // A bad box: its message, the dialog stays with that box focused.
  bool stayed = false;
  QString focused;
  WhenRangeDialog([&](frmViewRange& d) {
    // From and Y are valid, so the message and the focus can only come from the To box.
    Type(d, "-5", "x", "0");
    stayed = d.isVisible();
    // Read inside the script, because the helper rejects the dialog right afterwards.
    if (QWidget* f = d.focusWidget()) focused = f->objectName();
  });
  const int32_t scale = doc->Model().Scale();
  platform.Boxes.clear();
  item->trigger();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(focused, QStringLiteral("txtRange1"));
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "Invalid To value. Must be between -10000 and 10000.");
  EXPECT_EQ(doc->Model().Scale(), scale);
}

TEST_F(ZoomTest, FitGraphsShowsTheWholeOfEveryGraph) {
  QAction* fit = main->Action(QStringLiteral("mnuView_Fit"));
  EXPECT_EQ(fit->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
  EXPECT_FALSE(fit->isEnabled()) << "nothing to fit without a graph";
  // At x = 20 the cubic is 8000/10 - 20 = 780, and at -20 it is -780. The extent is thus 1560 high
  // against 40 wide, so the height decides the scale.
  AddGraph("x^3/10-x", -20, 20, "0.01");  // y from -780 to 780
  // The action follows the model directly: no events are processed between adding the graph and
  // this check.
  ASSERT_TRUE(fit->isEnabled());
  fit->trigger();
  const QSize size = doc->size();
  // All four corners of the extent are tried, including the two that the curve does not pass
  // through.
  for (const auto& [x, y] : {std::pair{-20.0, -780.0}, {20.0, 780.0}, {-20.0, 780.0}, {20.0, -780.0}}) {
    const QPointF p = PixelOf(x, y);
    EXPECT_GE(p.x(), 0);
    EXPECT_LE(p.x(), size.width());
    EXPECT_GE(p.y(), 0);
    EXPECT_LE(p.y(), size.height());
  }
  // The y extent nearly fills the height.
  EXPECT_GT(PixelOf(0, -780).y() - PixelOf(0, 780).y(), size.height() * 0.8);
}

TEST_F(ZoomTest, StatusBarReadsThePointAndTheCurveUnderTheMouse) {
  doc->Model().SetView(600, 3000, 3000);
  AddGraph("sin(x)", -10, 10, "0.05");
  ASSERT_TRUE(main->statusBar()->isVisible());
  // Off the curve: the coordinates alone.
  const QPointF off = PixelOf(1.25, -0.75);
  // A move with no button held. At 15 twips per pixel one unit is 40 pixels, and sin(1.25) = 0.949
  // lies about 68 pixels above this point, too far for a curve reading.
  Mouse(QEvent::MouseMove, off, Qt::NoButton, Qt::NoModifier, Qt::NoButton);
  EXPECT_EQ(Status("lblCoordinates"), QStringLiteral("x = ") + QString::fromLatin1(FormatFixed(FixedDecimal::FromDouble(WorldX(off)))) +
                                          QStringLiteral("   y = ") +
                                          QString::fromLatin1(FormatFixed(FixedDecimal::FromDouble(WorldY(off)))));
  EXPECT_EQ(Status("lblCurveValue"), QString());
  // On it: the value evaluated at the pointer's x, not read off the picture.
  const QPointF on = PixelOf(0.5, std::sin(0.5)) + QPointF(0, 2);
  // The pointer sits two pixels below the curve, close enough to pick it up. At 40 pixels per unit
  // its own y is about 0.429 while sin(0.5) is 0.479, so a value read off the position would be
  // told apart.
  Mouse(QEvent::MouseMove, on, Qt::NoButton, Qt::NoModifier, Qt::NoButton);
  int32_t failed = 0;
  const FixedDecimal x = FixedDecimal::FromDouble(WorldX(on));
  const FixedDecimal y = doc->Model().Graphs().Item(1).Expression.EvalFn(x, failed);
  ASSERT_EQ(failed, 0);
  EXPECT_EQ(Status("lblCurveValue"), QStringLiteral("sin(x): ") + QString::fromLatin1(FormatFixed(y)));
  // Zooming under a still mouse reads the new point.
  Wheel(on, 120);
  // The expected text is worked out from the view after the zoom. No mouse move is sent, so the
  // wheel step itself has to refresh the label.
  EXPECT_TRUE(Status("lblCoordinates")
                  .startsWith(QString::fromLatin1("x = " + FormatFixed(FixedDecimal::FromDouble(WorldX(on))) + "   y = ")))
      << Status("lblCoordinates").toStdString();
  // The mouse gone: nothing shown.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(doc, &leave);
  EXPECT_EQ(Status("lblCoordinates"), QString());
  EXPECT_EQ(Status("lblCurveValue"), QString());
}

TEST_F(ZoomTest, TheStatusBarCanBeHiddenAndStaysSo) {
  QAction* item = main->Action(QStringLiteral("mnuView_StatusBar"));
  ASSERT_TRUE(item->isChecked());
  const int areaHeight = main->findChild<QMdiArea*>()->height();
  item->trigger();
  // Lets the layout give the freed height to the document area before it is measured.
  QApplication::processEvents();
  EXPECT_FALSE(main->statusBar()->isVisible());
  EXPECT_GT(main->findChild<QMdiArea*>()->height(), areaHeight);
  // Stored at the moment of the toggle, while the window is still open.
  EXPECT_EQ(store.GetSetting("Options", "StatusBar", ""), "False");
  // The first window must be gone before a second one starts on the same store. From here on doc
  // must not be used.
  main.reset();
  frmMain again(store);
  again.Startup(QString());
  // A child of a hidden window does not count as visible, so without show() the last check would
  // pass whatever the setting did.
  again.show();
  QApplication::processEvents();
  EXPECT_FALSE(again.Action(QStringLiteral("mnuView_StatusBar"))->isChecked());
  EXPECT_FALSE(again.statusBar()->isVisible());
}
