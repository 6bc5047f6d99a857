// Why an evaluation failed. The evaluator reports these as values; Evaluate
// turns them into the RuntimeFailure a caller of the throwing API sees.
#pragma once

#include <cstdint>

namespace curvix {

enum class EvalFailure : uint8_t {
  None = 0,
  Overflow,        // a value left the FixedDecimal (or 32-bit) range
  DivisionByZero,  // a zero divisor, or a pole met exactly
  Domain,          // outside the function's domain (sqr(-1), ln(0), arcsin(2))
  TypeMismatch,    // the factorial of a negative number
  NotCompiled,     // no valid compiled tree
};

class RuntimeFailure;
RuntimeFailure ToRuntimeFailure(EvalFailure failure);

}  // namespace curvix
