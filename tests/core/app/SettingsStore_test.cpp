// Settings texts and their conversions: what a stored text reads as, what a
// value is written as, and the fallback to the default for a text that does
// not convert.
#include <gtest/gtest.h>

#include "GermanLocale.h"

#include <clocale>
#include <cstdint>
#include <locale>
#include <optional>
#include <string>

#include "app/SettingsStore.h"

using namespace curvix;

namespace {

// Checks the conversions between setting texts and typed values, first as free functions and then
// through a MemorySettingsStore. Each reading table is a list of ReadCase rows run by a
// parameterized test, where an empty Expected means that the text must not convert. The store
// tests build on this: a text that does not convert, like a key that is not there, makes the typed
// getters return the caller's default.
template <typename T>
struct ReadCase {
  const char* Name;
  const char* Text;
  std::optional<T> Expected;
};

// GoogleTest builds the test's name from this result, so Name must be unique within its table and
// hold only letters, digits and underscores.
template <typename T>
std::string CaseName(const ::testing::TestParamInfo<ReadCase<T>>& info) {
  return info.param.Name;
}

using testsupport::GermanLocale;

}  // namespace

// --- integers ---

class SettingToLongTest : public ::testing::TestWithParam<ReadCase<int32_t>> {};

// Both sides are compared as optionals: a row expecting nullopt fails if the text converts to any
// number, 0 included.
TEST_P(SettingToLongTest, Reads) { EXPECT_EQ(SettingToLong(GetParam().Text), GetParam().Expected); }

// Halves go to the even neighbour, so 2.5 reads as 2 and 3.5 as 4. The range counts after
// rounding: 2147483647.5 would become 2147483648, one above the largest value, and is refused. A
// point is the only decimal sign, and blanks are accepted around the number but not inside it.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingToLongTest,
    ::testing::Values(ReadCase<int32_t>{"Plain", "250", 250}, ReadCase<int32_t>{"Negative", "-1", -1},
                      ReadCase<int32_t>{"PlusSign", "+7", 7}, ReadCase<int32_t>{"BlanksAround", " 42\t", 42},
                      ReadCase<int32_t>{"LeadingZeros", "007", 7},
                      ReadCase<int32_t>{"HalfRoundsToEvenDown", "2.5", 2},
                      ReadCase<int32_t>{"HalfRoundsToEvenUp", "3.5", 4},
                      ReadCase<int32_t>{"NegativeHalfToEven", "-2.5", -2},
                      ReadCase<int32_t>{"JustAboveHalf", "2.5000001", 3},
                      ReadCase<int32_t>{"BelowHalf", "-7.49", -7},
                      ReadCase<int32_t>{"Largest", "2147483647", INT32_MAX},
                      ReadCase<int32_t>{"Smallest", "-2147483648", INT32_MIN},
                      ReadCase<int32_t>{"RoundsOutOfRange", "2147483647.5", std::nullopt},
                      ReadCase<int32_t>{"OneTooLarge", "2147483648", std::nullopt},
                      ReadCase<int32_t>{"ManyDigits", "99999999999999999999999", std::nullopt},
                      ReadCase<int32_t>{"Letters", "abc", std::nullopt},
                      ReadCase<int32_t>{"TrailingLetter", "12a", std::nullopt},
                      ReadCase<int32_t>{"BlankInside", "1 2", std::nullopt},
                      ReadCase<int32_t>{"Empty", "", std::nullopt},
                      ReadCase<int32_t>{"SignOnly", "-", std::nullopt},
                      ReadCase<int32_t>{"PointOnly", ".", std::nullopt},
                      ReadCase<int32_t>{"DecimalComma", "1,5", std::nullopt},
                      ReadCase<int32_t>{"TwoSigns", "--1", std::nullopt}),
    CaseName<int32_t>);

// --- Booleans ---

class SettingToBoolTest : public ::testing::TestWithParam<ReadCase<bool>> {};

TEST_P(SettingToBoolTest, Reads) { EXPECT_EQ(SettingToBool(GetParam().Text), GetParam().Expected); }

// A text is one of the two words in any letter case, or a number that is true unless it is zero.
// The number is not rounded to an integer first, or 0.5 would read as false, and it may exceed the
// integer range, as the 30-digit row shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingToBoolTest,
    ::testing::Values(ReadCase<bool>{"True", "True", true}, ReadCase<bool>{"False", "False", false},
                      ReadCase<bool>{"LowerCase", "true", true}, ReadCase<bool>{"UpperCase", "FALSE", false},
                      ReadCase<bool>{"BlanksAround", " True ", true}, ReadCase<bool>{"Zero", "0", false},
                      ReadCase<bool>{"MinusOne", "-1", true}, ReadCase<bool>{"Two", "2", true},
                      ReadCase<bool>{"ZeroWithDecimals", "0.000", false},
                      ReadCase<bool>{"NegativeZero", "-0", false},
                      ReadCase<bool>{"Fraction", "0.5", true},
                      ReadCase<bool>{"BeyondAnyInteger", "123456789012345678901234567890", true},
                      ReadCase<bool>{"Yes", "yes", std::nullopt},
                      ReadCase<bool>{"Misspelt", "Truee", std::nullopt},
                      ReadCase<bool>{"Empty", "", std::nullopt}),
    CaseName<bool>);

// --- single-precision positions ---

class SettingToSingleTest : public ::testing::TestWithParam<ReadCase<float>> {};

TEST_P(SettingToSingleTest, Reads) { EXPECT_EQ(SettingToSingle(GetParam().Text), GetParam().Expected); }

// The largest float is about 3.4e38, so 1e39 is refused rather than read as infinity. The words
// "nan" and "inf" are refused too, although the standard library's own number parsers accept them.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingToSingleTest,
    ::testing::Values(ReadCase<float>{"Whole", "2400", 2400.0f}, ReadCase<float>{"Fraction", "1234.5", 1234.5f},
                      ReadCase<float>{"Negative", "-150", -150.0f}, ReadCase<float>{"PlusSign", "+15", 15.0f},
                      ReadCase<float>{"BlanksAround", " 90 ", 90.0f},
                      ReadCase<float>{"Exponent", "1.5E3", 1500.0f},
                      ReadCase<float>{"RoundedToSingle", "0.1", 0.1f},
                      ReadCase<float>{"BeyondSingleRange", "1e39", std::nullopt},
                      ReadCase<float>{"NotANumber", "nan", std::nullopt},
                      ReadCase<float>{"Infinity", "inf", std::nullopt},
                      ReadCase<float>{"Letters", "top", std::nullopt},
                      ReadCase<float>{"DecimalComma", "1,5", std::nullopt},
                      ReadCase<float>{"PlusMinus", "+-1", std::nullopt},
                      ReadCase<float>{"Empty", "", std::nullopt}),
    CaseName<float>);

// --- writing ---

TEST(SettingTexts, WritesIntegersAndBooleans) {
  EXPECT_EQ(LongToSetting(0), "0");
  EXPECT_EQ(LongToSetting(-1), "-1");
  EXPECT_EQ(LongToSetting(1234567), "1234567");
  // The smallest value has no positive counterpart in 32 bits, so writing it by negating first
  // would overflow.
  EXPECT_EQ(LongToSetting(INT32_MIN), "-2147483648");
  EXPECT_EQ(BoolToSetting(true), "True");
  EXPECT_EQ(BoolToSetting(false), "False");
}

TEST(SettingTexts, WritesSinglesShortAndWithoutExponent) {
  EXPECT_EQ(SingleToSetting(2400.0f), "2400");
  EXPECT_EQ(SingleToSetting(-150.0f), "-150");
  EXPECT_EQ(SingleToSetting(1234.5f), "1234.5");
  EXPECT_EQ(SingleToSetting(0.1f), "0.1");
  // The sign of a negative zero is dropped. Reading the text back still compares equal, since
  // -0.0f == 0.0f.
  EXPECT_EQ(SingleToSetting(-0.0f), "0");
  EXPECT_EQ(SingleToSetting(1e8f), "100000000");
}

TEST(SettingTexts, SinglesReadBackExactly) {
  // The comparison is exact, so the text must carry enough digits to tell neighbouring floats
  // apart. 16777217 is 2^24 + 1, which a float cannot hold, so the value tested is 16777216. The
  // ends 3.4e38 and 1e-30 need long texts, as no exponent is written.
  for (float v : {0.0f, 1.0f / 3.0f, -7.25f, 16777217.0f, 3.4e38f, 1e-30f, 12345.678f}) {
    EXPECT_EQ(SettingToSingle(SingleToSetting(v)), v) << SingleToSetting(v);
  }
}

TEST(SettingTexts, ConversionsIgnoreAGermanLocale) {
  // German writes a decimal comma, so any conversion that followed the locale would write "1234,5"
  // or stop reading at the point. Where that locale is not installed the test is skipped, because
  // it would prove nothing.
  GermanLocale german;
  if (!german.Active()) GTEST_SKIP() << "no German locale installed";
  EXPECT_EQ(SingleToSetting(1234.5f), "1234.5");
  EXPECT_EQ(SettingToSingle("1234.5"), 1234.5f);
  EXPECT_EQ(SettingToSingle("1234,5"), std::nullopt);
  EXPECT_EQ(LongToSetting(1234567), "1234567");
  EXPECT_EQ(SettingToLong("2.5"), 2);
  EXPECT_EQ(SettingToBool("0.5"), true);
}

// --- typed access over a store ---

TEST(SettingsStore, MissingKeysGiveTheDefault) {
  MemorySettingsStore store;
  // Without a default argument a missing key reads as the empty text.
  EXPECT_EQ(store.GetSetting("Options", "RecentFolder"), "");
  EXPECT_EQ(store.GetSetting("Options", "RecentFolder", "/home"), "/home");
  EXPECT_EQ(store.GetLong("Window", "showCmd", 3), 3);
  EXPECT_EQ(store.GetLong("Window", "ptMinPosition.X", -1), -1);
  EXPECT_TRUE(store.GetBool("Options", "ShowWelcome", true));
  EXPECT_FALSE(store.GetBool("Variables", "Show", false));
  EXPECT_EQ(store.GetSingle("Trace", "Top", 4245.0f), 4245.0f);
  EXPECT_EQ(store.size(), 0u) << "reading never creates a key";
}

TEST(SettingsStore, TextsThatDoNotConvertGiveTheDefault) {
  MemorySettingsStore store;
  // These keys exist, so it is the failed conversion and not a missing key that brings in the
  // default.
  store.SaveSetting("Window", "showCmd", "x");
  store.SaveSetting("Options", "AutoMaximize", "maybe");
  store.SaveSetting("Trace", "Top", "");
  EXPECT_EQ(store.GetLong("Window", "showCmd", 3), 3);
  // Asked with both defaults, so a fixed answer of either kind would be noticed.
  EXPECT_TRUE(store.GetBool("Options", "AutoMaximize", true));
  EXPECT_FALSE(store.GetBool("Options", "AutoMaximize", false));
  EXPECT_EQ(store.GetSingle("Trace", "Top", 100.0f), 100.0f);
}

TEST(SettingsStore, TypedWritesStoreTheirTexts) {
  MemorySettingsStore store;
  store.SaveLong("Window", "ptMaxPosition.X", -1);
  store.SaveBool("Options", "ShowWelcome", false);
  store.SaveSingle("Analyze", "Left", 1234.5f);
  // Find returns the stored text itself, before any conversion.
  EXPECT_EQ(store.Find("Window", "ptMaxPosition.X"), "-1");
  EXPECT_EQ(store.Find("Options", "ShowWelcome"), "False");
  EXPECT_EQ(store.Find("Analyze", "Left"), "1234.5");
  // The defaults passed here differ from the values saved, so a getter that fell back to its
  // default would fail.
  EXPECT_EQ(store.GetLong("Window", "ptMaxPosition.X", 0), -1);
  EXPECT_FALSE(store.GetBool("Options", "ShowWelcome", true));
  EXPECT_EQ(store.GetSingle("Analyze", "Left", 0.0f), 1234.5f);
}

TEST(SettingsStore, SectionsKeepKeysApartAndWritesReplace) {
  MemorySettingsStore store;
  store.SaveSetting("Graphs", "Show", "True");
  store.SaveSetting("Variables", "Show", "False");
  // Replaces the "True" saved above under the same section and key. The key "Show" in Variables
  // must keep its own text.
  store.SaveSetting("Graphs", "Show", "");
  EXPECT_EQ(store.Find("Graphs", "Show"), "") << "an empty text is a stored value, not a missing key";
  // The default is for a missing key only: this key exists with an empty text, so "True" is not
  // returned.
  EXPECT_EQ(store.GetSetting("Graphs", "Show", "True"), "");
  EXPECT_EQ(store.Find("Variables", "Show"), "False");
}
