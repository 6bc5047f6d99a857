// The function table as the compiler reads it: every row, whatever rows the
// table holds, compiles under its name with its arity and evaluates with its
// own implementation, for each kind of argument the compiler treats apart
// (x, a variable, a number, operations it fuses or shortcuts, a subexpression),
// one x at a time and a block at a time; the wrong number of arguments is
// refused with the box the user sees.
#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "expr/FunctionTable.h"
#include "expr/clsExpression.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {
namespace {


const std::vector<FixedDecimal> xs = {
    FixedDecimal::FromRaw(-25000), FixedDecimal::FromLong(-1), FixedDecimal::FromRaw(-5000),
    FixedDecimal{},                FixedDecimal::FromRaw(2500), FixedDecimal::FromLong(1),
    FixedDecimal::FromRaw(15000),  FixedDecimal::FromLong(3)};

// The arguments, each compiled on its own to give the value the function gets.
const char* const arguments[] = {"x", "v", "0.5", "2", "(2*x)", "(x-v)", "(-x)", "abs(x)",
                                 "(x^2+1)/(x+3)"};

class TableRows : public ::testing::Test {
 protected:
  TableRows() { vars.Add("v", FixedDecimal::FromRaw(12500)); }

  // The values of text at every x, with whether each failed.
  struct Sweep {
    std::vector<FixedDecimal> Values;
    std::vector<bool> Failed;
  };
  Sweep Run(const std::string& text, bool block) {
    clsExpression e;
    e.Variables = &vars;
    e.Expression = text;
    const std::optional<UserError> refused = e.Build();
    EXPECT_FALSE(refused) << text << ": " << (refused ? refused->Text : std::string());
    Sweep s;
    if (block) {
      s.Values.resize(xs.size());
      std::vector<int32_t> st(xs.size());
      e.EvalBlock(xs.data(), static_cast<int64_t>(xs.size()), s.Values.data(), st.data());
      for (int32_t f : st) s.Failed.push_back(f != 0);
    } else {
      for (const FixedDecimal& x : xs) {
        int32_t st = 0;
        s.Values.push_back(e.EvalFn(x, st));
        s.Failed.push_back(st != 0);
      }
    }
    return s;
  }

  // What the program must give for row at each x, from its implementation.
  static Sweep Expected(const FunctionInfo& row, const Sweep& a, const Sweep* b) {
    Sweep s;
    for (size_t i = 0; i < xs.size(); ++i) {
      FixedDecimal r;
      bool failed = a.Failed[i] || (b != nullptr && b->Failed[i]);
      if (!failed) {
        const EvalFailure f = row.Arity == 1 ? row.Unary(a.Values[i], r)
                                             : row.Binary(a.Values[i], b->Values[i], r);
        failed = f != EvalFailure::None;
      }
      s.Values.push_back(failed ? FixedDecimal{} : r);
      s.Failed.push_back(failed);
    }
    return s;
  }

  void ExpectSame(const std::string& text, const Sweep& expected) {
    for (bool block : {false, true}) {
      const Sweep actual = Run(text, block);
      for (size_t i = 0; i < xs.size(); ++i) {
        SCOPED_TRACE(text + (block ? " in a block" : " one x at a time") + " at x = " +
                     FormatFixed(xs[i]));
        EXPECT_EQ(actual.Failed[i], expected.Failed[i]);
        EXPECT_EQ(actual.Values[i].Raw(), expected.Values[i].Raw());
      }
    }
  }

  clsVariablesCollection vars;
};

TEST_F(TableRows, EveryFunctionRunsItsOwnImplementationWhateverItsArgument) {
  for (const FunctionInfo& row : Functions) {
    const std::string name(row.Name);
    ASSERT_TRUE(row.Arity == 1 ? row.Unary != nullptr : row.Binary != nullptr) << name;
    for (const char* a : arguments) {
      const Sweep first = Run(a, false);
      if (row.Arity == 1) {
        ExpectSame(name + "(" + a + ")", Expected(row, first, nullptr));
        continue;
      }
      // Both sides, and a constant divisor on the right (mod has its own code for it).
      for (const char* b : {"x", "v", "3", "(x+2)"}) {
        const Sweep second = Run(b, false);
        ExpectSame(name + "(" + a + "," + b + ")", Expected(row, first, &second));
        ExpectSame(name + "(" + b + "," + a + ")", Expected(row, second, &first));
      }
    }
  }
}

TEST_F(TableRows, TheWrongNumberOfArgumentsIsRefused) {
  for (const FunctionInfo& row : Functions) {
    const std::string name(row.Name);
    clsExpression e;
    e.Variables = &vars;
    e.Expression = row.Arity == 1 ? name + "(x,1)" : name + "(x)";
    const std::optional<UserError> refused = e.Build();
    ASSERT_TRUE(refused) << e.Expression;
    const std::string message =
        row.Arity == 1 ? "Wrong number of arguments: " : "Function argument missing: ";
    EXPECT_EQ(refused->Text, message + name) << e.Expression;
  }
}

}  // namespace
}  // namespace curvix
