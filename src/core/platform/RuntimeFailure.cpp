#include "platform/RuntimeFailure.h"

namespace curvix {

RuntimeFailure TypeMismatch() { return RuntimeFailure(ErrTypeMismatch, "Type mismatch"); }
RuntimeFailure Overflow() { return RuntimeFailure(ErrOverflow, "Overflow"); }
RuntimeFailure DivisionByZero() { return RuntimeFailure(ErrDivisionByZero, "Division by zero"); }
RuntimeFailure InvalidCall() {
  return RuntimeFailure(ErrInvalidCall, "Invalid procedure call or argument");
}

}  // namespace curvix
