// The language's vocabulary: the 38 built-in functions with their arity, the
// 39 synonyms that compile to them, and the constant names.
#pragma once

#include <string_view>

namespace curvix {

enum class Fn : unsigned char {
  Sin, Cos, Tan, Atn, Sec, Cosec, Cotan,
  ArcSin, ArcCos, ArcSec, ArcCosec, ArcCotan,
  HSin, HCos, HTan, HSec, HCosec, HCotan,
  HArcSin, HArcCos, HArcTan, HArcSec, HArcCosec, HArcCotan,
  Abs, Int, Exp, Ln, Lg, Radians, Degrees, Sgn, Fix, Sqr,
  Min, Max, Mod, Log,
};

inline constexpr int FunctionCount = 38;

struct FunctionInfo {
  std::string_view Name;
  Fn Id;
  int Arity;
};

// The canonical function of a name, or nullptr.
const FunctionInfo* FindFunction(std::string_view name);
const FunctionInfo& FunctionById(Fn id);
// The canonical name of a synonym, or an empty view.
std::string_view CanonicalOfSynonym(std::string_view name);

// Every canonical name and every synonym, in table order.
const FunctionInfo* FunctionsBegin();
const FunctionInfo* FunctionsEnd();
struct Synonym {
  std::string_view Name;
  std::string_view Canonical;
};
const Synonym* SynonymsBegin();
const Synonym* SynonymsEnd();

inline bool IsConstantName(std::string_view t) { return t == "x" || t == "e" || t == "pi"; }

}  // namespace curvix
