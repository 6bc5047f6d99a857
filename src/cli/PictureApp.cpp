/*
 * Creates the Qt application object unless the process already has one; a platform set in the
 * environment is kept.
 */
#include "PictureApp.h"

#include <QGuiApplication>

namespace curvix::cli {

PictureApp::PictureApp() {
  if (QCoreApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QGuiApplication refers to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "curvix-cli";
  static char* argv[] = {name, nullptr};
  app_ = std::make_unique<QGuiApplication>(argc, argv);
}

PictureApp::~PictureApp() = default;

}  // namespace curvix::cli
