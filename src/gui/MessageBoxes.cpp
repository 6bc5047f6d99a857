#include "MessageBoxes.h"

#include <QCursor>
#include <QGuiApplication>
#include <vector>

#include "Platform.h"

namespace curvix {
namespace {

// A box waits for the user, so the program is not busy while it shows: the
// hourglass of the command that ran into it (a Retry/Cancel box of Print,
// of a file flow) is lifted until the box is answered, and comes back for
// the retried step.
class LiftedPointer {
 public:
  LiftedPointer() {
    while (const QCursor* cursor = QGuiApplication::overrideCursor()) {
      lifted_.push_back(*cursor);
      QGuiApplication::restoreOverrideCursor();
    }
  }
  ~LiftedPointer() {
    for (auto it = lifted_.rbegin(); it != lifted_.rend(); ++it) QGuiApplication::setOverrideCursor(*it);
  }
  LiftedPointer(const LiftedPointer&) = delete;
  LiftedPointer& operator=(const LiftedPointer&) = delete;

 private:
  std::vector<QCursor> lifted_;  // innermost first
};

MsgResult Show(const MessageRequest& request) {
  LiftedPointer lifted;
  return CurrentPlatform().ShowMessage(request);
}

}  // namespace

MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) {
  return Show(MessageRequest{text, buttons, icon, title});
}

void ShowWarning(const std::string& text) { MsgBox(text, MsgButtons::OKOnly, MsgIcon::Exclamation); }

MsgResult ShowError(const RuntimeFailure& failure, MsgButtons buttons) {
  return MsgBox(FailureText(failure), buttons, MsgIcon::Critical, failure.Source);
}

void ShowUserError(const UserError& error) { Show(error.Request()); }

}  // namespace curvix
