#include "CurvixApplication.h"

#include <new>

#include "MessageBoxes.h"

namespace curvix {

bool DeliverGuarded(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::bad_alloc&) {
    // What the command had reserved is released by now: the box itself
    // needs little.
    ShowError(RuntimeFailure(ErrOutOfMemory, "Out of memory"), MsgButtons::OKOnly);
    return false;
  }
}

bool CurvixApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

}  // namespace curvix
