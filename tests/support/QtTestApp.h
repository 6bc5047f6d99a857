// The Qt application object that fonts and pictures need, made once on the
// offscreen platform for the whole test program.
#pragma once

#include <QGuiApplication>

namespace curvix::testsupport {

inline void EnsureGuiApp() {
  if (QCoreApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "curvix-tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

}  // namespace curvix::testsupport
