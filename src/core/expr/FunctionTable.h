// The language's vocabulary: the built-in functions, each with its name, its
// arity and its implementation in one row of one table, the synonyms that
// compile to them, and the constant names. Adding a function is one enumerator
// and one row; the checks below refuse a table that does not match the enum.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "expr/EvalMath.h"
#include "expr/EvalStatus.h"
#include "number/FixedDecimal.h"

namespace curvix {

// The one-argument functions first, then the two-argument ones: the evaluator
// numbers its operations in that order.
enum class Fn : unsigned char {
  Sin, Cos, Tan, Atn, Sec, Cosec, Cotan,
  ArcSin, ArcCos, ArcSec, ArcCosec, ArcCotan,
  HSin, HCos, HTan, HSec, HCosec, HCotan,
  HArcSin, HArcCos, HArcTan, HArcSec, HArcCosec, HArcCotan,
  Abs, Int, Exp, Ln, Lg, Radians, Degrees, Sgn, Fix, Sqr,
  Min, Max, Mod, Log,
};

using UnaryImpl = EvalFailure (*)(FixedDecimal v, FixedDecimal& out);
using BinaryImpl = EvalFailure (*)(FixedDecimal a, FixedDecimal b, FixedDecimal& out);

struct FunctionInfo {
  std::string_view Name;
  Fn Id;
  int Arity;
  UnaryImpl Unary;    // arity 1, else null
  BinaryImpl Binary;  // arity 2, else null
};

struct Synonym {
  std::string_view Name;
  std::string_view Canonical;
};

namespace functiontable {

// The arity follows from the implementation's signature.
constexpr FunctionInfo Row(std::string_view name, Fn id, UnaryImpl f) {
  return {name, id, 1, f, nullptr};
}
constexpr FunctionInfo Row(std::string_view name, Fn id, BinaryImpl f) {
  return {name, id, 2, nullptr, f};
}

}  // namespace functiontable

// Row k is the function whose Fn is k.
inline constexpr auto Functions = [] {
  using functiontable::Row;
  namespace m = evalmath;
  return std::to_array<FunctionInfo>({
      Row("sin", Fn::Sin, m::Sin),
      Row("cos", Fn::Cos, m::Cos),
      Row("tan", Fn::Tan, m::Tan),
      Row("atn", Fn::Atn, m::Atn),
      Row("sec", Fn::Sec, m::Sec),
      Row("cosec", Fn::Cosec, m::Cosec),
      Row("cotan", Fn::Cotan, m::Cotan),
      Row("arcsin", Fn::ArcSin, m::ArcSin),
      Row("arccos", Fn::ArcCos, m::ArcCos),
      Row("arcsec", Fn::ArcSec, m::ArcSec),
      Row("arccosec", Fn::ArcCosec, m::ArcCosec),
      Row("arccotan", Fn::ArcCotan, m::ArcCotan),
      Row("hsin", Fn::HSin, m::HSin),
      Row("hcos", Fn::HCos, m::HCos),
      Row("htan", Fn::HTan, m::HTan),
      Row("hsec", Fn::HSec, m::HSec),
      Row("hcosec", Fn::HCosec, m::HCosec),
      Row("hcotan", Fn::HCotan, m::HCotan),
      Row("harcsin", Fn::HArcSin, m::HArcSin),
      Row("harccos", Fn::HArcCos, m::HArcCos),
      Row("harctan", Fn::HArcTan, m::HArcTan),
      Row("harcsec", Fn::HArcSec, m::HArcSec),
      Row("harccosec", Fn::HArcCosec, m::HArcCosec),
      Row("harccotan", Fn::HArcCotan, m::HArcCotan),
      Row("abs", Fn::Abs, m::Abs),
      Row("int", Fn::Int, m::Int),
      Row("exp", Fn::Exp, m::Exp),
      Row("ln", Fn::Ln, m::Ln),
      Row("lg", Fn::Lg, m::Lg),
      Row("radians", Fn::Radians, m::Radians),
      Row("degrees", Fn::Degrees, m::Degrees),
      Row("sgn", Fn::Sgn, m::Sgn),
      Row("fix", Fn::Fix, m::Fix),
      Row("sqr", Fn::Sqr, m::Sqr),
      Row("min", Fn::Min, m::Min),
      Row("max", Fn::Max, m::Max),
      Row("mod", Fn::Mod, m::Mod),
      Row("log", Fn::Log, m::Log),
  });
}();

// Other names of the functions, compiled as the function itself.
inline constexpr auto Synonyms = std::to_array<Synonym>({
    {"tg", "tan"},          {"arctan", "atn"},       {"arctg", "atn"},
    {"atan", "atn"},        {"csc", "cosec"},        {"ctg", "cotan"},
    {"cot", "cotan"},       {"asin", "arcsin"},      {"acos", "arccos"},
    {"asec", "arcsec"},     {"acsc", "arccosec"},    {"arccsc", "arccosec"},
    {"acot", "arccotan"},   {"arccot", "arccotan"},  {"sinh", "hsin"},
    {"sh", "hsin"},         {"cosh", "hcos"},        {"ch", "hcos"},
    {"tanh", "htan"},       {"th", "htan"},          {"sech", "hsec"},
    {"csch", "hcosec"},     {"coth", "hcotan"},      {"cth", "hcotan"},
    {"asinh", "harcsin"},   {"arcsinh", "harcsin"},  {"acosh", "harccos"},
    {"arccosh", "harccos"}, {"atanh", "harctan"},    {"arctanh", "harctan"},
    {"asech", "harcsec"},   {"arcsech", "harcsec"},  {"acsch", "harccosec"},
    {"arccsch", "harccosec"}, {"acoth", "harccotan"}, {"arccoth", "harccotan"},
    {"sign", "sgn"},        {"trunc", "fix"},        {"sqrt", "sqr"},
});

inline constexpr std::array<std::string_view, 3> ConstantNames{"x", "e", "pi"};

inline constexpr int FunctionCount = static_cast<int>(Functions.size());
inline constexpr int OneArgFunctionCount = static_cast<int>(std::count_if(
    Functions.begin(), Functions.end(), [](const FunctionInfo& f) { return f.Arity == 1; }));
// The names no variable may take: the constants, the functions, the synonyms.
inline constexpr int ReservedNameCount =
    static_cast<int>(ConstantNames.size() + Functions.size() + Synonyms.size());

namespace functiontable {

constexpr bool RowsFollowTheEnum() {
  for (size_t k = 0; k < Functions.size(); ++k) {
    if (static_cast<size_t>(Functions[k].Id) != k) return false;
  }
  return true;
}

constexpr bool OneArgumentRowsFirst() {
  for (size_t k = 0; k < Functions.size(); ++k) {
    const bool oneArg = static_cast<int>(k) < OneArgFunctionCount;
    if (Functions[k].Arity != (oneArg ? 1 : 2)) return false;
  }
  return true;
}

constexpr bool IsFunctionName(std::string_view name) {
  return std::any_of(Functions.begin(), Functions.end(),
                     [&](const FunctionInfo& f) { return f.Name == name; });
}

constexpr bool NamesAreDistinct() {
  std::array<std::string_view, ReservedNameCount> names{};
  size_t n = 0;
  for (std::string_view c : ConstantNames) names[n++] = c;
  for (const FunctionInfo& f : Functions) names[n++] = f.Name;
  for (const Synonym& s : Synonyms) names[n++] = s.Name;
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) == names.end();
}

constexpr bool SynonymsNameFunctions() {
  return std::all_of(Synonyms.begin(), Synonyms.end(),
                     [](const Synonym& s) { return IsFunctionName(s.Canonical); });
}

}  // namespace functiontable

static_assert(functiontable::RowsFollowTheEnum(), "row k of Functions must be the Fn k");
static_assert(functiontable::OneArgumentRowsFirst(),
              "the one-argument functions come before the two-argument ones");
static_assert(functiontable::NamesAreDistinct(), "a name is given twice");
static_assert(functiontable::SynonymsNameFunctions(), "a synonym names no function");

// The function of a canonical name, or nullptr.
const FunctionInfo* FindFunction(std::string_view name);
// The canonical name of a synonym, or an empty view.
std::string_view CanonicalOfSynonym(std::string_view name);

// Every canonical name and every synonym, in table order.
inline const FunctionInfo* FunctionsBegin() { return Functions.data(); }
inline const FunctionInfo* FunctionsEnd() { return Functions.data() + Functions.size(); }
inline const Synonym* SynonymsBegin() { return Synonyms.data(); }
inline const Synonym* SynonymsEnd() { return Synonyms.data() + Synonyms.size(); }

inline bool IsConstantName(std::string_view t) {
  return std::find(ConstantNames.begin(), ConstantNames.end(), t) != ConstantNames.end();
}

}  // namespace curvix
