// Print, Print Setup, Copy and Export: the active document's picture leaves
// the program. Print and Copy take the window's persistent picture as it
// stands (a trace cross included); Export draws the document anew, at the
// window's size, through the same drawing as the window. All three measure
// the window in its logical pixels: on a high-density screen they give what
// they give on any other, not the screen's finer picture.
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cctype>
#include <new>

#include "ClipboardBitmap.h"
#include "ImageOutput.h"
#include "PathText.h"
#include "MessageBoxes.h"
#include "Platform.h"
#include "PrintPicture.h"
#include "WaitCursor.h"
#include "app/modMain.h"
#include "frmDocument.h"
#include "frmMain.h"

namespace curvix {
namespace {

const QString PngFilter = QStringLiteral("PNG Picture (*.png)");
const QString SvgFilter = QStringLiteral("SVG Drawing (*.svg)");
const QString PdfFilter = QStringLiteral("PDF Document (*.pdf)");

// The name Export proposes: the document's, without the ".cvx".
QString ProposedName(const std::string& fileName) {
  std::string title = GetFileTitle(fileName);
  std::string extension = GetFileExtension(title);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "cvx") title.resize(title.size() - 4);
  return DisplayPath(title);
}

// The extension says the format; a name with another one (or none) is
// written in the format of the filter chosen, under the name as given.
PictureFormat FormatOf(const QString& path, const QString& filter) {
  if (const std::optional<PictureFormat> named = PictureFormatOf(path)) return *named;
  if (filter == SvgFilter) return PictureFormat::Svg;
  if (filter == PdfFilter) return PictureFormat::Pdf;
  return PictureFormat::Png;
}

}  // namespace

void frmMain::PrintDocument() {
  frmDocument* document = ActiveDocument();
  if (document == nullptr) return;
  WaitCursor wait;  // the picture may be drawn anew for a high-density screen
  const QImage picture = document->LogicalPicture();
  PrintPicture(picture, CurrentPlatform().Printer());
}

// Cancel and failures are silent; the choice stays with the printer Print uses.
void frmMain::ShowPrintSetup() { CurrentPlatform().PrintSetup(this); }

// No message in any case: a bitmap that cannot be made leaves the clipboard
// as it was.
void frmMain::CopyPicture() {
  frmDocument* document = ActiveDocument();
  if (document == nullptr) return;
  WaitCursor wait;
  try {
    const QSize size = ClipboardBitmapSize(document->ScaleWidth(), document->ScaleHeight(),
                                           document->TwipsPerPixel());
    const QImage bitmap =
        ClipboardBitmap(document->LogicalPicture(), size, document->Model().BackgroundColor());
    if (!bitmap.isNull()) QGuiApplication::clipboard()->setImage(bitmap);
  } catch (const std::bad_alloc&) {
    // Copy reports nothing: the clipboard keeps what it held.
  }
}

void frmMain::ExportPicture() {
  frmDocument* document = ActiveDocument();
  if (document == nullptr) return;
  FileDialogRequest request;
  request.Title = QStringLiteral("Export Picture");
  // Pictures start where documents are kept, and choosing another folder
  // here does not move where Open and Save As start.
  request.Folder = recentFolder_;
  request.Filter = PngFilter + QStringLiteral(";;") + SvgFilter + QStringLiteral(";;") + PdfFilter;
  request.DefaultSuffix = QStringLiteral("png");
  request.SelectedFilter = PngFilter;
  request.FileName = ProposedName(document->Model().FileName());
  QString filter = request.SelectedFilter;
  request.ChosenFilter = &filter;
  const std::optional<QString> chosen = CurrentPlatform().GetSaveFileName(this, request);
  if (!chosen) return;  // cancelled
  const PictureFormat format = FormatOf(*chosen, filter);
  // The window's own size and screen, so the file shows what the window does.
  const QSize pixels = document->LogicalPictureSize();
  WaitCursor wait;
  for (;;) {
    try {
      SaveDocumentPicture(document->Model(), pixels, format, FsPath(*chosen), document->TwipsPerPixel());
      return;
    } catch (const RuntimeFailure& failure) {
      // An existing file stays as it was.
      if (ShowError(failure, MsgButtons::RetryCancel) != MsgResult::Retry) return;
    } catch (const std::bad_alloc&) {
      const RuntimeFailure failure(ErrOutOfMemory, "Out of memory");
      if (ShowError(failure, MsgButtons::RetryCancel) != MsgResult::Retry) return;
    }
  }
}

}  // namespace curvix
