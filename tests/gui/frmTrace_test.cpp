// The Trace window: its controls, the cross it draws on the document as the
// scroll bar moves, a failed sample, another function, the picture left
// exactly as it was by every way of closing, its place on the screen, a graph
// with more samples than a 16-bit bar could reach, a document redrawn under
// the open tool, and the tangent with its slope, drawn and removed with the
// cross.
#include "frmTrace.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "GuiTestApp.h"
#include "RecordingSettingsStore.h"
#include "ScriptedPlatform.h"
#include "ToolDialog.h"
#include "app/AppSettings.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "number/NumberText.h"
#include "view/Surface.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

template <typename W>
W& Child(const QWidget& parent, const char* name) {
  W* w = parent.findChild<W*>(QString::fromLatin1(name));
  if (w == nullptr) throw std::logic_error(std::string("no control ") + name);
  return *w;
}

template <typename T>
std::string NameOf(const testing::TestParamInfo<T>& info) {
  return info.param.name;
}

// The smallest rectangle holding every pixel that differs; empty when the
// pictures are the same.
QRect DiffBox(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) throw std::logic_error("pictures of different sizes");
  QRect box;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

class TraceWindow : public testing::Test {
 protected:
  TraceWindow() {
    EnsureWidgetApp();
    main = std::make_unique<frmMain>(store);
    main->Options().AutoMaximize = false;  // the document at its design size
    main->NewFile();
    doc = main->ActiveDocument();
    if (doc == nullptr) throw std::logic_error("no document");
    // 10 pixels per unit: x from -15 to 15 is in the window.
    doc->Model().SetView(150, doc->Model().OriginX(), doc->Model().OriginY());
  }

  // A compiled graph appended to the document, not yet sampled; its position.
  int32_t Append(const GraphProperties& p) {
    const int32_t index = doc->Model().AppendGraph(p);
    if (index == 0 || doc->Model().GraphsBuild(index)) throw std::logic_error("bad test function " + p.Function);
    return index;
  }
  static GraphProperties Properties(const std::string& function) {
    GraphProperties p = DocumentModel::NewGraphProperties();
    p.Function = function;
    return p;
  }

  // A sampled graph; step 1 puts its samples 10 pixels apart.
  const clsGraph& AddGraph(const std::string& function, int32_t min = -10, int32_t max = 10,
                           FixedDecimal step = FixedDecimal::FromLong(1)) {
    GraphProperties p = Properties(function);
    p.Min = FixedDecimal::FromLong(min);
    p.Max = FixedDecimal::FromLong(max);
    p.Precision = step;
    const int32_t index = Append(p);
    if (!doc->Model().GraphsEval(index)) throw std::logic_error("not sampled");
    main->UpdateGraphCmds();
    doc->WindowRefresh();
    return doc->Model().Graphs().Item(index);
  }

  std::unique_ptr<frmTrace> Open() {
    auto tool = std::make_unique<frmTrace>(*main);
    tool->show();
    tool->activateWindow();
    if (!QTest::qWaitForWindowActive(tool.get()))
      throw std::logic_error("the window is not active");
    return tool;
  }

  // Where sample pos of graph index lies in the picture, in pixels.
  QPoint PixelOf(int32_t index, int64_t pos) const {
    FixedDecimal x, y;
    int32_t status = 0;
    doc->Model().GraphsTraceXY(index, pos, x, y, status);
    const double tpp = doc->TwipsPerPixel();
    return {static_cast<int>(std::lround(doc->Model().WindowX(x) / tpp)),
            static_cast<int>(std::lround(doc->Model().WindowY(y) / tpp))};
  }

  // The picture is `clean` with one cross added, at that sample.
  void ExpectCrossAt(const QImage& clean, int32_t index, int64_t pos) const {
    const QRect box = DiffBox(clean, doc->Picture());
    ASSERT_FALSE(box.isEmpty()) << "no cross";
    const QPoint at = PixelOf(index, pos);
    EXPECT_LE(std::abs(box.center().x() - at.x()), 1)
        << "cross at x " << box.center().x() << ", sample at " << at.x();
    EXPECT_LE(std::abs(box.center().y() - at.y()), 1)
        << "cross at y " << box.center().y() << ", sample at " << at.y();
    // 200 twips either side: a cross, not a redrawn picture.
    EXPECT_LE(box.width(), 29);
    EXPECT_LE(box.height(), 29);
  }

  static QLineEdit& X(frmTrace& t) { return Child<QLineEdit>(t, "txtEval0"); }
  static QLineEdit& Y(frmTrace& t) { return Child<QLineEdit>(t, "txtEval1"); }
  static QScrollBar& Bar(frmTrace& t) { return Child<QScrollBar>(t, "hsbTrace"); }
  static QComboBox& Combo(frmTrace& t) { return Child<QComboBox>(t, "cboFunction"); }

  // Runs Tools > Trace... modally with the script acting inside its event
  // loop; a window the script leaves open is closed, so no test hangs.
  void RunModally(const std::function<void(frmTrace&)>& script) {
    bool ran = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* t = qobject_cast<frmTrace*>(QApplication::activeModalWidget());
      if (t == nullptr) return;
      timer.stop();
      ran = true;
      script(*t);
      if (t->isVisible()) t->reject();
    });
    timer.start();
    main->ShowTrace();
    EXPECT_TRUE(ran);
  }

  RecordingSettingsStore store;
  ScriptedPlatform platform;
  std::unique_ptr<frmMain> main;
  frmDocument* doc = nullptr;
};

TEST_F(TraceWindow, OpensOnTheFirstGraphAtItsFirstSample) {
  GraphProperties half = Properties("x/2");  // the defaults: -10 to 10, step 0.05
  half.Description = "half";  // the list shows the function text alone
  ASSERT_TRUE(doc->Model().GraphsEval(Append(half)));
  AddGraph("x^2");
  const QImage before = doc->Picture().copy();

  auto t = Open();
  EXPECT_EQ(t->windowTitle(), "Trace");
  ASSERT_EQ(Combo(*t).count(), 2);
  EXPECT_FALSE(Combo(*t).isEditable());
  EXPECT_EQ(Combo(*t).itemText(0), "x/2");
  EXPECT_EQ(Combo(*t).itemText(1), "x^2");
  // A swatch of the graph's colour before each function.
  const QImage swatch = Combo(*t).itemIcon(1).pixmap(16, 16).toImage();
  const QRgb c = swatch.pixel(8, 8);
  EXPECT_EQ(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16), doc->Model().Graphs().Item(2).Color);
  EXPECT_EQ(Combo(*t).currentIndex(), 0);
  EXPECT_EQ(Bar(*t).orientation(), Qt::Horizontal);
  EXPECT_EQ(Bar(*t).minimum(), 1);
  EXPECT_EQ(Bar(*t).maximum(), 401);
  EXPECT_EQ(Bar(*t).value(), 1);
  EXPECT_EQ(Bar(*t).singleStep(), 1);
  EXPECT_EQ(Bar(*t).pageStep(), 50);
  EXPECT_EQ(X(*t).text(), "-10");
  EXPECT_EQ(Y(*t).text(), "-5");
  for (QLineEdit* box : {&X(*t), &Y(*t)}) {
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->maxLength(), 21);  // the longest number text
    EXPECT_EQ(box->palette().color(QPalette::Base), box->palette().color(QPalette::Button));
  }
  EXPECT_EQ(Child<QGroupBox>(*t, "fraValues").title(), "Values");
  EXPECT_EQ(Child<QLabel>(*t, "lblFunction").text(), "&Function:");
  EXPECT_EQ(Child<QLabel>(*t, "lblX").buddy(), &X(*t));
  EXPECT_EQ(Child<QLabel>(*t, "lblY").buddy(), &Y(*t));
  EXPECT_FALSE(Child<QPushButton>(*t, "cmdClose").isVisible());
  EXPECT_EQ(doc->DrawMode(), DrawMode::Invert);
  EXPECT_EQ(t->MarkerPosition(), 1);
  ExpectCrossAt(before, 1, 1);
}

TEST_F(TraceWindow, MovingTheBarMovesTheCrossAndMovingBackRestoresThePicture) {
  AddGraph("x/2");
  const QImage before = doc->Picture().copy();
  auto t = Open();
  const QImage atOne = doc->Picture().copy();
  ExpectCrossAt(before, 1, 1);

  Bar(*t).setFocus();
  QTest::keyClick(&Bar(*t), Qt::Key_Right);
  EXPECT_EQ(Bar(*t).value(), 2);
  EXPECT_EQ(X(*t).text(), "-9");
  EXPECT_EQ(Y(*t).text(), "-4.5");
  EXPECT_EQ(t->MarkerPosition(), 2);
  ExpectCrossAt(before, 1, 2);

  QTest::keyClick(&Bar(*t), Qt::Key_Left);
  EXPECT_EQ(doc->Picture(), atOne);

  // A dragged thumb reports every value on the way.
  for (int v = 2; v <= 21; ++v) Bar(*t).setSliderPosition(v);
  EXPECT_EQ(X(*t).text(), "10");
  ExpectCrossAt(before, 1, 21);
}

TEST_F(TraceWindow, AFailedSampleShowsErrorAndNoCross) {
  AddGraph("1/x", -2, 2);  // samples at -2, -1, 0, 1, 2
  const QImage before = doc->Picture().copy();
  auto t = Open();
  Bar(*t).setValue(2);
  ExpectCrossAt(before, 1, 2);

  Bar(*t).setValue(3);
  EXPECT_EQ(X(*t).text(), "0");
  EXPECT_EQ(Y(*t).text(), "Error");
  EXPECT_EQ(t->MarkerPosition(), 0);
  EXPECT_EQ(doc->Picture(), before);

  Bar(*t).setValue(4);
  EXPECT_EQ(Y(*t).text(), "1");
  ExpectCrossAt(before, 1, 4);
  t->close();
  EXPECT_EQ(doc->Picture(), before);
}

TEST_F(TraceWindow, AGraphWithoutSamplesSaysSoAndDrawsNoCross) {
  Append(Properties("x"));  // compiled, never sampled (as one refused for memory)
  AddGraph("x/2");
  doc->WindowRefresh();
  const QImage before = doc->Picture().copy();
  auto t = Open();
  EXPECT_FALSE(Bar(*t).isEnabled());
  EXPECT_EQ(X(*t).text(), "");
  EXPECT_EQ(Y(*t).text(), "Not sampled");
  EXPECT_EQ(t->MarkerPosition(), 0);
  EXPECT_EQ(doc->Picture(), before);

  // A sampled graph is traced as ever.
  Combo(*t).setFocus();
  QTest::keyClick(&Combo(*t), Qt::Key_Down);
  ASSERT_EQ(Combo(*t).currentIndex(), 1);
  EXPECT_TRUE(Bar(*t).isEnabled());
  EXPECT_EQ(Y(*t).text(), "-5");
  ExpectCrossAt(before, 2, 1);

  // Back on the graph without samples: the cross goes, the values say so.
  QTest::keyClick(&Combo(*t), Qt::Key_Up);
  EXPECT_FALSE(Bar(*t).isEnabled());
  EXPECT_EQ(Y(*t).text(), "Not sampled");
  EXPECT_EQ(doc->Picture(), before);
}

TEST_F(TraceWindow, AnotherFunctionStartsAgainAtItsFirstSample) {
  AddGraph("x/2");
  AddGraph("-x/2", -5, 5);
  const QImage before = doc->Picture().copy();
  auto t = Open();
  Bar(*t).setValue(7);
  ExpectCrossAt(before, 1, 7);

  Combo(*t).setFocus();
  QTest::keyClick(&Combo(*t), Qt::Key_Down);
  ASSERT_EQ(Combo(*t).currentIndex(), 1);
  EXPECT_EQ(Bar(*t).maximum(), 11);
  EXPECT_EQ(Bar(*t).value(), 1);
  EXPECT_EQ(X(*t).text(), "-5");
  EXPECT_EQ(Y(*t).text(), "2.5");
  ExpectCrossAt(before, 2, 1);

  // The bar is at 1 already: the first sample of the first graph is marked
  // all the same.
  QTest::keyClick(&Combo(*t), Qt::Key_Up);
  ASSERT_EQ(Combo(*t).currentIndex(), 0);
  EXPECT_EQ(Bar(*t).maximum(), 21);
  EXPECT_EQ(X(*t).text(), "-10");
  EXPECT_EQ(Y(*t).text(), "-5");
  ExpectCrossAt(before, 1, 1);
}

struct CloseRow {
  const char* name;
  std::function<void(frmTrace&)> close;
  friend void PrintTo(const CloseRow& row, std::ostream* os) { *os << row.name; }
};

class TraceClosing : public TraceWindow, public testing::WithParamInterface<CloseRow> {};

TEST_P(TraceClosing, LeavesThePictureAsItWasAndDrawsInCopyModeAgain) {
  AddGraph("x/2");
  const QImage before = doc->Picture().copy();
  auto t = Open();
  Bar(*t).setValue(5);
  ASSERT_NE(doc->Picture(), before);

  GetParam().close(*t);
  EXPECT_FALSE(t->isVisible());
  EXPECT_EQ(doc->Picture(), before);
  EXPECT_EQ(doc->DrawMode(), DrawMode::CopyPen);
  EXPECT_EQ(t->MarkerPosition(), 0);
  // Nothing of the tool is left to come back with the next redraw.
  doc->WindowRefresh();
  EXPECT_EQ(doc->Picture(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TraceClosing,
    testing::Values(CloseRow{"CloseButton",
                             [](frmTrace& t) { Child<QPushButton>(t, "cmdClose").click(); }},
                    CloseRow{"Escape", [](frmTrace& t) { QTest::keyClick(&t, Qt::Key_Escape); }},
                    CloseRow{"CloseBox", [](frmTrace& t) { t.close(); }}),
    NameOf<CloseRow>);

TEST_F(TraceWindow, ModallyFromTheToolsMenuItKeepsItsPlace) {
  AddGraph("x/2");
  const QImage before = doc->Picture().copy();
  store.SaveSetting("Trace", "Top", "1500");
  store.SaveSetting("Trace", "Left", "3000");
  store.Writes.clear();
  RunModally([&](frmTrace& t) {
    EXPECT_EQ(t.pos(), QPoint(200, 100));
    Bar(t).setValue(3);
    t.move(150, 120);
    QTest::keyClick(&t, Qt::Key_Escape);
  });
  EXPECT_EQ(doc->Picture(), before);
  EXPECT_EQ(doc->DrawMode(), DrawMode::CopyPen);
  EXPECT_EQ(store.Writes,
            (std::vector<SettingWrite>{{"Trace", "Top", "1800"}, {"Trace", "Left", "2250"}}));
}

TEST_F(TraceWindow, WithoutSaveWindowsPosItOpensCentredAndWritesNothing) {
  AddGraph("x/2");
  main->Options().SaveWindowsPos = false;
  store.SaveSetting("Trace", "Top", "1500");
  store.SaveSetting("Trace", "Left", "3000");
  store.Writes.clear();
  main->show();  // framed, as the tool windows are
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  RunModally([&](frmTrace& t) {
    // Centred by its frame, title bar and borders included, as it is placed.
    const ScreenMetrics screen = ScreenMetricsOf(*main);
    const QSize frame = t.frameGeometry().size();
    ASSERT_GT(frame.height(), t.height()) << "no frame to measure";
    const ToolWindowPosition centred = CenteredToolWindowPosition(
        screen, {frame.width() * screen.TwipsPerPixelX, frame.height() * screen.TwipsPerPixelY});
    EXPECT_EQ(t.pos(), QPoint(static_cast<int>(std::lround(centred.Left / screen.TwipsPerPixelX)),
                              static_cast<int>(std::lround(centred.Top / screen.TwipsPerPixelY))));
    t.close();
  });
  EXPECT_TRUE(store.Writes.empty());
}

// The boxes show and copy the whole value however long its text: a box that
// cut "-9999999999999.8766" to its first 16 characters would show and copy
// another number. The graph y = x on [v, v + 1] puts v in both boxes.
TEST_F(TraceWindow, TheBoxesShowAndCopyTheWholeValue) {
  const FixedDecimal values[] = {FixedDecimal::FromRaw(-99999999999998766),  // -9999999999999.8766
                                 FixedDecimal::FromRaw(-9223372036854770001),
                                 FixedDecimal::MinValue()};  // -922337203685477.5808, the longest
  for (const FixedDecimal v : values) {
    const QString text = QString::fromLatin1(FormatFixed(v));
    SCOPED_TRACE(text.toStdString());
    GraphProperties far = Properties("x");
    far.Min = v;
    far.Max = FixedDecimal::FromRaw(v.Raw() + 10000);
    far.Precision = FixedDecimal::FromLong(1);
    ASSERT_TRUE(doc->Model().GraphsEval(Append(far)));
    auto t = Open();
    Combo(*t).setCurrentIndex(doc->Model().Graphs().Count() - 1);
    Q_EMIT Combo(*t).activated(doc->Model().Graphs().Count() - 1);
    for (QLineEdit* box : {&X(*t), &Y(*t)}) {
      EXPECT_EQ(box->text(), text) << box->objectName().toStdString();
      // Seen whole: with the caret at the end the first character is still
      // inside the box, nothing scrolled out on the left.
      box->end(false);
      const int caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
      const int textWidth = box->fontMetrics().horizontalAdvance(text);
      EXPECT_GE(caret - textWidth, 0) << box->objectName().toStdString();
      EXPECT_LE(caret, box->width()) << box->objectName().toStdString();
      // Copied whole: the box gets the focus (its text is selected), Ctrl+C.
      QGuiApplication::clipboard()->clear();
      box->setFocus();
      QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
      EXPECT_EQ(QGuiApplication::clipboard()->text(), text) << box->objectName().toStdString();
    }
    t->close();
  }
}

TEST_F(TraceWindow, ReachesTheLastOfMoreSamplesThanASixteenBitBarHolds) {
  const clsGraph& g = AddGraph("x/2", -10, 10, FixedDecimal::FromRaw(2));  // step 0.0002
  ASSERT_EQ(g.ValuesCount, 100001);
  const QImage before = doc->Picture().copy();
  auto t = Open();
  EXPECT_EQ(Bar(*t).maximum(), 100001);
  Bar(*t).setFocus();
  QTest::keyClick(&Bar(*t), Qt::Key_End);
  EXPECT_EQ(Bar(*t).value(), 100001);
  EXPECT_EQ(X(*t).text(), "10");
  EXPECT_EQ(Y(*t).text(), "5");
  ExpectCrossAt(before, 1, 100001);
  QTest::keyClick(&Bar(*t), Qt::Key_Left);
  EXPECT_EQ(X(*t).text(), "9.9998");
}

TEST_F(TraceWindow, TheCrossSurvivesARedrawOfTheDocumentAndGoesAtClosing) {
  AddGraph("x/2");
  main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  auto t = Open();
  Bar(*t).setValue(4);

  // The window manager resizes the document under the open tool: the view
  // moves with the new centre, the picture is drawn anew.
  QWidget* frame = doc->parentWidget();
  const QSize oldSize = doc->size();
  frame->resize(frame->size() + QSize(120, 80));
  QApplication::processEvents();
  ASSERT_NE(doc->size(), oldSize);
  ASSERT_EQ(doc->Picture().size(), doc->size());
  const QImage open = doc->Picture().copy();

  QTest::keyClick(t.get(), Qt::Key_Escape);
  const QImage closed = doc->Picture().copy();
  doc->WindowRefresh();
  EXPECT_EQ(closed, doc->Picture()) << "the tool left something behind";
  // Before closing, the fresh picture held the cross at sample 4, and nothing else.
  const QImage fresh = doc->Picture().copy();
  const QRect box = DiffBox(fresh, open);
  ASSERT_FALSE(box.isEmpty());
  const QPoint at = PixelOf(1, 4);
  EXPECT_LE(std::abs(box.center().x() - at.x()), 1);
  EXPECT_LE(std::abs(box.center().y() - at.y()), 1);
  EXPECT_LE(box.width(), 29);
}

// --- the tangent ---

class TraceTangent : public TraceWindow {
 protected:
  static QLineEdit& Slope(frmTrace& t) { return Child<QLineEdit>(t, "txtSlope"); }
  static QCheckBox& Tangent(frmTrace& t) { return Child<QCheckBox>(t, "chkTangent"); }
  // Whether pixel (x, y) differs between the pictures; false off the picture.
  static bool Differs(const QImage& a, const QImage& b, int x, int y) {
    return a.rect().contains(x, y) && a.pixel(x, y) != b.pixel(x, y);
  }
};

TEST_F(TraceTangent, TheControlsJoinTheValuesWithoutMovingXAndY) {
  AddGraph("x^2", -3, 3);
  auto t = Open();
  EXPECT_EQ(Tangent(*t).text(), "&Tangent");
  EXPECT_FALSE(Tangent(*t).isChecked()) << "off until the user turns it on";
  EXPECT_EQ(Child<QLabel>(*t, "lblSlope").text(), "&Slope:");
  EXPECT_EQ(Child<QLabel>(*t, "lblSlope").buddy(), &Slope(*t));
  EXPECT_TRUE(Slope(*t).isReadOnly());
  EXPECT_EQ(Slope(*t).palette().color(QPalette::Base), Slope(*t).palette().color(QPalette::Button));
  // X and Y keep their row; the slope and the tangent come under them.
  EXPECT_EQ(X(*t).y(), Y(*t).y());
  EXPECT_GT(Slope(*t).y(), X(*t).y());
  EXPECT_EQ(Slope(*t).x(), X(*t).x());
  // Tab goes on from Y to the slope and the check box.
  EXPECT_EQ(Y(*t).nextInFocusChain(), &Slope(*t));
  EXPECT_EQ(Slope(*t).nextInFocusChain(), &Tangent(*t));
}

TEST_F(TraceTangent, TheSlopeBoxShowsTheDerivativeOrWhyThereIsNone) {
  AddGraph("x^3", -3, 3);      // samples at -3, -2, ..., 3
  AddGraph("abs(x)", -3, 3);
  AddGraph("1/x", -2, 2);
  auto t = Open();
  EXPECT_EQ(Slope(*t).text(), "27");
  Bar(*t).setValue(5);  // x = 1: 3, where a chord through 0 and 2 gives 4
  EXPECT_EQ(Slope(*t).text(), "3");

  Combo(*t).setCurrentIndex(1);
  Q_EMIT Combo(*t).activated(1);
  EXPECT_EQ(Slope(*t).text(), "-1");
  Bar(*t).setValue(4);  // the corner
  EXPECT_EQ(Y(*t).text(), "0");
  EXPECT_EQ(Slope(*t).text(), "Undefined");

  Combo(*t).setCurrentIndex(2);
  Q_EMIT Combo(*t).activated(2);
  Bar(*t).setValue(3);  // x = 0: no value, so no slope either
  EXPECT_EQ(Y(*t).text(), "Error");
  EXPECT_EQ(Slope(*t).text(), "");
  Bar(*t).setValue(4);
  EXPECT_EQ(Slope(*t).text(), "-1");
}

TEST_F(TraceTangent, CheckingDrawsTheTangentThroughTheSampleAndUncheckingRestoresThePicture) {
  AddGraph("x^2", -3, 3);
  auto t = Open();
  Bar(*t).setValue(5);  // (1, 1), slope 2
  const QImage cross = doc->Picture().copy();
  store.Writes.clear();

  Tangent(*t).click();
  const QImage withTangent = doc->Picture().copy();
  const QRect box = DiffBox(cross, withTangent);
  // Slope 2 runs from the top of the window to its bottom.
  EXPECT_EQ(box.top(), 0);
  EXPECT_EQ(box.bottom(), withTangent.height() - 1);
  // Through the sample, two pixels up for each one to the right (10 pixels a
  // unit): away from the cross, on both sides.
  const QPoint at = PixelOf(1, 5);
  for (int k : {-40, -25, 25, 60}) {
    const int y = at.y() - 2 * k;
    if (!withTangent.rect().contains(at.x() + k, y)) continue;
    EXPECT_TRUE(Differs(cross, withTangent, at.x() + k, y) ||
                Differs(cross, withTangent, at.x() + k, y - 1) ||
                Differs(cross, withTangent, at.x() + k, y + 1))
        << "nothing drawn at " << k << " pixels from the sample";
  }
  // Not the chord's slope, nor any other: a pixel off the line stays.
  EXPECT_FALSE(Differs(cross, withTangent, at.x() + 25, at.y() - 25));

  Tangent(*t).click();
  EXPECT_EQ(doc->Picture(), cross);
  EXPECT_EQ(store.Writes, (std::vector<SettingWrite>{{"Trace", "Tangent", "True"},
                                                     {"Trace", "Tangent", "False"}}));
}

TEST_F(TraceTangent, NothingIsDrawnWhereTheDerivativeFails) {
  AddGraph("abs(x)", -3, 3);
  store.SaveSetting("Trace", "Tangent", "True");
  auto t = Open();
  const QImage tangentAtFirst = doc->Picture().copy();
  Bar(*t).setValue(4);  // the corner: the cross alone
  const QImage atCorner = doc->Picture().copy();
  Tangent(*t).click();
  EXPECT_EQ(doc->Picture(), atCorner);
  Bar(*t).setValue(1);
  Tangent(*t).click();
  EXPECT_EQ(doc->Picture(), tangentAtFirst);
}

TEST_F(TraceTangent, TheTangentGoesWhereverTheCrossGoes) {
  AddGraph("x^2", -3, 3);
  AddGraph("sin(x)", -3, 3);
  const QImage before = doc->Picture().copy();
  store.SaveSetting("Trace", "Tangent", "True");
  auto t = Open();
  ASSERT_TRUE(Tangent(*t).isChecked()) << "the choice kept from last time";
  const QImage atOne = doc->Picture().copy();
  // More than a cross: the tangent crosses the window.
  EXPECT_GT(DiffBox(before, atOne).width(), 29);

  // Moving along the graph and back.
  Bar(*t).setFocus();
  QTest::keyClick(&Bar(*t), Qt::Key_Right);
  EXPECT_NE(doc->Picture(), atOne);
  QTest::keyClick(&Bar(*t), Qt::Key_Left);
  EXPECT_EQ(doc->Picture(), atOne);

  // Another graph, and back to the first.
  Combo(*t).setFocus();
  QTest::keyClick(&Combo(*t), Qt::Key_Down);
  EXPECT_GT(DiffBox(before, doc->Picture()).width(), 29);
  QTest::keyClick(&Combo(*t), Qt::Key_Up);
  EXPECT_EQ(doc->Picture(), atOne);

  // The document drawn anew under the tool: the marker comes back whole.
  doc->WindowRefresh();
  EXPECT_EQ(doc->Picture(), atOne);

  // Elsewhere on the graph, then closed: nothing is left.
  Bar(*t).setValue(4);
  t->close();
  EXPECT_EQ(doc->Picture(), before);
  doc->WindowRefresh();
  EXPECT_EQ(doc->Picture(), before);
}

TEST_F(TraceTangent, ChangingTheFunctionUnderTheToolRemovesTheOldTangent) {
  AddGraph("x^2", -3, 3);
  store.SaveSetting("Trace", "Tangent", "True");
  auto t = Open();
  Bar(*t).setValue(5);
  GraphProperties p = ReadGraphProperties(doc->Model().Graphs().Item(1));
  p.Function = "x^3";
  doc->Model().ChangeGraph(1, p);
  EXPECT_EQ(Slope(*t).text(), "3");
  QTest::keyClick(t.get(), Qt::Key_Escape);
  const QImage closed = doc->Picture().copy();
  doc->WindowRefresh();
  EXPECT_EQ(closed, doc->Picture()) << "a tangent was left behind";
}

}  // namespace
