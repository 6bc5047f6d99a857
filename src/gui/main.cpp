// curvix: the program. Installs the Qt platform and the per-user settings
// store, tells the desktop which launcher entry and icon are its own, then
// hands over to the main window's start-up.
#include <QIcon>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "CurvixApplication.h"
#include "PathText.h"

#include "QtPlatform.h"
#include "QtSettingsStore.h"
#include "app/CommandLine.h"
#include "frmMain.h"

namespace {

// The desktop entry (and the AppStream id): the desktop matches our windows
// to it, for the icon in the task bar and "open with".
constexpr const char* DesktopFileId = "io.github.curvix.Curvix";

// The icon from the program's resources, so it shows uninstalled too.
QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/curvix-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  curvix::CurvixApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Curvix"));
  QApplication::setOrganizationName(QStringLiteral("Curvix"));
  QGuiApplication::setDesktopFileName(QLatin1String(DesktopFileId));
  QApplication::setWindowIcon(ProgramIcon());

  curvix::QtPlatform platform;
  curvix::SetPlatform(&platform);
  curvix::QtSettingsStore settings;

  // The words as the system gave them (QApplication has taken out its own
  // options): arguments() would decode them as UTF-8 and lose any other byte.
  const std::vector<std::string> words(argv + 1, argv + argc);
  const std::vector<std::string> documents = curvix::DocumentsToOpen(words, [](const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  });
  curvix::frmMain main(settings);
  main.Startup(curvix::FromFsPath(documents.front()));
  for (size_t i = 1; i < documents.size(); ++i) {
    // A file named twice comes forward instead of opening again.
    const QString path = curvix::AbsoluteFsPath(curvix::FromFsPath(documents[i]));
    if (!main.ActivateOpenDocument(path)) main.OpenFile(path);
  }
  const int code = QApplication::exec();
  curvix::SetPlatform(nullptr);
  return code;
}
