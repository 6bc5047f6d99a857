#include "PrintPicture.h"

#include <QPainter>
#include <QPrinter>
#include <new>
#include <optional>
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

RuntimeFailure OutOfMemory() { return RuntimeFailure(ErrOutOfMemory, "Out of memory"); }

}  // namespace

PrintPage RenderPrintPage(const PrintSource& source, const QPrinter& printer) {
  return RenderPrintPage(source, printer.pageRect(QPrinter::DevicePixel).size(), printer.resolution());
}

bool PrintPicture(const PrintSource& source, QPrinter& printer) {
  if (source.Logical.isEmpty()) return false;
  // Nothing is drawn for a printer that is not there.
  while (NoneInstalled(printer)) {
    if (ShowError(Failure(printer), MsgButtons::RetryCancel) != MsgResult::Retry) return false;
  }
  std::optional<PrintPage> page;
  for (;;) {
    try {
      // The whole picture is made before the job starts, so a picture that
      // cannot be made leaves no blank page behind.
      if (!page) page = RenderPrintPage(source, printer);
      QPainter painter;
      if (!Begin(painter, printer)) return false;
      DrawPrintPage(painter, *page);
      if (painter.end() && printer.printerState() != QPrinter::Error) return true;
      // The page did not go out whole: Retry prints it again from the start.
      if (ShowError(Failure(printer), MsgButtons::RetryCancel) != MsgResult::Retry) return false;
    } catch (const std::bad_alloc&) {
      if (ShowError(OutOfMemory(), MsgButtons::RetryCancel) != MsgResult::Retry) return false;
    }
  }
}

}  // namespace curvix
