// Comparing two pictures pixel for pixel in window tests.
#pragma once

#include <QImage>

namespace curvix::testsupport {

// How many pixels of two pictures differ; every one when their sizes do.
inline int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int col = 0; col < x.width(); ++col) n += x.pixel(col, row) != y.pixel(col, row);
  }
  return n;
}

}  // namespace curvix::testsupport
