// modEval: the small text rules the whole program shares. Number texts (read
// and written with "." whatever the locale, no grouping, no exponent), the
// clean-up and checks of typed function text, the rules for variable names.
// Validators return the reason a text is NOT acceptable, nothing when it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "number/FixedDecimal.h"
#include "number/NumberText.h"
#include "platform/UserError.h"

namespace curvix {

class clsVariablesCollection;

// 1-based position after which the parenthesis depth first returns to 0; 0
// when it never does; 1 for a text that does not begin with "(".
int32_t OuterGroupEnd(std::string_view t);

// Lower-cased (ASCII), then every blank removed; tabs and the rest stay.
std::string NormalizeExpression(std::string_view t);

// The 0-based place of the first parenthesis that does not pair: a ")" that
// closes nothing or closes "()" at once, else the outermost "(" left open.
std::optional<size_t> BadParenthesisAt(std::string_view t);
bool HasBadParentheses(std::string_view t);

// Parentheses, then a trial compilation against the document's variables;
// the first reason, with its place in t.
std::optional<UserError> ValidateFunction(const std::string& t, const clsVariablesCollection& variables);
// The name rules: a lower-case letter first, then letters and digits, and no
// reserved identifier.
std::optional<UserError> ValidateName(std::string_view t);

// The names no variable may take (ReservedNameCount of them): the constants,
// the canonical function names and their synonyms.
const std::vector<std::string>& ReservedIdentifiers();
bool IsReservedIdentifier(std::string_view t);

inline FixedDecimal MinValue(FixedDecimal a, FixedDecimal b) { return a < b ? a : b; }
inline FixedDecimal MaxValue(FixedDecimal a, FixedDecimal b) { return a > b ? a : b; }
// Throws Type mismatch for a negative operand, Overflow from 18! on.
FixedDecimal Factorial(FixedDecimal a);

}  // namespace curvix
