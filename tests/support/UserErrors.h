// How tests see the errors core returns: printed by their text (and place),
// and read as the text a box would show ("" for no error).
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/UserError.h"

namespace curvix {

inline void PrintTo(const UserError& error, std::ostream* os) {
  *os << '"' << error.Text << '"';
  if (error.Position) *os << " at " << *error.Position;
}

namespace testsupport {

inline std::string TextOf(const std::optional<UserError>& error) {
  return error ? error->Text : std::string();
}

}  // namespace testsupport
}  // namespace curvix
