// One named constant of a document. The name rules (lower-case letters and
// digits, a letter first, not reserved) are the dialog's to enforce.
#pragma once

#include <optional>
#include <string>

#include "number/FixedDecimal.h"
#include "vars/SliderRange.h"
#include "vars/VariableName.h"

namespace curvix {

class clsVariable {
 public:
  VariableName Name;
  FixedDecimal Value;
  // The range its slider runs over, when the user chose one; a slider without
  // one runs over DefaultSliderRange(Value).
  std::optional<SliderRange> Slider;

  // "a = 2.5": the line of the Variables window.
  std::string DisplayName() const;
};

}  // namespace curvix
