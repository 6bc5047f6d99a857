// The main window's file commands: Open (also from the recent files, the
// command line and dropped files), Save and Save As, and the save that a
// document's close prompt asks for.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>
#include <QPointer>
#include <cerrno>
#include <fstream>
#include <new>

#include "PathText.h"
#include "Platform.h"
#include "QtSafeFileWriter.h"
#include "WaitCursor.h"
#include "app/modMain.h"
#include "file/DocumentFile.h"
#include "file/DocumentPath.h"
#include "frmDocument.h"
#include "frmMain.h"
#include "MessageBoxes.h"

namespace curvix {
namespace {

TwipsPerPixel ScreenOf(const frmDocument& document) {
  const double tpp = document.TwipsPerPixel();
  return TwipsPerPixel{tpp, tpp};
}

// The path a file URL names, its bytes kept: toLocalFile decodes the
// percent-encoded bytes as UTF-8, which loses a name that is not.
QString PathOfFileUrl(const QUrl& url) {
  if (!url.host().isEmpty()) return url.toLocalFile();  // a share: "//host/path"
  const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  return FromFsPath(bytes.toStdString());
}

}  // namespace

void frmMain::OpenCommand() {
  FileDialogRequest request;
  request.Title = QStringLiteral("Open");
  request.Folder = recentFolder_;
  const std::optional<QString> path = CurrentPlatform().GetOpenFileName(this, request);
  if (!path) return;  // cancelled
  recentFolder_ = FromFsPath(GetFolder(FsPath(*path)));
  if (ActivateOpenDocument(*path)) return;
  OpenFile(*path);
}

bool frmMain::OpenFile(const QString& path) {
  // A folder, a device or nothing at all is not a document.
  const std::string problem = DocumentPathProblem(FsPath(path));
  if (!problem.empty()) {
    MsgBox(problem, MsgButtons::OKOnly, MsgIcon::Critical);
    return false;
  }
  WaitCursor wait;
  const ReadOutcome outcome = ReadDocument(path);
  // A file that could not even be opened, given up with Cancel, leaves no
  // trace: no recent entry, the untouched first document still there.
  if (outcome == ReadOutcome::Abandoned) return false;
  AddRecentFile(path);
  UpdateFileCmds();
  return outcome == ReadOutcome::Opened;
}

frmMain::ReadOutcome frmMain::ReadDocument(const QString& path) {
  const std::string name = FsPath(path);
  // The untouched first document gives way to the file, but only once the
  // file has been read: a file that fails leaves it where it was.
  frmDocument* active = ActiveDocument();
  QPointer<frmDocument> untouched;
  if (newFileCount_ == 1 && active != nullptr && !active->Model().FileSaved() && !active->Model().FileChanged()) {
    untouched = active;
  }
  for (;;) {
    errno = 0;
    std::ifstream in(name, std::ios::binary);
    try {
      if (!in) throw FileFailure(75, "Path/File access error", name, errno);
      // A document is a few kilobytes: a huge file is refused before a
      // window is made for it.
      CheckDocumentFileSize(name);
    } catch (const RuntimeFailure& failure) {
      if (ShowError(failure, MsgButtons::RetryCancel) == MsgResult::Retry) continue;
      return ReadOutcome::Abandoned;
    }
    frmDocument* document = CreateDocument();
    FileOpenOptions options;
    options.Screen = ScreenOf(*document);
    options.Notice = ShowUserError;
    FileOpenResult result;
    try {
      result = FileOpen(document->Model(), name, in, options);
      document->SamplingDone();
    } catch (const std::bad_alloc&) {
      document->SamplingDone();
      // Whatever was read goes with its window; the program and the other
      // documents stay.
      document->Model().SetFileChanged(false);
      document->parentWidget()->close();
      if (ShowError(RuntimeFailure(ErrOutOfMemory, "Out of memory"), MsgButtons::RetryCancel) == MsgResult::Retry) continue;
      return ReadOutcome::Abandoned;
    }
    if (!result.Read) {
      // The structure was wrong: its message, then the window goes.
      if (result.StructureError) ShowUserError(*result.StructureError);
      document->parentWidget()->close();
      return ReadOutcome::Failed;
    }
    document->SetCaption(DisplayPath(result.Caption));
    if (result.Failure) {
      // A value that cannot be read: Retry reads the file again into a new
      // window; Cancel keeps what was read.
      if (ShowError(*result.Failure, MsgButtons::RetryCancel) == MsgResult::Retry) {
        document->Model().SetFileChanged(false);
        document->parentWidget()->close();
        continue;
      }
    }
    if (untouched) untouched->parentWidget()->close();
    document->Model().SetResizeEnabled(true);
    document->WindowRefresh();
    UpdateGraphCmds();
    // A file cut short loads what it holds, and says so before anyone saves
    // the rest of it over the file.
    if (result.Truncated) MsgBox(TruncationWarning(name), MsgButtons::OKOnly, MsgIcon::Exclamation);
    return ReadOutcome::Opened;
  }
}

bool frmMain::SaveDocument(frmDocument& document) {
  if (document.Model().FileSaved()) {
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
      SaveDocumentFile(document.Model(), document.Model().FileName(), writer, ScreenOf(document));
      return true;
    } catch (const RuntimeFailure& failure) {
      // The old file is intact and the document still marked changed.
      if (ShowError(failure, MsgButtons::RetryCancel) != MsgResult::Retry) return false;
    } catch (const std::bad_alloc&) {
      if (ShowError(RuntimeFailure(ErrOutOfMemory, "Out of memory"), MsgButtons::RetryCancel) != MsgResult::Retry) {
        return false;
      }
    }
  }
}

bool frmMain::SaveFileAs(frmDocument& document) {
  FileDialogRequest request;
  request.Title = QStringLiteral("Save As");
  request.Folder = recentFolder_;
  request.FileName = DisplayPath(GetFileTitle(document.Model().FileName()));
  const std::optional<QString> chosen = CurrentPlatform().GetSaveFileName(this, request);
  if (!chosen) return false;  // cancelled
  const std::string path = FsPath(*chosen);
  recentFolder_ = FromFsPath(GetFolder(path));
  document.Model().SetFileName(path);
  SaveFile(document);
  // The new name and caption stand even when the writing was cancelled.
  document.SetCaption(DisplayPath(ShortCaption(GetFileTitle(path))));
  AddRecentFile(*chosen);
  return true;
}

void frmMain::AddRecentFile(const QString& path) {
  recent_.AddRecentFile(FsPath(path));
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
    const QString path = PathOfFileUrl(url);
    if (!ActivateOpenDocument(path)) OpenFile(path);
  }
}

}  // namespace curvix
