// curvix-cli render, check and convert on document files.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/stat.h>

#include "CliRun.h"
#include "PdfPictures.h"
#include "ImageOutput.h"
#include "PictureApp.h"
#include "expr/modEval.h"
#include "view/DocumentModel.h"

using curvix::testsupport::CliRun;
using curvix::testsupport::RunTool;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const fs::path Example = fs::path(CURVIX_FILE_TEST_DATA) / "example.cvx";

class CliDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("curvix_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = folder_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  fs::path folder_;
};

TEST_F(CliDocument, ConvertReproducesTheExampleExactly) {
  const std::string out = (folder_ / "copy.cvx").string();
  CliRun r = RunTool({"convert", Example.string(), out});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(Bytes(out), Bytes(Example));
}

TEST_F(CliDocument, ConvertNormalisesAndRefusesWhatDoesNotLoadWhole) {
  const std::string in = Write("loose.cvx", "<graph><FUNCTION>x</FUNCTION><min>-1</min></graph>\n"
                                            "<documentscaling>20</documentscaling>");
  const std::string out = (folder_ / "tidy.cvx").string();
  ASSERT_EQ(RunTool({"convert", in, out}).Code, 0);
  const std::string text = Bytes(out);
  EXPECT_EQ(text.substr(0, 39), "<DocumentScaling>20</DocumentScaling>\r\n");
  EXPECT_NE(text.find("<Graph>\r\n\t<Function>x</Function>\r\n\t<Description />\r\n\t<Min>-1</Min>"),
            std::string::npos);

  const std::string bad = Write("bad.cvx", "<Graph><Function>sin(y)</Function></Graph>");
  CliRun r = RunTool({"convert", bad, (folder_ / "none.cvx").string()});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "Unknown identifier: y\n");
  EXPECT_FALSE(fs::exists(folder_ / "none.cvx"));
}

// convert saves as File > Save does: the old file's mode stays, a link stays
// a link, a read-only file is refused and left as it was.
TEST_F(CliDocument, ConvertReplacesTheOutputAsTheWindowSaves) {
  const fs::path out = folder_ / "kept.cvx";
  std::ofstream(out) << "old";
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("kept.cvx", folder_ / "link.cvx");
  CliRun r = RunTool({"convert", Example.string(), (folder_ / "link.cvx").string()});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.cvx"));
  EXPECT_EQ(Bytes(out), Bytes(Example));
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  fs::permissions(out, fs::perms::owner_read);
  std::ofstream(out, std::ios::trunc) << "old";
  CliRun refused = RunTool({"convert", Example.string(), out.string()});
  EXPECT_EQ(refused.Code, 1);
  EXPECT_EQ(refused.Err, "curvix-cli: cannot write " + out.string() + ": Path/File access error\n" +
                            out.string() + "\n" + std::strerror(EACCES) + "\n");
  EXPECT_EQ(Bytes(out), "old");
}

// A file far larger than any document is refused unread, by check and render alike.
TEST_F(CliDocument, FileOverSixteenMegabytesIsRefusedUnread) {
  const std::string big = Write("big.cvx", "<Graph><Function>x</Function></Graph>");
  fs::resize_file(big, uint64_t{6} << 30);  // sparse: nothing is written
  const std::string message =
      "The file is too large to be a Curvix document: a document takes at most 16 MB.\n";
  CliRun check = RunTool({"check", big});
  EXPECT_EQ(check.Code, 1);
  EXPECT_EQ(check.Out, message);
  CliRun render = RunTool({"render", big, "-o", (folder_ / "big.png").string()});
  EXPECT_EQ(render.Code, 1);
  EXPECT_EQ(render.Err, message);
  EXPECT_FALSE(fs::exists(folder_ / "big.png"));
}

struct CheckCase {
  const char* Name;
  std::string File;  // written as check.cvx
  int Code;
  const char* Out;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.Name; }

class CliCheck : public CliDocument, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CliCheck, PrintsWhatOpenWouldShow) {
  const std::string path = Write("check.cvx", GetParam().File);
  CliRun r = RunTool({"check", path});
  EXPECT_EQ(r.Code, GetParam().Code);
  EXPECT_EQ(r.Out, GetParam().Out);
  EXPECT_EQ(r.Err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, CliCheck,
    ::testing::Values(
        CheckCase{"Whole", "<Graph><Function>x</Function></Graph>", 0, ""},
        CheckCase{"Empty", "", 0, ""},
        CheckCase{"NotClosed", "<Graph><Min>1", 1, "The 'min' tag was not closed.\n"},
        CheckCase{"Mismatch", "<Axes></Grid>", 1,
                  "End tag 'grid' does not match the start tag 'axes'.\n"},
        CheckCase{"TooDeep", "<a><b><c><d>", 1, "Internal error: Max tag stack depth\n"},
        CheckCase{"MalformedValue", "<Graph><Min>1e3</Min></Graph>", 1, "Type mismatch\n"},
        CheckCase{"OverflowingScale", "<DocumentScaling>999999999</DocumentScaling>", 1, "Overflow\n"},
        // Out of the dialogs' ranges: read as the nearest allowed value, no message.
        CheckCase{"HugePointSize", "<Graph><Function>x</Function><DrawPoints>True</DrawPoints>"
                                   "<PointsSize>2147483647</PointsSize></Graph>", 0, ""},
        CheckCase{"ValueLongerThanAnyField",
                  "<Graph><Function>x</Function><Description>" + std::string(70000, 'd') +
                      "</Description></Graph>", 1, "A text in the file is longer than 65536 characters.\n"},
        CheckCase{"FunctionsThatDoNotCompile",
                  "<Graph><Function>sin(y)</Function></Graph><Graph><Function>x+</Function></Graph>"
                  "<Graph><Function>x</Function></Graph>",
                  1, "Unknown identifier: y\nExpression expected: +\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CliDocument, CheckReportsMissingFilesAndOtherKinds) {
  CliRun missing = RunTool({"check", (folder_ / "absent.cvx").string()});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_EQ(missing.Out,
            "File not found: " + (folder_ / "absent.cvx").string() + "\n" + std::strerror(ENOENT) + "\n");
  const std::string picture = Write("plot.PNG", "x");
  CliRun other = RunTool({"check", picture});
  EXPECT_EQ(other.Code, 1);
  EXPECT_EQ(other.Out, "Unknown file format: " + picture + "\n");
  EXPECT_EQ(RunTool({"check", Write("Upper.CVX", "")}).Code, 0);
}

// What is there but is no document says what it is: a folder is not found,
// a device is no document, a pipe named like one is refused unread (reading
// it would wait for a writer for ever).
TEST_F(CliDocument, CheckNamesThePathAndTheReasonForWhatIsNoDocument) {
  fs::create_directory(folder_ / "folder.cvx");
  const std::string pipe = (folder_ / "pipe.cvx").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = (folder_ / "folder.cvx").string();
  const struct {
    std::string path;
    std::string out;
  } rows[] = {
      {folder, "File not found: " + folder + "\n" + std::strerror(EISDIR) + "\n"},
      {"/dev/zero", "Unknown file format: /dev/zero\n"},
      {pipe, "Path/File access error\n" + pipe + "\nNot a regular file\n"},
      {(folder_ / "x.cvx/y.cvx").string(),
       "File not found: " + (folder_ / "x.cvx/y.cvx").string() + "\n" + std::strerror(ENOENT) + "\n"},
  };
  for (const auto& row : rows) {
    CliRun r = RunTool({"check", row.path});
    EXPECT_EQ(r.Code, 1) << row.path;
    EXPECT_EQ(r.Out, row.out);
  }
}

// Names that are not UTF-8 reach the file system as they were typed: convert
// writes exactly the name given, two such names stay two files, and the
// messages give the bytes back.
TEST_F(CliDocument, NamesThatAreNotUtf8AreKeptByteForByte) {
  const std::string first = (folder_ / "lat\xe9\xff.cvx").string();
  const std::string second = (folder_ / "lat\xe9\xfe.cvx").string();
  ASSERT_EQ(RunTool({"convert", Example.string(), first}).Code, 0);
  CliRun r = RunTool({"convert", first, second});
  ASSERT_EQ(r.Code, 0) << r.Err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"lat\xe9\xfe.cvx", "lat\xe9\xff.cvx"}));
  EXPECT_EQ(Bytes(second), Bytes(Example));

  const std::string png = (folder_ / "bild\xfc.png").string();
  ASSERT_EQ(RunTool({"render", second, "-o", png}).Code, 0);
  EXPECT_TRUE(fs::is_regular_file(png));

  const std::string missing = (folder_ / "fehlt\xe4.cvx").string();
  EXPECT_EQ(RunTool({"check", missing}).Out, "File not found: " + missing + "\n" + std::strerror(ENOENT) + "\n");
}

// The picture is the window's: the same document built by hand and drawn on a
// window of the same size gives the same pixels.
TEST_F(CliDocument, RenderDrawsTheDocumentAsItsWindowWould) {
  const std::string png = (folder_ / "example.png").string();
  CliRun r = RunTool({"render", Example.string(), "--size", "430x320", "-o", png});
  ASSERT_EQ(r.Code, 0) << r.Err;
  QImage drawn(QString::fromStdString(png));
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn.size(), QSize(430, 320));

  curvix::cli::PictureApp app;
  curvix::DocumentModel d;
  d.SetDocumentDefaults(430 * 15.0, 320 * 15.0);  // origin (3225, 2400), scale 600
  d.Variables.Add("a", curvix::ParseFixed("2.5"));
  curvix::clsGraph& g = d.GraphsAdd();
  g.Expression.Expression = "a*sin(x)";
  g.Min = curvix::ParseFixed("-3.5");
  g.Max = curvix::ParseFixed("3.5");
  ASSERT_FALSE(g.Expression.Build());
  ASSERT_TRUE(d.GraphsEval(1));
  const QImage expected = curvix::RenderDocument(d, QSize(430, 320));
  EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
  bool blue = false;  // the curve: 0xFF0000 is pure blue (0x00BBGGRR)
  for (int y = 0; y < drawn.height() && !blue; ++y) {
    for (int x = 0; x < drawn.width() && !blue; ++x) blue = drawn.pixel(x, y) == qRgb(0, 0, 255);
  }
  EXPECT_TRUE(blue);

  const std::string svg = (folder_ / "example.svg").string();
  ASSERT_EQ(RunTool({"render", Example.string(), "-o", svg}).Code, 0);
  EXPECT_NE(Bytes(svg).find("<svg"), std::string::npos);
}

// A .pdf name gives one page of the picture's size; a file that cannot be
// replaced keeps its old bytes, and no temporary file is left beside it.
TEST_F(CliDocument, RenderWritesPdfAndKeepsAFileItCannotReplace) {
  const std::string pdf = (folder_ / "example.PDF").string();
  CliRun r = RunTool({"render", Example.string(), "--size", "400x300", "-o", pdf});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(Bytes(pdf).substr(0, 5), "%PDF-");
  const auto info = curvix::testsupport::ReadPdfInfo(QString::fromStdString(pdf));
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->Pages, 1);
  EXPECT_EQ(info->PagePoints, QSizeF(300, 225));

  const std::string locked = Write("locked.pdf", "old bytes");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  CliRun refused = RunTool({"render", Example.string(), "-o", locked});
  EXPECT_EQ(refused.Code, 1);
  EXPECT_EQ(refused.Err, "curvix-cli: cannot write " + locked + ": Path/File access error\n" + locked + "\n" +
                            std::strerror(EACCES) + "\n");
  EXPECT_EQ(Bytes(locked), "old bytes");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(CliDocument, RenderRefusesAFileThatCannotBeRead) {
  const std::string bad = Write("bad.cvx", "<Graph><Min>1");
  CliRun r = RunTool({"render", bad, "-o", (folder_ / "x.png").string()});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "The 'min' tag was not closed.\n");
  EXPECT_FALSE(fs::exists(folder_ / "x.png"));
  EXPECT_EQ(RunTool({"render", bad}).Code, 64);
}

}  // namespace
