// A document window on a high-density screen: the picture has the screen's
// device pixels (pens and text grow with the ratio, the trace cross still
// inverts back to the picture), while keys, drag, wheel, Copy, Print and
// Export behave exactly as at one device pixel to a logical one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "GuiTestApp.h"
#include "PdfPictures.h"
#include "PictureDiff.h"
#include "ScriptedPlatform.h"
#include "app/AppSettings.h"
#include "frmDocument.h"
#include "frmMain.h"

using namespace curvix;

namespace {

constexpr int32_t Red = 0x0000FF;  // 0x00BBGGRR
const QRgb RedRgb = qRgb(0xFF, 0, 0);

class HiDpiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureWidgetApp();
    ASSERT_TRUE(dir.isValid());
    store.SaveSetting("Options", "ShowWelcome", "False");
    main = std::make_unique<frmMain>(store);
    main->Startup(QString());
    QApplication::processEvents();
    doc = main->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    // Every test starts from an ordinary screen, also when the program runs
    // with QT_SCALE_FACTOR set.
    doc->SetPictureRatio(1);
    ASSERT_EQ(doc->PictureRatio(), 1.0);
  }

  // A graph of y = k, a horizontal line, in red and lineWidth pixels wide.
  void AddLevel(const char* function, int32_t lineWidth) {
    GraphProperties level = DocumentModel::NewGraphProperties();
    level.Function = function;
    level.Color = Red;
    level.LinesWidth = lineWidth;
    const int32_t index = doc->Model().AppendGraph(level);
    ASSERT_GT(index, 0);
    ASSERT_FALSE(doc->Model().GraphsBuild(index));
    ASSERT_TRUE(doc->Model().GraphsEval(index));
    doc->WindowRefresh();
  }

  void Trigger(const char* item) { main->Action(QString::fromLatin1(item))->trigger(); }

  testsupport::ScriptedPlatform platform;
  MemorySettingsStore store;
  QTemporaryDir dir;
  std::unique_ptr<frmMain> main;
  frmDocument* doc = nullptr;
};

using testsupport::DifferingPixels;

// The pixels of the colour in column x.
int CountInColumn(const QImage& image, int x, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) n += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
  return n;
}

TEST_F(HiDpiTest, ThePictureHasTheScreensPixelsAndComesBackAtRatioOne) {
  AddLevel("1", 1);
  const QImage atOne = doc->Picture().copy();
  ASSERT_EQ(atOne.size(), doc->size());

  doc->SetPictureRatio(2);
  EXPECT_EQ(doc->PictureRatio(), 2.0);
  EXPECT_EQ(doc->Picture().size(), doc->size() * 2);
  EXPECT_EQ(doc->LogicalPictureSize(), doc->size());
  // Twips still measure the logical window.
  EXPECT_DOUBLE_EQ(doc->TwipsPerPixel(), 15.0);
  EXPECT_DOUBLE_EQ(doc->ScaleWidth(), doc->width() * 15.0);

  // A resize keeps the ratio.
  doc->parentWidget()->showNormal();
  doc->parentWidget()->resize(doc->parentWidget()->size() - QSize(30, 20));
  QApplication::processEvents();
  EXPECT_EQ(doc->Picture().size(), doc->size() * 2);

  doc->parentWidget()->showMaximized();
  QApplication::processEvents();
  doc->SetPictureRatio(1);
  EXPECT_EQ(doc->PictureRatio(), 1.0);
  EXPECT_EQ(doc->Picture(), atOne) << "back on a ratio of 1, the picture is as it was";
}

// Left to itself the window draws at its screen's ratio (2 when the tests run
// with QT_SCALE_FACTOR=2, else 1).
TEST_F(HiDpiTest, ThePictureFollowsTheScreensRatio) {
  doc->SetPictureRatio(0);
  const double screen = doc->devicePixelRatio();
  EXPECT_EQ(doc->PictureRatio(), screen);
  EXPECT_EQ(doc->Picture().size(), QSize(static_cast<int>(std::lround(doc->width() * screen)),
                                         static_cast<int>(std::lround(doc->height() * screen))));
  EXPECT_EQ(doc->LogicalPicture().size(), doc->size());
}

// A pen of w logical pixels covers w times the ratio device pixels (rounded),
// counted down a column across a horizontal curve.
TEST_F(HiDpiTest, PensGrowWithTheRatio) {
  struct Row {
    const char* name;
    int32_t width;
    double ratio;
    int expected;
  };
  const Row rows[] = {
      {"OnePixelAtRatioOne", 1, 1.0, 1}, {"OnePixelAtRatioTwo", 1, 2.0, 2},
      {"ThreePixelsAtRatioTwo", 3, 2.0, 6}, {"OnePixelAtRatioOneAndAHalf", 1, 1.5, 2},
      {"ThreePixelsAtRatioOneAndAHalf", 3, 1.5, 5}, {"SixPixelsAtRatioThree", 6, 3.0, 18},
  };
  AddLevel("1.5", 1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GraphProperties wider = ReadGraphProperties(doc->Model().Graphs().Item(1));
    wider.LinesWidth = r.width;
    doc->Model().ChangeGraph(1, wider);
    doc->SetPictureRatio(r.ratio);
    doc->WindowRefresh();
    const QImage& picture = doc->Picture();
    ASSERT_EQ(picture.size(), QSize(static_cast<int>(std::lround(doc->width() * r.ratio)),
                                    static_cast<int>(std::lround(doc->height() * r.ratio))));
    for (int x : {picture.width() / 5, picture.width() * 4 / 5}) {
      EXPECT_EQ(CountInColumn(picture, x, RedRgb), r.expected) << "column " << x;
    }
  }
}

// Text is set at the device's resolution: at ratio 2 the labels cover some
// four times the pixels (less the share of grey edges that small text has; a
// font left at its size would cover about as many), and they are not the
// ratio-1 labels blown up.
TEST_F(HiDpiTest, LabelsAreDrawnAtTheScreensResolution) {
  // Only the value labels on the background: every other pixel is white.
  DocumentAppearance look = doc->Model().Appearance();
  look.GridVisible = false;
  look.AxesVisible = false;
  doc->Model().SetAppearance(look);
  doc->WindowRefresh();
  auto ink = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    }
    return n;
  };
  const QImage atOne = doc->Picture().copy();
  const int inkAtOne = ink(atOne);
  ASSERT_GT(inkAtOne, 50) << "no labels drawn";

  doc->SetPictureRatio(2);
  const QImage atTwo = doc->Picture().copy();
  const int inkAtTwo = ink(atTwo);
  EXPECT_GT(inkAtTwo, 2 * inkAtOne);
  EXPECT_LT(inkAtTwo, 5 * inkAtOne);
  const QImage blownUp = atOne.scaled(atTwo.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  EXPECT_GT(DifferingPixels(atTwo, blownUp), inkAtOne / 2);
}

// Drawing the trace cross twice in invert mode gives the picture back, byte
// for byte, at any ratio.
TEST_F(HiDpiTest, TheTraceCrossDrawnTwiceLeavesNoTrace) {
  AddLevel("sin(x)", 2);
  for (double ratio : {2.0, 1.5, 3.0}) {
    SCOPED_TRACE(ratio);
    doc->SetPictureRatio(ratio);
    const QImage before = doc->Picture().copy();
    doc->SetDrawMode(DrawMode::Invert);
    const int64_t pos = doc->Model().Graphs().Item(1).ValuesCount / 2;
    doc->GraphsTrace(1, pos);
    EXPECT_GT(DifferingPixels(doc->Picture(), before), 0) << "no cross drawn";
    doc->GraphsTrace(1, pos);
    EXPECT_EQ(doc->Picture(), before);
    doc->SetDrawMode(DrawMode::CopyPen);
  }
}

// The view moves by the same twips for a key, a drag and a wheel notch at
// ratio 2 as at ratio 1.
TEST_F(HiDpiTest, KeysDragAndWheelMoveTheViewAsAtRatioOne) {
  struct Moved {
    int32_t keyX, dragX, dragY, wheelY, zoomScale, zoomX;
  };
  auto measure = [&](double ratio) {
    doc->SetPictureRatio(ratio);
    doc->ZoomDefault();
    doc->MoveCenter();
    Moved m{};
    const int32_t x0 = doc->Model().OriginX(), y0 = doc->Model().OriginY();
    QTest::keyClick(doc, Qt::Key_Right);
    m.keyX = doc->Model().OriginX() - x0;

    const int32_t x1 = doc->Model().OriginX(), y1 = doc->Model().OriginY();
    auto mouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                     QPointF at) {
      QMouseEvent e(type, at, doc->mapToGlobal(at), button, buttons, Qt::NoModifier);
      QApplication::sendEvent(doc, &e);
    };
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {100, 100});
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {133, 89});
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {133, 89});
    m.dragX = doc->Model().OriginX() - x1;
    m.dragY = doc->Model().OriginY() - y1;

    auto wheel = [&](QPoint delta, Qt::KeyboardModifiers modifiers) {
      const QPointF at(50, 50);
      QWheelEvent e(at, doc->mapToGlobal(at), QPoint(), delta, Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
      QApplication::sendEvent(doc, &e);
    };
    const int32_t y2 = doc->Model().OriginY();
    wheel({0, -120}, Qt::NoModifier);
    m.wheelY = doc->Model().OriginY() - y2;
    const int32_t x3 = doc->Model().OriginX();
    wheel({0, 120}, Qt::ControlModifier);
    m.zoomScale = doc->Model().Scale();
    m.zoomX = doc->Model().OriginX() - x3;
    static_cast<void>(y0);
    return m;
  };
  const Moved one = measure(1.0);
  const Moved two = measure(2.0);
  EXPECT_EQ(one.keyX, -1800);
  EXPECT_EQ(one.dragX, 33 * 15);
  EXPECT_EQ(one.dragY, -11 * 15);
  EXPECT_EQ(two.keyX, one.keyX);
  EXPECT_EQ(two.dragX, one.dragX);
  EXPECT_EQ(two.dragY, one.dragY);
  EXPECT_EQ(two.wheelY, one.wheelY);
  EXPECT_EQ(two.zoomScale, one.zoomScale);
  EXPECT_EQ(two.zoomX, one.zoomX);
}

// Copy, Export and Print give at ratio 2 exactly what they give at ratio 1:
// the client area's logical size, drawn as on an ordinary screen.
TEST_F(HiDpiTest, CopyExportAndPrintKeepTheirSizeAndPicture) {
  AddLevel("sin(x)", 1);
  platform.SaveFilterAnswers = {QStringLiteral("PNG Picture (*.png)"),
                                QStringLiteral("PNG Picture (*.png)")};
  platform.SaveFileAnswers = {dir.filePath(QStringLiteral("one.png")),
                              dir.filePath(QStringLiteral("two.png"))};

  Trigger("mnuEdit_Copy");
  const QImage copiedAtOne = QGuiApplication::clipboard()->image();
  Trigger("mnuFile_Export");
  platform.Printer().setOutputFileName(dir.filePath(QStringLiteral("one.pdf")));
  Trigger("mnuFile_Print");

  doc->SetPictureRatio(2);
  QGuiApplication::clipboard()->clear();
  Trigger("mnuEdit_Copy");
  const QImage copiedAtTwo = QGuiApplication::clipboard()->image();
  Trigger("mnuFile_Export");
  platform.Printer().setOutputFileName(dir.filePath(QStringLiteral("two.pdf")));
  Trigger("mnuFile_Print");
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();

  ASSERT_EQ(copiedAtOne.size(), doc->size());
  EXPECT_EQ(copiedAtTwo.size(), copiedAtOne.size());
  EXPECT_EQ(DifferingPixels(copiedAtTwo, copiedAtOne), 0);

  const QImage pngAtOne(dir.filePath(QStringLiteral("one.png")));
  const QImage pngAtTwo(dir.filePath(QStringLiteral("two.png")));
  ASSERT_EQ(pngAtOne.size(), doc->size());
  EXPECT_EQ(DifferingPixels(pngAtTwo, pngAtOne), 0);

  const QImage pageAtOne = testsupport::RenderPdfPage(dir.filePath(QStringLiteral("one.pdf")), 60);
  const QImage pageAtTwo = testsupport::RenderPdfPage(dir.filePath(QStringLiteral("two.pdf")), 60);
  ASSERT_FALSE(pageAtOne.isNull());
  // The page is drawn afresh at the printer's resolution, whatever the
  // screen's: the same picture, but for the odd pixel of the labels, whose
  // glyphs at that size Qt may rasterise a shade differently from one page
  // to the next. Drawn at the screen's ratio it would differ all over.
  ASSERT_EQ(pageAtTwo.size(), pageAtOne.size());
  EXPECT_LT(DifferingPixels(pageAtTwo, pageAtOne), pageAtOne.width() * pageAtOne.height() / 500);
}

// While the trace tool is open, Copy's picture holds its cross at ratio 2 as
// at ratio 1.
TEST_F(HiDpiTest, TheLogicalPictureKeepsTheTraceCross) {
  AddLevel("sin(x)", 1);
  const int64_t pos = doc->Model().Graphs().Item(1).ValuesCount / 3;
  doc->SetDrawMode(DrawMode::Invert);
  doc->AfterRefresh = [this, pos] { doc->GraphsTrace(1, pos); };
  doc->WindowRefresh();  // with its cross, as the tool keeps it
  const QImage atOne = doc->LogicalPicture();
  doc->SetPictureRatio(2);
  const QImage atTwo = doc->LogicalPicture();
  doc->AfterRefresh = nullptr;
  doc->SetDrawMode(DrawMode::CopyPen);
  doc->WindowRefresh();
  EXPECT_GT(DifferingPixels(atOne, doc->LogicalPicture()), 0) << "no cross in the picture";
  EXPECT_EQ(DifferingPixels(atTwo, atOne), 0);
}

}  // namespace
