// curvix-cli plot's appearance options (what the Document Properties dialog
// sets) and render's variable overrides.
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

// Runs plot and render into a PNG in the temporary folder, reads it back and judges the drawing by
// its pixels: how many have a given colour, or how high the curve reaches. Plot and Render do the
// run, CountPixels and TopOfCurve the measuring. File names carry the running test's name, so
// tests run side by side do not overwrite each other's pictures. The expected places rest on a
// scale of 40 pixels a unit with the origin in the middle of the picture.
fs::path TestFile(const std::string& name) {
  return fs::temp_directory_path() /
         ("curvix_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
          name);
}

// The masks drop the alpha byte, so only red, green and blue are compared. The match must be
// exact: blended edge pixels do not count, and a null image gives 0.
int CountPixels(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
  }
  return n;
}

// A 200x150 plot with the given options; the function lies far above the
// window, so only the background, grid, axes and labels are drawn. Origin at
// (100, 75), 40 pixels a unit: grid lines at x = 20, 60, ... and y = 35, 115.
QImage Plot(const std::vector<std::string>& options) {
  const fs::path png = TestFile("plot.png");
  // A picture left by an earlier run would otherwise be read as the result of this one.
  fs::remove(png);
  std::vector<std::string> args{"plot", "--size", "200x150", "-o", png.string()};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("x+100");
  CliRun r = RunTool(args);
  // EXPECT, since ASSERT returns without a value and cannot stand in a function that returns an
  // image.
  EXPECT_EQ(r.Code, 0) << r.Err;
  QImage image(QString::fromStdString(png.string()));
  fs::remove(png);
  // QImage's == also compares the formats, so one fixed format lets whole pictures be compared
  // below.
  return image.convertToFormat(QImage::Format_RGB32);
}

// The colour of the grid when no option sets one.
const QRgb GridGrey = qRgb(0xDF, 0xDF, 0xDF);

TEST(CliPlotAppearance, TheBackgroundColourFillsWhereNothingElseIsDrawn) {
  const QImage plain = Plot({});
  ASSERT_FALSE(plain.isNull());
  // (5, 5) lies left of the grid line at x = 20 and above the one at y = 35; (190, 140) below lies
  // beyond x = 180 and y = 115, so the fill is checked near two opposite corners.
  EXPECT_EQ(plain.pixel(5, 5), qRgb(255, 255, 255));
  const QImage black = Plot({"--background", "#000000"});
  ASSERT_FALSE(black.isNull());
  EXPECT_EQ(black.pixel(5, 5), qRgb(0, 0, 0));
  EXPECT_EQ(black.pixel(190, 140), qRgb(0, 0, 0));
  EXPECT_GT(CountPixels(black, GridGrey), 0) << "the grid is still drawn";
}

TEST(CliPlotAppearance, ColoursAreRedFirstAndEachPartCanBeLeftOut) {
  // A colour nothing else uses: the labels' smoothed edges hold greys too.
  const QRgb magenta = qRgb(255, 0, 255);
  EXPECT_GT(CountPixels(Plot({"--grid-color", "#FF00FF"}), magenta), 0);
  // The line before shows that magenta is found when the grid is drawn, which gives this 0 its
  // meaning.
  EXPECT_EQ(CountPixels(Plot({"--grid-color", "#FF00FF", "--no-grid"}), magenta), 0);

  // #FF0000 is red on the web and must not come out as the program's 0xFF0000
  // (blue).
  const QImage red = Plot({"--grid-color", "#ff0000"});
  EXPECT_GT(CountPixels(red, qRgb(255, 0, 0)), 0);
  EXPECT_EQ(CountPixels(red, qRgb(0, 0, 255)), 0);

  // Axes and labels share one colour, so the single count of 0 below holds only if both switches
  // work.
  const std::vector<std::string> green{"--axes-color", "#00FF00", "--values-color", "#00FF00"};
  EXPECT_GT(CountPixels(Plot(green), qRgb(0, 255, 0)), 0);
  std::vector<std::string> hidden = green;
  hidden.insert(hidden.end(), {"--no-axes", "--no-values"});
  EXPECT_EQ(CountPixels(Plot(hidden), qRgb(0, 255, 0)), 0) << "no axes and no labels";

  const QImage axesOnly = Plot({"--no-grid", "--no-values", "--axes-color", "#00FF00"});
  const int thin = CountPixels(axesOnly, qRgb(0, 255, 0));
  EXPECT_GT(thin, 0);
  const int wide = CountPixels(Plot({"--no-grid", "--no-values", "--axes-color", "#00FF00", "--axes-width", "6"}),
                               qRgb(0, 255, 0));
  // One-pixel axes across 200x150 cover 200 + 150 - 1 = 349 pixels, six-pixel ones 1200 + 900 - 36
  // = 2064, nearly six times as many. A factor of 4 leaves room for details of the drawing.
  EXPECT_GT(wide, 4 * thin);

  const QImage plain = Plot({});
  // Solid lines cover more of the window than dotted ones.
  EXPECT_GT(CountPixels(Plot({"--grid-style", "solid"}), GridGrey), CountPixels(plain, GridGrey));
  // Names and numbers must give the same picture to the pixel: 0 is solid, 3 is dash-dot.
  EXPECT_EQ(Plot({"--grid-style", "0"}), Plot({"--grid-style", "solid"}));
  EXPECT_EQ(Plot({"--grid-style", "dash-dot"}), Plot({"--grid-style", "3"}));
  EXPECT_GT(CountPixels(Plot({"--grid-width", "3"}), GridGrey), CountPixels(plain, GridGrey));
}

TEST(CliPlotAppearance, ABadValueIsAUsageErrorNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    std::string option;
  };
  // The values sit just outside what is taken: five or seven hex digits, a missing #, style 4
  // after the last number 3, a name in the wrong case, widths 0 and 7 around 1 to 6, a fraction.
  // The last case gives no value at all, and its message is searched for the name without dashes.
  const Case cases[] = {
      {{"--background", "#00000"}, "--background"},   {{"--background", "000000"}, "--background"},
      {{"--background", "red"}, "--background"},      {{"--axes-color", "#GG0000"}, "--axes-color"},
      {{"--grid-color", "#0000000"}, "--grid-color"}, {{"--values-color", ""}, "--values-color"},
      {{"--grid-style", "wavy"}, "--grid-style"},     {{"--grid-style", "4"}, "--grid-style"},
      {{"--grid-style", "Dot"}, "--grid-style"},      {{"--axes-width", "0"}, "--axes-width"},
      {{"--axes-width", "7"}, "--axes-width"},        {{"--grid-width", "1.5"}, "--grid-width"},
      {{"--grid-width", "-1"}, "--grid-width"},       {{"--background"}, "background"},
  };
  const fs::path png = TestFile("bad.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    fs::remove(png);
    std::vector<std::string> args{"plot", "-o", png.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The option without a value must stay last: an "x" after it would be taken as its value.
    if (c.args.size() > 1) args.push_back("x");
    CliRun r = RunTool(args);
    EXPECT_EQ(r.Code, 64);
    EXPECT_NE(r.Err.find(c.option), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(png)) << "nothing is drawn";
  }
}

TEST(CliPlotAppearance, HelpNamesTheOptions) {
  CliRun r = RunTool({"plot", "--help"});
  EXPECT_EQ(r.Code, 0);
  for (const char* option : {"--background", "--axes-color", "--grid-color", "--values-color", "--grid-style",
                             "--axes-width", "--grid-width", "--no-axes", "--no-grid", "--no-values"}) {
    EXPECT_NE(r.Out.find(option), std::string::npos) << option;
  }
}

// ------------------------------------------------------------ render --var --

const fs::path Example = fs::path(CURVIX_FILE_TEST_DATA) / "example.cvx";  // 2.5*sin(x), a blue curve

// The topmost row holding a pixel of the curve's pure blue, or -1.
int TopOfCurve(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Rows are scanned from the top, so the first hit is the highest. Only unblended blue
      // counts, which is one reason the callers allow a row either way; a picture that is missing
      // gives -1 and fails them.
      if ((image.pixel(x, y) & 0xFFFFFF) == 0x0000FF) return y;
    }
  }
  return -1;
}

// Unlike Plot, this does not check the status, because some callers expect a refusal; they get the
// whole run through the pointer.
QImage Render(const std::string& file, const std::vector<std::string>& options, CliRun* run = nullptr) {
  const fs::path png = TestFile("render.png");
  fs::remove(png);
  std::vector<std::string> args{"render", file, "--size", "430x320", "-o", png.string()};
  args.insert(args.end(), options.begin(), options.end());
  CliRun r = RunTool(args);
  if (run != nullptr) *run = r;
  QImage image(QString::fromStdString(png.string()));
  fs::remove(png);
  return image;
}

TEST(CliRenderVariables, AnOverrideIsUsedWhenTheGraphsAreSampled) {
  // Origin at (215, 160), 40 pixels a unit: y = 2.5 is row 60, y = 3 row 40.
  const int own = TopOfCurve(Render(Example.string(), {}));
  EXPECT_NEAR(own, 60, 1);
  CliRun r;
  const int three = TopOfCurve(Render(Example.string(), {"--var", "a=3"}, &r));
  EXPECT_EQ(r.Code, 0) << r.Err;
  // The top must move up 20 rows from the file's own 2.5, which it would not if the curve's points
  // had been computed before the override was applied.
  EXPECT_NEAR(three, 40, 1);
}

TEST(CliRenderVariables, AnOverrideMayAddAVariableTheFileLacks) {
  const fs::path file = TestFile("b.cvx");
  {
    // Binary mode keeps the line ends as written, and the inner block closes the stream, so the
    // text is in the file before Render starts the tool.
    std::ofstream out(file, std::ios::binary);
    // The file gives b no value, so it can come only from --var. #FF0000 is blue here, the colour
    // TopOfCurve looks for, while the same text given to plot's options is red. The range of -3.5
    // to 3.5 includes the peak at pi/2.
    out << "<Graph>\r\n\t<Function>b*sin(x)</Function>\r\n\t<Min>-3.5</Min>\r\n\t<Max>3.5</Max>\r\n"
           "\t<Color>#FF0000</Color>\r\n</Graph>\r\n";
  }
  CliRun r;
  // No function uses c; an override without a use must not be an error.
  const QImage withB = Render(file.string(), {"--var", "b=2", "--var", "c=1"}, &r);
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_NEAR(TopOfCurve(withB), 80, 1);  // y = 2
  fs::remove(file);
}

TEST(CliRenderVariables, ABadOverrideIsRefusedBeforeTheFileIsRead) {
  // No value, a value that is no number, a name starting with a digit, and a second equals sign.
  // The status is 1, not the 64 of a bad appearance option.
  for (const std::string bad : {"a", "a=x", "1a=2", "a=1=2"}) {
    SCOPED_TRACE(bad);
    CliRun r;
    const QImage image = Render(Example.string(), {"--var", bad}, &r);
    EXPECT_EQ(r.Code, 1);
    EXPECT_FALSE(r.Err.empty());
    EXPECT_TRUE(image.isNull()) << "nothing is drawn";
  }
  CliRun twice;
  // Each override is well formed by itself; it is the repeated name that is refused.
  Render(Example.string(), {"--var", "a=1", "--var", "a=2"}, &twice);
  EXPECT_EQ(twice.Code, 1);
}

}  // namespace
