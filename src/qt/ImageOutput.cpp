#include "ImageOutput.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSvgGenerator>

#include "PainterSurface.h"
#include "view/DocumentModel.h"

namespace curvix {
namespace {

constexpr int DotsPerMeter96 = 3780;  // 96 dots per inch

}  // namespace

QImage NewPicture(QSize pixels) {
  QImage image(pixels, QImage::Format_RGB32);
  image.setDotsPerMeterX(DotsPerMeter96);
  image.setDotsPerMeterY(DotsPerMeter96);
  image.fill(Qt::white);
  return image;
}

QImage RenderDocument(const DocumentModel& document, QSize pixels) {
  QImage image = NewPicture(pixels);
  QPainter painter(&image);
  {
    PainterSurface surface(painter, pixels);
    document.Draw(surface);
  }
  return image;
}

bool WriteDocumentPicture(const DocumentModel& document, QSize pixels, const QString& path,
                          QString& error) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("png")) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !RenderDocument(document, pixels).save(&file, "PNG") ||
        !file.commit()) {
      error = file.errorString();
      return false;
    }
    return true;
  }
  if (suffix == QLatin1String("svg")) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
      error = file.errorString();
      return false;
    }
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(pixels);
    svg.setViewBox(QRect(QPoint(0, 0), pixels));
    svg.setResolution(96);
    svg.setTitle(QStringLiteral("Curvix document"));
    {
      QPainter painter(&svg);
      PainterSurface surface(painter, pixels);
      document.Draw(surface);
    }
    if (!file.commit()) {
      error = file.errorString();
      return false;
    }
    return true;
  }
  error = QStringLiteral("the picture must be a .png or an .svg file");
  return false;
}

}  // namespace curvix
