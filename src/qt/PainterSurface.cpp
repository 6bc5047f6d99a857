#include "PainterSurface.h"

#include "platform/VectorState.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace curvix {
namespace {

// Lines are flushed in batches of this many segments.
constexpr int BatchSize = 4096;

// Liang-Barsky: clips the segment to the rectangle; false when nothing is left.
bool Clip(double& x1, double& y1, double& x2, double& y2, double lo_x, double lo_y, double hi_x,
          double hi_y) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
    } else {
      const double t = q[i] / p[i];
      if (p[i] < 0) {
        if (t > t1) return false;
        if (t > t0) t0 = t;
      } else {
        if (t < t0) return false;
        if (t < t1) t1 = t;
      }
    }
  }
  // An end inside keeps its exact value: ox + 1 * dx may miss x2 by a bit.
  const double ox = x1, oy = y1;
  if (t0 > 0) {
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
  }
  if (t1 < 1) {
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
  }
  return true;
}

// The nearest pixel: pixel k stands at k pixels from the corner (a mouse event
// on it reports k times the twips per pixel), so twip 8 of 15 lies nearer to
// pixel 1 than to pixel 0. A clipped end, between pixels, goes to the nearest
// as well, where a piece going on from that point starts. Callers keep v near
// the picture.
int Pixel(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

QColor ToQColor(int32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QFont DocumentFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(8.25);
  return font;
}

PainterSurface::PainterSurface(QPainter& painter, QSize pixels, double twipsPerPixel)
    : painter_(painter), size_(pixels), tpp_(twipsPerPixel), font_(DocumentFont()) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  painter_.setFont(font_);
  batch_.reserve(BatchSize);
}

PainterSurface::~PainterSurface() { Flush(); }

void PainterSurface::Clear(int32_t backColor) {
  batch_.clear();
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  painter_.fillRect(QRect(QPoint(0, 0), size_), ToQColor(backColor));
  painter_.restore();
  ResetVectorState();
}

void PainterSurface::SetDrawStyle(int32_t style) {
  if (style != style_) Flush();
  style_ = style;
}

void PainterSurface::SetDrawWidth(int32_t pixels) {
  if (pixels != width_) Flush();
  width_ = pixels < 1 ? 1 : pixels;
}

void PainterSurface::SetDrawMode(int32_t mode) {
  if (mode != mode_) Flush();
  mode_ = mode;
}

void PainterSurface::ApplyPen(int32_t color) {
  QPen pen(mode_ == DrawInvert ? QColor(Qt::white) : ToQColor(color));
  pen.setWidth(width_);
  switch (style_) {
    case DrawDash: pen.setStyle(Qt::DashLine); break;
    case DrawDot: pen.setStyle(Qt::DotLine); break;
    case DrawDashDot: pen.setStyle(Qt::DashDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  // Flat ends keep a thin line to its two points, as the platform draws them
  // (the last point left out); square ends close the joints of wide curves.
  pen.setCapStyle(width_ > 1 ? Qt::SquareCap : Qt::FlatCap);
  painter_.setPen(pen);
  painter_.setCompositionMode(mode_ == DrawInvert ? QPainter::RasterOp_SourceXorDestination
                                                  : QPainter::CompositionMode_SourceOver);
}

void PainterSurface::Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) {
  double ax = ToPixel(x1), ay = ToPixel(y1), bx = ToPixel(x2), by = ToPixel(y2);
  // A margin of a few pens keeps wide lines whole at the edges.
  const double m = 2.0 * width_ + 2.0;
  if (!Clip(ax, ay, bx, by, -m, -m, size_.width() + m, size_.height() + m)) return;
  if (color != batchColor_ || batch_.size() >= BatchSize) {
    Flush();
    batchColor_ = color;
  }
  const QLine line(Pixel(ax), Pixel(ay), Pixel(bx), Pixel(by));
  // A dense curve maps many samples in a row onto the same pixels; painting
  // the same opaque line again changes nothing (in invert mode it would).
  if (mode_ != DrawInvert && !batch_.isEmpty() && batch_.last() == line) return;
  batch_.append(line);
}

void PainterSurface::Flush() {
  if (batch_.isEmpty()) return;
  ApplyPen(batchColor_);
  painter_.drawLines(batch_);
  batch_.clear();
  ResetVectorState();  // Qt's drawing may leave the AVX state dirty for our loops
}

void PainterSurface::Dot(int64_t x, int64_t y, int32_t color) {
  Flush();
  const QColor c = mode_ == DrawInvert ? QColor(Qt::white) : ToQColor(color);
  painter_.setCompositionMode(mode_ == DrawInvert ? QPainter::RasterOp_SourceXorDestination
                                                  : QPainter::CompositionMode_SourceOver);
  // A round dot of width_ pixels, row by row: aliased ellipses come out square
  // and shifted at these sizes. Pixel (cx, cy) is the centre (of an odd width).
  const int d = width_;
  const double px = ToPixel(x), py = ToPixel(y);
  if (px < -d || py < -d || px > size_.width() + d || py > size_.height() + d) return;
  const int cx = Pixel(px), cy = Pixel(py);
  const double r = d / 2.0;
  for (int j = 0; j < d; ++j) {
    const double dy = j + 0.5 - r;
    const double half = std::sqrt(r * r - dy * dy);
    int first = d, last = -1;
    for (int i = 0; i < d; ++i) {
      if (std::abs(i + 0.5 - r) <= half) {
        first = std::min(first, i);
        last = i;
      }
    }
    if (last >= first) painter_.fillRect(QRect(cx - d / 2 + first, cy - d / 2 + j, last - first + 1, 1), c);
  }
  ResetVectorState();
}

void PainterSurface::Print(int64_t x, int64_t y, const std::string& text) {
  Flush();
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.setPen(ToQColor(foreColor_));
  const QFontMetricsF fm(font_, painter_.device());
  painter_.drawText(QPointF(ToPixel(x), ToPixel(y) + fm.ascent()), QString::fromLatin1(text));
}

double PainterSurface::TextWidth(const std::string& text) const {
  return QFontMetricsF(font_, painter_.device()).horizontalAdvance(QString::fromLatin1(text)) * tpp_;
}

double PainterSurface::TextHeight(const std::string&) const {
  return QFontMetricsF(font_, painter_.device()).height() * tpp_;
}

}  // namespace curvix
