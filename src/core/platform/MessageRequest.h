// A message box as plain data: what the windows show through their platform
// and what the command-line tool prints. Core never shows one; it returns a
// UserError (platform/UserError.h) or asks its caller through a callback.
#pragma once

#include <string>

#include "platform/RuntimeFailure.h"

namespace curvix {

enum class MsgButtons { OKOnly, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// The button pressed.
enum class MsgResult { OK, Cancel, Abort, Retry, Ignore, Yes, No };

enum class MsgIcon { None, Critical, Question, Exclamation, Information };

// Texts are UTF-8: a path goes in as it is, a document's Latin-1 content
// through Latin1ToUtf8 (platform/TextCodec.h).
struct MessageRequest {
  std::string Text;
  MsgButtons Buttons = MsgButtons::OKOnly;
  MsgIcon Icon = MsgIcon::None;
  std::string Title = AppTitle;
};

}  // namespace curvix
