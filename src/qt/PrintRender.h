// A printed page of a document window: the window's view drawn afresh at the
// printer's resolution. The picture shows the same part of the world as the
// window (its client size in logical pixels at its twips per pixel) and is
// drawn as on a high-density screen whose pixel ratio makes it fill the
// printable area: pens, dots and text grow by the ratio, so lines and text are
// as sharp as the printer makes them, while the grid, the labels and the
// curves fall where they fall in the window. The picture goes on the page at
// one picture pixel per device pixel, as large as the printable area allows
// without distortion, at its top and centred across.
//
// The cost is bounded whatever the printer says: the picture never exceeds
// MaxPrintDpi on paper nor MaxPrintPixels in all; beyond that it is drawn at
// a lower ratio and enlarged onto the same place.
//
// QtGui only: the printer's geometry comes in as sizes and resolutions, so
// these run without a printer or any widget.
#pragma once

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QSize>
#include <functional>

class QPainter;

namespace curvix {

class DocumentModel;

// What a printed page shows: the window's client area and a way to draw it.
struct PrintSource {
  QSize Logical;  // the window's client size, logical pixels
  double TwipsPerPixel = 15.0;  // twips of a logical pixel
  // Draws the window's view into picture (white, its device pixels) at ratio
  // device pixels to a logical one.
  std::function<void(QImage& picture, double ratio)> Paint;
};

// The document's own drawing, as the window draws it without anything on top.
PrintSource DocumentPrintSource(const DocumentModel& document, QSize logical,
                                double twipsPerPixel = 15.0);

constexpr double MaxPrintDpi = 600;
constexpr double MaxPrintPixels = 32e6;

// Where the picture goes and how finely it is drawn.
struct PrintPlacement {
  double Ratio = 1;  // device pixels of the picture to a logical pixel
  QSize Pixels;  // the picture's size
  QRectF Target;  // its place, in device pixels from the printable area's corner
};

// printable: the printable area in device pixels; deviceDpi: the device
// pixels to an inch. An empty placement (no pixels) when nothing fits.
PrintPlacement PlacePrintPicture(QSize logical, QSizeF printable, double deviceDpi);

// Landscape for a picture wider than tall, portrait otherwise.
QPageLayout::Orientation PictureOrientation(QSize logical);

// The picture, drawn for its placement and ready to go on the page.
struct PrintPage {
  QImage Picture;
  QRectF Target;
};

// Draws the page's picture. Throws std::bad_alloc when it cannot be made.
PrintPage RenderPrintPage(const PrintSource& source, QSizeF printable, double deviceDpi);

// Puts the picture on the page; the painter's origin is the printable area's
// top-left corner and its unit a device pixel (a QPrinter's painter).
void DrawPrintPage(QPainter& painter, const PrintPage& page);

}  // namespace curvix
