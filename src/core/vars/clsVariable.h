// One named constant of a document. The name rules (lower-case letters and
// digits, a letter first, not reserved) are the dialog's to enforce.
#pragma once

#include <string>

#include "number/FixedDecimal.h"
#include "vars/VariableName.h"

namespace curvix {

class clsVariable {
 public:
  VariableName Name;
  FixedDecimal Value;

  // "a = 2.5": the line of the Variables window.
  std::string DisplayName() const;
};

}  // namespace curvix
