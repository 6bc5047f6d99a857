#include "platform/MessageService.h"

namespace curvix {
namespace {

// Nobody is there to answer: take the button that stops, never one that
// repeats a step or writes something (a Retry answered blindly could loop).
class SilentMessageService final : public MessageService {
 public:
  int ShowMessage(const MessageRequest& request) override {
    switch (request.Buttons) {
      case vbOKOnly: return vbOK;
      case vbOKCancel:
      case vbYesNoCancel:
      case vbRetryCancel: return vbCancel;
      case vbAbortRetryIgnore: return vbAbort;
      case vbYesNo: return vbNo;
    }
    return vbOK;
  }
};

SilentMessageService silentService;
MessageService* current = &silentService;

}  // namespace

MessageService& Messages() { return *current; }

MessageService* SetMessageService(MessageService* service) {
  MessageService* previous = current;
  current = service ? service : &silentService;
  return previous == &silentService ? nullptr : previous;
}

int MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) {
  return Messages().ShowMessage(MessageRequest{text, buttons, icon, title});
}

void ShowWarning(const std::string& text) { MsgBox(text, vbOKOnly, MsgIcon::Exclamation); }

int ShowError(const RuntimeFailure& failure, MsgButtons buttons) {
  return MsgBox(FailureText(failure), buttons, MsgIcon::Critical, failure.Source);
}

}  // namespace curvix
