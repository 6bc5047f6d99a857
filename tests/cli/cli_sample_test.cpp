// curvix-cli sample's three formats against what a document holds after
// sampling the same graph, across block boundaries, on any number of worker
// threads, and its failed writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "CliArgs.h"
#include "CliRun.h"
#include "SampleStream.h"
#include "expr/modEval.h"
#include "view/DocumentModel.h"

using namespace curvix;
using curvix::cli::SampleBlock;
using curvix::cli::SampleFormat;
using curvix::testsupport::CliRun;
using curvix::testsupport::RunTool;

namespace {

struct Range {
  const char* Name;
  const char* Function;
  std::string Min, Max, Step;
};

// The lines a document's graph gives: sampled into its store by GraphsEval,
// read back sample by sample and formatted with FormatFixed.
std::string DocumentLines(const Range& r, char separator) {
  DocumentModel document;
  // The function as the program takes a typed one; the graph compiles the
  // text that gives.
  clsExpression typed;
  typed.Variables = &document.Variables();
  std::ostringstream refused;
  EXPECT_TRUE(cli::CompileFunction(r.Function, false, typed, refused)) << refused.str();
  GraphProperties values = DocumentModel::NewGraphProperties();
  values.Function = typed.Expression;
  values.Min = ParseFixed(r.Min);
  values.Max = ParseFixed(r.Max);
  values.Precision = ParseFixed(r.Step);
  EXPECT_EQ(document.AppendGraph(values), 1);
  EXPECT_TRUE(document.GraphsEval(1));
  const clsGraph& graph = document.Graphs().Item(1);
  std::string lines;
  for (int64_t j = 1; j <= graph.ValuesCount; ++j) {
    FixedDecimal x, y;
    int32_t status;
    document.GraphsTraceXY(1, j, x, y, status);
    lines += FormatLong(status) + separator + FormatFixed(x) + separator + FormatFixed(y) + '\n';
  }
  return lines;
}

CliRun Sample(const Range& r, const char* format) {
  return RunTool(
      {"sample", r.Function, "--min", r.Min, "--max", r.Max, "--step", r.Step, "--format", format});
}

int64_t ReadLittleEndian(const unsigned char* at) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | at[i];
  return static_cast<int64_t>(bits);
}

// Binary records turned back into tab-separated lines; a failure when the
// bytes are not whole records or a status byte is neither 0 nor 1.
std::string BinaryAsLines(const std::string& bytes) {
  EXPECT_EQ(bytes.size() % cli::BinaryRecordSize, 0u);
  std::string lines;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t at = 0; at + cli::BinaryRecordSize <= bytes.size(); at += cli::BinaryRecordSize) {
    EXPECT_LE(p[at], 1) << "record " << at / cli::BinaryRecordSize;
    lines += std::to_string(p[at]) + '\t' +
             FormatFixed(FixedDecimal::FromRaw(ReadLittleEndian(p + at + 1))) + '\t' +
             FormatFixed(FixedDecimal::FromRaw(ReadLittleEndian(p + at + 9))) + '\n';
  }
  return lines;
}

void PrintTo(const Range& r, std::ostream* os) { *os << r.Name; }

// Equal texts, or where they first part: the line number and both lines (a
// full diff of megabytes of samples would take minutes).
testing::AssertionResult SameLines(const std::string& actual, const std::string& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const size_t lineStart = actual.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
  const auto lineAt = [from](const std::string& text) {
    return from >= text.size() ? std::string("(end)")
                               : text.substr(from, text.find('\n', from) - from);
  };
  return testing::AssertionFailure()
         << "line "
         << std::count(actual.begin(), actual.begin() + static_cast<long>(from), '\n') + 1
         << " differs (" << actual.size() << " bytes, expected " << expected.size()
         << "):\n  got      " << lineAt(actual) << "\n  expected " << lineAt(expected);
}

std::string Whole(int64_t n) { return std::to_string(n); }

const Range kRanges[] = {
    {"SqrFailsLeftOfZero", "sqr(x)", "-2", "2", "0.0007"},
    {"FactorialFailsOffTheWholeNumbersAndOverflows", "x!", "-3", "25", "0.05"},
    {"ReciprocalFailsAtZero", "1/x", "-1", "1", "0.0001"},
    {"MinAboveMaxGivesNothing", "x", "1", "0", "0.1"},
    {"OneSample", "x^2", "-3.5", "-3.5", "1"},
    {"LastStepWouldOverflowTheTop", "x-922337203685000", "922337203685000", "922337203685477.5807",
     "0.0099"},
    {"StartsAtTheSmallestValue", "x+922337203685000", "-922337203685477.5808", "-922337203685000",
     "0.0099"},
    {"ExactlyOneBlock", "x/7", "0", Whole(SampleBlock - 1), "1"},
    {"OneMoreThanABlock", "x/7", "0", Whole(SampleBlock), "1"},
    {"OneFewerThanABlock", "x/7", "1", Whole(SampleBlock - 1), "1"},
    {"ManyBlocksAndAPart", "sin(x)", "-100", "100", "0.0037"},
};

class SampleFormats : public testing::TestWithParam<Range> {};

TEST_P(SampleFormats, TsvIsTheDocumentsSamples) {
  const CliRun r = Sample(GetParam(), "tsv");
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_TRUE(SameLines(r.Out, DocumentLines(GetParam(), '\t')));
}

TEST_P(SampleFormats, CsvIsTheSameWithCommas) {
  const CliRun r = Sample(GetParam(), "csv");
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_TRUE(SameLines(r.Out, DocumentLines(GetParam(), ',')));
}

TEST_P(SampleFormats, BinaryRecordsDecodeToTheSameSamples) {
  const CliRun r = Sample(GetParam(), "binary");
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_TRUE(SameLines(BinaryAsLines(r.Out), DocumentLines(GetParam(), '\t')));
}

INSTANTIATE_TEST_SUITE_P(Ranges, SampleFormats, testing::ValuesIn(kRanges),
                         [](const testing::TestParamInfo<Range>& info) {
                           return std::string(info.param.Name);
                         });

TEST(CliSampleFormat, TsvIsTheDefault) {
  const Range range{"", "1/x", "-1", "1", "0.25"};
  EXPECT_TRUE(
      SameLines(RunTool({"sample", "1/x", "--min", "-1", "--max", "1", "--step", "0.25"}).Out,
                DocumentLines(range, '\t')));
}

// The layout byte for byte: 1/x at -0.0001 is -10000 (raw -100000000), at 0 it
// fails.
TEST(CliSampleFormat, BinaryRecordLayout) {
  const CliRun r = RunTool({"sample", "1/x", "--min", "-0.0001", "--max", "0", "--step", "0.0001",
                            "--format", "binary"});
  EXPECT_EQ(r.Code, 0);
  const unsigned char expected[] = {
      0,                                               // evaluated
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // x = -0.0001: raw -1
      0x00, 0x1F, 0x0A, 0xFA, 0xFF, 0xFF, 0xFF, 0xFF,  // y = -10000: raw -100000000
      1,                                               // failed
      0,    0,    0,    0,    0,    0,    0,    0,     // x = 0
      0,    0,    0,    0,    0,    0,    0,    0,     // y = 0
  };
  EXPECT_EQ(r.Out, std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST(CliSampleFormat, UnknownFormatIsAUsageError) {
  const CliRun r = RunTool({"sample", "x", "--format", "json"});
  EXPECT_EQ(r.Code, 64);
  EXPECT_EQ(r.Err, "curvix-cli: --format takes tsv, csv or binary, not json\n");
  EXPECT_EQ(r.Out, "");
}

// However many workers share the blocks, the writer puts them out in order:
// the same bytes as the document's samples, also with more workers than
// blocks and than cores.
// sin(x)*1000 from -7 to 7 by 0.0003, compiled, and the lines a document's
// samples of it give.
class CliSampleThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    function.Variables = &document.Variables();
    std::ostringstream refused;
    ASSERT_TRUE(cli::CompileFunction(range.Function, false, function, refused)) << refused.str();
  }

  const Range range{"", "sin(x)*1000", "-7", "7", "0.0003"};
  const std::string expected = DocumentLines(range, '\t');
  static constexpr int64_t count = 46667;  // five blocks of 8,192 and a part
  DocumentModel document;
  clsExpression function;
};

TEST_F(CliSampleThreads, AnyNumberOfWorkersGivesTheSameBytes) {
  for (int threads : {1, 2, 3, 7, 64}) {
    std::ostringstream out;
    const cli::SampleStreamResult result =
        cli::StreamSamples(function, ParseFixed("-7"), ParseFixed("0.0003"), count,
                           SampleFormat::Tsv, out, threads);
    EXPECT_TRUE(result.Written);
    EXPECT_TRUE(SameLines(out.str(), expected)) << threads << " threads";
  }
}

// A worker held up before each block it takes, as a core busy with another
// program would hold it: the other takes more of the blocks, and the bytes
// are the same.
TEST_F(CliSampleThreads, ASlowWorkerTakesFewerBlocksAndTheBytesStayTheSame) {
  std::atomic<int> taken[2] = {0, 0};
  const WorkerTakes slowFirst = [&taken](int worker) {
    ASSERT_LT(worker, 2);
    ++taken[worker];
    if (worker == 0) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  };
  std::ostringstream out;
  EXPECT_TRUE(cli::StreamSamples(function, ParseFixed("-7"), ParseFixed("0.0003"), count,
                                 SampleFormat::Tsv, out, 2, slowFirst)
                  .Written);
  EXPECT_EQ(taken[0] + taken[1], 6);
  EXPECT_LT(taken[0], taken[1]);
  EXPECT_TRUE(SameLines(out.str(), expected));
}

// A stream that takes `room` bytes and then refuses; with failOnSync it takes
// everything and refuses only when flushed.
class RefusingBuffer : public std::streambuf {
 public:
  RefusingBuffer(size_t room, bool failOnSync) : room_(room), failOnSync_(failOnSync) {}
  size_t Taken() const { return taken_; }

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    const size_t accepted =
        failOnSync_ ? static_cast<size_t>(n) : std::min(static_cast<size_t>(n), room_ - taken_);
    taken_ += accepted;
    return static_cast<std::streamsize>(accepted);
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }
  int sync() override { return failOnSync_ ? -1 : 0; }

 private:
  size_t room_;
  size_t taken_ = 0;
  bool failOnSync_;
};

struct RefusalCase {
  const char* Name;
  const char* Max;  // from 0 by 1
  size_t Room;
  bool FailOnSync;
};

const RefusalCase kRefusals[] = {
    {"FirstByteOfOneBlock", "10", 0, false},
    {"MidwayThroughManyBlocks", "100000", 200000, false},
    {"OnlyWhenFlushed", "10", 0, true},
    {"ManyBlocksOnlyWhenFlushed", "100000", 0, true},
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.Name; }

class CliSampleRefusedWrite : public testing::TestWithParam<RefusalCase> {};

TEST_P(CliSampleRefusedWrite, SaysSoAndFails) {
  const RefusalCase& c = GetParam();
  RefusingBuffer buffer(c.Room, c.FailOnSync);
  std::ostream out(&buffer);
  std::ostringstream err;
  const int code =
      cli::RunCli({"sample", "x", "--min", "0", "--max", c.Max, "--step", "1"}, out, err);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(err.str(), "curvix-cli: cannot write the samples\n");
  if (!c.FailOnSync) {
    EXPECT_EQ(buffer.Taken(), c.Room);
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, CliSampleRefusedWrite, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                           return std::string(info.param.Name);
                         });

// A device that is always full, as `curvix-cli sample ... > /dev/full` meets it:
// the system's reason is passed on.
TEST(CliSampleRefusedWrite, FullDeviceGivesTheSystemsReason) {
  std::ofstream full("/dev/full", std::ios::binary);
  if (!full.is_open()) GTEST_SKIP() << "no /dev/full here";
  std::ostringstream err;
  const int code = cli::RunCli(
      {"sample", "sin(x)", "--min", "-100", "--max", "100", "--step", "0.001"}, full, err);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(err.str(),
            std::string("curvix-cli: cannot write the samples: ") + std::strerror(ENOSPC) + "\n");
}

}  // namespace
