// The compiler: the shape of the node tree Build leaves behind, the rewriting
// of Expression, synonyms, the first syntax error (its one warning and its
// place in the text), the limit on nesting, and UsesIdentifier.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "UserErrors.h"
#include "expr/clsExpression.h"
#include "expr/modEval.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {
namespace {

// Left and Right are node numbers, not pointers, and 0 means no child, so `{"x"}` in the tables
// describes a leaf. The defaulted comparison covers all three members, so a node with the right
// text but wrong children still fails.
struct Shape {
  std::string Value;
  int32_t Left = 0;
  int32_t Right = 0;
  bool operator==(const Shape&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails, so a
// node shows as {+ 2 3} rather than as a dump of bytes.
void PrintTo(const Shape& s, std::ostream* os) {
  *os << '{' << s.Value << ' ' << s.Left << ' ' << s.Right << '}';
}

// Nodes are numbered from 1 to NodeCount() inclusive, so node i ends up at index i - 1 of the
// result: a Left of 2 points at the second entry of an expected list. Copying the nodes out also
// keeps the result unaffected by a later Build.
std::vector<Shape> TreeOf(const clsExpression& e) {
  std::vector<Shape> t;
  for (int32_t i = 1; i <= e.NodeCount(); ++i) {
    const clsEvTreeNode& n = e.Node(i);
    t.push_back({n.Value, n.Left, n.Right});
  }
  return t;
}

// Variables a, b and c are defined in every document these tests build against.
class Compiler : public ::testing::Test {
 protected:
  // The expression holds only a pointer to vars, so a variable added later through vars is there
  // for the next Build without setting Variables again. The values given here play no part in the
  // results, since the tests evaluate only texts in x; what counts is that the names are defined.
  Compiler() {
    vars.Add("a", FixedDecimal::FromLong(2));
    vars.Add("b", FixedDecimal::FromLong(3));
    vars.Add("c", FixedDecimal::FromLong(5));
    expr.Variables = &vars;
  }
  // True when refused; every refusal is kept, as the boxes the user would see.
  bool Build(const std::string& text) {
    // Setting the text compiles nothing by itself; Build() does that, and it may also rewrite
    // Expression, for example from ((x+1)) to x+1.
    expr.Expression = text;
    const std::optional<UserError> error = expr.Build();
    // Errors pile up over all the builds of one test, and a successful build neither adds to nor
    // clears the list. A test that wants to judge one later build has to clear it first.
    if (error) errors.push_back(*error);
    return error.has_value();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const UserError& e : errors) t.push_back(e.Text);
    return t;
  }
  // Gives an empty string when nothing was refused, so it can be streamed into a failure message
  // without calling back() on an empty vector.
  std::string LastText() const { return errors.empty() ? std::string() : errors.back().Text; }
  // A failed evaluation must show in two ways at once: the status becomes exactly 1 and the value
  // returned is zero. Starting from 0 means the failure status has to be written by EvalFn.
  bool EvaluationFails() {
    int32_t st = 0;
    FixedDecimal v = expr.EvalFn(FixedDecimal::FromLong(1), st);
    return st == 1 && v.Raw() == 0;
  }
  // Exactly one refusal, and it is the warning of an input check.
  void ExpectOneWarning(const std::string& text) {
    // ASSERT leaves only this helper, not the test that called it. It protects front() below, but
    // a caller that goes on to read errors must check for an empty list itself.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(Texts());
    const MessageRequest box = errors.front().Request();
    EXPECT_EQ(box.Text, text);
    EXPECT_EQ(box.Icon, MsgIcon::Exclamation);
    EXPECT_EQ(box.Buttons, MsgButtons::OKOnly);
    EXPECT_EQ(box.Title, "Curvix");
  }

  std::vector<UserError> errors;
  clsVariablesCollection vars;
  // Declared after vars, hence destroyed before it, so the Variables pointer stays valid for the
  // whole life of the expression.
  clsExpression expr;
};

// ---------------------------------------------------------------- tree shapes

struct ShapeCase {
  // Becomes the last part of the test's name, so it must be unique within its table and hold only
  // characters GoogleTest accepts there: letters, digits and underscores.
  const char* Name;
  const char* Text;
  const char* ExpressionAfter;  // Expression once Build has run
  std::vector<Shape> Nodes;     // node 1 first
};

// Shows a failing parameter by its case name; the other case types below do the same.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.Name; }

class TreeShape : public Compiler, public ::testing::WithParamInterface<ShapeCase> {};

// In pre-order a node comes first, then its whole left subtree, then its right one. So a left
// child is always its parent's number plus one, and the right child follows the last node of the
// left subtree. In a-b-c the root is 1, the inner minus and its operands take 2 to 4, and c is 5,
// giving {"-", 2, 5} for the root.
TEST_P(TreeShape, BuildsTheTreeInPreOrder) {
  const ShapeCase& c = GetParam();
  ASSERT_FALSE(Build(c.Text)) << LastText();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(expr.Expression, c.ExpressionAfter);
  // Comparing whole vectors checks the number of nodes too, so a stray extra node fails as surely
  // as a wrong one.
  EXPECT_EQ(TreeOf(expr), c.Nodes);
}

// A single operand goes on a fixed side: the right for a prefix minus or a one-argument call, the
// left for a factorial. That is why sin(,x) gives the same tree as sin(x). A minus is part of the
// number only when the two make up the whole operand: -5 is one leaf, but -5*2 is a minus over the
// product 5*2, just as -x^2 is a minus over x^2. Parentheses never become nodes; they only shape
// the tree, and only pairs around the whole text are dropped from Expression.
const ShapeCase shapeCases[] = {
    {"SingleX", "x", "x", {{"x"}}},
    {"NegativeNumberIsOneLeaf", "-5", "-5", {{"-5"}}},
    {"NumberWithLeadingPoint", ".5", ".5", {{".5"}}},
    {"ConstantPi", "pi", "pi", {{"pi"}}},
    {"Variable", "a", "a", {{"a"}}},
    {"TripleParenthesesLeaveOneLeaf", "(((x)))", "x", {{"x"}}},
    {"OuterPairsRemovedFromExpression", "((x+1))", "x+1", {{"+", 2, 3}, {"x"}, {"1"}}},
    {"SeparateGroupsKeepTheirText", "(x)+(1)", "(x)+(1)", {{"+", 2, 3}, {"x"}, {"1"}}},
    {"OuterPairAroundGroupsRemovedOnce", "((x)+(1))", "(x)+(1)", {{"+", 2, 3}, {"x"}, {"1"}}},
    {"InnerPairsLeaveExpressionAlone",
     "((x+1))*2",
     "((x+1))*2",
     {{"*", 2, 5}, {"+", 3, 4}, {"x"}, {"1"}, {"2"}}},
    {"ArgumentPairsLeaveExpressionAlone", "sin((x))", "sin((x))", {{"sin", 0, 2}, {"x"}}},
    {"MinusGroupsLeftToRight",
     "a-b-c",
     "a-b-c",
     {{"-", 2, 5}, {"-", 3, 4}, {"a"}, {"b"}, {"c"}}},
    {"MinusThenPlusGroupsLeftToRight",
     "a-b+c",
     "a-b+c",
     {{"+", 2, 5}, {"-", 3, 4}, {"a"}, {"b"}, {"c"}}},
    {"DivisionGroupsLeftToRight",
     "a/b/c",
     "a/b/c",
     {{"/", 2, 5}, {"/", 3, 4}, {"a"}, {"b"}, {"c"}}},
    {"DivisionThenProductGroupsLeftToRight",
     "a/b*c",
     "a/b*c",
     {{"*", 2, 5}, {"/", 3, 4}, {"a"}, {"b"}, {"c"}}},
    {"PowerGroupsLeftToRight",
     "2^3^2",
     "2^3^2",
     {{"^", 2, 5}, {"^", 3, 4}, {"2"}, {"3"}, {"2"}}},
    {"ProductBindsTighterThanSum",
     "a+b*c",
     "a+b*c",
     {{"+", 2, 3}, {"a"}, {"*", 4, 5}, {"b"}, {"c"}}},
    {"PowerBindsTighterThanProduct",
     "a*b^c",
     "a*b^c",
     {{"*", 2, 3}, {"a"}, {"^", 4, 5}, {"b"}, {"c"}}},
    {"FactorialBindsTighterThanPower", "2^3!", "2^3!", {{"^", 2, 3}, {"2"}, {"!", 4, 0}, {"3"}}},
    {"FactorialOfGroup", "(2+3)!", "(2+3)!", {{"!", 2, 0}, {"+", 3, 4}, {"2"}, {"3"}}},
    {"RepeatedFactorial", "3!!", "3!!", {{"!", 2, 0}, {"!", 3, 0}, {"3"}}},
    {"PrefixMinusOverFactorial", "-3!", "-3!", {{"-", 0, 2}, {"!", 3, 0}, {"3"}}},
    {"PrefixMinusOverPower", "-x^2", "-x^2", {{"-", 0, 2}, {"^", 3, 4}, {"x"}, {"2"}}},
    {"PrefixMinusOverProductOfNumbers", "-5*2", "-5*2", {{"-", 0, 2}, {"*", 3, 4}, {"5"}, {"2"}}},
    {"PrefixMinusBeforePlus", "-x+1", "-x+1", {{"+", 2, 4}, {"-", 0, 3}, {"x"}, {"1"}}},
    {"PrefixMinusOfGroup", "-(x)", "-(x)", {{"-", 0, 2}, {"x"}}},
    {"NegativeNumberInParentheses", "2*(-5)", "2*(-5)", {{"*", 2, 3}, {"2"}, {"-5"}}},
    {"OneArgumentCall", "sin(x)", "sin(x)", {{"sin", 0, 2}, {"x"}}},
    {"TwoArgumentCall", "min(1,2)", "min(1,2)", {{"min", 2, 3}, {"1"}, {"2"}}},
    {"EmptyFirstArgumentLeavesLeftZero", "sin(,x)", "sin(,x)", {{"sin", 0, 2}, {"x"}}},
    {"CommaOfInnerCallStaysInside",
     "min(max(1,2),3)",
     "min(max(1,2),3)",
     {{"min", 2, 5}, {"max", 3, 4}, {"1"}, {"2"}, {"3"}}},
    {"ArgumentWithOperator",
     "log(x+1,2)",
     "log(x+1,2)",
     {{"log", 2, 5}, {"+", 3, 4}, {"x"}, {"1"}, {"2"}}},
    {"CallsAsOperands",
     "sin(x)*cos(x)",
     "sin(x)*cos(x)",
     {{"*", 2, 4}, {"sin", 0, 3}, {"x"}, {"cos", 0, 5}, {"x"}}},
    {"SynonymShIsHsin", "sh(x)", "sh(x)", {{"hsin", 0, 2}, {"x"}}},
    {"SynonymSinhIsHsin", "sinh(x)", "sinh(x)", {{"hsin", 0, 2}, {"x"}}},
    {"NestedSynonymsResolved", "sqrt(tg(x))", "sqrt(tg(x))", {{"sqr", 0, 2}, {"tan", 0, 3}, {"x"}}},
};

// The lambda replaces the default numeric suffix with the case name, so a failure reads as
// Compiler/TreeShape.BuildsTheTreeInPreOrder/SingleX.
INSTANTIATE_TEST_SUITE_P(Compiler, TreeShape, ::testing::ValuesIn(shapeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ------------------------------------------------------------------ synonyms

TEST_F(Compiler, EverySynonymCompilesToItsCanonicalName) {
  // Each pair is the name as typed and the name the tree must hold. Several synonyms may lead to
  // one canonical name, as arctan, arctg and atan all do to atn.
  const std::pair<const char*, const char*> synonyms[] = {
      {"tg", "tan"},           {"arctan", "atn"},        {"arctg", "atn"},
      {"atan", "atn"},         {"csc", "cosec"},         {"ctg", "cotan"},
      {"cot", "cotan"},        {"asin", "arcsin"},       {"acos", "arccos"},
      {"asec", "arcsec"},      {"acsc", "arccosec"},     {"arccsc", "arccosec"},
      {"acot", "arccotan"},    {"arccot", "arccotan"},   {"sinh", "hsin"},
      {"sh", "hsin"},          {"cosh", "hcos"},         {"ch", "hcos"},
      {"tanh", "htan"},        {"th", "htan"},           {"sech", "hsec"},
      {"csch", "hcosec"},      {"coth", "hcotan"},       {"cth", "hcotan"},
      {"asinh", "harcsin"},    {"arcsinh", "harcsin"},   {"acosh", "harccos"},
      {"arccosh", "harccos"},  {"atanh", "harctan"},     {"arctanh", "harctan"},
      {"asech", "harcsec"},    {"arcsech", "harcsec"},   {"acsch", "harccosec"},
      {"arccsch", "harccosec"}, {"acoth", "harccotan"},  {"arccoth", "harccotan"},
      {"sign", "sgn"},         {"trunc", "fix"},         {"sqrt", "sqr"},
  };
  // All pairs run on the same fixture, so the trace is what tells which synonym failed, and each
  // Build has to replace the tree of the one before.
  for (const auto& [synonym, canonical] : synonyms) {
    SCOPED_TRACE(synonym);
    ASSERT_FALSE(Build(std::string(synonym) + "(x)")) << LastText();
    // The extra parentheses around the vector are needed: the preprocessor does not treat braces
    // as grouping, so the commas inside would otherwise split it into several macro arguments.
    EXPECT_EQ(TreeOf(expr), (std::vector<Shape>{{canonical, 0, 2}, {"x"}}));
    // The text itself keeps what the user wrote.
    EXPECT_EQ(expr.Expression, std::string(synonym) + "(x)");
  }
  EXPECT_TRUE(errors.empty());
}

// Complements the synonym test: a canonical name must reach the tree exactly as typed, so none of
// them may itself be mapped to something else. Names are grouped by argument count because the
// expected tree differs.
TEST_F(Compiler, EveryCanonicalNameCompilesUnchanged) {
  const char* oneArgument[] = {
      "sin",    "cos",     "tan",     "atn",     "sec",      "cosec",     "cotan",
      "arcsin", "arccos",  "arcsec",  "arccosec", "arccotan", "hsin",      "hcos",
      "htan",   "hsec",    "hcosec",  "hcotan",  "harcsin",  "harccos",   "harctan",
      "harcsec", "harccosec", "harccotan", "abs", "int",     "exp",       "ln",
      "lg",     "radians", "degrees", "sgn",     "fix",      "sqr",
  };
  for (const char* f : oneArgument) {
    SCOPED_TRACE(f);
    ASSERT_FALSE(Build(std::string(f) + "(x)")) << LastText();
    EXPECT_EQ(TreeOf(expr), (std::vector<Shape>{{f, 0, 2}, {"x"}}));
  }
  // With two arguments the first is the left child and the second the right, so f(x,2) has its
  // function at node 1, x at 2 and 2 at 3.
  for (const char* f : {"min", "max", "mod", "log"}) {
    SCOPED_TRACE(f);
    ASSERT_FALSE(Build(std::string(f) + "(x,2)")) << LastText();
    EXPECT_EQ(TreeOf(expr), (std::vector<Shape>{{f, 2, 3}, {"x"}, {"2"}}));
  }
  EXPECT_TRUE(errors.empty());
}

// -------------------------------------------------------------- syntax errors

struct ErrorCase {
  const char* Name;
  const char* Text;
  const char* Message;
  // Counted from 0 in the text before outer parentheses are removed: for ((x+)) the plus is at 3,
  // although Expression has become x+ by then. Cases that leave it out expect the error at the
  // very first character.
  size_t Position = 0;  // of the node at fault, in the text as given
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.Name; }

class SyntaxError : public Compiler, public ::testing::WithParamInterface<ErrorCase> {};

// Besides the message, this checks that a refused text cannot be evaluated afterwards.
TEST_P(SyntaxError, GivesTheFirstErrorAsOneWarningAtItsPlace) {
  const ErrorCase& c = GetParam();
  EXPECT_TRUE(Build(c.Text));
  ExpectOneWarning(c.Message);
  // ExpectOneWarning can return early on an empty list and the test still carries on here, so
  // front() needs its own check.
  if (!errors.empty()) {
    EXPECT_EQ(errors.front().Position, c.Position);
  }
  EXPECT_TRUE(EvaluationFails());
}

// Some messages follow from how the text is split. Only the first comma of a call separates
// arguments, so min(1,2,3) has the second argument 2,3, starting at 6. sin(x)cos(x) starts like a
// call and ends in a parenthesis, so its argument is taken to be x)cos(x. 1e-5 is split at the
// minus, which leaves 1e as an unknown name. In the last group a parent is reported before its
// children and the left side before the right: min(y,) complains of the missing argument, not of
// y.
const ErrorCase errorCases[] = {
    // operators
    {"OperandAfterFactorial", "3!2", "Wrong number of operands: !", 1},
    {"FactorialWithoutOperand", "!3", "Expression expected: !"},
    {"MinusAfterProduct", "2*-3", "Expression expected: *", 1},
    {"MinusAfterPower", "2^-1", "Expression expected: ^", 1},
    {"MinusAfterPlus", "x+-1", "Expression expected: +", 1},
    {"DoubleMinus", "2--3", "Expression expected: -", 1},
    {"TrailingPlus", "x+", "Expression expected: +", 1},
    {"NoPrefixPlus", "+x", "Expression expected: +"},
    {"LoneMinus", "-", "Expression expected: -"},
    {"LeadingProduct", "*x", "Expression expected: *"},
    {"TrailingDivision", "x/", "Expression expected: /", 1},
    {"TrailingPower", "x^", "Expression expected: ^", 1},
    // calls
    {"SecondArgumentOfOneArgumentFunction", "sin(x,)", "Wrong number of arguments: sin"},
    {"TwoArgumentsOfOneArgumentFunction", "sin(1,2)", "Wrong number of arguments: sin"},
    {"SynonymReportedByCanonicalName", "sqrt(1,2)", "Wrong number of arguments: sqr"},
    {"EmptyCall", "sin()", "Function argument missing: sin"},
    {"EmptyFirstOfTwoArguments", "min(,2)", "Function argument missing: min"},
    {"EmptySecondOfTwoArguments", "max(1,)", "Function argument missing: max"},
    {"OneOfTwoArguments", "mod(7)", "Function argument missing: mod"},
    {"OnlyAComma", "log(,)", "Function argument missing: log"},
    {"ThirdArgumentStaysInSecond", "min(1,2,3)", "Unknown identifier: 2,3", 6},
    {"BareFunctionName", "sinh", "Function argument missing: hsin"},
    // names and numbers
    {"NoExponentNotation", "1e-5", "Unknown identifier: 1e"},
    {"NumberEndingInPoint", "2*5.", "Unknown identifier: 5.", 2},
    {"TwoPoints", "1.2.3", "Unknown identifier: 1.2.3"},
    {"NoImplicitProduct", "2x", "Unknown identifier: 2x"},
    {"NumberCalled", "2(x)", "Not a function: 2"},
    {"PrefixMinusOfNumberCalled", "-5(x)", "Not a function: 5", 1},
    {"XCalled", "x(2)", "Not a function: x"},
    {"ECalled", "e(2)", "Not a function: e"},
    {"PiCalled", "pi(1)", "Not a function: pi"},
    {"VariableCalled", "a(2)", "Not a function: a"},
    {"UndefinedNameCalled", "q(2)", "Unknown identifier: q"},
    {"UndefinedVariable", "y", "Unknown identifier: y"},
    {"VariableNamesAreCaseSensitive", "A*x", "Unknown identifier: A"},
    {"CallFollowedByCall", "sin(x)cos(x)", "Unknown identifier: x)cos(x", 4},
    {"EmptyText", "", "Unknown identifier: "},
    {"UpperCaseFromFile", "SIN(X)", "Unknown identifier: SIN"},
    {"BlankIsNoSeparator", "sin x", "Unknown identifier: sin x"},
    {"UnclosedParenthesis", "(x", "Unknown identifier: (x"},
    {"UnclosedCall", "ln(x", "Unknown identifier: ln(x"},
    {"GroupCalledWithGroup", "(x)(y)", "Unknown identifier: "},
    // the first error in pre-order wins
    {"NodeBeforeItsChildren", "sin(1,2)+", "Expression expected: +", 8},
    {"CallBeforeItsArgument", "min(y,)", "Function argument missing: min"},
    {"LeftBeforeRight", "y+sin()", "Unknown identifier: y"},
    {"LeftSubtreeBeforeRight", "sin()+y", "Function argument missing: sin"},
    {"DeepLeftBeforeShallowRight", "(y*2)-z", "Unknown identifier: y", 1},
    {"OuterPairsStrippedBeforeTheCheck", "((x+))", "Expression expected: +", 3},
};

INSTANTIATE_TEST_SUITE_P(Compiler, SyntaxError, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Outer pairs are removed before the syntax check, so a refused text comes back changed. A text
// refused for its depth is different: the Nesting tests expect it untouched.
TEST_F(Compiler, FailedBuildStillRewritesOuterParentheses) {
  EXPECT_TRUE(Build("((x+))"));
  EXPECT_EQ(expr.Expression, "x+");
}

// The list keeps the refusals in build order, and the successful build of x adds nothing to it.
TEST_F(Compiler, EachFailedBuildShowsItsOwnBox) {
  EXPECT_TRUE(Build("y"));
  EXPECT_TRUE(Build("x+"));
  EXPECT_FALSE(Build("x"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Unknown identifier: y",
                                                     "Expression expected: +"}));
}

// The old tree had three nodes (*, x, 2). After the failure just two remain, and the plus has 0 on
// its right because there was no text for that operand.
TEST_F(Compiler, FailedBuildDiscardsThePreviousTree) {
  ASSERT_FALSE(Build("x*2"));
  EXPECT_TRUE(Build("x+"));
  EXPECT_TRUE(EvaluationFails());
  // The array holds the failed text as split, nothing of the old tree.
  EXPECT_EQ(TreeOf(expr), (std::vector<Shape>{{"+", 2, 0}, {"x"}}));
}

// Evaluation works from the compiled tree, not from Expression. At x = 3 the old tree still gives
// 3*2 = 6 after the text has changed; only after Build does it give 3+100 = 103.
TEST_F(Compiler, NewTextTakesEffectOnlyAtTheNextBuild) {
  ASSERT_FALSE(Build("x*2"));
  expr.Expression = "x+100";
  // Starts at 1 so that the 0 expected below must have been written by EvalFn.
  int32_t st = 1;
  EXPECT_EQ(FormatFixed(expr.EvalFn(FixedDecimal::FromLong(3), st)), "6");
  EXPECT_EQ(st, 0);
  ASSERT_FALSE(expr.Build());
  EXPECT_EQ(FormatFixed(expr.EvalFn(FixedDecimal::FromLong(3), st)), "103");
}

// d is not among the fixture's variables, so the first build fails. The one message expected at
// the end shows that the second build was accepted without a complaint.
TEST_F(Compiler, DefiningAVariableMakesTheSameTextCompile) {
  EXPECT_TRUE(Build("d*x"));
  vars.Add("d", FixedDecimal::FromLong(4));
  EXPECT_FALSE(Build("d*x"));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Unknown identifier: d"});
}

// ------------------------------------------------------------------- nesting

// prefix × count, then core, then suffix × count.
struct NestingCase {
  const char* Name;
  const char* Prefix;
  // Number of copies of Prefix and of Suffix. Where the prefix is an operand with its operator,
  // the core adds one more operand: 4999 times 1+ followed by 1 makes 5000 terms.
  int Count;
  const char* Core;
  const char* Suffix;
  // The result at x = 2 as FormatFixed writes it; null in the table of refused texts, whose test
  // never reads it.
  const char* ValueAtTwo;  // for the texts that compile
};

// Prefix 1+( with count 2, core x and suffix ) gives 1+(1+(x)). An empty prefix or suffix simply
// adds nothing, which is how chains of operators or factorials are made.
std::string Nest(const NestingCase& c) {
  std::string t;
  for (int i = 0; i < c.Count; ++i) t += c.Prefix;
  t += c.Core;
  for (int i = 0; i < c.Count; ++i) t += c.Suffix;
  return t;
}

void PrintTo(const NestingCase& c, std::ostream* os) { *os << c.Name; }

class Nesting : public Compiler, public ::testing::WithParamInterface<NestingCase> {};

// The depth refusal must be an ordinary error, not a crash, and must leave the object usable. The
// two ways of evaluating report it differently: EvalFn through its status, Evaluate by throwing
// RuntimeFailure.
TEST_P(Nesting, TooDeepIsRefusedWithOneWarning) {
  const std::string text = Nest(GetParam());
  EXPECT_TRUE(Build(text));
  ExpectOneWarning("Expression nested too deeply. Simplify the function.");
  EXPECT_EQ(expr.Expression, text);  // a refused text is left as it was given
  EXPECT_TRUE(EvaluationFails());
  FixedDecimal x;
  EXPECT_THROW(expr.Evaluate(x), RuntimeFailure);

  // Nothing of the refused text lingers into the next compilation.
  errors.clear();
  // Uses the same object that refused the deep text. The list was emptied just before, so the
  // check below speaks for this build alone.
  EXPECT_FALSE(Build("x+1"));
  EXPECT_TRUE(errors.empty());
}

// Covers the different ways a text gets deep. Chains of + * ^ need no parentheses for it: they
// group left to right, so every further operator puts the tree so far one level lower. Plain
// parentheses add no nodes at all and must still be refused.
const NestingCase tooDeep[] = {
    {"Parentheses5000", "(", 5000, "x", ")", nullptr},
    {"ParenthesesInsideSum5000", "1+(", 5000, "x", ")", nullptr},
    {"Calls3000", "sin(", 3000, "x", ")", nullptr},
    {"TwoArgumentCalls3000", "min(1,", 3000, "x", ")", nullptr},
    {"Sum5000Terms", "1+", 4999, "1", "", nullptr},
    {"Product5000Factors", "1*", 4999, "1", "", nullptr},
    {"Powers5000", "1^", 4999, "1", "", nullptr},
    {"Factorials5000", "", 5000, "x", "!", nullptr},
    {"PrefixMinus3000", "-(", 3000, "x", ")", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Compiler, Nesting, ::testing::ValuesIn(tooDeep),
                         [](const auto& info) { return std::string(info.param.Name); });

class ModerateNesting : public Compiler, public ::testing::WithParamInterface<NestingCase> {};

// Guards the other side of the limit: a few hundred levels must compile and also evaluate to the
// right value. The status starts at 1 so that success has to be written by EvalFn.
TEST_P(ModerateNesting, CompilesAndEvaluates) {
  ASSERT_FALSE(Build(Nest(GetParam()))) << LastText();
  EXPECT_TRUE(errors.empty());
  int32_t st = 1;
  FixedDecimal v = expr.EvalFn(FixedDecimal::FromLong(2), st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(FormatFixed(v), GetParam().ValueAtTwo);
}

// At x = 2, 300 ones added around x give 302, while 299 ones plus the core 1 give 300. Powers
// group to the left, so the chain ends in 1^2 = 1. An even count of minus signs cancels out to 2;
// an odd count would need -2 here.
const NestingCase fewHundred[] = {
    {"Parentheses300", "(", 300, "x", ")", "2"},
    {"ParenthesesInsideSum300", "1+(", 300, "x", ")", "302"},
    {"Calls300", "abs(", 300, "-x", ")", "2"},
    {"TwoArgumentCalls300", "max(1,", 300, "x", ")", "2"},
    {"Sum300Terms", "1+", 299, "1", "", "300"},
    {"Product300Factors", "1*", 299, "x", "", "2"},
    {"Powers300", "1^", 299, "x", "", "1"},
    {"Factorials300", "", 300, "1", "!", "1"},
    {"PrefixMinus300", "-(", 300, "x", ")", "2"},
};

INSTANTIATE_TEST_SUITE_P(Compiler, ModerateNesting, ::testing::ValuesIn(fewHundred),
                         [](const auto& info) { return std::string(info.param.Name); });

// ------------------------------------------------------------ UsesIdentifier

struct UsesCase {
  const char* Name;
  const char* Text;
  const char* Id;
  bool Uses;
};

void PrintTo(const UsesCase& c, std::ostream* os) { *os << c.Name; }

class UsesIdentifier : public Compiler, public ::testing::WithParamInterface<UsesCase> {};

// The build has to succeed first, because the search goes through the nodes of the tree and not
// through the text.
TEST_P(UsesIdentifier, SearchesTheCompiledTree) {
  const UsesCase& c = GetParam();
  ASSERT_FALSE(Build(c.Text)) << LastText();
  EXPECT_EQ(expr.UsesIdentifier(c.Id), c.Uses);
}

// A match needs the whole text of a node, in the same case. Since sinh is stored as hsin, neither
// sinh nor sin is found in it, and (a) is not found because parentheses leave no node. Numbers,
// operators and x count as well as names, so a caller asking about a variable must pass its exact
// name.
const UsesCase usesCases[] = {
    {"VariableInsideCall", "sin(a*x)", "a", true},
    {"VariableAbsent", "sin(x)", "a", false},
    {"VariableInRightmostLeaf", "x+x*(x-b)", "b", true},
    {"VariableInSecondArgument", "min(x,a)", "a", true},
    {"VariableInsideOuterParentheses", "((a))", "a", true},
    {"ComparisonIsCaseSensitive", "a*x", "A", false},
    {"SynonymIsNotInTheTree", "sinh(x)", "sinh", false},
    {"CanonicalNameOfSynonym", "sinh(x)", "hsin", true},
    {"PrefixOfNameIsNotTheName", "sinh(x)", "sin", false},
    {"ParenthesesAreNotNodes", "(a)*x", "(a)", false},
    {"NumberText", "x+1.5", "1.5", true},
    {"OperatorSymbol", "x^2", "^", true},
    {"X", "2*x", "x", true},
};

INSTANTIATE_TEST_SUITE_P(Compiler, UsesIdentifier, ::testing::ValuesIn(usesCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace curvix
