/*
 * Draws a document into memory as PNG, SVG or PDF bytes and replaces a file with them.
 * WriteDocumentPicture picks the format from the file name, SaveDocumentPicture has
 * EncodeDocumentPicture make the bytes and passes them to the safe writer. Failures travel up as
 * exceptions and become a text only in WriteDocumentPicture. Wherever a PainterSurface is used, it
 * sits in a block of its own: its destructor flushes lines still waiting, so it must end while the
 * painter is active.
 */
#include "ImageOutput.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <new>

#include "PainterSurface.h"
#include "PathText.h"
#include "QtSafeFileWriter.h"
#include "view/DocumentModel.h"

namespace curvix {
namespace {

constexpr int Dpi = 96;
// 96 / 0.0254 is 3779.5; QImage takes whole dots per metre.
constexpr int DotsPerMeter96 = 3780;  // 96 dots per inch

// The one failure for a picture that cannot be made, whatever the cause: an empty size, a painter
// that does not begin or an encoder that gives nothing.
RuntimeFailure OutOfMemory() { return RuntimeFailure(ErrOutOfMemory, "Out of memory"); }

void DrawOn(QPaintDevice& device, const DocumentModel& document, QSize pixels,
            double twipsPerPixel) {
  QPainter painter;
  if (!painter.begin(&device)) throw OutOfMemory();
  {
    PainterSurface surface(painter, pixels, twipsPerPixel);
    document.Draw(surface);
  }
  painter.end();
}

QByteArray Png(const DocumentModel& document, QSize pixels, double twipsPerPixel) {
  const QImage image = RenderDocument(document, pixels, twipsPerPixel);
  // A null image means its pixels could not be allocated.
  if (image.isNull()) throw OutOfMemory();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw OutOfMemory();
  return bytes;
}

QByteArray Svg(const DocumentModel& document, QSize pixels, double twipsPerPixel) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(pixels);
  // A view box equal to the size makes one SVG unit one pixel.
  svg.setViewBox(QRect(QPoint(0, 0), pixels));
  svg.setResolution(Dpi);
  svg.setTitle(QStringLiteral("Curvix document"));
  // DrawOn ends the painter, which makes the generator write its document, so bytes is complete on
  // return.
  DrawOn(svg, document, pixels, twipsPerPixel);
  return bytes;
}

// One page the size of the picture at 96 DPI, without margins, so the
// painter's units are the picture's pixels. A page is measured in whole
// points: one that comes out a fraction larger shows the background there.
QByteArray Pdf(const DocumentModel& document, QSize pixels, double twipsPerPixel) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("Curvix"));
    pdf.setTitle(QStringLiteral("Curvix document"));
    pdf.setResolution(Dpi);
    // A width of 101 pixels is 75.75 points and becomes 76; 100 pixels are exactly 75.
    const QSizeF points(std::ceil(pixels.width() * 72.0 / Dpi),
                        std::ceil(pixels.height() * 72.0 / Dpi));
    // An exact size: a picture near a paper size must not become that paper.
    const QPageSize page(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
    // Portrait keeps width and height as given, for a wide picture too; Landscape would swap them.
    pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&pdf)) throw OutOfMemory();
    // Filled before the clip is set, to reach the whole rounded page: 76 points are 101.33 units,
    // a third of a pixel beyond a picture 101 wide.
    painter.fillRect(QRectF(QPointF(0, 0), points * (Dpi / 72.0)),
                     ToQColor(document.BackgroundColor()));
    // Keeps wide lines and text that cross the picture's edge out of that extra strip.
    painter.setClipRect(QRect(QPoint(0, 0), pixels));
    {
      PainterSurface surface(painter, pixels, twipsPerPixel);
      document.Draw(surface);
    }
    painter.end();
  }
  if (bytes.isEmpty()) throw OutOfMemory();
  return bytes;
}

}  // namespace

QImage NewPicture(QSize pixels) {
  QImage image(pixels, QImage::Format_RGB32);
  // Passed on as null for the caller to test.
  if (image.isNull()) return image;
  image.setDotsPerMeterX(DotsPerMeter96);
  image.setDotsPerMeterY(DotsPerMeter96);
  // A new QImage's pixels are uninitialised.
  image.fill(Qt::white);
  return image;
}

QImage RenderDocument(const DocumentModel& document, QSize pixels, double twipsPerPixel) {
  QImage image = NewPicture(pixels);
  if (image.isNull()) return image;
  QPainter painter(&image);
  {
    PainterSurface surface(painter, pixels, twipsPerPixel);
    document.Draw(surface);
  }
  return image;
}

std::optional<PictureFormat> PictureFormatOf(const QString& path) {
  // suffix() is what follows the last dot: "a.svg.png" gives PNG, and a name without a dot gives
  // nothing.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("png")) return PictureFormat::Png;
  if (suffix == QLatin1String("svg")) return PictureFormat::Svg;
  if (suffix == QLatin1String("pdf")) return PictureFormat::Pdf;
  return std::nullopt;
}

QByteArray EncodeDocumentPicture(const DocumentModel& document, QSize pixels, PictureFormat format,
                                 double twipsPerPixel) {
  // Empty means that either side is zero or less.
  if (pixels.isEmpty()) throw OutOfMemory();
  switch (format) {
    case PictureFormat::Svg: return Svg(document, pixels, twipsPerPixel);
    case PictureFormat::Pdf: return Pdf(document, pixels, twipsPerPixel);
    case PictureFormat::Png: break;
  }
  return Png(document, pixels, twipsPerPixel);
}

void SaveDocumentPicture(const DocumentModel& document, QSize pixels, PictureFormat format,
                         const std::string& path, double twipsPerPixel) {
  // The whole picture is made before the file is touched.
  const QByteArray bytes = EncodeDocumentPicture(document, pixels, format, twipsPerPixel);
  QtSafeFileWriter writer;
  // The length goes along because picture bytes may contain zeros.
  writer.Replace(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

bool WriteDocumentPicture(const DocumentModel& document, QSize pixels, const QString& path,
                          QString& error) {
  // The name is judged before anything is drawn, so a wrong extension costs no rendering.
  const std::optional<PictureFormat> format = PictureFormatOf(path);
  if (!format) {
    error = QStringLiteral("the picture must be a .png, an .svg or a .pdf file");
    return false;
  }
  // Only these two kinds of failure become a text; another exception would pass on to the caller.
  try {
    SaveDocumentPicture(document, pixels, *format, FsPath(path));
  } catch (const RuntimeFailure& failure) {
    // The path in the text keeps its bytes: FsPath gives them back.
    error = FromFsPath(FailureText(failure));
    return false;
  } catch (const std::bad_alloc&) {
    error = QString::fromStdString(OutOfMemory().Description());
    return false;
  }
  return true;
}

}  // namespace curvix
