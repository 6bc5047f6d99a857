/*
 * Checks the name and value texts typed for a variable and writes the accepted pair to it. The
 * check changes nothing in the variable; it hands back the normalised name and parsed value, which
 * the second function then stores.
 */
#include "view/VariableProperties.h"

#include "expr/modEval.h"
#include "vars/clsVariable.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {

VariablePropertiesCheck CheckVariableProperties(
    const std::string& nameText, const std::string& valueText, const clsVariable& current,
    const clsVariablesCollection& variables,
    const std::function<bool(const std::string&)>& isVariableInUse) {
  VariablePropertiesCheck result;
  result.NameText = NormalizeExpression(nameText);
  const std::string& name = result.NameText;

  if (name.empty()) {
    result.Error = InputWarning("Invalid variable name.");
    result.Focus = VariablePropertiesBox::Name;
    return result;
  }
  // The assignment keeps the error, so its text reaches the caller unchanged.
  if ((result.Error = ValidateName(name))) {
    result.Focus = VariablePropertiesBox::Name;
    return result;
  }
  // Graphs find their variables by name: renaming one in use would leave
  // them reading 0 where the user's value was.
  const std::string& stored = current.Name;
  if (name != stored) {
    // Asked with the stored name, since that is the one graphs refer to. An empty callback lets
    // the rename pass.
    if (isVariableInUse && isVariableInUse(stored)) {
      result.Error = InputWarning("Can't rename variable. Variable is in use.");
      // name refers to this same string, so the typed name is gone from here on.
      result.NameText = stored;
      result.Focus = VariablePropertiesBox::Value;
      return result;
    }
    if (variables.IsDefined(name)) {
      result.Error = InputWarning("Variable already defined.");
      result.Focus = VariablePropertiesBox::Name;
      return result;
    }
  }
  // Parsed last, so a bad value throws only once the name has passed.
  result.Value = ParseFixed(valueText);
  return result;
}

bool ApplyVariableProperties(clsVariable& variable, const std::string& name, FixedDecimal value) {
  bool changed = false;
  if (!(variable.Name == name)) {
    variable.Name = name;
    changed = true;
  }
  if (!(variable.Value == value)) {
    variable.Value = value;
    changed = true;
  }
  return changed;
}

}  // namespace curvix
