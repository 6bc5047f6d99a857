/*
 * Turns a measure in twips into whole pixels, then paints the picture over a background of that
 * size; an empty size from the first step makes the second return a null image.
 */
#include "ClipboardBitmap.h"

#include <QPainter>
#include <cmath>

#include "PainterSurface.h"

namespace curvix {

QSize ClipboardBitmapSize(double scaleWidth, double scaleHeight, double twipsPerPixel) {
  const long long tpp = std::llround(twipsPerPixel);
  if (tpp <= 0 || !std::isfinite(scaleWidth) || !std::isfinite(scaleHeight)) return {};
  // At 15 twips per pixel a width of 3014.6 rounds to 3015 and gives 201 pixels, where 3014 gives
  // 200: the division drops the remainder.
  const long long width = std::llround(scaleWidth) / tpp;
  const long long height = std::llround(scaleHeight) / tpp;
  // A window is never near this large; a size that is fits no bitmap.
  constexpr long long Largest = 32767;
  if (width <= 0 || height <= 0 || width > Largest || height > Largest) return {};
  return {static_cast<int>(width), static_cast<int>(height)};
}

QImage ClipboardBitmap(const QImage& picture, QSize size, int32_t backColor) {
  if (size.isEmpty()) return {};
  QImage bitmap(size, QImage::Format_RGB32);
  if (bitmap.isNull()) return bitmap;
  bitmap.setDotsPerMeterX(picture.dotsPerMeterX());
  bitmap.setDotsPerMeterY(picture.dotsPerMeterY());
  bitmap.fill(ToQColor(backColor));
  QPainter painter(&bitmap);
  painter.setCompositionMode(QPainter::CompositionMode_Source);  // a plain copy
  painter.drawImage(QPoint(0, 0), picture);
  return bitmap;
}

}  // namespace curvix
