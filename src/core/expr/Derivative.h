// Derivative: the derivative with respect to x of a compiled function, written
// as function text in the language users type, so it compiles and evaluates
// like any graph's function. Variables are constants. Depends on the compiled
// tree (clsExpression's nodes) and the function table only.
//
// The text evaluates to the derivative wherever the function has one and fails
// (as EvalFn fails) wherever it has none: where the function itself fails, at
// the jumps of int, fix, sgn, mod and the factorial, at corners (abs at 0, min
// and max where their arguments meet) and at vertical tangents (sqr at 0,
// arcsin at 1). Two limits of that promise:
//  - where only the function's value leaves the number range (x^3 beyond
//    x = 97,000), the derivative still has a value while it fits;
//  - a jump or corner is found where its condition holds, whether or not the
//    function really breaks there: int(x^2) fails at 0, min(x,x) everywhere.
// At an end of a function's domain the slope is the one-sided one when that is
// finite: x^1.5 gives 0 at 0.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "expr/clsExpression.h"
#include "platform/UserError.h"

namespace curvix {

// The longest derivative handed out: as long as the function box takes.
inline constexpr size_t MaxDerivativeLength = 32767;

// The derivative of order 1 or 2 of function (built without error) as text.
// The second derivative is the derivative of the first one's compiled text.
// Refused with a message: a derivative longer than MaxDerivativeLength or
// nested deeper than the compiler takes, an order other than 1 or 2.
std::optional<UserError> DeriveFunction(const clsExpression& function, int order,
                                        std::string& text);

// The compiled function written back with the fewest parentheses that give the
// same tree; synonyms appear under their canonical names, numbers as
// FormatFixed writes them.
std::string FunctionText(const clsExpression& function);

}  // namespace curvix
