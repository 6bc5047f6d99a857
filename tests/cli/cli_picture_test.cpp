// curvix-cli sample and plot.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <sstream>

#include "CliRun.h"
#include "PdfPictures.h"

using curvix::testsupport::CliRun;
using curvix::testsupport::RunTool;

namespace {

// Output is one line per sample: a status, x and the value, separated by tabs. From 0 in steps of
// 0.3 the last x is 0.9, since 1.2 would pass the maximum of 1.
TEST(CliSample, StepsExactlyAndStopsBeforeMax) {
  CliRun r = RunTool({"sample", "x^2", "--min", "0", "--max", "1", "--step", "0.3"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "0\t0\t0\n0\t0.3\t0.09\n0\t0.6\t0.36\n0\t0.9\t0.81\n");
}

// Here the steps land on the maximum, and 0.1 is sampled too. The middle x has to come out as
// exactly 0 for 1/x to fail; a tiny remainder would give a huge value with status 0.
TEST(CliSample, FailedSampleHasStatusOneAndZero) {
  CliRun r = RunTool({"sample", "1/x", "--min", "-0.1", "--max", "0.1", "--step", "0.1"});
  EXPECT_EQ(r.Out, "0\t-0.1\t-10\n1\t0\t0\n0\t0.1\t10\n");
}

TEST(CliSample, DefaultsGiveFourHundredAndOneSamples) {
  CliRun r = RunTool({"sample", "--var", "a=2", "a*x"});
  EXPECT_EQ(r.Code, 0);
  // 401 lines are 400 steps plus the starting point.
  EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 401);
  // The first nine characters are the whole first sample: x is -10, and a=2 makes the value -20.
  EXPECT_EQ(r.Out.substr(0, 9), "0\t-10\t-20");
}

TEST(CliSample, RefusalsAndBadNumbers) {
  EXPECT_EQ(RunTool({"sample", "sin(y)"}).Code, 1);
  // Exponent notation is not read as a number, and that exits with 2, unlike the refused function
  // above, which exits with 1.
  CliRun bad = RunTool({"sample", "x", "--step", "1e-3"});
  EXPECT_EQ(bad.Code, 2);
  EXPECT_EQ(bad.Err, "Type mismatch\n");
  // A step that never reaches the end is refused, not looped on.
  EXPECT_EQ(RunTool({"sample", "x", "--step", "0"}).Code, 1);
  EXPECT_EQ(RunTool({"sample", "x", "--step", "-1"}).Code, 1);
}

TEST(CliPlot, WritesPngOfTheAskedSize) {
  const std::string path = (std::filesystem::temp_directory_path() / "curvix_cli_plot.png").string();
  // A picture left by an earlier run would otherwise satisfy the checks below.
  std::filesystem::remove(path);
  CliRun r = RunTool({"plot", "--size", "200x150", "-o", path, "sin(x)", "x^2/4"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(200, 150));
  // The mask drops the alpha byte that pixel() returns above the colour.
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);  // the white background
}

// The PDF is one page the size of the picture at 96 DPI, and rendered back at
// 96 DPI it shows the PNG's picture.
TEST(CliPlot, WritesAOnePagePdfOfThePicture) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "curvix_cli_plot_pdf";
  // A failed ASSERT returns before the cleanup at the end, so leftovers are cleared here as well.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string pdf = (folder / "plot.pdf").string(), png = (folder / "plot.png").string();
  const std::vector<std::string> plot = {"plot", "--size", "200x150", "--background", "#FFFFC0",
                                         "sin(x)", "x^2/4"};
  auto with = [&plot](const std::string& out) {
    std::vector<std::string> args = plot;
    // Inserted right after the command word into a copy, so both runs differ only in the output
    // name, whose extension picks the format.
    args.insert(args.begin() + 1, {"-o", out});
    return args;
  };
  CliRun r = RunTool(with(pdf));
  ASSERT_EQ(r.Code, 0) << r.Err;
  ASSERT_EQ(RunTool(with(png)).Code, 0);
  const auto info = curvix::testsupport::ReadPdfInfo(QString::fromStdString(pdf));
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->Pages, 1);
  // A point is 1/72 inch: 200 * 72 / 96 = 150, and 150 * 72 / 96 = 112.5 for the height.
  EXPECT_NEAR(info->PagePoints.width(), 150.0, 0.5);  // 200 pixels at 96 DPI
  EXPECT_NEAR(info->PagePoints.height(), 112.5, 0.5);

  const QImage page = curvix::testsupport::RenderPdfPage(QString::fromStdString(pdf), 96);
  QImage expected = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(page.isNull());
  ASSERT_GE(page.width(), 200);
  ASSERT_GE(page.height(), 150);
  // The rendered page may be larger than the picture, so only its top left 200x150 is compared.
  const QImage drawn = page.copy(0, 0, 200, 150);
  EXPECT_LE(curvix::testsupport::LargestCellDifference(drawn, expected, 10), 32);
  // The measure does tell another picture: the same size without its curves.
  QImage plain = expected;
  // The same colour as --background above, so only what is drawn over it can differ.
  plain.fill(qRgb(0xFF, 0xFF, 0xC0));
  EXPECT_GT(curvix::testsupport::LargestCellDifference(drawn, plain, 10), 32);
  std::filesystem::remove_all(folder);
}

TEST(CliPlot, UsageAndOutputErrors) {
  EXPECT_EQ(RunTool({"plot", "sin(x)"}).Code, 64);  // no output
  // This is a width of 0 and a height of 10, not a hexadecimal number.
  EXPECT_EQ(RunTool({"plot", "--size", "0x10", "-o", "/tmp/a.png", "x"}).Code, 64);
  EXPECT_EQ(RunTool({"plot", "--size", "abc", "-o", "/tmp/a.png", "x"}).Code, 64);
  CliRun ext = RunTool({"plot", "-o", "/tmp/curvix_plot.bmp", "x"});
  EXPECT_EQ(ext.Code, 1);
  EXPECT_NE(ext.Err.find("png"), std::string::npos);
  EXPECT_NE(ext.Err.find("pdf"), std::string::npos);
  // The command line itself is well formed, so a failure to write gives 1, not the usage code 64.
  CliRun dir = RunTool({"plot", "-o", "/nonexistent-folder/a.png", "x"});
  EXPECT_EQ(dir.Code, 1);
  EXPECT_EQ(RunTool({"plot", "-o", "/tmp/a.png", "2*-3"}).Err, "Expression expected: *\n");
}

}  // namespace
