// The compiled evaluator against a plain walk of the same tree: thousands of
// generated formulas, weighted toward the shapes the compiler treats specially
// (x^2 and x^3, mod by a constant, constant factors, sin beside cos, the
// hyperbolic functions, a function of an operation on two leaves, waves such
// as a*sin(k*x)+b), at points
// that include ties, poles and the ends of the range. Value and failure must
// agree everywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RecordingMessageService.h"
#include "ReferenceEvaluator.h"
#include "expr/clsExpression.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {
namespace {

// A fixed xorshift sequence: the same formulas on every run.
class Dice {
 public:
  uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

const char* const leaves[] = {"x",   "x",   "x",  "a",      "k",     "b",    "nope", "e",
                              "pi",  "0",   "1",  "2",      "3",     "0.5",  "2.5",  "0.25",
                              "7",   "10",  "0.1", "1.0625", "10000", "0.0001", "3.0005",
                              "123456789012345", "2147483647", "2147483648"};
const char* const oneArgument[] = {
    "sin",     "cos",     "tan",     "sec",     "cosec",    "cotan",    "arcsin",  "arccos",
    "atn",     "arcsec",  "arccosec", "arccotan", "hsin",    "hcos",     "htan",    "hsec",
    "hcosec",  "hcotan",  "harcsin", "harccos",  "harctan",  "harcsec",  "harccosec",
    "harccotan", "abs",   "int",     "fix",      "sgn",      "exp",      "ln",      "lg",
    "sqr",     "radians", "degrees"};
const char* const twoArguments[] = {"min", "max", "mod", "log"};
const char* const operators[] = {"+", "-", "*", "/", "^"};

std::string Formula(Dice& dice, int depth) {
  const int roll = depth <= 0 ? 0 : dice.Below(20);
  if (roll < 4) return dice.Pick(leaves);
  if (roll < 9) {
    return "(" + Formula(dice, depth - 1) + dice.Pick(operators) + Formula(dice, depth - 1) + ")";
  }
  if (roll < 13) return std::string(dice.Pick(oneArgument)) + "(" + Formula(dice, depth - 1) + ")";
  if (roll < 15) {
    return std::string(dice.Pick(twoArguments)) + "(" + Formula(dice, depth - 1) + "," +
           Formula(dice, depth - 1) + ")";
  }
  if (roll == 15) return "(-" + Formula(dice, depth - 1) + ")";
  if (roll == 16) return "(" + Formula(dice, depth - 1) + ")!";
  // The shapes with their own code: a function of a leaf operation, a power
  // of 2 or 3, mod by a constant, a constant factor, sin and cos together.
  const std::string leftLeaf = dice.Pick(leaves), rightLeaf = dice.Pick(leaves);
  const char* wave = dice.Below(2) ? "sin" : "cos";
  const std::string argument = dice.Below(3) ? std::string(dice.Pick(leaves)) + dice.Pick(operators) +
                                                   dice.Pick(leaves)
                                             : std::string(dice.Pick(leaves));
  const char* const plusMinus[] = {"+", "-"};
  switch (dice.Below(9)) {
    case 6: return leftLeaf + "*" + wave + "(" + argument + ")" + dice.Pick(plusMinus) + rightLeaf;
    case 7: return rightLeaf + dice.Pick(plusMinus) + wave + "(" + argument + ")*" + leftLeaf;
    case 8: return std::string(wave) + "(" + argument + ")" + dice.Pick(plusMinus) + rightLeaf;
    case 0:
      return std::string(dice.Pick(oneArgument)) + "(" + leftLeaf + dice.Pick(operators) +
             rightLeaf + ")";
    case 1: return "(" + Formula(dice, depth - 1) + ")^" + (dice.Below(2) ? "2" : "3");
    case 2: return "mod(" + Formula(dice, depth - 1) + "," + rightLeaf + ")";
    case 3: return leftLeaf + "*" + Formula(dice, depth - 1);
    case 4: return "sin(" + Formula(dice, depth - 1) + ")*cos(" + leftLeaf + ")";
    default: return "hsin(" + leftLeaf + ")+hcos(" + Formula(dice, depth - 1) + ")";
  }
}

TEST(Differential, CompiledAgreesWithAPlainWalk) {
  testsupport::RecordingMessageService boxes;
  clsVariablesCollection vars;
  vars.Add("a", FixedDecimal::FromRaw(20000));
  vars.Add("k", FixedDecimal::FromRaw(-5000));
  vars.Add("b", FixedDecimal::FromRaw(31416));
  clsVariable& nope = vars.Add("nope", FixedDecimal::FromRaw(-7));

  std::vector<FixedDecimal> points;
  for (int64_t raw = -120000; raw <= 120000; raw += 3700) points.push_back(FixedDecimal::FromRaw(raw));
  for (int64_t raw : {int64_t{0}, int64_t{5000}, int64_t{-5000}, int64_t{15000}, int64_t{10000},
                      int64_t{-10000}, int64_t{15708}, int64_t{31416}, int64_t{7100000},
                      int64_t{21474836475000}, int64_t{-21474836485000}, INT64_MAX, INT64_MIN,
                      INT64_MIN + 1, INT64_MAX / 10000}) {
    points.push_back(FixedDecimal::FromRaw(raw));
  }

  Dice dice;
  int compared = 0;
  for (int i = 0; i < 4000; ++i) {
    clsExpression expr;
    expr.Variables = &vars;
    expr.Expression = Formula(dice, 1 + i % 4);
    const std::string text = expr.Expression;
    nope.Name = "nope";
    ASSERT_FALSE(expr.Build()) << text << ": " << boxes.LastText();
    // Every other formula meets "nope" renamed away after the compile: it
    // must read 0, as a lookup by name gives.
    nope.Name = i % 2 == 0 ? "nope" : "gone";
    const testsupport::ReferenceEvaluator reference(expr, &vars);
    for (const FixedDecimal& x : points) {
      FixedDecimal expected;
      const bool ok = reference.Evaluate(x, expected) == EvalFailure::None;
      int32_t status = -1;
      const FixedDecimal got = expr.EvalFn(x, status);
      ASSERT_EQ(status, ok ? 0 : 1) << text << " at raw " << x.Raw();
      if (ok) {
        ASSERT_EQ(got.Raw(), expected.Raw()) << text << " at raw " << x.Raw();
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 100000);  // the points were all visited
}

}  // namespace
}  // namespace curvix
