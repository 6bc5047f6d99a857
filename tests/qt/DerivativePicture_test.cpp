// A graph's derivative on the window's picture: dashed (by default) in the
// graph's colour, or in a colour and style of its own; back at None, the
// picture is the one the graph drew before, pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>

#include "ImageOutput.h"
#include "QtTestApp.h"
#include "expr/modEval.h"
#include "view/DocumentModel.h"

using namespace curvix;

namespace {

constexpr QSize Pixels(320, 240);  // origin at (160, 120), 40 pixels a unit

// x^2/2 in red on a bare picture; its second derivative is the level line
// y = 1, pixel row 80, which the curve itself crosses at column 103 and 217.
DocumentModel Parabola() {
  DocumentModel d;
  d.SetDocumentDefaults(Pixels.width() * 15.0, Pixels.height() * 15.0);
  DocumentAppearance look = d.Appearance();
  look.AxesVisible = look.GridVisible = look.ValuesVisible = false;
  d.SetAppearance(look);
  GraphProperties p = DocumentModel::NewGraphProperties();
  p.Function = "x^2/2";
  p.Color = 0x0000FF;
  EXPECT_TRUE(d.AddGraph(p));
  return d;
}

void SetDerivative(DocumentModel& d, int32_t order, int32_t style, std::optional<int32_t> color) {
  GraphProperties p = ReadGraphProperties(d.Graphs().Item(1));
  p.Derivative = order;
  p.DerivativeStyle = style;
  p.DerivativeColor = color;
  ASSERT_TRUE(d.ChangeGraph(1, p));
}

// The pixels of columns 0 to 90 in row y that are exactly this colour, and
// the longest run of them.
struct RowRun {
  int Count = 0, Longest = 0;
};
RowRun RowOf(const QImage& image, int y, QRgb color) {
  RowRun r;
  int run = 0;
  for (int x = 0; x <= 90; ++x) {
    if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) {
      ++r.Count;
      r.Longest = std::max(r.Longest, ++run);
    } else {
      run = 0;
    }
  }
  return r;
}

class DerivativePicture : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::EnsureGuiApp(); }
};

TEST_F(DerivativePicture, DashedInTheGraphsColourOrInItsOwnLook) {
  DocumentModel d = Parabola();
  const QImage before = RenderDocument(d, Pixels);
  EXPECT_EQ(RowOf(before, 80, qRgb(255, 0, 0)).Count, 0);

  SetDerivative(d, 2, DrawDash, std::nullopt);
  const QImage dashed = RenderDocument(d, Pixels);
  const RowRun red = RowOf(dashed, 80, qRgb(255, 0, 0));
  EXPECT_GT(red.Count, 30);
  EXPECT_LT(red.Longest, 60) << "dashes, not one line";
  EXPECT_LT(red.Count, 91);

  SetDerivative(d, 2, DrawSolid, 0x00FF00);
  const QImage solid = RenderDocument(d, Pixels);
  EXPECT_EQ(RowOf(solid, 80, qRgb(0, 255, 0)).Count, 91) << "solid green, the whole row";
  EXPECT_EQ(RowOf(solid, 80, qRgb(255, 0, 0)).Count, 0);

  // Hidden with its graph.
  GraphProperties p = ReadGraphProperties(d.Graphs().Item(1));
  p.Visible = false;
  ASSERT_TRUE(d.ChangeGraph(1, p));
  EXPECT_EQ(RowOf(RenderDocument(d, Pixels), 80, qRgb(0, 255, 0)).Count, 0);
}

TEST_F(DerivativePicture, NoneDrawsExactlyTheOldPicture) {
  DocumentModel d = Parabola();
  const QImage before = RenderDocument(d, Pixels);
  SetDerivative(d, 1, DrawDot, 0x00FF00);
  ASSERT_NE(RenderDocument(d, Pixels), before);
  SetDerivative(d, 0, DrawDot, 0x00FF00);
  EXPECT_EQ(RenderDocument(d, Pixels), before);
}

}  // namespace
