// Printing a document window: one page on a printer, the window's view drawn
// afresh at the printer's resolution (PrintRender.h), as large as the
// printable area allows without distortion, at the top and centred across.
// Print and Print Preview's Print both come here.
#pragma once

#include "PrintRender.h"

class QPrinter;

namespace curvix {

// Prints the source's page on printer. The picture is drawn first; when it
// cannot be made, "Out of memory" offers Retry (draw it again) and Cancel.
// A printer that cannot be opened or that fails the page shows the error box
// with Retry (try that step again) and Cancel (give up; nothing else
// changes). True when the page went out.
bool PrintPicture(const PrintSource& source, QPrinter& printer);

// The source's page for printer's current paper, orientation and
// resolution: what PrintPicture puts on it. Throws std::bad_alloc.
PrintPage RenderPrintPage(const PrintSource& source, const QPrinter& printer);

}  // namespace curvix
