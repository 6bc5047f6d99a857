// The painter surface on a real QImage: pixels, not calls.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <utility>
#include <vector>

#include "ImageOutput.h"
#include "PainterSurface.h"
#include "QtTestApp.h"
#include "RecordedQuestions.h"
#include "view/CurveWalk.h"
#include "view/DocumentModel.h"
#include "number/NumberText.h"

using namespace curvix;

namespace {

class PainterSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::EnsureGuiApp(); }
};

int CountColor(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
  }
  return n;
}

TEST_F(PainterSurfaceTest, ColoursAreBlueGreenRedWithRedLowest) {
  EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(ToQColor(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(ToQColor(0xDFDFDF), QColor(0xDF, 0xDF, 0xDF));
}

TEST_F(PainterSurfaceTest, TwipsBecomePixelsAtFifteenEach) {
  QImage image = NewPicture(QSize(40, 30));
  QPainter painter(&image);
  {
    PainterSurface s(painter, image.size());
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 600);
    EXPECT_DOUBLE_EQ(s.ScaleHeight(), 450);
    s.Clear(0xFFFFFF);
    s.Line(150, 0, 150, 449, 0x0000FF);  // pixel column 10, red
  }
  painter.end();
  for (int y = 0; y < 30; ++y) EXPECT_EQ(image.pixel(10, y) & 0xFFFFFF, 0xFF0000u) << y;
  EXPECT_EQ(image.pixel(9, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(11, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(PainterSurfaceTest, AFilledBoxCoversTheRowsAndColumnsOfItsEdgesAndNoMore) {
  QImage image = NewPicture(QSize(40, 30));
  QPainter painter(&image);
  {
    PainterSurface s(painter, image.size());
    s.Clear(0xFFFFFF);
    s.FillBox(15 * 20, 15 * 12, 15 * 5, 15 * 3, 0x00FF00);  // pixels 5..20 by 3..12, any order
    s.FillBox(-9000, 15 * 28, 9000, 15 * 40, 0xFF0000);       // reaches past three edges
  }
  painter.end();
  EXPECT_EQ(CountColor(image, qRgb(0, 255, 0)), 16 * 10);
  EXPECT_EQ(image.pixel(5, 3) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(image.pixel(20, 12) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(CountColor(image, qRgb(0, 0, 255)), 40 * 2);
}

TEST_F(PainterSurfaceTest, InvertTwiceRestoresEveryPixel) {
  QImage image = NewPicture(QSize(120, 90));
  QPainter painter(&image);
  PainterSurface s(painter, image.size());
  s.Clear(0xFFFFFF);
  s.SetDrawWidth(3);
  s.Line(-3000, 200, 5000, 1200, 0x00FF00);  // something under the cross
  s.SetDrawWidth(1);
  s.Flush();
  painter.end();
  const QImage before = image.copy();

  painter.begin(&image);
  PainterSurface t(painter, image.size());
  t.SetDrawMode(DrawMode::Invert);
  for (int pass = 0; pass < 2; ++pass) {
    t.Line(900 - 200, 600, 900 + 200, 600, 0);
    t.Line(900, 600 - 200, 900, 600 + 200, 0);
    t.Flush();
    if (pass == 0) {
      painter.end();
      // The cross shows.
      EXPECT_NE(image, before);
      painter.begin(&image);
    }
  }
  painter.end();
  EXPECT_EQ(image, before);
}

TEST_F(PainterSurfaceTest, FarEndsAreClippedToTheEdge) {
  QImage image = NewPicture(QSize(100, 100));
  QPainter painter(&image);
  {
    PainterSurface s(painter, image.size());
    s.Clear(0xFFFFFF);
    // Horizontal through the middle, ends a billion twips away either side.
    s.Line(-1000000000000LL, 750, 1000000000000LL, 750, 0);
  }
  painter.end();
  for (int x = 0; x < 100; ++x) EXPECT_EQ(image.pixel(x, 50) & 0xFFFFFF, 0u) << x;
  EXPECT_EQ(CountColor(image, 0), 100);
}

// The rows holding colour in column x of the image.
std::vector<int> RowsIn(const QImage& image, int x, QRgb color) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) rows.push_back(y);
  }
  return rows;
}

// Pixel k stands at twip 15k, so an end goes to the nearest pixel: twip 157
// (10.47 pixels) to column 10, twip 158 (10.53) to column 11. A thin line
// covers both its end pixels: rows 0 to 20.
TEST_F(PainterSurfaceTest, EndsGoToTheNearestPixel) {
  for (const auto& [twips, column] : {std::pair{150, 10}, {157, 10}, {158, 11}, {165, 11}}) {
    QImage image = NewPicture(QSize(30, 30));
    QPainter painter(&image);
    {
      PainterSurface s(painter, image.size());
      s.Line(twips, 0, twips, 300, 0);
    }
    painter.end();
    EXPECT_EQ(RowsIn(image, column, 0).size(), 21u) << twips;
    EXPECT_EQ(CountColor(image, 0), 21) << twips;
  }
}

// A flat line from (26, 10) pixels leftward to far outside: the surface clips
// it 4 pixels left of its edge, at (-4, 10.6), which the painter's shift of 20
// pixels brings into the picture as column 16. The clipped end takes the
// nearest pixel, row 11. The line's next pixels to the left, from the next
// one (twips -75, 159) on, drawn by the same painter without clipping (moved
// 300 twips right with the painter's shift taken off: the same pixels), join
// it in that row.
TEST_F(PainterSurfaceTest, ClippedEndGoesToTheNearestPixel) {
  QImage image = NewPicture(QSize(80, 30));
  QPainter painter(&image);
  painter.translate(20, 0);
  {
    PainterSurface s(painter, QSize(40, 30));
    s.Line(390, 150, -14610, 450, 0);
  }
  painter.resetTransform();
  {
    PainterSurface s(painter, QSize(80, 30));
    s.Line(-75 + 300, 159, -210 + 300, 162, 0x0000FF);  // red, ten pixels on
  }
  painter.end();
  EXPECT_EQ(RowsIn(image, 16, 0), std::vector<int>{11});
  EXPECT_EQ(RowsIn(image, 15, 0xFF0000), std::vector<int>{11});
  EXPECT_EQ(RowsIn(image, 6, 0xFF0000), std::vector<int>{11});
  // Nothing of the clipped line left of its end.
  EXPECT_EQ(RowsIn(image, 15, 0), std::vector<int>{});
}

// A solid line along a column is the pen's square at each end and all
// between, the same near an edge as in the middle (cut off by the edge only):
// the dense parts of a curve are drawn as such lines.
TEST_F(PainterSurfaceTest, SolidLineAlongAColumnIsThePensRectangleAnywhere) {
  for (int width = 1; width <= 6; ++width) {
    for (int column : {0, 1, 2, 3, 20, 37, 39}) {
      QImage image = NewPicture(QSize(40, 30));
      QPainter painter(&image);
      {
        PainterSurface s(painter, image.size());
        s.SetDrawWidth(width);
        s.Line(column * 15, 10 * 15, column * 15, 14 * 15, 0);
      }
      painter.end();
      // Columns column - width / 2 to column + (width - 1 - width / 2).
      const int left = std::max(column - width / 2, 0);
      const int right = std::min(column + width - 1 - width / 2, 39);
      int expected = 0;
      for (int x = left; x <= right; ++x) {
        EXPECT_EQ(RowsIn(image, x, 0).front(), 10 - width / 2) << width << " at " << column;
        EXPECT_EQ(RowsIn(image, x, 0).back(), 14 + width - 1 - width / 2) << width << " at " << column;
        expected += 5 + width - 1;
      }
      EXPECT_EQ(CountColor(image, 0), expected) << width << " at " << column;
    }
  }
}

// The painted pixels of row y from x0 to x1, and how many runs of unpainted
// ones lie between painted ones.
struct RowPaint {
  int Painted = 0, Gaps = 0;
};
RowPaint PaintOfRow(const QImage& image, int y, int x0, int x1, QRgb background) {
  RowPaint r;
  bool painted = false, seen = false;
  for (int x = x0; x <= x1; ++x) {
    const bool p = (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
    r.Painted += p;
    if (p && seen && !painted) ++r.Gaps;
    seen = seen || p;
    painted = p;
  }
  return r;
}

// A dashed line made of many short pieces that go on from one another (a
// curve) keeps its dashes; a dashed line by itself starts its pattern anew,
// as the grid's always did.
TEST_F(PainterSurfaceTest, DashesRunOnAlongPiecesThatGoOnFromOneAnother) {
  QImage image = NewPicture(QSize(240, 40));
  QPainter painter(&image);
  {
    PainterSurface s(painter, image.size());
    s.SetDrawStyle(DrawDash);
    for (int x = 10; x < 210; x += 2) s.Line(x * 15, 10 * 15, (x + 2) * 15, 10 * 15, 0);
    s.Line(10 * 15, 30 * 15, 210 * 15, 30 * 15, 0);
  }
  painter.end();
  const RowPaint pieces = PaintOfRow(image, 10, 0, 239, qRgb(255, 255, 255));
  const RowPaint whole = PaintOfRow(image, 30, 0, 239, qRgb(255, 255, 255));
  EXPECT_GT(pieces.Gaps, 10);
  EXPECT_EQ(pieces.Painted, whole.Painted);
  EXPECT_EQ(pieces.Gaps, whole.Gaps);
}

// A dense curve drawn dashed shows its dashes from the summary too: its
// pixel columns go as pieces through their extremes, not as whole columns.
TEST_F(PainterSurfaceTest, DenseDashedCurveShowsItsDashes) {
  DocumentModel doc;
  GraphProperties g = DocumentModel::NewGraphProperties();
  g.Function = "x/4";
  g.Min = ParseFixed("-10");
  g.Max = ParseFixed("10");
  g.Precision = ParseFixed("0.0001");
  ASSERT_FALSE(doc.GraphsBuild(doc.AppendGraph(g)));
  ASSERT_TRUE(doc.GraphsEval(1));
  const QSize size(240, 180);
  doc.SetDocumentDefaults(size.width() * 15.0, size.height() * 15.0);
  for (bool runs : {false, true}) {
    QImage image = NewPicture(size);
    QPainter painter(&image);
    {
      PainterSurface s(painter, size);
      s.SetDrawStyle(DrawDash);
      const clsGraph& graph = doc.Graphs().Item(1);
      CurveWalk({doc.OriginX(), doc.OriginY(), doc.Scale(), 0, graph.MaxGap, graph.ValuesCount},
                *doc.GraphValues(1), s)
          .Lines(runs);
    }
    painter.end();
    // Along the curve, column by column: some columns hold none of it.
    int empty = 0;
    for (int x = 20; x < 220; ++x) empty += RowsIn(image, x, 0).empty();
    EXPECT_GT(empty, 40) << runs;
    EXPECT_LT(empty, 120) << runs;
  }
}

TEST_F(PainterSurfaceTest, WideDotIsRoundAndCentred) {
  QImage image = NewPicture(QSize(20, 20));
  QPainter painter(&image);
  {
    PainterSurface s(painter, image.size());
    s.Clear(0xFFFFFF);
    s.SetDrawWidth(5);
    s.Dot(150, 150, 0);
  }
  painter.end();
  EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(image.pixel(10, 8) & 0xFFFFFF, 0u);
  EXPECT_EQ(image.pixel(10, 12) & 0xFFFFFF, 0u);
  EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(CountColor(image, 0), 21);  // rows of 3, 5, 5, 5, 3
}

// A default document with sin(x), drawn as the window shows it, pixel for
// pixel against the committed picture. CURVIX_UPDATE_GOLDEN=1 rewrites it.
TEST_F(PainterSurfaceTest, DefaultDocumentMatchesGoldenPicture) {
  testsupport::RecordedQuestions boxes;
  DocumentModel doc;
  boxes.Attach(doc);
  GraphProperties sine = DocumentModel::NewGraphProperties();
  sine.Function = "sin(x)";
  ASSERT_EQ(doc.AppendGraph(sine), 1);
  ASSERT_FALSE(doc.GraphsBuild(1));
  doc.SetDocumentDefaults(320 * 15.0, 240 * 15.0);
  ASSERT_TRUE(doc.GraphsEval(1));
  const QImage image = RenderDocument(doc, QSize(320, 240));

  const QString golden = QStringLiteral(CURVIX_TEST_DATA "/default_sin.png");
  if (qEnvironmentVariableIsSet("CURVIX_UPDATE_GOLDEN")) {
    ASSERT_TRUE(image.save(golden));
  }
  QImage expected(golden);
  ASSERT_FALSE(expected.isNull()) << "missing " << golden.toStdString();
  expected = expected.convertToFormat(image.format());
  ASSERT_EQ(expected.size(), image.size());
  int differing = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) differing += image.pixel(x, y) != expected.pixel(x, y);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(boxes.Boxes.empty());
}

// The colour a pixel shows of a drawing in white, light grey, black and blue:
// an antialiased pixel counts as the colour it lies nearest to.
enum class Ink { Background, Grid, Axes, Curve };

Ink InkOf(QRgb pixel) {
  const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
  auto distance2 = [&](int cr, int cg, int cb) {
    return (r - cr) * (r - cr) + (g - cg) * (g - cg) + (b - cb) * (b - cb);
  };
  if (distance2(255, 255, 255) <= 64) return Ink::Background;
  const int grid = distance2(0xDF, 0xDF, 0xDF), axes = distance2(0, 0, 0), curve = distance2(0, 0, 255);
  if (grid <= axes && grid <= curve) return Ink::Grid;
  return axes <= curve ? Ink::Axes : Ink::Curve;
}

// The SVG file, rendered back, shows the PNG's drawing: the grid, the axes and
// the curve on the same pixels. Labels are off (their text is antialiased
// differently), and so is the SVG renderer's every edge: shifted by half a
// pixel, its one-pixel lines cover whole pixels as the PNG's do, and a pixel
// it paints partly counts as the nearest colour. Lines that stop at the
// picture's edge end half-covered there, so its outer frame is left out.
TEST_F(PainterSurfaceTest, SvgHoldsTheSameDrawing) {
  testsupport::RecordedQuestions boxes;
  DocumentModel doc;
  boxes.Attach(doc);
  GraphProperties line = DocumentModel::NewGraphProperties();
  line.Function = "x";
  ASSERT_EQ(doc.AppendGraph(line), 1);
  ASSERT_FALSE(doc.GraphsBuild(1));
  doc.SetDocumentDefaults(200 * 15.0, 100 * 15.0);
  DocumentAppearance look = doc.Appearance();
  look.ValuesVisible = false;
  doc.SetAppearance(look);
  ASSERT_TRUE(doc.GraphsEval(1));
  const QSize size(200, 100);
  const QString path = QStringLiteral(CURVIX_TEST_OUTPUT "/surface_test.svg");
  QString error;
  ASSERT_TRUE(WriteDocumentPicture(doc, size, path, error)) << error.toStdString();
  QSvgRenderer renderer(path);
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), size));
  QImage svg = NewPicture(size);
  {
    QPainter painter(&svg);
    painter.translate(0.5, 0.5);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
  }
  const QImage png = RenderDocument(doc, size);

  int inked[4] = {}, differing = 0;
  for (int y = 1; y + 1 < size.height(); ++y) {
    for (int x = 1; x + 1 < size.width(); ++x) {
      const Ink expected = InkOf(png.pixel(x, y));
      ++inked[static_cast<int>(expected)];
      if (InkOf(svg.pixel(x, y)) != expected) {
        if (++differing <= 10) ADD_FAILURE() << "pixel " << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  // The PNG does show all three.
  EXPECT_GT(inked[static_cast<int>(Ink::Grid)], 200);
  EXPECT_GT(inked[static_cast<int>(Ink::Axes)], 250);
  EXPECT_GT(inked[static_cast<int>(Ink::Curve)], 90);
  EXPECT_TRUE(boxes.Boxes.empty());

  EXPECT_FALSE(WriteDocumentPicture(doc, size, QStringLiteral(CURVIX_TEST_OUTPUT "/x.bmp"), error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
