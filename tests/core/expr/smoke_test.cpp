/*
 * Builds sin(x)*x^2 and evaluates it at 2: 0.9093 × 4 gives 3.6372, and the status, preset to 9,
 * becomes 0.
 */
#include <gtest/gtest.h>

#include "UserErrors.h"
#include "expr/clsExpression.h"
#include "expr/modEval.h"
#include "vars/clsVariablesCollection.h"

using namespace curvix;

TEST(Smoke, SinOfX) {
  clsVariablesCollection vars;
  clsExpression e;
  e.Variables = &vars;
  e.Expression = "sin(x)*x^2";
  ASSERT_FALSE(e.Build());
  int32_t st = 9;
  EXPECT_EQ(FormatFixed(e.EvalFn(ParseFixed("2"), st)), "3.6372");
  EXPECT_EQ(st, 0);
}
