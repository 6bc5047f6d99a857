// Derivatives: every function of the language against a central difference of
// its exact double-precision counterpart, failures where a derivative does not
// exist, the rules on composed functions, the second derivative, the text
// (it compiles back to the tree it was written from) and the size guards.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UserErrors.h"
#include "expr/Derivative.h"
#include "expr/FunctionTable.h"
#include "expr/clsExpression.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {
namespace {

using testsupport::TextOf;
using Real = std::function<double(double)>;

// Compiles a function's text, has DeriveFunction write the derivative as text, and compiles that
// text in turn to evaluate it. The values are compared with slopes computed in doubles, and the
// points of failure with those where no derivative exists. Compiled and Derive carry these steps
// for the tests, while Rows and ComposedRows supply the functions and points that several tests
// share. Other tests compare the texts themselves, the trees they compile to, and the refusals for
// results that are too long or too deep.
constexpr double Pi = 3.14159265358979323846;

// A function text compiled together with the variables it may use. The expression is given the
// address of vars in the same object, so vars is declared first and outlives it, and the object
// should stay where it was built.
struct Compiled {
  clsVariablesCollection vars;
  clsExpression expr;
  explicit Compiled(const std::string& text) {
    // The variable a is 2 in every test. This matters for texts such as ln(a-3) and sqr(a-3),
    // which have no x in them and still fail because a-3 is -1.
    vars.Add("a", FixedDecimal::FromLong(2));
    expr.Variables = &vars;
    expr.Expression = text;
    // A text that does not compile is reported but does not stop the test, since ADD_FAILURE is
    // not fatal. The text in the message tells which formula it was.
    if (std::optional<UserError> error = expr.Build()) ADD_FAILURE() << text << ": " << error->Text;
  }
  // EvalFn at x; nullopt where it fails.
  std::optional<double> At(double x) const {
    // The status decides whether y means anything, so it is looked at before y is converted.
    int32_t status = 0;
    const FixedDecimal y = expr.EvalFn(FixedDecimal::FromDouble(x), status);
    if (status != 0) return std::nullopt;
    return y.ToDouble();
  }
};

// The derivative's text, or the error with "refused: " in front. Having both in one string lets a
// test compare either with EXPECT_EQ, or look for the prefix where only success matters.
std::string Derive(const std::string& text, int order = 1) {
  Compiled f(text);
  std::string d;
  if (std::optional<UserError> error = DeriveFunction(f.expr, order, d)) return "refused: " + error->Text;
  return d;
}

// The slope of the exact function, by a central difference in doubles (its
// own error is near 1e-9 at these points).
double Slope(const Real& f, double x) {
  // The points used must lie further than h from a jump. Across a step of height 1 the quotient
  // would be 1 / (2 * 1e-5) = 50000 instead of 0.
  const double h = 1e-5;
  return (f(x + h) - f(x - h)) / (2 * h);
}

// The derivative's text is evaluated in four-decimal steps: every operation
// rounds to the nearest 0.0001, and the steps after it scale that rounding by
// their own factors. At the points below (away from poles and vertical
// tangents, where those factors stay near 1) that adds up to less than
// 0.0002 plus 0.1% of the value; the relative part also covers the program's
// four-decimal constants (pi is 3.1416, ln(10) 2.3026).
bool Close(double got, double want) { return std::fabs(got - want) <= 2e-4 + 1e-3 * std::fabs(want); }

// Gives n + 1 points with both ends included, so n must be above zero. Span(-0.9, 0.9, 18) runs
// from -0.9 to 0.9 in steps of 0.1. Each point is rounded to four decimals so that the program and
// the double function get the same x; otherwise the difference in x would count as an error of the
// derivative.
std::vector<double> Span(double lo, double hi, int n) {
  std::vector<double> points;
  for (int i = 0; i <= n; ++i) points.push_back(std::round((lo + (hi - lo) * i / n) * 1e4) / 1e4);
  return points;
}

// Joins two point lists, mostly to leave a gap between them where a function has a pole, a corner
// or no value.
std::vector<double> Both(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One function text with its counterpart in doubles. A name may have several rows, as min, mod and
// log do, to derive with x in different arguments.
struct Row {
  // Must be spelled as in the function table, because the coverage test looks for it by this name.
  const char* name;  // the function the row covers
  std::string text;
  Real f;
  std::vector<double> points;
};

// The comparisons count as 0 or 1, so the difference is 1, 0 or -1.
double Sgn(double v) { return (v > 0) - (v < 0); }
// mod as the program computes it: both operands to whole numbers, halves to even.
double Mod(double a, double b) { return std::fmod(std::nearbyint(a), std::nearbyint(b)); }

std::vector<Row> Rows() {
  // Leaves out the stretch between -0.2 and 0.2, for functions with a pole, corner or jump at 0.
  const auto away = Both(Span(-3, -0.2, 14), Span(0.2, 3, 14));
  return {
      {"sin", "sin(x)", [](double x) { return std::sin(x); }, Span(-6, 6, 40)},
      {"cos", "cos(x)", [](double x) { return std::cos(x); }, Span(-6, 6, 40)},
      {"tan", "tan(x)", [](double x) { return std::tan(x); }, Span(-1.2, 1.2, 24)},
      {"atn", "atn(x)", [](double x) { return std::atan(x); }, Span(-20, 20, 40)},
      {"sec", "sec(x)", [](double x) { return 1 / std::cos(x); }, Span(-1.2, 1.2, 24)},
      {"cosec", "cosec(x)", [](double x) { return 1 / std::sin(x); }, Span(0.3, 2.8, 25)},
      {"cotan", "cotan(x)", [](double x) { return 1 / std::tan(x); }, Span(0.3, 2.8, 25)},
      {"arcsin", "arcsin(x)", [](double x) { return std::asin(x); }, Span(-0.9, 0.9, 18)},
      {"arccos", "arccos(x)", [](double x) { return std::acos(x); }, Span(-0.9, 0.9, 18)},
      {"arcsec", "arcsec(x)", [](double x) { return std::acos(1 / x); },
       Both(Span(-6, -1.2, 12), Span(1.2, 6, 12))},
      {"arccosec", "arccosec(x)", [](double x) { return std::asin(1 / x); },
       Both(Span(-6, -1.2, 12), Span(1.2, 6, 12))},
      {"arccotan", "arccotan(x)", [](double x) { return Pi / 2 - std::atan(x); }, Span(-10, 10, 40)},
      {"hsin", "hsin(x)", [](double x) { return std::sinh(x); }, Span(-4, 4, 32)},
      {"hcos", "hcos(x)", [](double x) { return std::cosh(x); }, Span(-4, 4, 32)},
      {"htan", "htan(x)", [](double x) { return std::tanh(x); }, Span(-4, 4, 32)},
      {"hsec", "hsec(x)", [](double x) { return 1 / std::cosh(x); }, Span(-4, 4, 32)},
      {"hcosec", "hcosec(x)", [](double x) { return 1 / std::sinh(x); }, away},
      {"hcotan", "hcotan(x)", [](double x) { return 1 / std::tanh(x); }, away},
      {"harcsin", "harcsin(x)", [](double x) { return std::asinh(x); }, Span(-50, 50, 40)},
      {"harccos", "harccos(x)", [](double x) { return std::acosh(x); }, Span(1.2, 50, 40)},
      {"harctan", "harctan(x)", [](double x) { return std::atanh(x); }, Span(-0.9, 0.9, 18)},
      {"harcsec", "harcsec(x)", [](double x) { return std::acosh(1 / x); }, Span(0.1, 0.9, 16)},
      {"harccosec", "harccosec(x)", [](double x) { return std::asinh(1 / x); }, away},
      {"harccotan", "harccotan(x)", [](double x) { return std::atanh(1 / x); },
       Both(Span(-6, -1.2, 12), Span(1.2, 6, 12))},
      {"abs", "abs(x)", [](double x) { return std::fabs(x); }, away},
      {"int", "int(x)", [](double x) { return std::floor(x); }, Span(-2.85, 2.85, 19)},
      {"exp", "exp(x)", [](double x) { return std::exp(x); }, Span(-5, 5, 40)},
      {"ln", "ln(x)", [](double x) { return std::log(x); }, Span(0.1, 20, 40)},
      {"lg", "lg(x)", [](double x) { return std::log10(x); }, Span(0.1, 20, 40)},
      {"radians", "radians(x)", [](double x) { return x * Pi / 180; }, Span(-400, 400, 20)},
      {"degrees", "degrees(x)", [](double x) { return x * 180 / Pi; }, Span(-10, 10, 20)},
      {"sgn", "sgn(x)", [](double x) { return Sgn(x); }, away},
      {"fix", "fix(x)", [](double x) { return std::trunc(x); }, Span(-2.85, 2.85, 19)},
      {"sqr", "sqr(x)", [](double x) { return std::sqrt(x); }, Span(0.1, 50, 40)},
      {"min", "min(x,1)", [](double x) { return std::min(x, 1.0); }, Span(-3, 3.1, 20)},
      {"min", "min(sin(x),cos(x))", [](double x) { return std::min(std::sin(x), std::cos(x)); },
       Span(-3, 3, 20)},
      {"max", "max(x^2,x)", [](double x) { return std::max(x * x, x); }, Span(-3, 3.1, 20)},
      {"mod", "mod(x,3)", [](double x) { return Mod(x, 3); }, Span(-6.1, 6.1, 25)},
      {"mod", "mod(7,x)", [](double x) { return Mod(7, x); }, Span(1.15, 6.15, 25)},
      {"log", "log(x,2)", [](double x) { return std::log2(x); }, Span(0.1, 20, 40)},
      {"log", "log(3,x)", [](double x) { return std::log(3) / std::log(x); }, Span(1.2, 20, 40)},
  };
}

TEST(Derivative, EveryFunctionAgreesWithTheSlopeOfItsExactCounterpart) {
  for (const Row& row : Rows()) {
    Compiled f(row.text);
    std::string text;
    // An empty text stands for no error. The assertion ends the test here, as there would be no
    // derivative to compile below.
    ASSERT_EQ(TextOf(DeriveFunction(f.expr, 1, text)), "") << row.text;
    Compiled d(text);
    for (double x : row.points) {
      const std::optional<double> got = d.At(x);
      const double want = Slope(row.f, x);
      // Has to be a fatal check, because the next one reads *got.
      ASSERT_TRUE(got.has_value()) << row.text << "' = " << text << " fails at " << x;
      EXPECT_TRUE(Close(*got, want))
          << row.text << "' = " << text << " at " << x << ": " << *got << ", not " << want;
    }
  }
}

TEST(Derivative, EveryFunctionAndSynonymOfTheLanguageIsDerived) {
  std::vector<Row> rows = Rows();
  // Walks the language's own table, so a function added there without a row in Rows fails here.
  // That keeps the slope test complete.
  for (const FunctionInfo* f = FunctionsBegin(); f != FunctionsEnd(); ++f) {
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.name == f->Name; }))
        << f->Name << " has no row";
  }
  for (const Synonym* s = SynonymsBegin(); s != SynonymsEnd(); ++s) {
    // The argument is x^2 and not x, so that the inner derivative 2*x has to show up in the
    // result. A second argument is a constant 3.
    const std::string args = FindFunction(s->Canonical)->Arity == 1 ? "(x^2)" : "(x^2,3)";
    // A synonym must give the very same text as the function it stands for, so it needs no row of
    // its own.
    EXPECT_EQ(Derive(std::string(s->Name) + args), Derive(std::string(s->Canonical) + args))
        << s->Name;
  }
}

// Where the derivative does not exist, the derivative fails; next to those
// points it has its value.
TEST(Derivative, FailsExactlyWhereTheDerivativeDoesNotExist) {
  // One point of one function, with the slope expected there.
  struct Case {
    const char* function;
    double x;
    std::optional<double> slope;  // nullopt: must fail
  };
  const std::optional<double> fails;
  // Many rows come in pairs, at a critical point and just beside it. fix(x) has slope 0 at 0
  // because it is 0 on both sides, while int(x) jumps there. mod rounds its operands to whole
  // numbers, so mod(x,3) jumps at 0.5 and 2.5 but not at 1, and mod(x,0.4) divides by 0. x! fails
  // at 2 and 3 but not at 1, where 0! and 1! are equal. cosec(int(x)) fails at 0.5, where int(x)
  // is 0, and is flat at 1.5.
  const Case cases[] = {
      {"abs(x)", 0, fails},          {"abs(x)", 0.0001, 1},         {"abs(x)", -0.0001, -1},
      {"sqr(x)", 0, fails},          {"sqr(x)", -1, fails},         {"sqr(x)", 0.25, 1},
      {"int(x)", 0, fails},          {"int(x)", 1, fails},          {"int(x)", -2, fails},
      {"int(x)", 0.9999, 0},         {"int(x)", -0.5, 0},           {"fix(x)", 1, fails},
      {"fix(x)", -1, fails},         {"fix(x)", 3, fails},          {"fix(x)", 0, 0},
      {"fix(x)", -0.5, 0},           {"fix(x)", 2.5, 0},            {"sgn(x)", 0, fails},
      {"sgn(x)", 0.0001, 0},         {"mod(x,3)", 0.5, fails},      {"mod(x,3)", 2.5, fails},
      {"mod(x,3)", -1.5, fails},     {"mod(x,3)", 1, 0},            {"mod(x,3)", 0.4999, 0},
      {"mod(x,0.4)", 1, fails},      {"mod(7,x)", 2.5, fails},      {"mod(7,x)", 2.4, 0},
      {"x!", 2, fails},              {"x!", 3, fails},              {"x!", 2.5, 0},
      {"x!", 1, 0},                  {"x!", 0.5, 0},                {"x!", -0.5, fails},
      {"ln(x)", 0, fails},           {"ln(x)", -1, fails},          {"lg(x)", -2, fails},
      {"log(x,2)", -1, fails},       {"log(2,x)", 1, fails},        {"log(2,x)", -3, fails},
      {"log(x,x)", 1, fails},        {"arcsin(x)", 1, fails},       {"arcsin(x)", -1, fails},
      {"arcsin(x)", 1.5, fails},     {"arccos(x)", 1, fails},       {"arcsec(x)", 1, fails},
      {"arcsec(x)", 0.5, fails},     {"arccosec(x)", -1, fails},    {"arccosec(x)", 0, fails},
      {"cosec(x)", 0, fails},        {"cotan(x)", 0, fails},        {"hcosec(x)", 0, fails},
      {"hcotan(x)", 0, fails},       {"harccos(x)", 1, fails},      {"harccos(x)", 0.5, fails},
      {"harccos(x)", -2, fails},     {"harctan(x)", 1, fails},      {"harctan(x)", 2, fails},
      {"harctan(x)", -3, fails},     {"harcsec(x)", 0, fails},      {"harcsec(x)", 1, fails},
      {"harcsec(x)", -0.5, fails},   {"harcsec(x)", 2, fails},      {"harccosec(x)", 0, fails},
      {"harccotan(x)", 1, fails},    {"harccotan(x)", 0.5, fails},  {"harccotan(x)", -1, fails},
      {"harcsin(x)", -10000, fails}, {"min(x,1)", 1, fails},        {"min(x,1)", 0.9999, 1},
      {"max(x,1)", 1, fails},        {"max(x,1)", 1.0001, 1},       {"x^(-1)", 0, fails},
      {"1/x", 0, fails},             {"x^0.5", 0, fails},           {"x^0.5", -1, fails},
      {"x^x", 0, fails},             {"x^x", -1, fails},            {"x^1.5", 0, 0},
      {"sin(1/x)", 0, fails},        {"x*ln(-1)", 2, fails},        {"x+sqr(a-3)", 1, fails},
      {"cosec(int(x))", 0.5, fails}, {"cosec(int(x))", 1.5, 0},   {"sqr(int(x))", -0.5, fails},
      {"abs(x^2)", 0, fails},  // a corner's condition, though x^2 has none
  };
  for (const Case& c : cases) {
    Compiled f(c.function);
    std::string text;
    ASSERT_EQ(TextOf(DeriveFunction(f.expr, 1, text)), "") << c.function;
    const std::optional<double> got = Compiled(text).At(c.x);
    if (!c.slope) {
      // *got is read only when this check fails, which is when there is a value to show.
      EXPECT_FALSE(got.has_value()) << c.function << "' = " << text << " at " << c.x << ": " << *got;
    } else {
      ASSERT_TRUE(got.has_value()) << c.function << "' = " << text << " fails at " << c.x;
      EXPECT_TRUE(Close(*got, *c.slope)) << c.function << "' = " << text << " at " << c.x;
    }
  }
}

// A function built from several others, with its derivative worked out by hand, so the test does
// not rest on a numeric slope alone.
struct Composed {
  const char* text;
  Real f, df;  // the function and its exact derivative
  std::vector<double> points;
};

std::vector<Composed> ComposedRows() {
  return {
      {"sin(x^2)", [](double x) { return std::sin(x * x); },
       [](double x) { return 2 * x * std::cos(x * x); }, Span(-2, 2, 30)},
      {"exp(sin(x))*x", [](double x) { return std::exp(std::sin(x)) * x; },
       [](double x) { return std::exp(std::sin(x)) * (std::cos(x) * x + 1); }, Span(-4, 4, 30)},
      {"x^x", [](double x) { return std::pow(x, x); },
       [](double x) { return std::pow(x, x) * (std::log(x) + 1); }, Span(0.2, 3, 20)},
      {"(x+1)/(x-1)", [](double x) { return (x + 1) / (x - 1); },
       [](double x) { return -2 / ((x - 1) * (x - 1)); }, Both(Span(-3, 0.8, 19), Span(1.2, 4, 14))},
      {"ln(cos(x)^2+1)", [](double x) { return std::log(std::cos(x) * std::cos(x) + 1); },
       [](double x) {
         const double c = std::cos(x);
         return -2 * c * std::sin(x) / (c * c + 1);
       },
       Span(-3, 3, 30)},
      {"sqr(1+sin(x)^2)*atn(2*x)",
       [](double x) { return std::sqrt(1 + std::sin(x) * std::sin(x)) * std::atan(2 * x); },
       [](double x) {
         const double s = std::sin(x), r = std::sqrt(1 + s * s);
         return s * std::cos(x) / r * std::atan(2 * x) + r * 2 / (1 + 4 * x * x);
       },
       Span(-3, 3, 30)},
      {"a*x^3-2*x+pi", [](double x) { return 2 * x * x * x - 2 * x + Pi; },
       [](double x) { return 6 * x * x - 2; }, Span(-3, 3, 12)},
      {"2^x/x", [](double x) { return std::pow(2, x) / x; },
       [](double x) { return std::pow(2, x) * (std::log(2) * x - 1) / (x * x); },
       Both(Span(-3, -0.3, 9), Span(0.3, 4, 12))},
      {"-x^2+e^(x/2)", [](double x) { return -x * x + std::exp(x / 2); },
       [](double x) { return -2 * x + std::exp(x / 2) / 2; }, Span(-3, 3, 12)},
      {"hsin(ln(x^2+1))", [](double x) { return std::sinh(std::log(x * x + 1)); },
       [](double x) { return std::cosh(std::log(x * x + 1)) * 2 * x / (x * x + 1); },
       Span(-3, 3, 12)},
      {"x^(1/3)", [](double x) { return std::pow(x, 0.3333); },
       [](double x) { return 0.3333 * std::pow(x, -0.6667); }, Span(0.5, 8, 15)},
  };
}

TEST(Derivative, ComposedFunctionsFollowTheRules) {
  for (const Composed& row : ComposedRows()) {
    std::string text = Derive(row.text);
    // If the derivative was refused, the text starts with "refused" and this reports that it does
    // not compile.
    Compiled d(text);
    for (double x : row.points) {
      const std::optional<double> got = d.At(x);
      ASSERT_TRUE(got.has_value()) << row.text << "' = " << text << " fails at " << x;
      EXPECT_TRUE(Close(*got, row.df(x))) << row.text << "' = " << text << " at " << x << ": "
                                          << *got << ", not " << row.df(x);
      // Checks the table rather than the program: a slip in a derivative written by hand shows up
      // here with a message of its own.
      EXPECT_TRUE(Close(row.df(x), Slope(row.f, x))) << "the table's derivative of " << row.text;
    }
  }
}

TEST(Derivative, SecondDerivativeIsTheDerivativeOfTheFirst) {
  for (const Composed& row : ComposedRows()) {
    const std::string first = Derive(row.text);
    const std::string second = Derive(row.text, 2);
    // Asking for order 2 must give the same text as deriving the written first derivative once
    // more. So nothing may be lost or changed when the first one is turned into text and compiled
    // again.
    EXPECT_EQ(second, Derive(first)) << row.text;
    Compiled d2(second);
    for (double x : row.points) {
      const std::optional<double> got = d2.At(x);
      ASSERT_TRUE(got.has_value()) << row.text << "'' = " << second << " fails at " << x;
      // Two derivatives deep the values are larger and the steps more: the
      // same bound, three times.
      const double want = Slope(row.df, x);
      // The expected value is the slope of the exact first derivative, so only one numeric
      // difference is taken. A second difference of the function itself would divide by h twice
      // and lose far more digits.
      EXPECT_LE(std::fabs(*got - want), 3 * (2e-4 + 1e-3 * std::fabs(want)))
          << row.text << "'' = " << second << " at " << x << ": " << *got << ", not " << want;
    }
  }
  EXPECT_EQ(Derive("x^3", 2), "6*x");
  EXPECT_EQ(Derive("sin(x)", 2), "-sin(x)");
  // The zero keeps its divisor on purpose. At a whole number x-int(x) is 0 and the division fails,
  // as it should where int jumps; at 0.5 it is 0/0.5 = 0.
  EXPECT_EQ(Derive("int(x)", 2), "0/(x-int(x))");
  // A lambda, because the check needs the error itself and Derive would put "refused: " in front
  // of it.
  EXPECT_EQ(TextOf([] {
              Compiled f("x");
              std::string d;
              return DeriveFunction(f.expr, 3, d);
            }()),
            "The order of a derivative is 1 or 2.");
}

// The texts a user reads: simplified, exact constants kept by name.
TEST(Derivative, TextIsSimplifiedAndKeepsExactForms) {
  // Simplifying must not remove a failure. lg(x) keeps +0*lg(x), since at x = -2 the part
  // 1/x/ln(10) alone would give a number where lg has none. For the same reason 0/x stays, as it
  // fails at 0, while 0*x can go. sqrt comes back as sqr, the name it is a synonym for.
  const std::pair<const char*, const char*> cases[] = {
      {"x", "1"},
      {"7", "0"},
      {"a", "0"},
      {"x^2", "2*x"},
      {"3*x^2+2*x+1", "6*x+2"},
      {"-x^2", "-2*x"},
      {"x^(-1)", "-x^(-2)"},
      {"sin(x)", "cos(x)"},
      {"cos(2*x)", "-2*sin(2*x)"},
      {"e^x", "e^x"},
      {"2^x", "2^x*ln(2)"},
      {"x^x", "x^x*(ln(x)+1)"},
      {"ln(x)*sin(x)", "sin(x)/x+ln(x)*cos(x)"},
      {"1/x", "-1/x/x"},
      {"lg(x)", "1/x/ln(10)+0*lg(x)"},
      {"radians(x)", "pi/180"},
      {"sqrt(x)", "1/(2*sqr(x))"},
      {"x-(-x)", "2"},
      {"0*x+x", "1"},
      {"0/x+x", "1+0/x"},
      // a constant that fails everywhere: so does its derivative
      {"ln(a-3)", "0*ln(a-3)"},
  };
  for (const auto& [function, derivative] : cases) EXPECT_EQ(Derive(function), derivative) << function;
}

// A node's tree as text: value, then the children in parentheses.
std::string Tree(const clsExpression& e, int32_t n) {
  // Index 0 means no child. The placeholder keeps the two sides apart, so a node with only a left
  // child never reads like one with only a right child.
  if (n == 0) return "_";
  const clsEvTreeNode& node = e.Node(n);
  if (node.Left == 0 && node.Right == 0) return node.Value;
  return node.Value + "(" + Tree(e, node.Left) + "," + Tree(e, node.Right) + ")";
}

TEST(Derivative, WrittenTextCompilesBackToTheSameTree) {
  // The texts try the places where parentheses decide the meaning: the right operand of - and /,
  // powers in a row, and a minus sign or factorial next to a power. a-(x-1) and a-x-1 differ only
  // in their parentheses and must not end up as the same tree.
  const char* const texts[] = {
      "a-(x-1)",     "a-x-1",        "a+(x-1)",       "x-(-x)",        "-x+1",
      "-(x+1)",      "-x*2",         "(-x)*2",        "-(-x)",         "2*(-5)",
      "-5+x",        "(-5)^2",       "-5^2",          "-(5)",          "x/(2*x)",
      "x/2*x",       "x*(2/x)",      "2^3^2",         "2^(3^2)",       "2^3!",
      "(2^3)!",      "(-3)!",        "-3!",           "3!!",           "x^(-1)",
      "(x+1)^2",     "-x^2",         "(-x)^2",        "sin(-x)",       "min(-x,-(x-1))",
      "log(x+1,2)",  "x^2!",         "(x!)^2",        "x!^2",          "a*(x*a)",
      "1/(x/(x/2))", "0.5*x-0.25",   "-0.5",          "x-(-0.5)",      "mod(-x,-2)*(x-1)",
  };
  for (const char* text : texts) {
    Compiled original(text);
    const std::string written = FunctionText(original.expr);
    Compiled again(written);
    // Trees are compared and not texts, because the writer is free to leave out parentheses that
    // change nothing, as in -(5). The root is node 1.
    EXPECT_EQ(Tree(again.expr, 1), Tree(original.expr, 1)) << text << " written " << written;
  }
  // Derivatives are written by the same code; and they compile.
  for (const Row& row : Rows()) {
    const std::string d2 = Derive(row.text, 2);
    // rfind with position 0 finds the word only at the very start of the text, so this reads as
    // "does not start with refused".
    EXPECT_EQ(d2.rfind("refused", 0), std::string::npos) << row.text << ": " << d2;
  }
}

// A fixed xorshift sequence of formulas: the derivative of each compiles, and
// fails wherever the function fails.
TEST(Derivative, FailsWhereverTheFunctionFails) {
  // A fixed start value, so that a failing formula comes up again on the next run. It must not be
  // 0, because shifts and exclusive ors would then give 0 for ever.
  uint64_t state = 0x9E3779B97F4A7C15ULL;
  // A number from 0 to n - 1; n must be positive.
  auto next = [&](int n) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return static_cast<int>(state % static_cast<uint64_t>(n));
  };
  // x stands here twice to be drawn more often, in 2 of 7 cases. The count of 7 is repeated in the
  // call that picks a leaf.
  const char* leaves[] = {"x", "x", "a", "2", "0.5", "pi", "1"};
  const char* ops[] = {"+", "-", "*", "/", "^"};
  std::function<std::string(int)> formula = [&](int depth) -> std::string {
    // At depth 0 the roll is fixed at 0, which picks a leaf and ends the recursion. Above that, 3
    // of 10 rolls give a leaf, 3 an operator, 3 a function from the table and 1 a factorial.
    const int roll = depth <= 0 ? 0 : next(10);
    if (roll < 3) return leaves[next(7)];
    if (roll < 6) return "(" + formula(depth - 1) + ops[next(5)] + formula(depth - 1) + ")";
    if (roll < 9) {
      const FunctionInfo& f = Functions[static_cast<size_t>(next(FunctionCount))];
      if (f.Arity == 1) return std::string(f.Name) + "(" + formula(depth - 1) + ")";
      return std::string(f.Name) + "(" + formula(depth - 1) + "," + formula(depth - 1) + ")";
    }
    return "(" + formula(depth - 1) + ")!";
  };
  // 81 points in steps of 0.1. They include 0 and the whole numbers, where many functions have
  // their poles and limits.
  const std::vector<double> points = Span(-4, 4, 80);
  int failing = 0;  // points where a function fails: what this test is about
  for (int i = 0; i < 400; ++i) {
    const std::string text = formula(4);
    Compiled f(text);
    std::string d;
    ASSERT_EQ(TextOf(DeriveFunction(f.expr, 1, d)), "") << text;
    Compiled derivative(d);
    for (double x : points) {
      // Only this direction is checked. The derivative may also fail where the function has a
      // value, as abs(x) does at 0.
      if (!f.At(x)) {
        ++failing;
        EXPECT_FALSE(derivative.At(x).has_value()) << text << "' = " << d << " at " << x;
      }
    }
  }
  // Without this the test could pass with hardly anything checked. There are 400 * 81 = 32400
  // evaluations, and more than 2000 of them must be failures.
  EXPECT_GT(failing, 2000);
}

// Wraps inner n times: Nested("sin(", 2, "x", ")") is "sin(sin(x))".
std::string Nested(const std::string& open, int n, const std::string& inner, const std::string& close) {
  std::string t;
  for (int i = 0; i < n; ++i) t += open;
  t += inner;
  for (int i = 0; i < n; ++i) t += close;
  return t;
}

TEST(Derivative, TooLongOrTooDeepIsRefused) {
  // Each sin adds a factor that repeats everything inside it: quadratic.
  EXPECT_EQ(Derive(Nested("sin(", 900, "x", ")")), "refused: Derivative too long. Simplify the function.");
  // Somewhere the first derivative still fits and the second does not.
  int n = 1;
  while (n < 100 && Derive(Nested("sin(", n, "x", ")"), 2).rfind("refused", 0) != 0) ++n;
  // Shows that the loop ended at a refusal and not at its limit. n is now the smallest depth whose
  // second derivative is refused.
  ASSERT_LT(n, 100);
  EXPECT_EQ(Derive(Nested("sin(", n, "x", ")"), 2), "refused: Derivative too long. Simplify the function.");
  const std::string first = Derive(Nested("sin(", n, "x", ")"));
  // The first derivative of the same function is still written, so the refusal above comes from
  // the second step.
  EXPECT_NE(first.rfind("refused", 0), 0u) << first;
  // Products nested in products: shared subterms keep the work linear, and
  // the text is refused before it is written.
  std::string product = "x";
  // Each round puts two copies of the text into the next one, so the length L becomes 2 * L + 8.
  // After 12 rounds there are 4096 x in 36856 characters.
  for (int i = 0; i < 12; ++i) product = "(" + product + ")*sin(" + product + ")";
  EXPECT_EQ(Derive(product), "refused: Derivative too long. Simplify the function.");
  // A short text at the compiler's depth: its derivative goes deeper.
  const std::string deep = "sqr(" + Nested("a*(", 499, "x", ")") + ")";
  // The derivative of sqr(u) holds u again inside 1/(2*sqr(u)), below a quotient and a product. An
  // operand that just fits in the function is therefore too deep in its derivative, and the
  // message names the depth and not the length.
  EXPECT_EQ(Derive(deep), "refused: Derivative nested too deeply. Simplify the function.");
}

}  // namespace
}  // namespace curvix
