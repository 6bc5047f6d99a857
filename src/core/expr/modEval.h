// modEval: the small text rules the whole program shares. Number texts (read
// and written with "." whatever the locale, no grouping, no exponent), the
// clean-up and checks of typed function text, the rules for variable names.
// Validators return true when the text is NOT acceptable, after showing the
// reason in a warning box themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "number/FixedDecimal.h"
#include "number/NumberText.h"

namespace curvix {

class clsVariablesCollection;

// 1-based position after which the parenthesis depth first returns to 0; 0
// when it never does; 1 for a text that does not begin with "(".
int32_t OuterGroupEnd(std::string_view t);

// Lower-cased (ASCII), then every blank removed; tabs and the rest stay.
std::string NormalizeExpression(std::string_view t);

bool HasBadParentheses(std::string_view t);

// Trial compilation against the document's variables; shows the first reason.
bool ValidateFunction(const std::string& t, const clsVariablesCollection& variables);
bool ValidateName(std::string_view t);

// The names no variable may take (ReservedNameCount of them): the constants,
// the canonical function names and their synonyms.
const std::vector<std::string>& ReservedIdentifiers();
bool IsReservedIdentifier(std::string_view t);

inline FixedDecimal MinValue(FixedDecimal a, FixedDecimal b) { return a < b ? a : b; }
inline FixedDecimal MaxValue(FixedDecimal a, FixedDecimal b) { return a > b ? a : b; }
// Throws Type mismatch for a negative operand, Overflow from 18! on.
FixedDecimal Factorial(FixedDecimal a);

}  // namespace curvix
