// FixedDecimal values written as text into a caller's buffer: the same text
// FormatFixed gives, without a string or any other allocation, for writers
// that put out millions of numbers (curvix-cli sample).
#pragma once

#include <cstddef>

#include "number/FixedDecimal.h"

namespace curvix {

// The longest text: "-922337203685477.5808". WriteFixed may store bytes
// beyond the end of a shorter text (a sign it then writes over, the decimals'
// trailing zeros), but never more than this many from `out` on, so a buffer
// needs this much room before each call.
inline constexpr size_t FixedTextMax = 21;

// Writes the text of value at out (no terminating zero) and returns the end of
// it: an optional "-", the whole part without leading zeros, then "." and the
// decimals without trailing zeros when there are any.
char* WriteFixed(char* out, FixedDecimal value);

}  // namespace curvix
