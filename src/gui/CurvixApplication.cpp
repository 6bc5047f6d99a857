#include "CurvixApplication.h"

#include <new>

#include "platform/MessageService.h"

namespace curvix {

bool DeliverGuarded(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::bad_alloc&) {
    // What the command had reserved is released by now: the box itself
    // needs little.
    ShowError(RuntimeFailure(ErrOutOfMemory, "Out of memory"), vbOKOnly);
    return false;
  }
}

bool CurvixApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

}  // namespace curvix
