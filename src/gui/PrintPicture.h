// Printing a document window's persistent picture: one page on a printer,
// the picture scaled to the page's printable area with its aspect kept, at
// the top and centred across.
#pragma once

#include <QImage>

class QPrinter;

namespace curvix {

// Prints picture on printer. A printer that cannot be opened or that fails
// the page shows the error box with Retry (try that step again) and Cancel
// (give up; nothing else changes). True when the page went out.
bool PrintPicture(const QImage& picture, QPrinter& printer);

}  // namespace curvix
