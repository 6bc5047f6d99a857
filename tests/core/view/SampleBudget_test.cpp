// The memory budget of the sample stores: a fixed limit, the system's
// available memory less the reserve, and reading MemAvailable.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "view/SampleBudget.h"
#include "view/SampleStore.h"

using namespace curvix;

// A claim either takes all its bytes or none, and the limit itself may be reached. With 400 left
// held, the second claim of 600 fits only because the release lowered the count.
TEST(SampleBudget, AFixedLimitHoldsWhatFitsAndTakesBackWhatIsReleased) {
  SampleBudget budget(1000);
  EXPECT_TRUE(budget.Claim(600));
  EXPECT_FALSE(budget.Claim(401)) << "600 + 401 is over the limit";
  EXPECT_EQ(budget.Held(), 600u) << "a refused claim takes nothing";
  EXPECT_TRUE(budget.Claim(400)) << "up to the limit exactly";
  EXPECT_FALSE(budget.Claim(1));
  budget.Release(600);
  EXPECT_EQ(budget.Held(), 400u);
  EXPECT_TRUE(budget.Claim(600));
  // Held is 1000 here. Added to UINT64_MAX in 64 bits it would wrap to 999, which looks as if it
  // were under the limit.
  EXPECT_FALSE(budget.Claim(UINT64_MAX)) << "no wrap-around";
}

TEST(SampleBudget, FollowingTheSystemKeepsTheReserveAndCountsNothingTwice) {
  // The system has 1 GiB available; what our stores filled is already gone
  // from it, so it drops as they are claimed.
  uint64_t available = uint64_t{1} << 30;
  // The lambda reads the variable by reference, so each later change to it is what the budget sees
  // at the next claim.
  SampleBudget budget([&available]() -> std::optional<uint64_t> { return available; });
  const uint64_t room = available - SampleBudget::Reserve;
  EXPECT_FALSE(budget.Claim(room + 1)) << "the reserve stays free";
  ASSERT_TRUE(budget.Claim(room / 2));
  available -= room / 2;  // the store is filled
  // After the drop, the reserve plus exactly this remainder is available. Taking off the held half
  // as well would refuse the claim. Writing it as room - room / 2 keeps the sum right when room is
  // odd.
  EXPECT_TRUE(budget.Claim(room - room / 2)) << "the held store is not counted again";
  available -= room - room / 2;
  EXPECT_FALSE(budget.Claim(1));
  EXPECT_EQ(budget.Held(), room);

  // Available less the reserve is below zero here. As an unsigned subtraction it would wrap to a
  // huge room and let the claim through.
  available = SampleBudget::Reserve / 2;  // less than the reserve: nothing fits
  EXPECT_FALSE(budget.Claim(1));
}

// An empty reading means unknown, not zero: even a claim of 2^40 bytes is granted.
TEST(SampleBudget, WhenTheSystemCannotTellNothingIsRefused) {
  SampleBudget budget([]() -> std::optional<uint64_t> { return std::nullopt; });
  EXPECT_TRUE(budget.Claim(uint64_t{1} << 40));
}

TEST(SampleBudget, AStoreClaimsItsBytesAndGivesThemBackWhenItGoes) {
  // Room for exactly two stores of 100, so after both are made not even a store for one sample
  // fits.
  const auto budget = std::make_shared<SampleBudget>(SampleStore::BytesFor(100) * 2);
  auto one = SampleStore::Create(100, FixedDecimal{}, FixedDecimal::FromLong(1), budget);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(budget->Held(), one->Bytes());
  auto two = SampleStore::Create(100, FixedDecimal{}, FixedDecimal::FromLong(1), budget);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(SampleStore::Create(1, FixedDecimal{}, FixedDecimal::FromLong(1), budget), nullptr)
      << "the budget is spent";
  one.reset();
  EXPECT_EQ(budget->Held(), two->Bytes());
  two.reset();
  EXPECT_EQ(budget->Held(), 0u);
}

struct MemInfoCase {
  const char* Name;
  const char* Text;
  // Empty when the text gives no usable figure.
  std::optional<uint64_t> Bytes;
};

class MemAvailableText : public ::testing::TestWithParam<MemInfoCase> {};

TEST_P(MemAvailableText, IsReadInBytes) {
  EXPECT_EQ(ParseMemAvailable(GetParam().Text), GetParam().Bytes);
}

// A kB counts as 1024 bytes, so 7 kB reads as 7168. The number of twenty nines is above 2^64 - 1,
// about 1.8 * 10^19, and must give nothing instead of a wrapped value.
INSTANTIATE_TEST_SUITE_P(
    Lines, MemAvailableText,
    ::testing::Values(
        MemInfoCase{"Usual",
                    "MemTotal:       24683556 kB\nMemFree:        22136412 kB\n"
                    "MemAvailable:   22482104 kB\nBuffers:           62864 kB\n",
                    uint64_t{22482104} * 1024},
        MemInfoCase{"LastLineWithoutNewline", "MemFree: 5 kB\nMemAvailable: 7 kB", uint64_t{7} * 1024},
        MemInfoCase{"WithoutUnitIsBytes", "MemAvailable: 4096\n", uint64_t{4096}},
        MemInfoCase{"Missing", "MemTotal: 100 kB\nMemFree: 50 kB\n", std::nullopt},
        MemInfoCase{"NotANumber", "MemAvailable: lots kB\n", std::nullopt},
        MemInfoCase{"UnknownUnit", "MemAvailable: 3 MB\n", std::nullopt},
        MemInfoCase{"AKeyThatOnlyStartsAlike", "XMemAvailable: 3 kB\n", std::nullopt},
        MemInfoCase{"TooLongANumber", "MemAvailable: 99999999999999999999 kB\n", std::nullopt},
        MemInfoCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

// This asks the machine the test runs on, so only a figure above zero can be expected.
TEST(MemAvailable, TheSystemCanTell) {
  const std::optional<uint64_t> now = SystemAvailableMemory();
  ASSERT_TRUE(now.has_value());
  EXPECT_GT(*now, 0u);
}
