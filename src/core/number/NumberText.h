// Number texts: how values are read from and written to text everywhere (the
// boxes, the file, the command line). "." whatever the locale, no grouping,
// no exponent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "number/FixedDecimal.h"

namespace curvix {

// Digits with at most one ".", one optional leading "-", not "", "-", "." and
// not ending in ".".
bool IsNumberText(std::string_view t);

// As many decimals as needed (at most four), no point for whole numbers.
std::string FormatFixed(FixedDecimal value);
std::string FormatLong(int32_t value);

// Type mismatch (13) for a text that is not a number, Overflow (6) out of range.
// A text with at most four decimals reads exactly; more decimals are read as a
// double and rounded to the nearest ten-thousandth.
FixedDecimal ParseFixed(std::string_view t);
// The nearest whole number, ties to even.
int32_t ParseLong(std::string_view t);

// Non-throwing forms for hot callers (the evaluator's number leaves).
enum class ParseStatus { Ok, TypeMismatch, Overflow };
ParseStatus TryParseFixed(std::string_view t, FixedDecimal& out);

}  // namespace curvix
