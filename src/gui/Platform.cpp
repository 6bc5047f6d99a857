#include "Platform.h"

#include <QCursor>
#include <QGuiApplication>
#include <stdexcept>
#include <vector>

namespace curvix {
namespace {

Platform* current = nullptr;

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

// The message service installed with a platform: the platform's boxes, shown
// with the pointer lifted.
class PlatformBoxes final : public MessageService {
 public:
  int ShowMessage(const MessageRequest& request) override {
    LiftedPointer lifted;
    return CurrentPlatform().ShowMessage(request);
  }
};

PlatformBoxes boxes;

}  // namespace

Platform& CurrentPlatform() {
  if (current == nullptr) throw std::logic_error("no platform installed");
  return *current;
}

Platform* SetPlatform(Platform* platform) {
  Platform* previous = current;
  current = platform;
  SetMessageService(platform != nullptr ? &boxes : nullptr);
  return previous;
}

}  // namespace curvix
