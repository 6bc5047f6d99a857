/*
 * Joins a variable's name and value into display text.
 */
#include "vars/clsVariable.h"

#include "number/NumberText.h"

namespace curvix {

// Built anew each call, so it follows edits.
std::string clsVariable::DisplayName() const { return Name + " = " + FormatFixed(Value); }

}  // namespace curvix
