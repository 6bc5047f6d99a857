#include "expr/FunctionTable.h"

#include <algorithm>
#include <array>

namespace curvix {
namespace {

constexpr std::array<FunctionInfo, FunctionCount> functions{{
    {"sin", Fn::Sin, 1},         {"cos", Fn::Cos, 1},         {"tan", Fn::Tan, 1},
    {"atn", Fn::Atn, 1},         {"sec", Fn::Sec, 1},         {"cosec", Fn::Cosec, 1},
    {"cotan", Fn::Cotan, 1},     {"arcsin", Fn::ArcSin, 1},   {"arccos", Fn::ArcCos, 1},
    {"arcsec", Fn::ArcSec, 1},   {"arccosec", Fn::ArcCosec, 1}, {"arccotan", Fn::ArcCotan, 1},
    {"hsin", Fn::HSin, 1},       {"hcos", Fn::HCos, 1},       {"htan", Fn::HTan, 1},
    {"hsec", Fn::HSec, 1},       {"hcosec", Fn::HCosec, 1},   {"hcotan", Fn::HCotan, 1},
    {"harcsin", Fn::HArcSin, 1}, {"harccos", Fn::HArcCos, 1}, {"harctan", Fn::HArcTan, 1},
    {"harcsec", Fn::HArcSec, 1}, {"harccosec", Fn::HArcCosec, 1},
    {"harccotan", Fn::HArcCotan, 1},
    {"abs", Fn::Abs, 1},         {"int", Fn::Int, 1},         {"exp", Fn::Exp, 1},
    {"ln", Fn::Ln, 1},           {"lg", Fn::Lg, 1},           {"radians", Fn::Radians, 1},
    {"degrees", Fn::Degrees, 1}, {"sgn", Fn::Sgn, 1},         {"fix", Fn::Fix, 1},
    {"sqr", Fn::Sqr, 1},
    {"min", Fn::Min, 2},         {"max", Fn::Max, 2},         {"mod", Fn::Mod, 2},
    {"log", Fn::Log, 2},
}};

constexpr std::array<Synonym, 39> synonyms{{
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
}};

}  // namespace

const FunctionInfo* FindFunction(std::string_view name) {
  auto it = std::find_if(functions.begin(), functions.end(),
                         [&](const FunctionInfo& f) { return f.Name == name; });
  return it == functions.end() ? nullptr : &*it;
}

const FunctionInfo& FunctionById(Fn id) { return functions[static_cast<size_t>(id)]; }

std::string_view CanonicalOfSynonym(std::string_view name) {
  auto it = std::find_if(synonyms.begin(), synonyms.end(),
                         [&](const Synonym& s) { return s.Name == name; });
  return it == synonyms.end() ? std::string_view{} : it->Canonical;
}

const FunctionInfo* FunctionsBegin() { return functions.data(); }
const FunctionInfo* FunctionsEnd() { return functions.data() + functions.size(); }
const Synonym* SynonymsBegin() { return synonyms.data(); }
const Synonym* SynonymsEnd() { return synonyms.data() + synonyms.size(); }

}  // namespace curvix
