// Graphs and their samples: defaults, sample counts and X values, failed
// samples, the sentinel, slots under resampling and deletion, variables,
// stores that cannot be made, the memory budget all documents share, and
// edits put back after their sampling was abandoned.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RecordedQuestions.h"
#include "RecordingSurface.h"
#include "ViewTestSupport.h"
#include "view/DocumentModel.h"
#include "view/GraphProperties.h"
#include "view/SampleBudget.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// One stored sample with its numbers as text, so that cases can be written as decimals and a
// failed comparison prints readable values. Equality takes in the status, so a failed sample
// differs from a true zero at the same X.
struct Sample {
  int32_t EvStat;
  std::string X, Y;
  friend bool operator==(const Sample&, const Sample&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Sample& s) {
    return os << "{" << s.EvStat << ", " << s.X << ", " << s.Y << "}";
  }
};

// Reads one sample by graph index and position, both counted from 1; position 0 is the sentinel.
// The status starts at -1, so a call that left it unset would match neither success (0) nor
// failure (1).
Sample At(const DocumentModel& doc, int32_t index, int64_t pos) {
  FixedDecimal x, y;
  int32_t st = -1;
  doc.GraphsTraceXY(index, pos, x, y, st);
  return {st, FormatFixed(x), FormatFixed(y)};
}

// Starts at position 1, leaving out the sentinel, and gives an empty list for a graph that has no
// samples.
std::vector<Sample> AllSamples(const DocumentModel& doc, int32_t index) {
  std::vector<Sample> r;
  for (int64_t j = 1; j <= doc.Graphs().Item(index).ValuesCount; ++j) r.push_back(At(doc, index, j));
  return r;
}

}  // namespace

// An empty description adds no brackets at all, so the name is then just the function.
TEST(GraphModel, DisplayNameAddsTheDescriptionInBrackets) {
  clsGraph g;
  g.Expression.Expression = "sin(x)";
  EXPECT_EQ(g.DisplayName(), "sin(x)");
  g.Description = "wave";
  EXPECT_EQ(g.DisplayName(), "sin(x) [wave]");
}

// Appending returns the new graph's index, counted from 1, and stops there. The count of 0 and the
// null store are the state of a graph until it is sampled.
TEST(GraphModel, AppendGraphGivesTheDefaultsAndNeitherSamplesNorMarksChanged) {
  DocumentModel doc;
  GraphProperties p = DocumentModel::NewGraphProperties();
  p.Function = "";
  ASSERT_EQ(doc.AppendGraph(p), 1);
  const clsGraph& g = doc.Graphs().Item(1);
  EXPECT_EQ(doc.Graphs().Count(), 1);
  // The expression points at the document's own variables instead of holding a copy, so a later
  // change of a variable is seen when the graph is evaluated.
  EXPECT_EQ(g.Expression.Variables, &doc.Variables());
  EXPECT_EQ(g.Expression.Expression, "");
  EXPECT_EQ(g.Description, "");
  EXPECT_EQ(FormatFixed(g.Min), "-10");
  EXPECT_EQ(FormatFixed(g.Max), "10");
  EXPECT_EQ(FormatFixed(g.Precision), "0.05");
  EXPECT_EQ(g.MaxGap, 75);
  EXPECT_EQ(g.Color, 0xFF0000);
  EXPECT_TRUE(g.DrawLines);
  EXPECT_EQ(g.LinesWidth, 1);
  EXPECT_FALSE(g.DrawPoints);
  EXPECT_EQ(g.PointsSize, 1);
  EXPECT_TRUE(g.Visible);
  EXPECT_EQ(g.ValuesCount, 0);
  EXPECT_EQ(doc.GraphValues(1), nullptr);
  EXPECT_FALSE(doc.FileChanged());
}

// --- sample counts and X values ---

struct RangeCase {
  const char* Name;
  const char* Min;
  const char* Max;
  const char* Precision;
  std::vector<std::string> Xs;  // every sample's X, or empty when ExpectedCount says
  // Checked in every case, also where the X values are listed.
  int32_t ExpectedCount;
};

class SampleRange : public ::testing::TestWithParam<RangeCase> {};

// Walks the samples beside an X of its own. Adding the step again and again is exact in fixed
// decimals, so no rounding builds up even over the 20001 samples of the widest range.
TEST_P(SampleRange, CountAndXValuesFollowTheStep) {
  const RangeCase& c = GetParam();
  DocumentModel doc;
  // 2x + 1 is exact in four decimals, so every Y can be checked against its X.
  const clsGraph& g = AddSampled(doc, "2*x+1", c.Min, c.Max, c.Precision);
  ASSERT_EQ(g.ValuesCount, c.ExpectedCount);
  const FixedDecimal min = Fx(c.Min), step = Fx(c.Precision), max = Fx(c.Max);
  FixedDecimal x = min;
  for (int32_t j = 1; j <= g.ValuesCount; ++j, x = x + step) {
    const Sample s = At(doc, 1, j);
    ASSERT_EQ(s, (Sample{0, FormatFixed(x), FormatFixed(x + x + Fx("1"))})) << "sample " << j;
    ASSERT_LE(x, max);
    // Together with the check against max, this pins the count from both sides. For 0 to 1 by 0.3
    // the last sample is 0.9, and 1.2 would be out.
    if (j == g.ValuesCount) {
      EXPECT_GT(x + step, max) << "the next step would still fit";
    }
  }
  if (!c.Xs.empty()) {
    std::vector<std::string> xs;
    for (const Sample& s : AllSamples(doc, 1)) xs.push_back(s.X);
    EXPECT_EQ(xs, c.Xs);
  }
  // The store always has room for more than the samples.
  ASSERT_NE(doc.GraphValues(1), nullptr);
  // This also runs for Max below Min: the count is 0 there, yet the graph does get a store.
  EXPECT_GE(doc.GraphValues(1)->Room(), g.ValuesCount);
}

// The count is the whole steps that fit, plus one for Min. From -10 to 10 by 0.05 that is 400 + 1;
// from -1 to 1 by 0.7 it is 2 + 1, as the third step would reach 1.1.
INSTANTIATE_TEST_SUITE_P(
    Ranges, SampleRange,
    ::testing::Values(
        RangeCase{"DefaultsGive401", "-10", "10", "0.05", {}, 401},
        RangeCase{
            "StepNotDividingTheRangeLeavesMaxOut", "0", "1", "0.3", {"0", "0.3", "0.6", "0.9"}, 4},
        RangeCase{"RangeShorterThanTheStepGivesOnlyMin", "2", "2.4", "0.5", {"2"}, 1},
        RangeCase{"EmptyRangeGivesOnlyMin", "-3", "-3", "0.1", {"-3"}, 1},
        RangeCase{
            "NegativeRangeEndsAtTheLastFittingStep", "-1", "1", "0.7", {"-1", "-0.3", "0.4"}, 3},
        RangeCase{"FinestStepOverOneUnit", "0", "1", "0.0001", {}, 10001},
        RangeCase{"WidestRangeAtStepOne", "-10000", "10000", "1", {}, 20001},
        RangeCase{"MaxBelowMinGivesNoSamples", "1", "0", "0.5", {}, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// Position j holds Min + (j - 1) * step, so position 201 is -10 + 200 * 0.05 = 0 exactly. Binary
// fractions would drift off both this zero and the closing 10.
TEST(Sampling, DefaultGraphSamplesMinusTenToTenIncludingBothEnds) {
  DocumentModel doc;
  const clsGraph& g = AddSampled(doc, "x", "-10", "10", "0.05");
  ASSERT_EQ(g.ValuesCount, 401);
  EXPECT_EQ(At(doc, 1, 1).X, "-10");
  EXPECT_EQ(At(doc, 1, 2).X, "-9.95");
  EXPECT_EQ(At(doc, 1, 201).X, "0");
  EXPECT_EQ(At(doc, 1, 400).X, "9.95");
  EXPECT_EQ(At(doc, 1, 401).X, "10");
}

// A failed sample keeps its place and its X, so positions still follow the step. Only its Y is set
// to zero.
TEST(Sampling, FailedEvaluationsAreStoredAsStatusOneAndZeroWhileNeighboursAreEvaluated) {
  DocumentModel doc;
  AddSampled(doc, "1/x", "-1", "1", "0.5");
  EXPECT_EQ(
      AllSamples(doc, 1),
      (std::vector<Sample>{
          {0, "-1", "-1"}, {0, "-0.5", "-2"}, {1, "0", "0"}, {0, "0.5", "2"}, {0, "1", "1"}}));
  // Y is 0 both at x = -1, where the root fails, and at x = 0, where it is the right answer. Only
  // the status tells them apart, so code that reads Y has to look at it first.
  AddSampled(doc, "sqr(x)", "-1", "1", "1");
  EXPECT_EQ(AllSamples(doc, 2),
            (std::vector<Sample>{{1, "-1", "0"}, {0, "0", "0"}, {0, "1", "1"}}));
}

// The samples here are 6, 7 and 8, all of them successful, so a zero or a failure at position 0
// can come only from the sentinel.
TEST(Sampling, EntryZeroIsAFailedSentinelAtTheOrigin) {
  DocumentModel doc;
  AddSampled(doc, "x+5", "1", "3", "1");  // no sample is 0 or failed
  EXPECT_EQ(At(doc, 1, 0), (Sample{1, "0", "0"}));
  EXPECT_EQ(doc.GraphValues(1)->EvStat(0), 1);
}

// Going from 11 samples to 3 shows that neither the old count nor old values are left behind. The
// reference g is still good after the change and shows the new count.
TEST(Sampling, ResamplingReplacesTheWholeStore) {
  DocumentModel doc;
  const clsGraph& g = AddSampled(doc, "x", "0", "10", "1");
  ASSERT_EQ(g.ValuesCount, 11);
  Set(doc, g, [&](GraphProperties& p) {
    p.Min = Fx("5");
    p.Max = Fx("6");
    p.Precision = Fx("0.5");
  });
  ASSERT_EQ(g.ValuesCount, 3);
  EXPECT_EQ(AllSamples(doc, 1),
            (std::vector<Sample>{{0, "5", "5"}, {0, "5.5", "5.5"}, {0, "6", "6"}}));
}

// The same store pointer shows that a neighbour was not sampled again, and the same values show
// that its store was not written over in place. Either check alone would miss the other fault.
TEST(Sampling, ResamplingOneGraphLeavesTheOthersUntouched) {
  DocumentModel doc;
  AddSampled(doc, "x", "-1", "1", "1");
  AddSampled(doc, "x*x", "-2", "2", "1");
  AddSampled(doc, "3", "0", "1", "0.5");
  const SampleStore* first = doc.GraphValues(1);
  const SampleStore* third = doc.GraphValues(3);
  const auto before1 = AllSamples(doc, 1), before3 = AllSamples(doc, 3);

  Set(doc, doc.Graphs().Item(2), [](GraphProperties& p) { p.Function = "x+100"; });

  EXPECT_EQ(AllSamples(doc, 2).front(), (Sample{0, "-2", "98"}));
  EXPECT_EQ(doc.GraphValues(1), first);
  EXPECT_EQ(doc.GraphValues(3), third);
  EXPECT_EQ(AllSamples(doc, 1), before1);
  EXPECT_EQ(AllSamples(doc, 3), before3);
  // A slot past the last graph reads as null, not as an error.
  EXPECT_EQ(doc.GraphValues(4), nullptr);
}

// --- deletion moves the slots with the graphs ---

struct DelCase {
  const char* Name;
  // Index of the graph to delete, counted from 1.
  int32_t Index;
  std::vector<std::string> Remaining;  // functions after the deletion
};

class GraphsDelMovesSlots : public ::testing::TestWithParam<DelCase> {};

// The stores' addresses are noted before the deletion, so the test can tell stores that moved with
// their graphs from stores that were sampled afresh.
TEST_P(GraphsDelMovesSlots, LaterGraphsTakeTheirSamplesAlongAndTheLastSlotEmpties) {
  const DelCase& c = GetParam();
  DocumentModel doc;
  const std::vector<std::string> functions{"x+1", "x+2", "x+3"};
  std::vector<const SampleStore*> stores;
  for (const auto& f : functions) {
    AddSampled(doc, f, "0", "1", "1");
    stores.push_back(doc.GraphValues(doc.Graphs().Count()));
  }
  std::vector<const SampleStore*> expectedStores = stores;
  // The vector counts from 0 and the graphs from 1, hence the minus one.
  expectedStores.erase(expectedStores.begin() + (c.Index - 1));

  doc.GraphsDel(c.Index);

  ASSERT_EQ(doc.Graphs().Count(), 2);
  for (int32_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(doc.Graphs().Item(i).Expression.Expression, c.Remaining[static_cast<size_t>(i - 1)]);
    EXPECT_EQ(doc.GraphValues(i), expectedStores[static_cast<size_t>(i - 1)]) << "slot " << i;
    // The samples still belong to their own function.
    const int add = doc.Graphs().Item(i).Expression.Expression.back() - '0';
    // The first sample is at x = 0, so its Y is the number the function adds: x+2 must give 2. A
    // slot that had moved without its graph would show another number.
    EXPECT_EQ(At(doc, i, 1).Y, std::to_string(add));
  }
  // The last slot has to be emptied after the move, or slots 2 and 3 would name the same store.
  EXPECT_EQ(doc.GraphValues(3), nullptr);
  EXPECT_FALSE(doc.FileChanged());
}

INSTANTIATE_TEST_SUITE_P(OfThree, GraphsDelMovesSlots,
                         ::testing::Values(DelCase{"First", 1, {"x+2", "x+3"}},
                                           DelCase{"Middle", 2, {"x+1", "x+3"}},
                                           DelCase{"Last", 3, {"x+1", "x+2"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// An empty slot has to move like a full one. Were it passed over, slot 1 would keep the deleted
// graph's store, and the new graph 1 would seem to have samples that are not its own.
TEST(GraphsDel, ASlotThatWasNeverSampledMovesUpEmpty) {
  DocumentModel doc;
  AddSampled(doc, "x", "0", "1", "1");
  Append(doc, GraphOf("x", "0", "1", "1"));  // graph 2: no samples yet
  AddSampled(doc, "x+3", "0", "1", "1");
  const SampleStore* third = doc.GraphValues(3);
  doc.GraphsDel(1);
  EXPECT_EQ(doc.GraphValues(1), nullptr);
  EXPECT_EQ(doc.GraphValues(2), third);
  EXPECT_EQ(doc.GraphValues(3), nullptr);
}

// Fills the table to its last slot, tries one more graph, then deletes one and uses the freed
// slot.
TEST(GraphsDel, ADocumentPastItsSlotsNeitherSamplesNorBreaksTheTable) {
  // The windows refuse a 33rd graph; the document itself must still hold up.
  DocumentModel doc;
  for (int i = 1; i <= DocumentModel::MaxGraphs; ++i)
    AddSampled(doc, "x+" + std::to_string(i), "0", "1", "1");
  // Since indexes start at 1, a result of 0 can stand for a refusal.
  EXPECT_EQ(doc.AppendGraph(GraphOf("x", "-10", "10", "0.05")), 0) << "a 33rd graph is refused";
  EXPECT_FALSE(doc.AddGraph(GraphOf("x", "-10", "10", "0.05")));
  EXPECT_EQ(doc.Graphs().Count(), DocumentModel::MaxGraphs);
  // An index one past the table is answered with false here and with null below, and no slot
  // beyond the end may be touched.
  EXPECT_FALSE(doc.GraphsEval(DocumentModel::MaxGraphs + 1));
  EXPECT_EQ(doc.GraphValues(DocumentModel::MaxGraphs + 1), nullptr);

  const SampleStore* last = doc.GraphValues(DocumentModel::MaxGraphs);
  doc.GraphsDel(1);
  EXPECT_EQ(doc.Graphs().Count(), DocumentModel::MaxGraphs - 1);
  // Slot 32 has nothing behind it to move up. Its store goes to slot 31, and slot 32 itself must
  // then read as empty.
  EXPECT_EQ(doc.GraphValues(DocumentModel::MaxGraphs - 1), last);
  EXPECT_EQ(doc.GraphValues(DocumentModel::MaxGraphs), nullptr);
  ASSERT_TRUE(doc.AddGraph(GraphOf("x", "-10", "10", "0.05")));
  EXPECT_EQ(doc.Graphs().Item(DocumentModel::MaxGraphs).ValuesCount, 401);
}

// --- variables ---

TEST(Variables, ChangingAUsedVariableResamplesOnlyTheGraphsThatUseIt) {
  // Position 3 is x = 2. So a*x goes from 4 to 6 as a changes from 2 to 3, and x-a becomes -1,
  // while graph 2 has no a and keeps its very store.
  DocumentModel doc;
  doc.AppendVariable("a", Fx("2"));
  doc.AppendVariable("b", Fx("5"));
  AddSampled(doc, "a*x", "0", "2", "1");
  AddSampled(doc, "x+1", "0", "2", "1");
  AddSampled(doc, "x-a", "0", "2", "1");
  const SampleStore* second = doc.GraphValues(2);
  EXPECT_EQ(At(doc, 1, 3).Y, "4");

  ASSERT_TRUE(doc.ChangeVariable(1, "a", Fx("3")));
  EXPECT_EQ(At(doc, 1, 3).Y, "6");
  EXPECT_EQ(At(doc, 3, 3).Y, "-1");
  EXPECT_EQ(doc.GraphValues(2), second);

  // b is used by nobody: nothing is resampled and the caller does not redraw.
  const SampleStore* first = doc.GraphValues(1);
  // The sampling count is compared besides the stores, since it also counts a sampling that ended
  // with the same addresses. The change itself still succeeds and is kept.
  const int64_t samplings = doc.SamplingCount();
  ASSERT_TRUE(doc.ChangeVariable(2, "b", Fx("7")));
  EXPECT_EQ(doc.SamplingCount(), samplings);
  EXPECT_EQ(doc.GraphValues(1), first);
  EXPECT_EQ(doc.GraphValues(2), second);
  EXPECT_TRUE(doc.FileChanged()) << "a change of the user's marks the document";
}

// Use is judged by whole names in the functions of the graphs the document has now. When the last
// graph that uses a name is deleted, the name is free again, though the variable itself stays.
TEST(Variables, IsVariableInUseLooksAtEveryGraph) {
  DocumentModel doc;
  EXPECT_FALSE(doc.IsVariableInUse("a"));
  doc.AppendVariable("a", Fx("1"));
  doc.AppendVariable("ab", Fx("1"));
  doc.AppendVariable("c", Fx("1"));
  AddSampled(doc, "x", "0", "1", "1");
  AddSampled(doc, "sin(ab*x)", "0", "1", "1");
  EXPECT_TRUE(doc.IsVariableInUse("ab"));
  EXPECT_FALSE(doc.IsVariableInUse("a")) << "a name that is only a prefix is not a use";
  EXPECT_FALSE(doc.IsVariableInUse("c"));
  doc.GraphsDel(2);
  EXPECT_FALSE(doc.IsVariableInUse("ab"));
}

// --- stores that cannot be made ---

struct StoreFailureCase {
  const char* Name;
  const char* Min;
  const char* Max;
  const char* Precision;
};

// Each test starts from a graph with 401 samples and asks for a range or step that no store can
// serve. The old samples must then still be there, whatever was answered.
class StoreCannotBeMade : public ::testing::TestWithParam<StoreFailureCase> {
 protected:
  void SetUp() override {
    // A good first sampling, so that ValuesCount has something to keep.
    const clsGraph& g = AddSampled(doc, "x", "-10", "10", "0.05");
    // A fatal failure here keeps the test body from running, so no test goes on without the
    // samples it wants to see kept.
    ASSERT_EQ(g.ValuesCount, 401);
    const StoreFailureCase& c = GetParam();
    // Everything but the range and the step is taken from the graph as it is, so these alone can
    // cause the refusal.
    wanted = ReadGraphProperties(g);
    // An empty text in a case stands for the end of the number range: the smallest value for Min,
    // the largest for Max.
    wanted.Min = c.Min[0] ? Fx(c.Min) : FixedDecimal::MinValue();
    wanted.Max = c.Max[0] ? Fx(c.Max) : FixedDecimal::MaxValue();
    wanted.Precision = Fx(c.Precision);
  }
  // Changing the graph to these cannot make its store.
  bool Change() { return doc.ChangeGraph(1, wanted); }
  DocumentModel doc;
  GraphProperties wanted;
};

// The failure is put to the user once, and Cancel makes ChangeGraph return false. The old store is
// compared by address as well as by content, so a copy or a second sampling would not pass.
TEST_P(StoreCannotBeMade, CancelShowsRetryCancelErrorAndKeepsTheSamples) {
  const SampleStore* before = doc.GraphValues(1);
  const std::vector<Sample> samples = AllSamples(doc, 1);
  RecordedQuestions boxes;
  boxes.Attach(doc);
  boxes.Answers = {MsgResult::Cancel};
  EXPECT_FALSE(Change());
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(boxes.Boxes[0].Icon, MsgIcon::Critical);
  EXPECT_EQ(boxes.Boxes[0].Title, "Curvix");
  EXPECT_FALSE(boxes.Boxes[0].Text.empty());
  EXPECT_EQ(doc.Graphs().Item(1).ValuesCount, 401);
  EXPECT_EQ(doc.GraphValues(1), before);
  EXPECT_EQ(AllSamples(doc, 1), samples);
}

TEST_P(StoreCannotBeMade, RetryTriesAgainUntilCancel) {
  RecordedQuestions boxes;
  boxes.Attach(doc);
  // The answers are used up in this order, one for each box. Two retries and a cancel make three
  // boxes, so each retry is a real new attempt that fails again.
  boxes.Answers = {MsgResult::Retry, MsgResult::Retry, MsgResult::Cancel};
  EXPECT_FALSE(Change());
  EXPECT_EQ(boxes.Boxes.size(), 3u);
  EXPECT_EQ(doc.Graphs().Item(1).ValuesCount, 401);
}

// These cases fail however often they are tried, so a default answer of Retry would keep the
// sampling going round without end.
TEST_P(StoreCannotBeMade, WithoutAnyoneToAskTheSamplingStops) {
  // The silent default service answers Cancel: the sampling must end.
  EXPECT_FALSE(Change());
  EXPECT_EQ(doc.Graphs().Item(1).ValuesCount, 401);
}

// A step of zero would divide by zero when the room is worked out. The two wide ranges ask for 2 *
// 10^10 and 1.8 * 10^16 steps, and in the last case Max less Min does not even fit in a
// FixedDecimal.
INSTANTIATE_TEST_SUITE_P(Failures, StoreCannotBeMade,
                         ::testing::Values(StoreFailureCase{"ZeroStep", "-10", "10", "0"},
                                           StoreFailureCase{"NegativeStep", "-10", "10", "-0.05"},
                                           StoreFailureCase{"RoomAboveTheSampleCounter", "-1000000",
                                                            "1000000", "0.0001"},
                                           StoreFailureCase{"RoomBeyondAnyCount", "-900000000000",
                                                            "900000000000", "0.0001"},
                                           StoreFailureCase{"RangeItselfOverflows", "", "", "1"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// With just the reserve available the room is nothing, so the first attempt fails. The variable is
// declared before the document, so it outlives the budget's and the callback's references to it.
TEST(StoreRetry, RetryAsksForTheMemoryAgain) {
  // No room at first; the user frees some before pressing Retry.
  std::optional<uint64_t> available = SampleBudget::Reserve;
  DocumentModel doc;
  doc.SetSampleBudget(std::make_shared<SampleBudget>([&available] { return available; }));
  // Added without being sampled, so that GraphsEval below makes the first attempt.
  const clsGraph& g = Append(doc, GraphOf("x", "0", "1", "0.25"));

  // The user frees some memory before pressing Retry.
  int shown = 0;
  // True means try again. The callback first raises the available memory by 64 MiB, and it would
  // answer false to a second call, so a store refused again ends the test instead of looping.
  doc.RetrySampling = [&available, &shown](const RuntimeFailure&) {
    available = SampleBudget::Reserve + (uint64_t{64} << 20);
    return ++shown == 1;
  };

  EXPECT_TRUE(doc.GraphsEval(1));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(g.ValuesCount, 5);
  EXPECT_EQ(AllSamples(doc, 1).back(), (Sample{0, "1", "1"}));
}

// The new samples go into a store of their own, which replaces the old one only once it is
// complete. That is why giving up halfway costs the graph nothing.
TEST(Sampling, AbandonedThroughProgressKeepsTheOldSamples) {
  DocumentModel doc;
  const clsGraph& g = AddSampled(doc, "x", "0", "1", "0.5");
  ASSERT_EQ(g.ValuesCount, 3);
  const SampleStore* before = doc.GraphValues(1);
  // Taken before the attempt, so that the final comparison shows the new store's claim was
  // released, not just that the graph looks the same.
  const uint64_t held = doc.Budget().Held();
  int calls = 0;
  doc.Progress = [&](int64_t done, int64_t total) {
    ++calls;
    EXPECT_LT(done, total);
    // False abandons the sampling. Just one call is expected, so the answer has to be obeyed at
    // the first report.
    return false;
  };
  GraphProperties wanted = ReadGraphProperties(g);
  wanted.Min = Fx("0");
  wanted.Max = Fx("100");
  wanted.Precision = Fx("0.0001");  // a million samples: long enough to be reported
  EXPECT_FALSE(doc.ChangeGraph(1, wanted));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(g.ValuesCount, 3);
  EXPECT_EQ(doc.GraphValues(1), before);
  EXPECT_EQ(AllSamples(doc, 1), (std::vector<Sample>{{0, "0", "0"}, {0, "0.5", "0.5"}, {0, "1", "1"}}));
  EXPECT_EQ(doc.Budget().Held(), held) << "the abandoned store gave its bytes back";

  RecordingSurface surface(6000, 4500);
  doc.SetDocumentDefaults(6000, 4500);
  Set(doc, g, [&](GraphProperties& p) { p.DrawPoints = true; });
  doc.Draw(surface);
  // The graph can still be drawn after the abandoned edit: one dot for each of the three samples
  // kept.
  EXPECT_EQ(Dots(surface).size(), 3u);
}

// Sampling alone draws nothing, and drawing alone samples nothing: the two counts go up
// independently.
TEST(Sampling, CountsSamplingsAndDrawings) {
  DocumentModel doc;
  AddSampled(doc, "x", "0", "1", "0.5");
  AddSampled(doc, "x+1", "0", "1", "0.5");
  EXPECT_EQ(doc.SamplingCount(), 2);
  EXPECT_EQ(doc.DrawCount(), 0);
  RecordingSurface surface(6000, 4500);
  doc.Draw(surface);
  EXPECT_EQ(doc.DrawCount(), 1);
  doc.AppendVariable("a", Fx("1"));
  // False tells the caller that no graph was affected, so there is nothing to redraw.
  EXPECT_FALSE(doc.VariableChanged(1));
  EXPECT_EQ(doc.SamplingCount(), 2) << "no graph uses a";
}

// --- the memory budget shared by every document ---

// A budget with room for `stores` default graphs (-10 to 10 by 0.05) and a
// little less than one more.
static std::shared_ptr<SampleBudget> BudgetForDefaultGraphs(int stores) {
  // A store is charged for its room, which is 421 here and so more than the 401 samples. The extra
  // half store absorbs small differences but cannot hold another graph.
  const uint64_t one = SampleStore::BytesFor(421);
  return std::make_shared<SampleBudget>(one * static_cast<uint64_t>(stores) + one / 2);
}

TEST(SampleBudgetShared, TheThirdGraphOverTheBudgetShowsOutOfMemoryAndCancelKeepsItsSamples) {
  DocumentModel doc;
  doc.SetSampleBudget(BudgetForDefaultGraphs(3));
  AddSampled(doc, "x", "-10", "10", "0.05");
  AddSampled(doc, "x+1", "-10", "10", "0.05");
  const clsGraph& third = AddSampled(doc, "x+2", "-10", "10", "0.05");
  ASSERT_EQ(third.ValuesCount, 401);
  const std::vector<Sample> before = AllSamples(doc, 3);

  // Resampling needs the old and the new store at once: 4 stores in a budget of 3.5.
  GraphProperties wanted = ReadGraphProperties(third);
  wanted.Function = "x+3";
  RecordedQuestions boxes;
  boxes.Attach(doc);
  boxes.Answers = {MsgResult::Retry, MsgResult::Cancel};
  // Both stores must exist at once because the old one is kept until the new one is done. For the
  // same reason a graph can fail to be resampled even with an unchanged range.
  EXPECT_FALSE(doc.ChangeGraph(3, wanted));
  ASSERT_EQ(boxes.Boxes.size(), 2u) << "Retry asks the budget again";
  EXPECT_EQ(boxes.Boxes[0].Text, "Out of memory");
  EXPECT_EQ(boxes.Boxes[0].Buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(third.ValuesCount, 401);
  EXPECT_EQ(AllSamples(doc, 3), before);

  // Deleting a graph gives its bytes back: now the resampling fits.
  doc.GraphsDel(1);
  boxes.Clear();
  boxes.Answers = {MsgResult::Cancel};  // should the budget still refuse
  // The deletion left two stores and made the third graph number 2. The new store brings the total
  // to three, within the 3.5 allowed, and its first sample is -10 + 3 = -7.
  EXPECT_TRUE(doc.ChangeGraph(2, wanted));
  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_EQ(At(doc, 2, 1).Y, "-7");
}

TEST(SampleBudgetShared, AGraphOfASecondDocumentCountsAgainstTheSameBudget) {
  const auto budget = BudgetForDefaultGraphs(2);
  RecordedQuestions boxes;
  boxes.Answers = {MsgResult::Cancel};
  // Held by pointer so that the document can be closed in the middle of the test while the budget
  // and the second document live on.
  auto first = std::make_unique<DocumentModel>();
  boxes.Attach(*first);
  first->SetSampleBudget(budget);
  AddSampled(*first, "x", "-10", "10", "0.05");
  AddSampled(*first, "x+1", "-10", "10", "0.05");
  EXPECT_TRUE(boxes.Boxes.empty());

  DocumentModel second;
  boxes.Attach(second);
  second.SetSampleBudget(budget);
  // Two stores are held out of 2.5, so the second document's first graph is refused. The graph is
  // still added, only without samples, and can be evaluated later.
  const clsGraph& g = AddSampled(second, "x", "-10", "10", "0.05");
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Out of memory"});
  EXPECT_EQ(g.ValuesCount, 0);
  EXPECT_EQ(second.GraphValues(1), nullptr);

  // Closing the first document gives back everything it held.
  first.reset();
  EXPECT_EQ(budget->Held(), 0u);
  boxes.Answers = {MsgResult::Cancel};  // should the budget still refuse
  // The same graph, now evaluated again, fits. Afterwards the budget holds this one store's bytes
  // and no trace of the refused attempt.
  ASSERT_TRUE(second.GraphsEval(1));
  EXPECT_EQ(g.ValuesCount, 401);
  EXPECT_EQ(budget->Held(), second.GraphValues(1)->Bytes());
}

TEST(SampleBudgetShared, ADocumentWithoutABudgetUsesTheProcessDefault) {
  DocumentModel doc;
  EXPECT_EQ(&doc.Budget(), SampleBudget::ProcessDefault().get());
  // The process's budget may already hold bytes from elsewhere, so the checks compare with this
  // starting figure instead of zero.
  const uint64_t held = doc.Budget().Held();
  AddSampled(doc, "x", "0", "1", "0.5");
  EXPECT_EQ(doc.Budget().Held(), held + doc.GraphValues(1)->Bytes());
  doc.GraphsDel(1);
  EXPECT_EQ(doc.Budget().Held(), held);
}

// --- an edit whose sampling was abandoned is put back ---

TEST(GraphRestore, EveryPropertyAndTheCompiledFunctionComeBack) {
  // The graph is used on its own and is not added to the document, which only lends it its
  // variables. The test follows an edit through: apply, build, then restore.
  DocumentModel doc;
  clsGraph g = DocumentModel::NewGraph(doc.Variables());
  GraphProperties start = GraphOf("x*2", "0", "1", "0.5");
  start.Description = "double";
  ApplyGraphProperties(g, start);
  // Build answers false when the function compiles.
  ASSERT_FALSE(g.Expression.Build());
  const GraphProperties before = ReadGraphProperties(g);

  // Each property gets a value unlike its old one, the switches by negating them. A property that
  // the restore forgot would therefore show up below.
  GraphProperties edited = before;
  edited.Function = "x+100";
  edited.Min = Fx("-5");
  edited.Max = Fx("5");
  edited.Precision = Fx("0.25");
  edited.MaxGap = 9;
  edited.DrawLines = !before.DrawLines;
  edited.DrawPoints = !before.DrawPoints;
  edited.LinesWidth = 4;
  edited.PointsSize = 5;
  edited.Visible = !before.Visible;
  edited.Color = 0x123456;
  edited.Description = "other";
  // Applying changes the function's text only. NeedsBuild tells the caller that the compiled form
  // no longer matches it and has to be built.
  ASSERT_TRUE(ApplyGraphProperties(g, edited).NeedsBuild);
  ASSERT_FALSE(g.Expression.Build());

  RestoreGraphProperties(g, before);
  const GraphProperties after = ReadGraphProperties(g);
  EXPECT_EQ(after.Function, "x*2");
  EXPECT_EQ(after.Min, before.Min);
  EXPECT_EQ(after.Max, before.Max);
  EXPECT_EQ(after.Precision, before.Precision);
  EXPECT_EQ(after.MaxGap, before.MaxGap);
  EXPECT_EQ(after.DrawLines, before.DrawLines);
  EXPECT_EQ(after.DrawPoints, before.DrawPoints);
  EXPECT_EQ(after.LinesWidth, before.LinesWidth);
  EXPECT_EQ(after.PointsSize, before.PointsSize);
  EXPECT_EQ(after.Visible, before.Visible);
  EXPECT_EQ(after.Color, before.Color);
  EXPECT_EQ(after.Description, "double");
  int32_t status = -1;
  // No Build is called here after the restore, so the restore must have compiled the old function
  // itself. At 3 it gives 3 * 2 = 6, where the edited one would give 103.
  EXPECT_EQ(FormatFixed(g.Expression.EvalFn(Fx("3"), status)), "6") << "the old function is compiled";
  EXPECT_EQ(status, 0);
}

// Here the state to go back to has nothing to compile. The restore has to drop the compiled x as
// well as its text, or the graph would go on evaluating a function it no longer shows.
TEST(GraphRestore, ANewGraphsEmptyFunctionIsLeftUncompiled) {
  DocumentModel doc;
  clsGraph g = DocumentModel::NewGraph(doc.Variables());
  const GraphProperties before = ReadGraphProperties(g);
  GraphProperties edited = before;
  edited.Function = "x";
  ApplyGraphProperties(g, edited);
  ASSERT_FALSE(g.Expression.Build());
  RestoreGraphProperties(g, before);
  EXPECT_EQ(g.Expression.Expression, "");
  EXPECT_EQ(g.Expression.Variables, &doc.Variables());
  // Starts as success, so the 1 expected below must have been written by EvalFn.
  int32_t status = 0;
  g.Expression.EvalFn(Fx("1"), status);
  EXPECT_EQ(status, 1) << "nothing compiled is left behind";
}
