// The spare store: a large store that a resampling replaced is taken by the
// next sampling of the same room and then reads exactly as a fresh one (no
// status bit, summary block or value of the earlier graph left); a claim that
// does not fit gives it back first; small stores are never kept.
#include <gtest/gtest.h>

#include <memory>

#include "StoreComparison.h"
#include "ViewTestSupport.h"
#include "view/DocumentModel.h"
#include "view/SampleBudget.h"
#include "view/SampleStore.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// -1400 to 1400.0125 and to 1400.0124 by 0.0003: both have room for 9,336,709
// samples (75 MB, a store worth keeping). The first takes 9,333,376 of them,
// whole blocks of 64; the second one fewer, so that its last block is not
// complete and must not be summarised.
constexpr const char* Min = "-1400";
constexpr const char* Step = "0.0003";

std::unique_ptr<DocumentModel> Document(const std::shared_ptr<SampleBudget>& budget, int threads) {
  auto doc = std::make_unique<DocumentModel>();
  doc->SetSampleBudget(budget);
  doc->SetSamplingThreads(threads);
  return doc;
}

class SpareStore : public ::testing::TestWithParam<int> {};

TEST_P(SpareStore, AResamplingTakesTheReplacedStoreAndNothingOfTheEarlierGraphStays) {
  const auto budget = std::make_shared<SampleBudget>();
  auto doc = Document(budget, GetParam());
  // Fails below 0: half the status bits are set, and the summary's blocks
  // there are broken.
  AddSampled(*doc, "sqr(x)", Min, "1400.0125", Step);
  ASSERT_EQ(doc->Graphs().Item(1).ValuesCount, 9333376);
  const SampleStore* first = doc->GraphValues(1);
  ASSERT_GE(first->Bytes(), SampleStore::SpareFrom);
  EXPECT_EQ(budget->SpareBytes(), 0u);

  Edit(*doc, 1, [](GraphProperties& p) { p.Function = "x/3"; });
  EXPECT_NE(doc->GraphValues(1), first) << "the old samples stay until the new are complete";
  EXPECT_EQ(budget->SpareBytes(), first->Bytes()) << "the replaced store waits as the spare";
  EXPECT_EQ(budget->Held(), 2 * first->Bytes());

  // One sample fewer, in the same room.
  Edit(*doc, 1, [](GraphProperties& p) {
    p.Function = "sin(x)";
    p.Max = Fx("1400.0124");
  });
  ASSERT_EQ(doc->GraphValues(1), first) << "the spare was taken";
  ASSERT_EQ(doc->Graphs().Item(1).ValuesCount, 9333375);
  EXPECT_EQ(budget->Held(), 2 * first->Bytes()) << "the spare's bytes were never given back";

  auto fresh = Document(std::make_shared<SampleBudget>(), GetParam());
  AddSampled(*fresh, "sin(x)", Min, "1400.0124", Step);
  EXPECT_EQ(FirstDifference(*fresh, *doc), std::nullopt);
  EXPECT_EQ(first->YData()[9333375], 0) << "the earlier graph's last value is gone";
}

INSTANTIATE_TEST_SUITE_P(Threads, SpareStore, ::testing::Values(1, 2));

TEST(SpareStoreOfAVariable, AChangeWritesTheOldStoreAgainAndUndoKeepsTheReplacedOne) {
  const auto budget = std::make_shared<SampleBudget>();
  auto doc = Document(budget, 2);
  doc->AppendVariable("a", Fx("2"));
  AddSampled(*doc, "a*x", Min, "1400.0125", Step);
  const SampleStore* first = doc->GraphValues(1);
  // The old samples give their room to the new: their store is written again.
  ASSERT_TRUE(doc->ChangeVariable(1, "a", Fx("3")));
  EXPECT_EQ(doc->GraphValues(1), first);
  EXPECT_EQ(budget->Held(), first->Bytes());
  // Undo samples the old value while the new samples stay, then keeps them
  // as the spare; Redo writes them again.
  ASSERT_TRUE(doc->Undo());
  EXPECT_NE(doc->GraphValues(1), first);
  EXPECT_EQ(budget->SpareBytes(), first->Bytes());
  ASSERT_TRUE(doc->Redo());
  EXPECT_EQ(doc->GraphValues(1), first);
  ASSERT_TRUE(doc->ChangeVariable(1, "a", Fx("4")));
  FixedDecimal x, y;
  int32_t status;
  doc->GraphsTraceXY(1, 9333376, x, y, status);
  EXPECT_EQ(FormatFixed(x), "1400.0125");
  EXPECT_EQ(FormatFixed(y), "5600.05");
}

TEST(SpareStoreInTheBudget, AClaimThatDoesNotFitGivesTheSpareBackAndSmallStoresAreNotKept) {
  constexpr int64_t room = 5000000;  // 42 MB
  const uint64_t bytes = SampleStore::BytesFor(room);
  ASSERT_GE(bytes, SampleStore::SpareFrom);
  const auto budget = std::make_shared<SampleBudget>(bytes + bytes / 2);
  const FixedDecimal min{}, step = FixedDecimal::FromLong(1);

  SampleStore::Retire(SampleStore::Create(room, min, step, budget));
  EXPECT_EQ(budget->SpareBytes(), bytes);
  EXPECT_EQ(budget->Held(), bytes);
  // Another room does not take the spare, and does not fit beside it.
  auto other = SampleStore::Create(room - 1000, min, step, budget);
  ASSERT_NE(other, nullptr) << "the spare is given back for it";
  EXPECT_EQ(budget->SpareBytes(), 0u);
  EXPECT_EQ(budget->Held(), other->Bytes());
  other.reset();
  EXPECT_EQ(budget->Held(), 0u);

  SampleStore::Retire(SampleStore::Create(1000, min, step, budget));
  EXPECT_EQ(budget->SpareBytes(), 0u) << "a small store is freed at once";
  EXPECT_EQ(budget->Held(), 0u);

  budget->SetKeepsSpare(false);
  SampleStore::Retire(SampleStore::Create(room, min, step, budget));
  EXPECT_EQ(budget->SpareBytes(), 0u);
  EXPECT_EQ(budget->Held(), 0u);
}

}  // namespace
