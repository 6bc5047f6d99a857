// The bitmap Edit > Copy puts on the clipboard: the document window's
// persistent picture, measured as the classic block transfer measures it.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>

namespace curvix {

// The bitmap's size in pixels: the client size in twips divided by the
// screen's twips per pixel, both rounded to whole numbers first and divided
// as whole numbers. Empty when either side comes to nothing.
QSize ClipboardBitmapSize(double scaleWidth, double scaleHeight, double twipsPerPixel);

// A bitmap of that size holding the picture from its top-left corner; where
// the rounding makes it larger than the picture, the rest is the document's
// background colour (0x00BBGGRR). A copy: it outlives the window.
QImage ClipboardBitmap(const QImage& picture, QSize size, int32_t backColor);

}  // namespace curvix
