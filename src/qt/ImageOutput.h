// Drawing a document into a picture file, exactly as its window shows it: a
// PNG through a QImage, an SVG through Qt's SVG generator, a PDF page through
// Qt's PDF engine (the one the printer uses for PDF output). All three go
// through the same PainterSurface and the document's own Draw; only the
// device differs. The picture is measured in pixels at 96 dots per inch, and
// twipsPerPixel is the screen's conversion the window draws with (15 at 96
// DPI), so a file shows the same part of the world as the window does.
//
// Files are replaced as documents are saved (QtSafeFileWriter): the whole new
// picture or, on a failure, the old file untouched.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>
#include <string>

namespace curvix {

class DocumentModel;

enum class PictureFormat { Png, Svg, Pdf };

// A 96-DPI picture of the given pixel size, white, ready for a PainterSurface.
QImage NewPicture(QSize pixels);

QImage RenderDocument(const DocumentModel& document, QSize pixels, double twipsPerPixel = 15.0);

// The format a file name's extension names (.png, .svg or .pdf, in any letter
// case); nothing for any other name.
std::optional<PictureFormat> PictureFormatOf(const QString& path);

// The bytes of the picture file. Throws RuntimeFailure 7 "Out of memory" when
// the picture cannot be made.
QByteArray EncodeDocumentPicture(const DocumentModel& document, QSize pixels, PictureFormat format,
                                 double twipsPerPixel = 15.0);

// Writes the picture in the given format to path through the safe writer.
// Throws RuntimeFailure (the file errors of QtSafeFileWriter, or 7).
void SaveDocumentPicture(const DocumentModel& document, QSize pixels, PictureFormat format,
                         const std::string& path, double twipsPerPixel = 15.0);

// Writes the picture in the format the file's extension names, at 15 twips
// per pixel. False with a reason when the name is not a picture file's or the
// file cannot be written.
bool WriteDocumentPicture(const DocumentModel& document, QSize pixels, const QString& path,
                          QString& error);

}  // namespace curvix
