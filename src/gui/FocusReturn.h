// The window that opened a modal dialog or message box takes the focus back
// when it closes. The window manager activates whatever window it likes once
// a modal window goes (openbox picks the main window, even for a box opened
// by a tool window), and the next key would land there: an arrow meant for
// the list would pan the document.
#pragma once

#include <QPointer>
#include <QWidget>

namespace curvix {

// Activates window and, when given, focuses focus inside it (the control the
// keys should reach, such as the list the user was moving in).
inline void TakeFocusBack(QWidget& window, QWidget* focus = nullptr) {
  if (!window.isVisible()) return;
  window.activateWindow();
  if (focus != nullptr && focus->isVisible() && focus->isEnabled()) focus->setFocus(Qt::OtherFocusReason);
}

// TakeFocusBack at the end of a scope: a command that may show dialogs and
// boxes on any of its paths gives the focus back on all of them. A window
// destroyed meanwhile is left alone.
class FocusReturn {
 public:
  explicit FocusReturn(QWidget& window, QWidget* focus = nullptr) : window_(&window), focus_(focus) {}
  ~FocusReturn() {
    if (window_) TakeFocusBack(*window_, focus_);
  }
  FocusReturn(const FocusReturn&) = delete;
  FocusReturn& operator=(const FocusReturn&) = delete;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> focus_;
};

}  // namespace curvix
