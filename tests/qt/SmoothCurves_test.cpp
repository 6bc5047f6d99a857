// Smooth curves: antialiased lines and dots, while grid, axes, labels and the
// trace cross stay crisp. Dense curves are still drawn from the samples'
// summary, one antialiased piece a pixel column: that picture must stay within
// a stated tolerance of drawing every segment antialiased.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ImageOutput.h"
#include "PainterSurface.h"
#include "QtTestApp.h"
#include "RecordedQuestions.h"
#include "number/NumberText.h"
#include "view/DocumentModel.h"
#include "view/GraphProperties.h"

using namespace curvix;

namespace {

QImage Draw(const DocumentModel& doc, QSize pixels, double ratio = 1.0,
            void (*after)(const DocumentModel&, Surface&) = nullptr) {
  QImage picture = NewPicture(pixels);
  QPainter painter(&picture);
  {
    PainterSurface s(painter, pixels, 15.0, ratio);
    doc.Draw(s);
    if (after) after(doc, s);
  }
  painter.end();
  return picture;
}

struct Graph {
  const char* Function;
  const char* Min;
  const char* Max;
  const char* Step;
  int32_t MaxGap = 75;
  int32_t Color = 0x3080C0;
};

// A document drawn with the options given, its graphs sampled.
struct Doc {
  explicit Doc(const std::vector<Graph>& graphs, QSize pixels, int32_t scale, double ratio = 1.0) {
    testsupport::EnsureGuiApp();
    boxes.Attach(model);
    model.SetOptions(&options);
    for (const Graph& gr : graphs) {
      GraphProperties g = DocumentModel::NewGraphProperties();
      g.Function = gr.Function;
      g.Min = ParseFixed(gr.Min);
      g.Max = ParseFixed(gr.Max);
      g.Precision = ParseFixed(gr.Step);
      g.MaxGap = gr.MaxGap;
      g.Color = gr.Color;
      const int32_t i = model.AppendGraph(g);
      EXPECT_FALSE(model.GraphsBuild(i)) << gr.Function;
      EXPECT_TRUE(model.GraphsEval(i));
    }
    const double tpp = 15.0 / ratio;
    model.SetDocumentDefaults(pixels.width() * tpp, pixels.height() * tpp);
    model.SetView(scale, static_cast<int32_t>(pixels.width() / 2 * tpp),
                  static_cast<int32_t>(pixels.height() / 2 * tpp));
  }
  void Set(int32_t i, int width, bool lines, bool dots) {
    GraphProperties g = ReadGraphProperties(model.Graphs().Item(i));
    g.LinesWidth = width;
    g.PointsSize = width;
    g.DrawLines = lines;
    g.DrawPoints = dots;
    model.ChangeGraph(i, g);
  }
  ViewOptions options;
  DocumentModel model;
  testsupport::RecordedQuestions boxes;
};

// The curves of a document with neither grid, axes nor labels.
void CurvesOnly(DocumentModel& doc) {
  DocumentAppearance a = doc.Appearance();
  a.GridVisible = false;
  a.AxesVisible = false;
  a.ValuesVisible = false;
  doc.SetAppearance(a);
}

int Channel(QRgb p, int shift) { return (p >> shift) & 0xFF; }
int Difference(QRgb a, QRgb b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
  return d;
}

// How far two pictures of the same curves lie apart, over the pixels either
// paints (not the background's colour): the share that differ by more than a
// quarter of full strength, and the mean difference.
struct Apart {
  int Painted = 0;
  int Far = 0;
  double Mean = 0;
  int Max = 0;
};
Apart Compare(const QImage& a, const QImage& b, QRgb background) {
  Apart r;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if ((p & 0xFFFFFF) == (background & 0xFFFFFF) && (q & 0xFFFFFF) == (background & 0xFFFFFF)) {
        continue;
      }
      ++r.Painted;
      const int d = Difference(p, q);
      sum += d;
      r.Max = std::max(r.Max, d);
      if (d > 64) ++r.Far;
    }
  }
  r.Mean = r.Painted > 0 ? sum / r.Painted : 0;
  return r;
}

std::set<QRgb> Colours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  }
  return colours;
}

struct DenseCase {
  const char* Name;
  std::vector<Graph> Graphs;
  int32_t Scale;
  double Ratio = 1.0;
};

class SmoothDense : public ::testing::TestWithParam<DenseCase> {};

TEST_P(SmoothDense, SummaryStaysWithinToleranceOfEverySegment) {
  const DenseCase& c = GetParam();
  const QSize pixels = QSize(240, 180) * c.Ratio;
  Doc d(c.Graphs, pixels, c.Scale, c.Ratio);
  d.options.SmoothCurves = true;
  d.model.SetDrawingThreads(1);
  for (int width : {1, 3}) {
    for (int what : {1, 3, 2}) {
      for (int32_t i = 1; i <= d.model.Graphs().Count(); ++i) d.Set(i, width, what & 1, what & 2);
      d.model.UseSampleSummary = false;
      const QImage every = Draw(d.model, pixels, c.Ratio);
      d.model.UseSampleSummary = true;
      const QImage runs = Draw(d.model, pixels, c.Ratio);
      const Apart a = Compare(runs, every, qRgb(255, 255, 255));
      const std::string drawn = std::string(c.Name) + ", width " + std::to_string(width) +
                                (what == 1 ? ", lines" : what == 3 ? ", lines and dots" : ", dots");
      // The tolerance: over the pixels either picture paints, the mean
      // difference stays within 12 of 255, and at most 3% differ by more
      // than a quarter of full strength (a steep wide pen's edge, a fast
      // zigzag's reach into the next column).
      ASSERT_GT(a.Painted, 0) << drawn;
      EXPECT_LE(a.Mean, 12.0) << drawn;
      EXPECT_LE(a.Far, a.Painted * 3 / 100) << drawn;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Curves, SmoothDense,
    ::testing::Values(
        DenseCase{"Sine", {{"3*sin(x)", "-10", "10", "0.0001"}}, 600},
        DenseCase{"FastSine", {{"sin(40*x)", "-10", "10", "0.0001"}}, 600},
        DenseCase{"SineAndSlope", {{"3*sin(x)+x/4", "-10", "10", "0.0001"}}, 2500},
        DenseCase{"Tan", {{"tan(x)", "-10", "10", "0.0001"}}, 300},
        DenseCase{"Steep", {{"x^3", "-3", "3", "0.0001"}}, 1500},
        DenseCase{"TwoGraphs",
                  {{"sin(x)", "-10", "10", "0.0001"}, {"cos(3*x)", "-10", "10", "0.0002", 75, 0xFF}},
                  900},
        DenseCase{"RatioTwo", {{"3*sin(x)", "-10", "10", "0.0001"}}, 600, 2.0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SmoothCurves, AntialiasLinesAndDotsOnlyWhenOn) {
  for (bool dots : {false, true}) {
    Doc d({{"x/3+sin(x)", "-10", "10", "0.1"}}, QSize(200, 150), 600);
    CurvesOnly(d.model);
    d.Set(1, 3, !dots, dots);
    const QImage crisp = Draw(d.model, QSize(200, 150));
    d.options.SmoothCurves = true;
    const QImage smooth = Draw(d.model, QSize(200, 150));
    // Off: the background and the curve's colour, nothing between.
    EXPECT_EQ(Colours(crisp), (std::set<QRgb>{0xFFFFFF, 0xC08030})) << dots;
    // On: edges blend the two; the curve keeps its place.
    EXPECT_GT(Colours(smooth).size(), 20u) << dots;
    const Apart a = Compare(smooth, crisp, qRgb(255, 255, 255));
    EXPECT_LT(a.Mean, 90) << dots;
  }
}

TEST(SmoothCurves, GridAxesAndLabelsStayCrispAndTheTraceCrossRestoresThePicture) {
  Doc d({{"sin(x)", "-10", "10", "0.05"}}, QSize(240, 180), 900);
  const QImage crisp = Draw(d.model, QSize(240, 180));
  d.options.SmoothCurves = true;
  const QImage smooth = Draw(d.model, QSize(240, 180));
  // Only pixels within two of the curve's crisp pixels change.
  const QRgb curve = 0xC08030;
  const auto nearCurve = [&](int x, int y) {
    for (int v = std::max(0, y - 2); v <= std::min(crisp.height() - 1, y + 2); ++v) {
      for (int u = std::max(0, x - 2); u <= std::min(crisp.width() - 1, x + 2); ++u) {
        if ((crisp.pixel(u, v) & 0xFFFFFF) == curve) return true;
      }
    }
    return false;
  };
  int changed = 0;
  for (int y = 0; y < crisp.height(); ++y) {
    for (int x = 0; x < crisp.width(); ++x) {
      if (crisp.pixel(x, y) == smooth.pixel(x, y)) continue;
      ++changed;
      EXPECT_TRUE(nearCurve(x, y)) << x << ", " << y;
    }
  }
  EXPECT_GT(changed, 50);
  // The cross inverts the smooth picture and, drawn again, gives it back.
  const QImage crossed = Draw(d.model, QSize(240, 180), 1.0, [](const DocumentModel& m, Surface& s) {
    s.SetDrawMode(DrawMode::Invert);
    m.GraphsTrace(s, 1, 190);
  });
  EXPECT_NE(crossed, smooth);
  const QImage restored =
      Draw(d.model, QSize(240, 180), 1.0, [](const DocumentModel& m, Surface& s) {
        s.SetDrawMode(DrawMode::Invert);
        m.GraphsTrace(s, 1, 190);
        m.GraphsTrace(s, 1, 190);
      });
  EXPECT_EQ(restored, smooth);
}

// Curves worked out on other threads gather their coverage there; painted in
// turn, they give the very picture drawing them one by one gives, also where
// two graphs of one colour cross and at a screen's pixel ratio.
TEST(SmoothCurves, SeveralLargeGraphsOnThreadsGiveThePictureOneThreadGives) {
  for (double ratio : {1.0, 2.0}) {
    const QSize pixels = QSize(240, 180) * ratio;
    Doc d({{"3*sin(x)", "-50", "50", "0.0001"},
           {"cos(5*x)", "-50", "50", "0.0001", 75, 0xFF},
           {"x/2", "-10", "10", "0.0001", 75, 0xFF}},
          pixels, 700, ratio);
    d.options.SmoothCurves = true;
    for (int width : {1, 2}) {
      for (int what : {1, 3, 2}) {
        for (int32_t i = 1; i <= 3; ++i) d.Set(i, width, what & 1, what & 2);
        d.model.SetDrawingThreads(1);
        const QImage one = Draw(d.model, pixels, ratio);
        d.model.SetDrawingThreads(3);
        const QImage three = Draw(d.model, pixels, ratio);
        EXPECT_EQ(one, three) << ratio << " " << width << " " << what;
        EXPECT_GT(Colours(one).size(), 30u);
      }
    }
  }
}

// Breaks at poles change nothing of the summary's promise: crisp, the runs
// give the picture every segment gives, byte for byte; and a steep curve
// without a pole is the picture it was without the option.
TEST(PoleBreaksPicture, SummaryAgainstEverySegmentAndSteepCurvesUnchanged) {
  struct Case {
    const char* Function;
    int32_t MaxGap;
    bool Pole;
  } cases[] = {{"tan(x)", 100000, true}, {"1/(x-0.02)", 100000, true},
               {"atn(1000*x)", 1000, false}, {"3*sin(x)", 75, false}};
  for (const Case& c : cases) {
    Doc d({{c.Function, "-10", "10", "0.0007", c.MaxGap}}, QSize(240, 180), 600);
    for (int width : {1, 3}) {
      d.Set(1, width, true, width == 3);
      const QImage joined = Draw(d.model, QSize(240, 180));
      d.options.BreakAtPoles = true;
      d.model.UseSampleSummary = false;
      const QImage every = Draw(d.model, QSize(240, 180));
      d.model.UseSampleSummary = true;
      const QImage runs = Draw(d.model, QSize(240, 180));
      d.options.BreakAtPoles = false;
      EXPECT_EQ(runs, every) << c.Function << " " << width;
      EXPECT_EQ(runs == joined, !c.Pole) << c.Function << " " << width;
    }
  }
}

}  // namespace
