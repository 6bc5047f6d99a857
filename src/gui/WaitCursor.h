// The hourglass pointer for the length of a scope, restored on every path out
// of it, failures included.
#pragma once

#include <QGuiApplication>

namespace curvix {

class WaitCursor {
 public:
  explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor) {
    QGuiApplication::setOverrideCursor(QCursor(shape));
  }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace curvix
