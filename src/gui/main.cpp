// curvix: the program. Installs the Qt platform and the per-user settings
// store, tells the desktop which launcher entry and icon are its own, then
// hands over to the main window's start-up.
#include <QFileInfo>
#include <QIcon>
#include <QStringList>

#include "CurvixApplication.h"

#include "QtPlatform.h"
#include "QtSettingsStore.h"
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

// The command line is one document path, possibly quoted, taken as one piece
// (`curvix My Graph.cvx`). A file manager starting the program through the
// desktop entry (Exec=curvix %F) passes each selected file as a word of its
// own: when the words together name no file but each word does, each is a
// document.
QStringList DocumentsToOpen(const QStringList& words) {
  const QString whole = words.join(QLatin1Char(' '));
  if (words.size() < 2 || QFileInfo(whole).isFile()) return {whole};
  for (const QString& word : words) {
    if (!QFileInfo(word).isFile()) return {whole};
  }
  return words;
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

  const QStringList documents = DocumentsToOpen(QApplication::arguments().mid(1));
  curvix::frmMain main(settings);
  main.Startup(documents.first());
  for (qsizetype i = 1; i < documents.size(); ++i) {
    // A file named twice comes forward instead of opening again.
    const QString path = QFileInfo(documents[i]).absoluteFilePath();
    if (!main.ActivateOpenDocument(path)) main.OpenFile(path);
  }
  const int code = QApplication::exec();
  curvix::SetPlatform(nullptr);
  return code;
}
