#include "vars/clsVariable.h"

#include "expr/modEval.h"

namespace curvix {

std::string clsVariable::DisplayName() const { return Name + " = " + FormatFixed(Value); }

}  // namespace curvix
