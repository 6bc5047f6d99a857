// curvix-cli plot --derivative N and render of a document with a derivative:
// read off the PNG. x^2/2 in red has the derivative x and the second
// derivative 1, a level line one unit up (pixel row 80 of a 320x240 picture,
// 40 pixels a unit), which the curve itself crosses only right of column 103.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliRun.h"

using curvix::testsupport::CliRun;
using curvix::testsupport::RunTool;
namespace fs = std::filesystem;

namespace {

// Runs the command-line tool, loads the PNG it writes and checks single pixels, so a derivative is
// judged by where its line appears. Plot puts the options shared by the tests and the red parabola
// on the command line, ReadPng loads and deletes the result, and RedIn counts red in one row. The
// render test needs no pixel positions, since it compares its picture whole with Plot's. File
// names carry the running test's name, so tests do not overwrite each other's pictures.
fs::path TestFile(const std::string& name) {
  return fs::temp_directory_path() /
         ("curvix_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
          name);
}

const QRgb Red = qRgb(255, 0, 0);
const std::vector<std::string> Bare = {"--size", "320x240", "--no-axes", "--no-grid", "--no-values"};

QImage ReadPng(const fs::path& png) {
  QImage image(QString::fromStdString(png.string()));
  // Deleted once loaded, because a test may call Plot several times with the same file name, and a
  // failed run must not find the previous picture.
  fs::remove(png);
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage Plot(const std::vector<std::string>& options) {
  const fs::path png = TestFile("plot.png");
  std::vector<std::string> args{"plot", "-o", png.string()};
  args.insert(args.end(), Bare.begin(), Bare.end());
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("x^2/2@#FF0000");
  const CliRun r = RunTool(args);
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_EQ(r.Code, 0) << r.Err;
  return ReadPng(png);
}

// Red pixels in row y from column 0 to 90, and whether a gap lies between two.
struct Row {
  int Red = 0;
  bool Gaps = false;
};
Row RedIn(const QImage& image, int y) {
  Row r;
  int first = -1, last = -1;
  // Column 90 is x = (90 - 160) / 40 = -1.75, where the parabola is already at 1.53, so its own
  // red stays out of row 80.
  for (int x = 0; x <= 90; ++x) {
    if (image.pixel(x, y) != Red) continue;
    if (first < 0) first = x;
    last = x;
    ++r.Red;
  }
  // Red at columns 10, 11 and 14 spans 5 columns but counts 3, so there is a gap; an unbroken run
  // has equal numbers.
  r.Gaps = r.Red > 0 && r.Red < last - first + 1;
  return r;
}

TEST(CliDerivative, PlotDrawsEveryGraphsDerivativeDashedInItsColour) {
  const Row none = RedIn(Plot({}), 80);
  EXPECT_EQ(none.Red, 0);
  const Row first = RedIn(Plot({"--derivative", "1"}), 80);
  EXPECT_EQ(first.Red, 0) << "x crosses row 80 only at column 200";
  const QImage second = Plot({"--derivative", "2"});
  const Row level = RedIn(second, 80);
  EXPECT_GT(level.Red, 20);
  EXPECT_TRUE(level.Gaps) << "dashed";
  EXPECT_EQ(RedIn(second, 79).Red + RedIn(second, 81).Red, 0) << "a level line one pixel high";
}

TEST(CliDerivative, RenderDrawsADocumentsDerivativeAsPlotDoes) {
  const fs::path cvx = TestFile("doc.cvx"), png = TestFile("render.png");
  {
    std::ofstream f(cvx, std::ios::binary);
    // The document's colour has blue first, so #0000FF here is the same red as #FF0000 on the
    // command line. The hidden axes, grid and values match the switches in Bare.
    f << "<Axes>\r\n\t<Visible>False</Visible>\r\n</Axes>\r\n<Grid>\r\n\t<Visible>False</Visible>\r\n</Grid>\r\n"
         "<Values>\r\n\t<Visible>False</Visible>\r\n</Values>\r\n<Graph>\r\n\t<Function>x^2/2</Function>\r\n\t<Color>#0000FF</Color>\r\n"
         "\t<Derivative>2</Derivative>\r\n</Graph>\r\n";
  }
  const CliRun r = RunTool({"render", cvx.string(), "--size", "320x240", "-o", png.string()});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const QImage rendered = ReadPng(png);
  fs::remove(cvx);
  EXPECT_EQ(rendered, Plot({"--derivative", "2"}));
}

TEST(CliDerivative, RefusesOrdersOtherThanOneOrTwoAndDerivativesTooLong) {
  for (const char* order : {"0", "3", "first", "", "-1"}) {
    SCOPED_TRACE(order);
    const CliRun r = RunTool({"plot", "--derivative", order, "-o", TestFile("x.png").string(), "x"});
    EXPECT_EQ(r.Code, 64);
    EXPECT_EQ(r.Err, std::string("curvix-cli: --derivative takes 1 (the first derivative) or 2 (the second), not ") +
                         order + "\n");
  }
  std::string deep = "x";
  // Each nesting level adds a cosine factor that repeats everything inside it, so the written
  // derivative grows with the square of the depth.
  for (int i = 0; i < 900; ++i) deep = "sin(" + deep + ")";
  const fs::path png = TestFile("deep.png");
  // A file left by an earlier run would make the check for no output fail.
  fs::remove(png);
  const CliRun r = RunTool({"plot", "--derivative", "1", "-o", png.string(), "x", deep});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "Derivative too long. Simplify the function.\n");
  EXPECT_FALSE(fs::exists(png));
}

TEST(CliDerivative, TheHelpTellsOfIt) {
  const CliRun r = RunTool({"plot", "--help"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_NE(r.Out.find("[--derivative 1|2]"), std::string::npos);
  EXPECT_NE(r.Out.find("  --derivative N    every graph also draws its derivative"), std::string::npos);
}

}  // namespace
