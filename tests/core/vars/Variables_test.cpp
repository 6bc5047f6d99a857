// A document's variables: the line the Variables window shows, the two look-ups
// the expression engine makes, and the 1-based collection the windows and the
// file code use directly.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "number/FixedDecimal.h"
#include "expr/clsExpression.h"
#include "expr/modEval.h"
#include "vars/clsVariable.h"
#include "vars/clsVariablesCollection.h"

using namespace curvix;

namespace {

FixedDecimal V(const char* text) { return ParseFixed(text); }

std::vector<std::string> Names(const clsVariablesCollection& c) {
  std::vector<std::string> names;
  for (int i = 1; i <= c.Count(); ++i) names.push_back(c.Item(i).Name);
  return names;
}

TEST(clsVariable, DisplayNameIsNameEqualsFormattedValue) {
  const struct {
    const char* name;
    const char* value;
    const char* display;
  } rows[] = {
      {"n", "0", "n = 0"},
      {"n", "0.5", "n = 0.5"},
      {"a", "2.5", "a = 2.5"},
      {"k", "-0.25", "k = -0.25"},
      {"big", "-922337203685477.5808", "big = -922337203685477.5808"},
      {"t1", "0.0001", "t1 = 0.0001"},
      {"w", "12.3400", "w = 12.34"},
  };
  for (const auto& row : rows) {
    clsVariable v;
    v.Name = row.name;
    v.Value = V(row.value);
    EXPECT_EQ(v.DisplayName(), row.display);
  }
}

TEST(clsVariablesCollection, EmptyKnowsNoName) {
  const clsVariablesCollection c;
  EXPECT_EQ(c.Count(), 0);
  for (const char* name : {"a", "x", "", "pi"}) {
    EXPECT_FALSE(c.IsDefined(name)) << name;
    EXPECT_EQ(c.GetValue(name), FixedDecimal{}) << name;
  }
}

// a = 2, k = 0.5, then a second a (only a file can bring one) = 7.
class VariablesCollectionTest : public testing::Test {
 protected:
  void SetUp() override {
    c.Add("a", V("2"));
    c.Add("k", V("0.5"));
    c.Add("a", V("7"));
  }
  clsVariablesCollection c;
};

TEST_F(VariablesCollectionTest, LookUpsAreExactAndFirstMatchWins) {
  const struct {
    const char* name;
    bool defined;
    const char* value;
  } rows[] = {
      {"a", true, "2"},     // the earlier of two a's
      {"k", true, "0.5"},
      {"A", false, "0"},    // case-sensitive
      {"K", false, "0"},
      {"b", false, "0"},
      {"", false, "0"},
      {"a ", false, "0"},   // no trimming
      {"ak", false, "0"},
      {"k1", false, "0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(c.IsDefined(row.name), row.defined);
    EXPECT_EQ(c.GetValue(row.name), V(row.value));
  }
}

TEST_F(VariablesCollectionTest, ItemsAreAddressedFromOneInTheOrderAdded) {
  ASSERT_EQ(c.Count(), 3);
  EXPECT_EQ(Names(c), (std::vector<std::string>{"a", "k", "a"}));
  EXPECT_EQ(c.Item(1).Value, V("2"));
  EXPECT_EQ(c.Item(3).Value, V("7"));
  EXPECT_THROW(c.Item(0), std::out_of_range);
  EXPECT_THROW(c.Item(4), std::out_of_range);
}

TEST_F(VariablesCollectionTest, AddAppendsAtTheEndAndReturnsTheNewItem) {
  clsVariable& added = c.Add("m", V("-1.5"));
  EXPECT_EQ(c.Count(), 4);
  EXPECT_EQ(&added, &c.Item(4));
  EXPECT_EQ(added.DisplayName(), "m = -1.5");
}

TEST_F(VariablesCollectionTest, RemoveMovesTheLaterItemsUp) {
  const struct {
    const char* name;
    int index;
    std::vector<std::string> left;
    const char* valueOfA;  // GetValue("a") afterwards
  } rows[] = {
      {"First", 1, {"k", "a"}, "7"},  // the second a now answers
      {"Middle", 2, {"a", "a"}, "2"},
      {"Last", 3, {"a", "k"}, "2"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    clsVariablesCollection d;
    d.Add("a", V("2"));
    d.Add("k", V("0.5"));
    d.Add("a", V("7"));
    d.Remove(row.index);
    EXPECT_EQ(Names(d), row.left);
    EXPECT_EQ(d.GetValue("a"), V(row.valueOfA));
  }
}

TEST_F(VariablesCollectionTest, RemoveOutsideTheItemsChangesNothing) {
  EXPECT_THROW(c.Remove(0), std::out_of_range);
  EXPECT_THROW(c.Remove(4), std::out_of_range);
  EXPECT_THROW(c.Remove(-1), std::out_of_range);
  EXPECT_EQ(Names(c), (std::vector<std::string>{"a", "k", "a"}));
}

TEST_F(VariablesCollectionTest, RemovingAllLeavesAnEmptyCollection) {
  while (c.Count() > 0) c.Remove(1);
  EXPECT_FALSE(c.IsDefined("a"));
  EXPECT_EQ(c.GetValue("k"), FixedDecimal{});
}

// A window edits a variable through a reference into the collection; the
// look-ups must see the edit at once, and the reference must survive other
// variables being added and removed around it.
TEST_F(VariablesCollectionTest, ReferencesStayValidForInPlaceEdits) {
  clsVariable& k = c.Item(2);
  for (int i = 0; i < 100; ++i) c.Add("v" + std::to_string(i), V("1"));
  c.Remove(1);
  ASSERT_EQ(&k, &c.Item(1));

  k.Value = V("-3.25");
  EXPECT_EQ(c.GetValue("k"), V("-3.25"));

  k.Name = "q";
  EXPECT_FALSE(c.IsDefined("k"));
  EXPECT_TRUE(c.IsDefined("q"));
  EXPECT_EQ(c.GetValue("q"), V("-3.25"));
  EXPECT_EQ(c.Item(1).DisplayName(), "q = -3.25");
}

// Renaming the earlier of two equal names hands the look-up to the later one.
TEST_F(VariablesCollectionTest, RenamingTheFirstOfTwoEqualNames) {
  c.Item(1).Name = "b";
  EXPECT_EQ(c.GetValue("a"), V("7"));
  EXPECT_EQ(c.GetValue("b"), V("2"));
}

}  // namespace

// A long list (a file may bring a great many) is looked up through an index:
// it must answer exactly as the plain search does, through renames, removals
// and additions made after it was built.
TEST(clsVariablesCollection, ALongListAnswersAsThePlainSearchThroughEveryChange) {
  clsVariablesCollection c;
  for (int i = 0; i < 1000; ++i) c.Add("v" + std::to_string(i % 600), FixedDecimal::FromLong(i));
  EXPECT_EQ(c.GetValue("v5"), FixedDecimal::FromLong(5)) << "the first of two equal names";
  EXPECT_EQ(c.GetValue("v599"), FixedDecimal::FromLong(599));
  EXPECT_FALSE(c.IsDefined("v600"));

  c.Item(6).Name = "w";  // was v5
  EXPECT_EQ(c.GetValue("v5"), FixedDecimal::FromLong(605)) << "the later v5 now comes first";
  EXPECT_EQ(c.GetValue("w"), FixedDecimal::FromLong(5));
  c.Remove(606);  // the later v5
  EXPECT_FALSE(c.IsDefined("v5"));
  c.Add("v600", FixedDecimal::FromLong(7));
  EXPECT_EQ(c.GetValue("v600"), FixedDecimal::FromLong(7));
  c.Item(1).Value = FixedDecimal::FromLong(-1);
  EXPECT_EQ(c.GetValue("v0"), FixedDecimal::FromLong(-1)) << "values are read where they live";
}

// Adding and looking up in turn, as many --var options are defined: every
// name is found as soon as it is added, a later equal name never hides the
// first, and an expression compiled before the additions still reads the
// variable it found.
TEST(clsVariablesCollection, AddingBetweenLookUpsKeepsTheFirstOfEachName) {
  clsVariablesCollection c;
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "v" + std::to_string(i);
    ASSERT_FALSE(c.IsDefined(name)) << name;
    c.Add(name, FixedDecimal::FromLong(i));
    ASSERT_TRUE(c.IsDefined(name)) << name;
  }
  clsExpression e;
  e.Variables = &c;
  e.Expression = "v7*x";
  ASSERT_FALSE(e.Build());
  c.Add("v7", FixedDecimal::FromLong(-1));  // a second v7, after the first
  EXPECT_EQ(c.GetValue("v7"), FixedDecimal::FromLong(7));
  EXPECT_EQ(c.Find("v7"), &c.Item(8));
  int32_t status = 1;
  EXPECT_EQ(e.EvalFn(FixedDecimal::FromLong(2), status), FixedDecimal::FromLong(14));
  EXPECT_EQ(status, 0);
}
