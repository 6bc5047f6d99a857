// The summary kept beside a graph's samples: for every complete block, the
// lowest and highest Y and the largest jump between neighbours inside it, or
// Broken where a sample failed; its bytes are claimed with the store's.
#include "view/SampleSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ViewTestSupport.h"
#include "view/DocumentModel.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

struct Expected {
  int64_t Min, Max;
  uint32_t Jump;
};

// Block k of a level, worked out from the samples one by one.
Expected FromSamples(const DocumentModel& d, int level, int64_t k) {
  const int64_t size = SampleSummary::Size(level);
  Expected e{INT64_MAX, INT64_MIN, 0};
  uint64_t jump = 0;
  bool broken = false;
  int64_t before = 0;
  for (int64_t j = k * size + 1; j <= (k + 1) * size; ++j) {
    FixedDecimal x, y;
    int32_t status;
    d.GraphsTraceXY(1, j, x, y, status);
    broken |= status != 0;
    e.Min = std::min(e.Min, y.Raw());
    e.Max = std::max(e.Max, y.Raw());
    if (j > k * size + 1) {
      const uint64_t step = y.Raw() > before ? static_cast<uint64_t>(y.Raw() - before)
                                             : static_cast<uint64_t>(before - y.Raw());
      jump = std::max(jump, step);
    }
    before = y.Raw();
  }
  e.Jump = broken ? SampleSummary::Broken
                  : static_cast<uint32_t>(std::min<uint64_t>(jump, SampleSummary::Saturated));
  return e;
}

struct SummaryCase {
  const char* Name;
  const char* Function;
  const char* Min;
  const char* Max;
  const char* Step;
};

class Summary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, EveryCompleteBlockHoldsItsLowestHighestAndLargestJump) {
  const SummaryCase& c = GetParam();
  DocumentModel d;
  const clsGraph& g = AddSampled(d, c.Function, c.Min, c.Max, c.Step);
  const SampleStore& store = *d.GraphValues(1);
  ASSERT_EQ(store.Filled(), g.ValuesCount);
  for (int level = 1; level <= SampleSummary::Levels; ++level) {
    const int64_t blocks = g.ValuesCount / SampleSummary::Size(level);
    ASSERT_GT(blocks, 0) << "level " << level;
    int broken = 0;
    for (int64_t k = 0; k < blocks; ++k) {
      // The jump into the block, at either level: a level-2 block keeps its
      // first child's, so that a walk over level-2 blocks reads no other.
      const int64_t before = k * SampleSummary::Size(level);  // the sample before the block
      uint32_t entry = SampleSummary::Broken;
      if (before > 0 && store.EvStat(before) == 0) {
        const uint64_t step = static_cast<uint64_t>(std::abs(store.Y(before + 1).Raw() - store.Y(before).Raw()));
        entry = static_cast<uint32_t>(std::min<uint64_t>(step, SampleSummary::Saturated));
      }
      ASSERT_EQ(store.Summary().Entry(level, k), entry) << "level " << level << ", block " << k;
      const Expected e = FromSamples(d, level, k);
      const uint32_t jump = store.Summary().Jump(level, k);
      ASSERT_EQ(jump, e.Jump) << "level " << level << ", block " << k;
      if (jump == SampleSummary::Broken) {
        ++broken;
        continue;  // lowest and highest are not read there
      }
      ASSERT_EQ(store.Summary().Min(level, k), e.Min) << "level " << level << ", block " << k;
      ASSERT_EQ(store.Summary().Max(level, k), e.Max) << "level " << level << ", block " << k;
    }
    RecordProperty(std::string("broken") + std::to_string(level), broken);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Functions, Summary,
    ::testing::Values(SummaryCase{"Wave", "sin(x*7)*3", "-10", "10", "0.001"},
                      SummaryCase{"Line", "x", "-5", "5", "0.0001"},
                      // Fails at x = 0.5 only: one broken block per level.
                      SummaryCase{"OnePole", "1/(x-0.5)", "-10", "10", "0.001"},
                      // Fails left of zero: the broken blocks end where it starts to succeed.
                      SummaryCase{"SquareRoot", "sqr(x)", "-3", "7", "0.001"},
                      // Jumps of a million between neighbours: kept as Saturated.
                      SummaryCase{"HugeJumps", "int(x*10)*1000000", "-5", "5", "0.0001"},
                      // Steps of 1000 exactly where one level-1 block ends and the next
                      // begins (every 64 samples): only the level-2 blocks see them.
                      SummaryCase{"StepsBetweenBlocks", "int(x*156.25)*1000", "0", "2", "0.0001"},
                      // The same where level-2 blocks meet (every 4096 samples).
                      SummaryCase{"StepsBetweenLevelTwoBlocks", "int(x*10000/4096)*1000", "0", "3", "0.0001"},
                      SummaryCase{"Constant", "2", "0", "100", "0.01"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Summary, HugeJumpsAreKeptAsSaturatedAndOneFailureBreaksItsBlocks) {
  DocumentModel d;
  AddSampled(d, "int(x*10)*1000000+0/(x-1)", "0", "2", "0.0001");
  const SampleSummary& s = d.GraphValues(1)->Summary();
  // Block 0 holds x = 0 .. 0.0063: no step of int(x*10) inside.
  EXPECT_EQ(s.Jump(1, 0), 0u);
  // x = 0.1 is sample 1001, in block 15 (samples 961..1024): a step of 10^6
  // units, 10^10 raw, beyond what a block keeps.
  EXPECT_EQ(s.Jump(1, 15), SampleSummary::Saturated);
  // x = 1 is sample 10001, in block 156 (samples 9985..10048) and level-2
  // block 2 (samples 8193..12288).
  EXPECT_EQ(s.Jump(1, 156), SampleSummary::Broken);
  EXPECT_EQ(s.Jump(2, 2), SampleSummary::Broken);
  EXPECT_NE(s.Jump(2, 1), SampleSummary::Broken);
}

// The summary is a few percent of the store, and it is claimed from the
// budget with it and given back with it.
TEST(Summary, BytesAreAFewPercentOfTheStoreAndClaimedWithIt) {
  const int64_t samples = 200000001;
  const uint64_t store = SampleStore::BytesFor(samples), summary = SampleSummary::BytesFor(samples);
  EXPECT_LT(summary, store / 20) << "under 5%";
  EXPECT_GT(summary, static_cast<uint64_t>(samples) / 4) << "every block of 64 is summarised";

  const auto budget = std::make_shared<SampleBudget>(uint64_t{1} << 30);
  DocumentModel d;
  d.SetSampleBudget(budget);
  AddSampled(d, "x", "0", "1000", "0.001");
  const SampleStore& s = *d.GraphValues(1);
  EXPECT_EQ(budget->Held(), s.Bytes());
  EXPECT_EQ(s.Bytes(), SampleStore::BytesFor(s.Room()));
  EXPECT_GE(s.Bytes(), SampleSummary::BytesFor(s.Room()) + static_cast<uint64_t>(s.Room()) * 8);
  d.GraphsDel(1);
  EXPECT_EQ(budget->Held(), 0u);
}

// A budget with room for the samples but not for their summary refuses the
// store: the summary is never had without its bytes.
TEST(Summary, ABudgetWithoutRoomForTheSummaryRefusesTheStore) {
  const int64_t room = 1000000 + 2;  // 0..1000 by 0.001, as SampleRoom gives it (1001/0.001 + 1)
  const uint64_t withoutSummary = SampleStore::BytesFor(room) - SampleSummary::BytesFor(room);
  EXPECT_EQ(SampleStore::Create(room, FixedDecimal{}, FixedDecimal::FromRaw(10),
                                std::make_shared<SampleBudget>(withoutSummary)),
            nullptr);
  EXPECT_NE(SampleStore::Create(room, FixedDecimal{}, FixedDecimal::FromRaw(10),
                                std::make_shared<SampleBudget>(SampleStore::BytesFor(room))),
            nullptr);
}

// Each level-1 block against a summary worked out sample by sample, on rows of
// values a curve can give and some no curve gives: neighbours across the whole
// 64-bit range (their difference does not fit in 64 bits), runs that only rise
// or only fall, and a single step against the direction at each place in a
// block, where a summary that skips a lane or the first neighbour is wrong.
TEST(Summary, LevelOneBlocksMatchTheirSamplesForAnyValues) {
  constexpr int64_t n = SampleSummary::Size(1);
  const std::vector<std::pair<const char*, std::vector<int64_t>>> rows = [] {
    std::vector<std::pair<const char*, std::vector<int64_t>>> r;
    std::vector<int64_t> v(static_cast<size_t>(n * 8));
    uint64_t seed = 12345;
    const auto next = [&seed] {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<int64_t>(seed >> 11) - (int64_t{1} << 52);
    };
    for (auto& e : v) e = next() >> 20;
    r.emplace_back("RandomSmall", v);
    for (auto& e : v) e = next() << 11;
    r.emplace_back("RandomAcrossTheRange", v);
    for (size_t i = 0; i < v.size(); ++i) {
      v[i] = i % 2 == 0 ? INT64_MIN : INT64_MAX - static_cast<int64_t>(i);
    }
    r.emplace_back("ExtremesAlternate", v);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int64_t>(i / 3) * 7 - 500;
    r.emplace_back("Rising", v);
    for (size_t i = 0; i < v.size(); ++i) v[i] = 1000 - static_cast<int64_t>(i) * 5;
    r.emplace_back("Falling", v);
    std::fill(v.begin(), v.end(), -42);
    r.emplace_back("Constant", v);
    // Block k rises but for one step down at sample k of the block; likewise
    // a falling run with one step up.
    for (size_t i = 0; i < v.size(); ++i) {
      const auto at = static_cast<int64_t>(i) % n, block = static_cast<int64_t>(i) / n;
      v[i] = at * 10 - (at >= block * 8 + 1 ? 3 : 0);
    }
    r.emplace_back("OneStepDown", v);
    for (size_t i = 0; i < v.size(); ++i) {
      const auto at = static_cast<int64_t>(i) % n, block = static_cast<int64_t>(i) / n;
      v[i] = -at * 10 + (at >= block * 8 + 7 ? 3 : 0);
    }
    r.emplace_back("OneStepUp", v);
    // The largest jump at the first, a middle and the last neighbours.
    for (size_t i = 0; i < v.size(); ++i) {
      const auto at = static_cast<int64_t>(i) % n, block = static_cast<int64_t>(i) / n;
      const int64_t where = block % 3 == 0 ? 1 : block % 3 == 1 ? 33 : n - 1;
      v[i] = at % 2 + (at >= where ? int64_t{1} << 40 : 0);
    }
    r.emplace_back("OneLargeJump", v);
    return r;
  }();
  for (const auto& [name, y] : rows) {
    const auto samples = static_cast<int64_t>(y.size());
    std::vector<uint64_t> failed(static_cast<size_t>(samples / n + 1), 0);
    SampleSummary s;
    ASSERT_TRUE(s.Allocate(samples));
    s.Build(y.data(), failed.data(), 0, samples);
    for (int64_t k = 0; k < samples / n; ++k) {
      const int64_t* b = y.data() + k * n;
      uint64_t jump = 0;
      bool rises = true, falls = true;
      for (int64_t i = 1; i < n; ++i) {
        const uint64_t step = b[i] > b[i - 1]
                                  ? static_cast<uint64_t>(b[i]) - static_cast<uint64_t>(b[i - 1])
                                  : static_cast<uint64_t>(b[i - 1]) - static_cast<uint64_t>(b[i]);
        jump = std::max(jump, step);
        rises &= b[i] >= b[i - 1];
        falls &= b[i] <= b[i - 1];
      }
      const std::string where = std::string(name) + ", block " + std::to_string(k);
      EXPECT_EQ(s.Min(1, k), *std::min_element(b, b + n)) << where;
      EXPECT_EQ(s.Max(1, k), *std::max_element(b, b + n)) << where;
      EXPECT_EQ(s.Jump(1, k), std::min<uint64_t>(jump, SampleSummary::Saturated)) << where;
      EXPECT_EQ(s.Shape(k), (rises ? SampleSummary::Rising : 0) |
                                (falls ? SampleSummary::Falling : 0))
          << where;
    }
  }
}

}  // namespace
