// The text a message box shows. A path may be any length (a folder nested
// deep, a name made up by a program): a box holding it whole would not fit
// on the screen, and Qt would wrap it into hundreds of lines. A line too wide
// loses its middle instead, so its start (the program's message, the top
// folders) and its end (the file's name) both stay in sight.
#pragma once

#include <QFontMetrics>
#include <QString>

namespace curvix {

// text with every line wider than maxWidth pixels (in metrics' font) cut in
// the middle to that width, "…" in place of what went; narrower lines and
// the line breaks stay as they are.
QString BoxText(const QString& text, const QFontMetrics& metrics, int maxWidth);

}  // namespace curvix
