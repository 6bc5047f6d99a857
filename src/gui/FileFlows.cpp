// The main window's file commands: Open (also from the recent files, the
// command line and dropped files), Save and Save As, and the save that a
// document's close prompt asks for.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>
#include <fstream>

#include "Platform.h"
#include "QtSafeFileWriter.h"
#include "WaitCursor.h"
#include "app/modMain.h"
#include "file/DocumentFile.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "platform/MessageService.h"

namespace curvix {
namespace {

std::string Latin1(const QString& text) { return text.toLatin1().toStdString(); }
QString FromLatin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

TwipsPerPixel ScreenOf(const frmDocument& document) {
  const double tpp = document.TwipsPerPixel();
  return TwipsPerPixel{tpp, tpp};
}

}  // namespace

void frmMain::OpenCommand() {
  FileDialogRequest request;
  request.Title = QStringLiteral("Open");
  request.Folder = recentFolder_;
  const std::optional<QString> path = CurrentPlatform().GetOpenFileName(this, request);
  if (!path) return;  // cancelled
  recentFolder_ = FromLatin1(GetFolder(Latin1(*path)));
  if (ActivateOpenDocument(*path)) return;
  OpenFile(*path);
}

bool frmMain::OpenFile(const QString& path) {
  const std::string name = Latin1(path);
  // A folder, or nothing at all, is not a document.
  if (!QFileInfo(path).isFile()) {
    MsgBox("File not found: " + name, vbOKOnly, MsgIcon::Critical);
    return false;
  }
  std::string extension = GetFileExtension(name);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != "cvx") {
    MsgBox("Unknown file format: " + name, vbOKOnly, MsgIcon::Critical);
    return false;
  }
  WaitCursor wait;
  // The untouched first document gives way to the file.
  frmDocument* active = ActiveDocument();
  if (newFileCount_ == 1 && active != nullptr && !active->FileSaved && !active->FileChanged) {
    active->parentWidget()->close();
  }
  const bool opened = ReadDocument(path);
  AddRecentFile(path);
  UpdateFileCmds();
  return opened;
}

bool frmMain::ReadDocument(const QString& path) {
  const std::string name = Latin1(path);
  for (;;) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      if (ShowError(RuntimeFailure(75, "Path/File access error"), vbRetryCancel) == vbRetry) continue;
      return false;
    }
    frmDocument* document = CreateDocument();
    FileOpenOptions options;
    options.Screen = ScreenOf(*document);
    const FileOpenResult result = FileOpen(*document, name, in, options);
    if (!result.Read) {
      // The structure was wrong and its message shown: the window goes.
      document->parentWidget()->close();
      return false;
    }
    document->SetCaption(FromLatin1(result.Caption));
    if (result.Failure) {
      // A value that cannot be read: Retry reads the file again into a new
      // window; Cancel keeps what was read.
      if (ShowError(*result.Failure, vbRetryCancel) == vbRetry) {
        document->FileChanged = false;
        document->parentWidget()->close();
        continue;
      }
    }
    document->ResizeEnabled = true;
    document->WindowRefresh();
    UpdateGraphsList();
    UpdateGraphCmds();
    return true;
  }
}

bool frmMain::SaveDocument(frmDocument& document) {
  if (document.FileSaved) {
    SaveFile(document);
  } else {
    SaveFileAs(document);
  }
  return true;
}

bool frmMain::SaveFile(frmDocument& document) {
  WaitCursor wait;
  for (;;) {
    try {
      QtSafeFileWriter writer;
      SaveDocumentFile(document, document.FileName, writer, ScreenOf(document));
      return true;
    } catch (const RuntimeFailure& failure) {
      // The old file is intact and the document still marked changed.
      if (ShowError(failure, vbRetryCancel) != vbRetry) return false;
    }
  }
}

bool frmMain::SaveFileAs(frmDocument& document) {
  FileDialogRequest request;
  request.Title = QStringLiteral("Save As");
  request.Folder = recentFolder_;
  request.FileName = FromLatin1(GetFileTitle(document.FileName));
  const std::optional<QString> chosen = CurrentPlatform().GetSaveFileName(this, request);
  if (!chosen) return false;  // cancelled
  const std::string path = Latin1(*chosen);
  recentFolder_ = FromLatin1(GetFolder(path));
  document.FileName = path;
  SaveFile(document);
  // The new name and caption stand even when the writing was cancelled.
  document.SetCaption(FromLatin1(ShortCaption(GetFileTitle(path))));
  AddRecentFile(*chosen);
  return true;
}

void frmMain::AddRecentFile(const QString& path) {
  recent_.AddRecentFile(Latin1(path));
  UpdateRecentMenu();
}

// Only a list of files is taken, as a copy; each file is checked on its own.
void frmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void frmMain::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void frmMain::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  event->setDropAction(Qt::CopyAction);
  event->accept();
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (!ActivateOpenDocument(path)) OpenFile(path);
  }
}

}  // namespace curvix
