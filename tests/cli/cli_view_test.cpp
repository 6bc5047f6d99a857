// curvix-cli render and plot: the view options (--fit, --center, --scale),
// plot's range and step for its graphs and the graphs' colours.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliRun.h"

using curvix::testsupport::CliRun;
using curvix::testsupport::RunTool;
namespace fs = std::filesystem;

namespace {

fs::path TestFile(const std::string& name) {
  return fs::temp_directory_path() /
         ("curvix_cli_view_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
          "_" + name);
}

// Runs the tool with "-o PICTURE" added; the picture it wrote (null when it
// wrote none).
QImage Draw(std::vector<std::string> args, CliRun* run = nullptr) {
  const fs::path png = TestFile("picture.png");
  fs::remove(png);
  args.insert(args.end(), {"-o", png.string()});
  const CliRun r = RunTool(args);
  if (run != nullptr) *run = r;
  QImage image(QString::fromStdString(png.string()));
  fs::remove(png);
  return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// A graph element of a document file. The file writes colours as the
// program's 0x00BBGGRR word: "#0000C0" is red.
std::string GraphTags(const std::string& function, const std::string& min, const std::string& max,
                      const std::string& bgr, const std::string& step = "0.05", bool visible = true) {
  return "<Graph>\r\n\t<Function>" + function + "</Function>\r\n\t<Min>" + min + "</Min>\r\n\t<Max>" + max +
         "</Max>\r\n\t<Precision>" + step + "</Precision>\r\n\t<Color>" + bgr + "</Color>\r\n\t<Visible>" +
         (visible ? "True" : "False") + "</Visible>\r\n</Graph>\r\n";
}

// Origin in pixels from the window's top left corner, and pixels a unit;
// green axes alone, no grid and no labels.
std::string DocumentTags(int originX, int originY, const std::string& graphs, int pixelsPerUnit = 40) {
  return "<DocumentScaling>" + std::to_string(pixelsPerUnit) + "</DocumentScaling>\r\n<OriginX>" +
         std::to_string(originX) +
         "</OriginX>\r\n<OriginY>" + std::to_string(originY) +
         "</OriginY>\r\n<Axes>\r\n\t<Visible>True</Visible>\r\n\t<Color>#00C000</Color>\r\n</Axes>\r\n"
         "<Grid>\r\n\t<Visible>False</Visible>\r\n</Grid>\r\n<Values>\r\n\t<Visible>False</Visible>\r\n"
         "</Values>\r\n" +
         graphs;
}

const QRgb Red = qRgb(0xC0, 0, 0);
const QRgb Green = qRgb(0, 0xC0, 0);
const QRgb Blue = qRgb(0, 0, 0xC0);

bool Is(QRgb pixel, QRgb color) { return (pixel & 0xFFFFFF) == (color & 0xFFFFFF); }

int CountPixels(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += Is(image.pixel(x, y), color);
  }
  return n;
}

// The smallest rectangle holding every pixel of the colour; empty without one.
QRect Box(const QImage& image, QRgb color) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (Is(image.pixel(x, y), color)) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

// The column and the row holding the most pixels of the colour: where the
// axes cross, or where a level line lies. (-1, -1) without any.
QPoint Fullest(const QImage& image, QRgb color) {
  QPoint best(-1, -1);
  int bestColumn = 0, bestRow = 0;
  for (int x = 0; x < image.width(); ++x) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) n += Is(image.pixel(x, y), color);
    if (n > bestColumn) best.setX(x), bestColumn = n;
  }
  for (int y = 0; y < image.height(); ++y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x) n += Is(image.pixel(x, y), color);
    if (n > bestRow) best.setY(y), bestRow = n;
  }
  return best;
}

// Every graph's curve is whole in the picture, clear of its edges, and
// together they fill it in one direction and sit in its middle.
void ExpectFitted(const QImage& image, const std::vector<QRgb>& graphs) {
  ASSERT_FALSE(image.isNull());
  QRect all;
  for (const QRgb color : graphs) {
    SCOPED_TRACE(testing::Message() << "graph colour " << std::hex << (color & 0xFFFFFF));
    const QRect box = Box(image, color);
    ASSERT_FALSE(box.isEmpty()) << "the graph is drawn";
    EXPECT_GE(box.left(), 8);
    EXPECT_GE(box.top(), 8);
    EXPECT_LE(box.right(), image.width() - 9);
    EXPECT_LE(box.bottom(), image.height() - 9);
    all |= box;
  }
  EXPECT_TRUE(all.width() >= 0.85 * image.width() || all.height() >= 0.85 * image.height())
      << all.width() << "x" << all.height() << " of " << image.width() << "x" << image.height();
  EXPECT_NEAR(all.center().x(), image.width() / 2, 3);
  EXPECT_NEAR(all.center().y(), image.height() / 2, 3);
}

// ------------------------------------------------------------------- --fit --

// Saved from a large window: the origin lies at (1200, 900) pixels, so the
// graphs (within six units, 240 pixels, of it) are all outside a 640x480
// picture of the saved view.
class CliFit : public testing::Test {
 protected:
  void SetUp() override {
    WriteText(file_, DocumentTags(1200, 900,
                                  GraphTags("x", "-3", "5", "#0000C0") + GraphTags("2-x^2/4", "-6", "2", "#C00000")));
  }
  void TearDown() override { fs::remove(file_); }
  const fs::path file_ = TestFile("big.cvx");
};

TEST_F(CliFit, RenderShowsEveryGraphOfADocumentSavedFromALargeWindow) {
  CliRun r;
  const QImage saved = Draw({"render", file_.string()}, &r);
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(CountPixels(saved, Red) + CountPixels(saved, Blue), 0) << "the saved view misses the graphs";

  // Fitted for the picture being drawn, whatever its size and shape.
  for (const std::vector<std::string>& size : {std::vector<std::string>{}, {"--size", "300x500"},
                                              {"--size", "900x200"}}) {
    SCOPED_TRACE(size.empty() ? "640x480" : size[1]);
    std::vector<std::string> args{"render", file_.string(), "--fit"};
    args.insert(args.end(), size.begin(), size.end());
    const QImage fitted = Draw(args, &r);
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    ExpectFitted(fitted, {Red, Blue});
  }
}

TEST_F(CliFit, WithoutAVisibleGraphTheSavedViewIsDrawnAndSaidSo) {
  WriteText(file_, DocumentTags(100, 80, GraphTags("x", "-3", "5", "#0000C0", "0.05", false)));
  CliRun r;
  const QImage image = Draw({"render", file_.string(), "--fit", "--size", "200x150"}, &r);
  EXPECT_EQ(r.Code, 0);
  EXPECT_NE(r.Err.find("--fit"), std::string::npos) << r.Err;
  EXPECT_EQ(Fullest(image, Green), QPoint(100, 80)) << "the axes cross where the file puts the origin";
}

TEST(CliPlotFit, ShowsEveryGraphOverItsRange) {
  CliRun r;
  const QImage image =
      Draw({"plot", "x^2-4@#c00000", "x/2@#0000C0", "--min", "-3", "--max", "2", "--fit", "--size", "400x300"},
           &r);
  EXPECT_EQ(r.Code, 0) << r.Err;
  ExpectFitted(image, {Red, Blue});
}

// ----------------------------------------------------- --center and --scale --

// Where the axes cross and the row of the level line y = 1 (red), in a
// 200x150 picture. The document's own view: origin at (60, 95) pixels, 20
// pixels (300 twips) a unit, so (2, 1) lies at the picture's centre.
TEST(CliCentre, PutsTheWorldPointAtThePictureCentreAtTheScale) {
  const fs::path file = TestFile("level.cvx");
  WriteText(file, DocumentTags(60, 95, GraphTags("1", "-100", "100", "#0000C0", "1"), 20));
  const std::vector<std::string> render{"render", file.string(), "--size", "200x150"};
  const std::vector<std::string> plot{"plot",         "--size",  "200x150",  "--no-grid", "--no-values",
                                      "--axes-color", "#00C000", "1@#C00000"};
  struct Case {
    std::vector<std::string> command, options;
    QPoint crossing;
    int levelRow;  // the crossing's row less the pixels of one unit; -1 above the picture
  };
  const Case cases[] = {
      {render, {}, {60, 95}, 75},
      {render, {"--center", "0,0"}, {100, 75}, 55},  // the document's scale kept
      {render, {"--center", "-1,-0.5"}, {120, 65}, 45},
      {render, {"--scale", "600"}, {20, 115}, 75},  // (2, 1) stays at the centre
      {render, {"--center", "-1,-0.5", "--scale", "600"}, {140, 55}, 15},
      {render, {"--scale=600", "--center=-1,-0.5"}, {140, 55}, 15},
      {plot, {}, {100, 75}, 35},
      {plot, {"--center", "1,-0.5"}, {60, 55}, 15},  // the default 600 twips a unit
      {plot, {"--scale", "150"}, {100, 75}, 65},     // the origin stays at the centre
      {plot, {"--center", "2,1", "--scale", "300"}, {60, 95}, 75},
      {plot, {"--center", "0.25,0", "--scale", "1200"}, {80, 75}, -1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.command;
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(testing::PrintToString(args));
    CliRun r;
    const QImage image = Draw(args, &r);
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(Fullest(image, Green), c.crossing);
    EXPECT_EQ(Fullest(image, Red).y(), c.levelRow);
  }
  fs::remove(file);
}

TEST(CliCentre, TakesTheEndsOfItsRanges) {
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--scale", "1"}, {"--scale", "150000"}, {"--center", "-10000,10000"},
        {"--center", "10000,-10000", "--scale", "150000"}, {"--center", "-0.0001,.5"}}) {
    SCOPED_TRACE(testing::PrintToString(options));
    std::vector<std::string> args{"plot", "--size", "100x100", "x"};
    args.insert(args.end(), options.begin(), options.end());
    CliRun r;
    EXPECT_FALSE(Draw(args, &r).isNull());
    EXPECT_EQ(r.Code, 0) << r.Err;
  }
}

// ---------------------------------------------------- plot's graph options --

TEST(CliPlotGraphs, MinAndMaxGiveEveryGraphItsRange) {
  // 640x480 at 40 pixels a unit, origin at (320, 240): x = -2 is column 240,
  // x = 3 column 440.
  CliRun r;
  const QImage image = Draw({"plot", "x@#C00000", "-x/2@#0000C0", "--min", "-2", "--max", "3"}, &r);
  ASSERT_EQ(r.Code, 0) << r.Err;
  for (const QRgb color : {Red, Blue}) {
    const QRect box = Box(image, color);
    EXPECT_NEAR(box.left(), 240, 1);
    EXPECT_NEAR(box.right(), 440, 1);
  }
  EXPECT_NEAR(Box(image, Red).top(), 240 - 120, 1);
  EXPECT_NEAR(Box(image, Red).bottom(), 240 + 80, 1);
}

TEST(CliPlotGraphs, StepIsTheSamplingStep) {
  // sin(pi*x) is 0 at every whole x: sampled a unit apart it is a flat line
  // on the x axis; at the default 0.05 a wave one unit (40 pixels) high.
  CliRun r;
  const QImage wave = Draw({"plot", "sin(pi*x)@#C00000", "--no-axes"}, &r);
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NEAR(Box(wave, Red).height(), 81, 2);
  const QImage flat = Draw({"plot", "sin(pi*x)@#C00000", "--no-axes", "--step", "1"}, &r);
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_LE(Box(flat, Red).height(), 2);
  EXPECT_NEAR(Box(flat, Red).center().y(), 240, 1);
  EXPECT_EQ(Box(flat, Red).width(), flat.width()) << "still -10 to 10, beyond the picture's edges";
}

TEST(CliPlotGraphs, ColoursGoToTheFunctionsInOrderAndAFunctionsOwnWins) {
  // The first function's own red wins over the first --color (green); the
  // second takes the second --color; the third keeps the new graph's blue.
  CliRun r;
  const QImage image = Draw({"plot", "--color", "#00C000", "x@#c00000", "--color", "#C0C000", "x+2", "x-2",
                             "--no-grid", "--no-values"},
                            &r);
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_GT(CountPixels(image, Red), 100);
  EXPECT_EQ(CountPixels(image, Green), 0);
  EXPECT_GT(CountPixels(image, qRgb(0xC0, 0xC0, 0)), 100);
  EXPECT_EQ(CountPixels(image, qRgb(0, 0xC0, 0xC0)), 0) << "web colours are red first";
  EXPECT_GT(CountPixels(image, qRgb(0, 0, 0xFF)), 100);

  // A function's own colour wins also where a --color is given for it.
  const QImage own = Draw({"plot", "x@#0000C0", "--color", "#C00000", "--no-grid", "--no-values"}, &r);
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_GT(CountPixels(own, Blue), 100);
  EXPECT_EQ(CountPixels(own, Red), 0);
}

// ------------------------------------------------------------------ errors --

TEST(CliViewErrors, ABadValueIsToldAndNothingIsDrawn) {
  const fs::path file = TestFile("doc.cvx");
  WriteText(file, DocumentTags(100, 75, GraphTags("x", "-3", "5", "#0000C0")));
  struct Case {
    std::vector<std::string> options;
    int code;
    std::string message;  // a part of what is printed
    bool renderToo;       // render takes these options as well
  };
  const Case cases[] = {
      {{"--scale", "0"}, 2, "--scale takes a whole number of twips per unit from 1 to 150000", true},
      {{"--scale", "150001"}, 2, "not 150001", true},
      {{"--scale", "1.5"}, 2, "--scale", true},
      {{"--scale", "-600"}, 2, "--scale", true},
      {{"--scale", ""}, 2, "--scale", true},
      {{"--scale", "99999999999"}, 2, "--scale", true},
      {{"--center", "1"}, 2, "--center takes X,Y", true},
      {{"--center", "1,2,3"}, 2, "--center takes X,Y", true},
      {{"--center", "a,b"}, 2, "not a,b", true},
      {{"--center", "1e3,0"}, 2, "no exponent", true},
      {{"--center", "1, 2"}, 2, "--center takes X,Y", true},
      {{"--center", ","}, 2, "--center takes X,Y", true},
      {{"--center", "10000.0001,0"}, 2, "between -10000 and 10000", true},
      {{"--center", "0,-20000"}, 2, "between -10000 and 10000", true},
      {{"--center", "99999999999999999999,0"}, 2, "--center", true},
      {{"--fit", "--center", "0,0"}, 64, "--fit", true},
      {{"--scale", "600", "--fit"}, 64, "without --center and --scale", true},
      {{"--min", "5", "--max", "5"}, 1, "Invalid Min or Max value. Max must be greater than Min.", false},
      {{"--min", "10"}, 1, "Invalid Min or Max value. Max must be greater than Min.", false},
      {{"--min", "2", "--max", "-2"}, 1, "Invalid Min or Max value. Max must be greater than Min.", false},
      {{"--min", "-10000.0001"}, 1, "Invalid Min value. Must be between -10000 and 10000.", false},
      {{"--max", "20000"}, 1, "Invalid Max value. Must be between -10000 and 10000.", false},
      {{"--step", "0"}, 1, "Invalid Precision value. Must be between 0 and 1.", false},
      {{"--step", "1.0001"}, 1, "Invalid Precision value. Must be between 0 and 1.", false},
      {{"--step", "-0.05"}, 1, "Invalid Precision value. Must be between 0 and 1.", false},
      {{"--min", "abc"}, 2, "--min takes a number", false},
      {{"--max", "1e2"}, 2, "--max takes a number", false},
      {{"--step", ".5."}, 2, "--step takes a number", false},
      {{"--color", "red"}, 64, "--color takes a colour #RRGGBB", false},
      {{"--color", "#C0000"}, 64, "--color", false},
      {{"--color", "#C00000", "--color", "#00C000"}, 64, "2 colours given with --color for 1 function", false},
  };
  for (const Case& c : cases) {
    for (const bool render : {false, true}) {
      if (render && !c.renderToo) continue;
      std::vector<std::string> args =
          render ? std::vector<std::string>{"render", file.string()} : std::vector<std::string>{"plot", "x"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      SCOPED_TRACE(testing::PrintToString(args));
      CliRun r;
      EXPECT_TRUE(Draw(args, &r).isNull()) << "nothing is drawn";
      EXPECT_EQ(r.Code, c.code);
      EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
      EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << "one line: " << r.Err;
    }
  }
  fs::remove(file);
}

TEST(CliViewErrors, ABadColourAfterAFunctionIsTold) {
  for (const std::string function : {"x@#12345", "x@#1234567", "x@#GG0000", "x@#", "sin(x)@#C00000@#"}) {
    SCOPED_TRACE(function);
    CliRun r;
    EXPECT_TRUE(Draw({"plot", "x+1", function}, &r).isNull());
    EXPECT_EQ(r.Code, 64);
    EXPECT_NE(r.Err.find("@#RRGGBB"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(function), std::string::npos) << "names the argument: " << r.Err;
  }
}

TEST(CliViewErrors, PlotTakesTheRangeEndsTheDialogTakes) {
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--min", "-10000", "--max", "10000", "--step", "1"},
        {"--min", "9999.9999", "--max", "10000", "--step", "0.0001"}, {"--step", "0.0001"}}) {
    SCOPED_TRACE(testing::PrintToString(options));
    std::vector<std::string> args{"plot", "--size", "100x100", "x"};
    args.insert(args.end(), options.begin(), options.end());
    CliRun r;
    EXPECT_FALSE(Draw(args, &r).isNull());
    EXPECT_EQ(r.Code, 0) << r.Err;
  }
}

TEST(CliViewHelp, TellsTheNewOptionsWithAnExample) {
  const CliRun render = RunTool({"render", "--help"});
  for (const char* text : {"--fit", "--center X,Y", "--scale N", "render big.cvx --fit -o out.png"}) {
    EXPECT_NE(render.Out.find(text), std::string::npos) << text;
  }
  const CliRun plot = RunTool({"plot", "--help"});
  for (const char* text : {"--fit", "--center X,Y", "--scale N", "--min A", "--max B", "--step S",
                           "--color #RRGGBB", "FUNCTION@#RRGGBB", "--min -20 --max 20 --fit -o p.png"}) {
    EXPECT_NE(plot.Out.find(text), std::string::npos) << text;
  }
}

}  // namespace
