// Graphs left without samples: refused for lack of memory or cancelled, they
// keep every property, are marked in the lists, draw nothing, and are sampled
// again once memory is given back (when memory was the reason).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "RecordedQuestions.h"
#include "RecordingSurface.h"
#include "ViewTestSupport.h"
#include "view/DocumentModel.h"
#include "view/SampleBudget.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Room for `stores` default graphs (-10 to 10 by 0.05) and half of one more.
std::shared_ptr<SampleBudget> BudgetForDefaultGraphs(int stores) {
  const uint64_t one = SampleStore::BytesFor(421);
  return std::make_shared<SampleBudget>(one * static_cast<uint64_t>(stores) + one / 2);
}

constexpr int32_t Red = 0x0000FF;

bool DrawsInColor(const DocumentModel& doc, int32_t color) {
  RecordingSurface s(4680, 3195);
  doc.Draw(s);
  for (const SurfaceCall& c : s.Calls) {
    if ((c.What == SurfaceCall::Line || c.What == SurfaceCall::Dot || c.What == SurfaceCall::DotColumn) &&
        c.Color == color) {
      return true;
    }
  }
  return false;
}

}  // namespace

TEST(NotSampled, ARefusedGraphStaysWithItsPropertiesIsMarkedAndDrawsNothing) {
  DocumentModel doc;
  doc.SetSampleBudget(BudgetForDefaultGraphs(2));
  AddSampled(doc, "x", "-10", "10", "0.05");
  const clsGraph& wave = AddSampled(doc, "sin(x)", "-10", "10", "0.05");
  Set(doc, wave, [&](GraphProperties& p) { p.Description = "wave"; });

  RecordedQuestions boxes;
  boxes.Attach(doc);
  boxes.Answers = {MsgResult::Cancel};
  GraphProperties p = GraphOf("x^2", "-10", "10", "0.05");
  p.Color = Red;
  p.DrawPoints = true;
  const clsGraph& third = Append(doc, p);
  EXPECT_FALSE(doc.GraphsEval(3));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Out of memory"});

  ASSERT_EQ(doc.Graphs().Count(), 3);
  EXPECT_EQ(&doc.Graphs().Item(3), &third);
  EXPECT_EQ(third.Expression.Expression, "x^2");
  EXPECT_EQ(third.Color, Red);
  EXPECT_FALSE(doc.GraphsSampled(3));
  EXPECT_EQ(third.ValuesCount, 0);
  EXPECT_TRUE(doc.GraphsWaitForMemory(3));
  EXPECT_FALSE(doc.GraphsWaitForMemory(2));

  // Sampled graphs keep their lines exactly as before; only the one without
  // samples is marked.
  EXPECT_EQ(doc.GraphsListName(1), "x");
  EXPECT_EQ(doc.GraphsListName(2), "sin(x) [wave]");
  EXPECT_EQ(doc.GraphsListName(3), "x^2 [not sampled]");

  EXPECT_FALSE(DrawsInColor(doc, Red));
  FixedDecimal x, y;
  int32_t status = 0;
  doc.GraphsTraceXY(3, 1, x, y, status);
  EXPECT_EQ(status, 1) << "nothing to trace";
}

TEST(NotSampled, GivenBackMemoryQuietlySamplesTheRefusedGraphsOnly) {
  DocumentModel doc;
  doc.SetSampleBudget(BudgetForDefaultGraphs(2));
  AddSampled(doc, "x", "-10", "10", "0.05");
  AddSampled(doc, "x+1", "-10", "10", "0.05");
  RecordedQuestions boxes;
  boxes.Attach(doc);
  boxes.Answers = {MsgResult::Cancel, MsgResult::Cancel};
  AddSampled(doc, "x+2", "-10", "10", "0.05");
  AddSampled(doc, "x+3", "-10", "10", "0.05");
  ASSERT_EQ(boxes.Boxes.size(), 2u);
  ASSERT_TRUE(doc.GraphsWaitForMemory(3));
  ASSERT_TRUE(doc.GraphsWaitForMemory(4));

  // Still no room: nothing sampled and, above all, no box (one shown by
  // mistake is cancelled, so the test ends).
  boxes.Clear();
  boxes.Answers = {MsgResult::Cancel, MsgResult::Cancel, MsgResult::Cancel, MsgResult::Cancel};
  EXPECT_EQ(doc.GraphsEvalWaiting(), 0);
  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_FALSE(doc.GraphsSampled(3));

  // Deleting a graph gives room for one: the first waiting graph (now 2) is
  // sampled, the next one still waits, and the flags moved up with the slots.
  doc.GraphsDel(1);
  EXPECT_EQ(doc.GraphsEvalWaiting(), 1);
  EXPECT_TRUE(boxes.Boxes.empty());
  ASSERT_TRUE(doc.GraphsSampled(2));
  EXPECT_EQ(doc.Graphs().Item(2).ValuesCount, 401);
  FixedDecimal x, y;
  int32_t status = 1;
  doc.GraphsTraceXY(2, 1, x, y, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(FormatFixed(y), "-8");  // x+2 at -10
  EXPECT_FALSE(doc.GraphsWaitForMemory(2));
  EXPECT_TRUE(doc.GraphsWaitForMemory(3));
  EXPECT_EQ(doc.GraphsListName(3), "x+3 [not sampled]");
}

TEST(NotSampled, AGraphTheUserCancelledIsNotTriedAgainByItself) {
  std::optional<uint64_t> available = SampleBudget::Reserve;
  DocumentModel doc;
  doc.SetSampleBudget(std::make_shared<SampleBudget>([&available] { return available; }));
  RecordedQuestions boxes;
  boxes.Attach(doc);
  boxes.Answers = {MsgResult::Cancel};
  // 200,001 samples: long enough to report its progress.
  AddSampled(doc, "x", "-10", "10", "0.0001");
  ASSERT_TRUE(doc.GraphsWaitForMemory(1));

  // Memory comes back; the quiet sampling starts, and the user cancels it.
  available = SampleBudget::Reserve + (uint64_t{64} << 20);
  int reports = 0;
  doc.Progress = [&reports](int64_t, int64_t) {
    ++reports;
    return false;
  };
  EXPECT_EQ(doc.GraphsEvalWaiting(), 0);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(doc.GraphsSampled(1));
  EXPECT_FALSE(doc.GraphsWaitForMemory(1));
  EXPECT_EQ(doc.GraphsListName(1), "x [not sampled]");
  // Not again until asked (Properties OK samples it).
  EXPECT_EQ(doc.GraphsEvalWaiting(), 0);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(boxes.Boxes.size(), 1u);
}

TEST(NotSampled, AVariableChangeLetsTheOldSamplesGoBeforeTakingTheNew) {
  // Room for two and a half stores: the old and the new samples of a graph
  // would not fit beside the other graph's.
  DocumentModel doc;
  doc.SetSampleBudget(BudgetForDefaultGraphs(2));
  doc.AppendVariable("a", Fx("2"));
  AddSampled(doc, "a*x", "-10", "10", "0.05");
  AddSampled(doc, "x", "-10", "10", "0.05");
  RecordedQuestions boxes;
  boxes.Attach(doc);
  boxes.Answers = {MsgResult::Cancel};
  EXPECT_TRUE(doc.ChangeVariable(1, "a", Fx("3")));
  EXPECT_TRUE(boxes.Boxes.empty());
  ASSERT_TRUE(doc.GraphsSampled(1));
  FixedDecimal x, y;
  int32_t status = 1;
  doc.GraphsTraceXY(1, 1, x, y, status);
  EXPECT_EQ(FormatFixed(y), "-30");
}

TEST(NotSampled, AVariableChangeThatNoLongerFitsLeavesTheGraphMarkedNotWrong) {
  // The system's memory runs short between the first sampling and the change.
  std::optional<uint64_t> available = SampleBudget::Reserve + (uint64_t{64} << 20);
  DocumentModel doc;
  doc.SetSampleBudget(std::make_shared<SampleBudget>([&available] { return available; }));
  doc.AppendVariable("a", Fx("2"));
  const clsGraph& g = AddSampled(doc, "a*x", "-10", "10", "0.05");
  AddSampled(doc, "x", "-10", "10", "0.05");
  Set(doc, g, [&](GraphProperties& p) { p.Description = "slope"; });

  available = SampleBudget::Reserve;
  RecordedQuestions boxes;
  boxes.Attach(doc);
  boxes.Answers = {MsgResult::Cancel};
  EXPECT_TRUE(doc.ChangeVariable(1, "a", Fx("3")));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Out of memory"});
  ASSERT_EQ(doc.Graphs().Count(), 2);
  EXPECT_EQ(doc.Graphs().Item(1).Expression.Expression, "a*x");
  EXPECT_EQ(doc.Graphs().Item(1).Description, "slope");
  // Samples of a = 2 would be wrong now: the graph holds none, and says so.
  EXPECT_FALSE(doc.GraphsSampled(1));
  EXPECT_EQ(g.ValuesCount, 0);
  EXPECT_EQ(doc.GraphsListName(1), "a*x [slope] [not sampled]");
  EXPECT_TRUE(doc.GraphsWaitForMemory(1));
  EXPECT_TRUE(doc.GraphsSampled(2));

  available = SampleBudget::Reserve + (uint64_t{64} << 20);
  EXPECT_EQ(doc.GraphsEvalWaiting(), 1);
  FixedDecimal x, y;
  int32_t status = 1;
  doc.GraphsTraceXY(1, 1, x, y, status);
  EXPECT_EQ(FormatFixed(y), "-30");
}
