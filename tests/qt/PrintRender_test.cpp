// A printed page drawn afresh at the printer's resolution: the picture's size
// for the page, its sharpness (a line of one logical pixel is the ratio's
// width of device pixels), the world it shows (the window's), the limits on
// its cost, and where it lands on the page.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "ImageOutput.h"
#include "PrintRender.h"
#include "QtTestApp.h"
#include "view/DocumentModel.h"

using namespace curvix;

namespace {

constexpr QRgb Red = qRgb(255, 0, 0);
constexpr int32_t RedBgr = 0x0000FF;
constexpr int32_t LightYellowBgr = 0xC0FFFF;
const QSize Window(312, 213);  // the window's client area, logical pixels
constexpr double Tpp = 15;

// Axes alone, red, one pixel wide, the y axis a quarter of the way across
// and the x axis half way down.
void ShowAxesOnly(DocumentModel& doc, int32_t background = 0xFFFFFF) {
  doc.SetDocumentDefaults(Window.width() * Tpp, Window.height() * Tpp);
  DocumentAppearance look = doc.Appearance();
  look.BackgroundColor = background;
  look.GridVisible = false;
  look.ValuesVisible = false;
  look.AxesColor = RedBgr;
  look.AxesWidth = 1;
  doc.SetAppearance(look);
  doc.SetView(1440, static_cast<int32_t>(Window.width() / 4 * Tpp),
              static_cast<int32_t>(Window.height() / 2 * Tpp));
}

bool IsRed(QRgb p) { return (p & 0xFFFFFF) == (Red & 0xFFFFFF); }

// The columns (or rows) more than half of whose pixels are red.
std::vector<int> RedLines(const QImage& image, bool columns) {
  const int count = columns ? image.width() : image.height();
  const int along = columns ? image.height() : image.width();
  std::vector<int> lines;
  for (int i = 0; i < count; ++i) {
    int red = 0;
    for (int j = 0; j < along; ++j) red += IsRed(columns ? image.pixel(i, j) : image.pixel(j, i));
    if (red > along / 2) lines.push_back(i);
  }
  return lines;
}

double Middle(const std::vector<int>& lines) { return (lines.front() + lines.back() + 1) / 2.0; }

// On a 300-DPI printer with a printable area 8 by 11 inches, a window wider
// than tall fills the width: the picture is that many device pixels wide, its
// axes are the ratio's width of device pixels and lie where the window has
// them.
TEST(PrintRender, ThePictureHasThePrintersPixelsAndTheWindowsWorld) {
  testsupport::EnsureGuiApp();
  DocumentModel doc;
  ShowAxesOnly(doc);
  const QSizeF printable(2400, 3300);
  const PrintPage page = RenderPrintPage(DocumentPrintSource(doc, Window, Tpp), printable, 300);
  ASSERT_FALSE(page.Picture.isNull());
  const double ratio = 2400.0 / Window.width();
  EXPECT_EQ(page.Picture.width(), 2400);
  EXPECT_EQ(page.Picture.height(), std::lround(Window.height() * ratio));
  EXPECT_EQ(page.Target, QRectF(QPointF(0, 0), QSizeF(page.Picture.size())))
      << "one picture pixel to a device pixel, at the top";

  const std::vector<int> yAxis = RedLines(page.Picture, true);
  const std::vector<int> xAxis = RedLines(page.Picture, false);
  ASSERT_FALSE(yAxis.empty());
  ASSERT_FALSE(xAxis.empty());
  EXPECT_EQ(static_cast<long>(yAxis.size()), std::lround(ratio)) << "the y axis's width";
  EXPECT_EQ(static_cast<long>(xAxis.size()), std::lround(ratio)) << "the x axis's width";
  EXPECT_EQ(yAxis.back() - yAxis.front() + 1, static_cast<int>(yAxis.size())) << "one solid line";

  // The window's own picture puts them at the same fractions of its size.
  const QImage window = RenderDocument(doc, Window, Tpp);
  const std::vector<int> windowY = RedLines(window, true);
  const std::vector<int> windowX = RedLines(window, false);
  ASSERT_EQ(windowY.size(), 1u);
  ASSERT_EQ(windowX.size(), 1u);
  EXPECT_NEAR(Middle(yAxis) / page.Picture.width(), (windowY[0] + 0.5) / Window.width(),
              1.0 / Window.width());
  EXPECT_NEAR(Middle(xAxis) / page.Picture.height(), (windowX[0] + 0.5) / Window.height(),
              1.0 / Window.height());
}

// Whatever the printer says, the picture fills the printable area (aspect
// kept, at the top, centred across) and its cost is bounded: at most 600
// picture pixels to an inch of paper and MaxPrintPixels in all; beyond those
// it is drawn more coarsely and enlarged onto the same place.
TEST(PrintRender, ThePlacementFillsThePageWithinItsLimits) {
  struct Case {
    const char* Name;
    QSizeF Printable;
    double Dpi;
    bool DevicePixels;  // one picture pixel to a device pixel
  };
  const Case cases[] = {
      {"Printer300DpiPortrait", {2400, 3300}, 300, true},
      {"Printer600DpiLandscape", {6600, 4800}, 600, true},
      {"Pdf1200DpiIsDrawnAt600", {9600, 13200}, 1200, false},
      {"PosterAt600DpiIsCappedInPixels", {24000, 24000}, 600, false},
      {"PageSmallerThanTheWindow", {100, 100}, 72, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const PrintPlacement place = PlacePrintPicture(Window, c.Printable, c.Dpi);
    const double fill = std::min(c.Printable.width() / Window.width(),
                                 c.Printable.height() / Window.height());
    EXPECT_NEAR(place.Target.width(), Window.width() * fill, 1.0);
    EXPECT_NEAR(place.Target.height(), Window.height() * fill, 1.0);
    EXPECT_EQ(place.Target.top(), 0);
    EXPECT_NEAR(place.Target.center().x(), c.Printable.width() / 2, 1.0);
    EXPECT_EQ(place.Target.size() == QSizeF(place.Pixels), c.DevicePixels);
    EXPECT_NEAR(place.Ratio, static_cast<double>(place.Pixels.width()) / Window.width(), 0.01);
    EXPECT_LE(double(place.Pixels.width()) * place.Pixels.height(), MaxPrintPixels);
    EXPECT_LE(place.Pixels.width() / (place.Target.width() / c.Dpi), MaxPrintDpi + 1);
  }
  EXPECT_TRUE(PlacePrintPicture(QSize(0, 10), QSizeF(100, 100), 300).Pixels.isEmpty());
  EXPECT_TRUE(PlacePrintPicture(Window, QSizeF(), 300).Pixels.isEmpty());
}

// Drawn more coarsely than the device, the picture still covers exactly its
// place on the page, enlarged.
TEST(PrintRender, ACoarserPictureIsEnlargedOntoItsPlace) {
  testsupport::EnsureGuiApp();
  DocumentModel doc;
  ShowAxesOnly(doc, LightYellowBgr);
  const QSize printable(1200, 1200);
  const PrintPage page = RenderPrintPage(DocumentPrintSource(doc, Window, Tpp), printable, 1200);
  ASSERT_FALSE(page.Picture.isNull());
  EXPECT_LT(page.Picture.width(), 1200) << "drawn at 600 DPI, not 1200";
  QImage paper(printable, QImage::Format_RGB32);
  paper.fill(Qt::white);
  {
    QPainter painter(&paper);
    DrawPrintPage(painter, page);
  }
  QRect inked;
  for (int y = 0; y < paper.height(); ++y) {
    for (int x = 0; x < paper.width(); ++x) {
      if ((paper.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) inked |= QRect(x, y, 1, 1);
    }
  }
  EXPECT_EQ(inked.left(), 0);
  EXPECT_EQ(inked.top(), 0);
  EXPECT_EQ(inked.width(), 1200);
  EXPECT_NEAR(inked.height(), 1200.0 * Window.height() / Window.width(), 1.0);
}

}  // namespace
