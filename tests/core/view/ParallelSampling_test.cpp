// Large graphs sampled on several threads: the same samples, status bits and
// summary blocks as on one thread, for functions that fail, jump and depend on
// a variable, ranges below and above the threshold, ends near the type's
// limit; counting the samples; progress reports on the calling thread only,
// and Cancel at the first and a later report leaving the old samples.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "StoreComparison.h"
#include "ViewTestSupport.h"
#include "view/DocumentModel.h"
#include "view/ParallelSampling.h"
#include "view/SampleStore.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

struct Range {
  FixedDecimal Min, Max, Precision;
};

Range Decimal(const char* min, const char* max, const char* step) {
  return {Fx(min), Fx(max), Fx(step)};
}

// x = Max - steps·Precision - back up to Max = the type's largest value: the
// step after the last sample leaves the type.
Range NearTheLimit(int64_t steps, int64_t stepRaw, int64_t back) {
  const int64_t top = std::numeric_limits<int64_t>::max();
  return {FixedDecimal::FromRaw(top - back - steps * stepRaw), FixedDecimal::MaxValue(),
          FixedDecimal::FromRaw(stepRaw)};
}

// One graph of f over r, sampled on `threads` threads.
std::unique_ptr<DocumentModel> Sampled(const std::string& f, const Range& r, int threads) {
  auto doc = std::make_unique<DocumentModel>();
  doc->AppendVariable("a", Fx("2.5"));
  GraphProperties p = DocumentModel::NewGraphProperties();
  p.Function = f;
  p.Min = r.Min;
  p.Max = r.Max;
  p.Precision = r.Precision;
  Append(*doc, p);
  doc->SetSamplingThreads(threads);
  EXPECT_TRUE(doc->GraphsEval(1));
  return doc;
}

struct Case {
  const char* Name;
  const char* Function;
  Range R;
  int32_t Count;
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.Name; }

class SameAsOneThread : public ::testing::TestWithParam<Case> {};

TEST_P(SameAsOneThread, SamplesAndSummaryMatchOnTwoThreeAndSevenThreads) {
  const Case& c = GetParam();
  const auto one = Sampled(c.Function, c.R, 1);
  ASSERT_EQ(one->Graphs().Item(1).ValuesCount, c.Count);
  for (int threads : {2, 3, 7}) {
    const auto many = Sampled(c.Function, c.R, threads);
    EXPECT_EQ(FirstDifference(*one, *many), std::nullopt) << threads << " threads";
  }
}

constexpr int32_t Threshold = static_cast<int32_t>(DocumentModel::ParallelSamplingThreshold);
static_assert(Threshold < 600001 && Threshold > 200001);

INSTANTIATE_TEST_SUITE_P(
    Graphs, SameAsOneThread,
    ::testing::Values(
        Case{"SinMillionAndOne", "sin(x)", Decimal("-50", "50", "0.0001"), 1000001},
        Case{"TanPoles", "tan(x)", Decimal("-40", "40", "0.0001"), 800001},
        Case{"ReciprocalFailsAtZero", "1/x", Decimal("-30", "30", "0.0001"), 600001},
        Case{"SqrFailsBelowZero", "sqr(x)", Decimal("-30.0017", "30", "0.0001"), 600018},
        Case{"FactorialFailsBetweenSuccesses", "(5*sin(x))!",
             Decimal("-60", "60.0002", "0.0003"), 400001},
        Case{"Constant", "3", Decimal("-20", "20", "0.0001"), 400001},
        Case{"DocumentVariable", "a*cos(x)", Decimal("-35", "35.0099", "0.0001"), 700100},
        // Not a whole number of steps: Max itself is not sampled.
        Case{"CoarseStepEndsShortOfMax", "sin(x)*x", Decimal("-7000", "7000.3", "0.0217"), 645176},
        Case{"JustAboveTheThreshold", "sin(x)", Decimal("0", "26.2207", "0.0001"), 262208},
        Case{"BelowTheThreshold", "sin(x)", Decimal("-10", "10", "0.0001"), 200001},
        Case{"MinAboveMax", "sin(x)", Decimal("5", "-5", "0.0001"), 0},
        // The step after the last sample overflows: TryAdd ends the run.
        Case{"EndNearTheTypesLimit", "x", NearTheLimit(300000, 7, 3), 300001},
        Case{"LastSampleIsTheLargestValue", "x", NearTheLimit(333333, 1, 0), 333334}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

// --- sharing the work as it goes ---

// One worker is held up before every chunk it takes, as a core busy with
// another program would hold it: the other takes the chunks it cannot, and
// the samples are still those one thread writes.
TEST(ParallelSamplingSharing, ASlowWorkerTakesFewerChunksAndTheSamplesStayTheSame) {
  const Range r = Decimal("-60", "60", "0.0001");  // 1,200,001 samples: 19 chunks
  const auto one = Sampled("sin(x)*x", r, 1);
  auto doc = Sampled("sin(x)*x", r, 1);
  const clsGraph& g = doc->Graphs().Item(1);
  const int64_t count = g.ValuesCount;
  auto store = SampleStore::Create(count, g.Min, g.Precision);
  ASSERT_NE(store, nullptr);
  std::atomic<int> taken[2] = {0, 0};
  const WorkerTakes slowFirst = [&taken](int worker) {
    ASSERT_LT(worker, 2);
    ++taken[worker];
    if (worker == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };
  ASSERT_EQ(SampleOnThreads(g.Expression, *store, g.Min, g.Precision, count, 2, nullptr, count,
                            slowFirst),
            ParallelSamplingResult::Done);
  EXPECT_EQ(taken[0] + taken[1], (count + SamplingChunk - 1) / SamplingChunk);
  EXPECT_LT(taken[0], taken[1]) << "a share fixed in advance waits for the slow worker";
  ASSERT_EQ(store->Filled(), count);
  const SampleStore& expected = *one->GraphValues(1);
  for (int64_t j = 0; j <= count; ++j) {
    ASSERT_EQ(store->Y(j), expected.Y(j)) << j;
    ASSERT_EQ(store->EvStat(j), expected.EvStat(j)) << j;
  }
  for (int64_t k = 0; k < count / SampleSummary::Size(1); ++k) {
    ASSERT_EQ(store->Summary().Min(1, k), expected.Summary().Min(1, k)) << k;
    ASSERT_EQ(store->Summary().Max(1, k), expected.Summary().Max(1, k)) << k;
    ASSERT_EQ(store->Summary().Jump(1, k), expected.Summary().Jump(1, k)) << k;
    ASSERT_EQ(store->Summary().Entry(k), expected.Summary().Entry(k)) << k;
  }
}

// --- counting ---

TEST(SampleCount, CountsLikeTheSteppingAndNeverMoreThanTheRoom) {
  const int64_t top = std::numeric_limits<int64_t>::max();
  const int64_t bottom = std::numeric_limits<int64_t>::min();
  struct Row {
    const char* Name;
    int64_t Min, Max, Step, Room, Expected;
  } rows[] = {
      {"WholeSteps", -100, 100, 10, 1000, 21},
      {"PartStepAtTheEnd", -100, 105, 10, 1000, 21},
      {"OneSample", 7, 7, 10, 1000, 1},
      {"MinAboveMax", 8, 7, 1, 1000, 0},
      {"RoomSmallerThanTheCount", 0, 1000, 1, 600, 600},
      {"NoRoom", 0, 1000, 1, 0, 0},
      {"WholeTypeByOne", bottom, top, 1, INT32_MAX, INT32_MAX},
      {"WholeTypeByAHugeStep", bottom, top, top, 1000, 3},
      {"StepLargerThanTheSpan", bottom, top, top, 2, 2},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(SampleCount(FixedDecimal::FromRaw(r.Min), FixedDecimal::FromRaw(r.Max),
                          FixedDecimal::FromRaw(r.Step), r.Room),
              r.Expected)
        << r.Name;
  }
}

// --- progress and Cancel ---

// A graph slow enough to need several progress reports even on fast cores.
constexpr const char* Slow =
    "sin(x)+cos(x)*sin(x/3)+tan(x/7)+sqr(abs(x))+atn(x)+sin(x*x/1000)+cos(x/5)+ln(abs(x)+1)";

struct Report {
  int64_t Done, Total;
  std::thread::id Thread;
};

// A document whose graph already holds 21 samples of x, then asked for
// 4,000,001 samples of the slow function on two threads.
std::unique_ptr<DocumentModel> WithOldSamples() {
  auto doc = std::make_unique<DocumentModel>();
  doc->SetSamplingThreads(2);
  AddSampled(*doc, "x", "-1", "1", "0.1");
  EXPECT_EQ(doc->Graphs().Item(1).ValuesCount, 21);
  return doc;
}

// What WithOldSamples' graph is changed to: 4,000,001 samples of the slow
// function, through the user's operation (a cancelled sampling puts it back).
GraphProperties SlowGraph(const DocumentModel& doc) {
  GraphProperties p = ReadGraphProperties(doc.Graphs().Item(1));
  p.Function = Slow;
  p.Min = Fx("-200");
  p.Max = Fx("200");
  p.Precision = Fx("0.0001");
  return p;
}

void ExpectOldSamples(const DocumentModel& doc) {
  EXPECT_EQ(doc.Graphs().Item(1).ValuesCount, 21);
  FixedDecimal x, y;
  int32_t st;
  doc.GraphsTraceXY(1, 21, x, y, st);
  EXPECT_EQ(FormatFixed(x), "1");
  EXPECT_EQ(FormatFixed(y), "1");
  EXPECT_EQ(st, 0);
  EXPECT_EQ(doc.GraphValues(1)->Filled(), 21);
}

void ExpectSoundReports(const std::vector<Report>& reports) {
  int64_t last = 0;
  for (const Report& r : reports) {
    EXPECT_EQ(r.Thread, std::this_thread::get_id());
    EXPECT_GE(r.Done, last);
    EXPECT_LE(r.Done, r.Total);
    last = r.Done;
  }
}

TEST(ParallelSamplingProgress, CancelAtTheFirstOrALaterReportKeepsTheOldSamples) {
  for (int cancelAt : {1, 3}) {
    SCOPED_TRACE(cancelAt);
    auto doc = WithOldSamples();
    std::vector<Report> reports;
    doc->Progress = [&](int64_t done, int64_t total) {
      reports.push_back({done, total, std::this_thread::get_id()});
      return static_cast<int>(reports.size()) < cancelAt;
    };
    EXPECT_FALSE(doc->ChangeGraph(1, SlowGraph(*doc)));
    ASSERT_EQ(static_cast<int>(reports.size()), cancelAt);
    ExpectSoundReports(reports);
    // Cancelled before the end.
    EXPECT_LT(reports.back().Done, 4000001);
    ExpectOldSamples(*doc);
  }
}

TEST(ParallelSamplingProgress, ReportsComeOnTheCallingThreadAndOnlyGrow) {
  auto doc = WithOldSamples();
  std::vector<Report> reports;
  doc->Progress = [&](int64_t done, int64_t total) {
    reports.push_back({done, total, std::this_thread::get_id()});
    return true;
  };
  EXPECT_TRUE(doc->ChangeGraph(1, SlowGraph(*doc)));
  EXPECT_EQ(doc->Graphs().Item(1).ValuesCount, 4000001);
  ASSERT_GE(reports.size(), 2u);
  ExpectSoundReports(reports);
  // The same samples as one thread takes, Progress or not.
  doc->Progress = nullptr;
  const auto one = Sampled(Slow, Decimal("-200", "200", "0.0001"), 1);
  EXPECT_EQ(FirstDifference(*one, *doc), std::nullopt);
}

}  // namespace
