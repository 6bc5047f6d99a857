// Evaluation: the value of every operator and built-in function at chosen
// points, to the fourth decimal, including where an intermediate rounding to
// four decimals shows; where evaluation fails; how a failure reaches EvalFn and
// Evaluate; variables read at each evaluation.
//
// The expected texts were worked out by hand from the formulas (doubles
// rounded to ten-thousandths, ties to even), not taken from this code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "UserErrors.h"
#include "expr/clsExpression.h"
#include "expr/modEval.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {
namespace {


// Checks compiled formulas two ways. Tables pair a formula and an x with a hand-worked text, and
// one parameterized test builds each row and runs it through both EvalFn and Evaluate. The later
// tests need no expected texts: they compare a formula with pow, with a lookup by name, or with a
// second expression that computes the same thing another way. Expressions hold a pointer to their
// variables, so tests can change a value or name after Build and evaluate again. FAILS is a null
// pointer that stands in for the expected text where evaluation must fail.
constexpr const char* FAILS = nullptr;
// The range is not symmetric: the negative end lies one ten-thousandth further from 0 than the
// positive end. Negation and abs of this value therefore have no result in range, and the rows
// that try them expect FAILS.
constexpr const char* MostNegative = "-922337203685477.5808";
constexpr const char* MostPositive = "922337203685477.5807";

// One table row, held as text so that expected values read as exact decimals. X goes through
// ParseFixed even when the formula does not use x, so such rows still give a number, "0".
struct EvalCase {
  const char* Name;
  const char* Text;
  const char* X;
  const char* Expected;  // FormatFixed of the value, or FAILS
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the row in its messages.
// Expected is left out because it is null in failing rows, and streaming a null char pointer is
// undefined.
void PrintTo(const EvalCase& c, std::ostream* os) {
  *os << c.Name << ": " << c.Text << " at " << c.X;
}

// GoogleTest builds a new fixture for each row, so no compiled state passes from one row to the
// next. The collection stays empty: the formulas use x, numbers and built-in names.
class Evaluation : public ::testing::TestWithParam<EvalCase> {
 protected:
  Evaluation() { expr.Variables = &vars; }

  // Declared before expr, so it is destroyed after it; expr keeps a pointer to this collection.
  clsVariablesCollection vars;
  clsExpression expr;
};

// Rows that expect FAILS must still pass Build. Their failure belongs to evaluation: 1/0 compiles
// and then fails at the point.
TEST_P(Evaluation, EvalFnAndEvaluateAgree) {
  const EvalCase& c = GetParam();
  expr.Expression = c.Text;
  ASSERT_EQ(expr.Build(), std::nullopt);
  const FixedDecimal x = ParseFixed(c.X);

  // 7 is neither success (0) nor failure (1), so an EvalFn that leaves the status unwritten does
  // not pass.
  int32_t st = 7;
  const FixedDecimal value = expr.EvalFn(x, st);
  // This compares pointers, not characters: it asks whether the row has an expected text. The text
  // itself is compared below, through the string that FormatFixed gives.
  if (c.Expected != FAILS) {
    EXPECT_EQ(st, 0);
    EXPECT_EQ(FormatFixed(value), c.Expected);
    EXPECT_EQ(expr.Evaluate(x), value);
  } else {
    EXPECT_EQ(st, 1);
    // A failure also has to give the value 0, so a half-finished result never reaches a caller
    // that ignores the status.
    EXPECT_EQ(value.Raw(), 0) << FormatFixed(value);
    EXPECT_THROW(expr.Evaluate(x), RuntimeFailure);
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique
// within its suite. A new row's Name has to keep to that.
auto RowName = [](const auto& info) { return std::string(info.param.Name); };

// A minus sign directly before a number is part of the number: -922337203685477.5808 is the lowest
// value, while the same digits without the sign lie out of range. A number that is too large
// passes Build and fails only when evaluated.
const EvalCase leaves[] = {
    {"XAtNegativePoint", "x", "-2.5", "-2.5"},
    {"XAtMostNegative", "x", MostNegative, MostNegative},
    {"E", "e", "0", "2.7183"},
    {"Pi", "pi", "0", "3.1416"},
    {"NumberWithLeadingPoint", ".25", "0", "0.25"},
    {"NegativeNumberWithLeadingPoint", "-.5", "0", "-0.5"},
    {"NumberWithFiveDecimalsRounded", "1.23456", "0", "1.2346"},
    {"TinyNumberRoundedUp", "0.00006", "0", "0.0001"},
    {"MostNegativeNumberText", MostNegative, "0", MostNegative},
    {"NumberJustAboveRange", "922337203685477.5808", "0", FAILS},
    {"NumberFarAboveRange", "x+1000000000000000", "0", FAILS},
};
// The suite name, the test and the row name make the full test name, for example
// Leaves/Evaluation.EvalFnAndEvaluateAgree/Pi, which can be given to the test filter.
INSTANTIATE_TEST_SUITE_P(Leaves, Evaluation, ::testing::ValuesIn(leaves), RowName);

// Equal operators group left, powers too: 2^3^2 is 8^2 = 64, not 2^9. Each step rounds to four
// decimals before the next: in 8^(1/3) the exponent is 0.3333, so the result is 1.9999. Prefix
// minus binds looser than power, and factorial binds tighter: 2^3! is 2^6 = 64. Factorial
// truncates, so 3.9! is 6, but a negative operand fails even where truncation would give 0. Both
// operands are evaluated, so 0*(1/0) fails.
const EvalCase operators[] = {
    {"Sum", "1.5+2.25", "0", "3.75"},
    {"SumOverflows", "x+0.0001", MostPositive, FAILS},
    {"Difference", "5-7.5", "0", "-2.5"},
    {"DifferencesGroupLeft", "10-4-3", "0", "3"},
    {"DifferenceOverflows", "x-1", MostNegative, FAILS},
    {"PrefixMinus", "-x", "2.5", "-2.5"},
    {"PrefixMinusOverPower", "-x^2", "3", "-9"},
    {"PrefixMinusThenPlus", "-x+1", "3", "-2"},
    {"NegatingMostNegativeX", "-x", MostNegative, FAILS},
    {"NegatingMostNegativeNumber", "-(-922337203685477.5808)", "0", FAILS},
    {"Product", "1.5*1.5", "0", "2.25"},
    {"ProductRoundedUp", "0.0001*0.6", "0", "0.0001"},
    {"ProductRoundedDown", "0.0001*0.4", "0", "0"},
    {"NegativeProductRounded", "-0.0001*0.6", "0", "-0.0001"},
    {"ProductFourthDecimal", "1.0001*1.0001", "0", "1.0002"},
    {"LargeProduct", "30000000*30000000", "0", "900000000000000"},
    {"ProductOverflows", "100000000*100000000", "0", FAILS},
    {"OneThird", "1/3", "0", "0.3333"},
    {"TwoThirdsRoundedUp", "2/3", "0", "0.6667"},
    {"NegativeTwoThirds", "-2/3", "0", "-0.6667"},
    {"TinyQuotientRoundedDown", "0.0001/3", "0", "0"},
    {"TinyQuotientRoundedUp", "0.0002/3", "0", "0.0001"},
    // A quotient is converted as quotient × 10000 in double, then rounded
    // half to even.
    {"QuotientTieRoundsDownToEven", "1/32", "0", "0.0312"},
    {"QuotientTieRoundsUpToEven", "3/32", "0", "0.0938"},
    {"NegativeQuotientTieRoundsToEven", "(-3)/32", "0", "-0.0938"},
    {"QuotientJustAboveTieRoundsToEven", "5/20000", "0", "0.0002"},
    {"QuotientJustBelowTieRoundsToEven", "7/20000", "0", "0.0004"},
    {"DivisionsGroupLeft", "10/4/5", "0", "0.5"},
    {"DivisionByZero", "1/0", "0", FAILS},
    {"ZeroByZero", "0/0", "0", FAILS},
    {"DivisionByZeroX", "1/x", "0", FAILS},
    {"QuotientOverflows", "900000000000000/0.1", "0", FAILS},
    {"Power", "2^10", "0", "1024"},
    {"PowersGroupLeft", "2^3^2", "0", "64"},
    {"SquareRootExponent", "2^0.5", "0", "1.4142"},
    {"ExponentRoundedBeforePower", "8^(1/3)", "0", "1.9999"},
    {"NegativeBaseFractionalExponent", "(-8)^(1/3)", "0", FAILS},
    {"NegativeBaseWholeExponent", "(-2)^3", "0", "-8"},
    {"NegativeBaseNegativeWholeExponent", "(-2)^(-2)", "0", "0.25"},
    {"NegativeExponent", "2^(-1)", "0", "0.5"},
    {"ZeroToZero", "0^0", "0", "1"},
    {"ZeroToNegative", "0^(-1)", "0", FAILS},
    {"LargePower", "10^14", "0", "100000000000000"},
    {"PowerOverflows", "10^15", "0", FAILS},
    {"PowerNearE", "1.0001^10000", "0", "2.7181"},
    {"Factorial", "3!", "0", "6"},
    {"FactorialTruncates", "3.9!", "0", "6"},
    {"FactorialOfHalf", "0.5!", "0", "1"},
    {"FactorialOfZero", "0!", "0", "1"},
    {"FactorialOfNegative", "(-0.5)!", "0", FAILS},
    {"LargestFactorial", "17!", "0", "355687428096000"},
    {"FactorialOverflows", "18!", "0", FAILS},
    {"FactorialOfHugeX", "x!", "10000000000", FAILS},
    {"RepeatedFactorial", "3!!", "0", "720"},
    {"FactorialBeforePower", "2^3!", "0", "64"},
    {"FactorialOfGroup", "(2+3)!", "0", "120"},
    {"PrefixMinusOfFactorial", "-3!", "0", "-6"},
    {"NoShortCircuitInProduct", "0*(1/0)", "0", FAILS},
    {"NoShortCircuitInCall", "min(1,1/0)", "0", FAILS},
    {"SinTimesSquare", "sin(x)*x^2", "2", "3.6372"},
};
INSTANTIATE_TEST_SUITE_P(Operators, Evaluation, ::testing::ValuesIn(operators), RowName);

// mod first rounds both arguments to whole numbers, ties to even, and both must fit in 32 signed
// bits. mod(7.5,2) becomes 8 mod 2 = 0, and mod(7,0.5) fails because the divisor becomes 0. The
// remainder takes the sign of the dividend: mod(-7,3) is -1 and mod(7,-3) is 1. The second
// argument of log is the base, which must be positive and not 1.
const EvalCase twoArguments[] = {
    {"MinOfEqual", "min(2,2)", "0", "2"},
    {"MinTakesSmaller", "min(x,-2)", "-1", "-2"},
    {"MaxTakesLarger", "max(-1,-2)", "0", "-1"},
    {"MaxOfX", "max(1,x)", "2.5", "2.5"},
    {"Mod", "mod(7,3)", "0", "1"},
    {"ModNegativeDivisor", "mod(7,-3)", "0", "1"},
    {"ModNegativeDividend", "mod(-7,3)", "0", "-1"},
    {"ModRoundsHalfUpToEven", "mod(7.5,2)", "0", "0"},
    {"ModRoundsHalfDownToEven", "mod(2.5,2)", "0", "0"},
    {"ModRoundsThreeAndHalfToFour", "mod(3.5,2)", "0", "0"},
    {"ModDivisorRoundsToZero", "mod(7,0.4)", "0", FAILS},
    {"ModDivisorHalfRoundsToZero", "mod(7,0.5)", "0", FAILS},
    {"ModDivisorRoundsToOne", "mod(7,0.6)", "0", "0"},
    {"ModSmallestIntegerByMinusOne", "mod(-2147483648,-1)", "0", "0"},
    {"ModDividendRoundsOutOfRange", "mod(2147483647.5,2)", "0", FAILS},
    {"ModDividendRoundsToSmallest", "mod(-2147483648.5,3)", "0", "-2"},
    {"ModDivisorOutOfRange", "mod(5,2147483648)", "0", FAILS},
    {"ModDivisorJustInRange", "mod(5,2147483647.4)", "0", "5"},
    {"Log", "log(8,2)", "0", "3"},
    {"LogBelowOne", "log(2,8)", "0", "0.3333"},
    {"LogOfHalf", "log(0.5,2)", "0", "-1"},
    {"LogBaseBelowOne", "log(10,0.1)", "0", "-1"},
    {"LogBaseOne", "log(8,1)", "0", FAILS},
    {"LogOfZero", "log(0,2)", "0", FAILS},
    {"LogOfNegative", "log(-8,2)", "0", FAILS},
    {"LogBaseZero", "log(8,0)", "0", FAILS},
    {"LogBaseNegative", "log(8,-2)", "0", FAILS},
};
INSTANTIATE_TEST_SUITE_P(TwoArgumentFunctions, Evaluation, ::testing::ValuesIn(twoArguments),
                         RowName);

// Angles carry four decimals, so 1.5708 misses the pole at half pi by about 0.0000037 and tan
// gives a large finite number instead of failing. Inverse functions show their rounded steps:
// 0.9002 squared is held as 0.8104, which makes arcsin(0.9002) 1.1203, while the exact arcsine
// rounds to 1.1202. arcsec(100000000) fails because the square, 10^16, leaves the range, though
// the angle itself would fit. arccotan runs from 0 to pi, so arccotan(-1) is 2.3562.
const EvalCase trigonometric[] = {
    {"Sin", "sin(1)", "0", "0.8415"},
    {"SinNegative", "sin(-0.5)", "0", "-0.4794"},
    {"SinOfPiRoundsToZero", "sin(pi)", "0", "0"},
    {"Cos", "cos(1)", "0", "0.5403"},
    {"CosOfPi", "cos(pi)", "0", "-1"},
    {"Tan", "tan(1)", "0", "1.5574"},
    {"TanNearPoleIsFinite", "tan(x)", "1.5708", "-272241.8084"},
    {"TanNegative", "tg(-0.7854)", "0", "-1"},
    {"Atn", "atn(1)", "0", "0.7854"},
    {"AtnFarNegative", "arctan(-1000000)", "0", "-1.5708"},
    {"SecOfZero", "sec(0)", "0", "1"},
    {"Sec", "sec(1)", "0", "1.8508"},
    {"SecNearPole", "sec(x)", "1.5708", "-272241.8084"},
    {"Cosec", "cosec(1)", "0", "1.1884"},
    {"CosecNearZero", "cosec(-0.0001)", "0", "-10000"},
    {"CosecOfPiIsFinite", "csc(pi)", "0", "-136120.9042"},
    {"CosecOfZero", "cosec(0)", "0", FAILS},
    {"Cotan", "cotan(1)", "0", "0.6421"},
    {"CotanNearZero", "cot(0.0001)", "0", "10000"},
    {"CotanOfHalfPi", "ctg(x)", "1.5708", "0"},
    {"CotanOfZero", "cotan(0)", "0", FAILS},
    {"ArcsinOfOne", "arcsin(1)", "0", "1.5708"},
    {"ArcsinOfMinusOne", "arcsin(-1)", "0", "-1.5708"},
    {"Arcsin", "arcsin(0.5)", "0", "0.5236"},
    {"ArcsinNegative", "asin(-0.5)", "0", "-0.5236"},
    {"ArcsinSquareRounded", "arcsin(0.9002)", "0", "1.1203"},
    {"ArcsinNearOne", "arcsin(0.9999)", "0", "1.5567"},
    {"ArcsinAboveOne", "arcsin(1.0001)", "0", FAILS},
    {"ArcsinBelowMinusOne", "arcsin(-1.0001)", "0", FAILS},
    {"ArccosOfMinusOne", "arccos(-1)", "0", "3.1416"},
    {"ArccosOfOne", "arccos(1)", "0", "0"},
    {"ArccosOfZero", "arccos(0)", "0", "1.5708"},
    {"Arccos", "arccos(0.5)", "0", "1.0472"},
    {"ArccosNegative", "acos(-0.5)", "0", "2.0944"},
    {"ArccosSquareRounded", "arccos(0.9003)", "0", "0.4504"},
    {"ArccosNearMinusOne", "arccos(-0.9999)", "0", "3.1275"},
    {"ArccosAboveOne", "arccos(2)", "0", FAILS},
    {"ArcsecOfOne", "arcsec(1)", "0", "0"},
    {"ArcsecOfMinusOne", "arcsec(-1)", "0", "3.1416"},
    {"Arcsec", "arcsec(2)", "0", "1.0472"},
    {"ArcsecNegative", "asec(-2)", "0", "2.0944"},
    {"ArcsecSquareRounded", "arcsec(1.0013)", "0", "0.0509"},
    {"ArcsecOfSeven", "arcsec(7)", "0", "1.4275"},
    {"ArcsecJustBelowMinusOne", "arcsec(-1.0001)", "0", "3.1275"},
    {"ArcsecLarge", "arcsec(1000)", "0", "1.5698"},
    {"ArcsecSquareOverflows", "arcsec(100000000)", "0", FAILS},
    {"ArcsecInsideUnit", "arcsec(0.5)", "0", FAILS},
    {"ArcsecOfZero", "arcsec(0)", "0", FAILS},
    {"ArccosecOfOne", "arccosec(1)", "0", "1.5708"},
    {"ArccosecOfMinusOne", "arccosec(-1)", "0", "-1.5708"},
    {"Arccosec", "arccosec(2)", "0", "0.5236"},
    {"ArccosecNegative", "acsc(-2)", "0", "-0.5236"},
    {"ArccosecSquareRounded", "arccsc(1.0013)", "0", "1.5199"},
    {"ArccosecOfTen", "arccosec(10)", "0", "0.1002"},
    {"ArccosecInsideUnit", "arccosec(0.9999)", "0", FAILS},
    {"Arccotan", "arccotan(1)", "0", "0.7854"},
    {"ArccotanNegative", "acot(-1)", "0", "2.3562"},
    {"ArccotanOfZero", "arccot(0)", "0", "1.5708"},
    {"ArccotanHalfPiConstant", "arccotan(2)", "0", "0.4637"},
    {"ArccotanLarge", "arccotan(1000000)", "0", "0"},
};
INSTANTIATE_TEST_SUITE_P(Trigonometric, Evaluation, ::testing::ValuesIn(trigonometric), RowName);

// Two limits show here. A result can leave the fixed range, as hsin(36), about 2.2*10^15, does. An
// exponential can also leave the range of a double, near an argument of 709.78, and then even
// htan(1000) and hsec(-1000) fail, although their true values, 1 and almost 0, would fit.
// htan(709) is still below that limit and gives 1.
const EvalCase hyperbolic[] = {
    {"Hsin", "hsin(1)", "0", "1.1752"},
    {"HsinNegative", "sinh(-1)", "0", "-1.1752"},
    {"HsinLargestInRange", "sh(35)", "0", "793006726156715.4176"},
    {"HsinLeavesRange", "hsin(36)", "0", FAILS},
    {"HsinBeyondDoubleRange", "hsin(1000)", "0", FAILS},
    {"HsinOfMostNegative", "hsin(x)", MostNegative, FAILS},
    {"HcosOfZero", "hcos(0)", "0", "1"},
    {"Hcos", "cosh(1)", "0", "1.5431"},
    {"HcosLeavesRange", "ch(-36)", "0", FAILS},
    {"HtanOfZero", "htan(0)", "0", "0"},
    {"Htan", "tanh(1)", "0", "0.7616"},
    {"HtanNegative", "th(-0.5)", "0", "-0.4621"},
    {"HtanLarge", "htan(709)", "0", "1"},
    {"HtanBeyondDoubleRange", "htan(1000)", "0", FAILS},
    {"HtanBeyondDoubleRangeNegative", "htan(-1000)", "0", FAILS},
    {"HsecOfZero", "hsec(0)", "0", "1"},
    {"Hsec", "sech(1)", "0", "0.6481"},
    {"HsecLargeRoundsToZero", "hsec(100)", "0", "0"},
    {"HsecBeyondDoubleRange", "hsec(-1000)", "0", FAILS},
    {"Hcosec", "hcosec(1)", "0", "0.8509"},
    {"HcosecNegative", "csch(-1)", "0", "-0.8509"},
    {"HcosecNearZero", "hcosec(0.0001)", "0", "10000"},
    {"HcosecOfZero", "hcosec(0)", "0", FAILS},
    {"HcosecBeyondDoubleRange", "hcosec(1000)", "0", FAILS},
    {"Hcotan", "hcotan(1)", "0", "1.313"},
    {"HcotanNegative", "coth(-0.5)", "0", "-2.164"},
    {"HcotanOfZero", "cth(0)", "0", FAILS},
};
INSTANTIATE_TEST_SUITE_P(Hyperbolic, Evaluation, ::testing::ValuesIn(hyperbolic), RowName);

// harcsin(x) behaves as ln(x+sqr(x^2+1)) with the root rounded to four decimals. At -10 the root
// is 10.0499, the sum 0.0499 and the result -2.9977, where the exact value rounds to -2.9982. At
// -10000 the root rounds to 10000, the sum is 0 and the logarithm fails. A closer formula would
// break these rows.
const EvalCase inverseHyperbolic[] = {
    {"HarcsinOfZero", "harcsin(0)", "0", "0"},
    {"Harcsin", "harcsin(1)", "0", "0.8814"},
    {"HarcsinNegative", "asinh(-1)", "0", "-0.8814"},
    {"HarcsinRootRounded", "arcsinh(3)", "0", "1.8185"},
    {"HarcsinRootRoundedNegative", "harcsin(-10)", "0", "-2.9977"},
    {"HarcsinFarNegative", "harcsin(-5000)", "0", "-9.2103"},
    {"HarcsinSumNotPositive", "harcsin(-10000)", "0", FAILS},
    {"HarccosOfOne", "harccos(1)", "0", "0"},
    {"Harccos", "acosh(2)", "0", "1.317"},
    {"HarccosRootRounded", "arccosh(1.2)", "0", "0.6223"},
    {"HarccosSquareRounded", "harccos(1.0024)", "0", "0.0692"},
    {"HarccosBelowOne", "harccos(0.9999)", "0", FAILS},
    {"Harctan", "harctan(0.5)", "0", "0.5493"},
    {"HarctanNearMinusOne", "atanh(-0.9999)", "0", "-4.9517"},
    {"HarctanOfOne", "arctanh(1)", "0", FAILS},
    {"HarctanOfMinusOne", "harctan(-1)", "0", FAILS},
    {"HarcsecOfOne", "harcsec(1)", "0", "0"},
    {"Harcsec", "asech(0.5)", "0", "1.317"},
    {"HarcsecSquareRounded", "arcsech(0.9007)", "0", "0.4653"},
    {"HarcsecNearZero", "harcsec(0.0001)", "0", "9.9035"},
    {"HarcsecAboveOne", "harcsec(1.0001)", "0", FAILS},
    {"HarcsecOfZero", "harcsec(0)", "0", FAILS},
    {"HarcsecNegative", "harcsec(-0.5)", "0", FAILS},
    {"Harccosec", "harccosec(1)", "0", "0.8814"},
    {"HarccosecNegative", "acsch(-1)", "0", "-0.8814"},
    {"HarccosecHalf", "arccsch(0.5)", "0", "1.4436"},
    {"HarccosecSquareRounded", "harccosec(0.0046)", "0", "6.0748"},
    {"HarccosecLarge", "harccosec(1000)", "0", "0.001"},
    {"HarccosecOfZero", "harccosec(0)", "0", FAILS},
    {"Harccotan", "harccotan(2)", "0", "0.5493"},
    {"HarccotanNegative", "acoth(-2)", "0", "-0.5493"},
    {"HarccotanNearOne", "arccoth(1.0001)", "0", "4.9518"},
    {"HarccotanOfOne", "harccotan(1)", "0", FAILS},
    {"HarccotanOfMinusOne", "harccotan(-1)", "0", FAILS},
    {"HarccotanInsideUnit", "harccotan(0.5)", "0", FAILS},
};
INSTANTIATE_TEST_SUITE_P(InverseHyperbolic, Evaluation, ::testing::ValuesIn(inverseHyperbolic),
                         RowName);

// int goes down and fix goes toward 0, so at the lowest value int needs -922337203685478, which is
// out of range, while fix fits. lg divides the rounded ln(x) by 2.3026: for 10^12 that is
// 27.6310/2.3026, or 11.9999 rather than 12. radians and degrees multiply before they divide, so a
// product can overflow even where the final quotient would fit.
const EvalCase others[] = {
    {"Abs", "abs(-2.5)", "0", "2.5"},
    {"AbsOfMostNegative", "abs(x)", MostNegative, FAILS},
    {"IntFloorsNegative", "int(-1.5)", "0", "-2"},
    {"IntOfPositive", "int(1.9999)", "0", "1"},
    {"IntOfWhole", "int(-2)", "0", "-2"},
    {"IntOfMostNegative", "int(x)", MostNegative, FAILS},
    {"FixTruncatesNegative", "fix(-1.5)", "0", "-1"},
    {"FixOfPositive", "trunc(1.9999)", "0", "1"},
    {"FixOfMostNegative", "fix(x)", MostNegative, "-922337203685477"},
    {"SgnOfTiniestNegative", "sgn(-0.0001)", "0", "-1"},
    {"SgnOfZero", "sgn(0)", "0", "0"},
    {"SgnOfPositive", "sign(5)", "0", "1"},
    {"SgnOfMostNegative", "sgn(x)", MostNegative, "-1"},
    {"ExpOfZero", "exp(0)", "0", "1"},
    {"Exp", "exp(1)", "0", "2.7183"},
    {"ExpNegativeRoundsToZero", "exp(-10)", "0", "0"},
    {"ExpFarNegative", "exp(-1000)", "0", "0"},
    {"ExpOfThirtyFourFits", "exp(34)", "0", "583461742527454.9248"},
    {"ExpLeavesRange", "exp(35)", "0", FAILS},
    {"ExpBeyondDoubleRange", "exp(1000)", "0", FAILS},
    {"Ln", "ln(2)", "0", "0.6931"},
    {"LnOfE", "ln(e)", "0", "1"},
    {"LnOfTiniest", "ln(0.0001)", "0", "-9.2103"},
    {"LnOfZero", "ln(0)", "0", FAILS},
    {"LnOfNegative", "ln(-1)", "0", FAILS},
    {"Lg", "lg(100)", "0", "2"},
    {"LgBelowOne", "lg(0.5)", "0", "-0.301"},
    {"LgDividesByRoundedLnTen", "lg(60)", "0", "1.7781"},
    {"LgOfTenToTheTwelfth", "lg(1000000000000)", "0", "11.9999"},
    {"LgOfZero", "lg(0)", "0", FAILS},
    {"LgOfNegative", "lg(-1)", "0", FAILS},
    {"Sqr", "sqr(2)", "0", "1.4142"},
    {"SqrOfZero", "sqr(0)", "0", "0"},
    {"SqrOfTiny", "sqrt(0.0002)", "0", "0.0141"},
    {"SqrOfLarge", "sqr(922337203685477)", "0", "30370004.9998"},
    {"SqrOfNegative", "sqr(-1)", "0", FAILS},
    {"RadiansOfHalfTurn", "radians(180)", "0", "3.1416"},
    {"RadiansOfOne", "radians(1)", "0", "0.0175"},
    {"RadiansNegative", "radians(-90)", "0", "-1.5708"},
    {"RadiansUsesRoundedPi", "radians(12345.6789)", "0", "215.4732"},
    // 0.53 × 3.1416 is rounded to 1.665 before the division: 0.00925, a tie.
    {"RadiansRoundsTheProductFirst", "radians(0.53)", "0", "0.0092"},
    {"RadiansProductOverflows", "radians(300000000000000)", "0", FAILS},
    {"DegreesOfPi", "degrees(pi)", "0", "180"},
    {"DegreesOfOne", "degrees(1)", "0", "57.2956"},
    {"DegreesUsesRoundedPi", "degrees(100)", "0", "5729.5646"},
    {"DegreesNegative", "degrees(-0.5)", "0", "-28.6478"},
    {"DegreesProductOverflows", "degrees(6000000000000)", "0", FAILS},
};
// These instantiations stand on the same level as the rows they take: ValuesIn copies the array,
// so a row added above becomes a test with no other change.
INSTANTIATE_TEST_SUITE_P(OtherFunctions, Evaluation, ::testing::ValuesIn(others), RowName);

// ------------------------------------------------- failures and variables

class EvaluationState : public ::testing::Test {
 protected:
  // Puts a = 2 at position 1. The collection counts from 1, and the tests below reach a by that
  // position.
  EvaluationState() {
    vars.Add("a", FixedDecimal::FromLong(2));
    expr.Variables = &vars;
  }
  // Folds status and value into one text, so a test can expect "failed" or a number in the same
  // way. The inner checks hold each failure to status 1 and value 0.
  std::string At(const char* x) {
    int32_t st = 7;
    FixedDecimal v = expr.EvalFn(ParseFixed(x), st);
    if (st != 0) {
      EXPECT_EQ(st, 1);
      EXPECT_EQ(v.Raw(), 0);
      return "failed";
    }
    return FormatFixed(v);
  }

  clsVariablesCollection vars;
  clsExpression expr;
};

// Setting the text does not compile it. Without Build, evaluation fails and does not build on
// demand.
TEST_F(EvaluationState, NeverCompiledExpressionFails) {
  expr.Expression = "x";
  EXPECT_EQ(At("1"), "failed");
  EXPECT_THROW(expr.Evaluate(FixedDecimal::FromLong(1)), RuntimeFailure);
}

// Build runs once, before the first evaluation. The later results, 5*3 = 15 and 0.5*3 = 1.5, show
// that neither a value nor a missing variable is frozen into the compiled form.
TEST_F(EvaluationState, VariableIsReadAtEachEvaluation) {
  expr.Expression = "a*x";
  ASSERT_FALSE(expr.Build());
  EXPECT_EQ(At("3"), "6");

  vars.Item(1).Value = FixedDecimal::FromLong(5);
  EXPECT_EQ(At("3"), "15");

  // Deleted without recompiling: reads 0, and that is no failure.
  vars.Remove(1);
  EXPECT_EQ(At("3"), "0");

  // A variable added after the deletion is a new entry, yet the compiled formula finds it by its
  // name, still without a Build.
  vars.Add("a", ParseFixed("0.5"));
  EXPECT_EQ(At("3"), "1.5");
}

// Failure and success alternate on one expression, so a failure state kept from the previous point
// would show at x = 4 or x = -8.
TEST_F(EvaluationState, AFailedPointLeavesTheNextOneAlone) {
  expr.Expression = "1/x";
  ASSERT_FALSE(expr.Build());
  EXPECT_EQ(At("0"), "failed");
  EXPECT_EQ(At("4"), "0.25");
  EXPECT_EQ(At("0"), "failed");
  EXPECT_EQ(At("-8"), "-0.125");
}

// What the thrown failure says, where the kind of failure is the user's
// business: a negative factorial is a type mismatch, leaving the range an
// overflow, a zero divisor a division by zero.
TEST_F(EvaluationState, EvaluateThrowsTheFailureItMet) {
  // (-0.5)! belongs here because it would truncate to 0, whose factorial is 1: the sign has to be
  // tested before the truncation. One expression serves the whole table, so each Build must also
  // replace the program of the row before.
  const struct {
    const char* Text;
    const char* X;
    int Number;
  } cases[] = {
      {"(-0.5)!", "0", ErrTypeMismatch},
      {"x!", "-1", ErrTypeMismatch},
      {"exp(35)", "0", ErrOverflow},
      {"18!", "0", ErrOverflow},
      {"x-1", MostNegative, ErrOverflow},
      {"1/0", "0", ErrDivisionByZero},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    expr.Expression = c.Text;
    ASSERT_FALSE(expr.Build());
    // A plain try block, because the test reads the fields of the exception, which EXPECT_THROW
    // does not hand over. If Evaluate returns, ADD_FAILURE records it and the loop goes on to the
    // next row.
    try {
      expr.Evaluate(ParseFixed(c.X));
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeFailure& f) {
      EXPECT_EQ(f.Number, c.Number) << f.what();
      EXPECT_EQ(f.Source, "Curvix");
    }
  }
}


// A compiled expression over vars; the text must pass.
std::unique_ptr<clsExpression> Compiled(clsVariablesCollection& vars, const std::string& text) {
  // The result keeps a pointer to vars, so vars must outlive it. Build is checked with EXPECT
  // because a fatal ASSERT may only be used in a function that returns void.
  auto e = std::make_unique<clsExpression>();
  e->Variables = &vars;
  e->Expression = text;
  EXPECT_FALSE(e->Build()) << text;
  return e;
}

// Two expressions that must give the same status and value at every point.
void ExpectSameAt(const clsExpression& got, const clsExpression& expected,
                  const std::vector<int64_t>& raws) {
  // The points are raw values, in ten-thousandths, so callers can reach both ends of the range
  // without going through text.
  for (int64_t raw : raws) {
    const FixedDecimal x = FixedDecimal::FromRaw(raw);
    int32_t st1, st2;
    const FixedDecimal want = expected.EvalFn(x, st1);
    const FixedDecimal have = got.EvalFn(x, st2);
    // Status comes first, then the value, which is compared for failed points as well. A fatal
    // assertion leaves only this helper: the calling test goes on with its next pair of
    // expressions.
    ASSERT_EQ(st2, st1) << got.Expression << " at raw " << raw;
    ASSERT_EQ(have.Raw(), want.Raw()) << got.Expression << " at raw " << raw;
  }
}

}  // namespace
}  // namespace curvix

namespace curvix {

// x^2 and x^3 with a constant exponent take an exact shortcut where it
// provably rounds as the double power does; everywhere else they fall back.
// Compared here with round(pow(dbl(x), n)) over a wide, dense sweep.
TEST(PowerShortcut, SameAsTheDoublePower) {
  clsVariablesCollection variables;
  for (int n : {2, 3}) {
    clsExpression e;
    e.Variables = &variables;
    e.Expression = n == 2 ? "x^2" : "x^3";
    ASSERT_FALSE(e.Build());
    volatile double exponent = n;  // keeps the compiler from rewriting pow
    int64_t checked = 0;
    // The reference takes the power in double and then converts it. A conversion that does not fit
    // stands for the failure the expression must report. An ASSERT here leaves only the lambda, so
    // the sweep continues at the next point.
    auto check = [&](int64_t raw) {
      const FixedDecimal x = FixedDecimal::FromRaw(raw);
      FixedDecimal expected;
      const bool ok = FixedDecimal::TryFromDouble(std::pow(x.ToDouble(), exponent), expected);
      int32_t status = 0;
      const FixedDecimal got = e.EvalFn(x, status);
      ASSERT_EQ(status, ok ? 0 : 1) << n << " at raw " << raw;
      if (ok) {
        ASSERT_EQ(got.Raw(), expected.Raw()) << n << " at raw " << raw;
      }
      ++checked;
    };
    // Every ten-thousandth near zero and near whole numbers, then a sparse
    // sweep out to where the exact shortcut gives up and beyond the range.
    for (int64_t raw = -200000; raw <= 200000; ++raw) check(raw);
    // Each step grows by a thousandth plus 7. Below 1000 the integer division drops the
    // thousandth, so the 7 alone moves raw on: 3, 10, 17. The sweep ends near x = 2*10^7, where
    // squares still fit (4*10^14), while cubes have been out of range since about x = 97300.
    for (int64_t raw = 3; raw < 200000000000LL; raw = raw * 1001 / 1000 + 7) {
      check(raw);
      check(-raw);
    }
    // x runs from 999999 to 1000001 here. The squares are near 10^12, or 10^16 ten-thousandths,
    // which is just past 2^53, where a double can no longer hold every whole number.
    for (int64_t raw = 9999990000LL; raw <= 10000010000LL; raw += 13) check(raw);
    // The dense loop alone makes 400001 calls, and a call counts only once its assertions have
    // passed.
    EXPECT_GT(checked, 400000);
  }
}

}  // namespace curvix

namespace curvix {

// Compiled expressions remember where they found a variable; every change of
// the collection after the compile must still read as a lookup by name would.
TEST(VariableLookup, FollowsEveryChangeAfterCompile) {
  // The order p, a, q matters, since the steps below use positions and rely on the first match
  // winning. The test keeps the reference to a while q is added and p is removed, so the
  // collection must not move its entries.
  clsVariablesCollection vars;
  vars.Add("p", FixedDecimal::FromLong(1));
  clsVariable& a = vars.Add("a", FixedDecimal::FromLong(2));
  vars.Add("q", FixedDecimal::FromLong(3));
  clsExpression e;
  e.Variables = &vars;
  e.Expression = "a*x";
  ASSERT_FALSE(e.Build());
  const FixedDecimal x = FixedDecimal::FromLong(10);
  // Each EvalFn call writes it. It is checked once, where a is missing altogether, to show that an
  // unknown name reads 0 with status 0 and is no failure.
  int32_t status;

  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal::FromLong(20));
  a.Value = FixedDecimal::FromLong(5);  // edited in place
  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal::FromLong(50));
  a.Name = "b";  // renamed away: a no longer exists
  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal{});
  // Position 3 is q with the value 3, so the formula now gives 3*10 = 30.
  vars.Item(3).Name = "a";  // another variable takes the name
  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal::FromLong(30));
  a.Name = "a";  // two of that name now: the earlier one counts
  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal::FromLong(50));
  vars.Remove(1);  // an earlier variable goes; a moves up
  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal::FromLong(50));
  // From here on the test no longer uses the reference a, whose entry this call removes.
  vars.Remove(1);  // a itself goes; the later "a" is found
  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal::FromLong(30));
  vars.Remove(1);
  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal{});
  EXPECT_EQ(status, 0);
  // The collection was empty before this, so a remembered position has nothing to point at and the
  // name must be searched for again: 7*10 = 70.
  vars.Add("a", FixedDecimal::FromLong(7));
  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal::FromLong(70));

  clsVariablesCollection other;
  clsVariable& p = other.Add("p", FixedDecimal::FromLong(4));
  other.Add("a", FixedDecimal::FromLong(-1));
  // The place remembered from the first collection means nothing in this one, where a is second
  // and position 1 holds p = 4. Reusing the position would give 40 instead of -10.
  e.Variables = &other;  // pointed elsewhere without recompiling
  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal::FromLong(-10));
  ASSERT_FALSE(e.Build());  // compiled there: "a" is read directly
  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal::FromLong(-10));
  p.Name = "a";  // an earlier one takes the name, the found one unchanged
  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal::FromLong(40));
  // With two variables named a, a new Build has to pick the earlier one, just as the lookup during
  // evaluation did.
  ASSERT_FALSE(e.Build());
  EXPECT_EQ(e.EvalFn(x, status), FixedDecimal::FromLong(40));
}

}  // namespace curvix

namespace curvix {

// sin and cos of one argument share one sincos; the values must be exactly
// those of sin and cos evaluated apart, over a wide sweep.
TEST(SharedTrig, SameValuesAsSinAndCosApart) {
  clsVariablesCollection vars;
  // The factor 1000 magnifies the sine: an error of 0.0001 in it changes the sum by 0.1, which
  // rounding cannot hide.
  auto both = Compiled(vars, "sin(x)*1000+cos(x)");
  auto sinAlone = Compiled(vars, "sin(x)");
  auto cosAlone = Compiled(vars, "cos(x)");
  // x runs from -200000 to 200000. The step has no factor in common with 10000, so the four
  // decimals keep changing from point to point.
  for (int64_t raw = -2000000000; raw <= 2000000000; raw += 9973) {
    const FixedDecimal x = FixedDecimal::FromRaw(raw);
    int32_t st;
    const FixedDecimal s = sinAlone->EvalFn(x, st);
    const FixedDecimal c = cosAlone->EvalFn(x, st);
    FixedDecimal expected;
    // The expected sum is built from the rounded sine and cosine in the same order as the formula.
    // A sine is at most 1 in size, so its thousandfold stays far inside the range.
    ASSERT_TRUE(FixedDecimal::TryMulLong(s, 1000, expected));
    // expected is both an operand and the output here, so TryAdd must allow the two to be the same
    // object.
    ASSERT_TRUE(FixedDecimal::TryAdd(expected, c, expected));
    ASSERT_EQ(both->EvalFn(x, st).Raw(), expected.Raw()) << raw;
  }
}

}  // namespace curvix

namespace curvix {

// A function of an operation on two leaves, such as sin(k*x), runs as one
// node; it must give what the operation and the function give one after the
// other, failures included.
TEST(FusedNodes, SameAsOperationThenFunction) {
  clsVariablesCollection vars;
  vars.Add("k", FixedDecimal::FromRaw(-7500));
  for (const char* f : {"sin", "cos", "tan", "atn", "sqr", "ln", "abs"}) {
    // The function alone, applied to x. The loop below feeds it the result of the operation as its
    // x, which gives the two-step value the single node must match.
    auto outer = Compiled(vars, std::string(f) + "(x)");
    // The shapes put x, a variable and a constant on either side. 0.5/x fails at x = 0, which the
    // sweep visits, and pi/k is -4.1888 throughout, where sqr and ln fail.
    for (const char* inner : {"x+0.5", "k-x", "x*k", "0.5/x", "x*x", "pi/k"}) {
      auto fused = Compiled(vars, std::string(f) + "(" + inner + ")");
      auto operation = Compiled(vars, inner);
      for (int64_t raw = -200000; raw <= 200000; raw += 2500) {
        const FixedDecimal x = FixedDecimal::FromRaw(raw);
        // st2 starts as a failure because the outer function does not run when the operation has
        // failed.
        int32_t st1, st2 = 1, st3;
        const FixedDecimal v = operation->EvalFn(x, st1);
        // The operation's result is rounded to four decimals before the function sees it. At x =
        // 3, 0.5/x is 0.1667, and the node must take the function of 0.1667, not of the unrounded
        // quotient.
        const FixedDecimal expected = st1 == 0 ? outer->EvalFn(v, st2) : FixedDecimal{};
        const FixedDecimal got = fused->EvalFn(x, st3);
        ASSERT_EQ(st3, st1 == 0 ? st2 : 1) << f << "(" << inner << ") at " << raw;
        ASSERT_EQ(got.Raw(), (st1 == 0 && st2 == 0) ? expected.Raw() : 0)
            << f << "(" << inner << ") at " << raw;
      }
    }
  }
}

}  // namespace curvix

namespace curvix {

// mod by a constant divisor takes a precomputed reciprocal instead of a
// division; it must give what mod by the same divisor held in a variable
// gives, over dividends near zero, near the 32-bit limits and spread between.
TEST(ModByConstant, SameAsByAVariableDivisor) {
  clsVariablesCollection vars;
  // byVariable is compiled once while d is 0 and reads d at each evaluation, so setting d.Value is
  // enough to change its divisor.
  clsVariable& d = vars.Add("d", FixedDecimal{});
  auto byVariable = Compiled(vars, "mod(x,d)");
  std::vector<int64_t> dividends;
  // Steps of a quarter, so the halves that round to even are among the dividends.
  for (int64_t raw = -300000; raw <= 300000; raw += 2500) dividends.push_back(raw);
  // Three units to each side of both 32-bit limits. Rounding decides at the edge: 2147483647.5
  // goes to 2147483648 and fails, while -2147483648.5 goes to -2147483648 and still counts.
  for (int64_t whole : {int64_t{2147483647}, int64_t{-2147483648}}) {
    for (int64_t off = -30000; off <= 30000; off += 2500) dividends.push_back(whole * 10000 + off);
  }
  uint64_t state = 88172645463325252ULL;  // xorshift: a fixed spread of 32-bit dividends
  for (int i = 0; i < 20000; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    // The low 32 bits give the signed whole part and the top bits a fraction from 0 to 0.9999. The
    // fraction is added, so it moves a negative number toward 0: -5 with 0.25 gives -4.75.
    dividends.push_back(static_cast<int64_t>(static_cast<int32_t>(state)) * 10000 +
                        static_cast<int64_t>(state >> 40) % 10000);
  }
  // 3.4 acts as 3 after rounding. 0.4 rounds to 0 and 2147483648 does not fit, so with these two
  // both forms must fail at each dividend.
  for (const char* divisor : {"1", "-1", "2", "-2", "3", "-3", "3.4", "7", "10", "1024", "10000",
                              "65535", "65536", "46341", "-99991", "1000000007", "2147483647",
                              "-2147483647", "-2147483648", "0.4", "2147483648"}) {
    d.Value = ParseFixed(divisor);
    // The temporary expression lives until the call has returned, so a reference to it is enough.
    ExpectSameAt(*Compiled(vars, std::string("mod(x,") + divisor + ")"), *byVariable, dividends);
  }
}

}  // namespace curvix

namespace curvix {

// A constant factor with a denominator of at most 16 in lowest terms (0.5,
// 2.5, 0.0625, whole numbers) multiplies by a shift; the products must be
// those of the same factor held in a variable, ties and overflow included, on
// either side and inside a function.
TEST(MulByConstant, SameAsByAVariableFactor) {
  clsVariablesCollection vars;
  clsVariable& c = vars.Add("c", FixedDecimal{});
  std::vector<int64_t> xs;
  // Every ten-thousandth from -4 to 4. Small odd values give the ties: 0.0001 times 0.5 is exactly
  // half a ten-thousandth.
  for (int64_t raw = -40000; raw <= 40000; ++raw) xs.push_back(raw);
  for (int64_t off = -20000; off <= 20000; off += 7) {
    // The subtraction has to come before off is added. INT64_MAX + off would overflow for a
    // positive off, while this order ends at INT64_MAX - 2.
    xs.push_back(INT64_MAX - 20000 + off);
    xs.push_back(INT64_MIN + 20000 + off);
    // Near a third of the range a factor of 2.5 still fits and 3.0005 overflows.
    xs.push_back(INT64_MAX / 3 + off);
    xs.push_back(INT64_MIN / 7 + off);
  }
  // Each shape with c, and with the factor's text in place of c.
  const char* shapes[] = {"x*c", "c*x", "abs(c*x)", "abs(x*c)"};
  for (const char* factor : {"0", "1", "2", "0.5", "2.5", "0.25", "1.125", "0.0625", "1000000",
                             "0.0001", "0.2", "3.0005", "(-2.5)"}) {
    // The negative factor needs its parentheses inside a formula, as in x*(-2.5), but ParseFixed
    // takes the bare number. The six characters of (-2.5) lose the first and last, which leaves
    // -2.5.
    c.Value = ParseFixed(std::string(factor).substr(factor[0] == '(' ? 1 : 0,
                                                    factor[0] == '(' ? std::strlen(factor) - 2
                                                                     : std::string::npos));
    for (const char* byVariableText : shapes) {
      std::string text = byVariableText;
      // Replaces the first letter c in the text, which works because abs contains none. A new
      // shape with cos or sec would have its function name damaged instead.
      text.replace(text.find('c'), 1, factor);
      ExpectSameAt(*Compiled(vars, text), *Compiled(vars, byVariableText), xs);
    }
  }
}

}  // namespace curvix
