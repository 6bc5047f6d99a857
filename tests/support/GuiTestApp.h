// The QApplication that window tests need, made once on the offscreen
// platform for the whole test program.
#pragma once

#include <QApplication>

namespace curvix::testsupport {

inline void EnsureWidgetApp() {
  if (QCoreApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "curvix-gui-tests";
  static char* argv[] = {name, nullptr};
  // Made on the heap and never destroyed: a QApplication torn down among the
  // static destructors after main returns crashes in Qt's input devices.
  static QApplication* app = new QApplication(argc, argv);
  static_cast<void>(app);
}

}  // namespace curvix::testsupport
