/*
 * Draws one 16-unit square at single and double size and collects both pixmaps in one icon.
 */
#include "GraphSwatch.h"

#include <QPainter>
#include <QPixmap>

#include "PainterSurface.h"

namespace curvix {

QIcon GraphSwatch(int32_t color) {
  QIcon icon;
  // Drawn for ordinary and high-density screens alike.
  for (int scale : {1, 2}) {
    QPixmap pixmap(16 * scale, 16 * scale);
    pixmap.fill(Qt::transparent);
    {
      QPainter painter(&pixmap);
      painter.scale(scale, scale);
      painter.setPen(QColor(128, 128, 128));
      painter.setBrush(ToQColor(color));
      // The half-unit corners let the one-unit pen cover whole pixels, so the frame stays sharp.
      painter.drawRect(QRectF(2.5, 2.5, 11, 11));
    }
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace curvix
