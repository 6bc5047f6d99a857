// curvix-cli plot and render: --legend [CORNER], --palette, --smooth and
// --break-at-poles. The legend is read off the PNG: its outline in the axes'
// colour 8 pixels from the picture's edges, the samples in the graphs'
// colours inside, no grid across it.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "CliRun.h"
#include "PictureLook.h"
#include "view/DocumentModel.h"

using curvix::testsupport::CliRun;
using curvix::testsupport::RunTool;
namespace fs = std::filesystem;

namespace {

fs::path TestFile(const std::string& name) {
  return fs::temp_directory_path() /
         ("curvix_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
          name);
}

QImage ReadPng(const fs::path& png) {
  QImage image(QString::fromStdString(png.string()));
  fs::remove(png);
  return image.convertToFormat(QImage::Format_RGB32);
}

// A 320x240 plot (origin at (160, 120), 40 pixels a unit) with an outline
// colour of its own.
QImage Plot(std::vector<std::string> args) {
  const fs::path png = TestFile("plot.png");
  fs::remove(png);
  args.insert(args.begin(), {"plot", "--size", "320x240", "--axes-color", "#123456", "-o", png.string()});
  CliRun r = RunTool(args);
  EXPECT_EQ(r.Code, 0) << r.Err;
  return ReadPng(png);
}

const QRgb Outline = qRgb(0x12, 0x34, 0x56);
const QRgb White = qRgb(255, 255, 255);
const QRgb PaletteBlue = qRgb(0x1F, 0x77, 0xB4);
const QRgb PaletteRed = qRgb(0xD6, 0x27, 0x28);

// The legend's outline found from its corner pixel: the box's pixels, or an
// empty rectangle when the corner holds no outline.
QRect LegendAt(const QImage& image, QPoint corner) {
  if (image.pixel(corner) != Outline) return {};
  const int dx = corner.x() < image.width() / 2 ? 1 : -1, dy = corner.y() < image.height() / 2 ? 1 : -1;
  QPoint far = corner;
  while (image.valid(far.x() + dx, corner.y()) && image.pixel(far.x() + dx, corner.y()) == Outline) far.rx() += dx;
  while (image.valid(corner.x(), far.y() + dy) && image.pixel(corner.x(), far.y() + dy) == Outline) far.ry() += dy;
  return QRect(QPoint(std::min(corner.x(), far.x()), std::min(corner.y(), far.y())),
               QPoint(std::max(corner.x(), far.x()), std::max(corner.y(), far.y())));
}

const QPoint TopLeft(8, 8), TopRight(312, 8), BottomLeft(8, 232), BottomRight(312, 232);

// The first row (from the top) holding the colour inside the box, -1 if none.
int FirstRowOf(const QImage& image, const QRect& box, QRgb color) {
  for (int y = box.top() + 1; y < box.bottom(); ++y) {
    for (int x = box.left() + 1; x < box.right(); ++x) {
      if (image.pixel(x, y) == color) return y;
    }
  }
  return -1;
}

TEST(CliLegend, ABoxAtTopRightWithEachGraphsColourOverTheGrid) {
  const QImage image = Plot({"--palette", "--legend", "sin(x)", "cos(x)"});
  ASSERT_FALSE(image.isNull());
  const QRect box = LegendAt(image, TopRight);
  ASSERT_FALSE(box.isEmpty()) << "no outline at the top right";
  EXPECT_GT(box.width(), 30);
  EXPECT_GT(box.height(), 20);
  EXPECT_TRUE(LegendAt(image, TopLeft).isEmpty());
  // The four edges are whole lines.
  for (int x = box.left(); x <= box.right(); ++x) {
    ASSERT_EQ(image.pixel(x, box.top()), Outline) << x;
    ASSERT_EQ(image.pixel(x, box.bottom()), Outline) << x;
  }
  for (int y = box.top(); y <= box.bottom(); ++y) {
    ASSERT_EQ(image.pixel(box.left(), y), Outline) << y;
  }
  // The rows in the graphs' order, in their palette colours; the background
  // fills the rest, text aside, and no grid dot shows through.
  const int blue = FirstRowOf(image, box, PaletteBlue), red = FirstRowOf(image, box, PaletteRed);
  ASSERT_GT(blue, 0);
  ASSERT_GT(red, 0);
  EXPECT_LT(blue, red);
  EXPECT_EQ(image.pixel(box.right() - 2, box.top() + 2), White);
  int text = 0;
  for (int y = box.top() + 1; y < box.bottom(); ++y) {
    for (int x = box.left() + 1; x < box.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      text += p != White && p != PaletteBlue && p != PaletteRed;
    }
  }
  EXPECT_GT(text, 20) << "the graphs' names";

  // Without --legend the corner shows the grid (the line at x = 280 among
  // others); with it, the band above the first row holds none of its dots.
  const QImage plain = Plot({"--palette", "sin(x)", "cos(x)"});
  EXPECT_TRUE(LegendAt(plain, TopRight).isEmpty());
  auto gridDots = [&box](const QImage& picture) {
    int n = 0;
    for (int y = box.top() + 1; y <= box.top() + 4; ++y) {
      for (int x = box.left() + 1; x < box.right(); ++x) n += picture.pixel(x, y) == qRgb(0xDF, 0xDF, 0xDF);
    }
    return n;
  };
  EXPECT_GT(gridDots(plain), 0);
  EXPECT_EQ(gridDots(image), 0);
}

TEST(CliLegend, EachCornerAsAskedInEitherForm) {
  const struct {
    std::vector<std::string> args;
    QPoint corner;
  } cases[] = {
      {{"--legend", "top-left"}, TopLeft},
      {{"--legend=top-right"}, TopRight},
      {{"--legend", "bottom-left"}, BottomLeft},
      {{"--legend=bottom-right"}, BottomRight},
      {{"--legend=bottom-left", "--legend", "top-left"}, TopLeft},  // the last one counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = c.args;
    args.push_back("x/4");
    const QImage image = Plot(args);
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(LegendAt(image, c.corner).isEmpty());
    int corners = 0;
    for (QPoint p : {TopLeft, TopRight, BottomLeft, BottomRight}) corners += !LegendAt(image, p).isEmpty();
    EXPECT_EQ(corners, 1);
  }
}

// The origin at (300, 20): its labels lie under the top right corner, so the
// box stands at the top left; with the labels hidden it keeps its corner.
TEST(CliLegend, MovesOffTheOriginsLabels) {
  const QImage moved = Plot({"--legend", "--center", "-3.5,-2.5", "x/4"});
  EXPECT_TRUE(LegendAt(moved, TopRight).isEmpty());
  EXPECT_FALSE(LegendAt(moved, TopLeft).isEmpty());
  const QImage stays = Plot({"--legend", "--center", "-3.5,-2.5", "--no-values", "x/4"});
  EXPECT_FALSE(LegendAt(stays, TopRight).isEmpty());
}

TEST(CliLegend, RenderShowsTheDocumentsLegendOrTheOneAsked) {
  const fs::path cvx = TestFile("doc.cvx");
  auto render = [&cvx](const std::string& legend, std::vector<std::string> options) {
    // The file's colours are 0x00BBGGRR in hexadecimal: #563412 is #123456.
    std::ofstream(cvx, std::ios::binary)
        << "<OriginX>160</OriginX><OriginY>120</OriginY><Axes><Color>#563412</Color></Axes>" << legend
        << "<Graph><Function>x/4</Function></Graph>";
    const fs::path png = TestFile("doc.png");
    std::vector<std::string> args{"render", cvx.string(), "--size", "320x240", "-o", png.string()};
    args.insert(args.end(), options.begin(), options.end());
    CliRun r = RunTool(args);
    EXPECT_EQ(r.Code, 0) << r.Err;
    return ReadPng(png);
  };
  EXPECT_FALSE(LegendAt(render("<Legend>BottomRight</Legend>", {}), BottomRight).isEmpty());
  EXPECT_FALSE(LegendAt(render("<Legend>BottomRight</Legend>", {"--legend", "top-left"}), TopLeft).isEmpty());
  EXPECT_FALSE(LegendAt(render("", {"--legend", "bottom-left"}), BottomLeft).isEmpty());
  const QImage none = render("", {});
  for (QPoint p : {TopLeft, TopRight, BottomLeft, BottomRight}) EXPECT_TRUE(LegendAt(none, p).isEmpty());
  fs::remove(cvx);
}

TEST(CliLegend, BadCornersAndPaletteOnRenderAreRefused) {
  const std::string out = TestFile("a.png").string();
  fs::remove(out);
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"plot", "--legend=middle", "x", "-o", out}, "--legend takes top-left, top-right"},
      {{"plot", "--legend", "top-centre", "x", "-o", out}, "not top-centre"},
      {{"plot", "--legend=", "x", "-o", out}, "--legend takes"},
      {{"render", "doc.cvx", "--legend", "bottom-middle", "-o", out}, "not bottom-middle"},
      {{"render", "doc.cvx", "--palette", "-o", out}, "unknown option --palette"},
      {{"plot", "--smooth=yes", "x", "-o", out}, "unknown option --smooth=yes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CliRun r = RunTool(c.args);
    EXPECT_EQ(r.Code, 64);
    EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(out)) << "nothing written";
  }
}

// Horizontal lines at y = 2, 1, -1, -2 and 0.5 (rows 40, 80, 160, 200, 100).
TEST(CliPalette, GraphsWithoutAColourOfTheirOwnTakeTheFirstFreePaletteColour) {
  const std::vector<std::string> functions = {"2", "1@#2CA02C", "-1", "-2", "0.5"};
  std::vector<std::string> args = {"--palette", "--color", "#C00000"};
  args.insert(args.end(), functions.begin(), functions.end());
  const QImage image = Plot(args);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixel(60, 40), qRgb(0xC0, 0, 0)) << "--color";
  EXPECT_EQ(image.pixel(60, 80), qRgb(0x2C, 0xA0, 0x2C)) << "its own";
  EXPECT_EQ(image.pixel(60, 160), PaletteBlue);
  EXPECT_EQ(image.pixel(60, 200), PaletteRed);
  EXPECT_EQ(image.pixel(60, 100), qRgb(0xFF, 0x7F, 0x0E)) << "green is taken: orange";

  args.erase(args.begin());
  const QImage plain = Plot(args);
  EXPECT_EQ(plain.pixel(60, 160), plain.pixel(60, 100)) << "without --palette one colour";
  EXPECT_NE(plain.pixel(60, 160), PaletteBlue);
}

// The drawing behind them is the view's; here: the options reach the
// document's view options, off unless given.
TEST(CliLook, SmoothAndBreakAtPolesReachTheDocumentsViewOptions) {
  using namespace curvix::cli;
  const struct {
    std::vector<std::string> args;
    bool smooth, poles;
    std::optional<curvix::LegendCorner> legend;
  } cases[] = {
      {{}, false, false, std::nullopt},
      {{"--smooth"}, true, false, std::nullopt},
      {{"--break-at-poles"}, false, true, std::nullopt},
      {{"--smooth", "--break-at-poles", "--legend"}, true, true, curvix::LegendCorner::TopRight},
      {{"--legend", "bottom-right", "x"}, false, false, curvix::LegendCorner::BottomRight},
      {{"--legend", "x"}, false, false, curvix::LegendCorner::TopRight},  // x is an operand
      {{"--", "--legend", "top-left"}, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    ParsedArgs parsed;
    std::ostringstream err;
    ASSERT_TRUE(ParseArgs(JoinLegendCorner(c.args), 0, {LegendOption},
                          {"smooth", "break-at-poles", LegendOption}, parsed, err))
        << err.str();
    PictureLook look;
    ASSERT_EQ(ReadPictureLook(parsed, look, err), 0) << err.str();
    curvix::ViewOptions options;
    curvix::DocumentModel document;
    document.SetDocumentDefaults(4800, 3600);
    ApplyPictureLook(document, look, options);
    EXPECT_EQ(document.Options().SmoothCurves, c.smooth);
    EXPECT_EQ(document.Options().BreakAtPoles, c.poles);
    EXPECT_EQ(document.LegendVisible(), c.legend.has_value());
    if (c.legend) EXPECT_EQ(document.LegendPlace(), *c.legend);
  }
  // The drawing takes them whichever way it goes: the picture is written.
  EXPECT_FALSE(Plot({"--smooth", "--break-at-poles", "1/x"}).isNull());
}

}  // namespace
