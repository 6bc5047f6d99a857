// FixedDecimal arithmetic: exact sums, rounded products and conversions, and
// overflow (never a wrap) at both ends of the range. Every checked operation is
// run through both faces, the Try* form the evaluator uses and the throwing form
// the windows use, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "number/FixedDecimal.h"
#include "platform/RuntimeFailure.h"

using namespace curvix;

namespace {

// Raw values count ten-thousandths, so the raw integer 10000 stands for 1. The two's-complement
// range is lopsided by one step: the bottom end has no positive mirror, which is why negation,
// Abs, 0 - Min and Min * -1 all have an overflow row below.
constexpr int64_t kMaxRaw = std::numeric_limits<int64_t>::max();  //  922337203685477.5807
constexpr int64_t kMinRaw = std::numeric_limits<int64_t>::min();  // -922337203685477.5808

// Takes a count of ten-thousandths, not a whole number: R(25000) is 2.5 and R(1) is 0.0001. The
// tables can therefore state operands and results as exact integers, with no decimal conversion
// under test by accident.
FixedDecimal R(int64_t raw) { return FixedDecimal::FromRaw(raw); }

// Runs the throwing form: the raw result, or nullopt after checking that it
// failed with Overflow (6).
std::optional<int64_t> RawOrOverflow(const std::function<FixedDecimal()>& op) {
  // Only RuntimeFailure is caught, so an exception of another type leaves this helper and fails
  // the test instead of being counted as an overflow. The checks in the handler are non-fatal: a
  // wrong number or text is reported, and nullopt still goes back for the caller's comparison.
  try {
    return op().Raw();
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.Number, ErrOverflow);
    EXPECT_EQ(f.Description(), "Overflow");
    return std::nullopt;
  }
}

// Runs a Try* form: the raw result, or nullopt when it reported failure.
std::optional<int64_t> RawOrFailed(const std::function<bool(FixedDecimal&)>& op) {
  // Read only after op reports success, so these tests fix nothing about what a failed Try* call
  // leaves in its output.
  FixedDecimal out;
  if (!op(out)) return std::nullopt;
  return out.Raw();
}

// Both outcomes become text so that a failed comparison prints as a number against "overflow". No
// information is lost, since to_string of an integer can't yield that word.
std::string Show(std::optional<int64_t> r) {
  return r ? std::to_string(*r) : std::string("overflow");
}

// ---------------------------------------------------------------- add, sub --

struct BinaryRow {
  const char* name;
  // Both operands are raw counts. For the product rows this means the expected value is a * b /
  // 10000 rounded, not a * b.
  int64_t a;
  int64_t b;
  std::optional<int64_t> expected;  // nullopt: overflow
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BinaryRow. Without it a failing row would be printed as a dump of its bytes.
void PrintTo(const BinaryRow& row, std::ostream* os) { *os << row.name; }

// The fixture is empty, but each operation needs a class of its own: a table is attached to a
// fixture, and sharing one class would run the addition rows through the subtraction and product
// tests as well.
class FixedDecimalAdd : public testing::TestWithParam<BinaryRow> {};

TEST_P(FixedDecimalAdd, ExactOrOverflow) {
  const BinaryRow& row = GetParam();
  // The lambda may capture by reference because RawOrOverflow calls it before returning, while row
  // is still alive.
  EXPECT_EQ(Show(RawOrOverflow([&] { return R(row.a) + R(row.b); })), Show(row.expected));
  EXPECT_EQ(Show(RawOrFailed([&](FixedDecimal& o) { return FixedDecimal::TryAdd(R(row.a), R(row.b), o); })),
            Show(row.expected));
}

// The overflow rows lie one step outside the range. kMaxRaw / 2 + 1 is 2^62, and twice that is
// 2^63, one more than kMaxRaw, although neither operand is near the limit. The row names become
// parts of test names, so they must be unique within the table and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedDecimalAdd,
    testing::Values(
        BinaryRow{"SmallFractions", 1, 2, 3},
        BinaryRow{"OppositeSigns", 25000, -37500, -12500},
        BinaryRow{"MaxPlusZero", kMaxRaw, 0, kMaxRaw},
        BinaryRow{"MaxPlusMinIsMinusOneTenThousandth", kMaxRaw, kMinRaw, -1},
        BinaryRow{"MaxPlusSmallestStepOverflows", kMaxRaw, 1, std::nullopt},
        BinaryRow{"MinPlusMinusSmallestStepOverflows", kMinRaw, -1, std::nullopt},
        BinaryRow{"HalfMaxTwiceOverflows", kMaxRaw / 2 + 1, kMaxRaw / 2 + 1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class FixedDecimalSub : public testing::TestWithParam<BinaryRow> {};

// Operand order matters here, unlike for sums, so the rows test each end from the side that can
// cross it: subtracting a positive step from Min, and a negative step from Max.
TEST_P(FixedDecimalSub, ExactOrOverflow) {
  const BinaryRow& row = GetParam();
  EXPECT_EQ(Show(RawOrOverflow([&] { return R(row.a) - R(row.b); })), Show(row.expected));
  EXPECT_EQ(Show(RawOrFailed([&](FixedDecimal& o) { return FixedDecimal::TrySub(R(row.a), R(row.b), o); })),
            Show(row.expected));
}

// The two ends behave differently when they are subtracted. -1 - Max is exactly -2^63 and still
// fits, while 0 - Min would be 2^63, one step past Max, and must be refused.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedDecimalSub,
    testing::Values(
        BinaryRow{"SmallFractions", 3, 5, -2},
        BinaryRow{"ZeroMinusMax", 0, kMaxRaw, -kMaxRaw},
        BinaryRow{"MinusOneMinusMaxIsMin", -1, kMaxRaw, kMinRaw},
        BinaryRow{"ZeroMinusMinOverflows", 0, kMinRaw, std::nullopt},
        BinaryRow{"MinMinusSmallestStepOverflows", kMinRaw, 1, std::nullopt},
        BinaryRow{"MaxMinusMinusSmallestStepOverflows", kMaxRaw, -1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------- multiplication --

class FixedDecimalMul : public testing::TestWithParam<BinaryRow> {};

// Multiplying two raw values scales by 10000 twice, so one factor has to be divided out again, and
// that division is where rounding happens. For 1.5 * 1.5 the raw product is 225000000, which gives
// 22500.
TEST_P(FixedDecimalMul, RoundedHalfToEvenOrOverflow) {
  const BinaryRow& row = GetParam();
  EXPECT_EQ(Show(RawOrOverflow([&] { return R(row.a) * R(row.b); })), Show(row.expected));
  EXPECT_EQ(Show(RawOrFailed([&](FixedDecimal& o) { return FixedDecimal::TryMul(R(row.a), R(row.b), o); })),
            Show(row.expected));
  // The product does not depend on the order of the operands.
  EXPECT_EQ(Show(RawOrOverflow([&] { return R(row.b) * R(row.a); })), Show(row.expected));
}

// Ties are decided by the parity of the quotient, not by direction: 3 * 5000 is 1.5 steps and goes
// to 2, while 5 * 5000 is 2.5 steps and also goes to 2. Overflow is judged on the rounded
// quotient, not on the raw product: 2000000000000001 * 5000 is beyond 64 bits, yet its result,
// 1000000000000000, fits. A range check placed before the division would reject the wide rows.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedDecimalMul,
    testing::Values(
        BinaryRow{"ExactProduct", 15000, 15000, 22500},                 // 1.5 * 1.5 = 2.25
        BinaryRow{"NegativeExact", -25000, 4000, -10000},               // -2.5 * 0.4 = -1
        BinaryRow{"BelowHalfRoundsDown", 1, 4999, 0},                   // 0.00004999
        BinaryRow{"AboveHalfRoundsUp", 1, 5001, 1},                     // 0.00005001
        BinaryRow{"TieToEvenZero", 1, 5000, 0},                         // 0.00005
        BinaryRow{"TieToEvenUp", 3, 5000, 2},                           // 0.00015
        BinaryRow{"TieToEvenDown", 5, 5000, 2},                         // 0.00025
        BinaryRow{"NegativeTieToEvenZero", -1, 5000, 0},                // -0.00005
        BinaryRow{"NegativeTieToEvenAwayFromZero", -3, 5000, -2},       // -0.00015
        BinaryRow{"NegativeBelowHalf", -1, 4999, 0},
        BinaryRow{"NegativeAboveHalf", -1, 5001, -1},
        BinaryRow{"TinyTimesTinyIsZero", 1, 1, 0},
        // Raw products beyond 64 bits go through the 128-bit path.
        BinaryRow{"WideExact", 100000000000, 100000000000, 1000000000000000000},  // 1e7 * 1e7
        BinaryRow{"WideTieToEvenDown", 2000000000000001, 5000, 1000000000000000},
        BinaryRow{"WideTieToEvenUp", 2000000000000003, 5000, 1000000000000002},
        BinaryRow{"WideNegativeTieToEvenUp", -2000000000000003, 5000, -1000000000000002},
        BinaryRow{"WideAboveHalf", 2000000000000001, 5001, 1000200000000001},
        BinaryRow{"MaxTimesOne", kMaxRaw, 10000, kMaxRaw},
        BinaryRow{"MinTimesOne", kMinRaw, 10000, kMinRaw},
        BinaryRow{"MaxTimesMinusOne", kMaxRaw, -10000, -kMaxRaw},
        BinaryRow{"MaxTimesHalf", kMaxRaw, 5000, 4611686018427387904},  // ...903.5 to even
        BinaryRow{"MinTimesMinusOneOverflows", kMinRaw, -10000, std::nullopt},
        BinaryRow{"MaxTimesOnePlusStepOverflows", kMaxRaw, 10001, std::nullopt},
        BinaryRow{"HugeTimesHugeOverflows", 1000000000000, 1000000000000, std::nullopt},  // 1e8 * 1e8
        BinaryRow{"MinTimesMinOverflows", kMinRaw, kMinRaw, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Multiplication by a whole number is exact.
TEST(FixedDecimalMulLong, ExactOrOverflow) {
  // The factor is a plain integer, not a raw value, so nothing is divided out and there is no
  // rounding to test: raw 1 times 3 is raw 3. The same pair given to TryMul would mean 0.0001 *
  // 0.0003 and yield 0.
  const struct {
    const char* name;
    int64_t a;
    int64_t factor;
    std::optional<int64_t> expected;
  } rows[] = {
      {"SmallestStepTimesThree", 1, 3, 3},
      {"NegativeFactor", 12345, -2, -24690},
      {"Int32Extremes", 10000, std::numeric_limits<int32_t>::min(),
       int64_t{std::numeric_limits<int32_t>::min()} * 10000},
      {"MaxTimesOne", kMaxRaw, 1, kMaxRaw},
      {"MaxTimesTwoOverflows", kMaxRaw, 2, std::nullopt},
      {"MinTimesMinusOneOverflows", kMinRaw, -1, std::nullopt},
  };
  for (const auto& row : rows) {
    // Adds the row's name to failures reported in this pass. The rows share a single test, so the
    // name is otherwise missing from the message.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Show(RawOrFailed([&](FixedDecimal& o) { return FixedDecimal::TryMulLong(R(row.a), row.factor, o); })),
              Show(row.expected));
  }
}

// ---------------------------------------------------------------- negation --

TEST(FixedDecimalNeg, ExactExceptTheMostNegativeValue) {
  // Max and Min + 1 are exact mirrors, so both negate within range. Min alone would need 2^63.
  const struct {
    const char* name;
    int64_t a;
    std::optional<int64_t> expected;
  } rows[] = {
      {"Zero", 0, 0},
      {"Positive", 25000, -25000},
      {"Negative", -1, 1},
      {"Max", kMaxRaw, -kMaxRaw},
      {"MinPlusStep", kMinRaw + 1, kMaxRaw},
      {"MinOverflows", kMinRaw, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Show(RawOrOverflow([&] { return -R(row.a); })), Show(row.expected));
    EXPECT_EQ(Show(RawOrFailed([&](FixedDecimal& o) { return FixedDecimal::TryNeg(R(row.a), o); })),
              Show(row.expected));
  }
}

// ------------------------------------------------------ conversion from double --

struct FromDoubleRow {
  const char* name;
  // The literal has already been rounded to the nearest double before any conversion runs, so a
  // row tests that stored value and not the decimal digits as written.
  double value;
  std::optional<int64_t> expected;
};

void PrintTo(const FromDoubleRow& row, std::ostream* os) { *os << row.name; }

class FixedDecimalFromDouble : public testing::TestWithParam<FromDoubleRow> {};

TEST_P(FixedDecimalFromDouble, TimesTenThousandInDoubleThenHalfToEven) {
  const FromDoubleRow& row = GetParam();
  // NaN and the infinities must end as the same Overflow as a number that is too large. NaN makes
  // every ordered comparison false, so a range test that rejects only "too small or too large"
  // would let it through to the integer conversion. The upper limit needs equal care: kMaxRaw
  // itself becomes 2^63 when converted to double, so the bound has to exclude that value.
  EXPECT_EQ(Show(RawOrOverflow([&] { return FixedDecimal::FromDouble(row.value); })), Show(row.expected));
  EXPECT_EQ(Show(RawOrFailed([&](FixedDecimal& o) { return FixedDecimal::TryFromDouble(row.value, o); })),
            Show(row.expected));
}

// The product v * 10000 is formed in double precision and only then rounded.
// That differs from rounding the exact binary value of v where the product
// lands on a tie: 0.5 / 10000 is a hair above 0.00005, yet its product in
// double is exactly 0.5, which goes to the even 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedDecimalFromDouble,
    testing::Values(
        FromDoubleRow{"Zero", 0.0, 0},
        FromDoubleRow{"NegativeZero", -0.0, 0},
        FromDoubleRow{"Pi", 3.14159265358979, 31416},
        FromDoubleRow{"MinusPi", -3.14159265358979, -31416},
        FromDoubleRow{"SmallestStep", 0.0001, 1},
        FromDoubleRow{"BelowHalfStep", 0.000049, 0},
        FromDoubleRow{"AboveHalfStep", 0.000051, 1},
        FromDoubleRow{"HalfStepTiesToZero", 0.5 / 10000, 0},
        FromDoubleRow{"MinusHalfStepTiesToZero", -0.5 / 10000, 0},
        FromDoubleRow{"TwoAndAHalfStepsTieToTwo", 2.5 / 10000, 2},
        FromDoubleRow{"ThreeAndAHalfStepsTieToFour", 3.5 / 10000, 4},
        FromDoubleRow{"MinusThreeAndAHalfStepsTieToMinusFour", -3.5 / 10000, -4},
        // 0.12345 is stored a little above the decimal, but times 10000 it is
        // exactly 1234.5 in double: the tie goes to the even 1234.
        FromDoubleRow{"ProductTieDecidedInDouble", 0.12345, 1234},
        FromDoubleRow{"ProductTieDecidedInDoubleUp", 0.12355, 1236},
        // 1.5 / 10000 times 10000 is 1.4999999999999998 in double: not a tie.
        FromDoubleRow{"OneAndAHalfStepsIsBelowTheTieInDouble", 1.5 / 10000, 1},
        FromDoubleRow{"LargeWhole", 922337203685477.0, 9223372036854769664},
        FromDoubleRow{"LargeNegativeWhole", -922337203685477.0, -9223372036854769664},
        // -922337203685477.5808 times 10000 is exactly -2^63 in double: the
        // most negative value. Its positive mirror is 2^63, one step too far.
        FromDoubleRow{"ExactlyTheMostNegative", -922337203685477.5808, kMinRaw},
        FromDoubleRow{"MaxTextRoundsUpToTwoPow63AndOverflows", 922337203685477.5807, std::nullopt},
        FromDoubleRow{"BeyondMaxOverflows", 922337203685478.0, std::nullopt},
        FromDoubleRow{"BeyondMinOverflows", -922337203685478.0, std::nullopt},
        FromDoubleRow{"HugeOverflows", 1e300, std::nullopt},
        FromDoubleRow{"InfinityOverflows", std::numeric_limits<double>::infinity(), std::nullopt},
        FromDoubleRow{"MinusInfinityOverflows", -std::numeric_limits<double>::infinity(), std::nullopt},
        FromDoubleRow{"NaNOverflows", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        FromDoubleRow{"NegativeNaNOverflows", -std::numeric_limits<double>::quiet_NaN(), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// -------------------------------------------------------- conversion to double --

TEST(FixedDecimalToDouble, NearestDoubleOfTheStoredValue) {
  // Above 2^53 ten-thousandths the stored integer is no longer exact in double;
  // the result must still be the double nearest the decimal value, which the
  // compiler gives for the literal.
  const struct {
    const char* name;
    int64_t raw;
    double expected;
  } rows[] = {
      {"Zero", 0, 0.0},
      {"Pi", 31416, 3.1416},
      {"SmallestStep", 1, 0.0001},
      {"MinusSmallestStep", -1, -0.0001},
      {"TwoPow53Steps", int64_t{1} << 53, 900719925474.0992},
      {"WideA", 253678831441750062, 25367883144175.0062},
      {"WideB", 299062993665263608, 29906299366526.3608},
      {"WideC", 1087809325995339713, 108780932599533.9713},
      {"WideNegative", -5258986265376043509, -525898626537604.3509},
      {"WideTieBetweenTwoDoubles", 9007199254740990625, 900719925474099.0625},
      {"Max", kMaxRaw, 922337203685477.5807},
      {"Min", kMinRaw, -922337203685477.5808},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The comparison is exact on purpose. EXPECT_DOUBLE_EQ accepts a difference of a few units in
    // the last place, which is just the size of error that rounding twice would cause: once when
    // the raw integer becomes a double and again in the division by 10000.
    EXPECT_EQ(R(row.raw).ToDouble(), row.expected);
  }
}

// ---------------------------------------------------- conversion to 32-bit --

TEST(FixedDecimalToLong, NearestTiesToEvenOrOverflow) {
  // Held in 64 bits so that kIntMax * 10000 and kIntMax + 1 in the rows are computed without
  // overflowing 32-bit arithmetic.
  constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
  // The two limits treat a half differently because of parity. 2147483647 is odd, so adding 0.5
  // ties up to 2147483648, which doesn't fit. -2147483648 is even, so subtracting 0.5 ties back to
  // it and succeeds; one ten-thousandth further it rounds away and overflows. The range check must
  // therefore follow the rounding.
  const struct {
    const char* name;
    int64_t raw;
    std::optional<int64_t> expected;
  } rows[] = {
      {"TwoAndAHalfToTwo", 25000, 2},
      {"ThreeAndAHalfToFour", 35000, 4},
      {"HalfToZero", 5000, 0},
      {"MinusHalfToZero", -5000, 0},
      {"MinusTwoAndAHalfToMinusTwo", -25000, -2},
      {"MinusThreeAndAHalfToMinusFour", -35000, -4},
      {"JustBelowHalf", 24999, 2},
      {"JustAboveHalf", 25001, 3},
      {"NegativeJustAboveHalf", -25001, -3},
      {"Int32Max", kIntMax * 10000, kIntMax},
      {"Int32MaxPlusBelowHalf", kIntMax * 10000 + 4999, kIntMax},
      {"Int32MaxPlusHalfRoundsOutAndOverflows", kIntMax * 10000 + 5000, std::nullopt},
      {"Int32MaxPlusOneOverflows", (kIntMax + 1) * 10000, std::nullopt},
      {"Int32Min", kIntMin * 10000, kIntMin},
      {"Int32MinMinusHalfTiesToEvenInRange", kIntMin * 10000 - 5000, kIntMin},
      {"Int32MinMinusAboveHalfOverflows", kIntMin * 10000 - 5001, std::nullopt},
      {"FixedMaxOverflows", kMaxRaw, std::nullopt},
      {"FixedMinOverflows", kMinRaw, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // RawOrOverflow can't be used here, because its operation has to return a FixedDecimal and
    // ToLong gives a plain integer. The optional stays empty when the call throws, which Show then
    // prints as an overflow.
    std::optional<int64_t> thrown;
    try {
      thrown = R(row.raw).ToLong();
    } catch (const RuntimeFailure& f) {
      EXPECT_EQ(f.Number, ErrOverflow);
    }
    EXPECT_EQ(Show(thrown), Show(row.expected));
    int32_t out = 0;
    const bool ok = R(row.raw).TryToLong(out);
    // out counts only when ok is true; its initial 0 would otherwise look like a valid result for
    // a refused value.
    EXPECT_EQ(ok ? Show(out) : Show(std::nullopt), Show(row.expected));
  }
}

// No overflow row is needed: the largest magnitude, 2^31 * 10000, is about 2.1e13, far below the
// 64-bit limit of about 9.2e18.
TEST(FixedDecimalFromLong, ExactForThe32BitRange) {
  EXPECT_EQ(FixedDecimal::FromLong(0).Raw(), 0);
  EXPECT_EQ(FixedDecimal::FromLong(-7).Raw(), -70000);
  EXPECT_EQ(FixedDecimal::FromLong(std::numeric_limits<int32_t>::max()).Raw(), 21474836470000);
  EXPECT_EQ(FixedDecimal::FromLong(std::numeric_limits<int32_t>::min()).Raw(), -21474836480000);
  // The round trip at the lower limit confirms that the scaling is undone exactly and that ToLong
  // accepts the most negative 32-bit value.
  EXPECT_EQ(FixedDecimal::FromLong(std::numeric_limits<int32_t>::min()).ToLong(),
            std::numeric_limits<int32_t>::min());
}

// ------------------------------------------------------ fix, int, sgn, abs --

struct WholeRow {
  const char* name;
  int64_t raw;
  // Not optional, since dropping the fraction toward zero never increases the magnitude and so
  // can't leave the range.
  int64_t fix;                 // toward zero
  std::optional<int64_t> flr;  // floor ("int"); nullopt: overflow
  int sgn;
  std::optional<int64_t> abs;  // nullopt: overflow
};

void PrintTo(const WholeRow& row, std::ostream* os) { *os << row.name; }

class FixedDecimalWhole : public testing::TestWithParam<WholeRow> {};

// Fix and Int differ only for negative values with a fraction: -2.7 gives -2 from Fix and -3 from
// Int, and the smallest negative step gives 0 and -1. Int and Abs can overflow and are run in both
// forms; Fix and Sgn are called directly.
TEST_P(FixedDecimalWhole, FixIntSgnAbs) {
  const WholeRow& row = GetParam();
  const FixedDecimal v = R(row.raw);
  EXPECT_EQ(v.Fix().Raw(), row.fix);
  EXPECT_EQ(Show(RawOrOverflow([&] { return v.Int(); })), Show(row.flr));
  EXPECT_EQ(Show(RawOrFailed([&](FixedDecimal& o) { return v.TryInt(o); })), Show(row.flr));
  EXPECT_EQ(v.Sgn(), row.sgn);
  EXPECT_EQ(Show(RawOrOverflow([&] { return v.Abs(); })), Show(row.abs));
  EXPECT_EQ(Show(RawOrFailed([&](FixedDecimal& o) { return v.TryAbs(o); })), Show(row.abs));
}

// The remainder takes the sign of the dividend in C++, so kMinRaw % 10000 is -5808, and
// subtracting it moves up toward zero to raw -9223372036854770000.
constexpr int64_t kMinWholeRaw = kMinRaw - kMinRaw % 10000;  // -922337203685477

// One step below kMinWholeRaw, Int would have to return raw -9223372036854780000, which is below
// kMinRaw, so it overflows. Abs still succeeds there, as the magnitude 9223372036854770001 fits;
// it fails only for Min itself.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedDecimalWhole,
    testing::Values(
        WholeRow{"Zero", 0, 0, 0, 0, 0},
        WholeRow{"PositiveFraction", 27000, 20000, 20000, 1, 27000},
        WholeRow{"NegativeFraction", -27000, -20000, -30000, -1, 27000},
        WholeRow{"PositiveWhole", 20000, 20000, 20000, 1, 20000},
        WholeRow{"NegativeWhole", -20000, -20000, -20000, -1, 20000},
        WholeRow{"SmallestPositive", 1, 0, 0, 1, 1},
        WholeRow{"SmallestNegative", -1, 0, -10000, -1, 1},
        WholeRow{"NegativeJustAboveWhole", -19999, -10000, -20000, -1, 19999},
        WholeRow{"Max", kMaxRaw, kMaxRaw - 5807, kMaxRaw - 5807, 1, kMaxRaw},
        WholeRow{"MostNegativeWhole", kMinWholeRaw, kMinWholeRaw, kMinWholeRaw, -1, -kMinWholeRaw},
        // Below the most negative whole number the floor has nowhere to go.
        WholeRow{"JustBelowMostNegativeWhole", kMinWholeRaw - 1, kMinWholeRaw, std::nullopt, -1,
                 -(kMinWholeRaw - 1)},
        WholeRow{"Min", kMinRaw, kMinWholeRaw, std::nullopt, -1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FixedDecimalCompare, OrdersByValue) {
  EXPECT_LT(R(kMinRaw), R(-1));
  EXPECT_LT(R(-1), R(0));
  EXPECT_LT(R(0), R(1));
  EXPECT_LT(R(1), R(kMaxRaw));
  EXPECT_EQ(FixedDecimal::MaxValue(), R(kMaxRaw));
  EXPECT_EQ(FixedDecimal::MinValue(), R(kMinRaw));
  // The literal suffix means whole units: 3_fd is raw 30000, not raw 3 as R(3) would be.
  EXPECT_EQ(3_fd, FixedDecimal::FromLong(3));
}

// The rounding of every product and of every conversion to a whole number,
// against the plain reading: nearest integer, halves to the even neighbour.
// Dense around zero, where each remainder class and both signs occur, then
// around the 64-bit ends and across the 128-bit range.
TEST(DivScaleHalfEven, NearestWithHalvesToEven) {
  // Division in C++ truncates toward zero, so negative values are first moved to a floor with a
  // non-negative remainder; one rule then serves both signs. For p = -15000, q = -1 and rem =
  // -5000 become q = -2 and rem = 5000: a tie with q already even, so the result is -2. For p =
  // -5000 the floor is -1, which is odd, so it goes up to 0.
  auto reference = [](Int128 p) {
    Int128 q = p / 10000, rem = p % 10000;
    if (rem < 0) rem += 10000, q -= 1;  // floor and a remainder in [0, 10000)
    if (rem > 5000 || (rem == 5000 && (q & 1) != 0)) ++q;
    return q;
  };
  // The conversion to a whole number rounds the same way, by its own route.
  auto toLong = [&](int64_t p) {
    // An ASSERT inside this lambda returns from the lambda alone, so the surrounding loop carries
    // on after such a failure. The macro also requires the lambda to return void.
    int32_t whole = 0;
    // Kept in 128 bits so that the range test sees the full rounded value; narrowing it first
    // could make an oversized result appear to fit.
    const Int128 expected = reference(p);
    const bool fits = expected >= INT32_MIN && expected <= INT32_MAX;
    ASSERT_EQ(FixedDecimal::FromRaw(p).TryToLong(whole), fits) << p;
    if (fits) {
      ASSERT_EQ(whole, static_cast<int32_t>(expected)) << p;
    }
  };
  // This spans 30 whole units on each side of zero, so every remainder occurs with both even and
  // odd quotients.
  for (int64_t p = -300000; p <= 300000; ++p) {
    // Called once with a 64-bit and once with a 128-bit argument, as both widths must agree with
    // the reference.
    ASSERT_EQ(DivScaleHalfEven(p), static_cast<int64_t>(reference(p))) << p;
    ASSERT_EQ(DivScaleHalfEven(static_cast<Int128>(p)), reference(p)) << p;
    toLong(p);
    // Crosses the upper 32-bit limit: the conversion must succeed up to p = 4999 and be refused
    // from p = 5000 on. The next line does the same at the lower limit, where p = -5000 is the
    // last value accepted.
    toLong(int64_t{INT32_MAX} * 10000 + p);
    toLong(int64_t{INT32_MIN} * 10000 + p);
    // Around 2^53 the raw integer stops being exactly representable as a double. The value is then
    // about 9e11, far outside 32 bits, so each of these calls must be refused, as must those on
    // the negative side.
    toLong((int64_t{1} << 53) + p);
    toLong(-(int64_t{1} << 53) + p);
  }
  for (int64_t off = -30000; off <= 30000; ++off) {
    // The order of the terms matters. Stepping 30000 inward before adding off keeps each
    // intermediate in range, whereas INT64_MAX + off would overflow for positive off. The sweep
    // ends exactly on INT64_MAX at off = 30000 and starts exactly on INT64_MIN at off = -30000.
    const int64_t top = INT64_MAX - 30000 + off, bottom = INT64_MIN + 30000 + off;
    ASSERT_EQ(DivScaleHalfEven(top), static_cast<int64_t>(reference(top))) << top;
    ASSERT_EQ(DivScaleHalfEven(bottom), static_cast<int64_t>(reference(bottom))) << bottom;
    // Builds a quotient too large for 64 bits with a remainder between 4998 and 5002, so the
    // samples fall on a tie or within two steps of one. As off advances the quotient alternates
    // between odd and even, which covers ties that go up and ties that stay.
    const Int128 wide = (static_cast<Int128>(INT64_MAX) * 977 + off) * 10000 + 5000 + off % 3;
    ASSERT_EQ(DivScaleHalfEven(wide), reference(wide));
    // The negated value has the same distance from the tie on the other side of zero, where
    // truncation and floor differ.
    ASSERT_EQ(DivScaleHalfEven(-wide), reference(-wide));
  }
}

}  // namespace
