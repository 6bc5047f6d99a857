#include "PrintRender.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <new>

#include "ImageOutput.h"
#include "PainterSurface.h"
#include "view/DocumentModel.h"

namespace curvix {

PrintSource DocumentPrintSource(const DocumentModel& document, QSize logical,
                                double twipsPerPixel) {
  PrintSource source;
  source.Logical = logical;
  source.TwipsPerPixel = twipsPerPixel;
  source.Paint = [&document, twipsPerPixel](QImage& picture, double ratio) {
    QPainter painter(&picture);
    PainterSurface surface(painter, picture.size(), twipsPerPixel, ratio);
    document.Draw(surface);
  };
  return source;
}

PrintPlacement PlacePrintPicture(QSize logical, QSizeF printable, double deviceDpi) {
  PrintPlacement place;
  if (logical.isEmpty() || printable.isEmpty()) return place;
  const double width = logical.width(), height = logical.height();
  // The enlargement that fills the printable area, aspect kept.
  const double fill = std::min(printable.width() / width, printable.height() / height);
  double ratio = fill;
  if (deviceDpi > 0) ratio = std::min(ratio, fill * MaxPrintDpi / deviceDpi);
  ratio = std::min(ratio, std::sqrt(MaxPrintPixels / (width * height)));
  place.Ratio = ratio;
  place.Pixels = QSize(std::max(1, static_cast<int>(std::lround(width * ratio))),
                       std::max(1, static_cast<int>(std::lround(height * ratio))));
  // At the full ratio the picture's pixels are the device's, on whole device
  // pixels; drawn more coarsely it is enlarged onto the same place.
  const QSizeF size = ratio == fill ? QSizeF(place.Pixels) : QSizeF(width * fill, height * fill);
  const double left = std::max(0.0, std::floor((printable.width() - size.width()) / 2));
  place.Target = QRectF(QPointF(left, 0), size);
  return place;
}

QPageLayout::Orientation PictureOrientation(QSize logical) {
  return logical.width() > logical.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

PrintPage RenderPrintPage(const PrintSource& source, QSizeF printable, double deviceDpi) {
  const PrintPlacement place = PlacePrintPicture(source.Logical, printable, deviceDpi);
  PrintPage page;
  if (place.Pixels.isEmpty() || !source.Paint) return page;
  page.Picture = NewPicture(place.Pixels);
  if (page.Picture.isNull()) throw std::bad_alloc();
  source.Paint(page.Picture, place.Ratio);
  page.Target = place.Target;
  return page;
}

void DrawPrintPage(QPainter& painter, const PrintPage& page) {
  if (page.Picture.isNull()) return;
  // Lines and text stay crisp: a PDF (a file, or a printer's job) would
  // otherwise keep a large picture as a JPEG.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  if (page.Target.size() == QSizeF(page.Picture.size())) {
    painter.drawImage(page.Target.topLeft(), page.Picture);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(page.Target, page.Picture);
}

}  // namespace curvix
