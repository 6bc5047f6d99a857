// The compiled evaluator against a plain walk of the same tree: thousands of
// generated formulas, weighted toward the shapes the compiler treats specially
// (x^2 and x^3, mod by a constant, constant factors, sin beside cos, the
// hyperbolic functions, a function of an operation on two leaves, waves such
// as a*sin(k*x)+b), at points
// that include ties, poles and the ends of the range. Value and failure must
// agree everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "UserErrors.h"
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
    ASSERT_EQ(expr.Build(), std::nullopt) << text;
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

// The block form against single runs: every generated formula over the
// points above and over a run of x that crosses the poles and domain ends
// near 0 (failures in the middle of a block) and spans several blocks; then
// again after the variables changed, which the next block must see.
TEST(Differential, BlocksAgreeWithSingleRuns) {
  clsVariablesCollection vars;
  clsVariable& a = vars.Add("a", FixedDecimal::FromRaw(20000));
  vars.Add("k", FixedDecimal::FromRaw(-5000));
  vars.Add("b", FixedDecimal::FromRaw(31416));
  clsVariable& nope = vars.Add("nope", FixedDecimal::FromRaw(-7));

  std::vector<FixedDecimal> xs;
  for (int64_t raw = -35000; raw <= 35000; raw += 100) xs.push_back(FixedDecimal::FromRaw(raw));
  for (int64_t raw : {int64_t{0}, int64_t{15708}, int64_t{7100000}, int64_t{21474836475000},
                      int64_t{-21474836485000}, INT64_MAX, INT64_MIN, INT64_MIN + 1,
                      INT64_MAX / 10000, int64_t{-10000}}) {
    xs.push_back(FixedDecimal::FromRaw(raw));
  }
  std::vector<FixedDecimal> ys(xs.size());
  std::vector<int32_t> statuses(xs.size());

  const auto agree = [&](const clsExpression& expr, const std::string& when) {
    std::fill(statuses.begin(), statuses.end(), -1);
    expr.EvalBlock(xs.data(), static_cast<int64_t>(xs.size()), ys.data(), statuses.data());
    for (size_t i = 0; i < xs.size(); ++i) {
      int32_t status = -1;
      const FixedDecimal y = expr.EvalFn(xs[i], status);
      ASSERT_EQ(statuses[i], status) << expr.Expression << " " << when << " at raw " << xs[i].Raw();
      ASSERT_EQ(ys[i].Raw(), y.Raw()) << expr.Expression << " " << when << " at raw "
                                      << xs[i].Raw();
    }
  };

  Dice dice;
  for (int i = 0; i < 3000; ++i) {
    clsExpression expr;
    expr.Variables = &vars;
    expr.Expression = Formula(dice, 1 + i % 4);
    nope.Name = "nope";
    a.Value = FixedDecimal::FromRaw(20000);
    ASSERT_EQ(expr.Build(), std::nullopt) << expr.Expression;
    agree(expr, "as compiled");
    a.Value = FixedDecimal::FromRaw(-15000);
    agree(expr, "after a changed");
    // A variable renamed away after the compile reads 0 from then on.
    nope.Name = "gone";
    agree(expr, "after nope was renamed");
  }
}

// A block stops at no failure: each x gets its own, and the entries around a
// failure keep their values, at every place in a block and across blocks.
TEST(Differential, FailuresInsideABlockStayOnTheirOwnEntries) {
  clsVariablesCollection vars;
  for (const char* text : {"1/x", "sqr(x)", "(x-3)!", "ln(x)+1/(x-2)", "1/tan(x)", "x/(x-x)",
                           "hcosec(x)", "exp(x*1000)", "mod(x,0)", "min(1/x,sqr(-x))"}) {
    clsExpression expr;
    expr.Variables = &vars;
    expr.Expression = text;
    ASSERT_FALSE(expr.Build()) << text;
    std::vector<FixedDecimal> xs;
    for (int64_t raw = -5000000; raw <= 5000000; raw += 5000) xs.push_back(FixedDecimal::FromRaw(raw));
    std::vector<FixedDecimal> ys(xs.size());
    std::vector<int32_t> statuses(xs.size(), -1);
    expr.EvalBlock(xs.data(), static_cast<int64_t>(xs.size()), ys.data(), statuses.data());
    int failed = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
      int32_t status = -1;
      const FixedDecimal y = expr.EvalFn(xs[i], status);
      ASSERT_EQ(statuses[i], status) << text << " at raw " << xs[i].Raw();
      ASSERT_EQ(ys[i].Raw(), y.Raw()) << text << " at raw " << xs[i].Raw();
      failed += status;
    }
    EXPECT_GT(failed, 0) << text << " never failed: the case shows nothing";
  }
}

}  // namespace
// The results may go over the x values they come from (Y == X): every entry
// still gets what a single run at its own x gives. In x*(x-x+1000) the
// product at 10^13 overflows, so its block looks at each entry's failure
// again; reading a result (10^14) as x there would fail at 10^11 too.
TEST(Differential, BlockResultsMayOverwriteTheirX) {
  clsVariablesCollection vars;
  for (const char* text : {"x*(x-x+1000)", "x/(x-1)+x", "sqr(x)-x", "x^2+3*x-1"}) {
    clsExpression expr;
    expr.Variables = &vars;
    expr.Expression = text;
    ASSERT_FALSE(expr.Build()) << text;
    std::vector<FixedDecimal> xs;
    for (int64_t raw = -3000000; raw <= 3000000; raw += 7000) {
      xs.push_back(FixedDecimal::FromRaw(raw));
    }
    const FixedDecimal large[] = {FixedDecimal::FromRaw(int64_t{100000000000} * 10000),
                                  FixedDecimal::FromRaw(int64_t{10000000000000} * 10000)};
    xs.insert(xs.begin() + 100, std::begin(large), std::end(large));
    const std::vector<FixedDecimal> original = xs;
    std::vector<int32_t> statuses(xs.size(), -1);
    expr.EvalBlock(xs.data(), static_cast<int64_t>(xs.size()), xs.data(), statuses.data());
    for (size_t i = 0; i < xs.size(); ++i) {
      int32_t status = -1;
      const FixedDecimal y = expr.EvalFn(original[i], status);
      ASSERT_EQ(statuses[i], status) << text << " at raw " << original[i].Raw();
      ASSERT_EQ(xs[i].Raw(), y.Raw()) << text << " at raw " << original[i].Raw();
    }
  }
}

// A common function of abs or the negation of a leaf runs as one node: each
// function, each leaf source, against the plain walk and, a block at a time,
// against single runs, on both sides of 0 and at the most negative value,
// whose abs and negation overflow.
TEST(Differential, FunctionsOfAbsAndNegationOfALeaf) {
  clsVariablesCollection vars;
  vars.Add("a", FixedDecimal::FromRaw(-20000));
  clsVariable& gone = vars.Add("gone", FixedDecimal::FromRaw(7));
  std::vector<FixedDecimal> xs;
  for (int64_t raw = -40000; raw <= 40000; raw += 700) xs.push_back(FixedDecimal::FromRaw(raw));
  for (int64_t raw : {int64_t{0}, INT64_MIN, INT64_MAX, INT64_MIN + 1}) {
    xs.push_back(FixedDecimal::FromRaw(raw));
  }
  std::vector<FixedDecimal> ys(xs.size());
  std::vector<int32_t> statuses(xs.size());
  for (const char* f : {"sin", "cos", "tan", "atn", "sqr", "ln", "abs"}) {
    for (const char* inner : {"abs(", "-("}) {
      for (const char* leaf : {"x", "a", "2.5", "gone"}) {
        clsExpression expr;
        expr.Variables = &vars;
        expr.Expression = std::string(f) + "(" + inner + leaf + "))";
        gone.Name = "gone";
        ASSERT_FALSE(expr.Build()) << expr.Expression;
        gone.Name = "renamed";  // read by name from now on: 0
        const testsupport::ReferenceEvaluator reference(expr, &vars);
        expr.EvalBlock(xs.data(), static_cast<int64_t>(xs.size()), ys.data(), statuses.data());
        for (size_t i = 0; i < xs.size(); ++i) {
          FixedDecimal expected;
          const bool ok = reference.Evaluate(xs[i], expected) == EvalFailure::None;
          int32_t status = -1;
          const FixedDecimal got = expr.EvalFn(xs[i], status);
          ASSERT_EQ(status, ok ? 0 : 1) << expr.Expression << " at raw " << xs[i].Raw();
          if (ok) {
            ASSERT_EQ(got.Raw(), expected.Raw()) << expr.Expression << " at raw " << xs[i].Raw();
          }
          ASSERT_EQ(statuses[i], status) << expr.Expression << " block at raw " << xs[i].Raw();
          ASSERT_EQ(ys[i].Raw(), got.Raw()) << expr.Expression << " block at raw " << xs[i].Raw();
        }
      }
    }
  }
}

}  // namespace curvix
