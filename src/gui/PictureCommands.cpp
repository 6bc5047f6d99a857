// Print, Print Preview, Print Setup, Copy and Export: the active document's
// picture leaves the program. Print and Print Preview draw the window's view
// afresh at the printer's resolution, a trace cross included; Copy takes the
// window's persistent picture as it stands (its cross too); Export draws the
// document anew, at the window's size, through the same drawing as the
// window. All of them measure the window in its logical pixels: on a
// high-density screen they give what they give on any other.
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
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

// The page turns to suit the picture (landscape when it is wider than tall)
// unless Print Setup's orientation was chosen.
void TurnPage(QPrinter& printer, const frmDocument& document,
              const std::optional<QPageLayout::Orientation>& chosen) {
  printer.setPageOrientation(chosen ? *chosen : PictureOrientation(document.LogicalPictureSize()));
}

// A page of the preview, drawn as Print draws it.
void PaintPreviewPage(const PrintSource& source, QPrinter& printer) {
  for (;;) {
    try {
      WaitCursor wait;
      const PrintPage page = RenderPrintPage(source, printer);
      QPainter painter(&printer);
      DrawPrintPage(painter, page);
      return;
    } catch (const std::bad_alloc&) {
      const RuntimeFailure failure(ErrOutOfMemory, "Out of memory");
      if (ShowError(failure, MsgButtons::RetryCancel) != MsgResult::Retry) return;
    }
  }
}

// The preview's own Print button.
QAction* PreviewPrintAction(const QPrintPreviewDialog& dialog) {
  const QString text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
  for (QAction* action : dialog.findChildren<QAction*>()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

}  // namespace

void frmMain::PrintDocument() {
  frmDocument* document = ActiveDocument();
  if (document == nullptr) return;
  QPrinter& printer = CurrentPlatform().Printer();
  TurnPage(printer, *document, printOrientation_);
  WaitCursor wait;
  PrintPicture(document->ViewPrintSource(), printer);
}

void frmMain::PrintPreview() {
  frmDocument* document = ActiveDocument();
  if (document == nullptr) return;
  QPrinter& printer = CurrentPlatform().Printer();
  TurnPage(printer, *document, printOrientation_);
  const PrintSource source = document->ViewPrintSource();
  QPrintPreviewDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Print Preview"));
  // Room for a whole page at a readable size, on any screen.
  const QSize room = screen()->availableGeometry().size() * 0.9;
  dialog.resize(QSize(900, 760).boundedTo(room));
  connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
          [&source](QPrinter* target) { PaintPreviewPage(source, *target); });
  // Its Print prints as File > Print does, on the printer and page shown, and
  // the preview closes once the page went out; a failure keeps it open.
  if (QAction* print = PreviewPrintAction(dialog)) {
    disconnect(print, &QAction::triggered, nullptr, nullptr);
    connect(print, &QAction::triggered, &dialog, [&dialog, &source, &printer] {
      WaitCursor wait;
      if (PrintPicture(source, printer)) dialog.accept();
    });
  }
  dialog.exec();
}

// Print Setup proposes the orientation Print would use now. Turning it
// makes the choice hold for the rest of the run; OK on the proposed one
// leaves Print following each picture's shape. Cancel and failures are
// silent; the choice stays with the printer Print uses.
void frmMain::ShowPrintSetup() {
  QPrinter& printer = CurrentPlatform().Printer();
  if (const frmDocument* document = ActiveDocument()) TurnPage(printer, *document, printOrientation_);
  const QPageLayout::Orientation proposed = printer.pageLayout().orientation();
  if (!CurrentPlatform().PrintSetup(this)) return;
  const QPageLayout::Orientation now = printer.pageLayout().orientation();
  if (printOrientation_ || now != proposed) printOrientation_ = now;
}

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
