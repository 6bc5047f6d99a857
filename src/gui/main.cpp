// curvix: the program. Installs the Qt platform and the per-user settings
// store, then hands over to the main window's start-up.
#include <QStringList>

#include "CurvixApplication.h"

#include "QtPlatform.h"
#include "QtSettingsStore.h"
#include "frmMain.h"

int main(int argc, char** argv) {
  curvix::CurvixApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Curvix"));
  QApplication::setOrganizationName(QStringLiteral("Curvix"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/curvix.png")));

  curvix::QtPlatform platform;
  curvix::SetPlatform(&platform);
  curvix::QtSettingsStore settings;

  // The command line is one document path, possibly quoted, taken as one piece.
  QStringList rest = QApplication::arguments().mid(1);
  curvix::frmMain main(settings);
  main.Startup(rest.join(QLatin1Char(' ')));
  const int code = QApplication::exec();
  curvix::SetPlatform(nullptr);
  return code;
}
