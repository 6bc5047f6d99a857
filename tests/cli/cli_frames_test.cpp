// curvix-cli render and plot --frames VAR=FROM:TO:STEP: one picture per value
// of a variable, named after -o with the frame's number.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "CliRun.h"
#include "FrameSeries.h"

using curvix::testsupport::CliRun;
using curvix::testsupport::RunTool;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A folder of the test's own, empty at the start and removed at the end.
class CliFrames : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("curvix_cli_frames_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The names of the files in the folder, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The picture file one run of args with "-o name" writes, then removed.
  std::string Single(const std::vector<std::string>& args, const std::string& name = "single.png") {
    const fs::path file = folder_ / name;
    const CliRun r = RunTool(Join(args, {"-o", file.string()}));
    EXPECT_EQ(r.Code, 0) << r.Err;
    std::string bytes = Bytes(file);
    fs::remove(file);
    return bytes;
  }

  fs::path folder_;
};

// A horizontal line at y = a, 40 pixels a unit: a value 0.1 off moves it by
// four pixels.
const std::vector<std::string> LevelPlot{"plot", "a@#C00000", "--size", "60x320", "--no-grid", "--no-values"};

// ------------------------------------------------------------------ values --

TEST_F(CliFrames, PlotWritesOneNumberedPictureOfEachValue) {
  struct Case {
    std::string frames, output;
    std::vector<std::string> values;  // what --var a= gives each frame's picture
  };
  const Case cases[] = {
      {"a=0:1:0.25", "out.png", {"0", "0.25", "0.5", "0.75", "1"}},
      {"a=1:-1:-0.5", "down.png", {"1", "0.5", "0", "-0.5", "-1"}},
      {"a=0:1:0.3", "off.png", {"0", "0.3", "0.6", "0.9"}},  // TO is not on the grid
      {"a=2.5:2.5:0.1", "one.png", {"2.5"}},
      {"a=-2:-2:-7", "one.png", {"-2"}},
      // Three steps of a tenth land on TO exactly (in binary fractions 0.3 / 0.1
      // is just under 3): it is drawn.
      {"a=0:0.3:0.1", "tenths.png", {"0", "0.1", "0.2", "0.3"}},
      {"A=0.2:0:-0.1", "upper.svg", {"0.2", "0.1", "0"}},  // the name as --var takes it
      {"a=0:0.5:0.5", "v.PDF", {"0", "0.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames + " -o " + c.output);
    const CliRun r = RunTool(Join(LevelPlot, {"--frames", c.frames, "-o", (folder_ / c.output).string()}));
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "");
    const std::string stem = c.output.substr(0, c.output.find('.')), extension = c.output.substr(c.output.find('.'));
    std::vector<std::string> expected;
    for (size_t k = 1; k <= c.values.size(); ++k) {
      std::ostringstream name;
      name << stem << "-" << std::string(4 - std::to_string(k).size(), '0') << k << extension;
      expected.push_back(name.str());
    }
    ASSERT_EQ(Files(), expected);
    // Each frame is the picture of its value. (A PDF holds the time it was
    // made: its frames are only seen to be PDFs.)
    for (size_t k = 0; k < c.values.size(); ++k) {
      SCOPED_TRACE(expected[k]);
      const std::string frame = Bytes(folder_ / expected[k]);
      if (extension == ".PDF") {
        EXPECT_EQ(frame.substr(0, 5), "%PDF-");
        continue;
      }
      EXPECT_EQ(frame, Single(Join(LevelPlot, {"--var", "a=" + c.values[k]}), "single" + extension))
          << "frame " << k + 1 << " is a = " << c.values[k];
    }
    for (const std::string& name : expected) fs::remove(folder_ / name);
  }
}

// The frames' pictures differ where the values do: the comparison above tells
// a wrong value.
TEST_F(CliFrames, NeighbouringValuesGiveOtherPictures) {
  EXPECT_NE(Single(Join(LevelPlot, {"--var", "a=0.9"})), Single(Join(LevelPlot, {"--var", "a=1"})));
}

// Where the series stops, as a user reads it off the number of files: the
// count is known before anything is drawn.
TEST(CliFrameCount, IsTheValuesThatDoNotPassTo) {
  struct Case {
    std::string frames;
    int64_t count;
  };
  const Case cases[] = {
      {"a=0:3:0.1", 31},
      {"a=0:0.3:0.1", 4},  // in binary fractions 0.3 / 0.1 is just under 3
      {"a=0:2.99:0.1", 30},
      {"a=3:0:-0.1", 31},
      {"a=-1:1:3", 1},
      {"a=5:5:0.0001", 1},
      {"a=0:-0.0003:-0.0001", 4},
      {"a=0:9.9999:0.0001", 100000},  // the most frames there may be
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    curvix::cli::ParsedArgs parsed;
    parsed.Values.emplace("frames", c.frames);
    std::optional<curvix::cli::FrameSeries> series;
    std::ostringstream err;
    ASSERT_EQ(curvix::cli::ReadFrames(parsed, series, err), 0) << err.str();
    ASSERT_TRUE(series.has_value());
    EXPECT_EQ(series->Count, c.count);
  }
  // One more than the most is refused.
  curvix::cli::ParsedArgs parsed;
  parsed.Values.emplace("frames", "a=0:10:0.0001");
  std::optional<curvix::cli::FrameSeries> series;
  std::ostringstream err;
  EXPECT_EQ(curvix::cli::ReadFrames(parsed, series, err), 2);
  EXPECT_EQ(err.str(), "curvix-cli: --frames a=0:10:0.0001 makes 100001 frames; at most 100000 are drawn: take a "
                       "larger STEP or a shorter range\n");
  EXPECT_FALSE(series.has_value());
}

TEST(CliFrameNames, NumberTheFramesBeforeTheExtensionInAsManyDigitsAsTheLastNeeds) {
  using curvix::cli::FrameFileName;
  EXPECT_EQ(FrameFileName("out.png", 1, 1), "out-0001.png");
  EXPECT_EQ(FrameFileName("out.png", 12, 9999), "out-0012.png");
  EXPECT_EQ(FrameFileName("out.png", 9999, 9999), "out-9999.png");
  EXPECT_EQ(FrameFileName("out.png", 3, 10000), "out-00003.png");
  EXPECT_EQ(FrameFileName("out.png", 10000, 10000), "out-10000.png");
  EXPECT_EQ(FrameFileName("out.png", 7, 100000), "out-000007.png");
  EXPECT_EQ(FrameFileName("frames.v2/a.b.SVG", 2, 40), "frames.v2/a.b-0002.SVG");
  EXPECT_EQ(FrameFileName("/tmp/x.pdf", 40, 40), "/tmp/x-0040.pdf");
}

// A document's variable takes each value in turn, as --var would give it; a
// variable the document does not have is added, so a graph that uses it
// compiles.
TEST_F(CliFrames, RenderDrawsTheDocumentAtEachValue) {
  const fs::path file = folder_ / "waves.cvx";
  const auto graph = [](const std::string& function, const std::string& bgr) {
    return "<Graph>\r\n\t<Function>" + function +
           "</Function>\r\n\t<Min>-5</Min>\r\n\t<Max>5</Max>\r\n\t<Precision>0.05</Precision>\r\n\t<Color>" + bgr +
           "</Color>\r\n\t<Visible>True</Visible>\r\n</Graph>\r\n";
  };
  WriteText(file, "<DocumentScaling>30</DocumentScaling>\r\n<OriginX>110</OriginX>\r\n<OriginY>90</OriginY>\r\n" +
                      graph("a*sin(x)+b", "#0000C0") + graph("cos(x)", "#00C000") +
                      "<Variable>\r\n\t<Name>a</Name>\r\n\t<Value>1</Value>\r\n</Variable>\r\n");
  const std::vector<std::string> render{"render", file.string(), "--size", "220x180", "--var", "b=0.5"};
  const fs::path out = folder_ / "frames" / "w.png";
  fs::create_directories(out.parent_path());

  CliRun r = RunTool(Join(render, {"--frames", "a=2:-1:-1.5", "-o", out.string()}));
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  ASSERT_EQ(Bytes(out.parent_path() / "w-0003.png").empty(), false);
  EXPECT_FALSE(fs::exists(out.parent_path() / "w-0004.png"));
  EXPECT_EQ(Bytes(out.parent_path() / "w-0001.png"), Single(Join(render, {"--var", "a=2"})));
  EXPECT_EQ(Bytes(out.parent_path() / "w-0003.png"), Single(Join(render, {"--var", "a=-1"})));

  // b is not the document's own: --frames adds it as --var does.
  const std::vector<std::string> plain{"render", file.string(), "--size", "220x180"};
  r = RunTool(Join(plain, {"--frames", "b=0:1:1", "-o", out.string()}));
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(Bytes(out.parent_path() / "w-0002.png"), Single(Join(plain, {"--var", "b=1"})));
}

// ------------------------------------------------------------------- view --

const QRgb Green = qRgb(0, 0xC0, 0);

// Where the green axes cross: the column and the row holding the most green.
QPoint Crossing(const QImage& image) {
  QPoint best(-1, -1);
  int bestColumn = 0, bestRow = 0;
  for (int x = 0; x < image.width(); ++x) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) n += (image.pixel(x, y) & 0xFFFFFF) == (Green & 0xFFFFFF);
    if (n > bestColumn) best.setX(x), bestColumn = n;
  }
  for (int y = 0; y < image.height(); ++y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (Green & 0xFFFFFF);
    if (n > bestRow) best.setY(y), bestRow = n;
  }
  return best;
}

QImage Picture(const fs::path& file) {
  return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

TEST_F(CliFrames, FitChoosesTheViewOnceForEveryFrame) {
  // A parabola that rises with a: fitted on its own, each value would move
  // the x axis.
  const std::vector<std::string> plot{"plot",      "x^2+a@#C00000", "--min",        "-2",      "--max", "2",
                                      "--no-grid", "--no-values",   "--axes-color", "#00C000", "--fit", "--size",
                                      "200x150"};
  const CliRun r = RunTool(Join(plot, {"--frames", "a=-3:1:2", "-o", (folder_ / "p.png").string()}));
  ASSERT_EQ(r.Code, 0) << r.Err;
  const QPoint first = Crossing(Picture(folder_ / "p-0001.png"));
  ASSERT_GE(first.y(), 0) << "the x axis is in the first frame";
  EXPECT_EQ(Crossing(Picture(folder_ / "p-0002.png")), first);
  EXPECT_EQ(Crossing(Picture(folder_ / "p-0003.png")), first);

  // The first frame is the fitted picture of the first value; the last one's
  // own fit lies elsewhere.
  EXPECT_EQ(Bytes(folder_ / "p-0001.png"), Single(Join(plot, {"--var", "a=-3"})));
  const fs::path last = folder_ / "last.png";
  ASSERT_EQ(RunTool(Join(plot, {"--var", "a=1", "-o", last.string()})).Code, 0);
  EXPECT_NE(Crossing(Picture(last)), first);
}

// ----------------------------------------------------------------- errors --

TEST_F(CliFrames, ABadSeriesIsToldAndNoFrameIsWritten) {
  const fs::path document = fs::temp_directory_path() / "curvix_cli_frames_errors.cvx";
  WriteText(document, "<Graph>\r\n\t<Function>a*x</Function>\r\n</Graph>\r\n");
  struct Case {
    std::vector<std::string> options;
    int code;
    std::string message;  // a part of what is printed
    std::string output = "";  // -o; f.png in the folder when empty
  };
  const std::string out = (folder_ / "f.png").string();
  const Case cases[] = {
      {{"--frames", "a=0:1"}, 2, "--frames takes VAR=FROM:TO:STEP (such as a=0:3:0.1), not a=0:1"},
      {{"--frames", "a"}, 2, "--frames takes VAR=FROM:TO:STEP"},
      {{"--frames", "a=0:1:0.5:2"}, 2, "not a=0:1:0.5:2"},
      {{"--frames", "a=0:1:"}, 2, "not an empty STEP in a=0:1:"},
      {{"--frames", "a=0:x:1"}, 2, "not x in a=0:x:1"},
      {{"--frames", "a=0:1e2:1"}, 2, "no exponent"},
      {{"--frames", "a=0,5:1:1"}, 2, "\".\" for decimals"},
      {{"--frames", "=0:1:1"}, 1, "Invalid Name value. Must begin with a letter."},
      {{"--frames", "a-b=0:1:1"}, 1, "Invalid Name value. Must consist only of letters or digits."},
      {{"--frames", "pi=0:1:1"}, 1, "Illegal Name value. Reserved identifier."},
      {{"--frames", "a=0:1:0"}, 2, "STEP must not be 0"},
      {{"--frames", "a=0:1:0.00004"}, 2, "STEP must not be 0"},  // 0 at four decimals
      {{"--frames", "a=0:1:-0.1"}, 2, "STEP must lead from FROM to TO"},
      {{"--frames", "a=1:0:0.1"}, 2, "STEP must lead from FROM to TO"},
      {{"--frames", "a=0:100:0.0001"}, 2, "makes 1000001 frames; at most 100000 are drawn"},
      {{"--frames", "a=-922337203685477:922337203685477:0.0001"}, 2, "makes 18446744073709540001 frames"},
      {{"--frames", "a=0:1:1", "--frames", "a=0:2:1"}, 64, "--frames is given once"},
      {{"--frames", "a=0:1:1", "--var", "A=3"}, 64, "--var A=3 and --frames a=0:1:1 both give a its value"},
      {{"--frames", "a=0:1:1", "--scale", "0"}, 2, "--scale takes"},
      {{"--frames", "a=0:1:1"}, 1, "f.bmp: the picture must be a .png, an .svg or a .pdf file",
       (folder_ / "f.bmp").string()},
      {{"--frames", "a=0:1:1"}, 1,
       "cannot write " + (folder_ / "none" / "f-0001.png").string() + ": there is no folder " +
           (folder_ / "none").string(),
       (folder_ / "none" / "f.png").string()},
      {{"--frames", "a=0:1:1"}, 1, document.string() + " is not a folder", document.string() + "/f.png"},
  };
  for (const Case& c : cases) {
    const std::string output = c.output.empty() ? out : c.output;
    for (const std::vector<std::string>& command : {std::vector<std::string>{"plot", "a*x", "-o", output},
                                                    {"render", document.string(), "-o", output}}) {
      const std::vector<std::string> args = Join(command, c.options);
      SCOPED_TRACE(testing::PrintToString(args));
      const CliRun r = RunTool(args);
      EXPECT_EQ(r.Code, c.code);
      EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
      EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << "one line: " << r.Err;
      EXPECT_EQ(Files(), std::vector<std::string>{});
    }
  }

  // A document that cannot be read or drawn gives no frame either.
  for (const std::string& text : {std::string("<Graph>\r\n\t<Function>a*x</Function>\r\n"),  // cut short
                                  std::string("<Graph>\r\n\t<Min>x</Min>\r\n</Graph>\r\n")}) {
    WriteText(document, text);
    const CliRun r = RunTool({"render", document.string(), "--frames", "a=0:1:1", "-o", out});
    EXPECT_EQ(r.Code, 1) << r.Err;
    EXPECT_FALSE(r.Err.empty());
    EXPECT_EQ(Files(), std::vector<std::string>{});
  }
  fs::remove(document);
  const CliRun missing = RunTool({"render", document.string(), "--frames", "a=0:1:1", "-o", out});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_EQ(Files(), std::vector<std::string>{});
}

// A frame that cannot be written stops the series there: the message names it
// and the frames before it stay.
TEST_F(CliFrames, AFrameThatCannotBeWrittenStopsTheSeries) {
  fs::create_directory(folder_ / "s-0003.png");  // a folder where the third frame goes
  const CliRun r =
      RunTool({"plot", "a*x", "--size", "40x30", "--frames", "a=1:5:1", "-o", (folder_ / "s.png").string()});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("curvix-cli: cannot write " + (folder_ / "s-0003.png").string() + ": "), std::string::npos)
      << r.Err;
  EXPECT_NE(r.Err.find("s-0001.png to " + (folder_ / "s-0002.png").string() + " were written"), std::string::npos)
      << r.Err;
  EXPECT_EQ(Files(), (std::vector<std::string>{"s-0001.png", "s-0002.png", "s-0003.png"}));
  EXPECT_TRUE(fs::is_directory(folder_ / "s-0003.png"));
}

TEST(CliFramesHelp, TellsTheOptionTheNamesTheLimitAndAVideo) {
  for (const char* command : {"plot", "render"}) {
    SCOPED_TRACE(command);
    const std::string help = RunTool({command, "--help"}).Out;
    for (const char* text : {"[--frames VAR=FROM:TO:STEP]", "-o out.png writes", "out-0001.png, out-0002.png",
                             "At most 100000 frames", "--fit fits the first frame", "ffmpeg -framerate 25 -i"}) {
      EXPECT_NE(help.find(text), std::string::npos) << text;
    }
  }
}

}  // namespace
