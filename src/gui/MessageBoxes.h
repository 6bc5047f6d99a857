// The message boxes of the windows, shown through the installed platform
// (CurrentPlatform). Core returns what went wrong as a UserError or throws a
// RuntimeFailure; the windows show it here.
#pragma once

#include <string>

#include "platform/MessageRequest.h"
#include "platform/RuntimeFailure.h"
#include "platform/UserError.h"

namespace curvix {

MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                 const std::string& title = AppTitle);

// The warning of every input check: exclamation icon, OK, application title.
void ShowWarning(const std::string& text);

// The common error box for a failure caught inside a command: its description
// (then its path and reason, when it has them, a line each), titled with its
// source, error icon, the caller's button set. Returns the button pressed.
MsgResult ShowError(const RuntimeFailure& failure, MsgButtons buttons = MsgButtons::OKOnly);

// A refusal from core, with OK alone, as its icon and title say.
void ShowUserError(const UserError& error);

}  // namespace curvix
