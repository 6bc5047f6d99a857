// curvix-cli render, check and convert on document files.
#include <gtest/gtest.h>

#include <QImage>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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
      "The file is too large to be a Curvix document: a document takes at most 16 MB.\n" + big + "\n";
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
  d.AppendVariable("a", curvix::ParseFixed("2.5"));
  curvix::GraphProperties g = curvix::DocumentModel::NewGraphProperties();
  g.Function = "a*sin(x)";
  g.Min = curvix::ParseFixed("-3.5");
  g.Max = curvix::ParseFixed("3.5");
  ASSERT_EQ(d.AppendGraph(g), 1);
  ASSERT_FALSE(d.GraphsBuild(1));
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

// ------------------------------------------------------------ cut short --

// A file that ended inside its last variable: check names it and fails; convert
// and render write nothing (convert used to write a = 0 for 2.5).
TEST_F(CliDocument, AFileCutShortIsNamedAndNeitherConvertedNorRendered) {
  const std::string example = Bytes(Example);
  const std::string cut = Write("cut.cvx", example.substr(0, example.find("<Value>")));
  const std::string warning = "The file " + cut +
                              " ended before its last tag closed: it may have been cut short, and "
                              "what stood after the end is missing. Check the document before you "
                              "save it.\n";
  CliRun check = RunTool({"check", cut});
  EXPECT_EQ(check.Code, 1);
  EXPECT_EQ(check.Out, warning);
  EXPECT_EQ(check.Err, "");

  const fs::path copy = folder_ / "copy.cvx";
  CliRun convert = RunTool({"convert", cut, copy.string()});
  EXPECT_EQ(convert.Code, 1);
  EXPECT_EQ(convert.Err, warning);
  EXPECT_FALSE(fs::exists(copy));

  const fs::path png = folder_ / "cut.png";
  CliRun render = RunTool({"render", cut, "-o", png.string()});
  EXPECT_EQ(render.Code, 1);
  EXPECT_EQ(render.Err, warning);
  EXPECT_FALSE(fs::exists(png));

  // Cut in the line break after the last end tag: nothing is missing.
  const std::string whole = Write("whole.cvx", example.substr(0, example.size() - 1));
  CliRun fine = RunTool({"check", whole});
  EXPECT_EQ(fine.Code, 0);
  EXPECT_EQ(fine.Out, "");
}

// ------------------------------------------------------------ samples --

// A graph of 200,000,001 samples is legal, and a document of a few hundred
// bytes may hold 32 of them. convert takes no samples; check and render stop
// at the limit, naming the graph and the limit that would take them all.
TEST_F(CliDocument, CheckAndRenderStopAtTheSampleLimitNamingTheGraph) {
  const std::string file =
      Write("huge.cvx", "<Graph>\r\n\t<Function>x</Function>\r\n</Graph>\r\n"
                        "<Graph>\r\n\t<Function>sin(x)</Function>\r\n\t<Description>fine</Description>\r\n"
                        "\t<Min>-10000</Min>\r\n\t<Max>10000</Max>\r\n\t<Precision>0.0001</Precision>\r\n"
                        "</Graph>\r\n");
  const std::string expected =
      "Graph 2, sin(x) [fine], was not sampled: its 200000001 samples would take the document past "
      "the limit of 10000000 samples.\n"
      "The graphs of " + file + " take 200000402 samples in all; --sample-limit 200000402 lets every "
      "one be sampled.\n";
  CliRun check = RunTool({"check", file});
  EXPECT_EQ(check.Code, 1);
  EXPECT_EQ(check.Out, expected);

  const fs::path png = folder_ / "huge.png";
  CliRun render = RunTool({"render", file, "-o", png.string()});
  EXPECT_EQ(render.Code, 1);
  EXPECT_EQ(render.Err, expected);
  EXPECT_FALSE(fs::exists(png));

  // A lower limit counts the whole document: the small graph is over it too.
  CliRun low = RunTool({"check", "--sample-limit", "400", file});
  EXPECT_EQ(low.Code, 1);
  EXPECT_EQ(low.Out.rfind("Graph 1, x, was not sampled: its 401 samples would take the document past the "
                          "limit of 400 samples.\nGraph 2, sin(x) [fine], ",
                          0),
            0u)
      << low.Out;

  for (const char* bad : {"0", "-5", "ten", "", "99999999999999999999"}) {
    CliRun refused = RunTool({"check", "--sample-limit", bad, file});
    EXPECT_EQ(refused.Code, 2) << bad;
    EXPECT_EQ(refused.Out, "") << bad;
    EXPECT_EQ(refused.Err, std::string("curvix-cli: --sample-limit takes a whole number of samples, "
                                       "at least 1, not ") + bad + "\n");
  }
}

TEST_F(CliDocument, RaisingTheSampleLimitSamplesALargeGraph) {
  // 2,000,001 samples: over the limit given first, under the one it names.
  const std::string file = Write("large.cvx", "<Graph>\r\n\t<Function>x</Function>\r\n\t<Min>-1000</Min>\r\n"
                                              "\t<Max>1000</Max>\r\n\t<Precision>0.001</Precision>\r\n</Graph>\r\n");
  CliRun over = RunTool({"check", "--sample-limit", "2000000", file});
  EXPECT_EQ(over.Code, 1);
  EXPECT_NE(over.Out.find("--sample-limit 2000001 lets every one be sampled."), std::string::npos) << over.Out;
  CliRun raised = RunTool({"check", "--sample-limit=2000001", file});
  EXPECT_EQ(raised.Code, 0) << raised.Out;
  EXPECT_EQ(raised.Out, "");
  CliRun drawn = RunTool({"render", file, "--sample-limit", "2000001", "-o", (folder_ / "large.png").string()});
  EXPECT_EQ(drawn.Code, 0) << drawn.Err;
  EXPECT_TRUE(fs::exists(folder_ / "large.png"));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

// Run as a shell runs it, with its address space bounded to 1 GB: one graph's
// samples (1.7 GB) could not even be had, so a convert that sampled would
// fail with "Out of memory", quickly and without taking the machine's memory.
TEST_F(CliDocument, ConvertTakesNoSamplesOfThirtyTwoHugeGraphs) {
  if (AddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory does not fit a bounded address space";
  // The example's graph, made huge, 32 times before it: as Save writes it, so
  // convert gives every byte back but the 33rd graph's.
  const std::string example = Bytes(Example);
  const size_t first = example.find("<Graph>");
  const size_t end = example.find("</Graph>\r\n") + 10;
  std::string graphs;
  for (int i = 0; i < 32; ++i) {
    std::string g = example.substr(first, end - first);
    auto replace = [&g](const std::string& from, const std::string& to) {
      g.replace(g.find(from), from.size(), to);
    };
    replace("a*sin(x)", "sin(x)");
    replace("<Description />", "<Description>g" + std::to_string(i) + "</Description>");
    replace("<Min>-3.5</Min>", "<Min>-10000</Min>");
    replace("<Max>3.5</Max>", "<Max>10000</Max>");
    replace("<Precision>0.05</Precision>", "<Precision>0.0001</Precision>");
    graphs += g;
  }
  const std::string text = example.substr(0, first) + graphs + example.substr(first);
  const std::string file = Write("huge.cvx", text);
  const fs::path copy = folder_ / "copy.cvx";
  const std::string command = "ulimit -v 1048576 && exec '" + std::string(CURVIX_CLI_PROGRAM) +
                              "' convert '" + file + "' '" + copy.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string said;
  char chunk[4096];
  for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) said.append(chunk, got);
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << said;
  EXPECT_EQ(said, "");
  // Compared whole, not printed: the texts are 14 KB each.
  EXPECT_TRUE(Bytes(copy) == example.substr(0, first) + graphs + example.substr(end))
      << "every graph but the 33rd, left out as Open leaves it out";
}

}  // namespace
