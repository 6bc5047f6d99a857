// Why core refused something the user gave it: a typed function or name, a
// dialog's values, a document file. The caller decides how the user hears of
// it: the windows show it in a message box, the command-line tool prints it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/MessageRequest.h"
#include "platform/RuntimeFailure.h"

namespace curvix {

struct UserError {
  // The message as the box shows it (UTF-8).
  std::string Text;
  // Exclamation for a refused input; Critical for a broken file or a failure.
  MsgIcon Icon = MsgIcon::Exclamation;
  std::string Title = AppTitle;
  // 0-based byte offset in the text that was checked, where the fault has a
  // place: the unknown name, the unmatched parenthesis, the character a name
  // fails on.
  std::optional<size_t> Position;

  // The box that shows it: OK alone.
  MessageRequest Request() const { return MessageRequest{Text, MsgButtons::OKOnly, Icon, Title}; }
};

// A refused input: the warning every input check shows.
inline UserError InputWarning(std::string text, std::optional<size_t> position = std::nullopt) {
  return UserError{std::move(text), MsgIcon::Exclamation, AppTitle, position};
}

// A failure caught inside a command: its description (then its path and
// reason, when it has them, a line each), titled with its source.
inline UserError FailureError(const RuntimeFailure& failure) {
  return UserError{FailureText(failure), MsgIcon::Critical, failure.Source, std::nullopt};
}

}  // namespace curvix
