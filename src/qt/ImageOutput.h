// Drawing a document into a picture file, exactly as its window shows it at
// 96 DPI (15 twips per pixel): a PNG through a QImage, an SVG through Qt's
// SVG generator. Both go through the same PainterSurface and the document's
// own Draw.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace curvix {

class DocumentModel;

// A 96-DPI picture of the given pixel size, white, ready for a PainterSurface.
QImage NewPicture(QSize pixels);

QImage RenderDocument(const DocumentModel& document, QSize pixels);

// Writes the picture by the file's extension (.png or .svg). False with a
// reason when the file cannot be written.
bool WriteDocumentPicture(const DocumentModel& document, QSize pixels, const QString& path,
                          QString& error);

}  // namespace curvix
