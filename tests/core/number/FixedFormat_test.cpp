// WriteFixed against FormatFixed: the same text for every value, written
// within FixedTextMax bytes of the buffer and nowhere else.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "number/FixedFormat.h"
#include "expr/modEval.h"

using namespace curvix;

namespace {

constexpr int64_t kMaxRaw = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinRaw = std::numeric_limits<int64_t>::min();

// The text WriteFixed gives, with a check that nothing was stored outside the
// room it may use: the bytes before the buffer's start and from FixedTextMax
// on keep their guard value.
std::string Written(int64_t raw) {
  constexpr size_t guard = 8;
  std::array<char, guard + FixedTextMax + guard> buffer;
  buffer.fill('#');
  char* const start = buffer.data() + guard;
  char* const end = WriteFixed(start, FixedDecimal::FromRaw(raw));
  for (size_t i = 0; i < guard; ++i) {
    EXPECT_EQ(buffer[i], '#') << "stored before the buffer for raw " << raw;
    EXPECT_EQ(buffer[guard + FixedTextMax + i], '#') << "stored beyond the room for raw " << raw;
  }
  EXPECT_LE(end - start, static_cast<std::ptrdiff_t>(FixedTextMax));
  return std::string(start, end);
}

struct EdgeCase {
  const char* Name;
  int64_t Raw;
  const char* Text;
};

const EdgeCase kEdges[] = {
    {"Zero", 0, "0"},
    {"SmallestPositive", 1, "0.0001"},
    {"SmallestNegative", -1, "-0.0001"},
    {"NegativeFractionBelowOne", -5000, "-0.5"},
    {"OneTrailingZero", 12340, "1.234"},
    {"TwoTrailingZeros", 12300, "1.23"},
    {"ThreeTrailingZeros", 12000, "1.2"},
    {"ZeroInsideTheDecimals", 10203, "1.0203"},
    {"ZerosBeforeTheLastDecimal", 10001, "1.0001"},
    {"AllFourDecimals", 99999, "9.9999"},
    {"One", 10000, "1"},
    {"MinusOne", -10000, "-1"},
    {"Nine", 90000, "9"},
    {"Ten", 100000, "10"},
    {"NinetyNinePointNine", 999000, "99.9"},
    {"Hundred", 1000000, "100"},
    {"WholeWithZerosInside", 10000000050000, "1000000005"},
    {"TenToTheFourteenth", 1000000000000000000, "100000000000000"},
    {"NegativeWholeAndFraction", -31415926, "-3141.5926"},
    {"LargestRaw", kMaxRaw, "922337203685477.5807"},
    {"SmallestRaw", kMinRaw, "-922337203685477.5808"},
    {"LargestWhole", kMaxRaw - 5807, "922337203685477"},
    {"SmallestWhole", kMinRaw + 5808, "-922337203685477"},
};

class WriteFixedEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(WriteFixedEdges, GivesFormatFixedsText) {
  const EdgeCase& c = GetParam();
  EXPECT_EQ(FormatFixed(FixedDecimal::FromRaw(c.Raw)), c.Text);
  EXPECT_EQ(Written(c.Raw), c.Text);
}

INSTANTIATE_TEST_SUITE_P(Values, WriteFixedEdges, testing::ValuesIn(kEdges),
                         [](const testing::TestParamInfo<EdgeCase>& info) {
                           return std::string(info.param.Name);
                         });

// Every digit count of the whole part, at the edges where one more digit
// starts, on both sides of zero and with and without decimals.
TEST(WriteFixed, EveryDigitCountAtItsEdges) {
  int64_t power = 1;
  for (int digits = 1; digits <= 15; ++digits, power *= 10) {
    for (int64_t whole : {power - 1, power, power + 1}) {
      for (int64_t frac : {0, 1, 10, 100, 1000, 9999}) {
        const int64_t raw = whole * FixedDecimal::Scale + frac;
        for (int64_t r : {raw, -raw}) {
          ASSERT_EQ(Written(r), FormatFixed(FixedDecimal::FromRaw(r))) << "raw " << r;
        }
      }
    }
  }
}

// Random values over the whole range, over the plotted magnitudes, and with
// their last decimals zero, from a fixed seed so a failure repeats.
TEST(WriteFixed, RandomSweepMatchesFormatFixed) {
  std::mt19937_64 random(20261215);
  std::uniform_int_distribution<int64_t> any(kMinRaw, kMaxRaw);
  std::uniform_int_distribution<int64_t> plotted(-100000000, 100000000);
  std::uniform_int_distribution<int> zeros(0, 4);
  for (int i = 0; i < 300000; ++i) {
    int64_t raw = i % 2 == 0 ? any(random) : plotted(random);
    int64_t unit = 1;
    for (int z = zeros(random); z > 0; --z) unit *= 10;
    raw -= raw % unit;
    ASSERT_EQ(Written(raw), FormatFixed(FixedDecimal::FromRaw(raw))) << "raw " << raw;
  }
}

}  // namespace
