// The trace tangent on a real picture: its pixels lie on the line through
// the sample with the derivative's slope, a level tangent and the cross make
// one unbroken row, and drawing the marker a second time in invert mode gives
// back the picture byte for byte.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <string>

#include "ImageOutput.h"
#include "PainterSurface.h"
#include "QtTestApp.h"
#include "number/NumberText.h"
#include "view/DocumentModel.h"
#include "view/GraphProperties.h"

using namespace curvix;

namespace {

// 200 × 150 pixels, 20 pixels a unit, the origin in the middle; one graph.
struct Picture {
  explicit Picture(const std::string& function) {
    testsupport::EnsureGuiApp();
    GraphProperties g = DocumentModel::NewGraphProperties();
    g.Function = function;
    g.Min = ParseFixed("-4");
    g.Max = ParseFixed("4");
    g.Precision = ParseFixed("0.5");  // sample 9 at 0, 11 at 1
    const int32_t i = model.AppendGraph(g);
    EXPECT_FALSE(model.GraphsBuild(i)) << function;
    EXPECT_TRUE(model.GraphsEval(i));
    model.SetDocumentDefaults(200 * 15, 150 * 15);
    model.SetView(300, 100 * 15, 75 * 15);
    image = NewPicture(QSize(200, 150));
    Paint([&](Surface& s) { model.Draw(s); }, DrawMode::CopyPen);
  }
  void Paint(const std::function<void(Surface&)>& paint, DrawMode mode) {
    QPainter painter(&image);
    PainterSurface s(painter, image.size(), 15.0);
    s.SetDrawMode(mode);
    paint(s);
  }
  void Marker(int64_t pos, bool tangent) {
    Paint(
        [&](Surface& s) {
          model.GraphsTrace(s, 1, pos);
          if (tangent) model.GraphsTangent(s, 1, pos);
        },
        DrawMode::Invert);
  }
  DocumentModel model;
  QImage image;
};

bool Inverted(const QImage& before, const QImage& after, int x, int y) {
  return (before.pixel(x, y) ^ after.pixel(x, y)) == 0xFFFFFFu;
}

TEST(TangentPicture, LiesOnTheLineWithTheDerivativesSlope) {
  Picture p("x^2");
  const QImage before = p.image.copy();
  p.Marker(11, true);  // (1, 1) at pixel (120, 55); slope 2
  int onLine = 0, offLine = 0;
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (!Inverted(before, p.image, x, y)) continue;
      const bool cross = (y == 55 && std::abs(x - 120) <= 14) || (x == 120 && std::abs(y - 55) <= 14);
      if (cross) continue;
      // y - 55 = -2 (x - 120), to the pixel.
      if (std::abs((y - 55) + 2 * (x - 120)) <= 1) {
        ++onLine;
      } else {
        ++offLine;
      }
    }
  }
  EXPECT_EQ(offLine, 0);
  // Every row of the picture holds a pixel of it, less the few beside the
  // sample that the cross keeps.
  EXPECT_GE(onLine, 145);
}

TEST(TangentPicture, ALevelTangentAndTheCrossMakeOneUnbrokenRow) {
  Picture p("x^2");
  const QImage before = p.image.copy();
  p.Marker(9, true);  // (0, 0) at pixel (100, 75), slope 0
  // The sample's own pixel is where the cross's arms meet: inverted twice,
  // as the cross alone leaves it. Above and below it runs the upright arm.
  for (int x = 0; x < 200; ++x) {
    if (x == 100) continue;
    EXPECT_TRUE(Inverted(before, p.image, x, 75)) << "pixel " << x;
    EXPECT_FALSE(Inverted(before, p.image, x, 74)) << "above, pixel " << x;
    EXPECT_FALSE(Inverted(before, p.image, x, 76)) << "below, pixel " << x;
  }
}

TEST(TangentPicture, DrawnTwiceGivesThePictureBackByteForByte) {
  for (const char* function : {"x^2", "sin(x)", "x^3/3-x", "exp(x)/4"}) {
    SCOPED_TRACE(function);
    Picture p(function);
    const QImage before = p.image.copy();
    for (int64_t pos : {7, 9, 10, 12}) {
      p.Marker(pos, true);
      EXPECT_NE(p.image, before) << "sample " << pos;
      p.Marker(pos, true);
      EXPECT_EQ(p.image, before) << "sample " << pos;
    }
  }
}

TEST(TangentPicture, NoneAtACorner) {
  Picture p("abs(x)");
  p.Marker(9, false);
  const QImage cross = p.image.copy();
  p.Paint([&](Surface& s) { p.model.GraphsTangent(s, 1, 9); }, DrawMode::Invert);
  EXPECT_EQ(p.image, cross);
}

}  // namespace
