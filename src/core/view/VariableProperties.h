// VariableProperties: what the Variable Properties dialog does with its two
// texts, apart from the widgets. The OK checks in their fixed order with their
// messages, and the writing of only what changed. Depends on the name rules
// and the number text only; the dialog reads its boxes, calls these, shows
// the warning that comes back and reports through the Variables window.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "number/FixedDecimal.h"
#include "platform/UserError.h"

namespace curvix {

class clsVariable;
class clsVariablesCollection;

// The box that gets the focus (with its whole text selected) after a failed
// check; None when every check passed.
enum class VariablePropertiesBox { None, Name, Value };

struct VariablePropertiesCheck {
  VariablePropertiesBox Focus = VariablePropertiesBox::None;
  // What the name box shows afterwards: the normalised text, or the stored
  // name put back when a rename was refused.
  std::string NameText;
  // Valid only when Focus is None.
  FixedDecimal Value;
  // Why the check failed, when Focus is not None.
  std::optional<UserError> Error;
};

// The checks of OK, in order, stopping at the first failure:
//   the name, normalised (lower case, no blanks), must not be empty;
//   it must follow the name rules (the error is ValidateName's);
//   a name other than the stored one is a rename: refused while a graph uses
//     the stored name (the name box gets it back, the focus goes to the value
//     box), and refused when another variable already has the new name;
//   the value text must be a number text.
// A failure returns its warning in Error. A value text that does not read
// throws the RuntimeFailure of ParseFixed (Type mismatch or Overflow): the
// caller reports it as a failure. isVariableInUse answers for the active document.
VariablePropertiesCheck CheckVariableProperties(
    const std::string& nameText, const std::string& valueText, const clsVariable& current,
    const clsVariablesCollection& variables,
    const std::function<bool(const std::string&)>& isVariableInUse);

// Writes the name and the value where they differ from the variable's; true
// when anything was written.
bool ApplyVariableProperties(clsVariable& variable, const std::string& name, FixedDecimal value);

}  // namespace curvix
