#include "PrintPicture.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <new>
#include <string>

#include "MessageBoxes.h"

namespace curvix {
namespace {

constexpr int ErrPrinter = 482;

// A printer that goes to the system but names none, or to a file without a
// name (what Qt makes of the default printer where none is installed).
bool NoneInstalled(const QPrinter& printer) {
  return printer.outputFileName().isEmpty() &&
         (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty());
}

RuntimeFailure Failure(const QPrinter& printer) {
  std::string text = "Printer error: ";
  if (NoneInstalled(printer)) {
    text += "no printer is installed";
  } else if (!printer.outputFileName().isEmpty()) {
    text += "cannot write " + printer.outputFileName().toStdString();
  } else {
    text += "cannot print on " + printer.printerName().toStdString();
  }
  return RuntimeFailure(ErrPrinter, text);
}

// Starts the job: false when the user gave up.
bool Begin(QPainter& painter, QPrinter& printer) {
  for (;;) {
    if (!NoneInstalled(printer) && painter.begin(&printer)) return true;
    if (ShowError(Failure(printer), MsgButtons::RetryCancel) != MsgResult::Retry) return false;
  }
}

// The picture on the printable area (the painter's origin is its top-left
// corner), as large as it fits without distortion.
void DrawScaled(QPainter& painter, const QImage& picture, const QPrinter& printer) {
  const QRectF area = printer.pageRect(QPrinter::DevicePixel);
  const double scale = std::min(area.width() / picture.width(), area.height() / picture.height());
  const QSizeF size(picture.width() * scale, picture.height() * scale);
  painter.drawImage(QRectF(QPointF((area.width() - size.width()) / 2, 0), size), picture);
}

}  // namespace

bool PrintPicture(const QImage& picture, QPrinter& printer) {
  if (picture.isNull()) return false;
  for (;;) {
    try {
      QPainter painter;
      if (!Begin(painter, printer)) return false;
      DrawScaled(painter, picture, printer);
      if (painter.end() && printer.printerState() != QPrinter::Error) return true;
      // The page did not go out whole: Retry prints it again from the start.
      if (ShowError(Failure(printer), MsgButtons::RetryCancel) != MsgResult::Retry) return false;
    } catch (const std::bad_alloc&) {
      if (ShowError(RuntimeFailure(ErrOutOfMemory, "Out of memory"), MsgButtons::RetryCancel) != MsgResult::Retry) {
        return false;
      }
    }
  }
}

}  // namespace curvix
