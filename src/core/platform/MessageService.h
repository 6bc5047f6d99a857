// The message box as core sees it. Core never talks to a window system: the
// program installs a Qt implementation at start-up, tests install a recorder
// that answers from a queue, the command-line tool one that prints to stderr.
// With nothing installed, boxes are dropped and answered with the button that
// stops (Cancel, No, Abort or OK).
#pragma once

#include <string>

#include "platform/RuntimeFailure.h"

namespace curvix {

// Button sets, numbered as the program's callers pass them.
enum MsgButtons : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
};

// Buttons pressed.
enum MsgResult : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7,
};

enum class MsgIcon { None, Critical, Question, Exclamation, Information };

// Texts are UTF-8: a path goes in as it is, a document's Latin-1 content
// through Latin1ToUtf8 (platform/TextCodec.h).
struct MessageRequest {
  std::string Text;
  MsgButtons Buttons = vbOKOnly;
  MsgIcon Icon = MsgIcon::None;
  std::string Title = AppTitle;
};

class MessageService {
 public:
  virtual ~MessageService() = default;
  // Shows the box modally and returns the button pressed (MsgResult).
  virtual int ShowMessage(const MessageRequest& request) = 0;
};

// The process-wide service; never null (a silent default stands in).
MessageService& Messages();
// Installs a service (nullptr restores the silent default); returns the previous one.
MessageService* SetMessageService(MessageService* service);

// Installs a service for the lifetime of the guard (tests, the command-line tool).
class ScopedMessageService {
 public:
  explicit ScopedMessageService(MessageService& service) : previous_(SetMessageService(&service)) {}
  ~ScopedMessageService() { SetMessageService(previous_); }
  ScopedMessageService(const ScopedMessageService&) = delete;
  ScopedMessageService& operator=(const ScopedMessageService&) = delete;

 private:
  MessageService* previous_;
};

int MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
           const std::string& title = AppTitle);

// The warning of every input check: exclamation icon, OK, application title.
void ShowWarning(const std::string& text);

// The common error box for a failure caught inside a command: its description
// (then its path and reason, when it has them, a line each),
// titled with its source, error icon, the caller's button set (0 OK, 5 Retry
// and Cancel). Returns the button pressed.
int ShowError(const RuntimeFailure& failure, MsgButtons buttons = vbOKOnly);

}  // namespace curvix
