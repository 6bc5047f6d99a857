#include "PainterSurface.h"

#include "number/HotInline.h"
#include "platform/VectorState.h"
#include "view/ClipSegment.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QString>
#include <algorithm>
#include <cmath>

namespace curvix {
namespace {

// Lines are flushed in batches of this many segments.
constexpr int BatchSize = 4096;
// Smooth lines and dots of a colour are painted as one shape of up to this
// many pieces; a larger shape costs its outline more than a seam costs.
constexpr int SmoothShapeSize = 1 << 16;
// Smooth points nearer than this (pixels) to the last one kept are left out.
constexpr double SmoothStep = 0.25;

// The nearest pixel: pixel k stands at k pixels from the corner (a mouse event
// on it reports k times the twips per pixel), so twip 8 of 15 lies nearer to
// pixel 1 than to pixel 0 (PixelIndex). A clipped end, between pixels, goes to
// the nearest as well, where a piece going on from that point starts. Callers
// keep v near the picture.
int Pixel(double v) { return static_cast<int>(RoundPixel(v)); }

// The pixels of row j (0 at the top) of a round dot d pixels wide: the columns
// first..last counted from the dot's left edge; none when last < first.
// Aliased ellipses come out square and shifted at these sizes.
void DotRow(int d, int64_t j, int& first, int& last) {
  const double r = d / 2.0;
  const double dy = static_cast<double>(j) + 0.5 - r;
  const double half = std::sqrt(r * r - dy * dy);
  first = d;
  last = -1;
  for (int i = 0; i < d; ++i) {
    if (std::abs(i + 0.5 - r) <= half) {
      first = std::min(first, i);
      last = i;
    }
  }
}

// The mask smooth lines gather in, one a thread, kept from picture to picture
// (clearing a fresh one would cost more than the curves); a second surface
// alive on the same thread takes one of its own.
struct RasterSlot {
  SmoothRaster Raster;
  bool Busy = false;
};
thread_local RasterSlot rasterSlot;
// A mask larger than this (a printed page's) is given back when its surface
// goes.
constexpr int64_t KeptRasterPixels = int64_t{1} << 23;

// a (0..255) of src over dst, both opaque.
CURVIX_HOT_INLINE QRgb Blend(QRgb dst, QRgb src, uint32_t a) {
  // Each channel is (s·a + d·(255 - a)) / 255, rounded; red and blue side
  // by side in one word.
  const uint32_t b = 255 - a;
  uint32_t rb = (src & 0xFF00FF) * a + (dst & 0xFF00FF) * b + 0x800080;
  rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  uint32_t g = ((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * b + 0x80;
  g = ((g + (g >> 8)) >> 8) & 0xFF;
  return 0xFF000000u | rb | (g << 8);
}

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

PainterSurface::PainterSurface(QPainter& painter, QSize pixels, double twipsPerPixel,
                               double pixelRatio)
    : painter_(painter), size_(pixels), ratio_(pixelRatio > 0 ? pixelRatio : 1.0),
      tpp_(twipsPerPixel / ratio_), grid_(tpp_), font_(DocumentFont()) {
  if (ratio_ != 1.0) font_.setPointSizeF(font_.pointSizeF() * ratio_);
  penPixels_ = PenPixels(width_);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  painter_.setFont(font_);
  batch_.reserve(BatchSize);
  // A picture of 32-bit pixels that the painter draws on as it is: lines
  // along a row or a column go straight into its pixels.
  QPaintDevice* device = painter_.device();
  if (device != nullptr && device->devType() == QInternal::Image && PaintsPixels() &&
      painter_.deviceTransform().isIdentity() && !painter_.hasClipping()) {
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
        format == QImage::Format_ARGB32_Premultiplied) {
      bits_ = image->bits();  // the painter holds it unshared: no copy is made
      bytesPerLine_ = image->bytesPerLine();
      bitsSize_ = image->size();
    }
  }
}

PainterSurface::~PainterSurface() {
  Flush();
  if (raster_ == &rasterSlot.Raster) {
    rasterSlot.Busy = false;
    if (int64_t{bitsSize_.width()} * bitsSize_.height() > KeptRasterPixels) rasterSlot.Raster.Resize(0, 0);
  }
}

SmoothPen& PainterSurface::Pen() {
  if (!pen_) {
    if (!rasterSlot.Busy) {
      rasterSlot.Busy = true;
      raster_ = &rasterSlot.Raster;
    } else {
      ownRaster_ = std::make_unique<SmoothRaster>();
      raster_ = ownRaster_.get();
    }
    PixelPicture picture;
    CoveragePicture(picture);
    pen_.emplace(picture, *raster_);
  }
  pen_->SetPenPixels(penPixels_);
  return *pen_;
}

bool PainterSurface::CoveragePicture(PixelPicture& picture) const {
  if (!Rasters() || mode_ != DrawMode::CopyPen) return false;
  picture = {bitsSize_.width(), bitsSize_.height(), tpp_, ratio_};
  return true;
}

template <class Pixels>
void PainterSurface::BlendPixels(const Pixels& pixels, int32_t color) {
  const QRgb src = ToQColor(color).rgb();
  const int width = bitsSize_.width();
  auto* const bits = bits_;
  const qsizetype line = bytesPerLine_;
  if (line == qsizetype{width} * 4) {
    auto* const row = reinterpret_cast<QRgb*>(bits);
    pixels([&](uint32_t i, uint8_t a) { row[i] = Blend(row[i], src, a); });
  } else {
    pixels([&](uint32_t i, uint8_t a) {
      auto* p = reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(i / width) * line) + i % width;
      *p = Blend(*p, src, a);
    });
  }
}

void PainterSurface::PaintCoverage(const Coverage& coverage, int32_t color) {
  if (!Rasters()) return;
  Flush();
  const size_t n = std::min(coverage.Pixels.size(), coverage.Alpha.size());
  const auto limit = static_cast<uint32_t>(std::min<int64_t>(int64_t{bitsSize_.width()} * bitsSize_.height(), UINT32_MAX));
  BlendPixels(
      [&](const auto& blend) {
        for (size_t k = 0; k < n; ++k) {
          if (coverage.Pixels[k] < limit) blend(coverage.Pixels[k], coverage.Alpha[k]);
        }
      },
      color);
}

void PainterSurface::Clear(int32_t backColor) {
  batch_.clear();
  chain_.clear();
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
  penPixels_ = PenPixels(width_);
}

void PainterSurface::SetDrawMode(DrawMode mode) {
  if (mode != mode_) Flush();
  mode_ = mode;
}

bool PainterSurface::PaintsPixels() const {
  const QPaintEngine* engine = painter_.paintEngine();
  return engine != nullptr && engine->type() == QPaintEngine::Raster;
}

double PainterSurface::PixelTwips() const {
  // Anything but whole opaque pixels on the picture itself draws every piece.
  if (mode_ != DrawMode::CopyPen || !PaintsPixels() || !painter_.deviceTransform().isIdentity() ||
      painter_.testRenderHint(QPainter::Antialiasing)) {
    return 0;
  }
  return tpp_;
}

void PainterSurface::ApplyPen(int32_t color) {
  QPen pen(mode_ == DrawMode::Invert ? QColor(Qt::white) : ToQColor(color));
  pen.setWidth(penPixels_);
  switch (style_) {
    case DrawDash: pen.setStyle(Qt::DashLine); break;
    case DrawDot: pen.setStyle(Qt::DotLine); break;
    case DrawDashDot: pen.setStyle(Qt::DashDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  // Square ends close the joints of wide curves. A thin solid line on the
  // picture covers its two end pixels and the pixels between, whatever was
  // drawn before it, so a curve shows every sample's pixel and the pixels of
  // many lines are their union (the dense parts of a curve rely on it; flat
  // ends would leave out an end pixel or not, as the line before went). Thin
  // dashes, and lines in vector files, keep flat ends at their exact points.
  const bool square = penPixels_ > 1 || (style_ == DrawSolid && PaintsPixels());
  pen.setCapStyle(square ? Qt::SquareCap : Qt::FlatCap);
  painter_.setPen(pen);
  painter_.setCompositionMode(mode_ == DrawMode::Invert ? QPainter::RasterOp_SourceXorDestination
                                                  : QPainter::CompositionMode_SourceOver);
}

void PainterSurface::Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) {
  if (Smoothing()) {
    if (Rasters() && style_ == DrawSolid) {
      StartSmooth(color);
      Pen().Line(x1, y1, x2, y2);
    } else {
      SmoothLine(ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2), color);
    }
    return;
  }
  if (bits_ != nullptr && mode_ == DrawMode::CopyPen && style_ == DrawSolid && (x1 == x2 || y1 == y2) &&
      grid_.Whole() > 0) {
    // Along a row or a column, ends well inside the margin: the pixels the
    // general path below finds, without its divisions (a dense curve is
    // mostly such lines, one for each pixel column).
    const int64_t m = 2 * penPixels_ + 1;
    const int64_t px1 = grid_.Index(x1), py1 = grid_.Index(y1);
    const int64_t px2 = x1 == x2 ? px1 : grid_.Index(x2), py2 = y1 == y2 ? py1 : grid_.Index(y2);
    if (std::min({px1, py1, px2, py2}) > -m && std::max(px1, px2) < size_.width() + m &&
        std::max(py1, py2) < size_.height() + m) {
      PenAlong(static_cast<int>(px1), static_cast<int>(py1), static_cast<int>(px2),
               static_cast<int>(py2), color);
      return;
    }
  }
  double ax = ToPixel(x1), ay = ToPixel(y1), bx = ToPixel(x2), by = ToPixel(y2);
  // A margin of a few pens keeps wide lines whole at the edges.
  const double m = 2.0 * penPixels_ + 2.0;
  const double right = size_.width() + m, bottom = size_.height() + m;
  const bool within = ax >= -m && bx >= -m && ay >= -m && by >= -m && ax <= right && bx <= right &&
                      ay <= bottom && by <= bottom;
  if (!within && !ClipSegment(ax, ay, bx, by, -m, -m, right, bottom)) return;
  if (color != batchColor_ || batch_.size() >= BatchSize || smoothElements_ > 0) {
    Flush();
    batchColor_ = color;
  }
  const QLine line(Pixel(ax), Pixel(ay), Pixel(bx), Pixel(by));
  if (bits_ != nullptr && mode_ == DrawMode::CopyPen && style_ == DrawSolid &&
      (line.x1() == line.x2() || line.y1() == line.y2())) {
    PenAlong(line.x1(), line.y1(), line.x2(), line.y2(), color);
    return;
  }
  // A dense curve maps many samples in a row onto the same pixels; painting
  // the same opaque line again changes nothing (in invert mode it would).
  if (mode_ != DrawMode::Invert && !batch_.isEmpty() && batch_.last() == line) return;
  if (style_ != DrawSolid && mode_ == DrawMode::CopyPen) {
    // Dashes run on along lines that go on from one another (a curve), as
    // one polyline; a line by itself (the grid's) is drawn as before.
    if (!batch_.isEmpty() && batch_.last().p2() == line.p1()) {
      if (chain_.isEmpty()) chain_.append(batch_.last().p1());
      batch_.removeLast();
      if (line.p2() != chain_.last()) chain_.append(line.p2());
      chainEnd_ = line.p2();
      return;
    }
    if (!chain_.isEmpty() && chainEnd_ == line.p1() && chain_.size() < BatchSize * 16) {
      if (line.p2() != chain_.last()) chain_.append(line.p2());
      chainEnd_ = line.p2();
      return;
    }
    FlushChain();
  }
  batch_.append(line);
}

void PainterSurface::FlushChain() {
  if (chain_.isEmpty()) return;
  Flush();
}

void PainterSurface::PixelColumn(int64_t column, int64_t row1, int64_t row2, int32_t color) {
  const int64_t m = 2 * penPixels_ + 1;
  if (bits_ == nullptr || mode_ != DrawMode::CopyPen || style_ != DrawSolid || column <= -m ||
      std::min(row1, row2) <= -m || column >= size_.width() + m ||
      std::max(row1, row2) >= size_.height() + m) {
    Surface::PixelColumn(column, row1, row2, color);
    return;
  }
  const auto c = static_cast<int>(column);
  PenAlong(c, static_cast<int>(row1), c, static_cast<int>(row2), color);
}

void PainterSurface::PenAlong(int x1, int y1, int x2, int y2, int32_t color) {
  // Lines still waiting in the batch are painted first when their colour
  // differs; of one colour, the order of painting is free.
  if (color != batchColor_ || batch_.size() >= BatchSize || smoothElements_ > 0) {
    Flush();
    batchColor_ = color;
  }
  // The pen's square with its top-left corner width / 2 pixels up and left
  // of each end, and all between.
  const int h = penPixels_ / 2, g = penPixels_ - 1 - h;
  FillPixels(std::min(x1, x2) - h, std::min(y1, y2) - h, std::max(x1, x2) + g,
             std::max(y1, y2) + g, color);
}

void PainterSurface::FillPixels(int x1, int y1, int x2, int y2, int32_t color) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, bitsSize_.width() - 1);
  y2 = std::min(y2, bitsSize_.height() - 1);
  if (x1 > x2 || y1 > y2) return;
  if (color != bitsColor_) {
    bitsColor_ = color;
    bitsPixel_ = ToQColor(color).rgb();  // opaque: the same in each 32-bit format
  }
  const QRgb pixel = bitsPixel_;
  for (int y = y1; y <= y2; ++y) {
    auto* row = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * bytesPerLine_);
    std::fill(row + x1, row + x2 + 1, pixel);
  }
}

void PainterSurface::FillBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) {
  Flush();
  // The pixels whose positions lie within the box, edges included, as a line
  // along either edge would cover them.
  const double m = 4.0;
  const auto clamp = [&](double v, double hi) { return std::clamp(v, -m, hi + m); };
  const int left = Pixel(clamp(ToPixel(std::min(x1, x2)), size_.width()));
  const int right = Pixel(clamp(ToPixel(std::max(x1, x2)), size_.width()));
  const int top = Pixel(clamp(ToPixel(std::min(y1, y2)), size_.height()));
  const int bottom = Pixel(clamp(ToPixel(std::max(y1, y2)), size_.height()));
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), ToQColor(color));
  painter_.restore();
  ResetVectorState();
}

void PainterSurface::SetSmooth(bool on) {
  if (on != smooth_) Flush();
  smooth_ = on;
}

void PainterSurface::StartSmooth(int32_t color) {
  // Another colour, or a shape grown large, is painted first.
  if (color != batchColor_ || (smoothElements_ >= SmoothShapeSize && !pen_)) {
    Flush();
    batchColor_ = color;
  }
  ++smoothElements_;
}

void PainterSurface::SmoothTrail::Add(QPointF a, QPointF b, bool goesOn) {
  // The outline's coverage adds up where its pieces overlap: a dense curve's
  // many short pieces would darken and widen it. So a point within a quarter
  // pixel of the last one kept waits, and is dropped when the next one is
  // farther: the trail strays from a dropped point by a quarter pixel at most.
  if (Path.elementCount() == 0 || !goesOn) {
    End();
    Path.moveTo(a);
    Kept = a;
    Last = a;
    // A piece of no length still shows: its round ends make a dot. (A path
    // keeps no line to where it stands, so it gets a sliver of one.)
    if (a == b) {
      Path.lineTo(a + QPointF(1.0 / 64, 0));
      Kept = Last = Path.currentPosition();
      return;
    }
  }
  Last = b;
  const QPointF d = b - Kept;
  if (d.x() * d.x() + d.y() * d.y() < SmoothStep * SmoothStep) {
    Waiting = true;
    return;
  }
  Path.lineTo(b);
  Kept = b;
  Waiting = false;
}

void PainterSurface::SmoothTrail::End() {
  if (Waiting) Path.lineTo(Last);
  Waiting = false;
}

void PainterSurface::SmoothTrail::Fill(QPainter& painter, const QColor& colour, int width,
                                       int32_t style) {
  End();
  if (Path.elementCount() == 0) return;
  // The outline of the whole trail, filled once, with round ends and joints.
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  switch (style) {
    case DrawDash: stroker.setDashPattern(Qt::DashLine); break;
    case DrawDot: stroker.setDashPattern(Qt::DotLine); break;
    case DrawDashDot: stroker.setDashPattern(Qt::DashDotLine); break;
    default: break;
  }
  painter.fillPath(stroker.createStroke(Path), colour);
  Path = QPainterPath();  // cleared, a path would still start at (0, 0)
}

void PainterSurface::SmoothLine(double ax, double ay, double bx, double by, int32_t color) {
  const double m = 2.0 * penPixels_ + 2.0;
  const double right = size_.width() + m, bottom = size_.height() + m;
  if (!ClipSegment(ax, ay, bx, by, -m, -m, right, bottom)) return;
  StartSmooth(color);
  const QPointF a(ax + 0.5, ay + 0.5), b(bx + 0.5, by + 0.5);
  // A segment that goes on from the last one continues its line, so their
  // joint is a joint, not two ends.
  smoothLines_.Add(a, b, a == smoothLines_.Last);
}

void PainterSurface::SmoothDots(double ax, double ay, double bx, double by, int32_t color) {
  const double r = penPixels_ / 2.0 + 2;
  const double right = size_.width() + r, bottom = size_.height() + r;
  if (!ClipSegment(ax, ay, bx, by, -r, -r, right, bottom)) return;
  StartSmooth(color);
  const QPointF a(ax + 0.5, ay + 0.5), b(bx + 0.5, by + 0.5);
  // Dots whose discs overlap by half are one trail (the dots of a dense
  // curve, drawn one by one or a column at a time, alike).
  const QPointF d = a - smoothDots_.Last;
  const double near = std::max(penPixels_ / 2.0, SmoothStep);
  smoothDots_.Add(a, b, d.x() * d.x() + d.y() * d.y() <= near * near);
}

void PainterSurface::SmoothDotTrail(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) {
  if (!Smoothing()) {
    Surface::SmoothDotTrail(x1, y1, x2, y2, color);
    return;
  }
  if (Rasters()) {
    StartSmooth(color);
    Pen().Dots(x1, y1, x2, y2);
    return;
  }
  SmoothDots(ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2), color);
}

void PainterSurface::FlushSmooth() {
  smoothElements_ = 0;
  if (pen_ && !pen_->Empty()) BlendPixels([&](const auto& blend) { pen_->Drain(blend); }, batchColor_);
  if (smoothLines_.Path.elementCount() == 0 && smoothDots_.Path.elementCount() == 0) return;
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QColor colour = ToQColor(batchColor_);
  smoothLines_.Fill(painter_, colour, penPixels_, style_);
  smoothDots_.Fill(painter_, colour, penPixels_, DrawSolid);
  painter_.restore();
  smoothElements_ = 0;
  ResetVectorState();
}

void PainterSurface::Flush() {
  if (smoothElements_ > 0) FlushSmooth();
  if (batch_.isEmpty() && chain_.isEmpty()) return;
  ApplyPen(batchColor_);
  if (!batch_.isEmpty()) painter_.drawLines(batch_);
  if (chain_.size() == 1) chain_.append(chain_.first());
  if (!chain_.isEmpty()) painter_.drawPolyline(chain_);
  batch_.clear();
  chain_.clear();
  ResetVectorState();  // Qt's drawing may leave the AVX state dirty for our loops
}

void PainterSurface::Dot(int64_t x, int64_t y, int32_t color) {
  if (Smoothing()) {
    if (Rasters()) {
      StartSmooth(color);
      Pen().Dots(x, y, x, y);
    } else {
      SmoothDots(ToPixel(x), ToPixel(y), ToPixel(x), ToPixel(y), color);
    }
    return;
  }
  Flush();
  const QColor c = mode_ == DrawMode::Invert ? QColor(Qt::white) : ToQColor(color);
  painter_.setCompositionMode(mode_ == DrawMode::Invert ? QPainter::RasterOp_SourceXorDestination
                                                  : QPainter::CompositionMode_SourceOver);
  // A round dot as wide as the pen, row by row. Pixel (cx, cy) is the centre (of
  // an odd width).
  const int d = penPixels_;
  const double px = ToPixel(x), py = ToPixel(y);
  if (px < -d || py < -d || px > size_.width() + d || py > size_.height() + d) return;
  const int cx = Pixel(px), cy = Pixel(py);
  for (int j = 0; j < d; ++j) {
    int first, last;
    DotRow(d, j, first, last);
    if (last >= first) {
      painter_.fillRect(QRect(cx - d / 2 + first, cy - d / 2 + j, last - first + 1, 1), c);
    }
  }
  ResetVectorState();
}

void PainterSurface::DotColumn(int64_t x, int64_t y1, int64_t y2, int32_t color) {
  Flush();
  const QColor c = mode_ == DrawMode::Invert ? QColor(Qt::white) : ToQColor(color);
  painter_.setCompositionMode(mode_ == DrawMode::Invert ? QPainter::RasterOp_SourceXorDestination
                                                  : QPainter::CompositionMode_SourceOver);
  const int d = penPixels_;
  const double px = ToPixel(x);
  if (px < -d || px > size_.width() + d) return;
  // The dots' centres, kept where Dot would still paint them.
  const int cx = Pixel(px);
  const int64_t a = std::max<int64_t>(std::min(PixelIndex(y1, tpp_), PixelIndex(y2, tpp_)), -d);
  const int64_t b =
      std::min<int64_t>(std::max(PixelIndex(y1, tpp_), PixelIndex(y2, tpp_)), size_.height() + d);
  if (a > b) return;
  // Picture row v holds row j = v - centre + d / 2 of every dot whose centre
  // lies within a..b: the union of those rows' spans. A dot's rows are centred
  // spans, each within the wider ones nearer its middle.
  // Rows that hold every row of some dot take the widest span: one rectangle.
  int wideFirst = d, wideLast = -1;
  for (int j = 0; j < d; ++j) {
    int f, l;
    DotRow(d, j, f, l);
    if (l < f) continue;
    wideFirst = std::min(wideFirst, f);
    wideLast = std::max(wideLast, l);
  }
  const int64_t fullFrom = a - d / 2 + d - 1, fullTo = b - d / 2;  // jTo d - 1 and jFrom 0
  if (fullFrom <= fullTo && wideLast >= wideFirst) {
    painter_.fillRect(QRect(cx - d / 2 + wideFirst, static_cast<int>(fullFrom),
                            wideLast - wideFirst + 1, static_cast<int>(fullTo - fullFrom + 1)),
                      c);
  }
  for (int64_t v = a - d / 2; v <= b - d / 2 + d - 1; ++v) {
    if (v >= fullFrom && v <= fullTo) continue;
    const int64_t jFrom = std::max<int64_t>(0, v - b + d / 2);
    const int64_t jTo = std::min<int64_t>(d - 1, v - a + d / 2);
    int first = d, last = -1;
    for (int64_t j = jFrom; j <= jTo; ++j) {
      int f, l;
      DotRow(d, j, f, l);
      if (l < f) continue;
      first = std::min(first, f);
      last = std::max(last, l);
    }
    if (last >= first) {
      painter_.fillRect(QRect(cx - d / 2 + first, static_cast<int>(v), last - first + 1, 1), c);
    }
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
