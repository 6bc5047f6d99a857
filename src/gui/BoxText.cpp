/*
 * Cuts a text into lines, shortens the over-wide ones and rejoins them.
 */
#include "BoxText.h"

#include <QStringList>

namespace curvix {

QString BoxText(const QString& text, const QFontMetrics& metrics, int maxWidth) {
  // Empty parts are kept, so blank lines survive.
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (metrics.horizontalAdvance(line) > maxWidth) line = metrics.elidedText(line, Qt::ElideMiddle, maxWidth);
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace curvix
