// Dense curves drawn from the samples' summary must give the very picture that
// drawing every segment and every dot gives: each case is drawn both ways on
// the window's surface and the two pictures are compared byte for byte, over
// every pen width, with and without dots.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "ImageOutput.h"
#include "PainterSurface.h"
#include "QtTestApp.h"
#include "RecordedQuestions.h"
#include "expr/modEval.h"
#include "view/DocumentModel.h"

using namespace curvix;

namespace {

// The window's surface, counting what reaches it.
class CountingSurface : public PainterSurface {
 public:
  using PainterSurface::PainterSurface;
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) override {
    ++Lines;
    PainterSurface::Line(x1, y1, x2, y2, color);
  }
  void Dot(int64_t x, int64_t y, int32_t color) override {
    ++Dots;
    PainterSurface::Dot(x, y, color);
  }
  void DotColumn(int64_t x, int64_t y1, int64_t y2, int32_t color) override {
    ++Columns;
    PainterSurface::DotColumn(x, y1, y2, color);
  }
  void PixelColumn(int64_t column, int64_t row1, int64_t row2, int32_t color) override {
    ++Columns;
    PainterSurface::PixelColumn(column, row1, row2, color);
  }
  int64_t Lines = 0, Dots = 0, Columns = 0;
};

struct Drawing {
  QImage Picture;
  int64_t Lines = 0, Dots = 0, Columns = 0;
};

Drawing Draw(const DocumentModel& doc, QSize pixels, double tpp, double ratio, DrawMode mode) {
  Drawing d{NewPicture(pixels)};
  QPainter painter(&d.Picture);
  {
    CountingSurface s(painter, pixels, tpp, ratio);
    s.SetDrawMode(mode);
    doc.Draw(s);
    d.Lines = s.Lines;
    d.Dots = s.Dots;
    d.Columns = s.Columns;
  }
  painter.end();
  return d;
}

struct Case {
  const char* Name;
  const char* Function;
  const char* Min;
  const char* Max;
  const char* Step;
  int32_t MaxGap;
  int32_t Scale;
  // The origin in pixels from the picture's centre.
  int OriginX, OriginY;
  QSize Pixels;  // device pixels
  double Tpp;    // twips per logical pixel
  // Where samples crowd into pixel columns the summary must be used: for the
  // lines, and (Dots) for the dots too, whose rows must step by a pixel at
  // most to be summarised. Neither: it must not be; Either: no claim.
  enum Use { Neither, Either, Lines, Dots } Dense;
  DrawMode Mode = DrawMode::CopyPen;
  std::vector<int> Widths = {1, 2, 3, 4, 5, 6};
  // Device pixels to a logical pixel (a high-density screen's picture).
  double Ratio = 1.0;
};

// Draws the case both ways for each pen width (1 to 6 unless the case says):
// lines, lines with dots, dots alone; the pictures must agree byte for byte.
void ExpectSamePictures(const Case& c) {
  testsupport::EnsureGuiApp();
  testsupport::RecordedQuestions boxes;
  DocumentModel doc;
  boxes.Attach(doc);
  GraphProperties g = DocumentModel::NewGraphProperties();
  g.Function = c.Function;
  g.Min = ParseFixed(c.Min);
  g.Max = ParseFixed(c.Max);
  g.Precision = ParseFixed(c.Step);
  g.MaxGap = c.MaxGap;
  g.Color = 0x3080C0;
  ASSERT_EQ(doc.AppendGraph(g), 1);
  ASSERT_FALSE(doc.GraphsBuild(1)) << c.Function;
  ASSERT_TRUE(doc.GraphsEval(1));
  const double deviceTpp = c.Tpp / c.Ratio;
  doc.SetDocumentDefaults(c.Pixels.width() * deviceTpp, c.Pixels.height() * deviceTpp);
  doc.SetView(c.Scale, static_cast<int32_t>((c.Pixels.width() / 2 + c.OriginX) * deviceTpp),
              static_cast<int32_t>((c.Pixels.height() / 2 + c.OriginY) * deviceTpp));
  for (int width : c.Widths) {
    // Lines, lines and dots, dots alone (the lines would hide a wrong dot).
    for (int what : {1, 3, 2}) {
      const bool points = what & 2;
      g.LinesWidth = width;
      g.PointsSize = width;
      g.DrawLines = what & 1;
      g.DrawPoints = points;
      doc.ChangeGraph(1, g);
      doc.UseSampleSummary = false;
      const Drawing every = Draw(doc, c.Pixels, c.Tpp, c.Ratio, c.Mode);
      doc.UseSampleSummary = true;
      const Drawing runs = Draw(doc, c.Pixels, c.Tpp, c.Ratio, c.Mode);
      const std::string drawn = std::string(c.Name) + ", width " + std::to_string(width) +
                                (what == 1   ? ", lines"
                                 : what == 3 ? ", lines and dots"
                                             : ", dots");
      ASSERT_EQ(runs.Picture.size(), every.Picture.size());
      int differing = 0;
      for (int y = 0; y < every.Picture.height(); ++y) {
        for (int x = 0; x < every.Picture.width(); ++x) {
          if (runs.Picture.pixel(x, y) != every.Picture.pixel(x, y) && ++differing <= 5) {
            ADD_FAILURE() << drawn << ": pixel " << x << ", " << y;
          }
        }
      }
      ASSERT_EQ(differing, 0) << drawn;
      ASSERT_TRUE(runs.Picture == every.Picture) << drawn;
      // Where the runs were used, far fewer pieces reached the surface.
      if (c.Dense == Case::Neither) {
        EXPECT_EQ(runs.Lines, every.Lines) << drawn;
        EXPECT_EQ(runs.Columns, 0) << drawn;
      } else if (c.Dense != Case::Either && g.DrawLines) {
        EXPECT_LT(runs.Lines * 2, every.Lines) << drawn;
      }
      if (c.Dense == Case::Dots && points) {
        EXPECT_LT((runs.Dots + runs.Columns) * 2, every.Dots) << drawn;
      }
    }
  }
  EXPECT_TRUE(boxes.Boxes.empty());
}

class SamePicture : public ::testing::TestWithParam<Case> {};

TEST_P(SamePicture, SummaryAgainstEverySegment) { ExpectSamePictures(GetParam()); }

const QSize Small(160, 120);

INSTANTIATE_TEST_SUITE_P(
    Curves, SamePicture,
    ::testing::Values(
        // Samples per pixel column: 15 / (scale · step).
        Case{"SinOneSamplePerPixel", "2*sin(x)", "-10", "10", "0.025", 75, 600, 0, 0, Small, 15,
             Case::Neither},
        Case{"SinTwoSamplesPerPixel", "2*sin(x)", "-10", "10", "0.0125", 75, 600, 0, 0, Small, 15,
             Case::Either},
        Case{"SinThousandPerPixel", "3*sin(x)", "-10", "10", "0.0001", 75, 150, 0, 0, Small, 15,
             Case::Dots},
        // 10 twips per pixel, one twip per unit: 100,000 samples per pixel.
        Case{"SinHundredThousandPerPixel",
             "60*sin(x/30)",
             "-300",
             "300",
             "0.0001",
             75,
             1,
             0,
             0,
             QSize(48, 32),
             10,
             Case::Dots,
             DrawMode::CopyPen,
             {1, 3, 6}},
        Case{"TanBreaksAtMaxGap", "tan(x)", "-10", "10", "0.0001", 75, 150, 0, 0, Small, 15,
             Case::Dots},
        Case{"TanSmallMaxGap", "tan(x)", "-10", "10", "0.0001", 1, 600, 0, 0, Small, 15,
             Case::Dots},
        // Jumps of 15 pixels, above MaxGap, exactly where one block of 64
        // samples ends and the next begins, in the middle of each block of
        // 4096 (sample j - 1 = 2048 + 4096 k); 15,000 samples per pixel column.
        Case{"BreaksExactlyBetweenBlocks",
             "mod(int(((x+128)*10000+2048)/4096),2)*22.5",
             "-128",
             "128",
             "0.0001",
             1,
             10,
             0,
             0,
             Small,
             15,
             Case::Lines,
             DrawMode::CopyPen,
             {1, 4}},
        Case{"OneOverX", "1/x", "-10", "10", "0.0001", 75, 150, 0, 0, Small, 15, Case::Dots},
        Case{"OneOverXCloseUp", "1/x", "-1", "1", "0.0001", 500, 6600, 0, 40, Small, 15,
             Case::Either},
        Case{"SqrFailsLeftOfZero", "sqr(x)*2", "-10", "10", "0.0001", 75, 150, 0, 20, Small, 15,
             Case::Dots},
        Case{"FactorialFailsBetweenSuccesses", "(3*sin(x*4))!", "-10", "10", "0.0001", 75, 150, 0,
             0, Small, 15, Case::Dots},
        Case{"Constant", "2", "-10", "10", "0.0001", 75, 150, 0, 0, Small, 15, Case::Dots},
        Case{"ConstantOnAPixelEdge", "0.05", "-10", "10", "0.0001", 75, 150, 0, 0, Small, 15,
             Case::Dots},
        Case{"SteepLine", "x*40", "-10", "10", "0.0001", 75, 150, 0, 0, Small, 15, Case::Dots},
        // Steps of five pixels, about two in each pixel column: joined lines,
        // dots on rows five apart.
        Case{"StairsFivePixelsHigh", "int(x*20)/2", "-10", "10", "0.0001", 75, 150, 0, 0, Small, 15,
             Case::Lines},
        Case{"NoisyWithinMaxGap", "sin(x*3000)*2", "-10", "10", "0.0001", 75, 300, 0, 0, Small, 15,
             Case::Lines},
        Case{"OriginFarLeft", "3*sin(x)", "-40", "40", "0.0001", 75, 150, -200, 0, Small, 15,
             Case::Dots},
        Case{"OriginFarRight", "3*sin(x)", "-40", "40", "0.0001", 75, 150, 200, 0, Small, 15,
             Case::Dots},
        Case{"OriginAboveTheWindow", "3*sin(x)", "-40", "40", "0.0001", 75, 150, 0, -70, Small, 15,
             Case::Dots},
        Case{"RangeEndsInTheWindow", "x", "-3", "2.5", "0.0001", 75, 150, 10, 0, Small, 15,
             Case::Dots},
        Case{"FractionalTwipsPerPixel", "3*sin(x)", "-10", "10", "0.0001", 75, 150, 0, 0, Small,
             1440.0 / 110, Case::Dots},
        // 120 and 144 dots per inch: whole twips per pixel, even and odd, about
        // 40 samples per pixel column, so columns begin and end inside blocks.
        Case{"TwelveTwipsPerPixel", "3*sin(x)", "-10", "10", "0.0001", 75, 3000, 0, 0, Small, 12,
             Case::Dots},
        Case{"TenTwipsPerPixel", "3*sin(x)+x/4", "-10", "10", "0.0001", 75, 2500, 0, 0, Small, 10,
             Case::Dots},
        // High-density screens: 7.5 and 10 twips a device pixel, pens two
        // and one and a half times as wide (widths 1, 3 and 6 make 2, 5, 9).
        Case{"RatioTwo", "3*sin(x)", "-10", "10", "0.0001", 75, 150, 0, 0, Small * 2, 15,
             Case::Dots, DrawMode::CopyPen, {1, 2, 3, 6}, 2.0},
        Case{"RatioTwoTan", "tan(x)", "-10", "10", "0.0001", 75, 300, 0, 0, Small * 2, 15,
             Case::Dots, DrawMode::CopyPen, {1, 4}, 2.0},
        Case{"RatioOneAndAHalf", "3*sin(x)+x/4", "-10", "10", "0.0001", 75, 150, 0, 0,
             QSize(240, 180), 15, Case::Dots, DrawMode::CopyPen, {1, 3, 6}, 1.5},
        // Inverting pens (the trace cross) are never summarised.
        Case{"InvertMode",
             "3*sin(x)",
             "-10",
             "10",
             "0.0001",
             75,
             150,
             0,
             0,
             Small,
             15,
             Case::Neither,
             DrawMode::Invert,
             {1, 4}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The zooms the keys step through, from the smallest scale to the largest,
// on a graph of 0.0001 steps: 428 down to 23 samples per pixel column.
class ZoomSeries : public ::testing::TestWithParam<int32_t> {};

TEST_P(ZoomSeries, SummaryAgainstEverySegment) {
  const int32_t scale = GetParam();
  const std::string name = "Scale" + std::to_string(scale);
  ExpectSamePictures(Case{name.c_str(), "sin(x)*x/3", "-12", "12", "0.0001", 75, scale, 0, 0, Small,
                          15, Case::Dots});
}

INSTANTIATE_TEST_SUITE_P(Keys, ZoomSeries, ::testing::Range(350, 6601, 250),
                         [](const auto& info) { return "Scale" + std::to_string(info.param); });

}  // namespace
