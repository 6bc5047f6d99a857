// Reading PDF files back in tests with poppler's tools (pdfinfo for the page
// count and size, pdftoppm for a page's pixels), and comparing two pictures
// coarsely: a page rendered from a PDF is resampled and its text smoothed
// differently, so pictures are compared as averages over small cells.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace curvix::testsupport {

struct PdfInfo {
  int Pages = 0;
  QSizeF PagePoints;  // the first page's size in points
};

// What pdfinfo says of the file; nothing when it is not a PDF it can read.
inline std::optional<PdfInfo> ReadPdfInfo(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdfinfo"), {path});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return std::nullopt;
  PdfInfo info;
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    const QString text = QString::fromUtf8(line);
    if (text.startsWith(QLatin1String("Pages:"))) {
      info.Pages = text.mid(6).trimmed().toInt();
    } else if (text.startsWith(QLatin1String("Page size:"))) {
      // "Page size:      234 x 159.75 pts"
      const QStringList words = text.mid(10).simplified().split(QLatin1Char(' '));
      if (words.size() >= 3) info.PagePoints = QSizeF(words[0].toDouble(), words[2].toDouble());
    }
  }
  return info;
}

// Page 1 of the file at dpi dots per inch; a null image when pdftoppm fails.
inline QImage RenderPdfPage(const QString& path, int dpi) {
  QTemporaryDir dir;
  const QString prefix = dir.filePath(QStringLiteral("page"));
  QProcess process;
  process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                             QStringLiteral("-f"), QStringLiteral("1"),
                                             QStringLiteral("-l"), QStringLiteral("1"),
                                             QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                             path, prefix});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The largest difference, in one colour channel from 0 to 255, between the
// average colours of the same cell of two pictures of the same size. Cells
// are cell x cell pixels; a partial cell at the edges counts too.
inline int LargestCellDifference(const QImage& a, const QImage& b, int cell) {
  if (a.size() != b.size() || a.isNull()) return 256;
  int largest = 0;
  for (int top = 0; top < a.height(); top += cell) {
    for (int left = 0; left < a.width(); left += cell) {
      double sum[2][3] = {};
      int n = 0;
      for (int y = top; y < std::min(top + cell, a.height()); ++y) {
        for (int x = left; x < std::min(left + cell, a.width()); ++x) {
          const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
          sum[0][0] += qRed(p), sum[0][1] += qGreen(p), sum[0][2] += qBlue(p);
          sum[1][0] += qRed(q), sum[1][1] += qGreen(q), sum[1][2] += qBlue(q);
          ++n;
        }
      }
      for (int c = 0; c < 3; ++c) {
        const int d = static_cast<int>(std::lround(std::abs(sum[0][c] - sum[1][c]) / n));
        largest = std::max(largest, d);
      }
    }
  }
  return largest;
}

}  // namespace curvix::testsupport
