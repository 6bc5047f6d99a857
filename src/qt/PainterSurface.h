// The document's drawing surface over a QPainter: twips in, pixels out. Used
// for the window's persistent picture (a QImage), PNG files and SVG files.
//
// Lines are clipped here, in double precision, to a margin around the picture
// (a sample far outside the window has a position far outside it) and batched
// into drawLines calls, which keep wide pens linear in the number of segments.
// Invert mode XORs white over the picture with antialiasing off, so drawing the
// same line twice restores every pixel. On a picture, thin solid lines cover
// both end pixels, so what many lines paint is the union of what each paints;
// solid lines along a pixel row or column are painted here, as the rectangle
// of pixels the pen covers with its square ends (the dense parts of a curve
// are many of them), the same at any length and anywhere in the picture. The
// painter's transform and clipping must stay as they are while it draws.
//
// A picture for a high-density screen has several device pixels to each of
// the window's logical pixels (the pixel ratio): twips still measure the
// logical window, while pens, dots and text grow by the ratio, so a line one
// pixel wide covers a ratio's width of device pixels and text is set at the
// device's resolution. At a ratio of 1 both kinds of pixel are one.
#pragma once

#include <QFont>
#include <QLine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QVector>
#include <memory>
#include <optional>

#include "view/SmoothPen.h"
#include "view/Surface.h"

namespace curvix {

// 0x00BBGGRR to Qt.
QColor ToQColor(int32_t color);

// The window's font: a sans face at 8.25 points.
QFont DocumentFont();

class PainterSurface : public Surface {
 public:
  // painter must stay active for the surface's life; pixels is the size in
  // device pixels, twipsPerPixel the twips of a logical pixel and pixelRatio
  // the device pixels a logical one spans.
  PainterSurface(QPainter& painter, QSize pixels, double twipsPerPixel = 15.0,
                 double pixelRatio = 1.0);
  ~PainterSurface() override;

  double ScaleWidth() const override { return size_.width() * tpp_; }
  double ScaleHeight() const override { return size_.height() * tpp_; }
  // Twips per device pixel.
  double TwipsPerPixel() const { return tpp_; }

  void Clear(int32_t backColor) override;
  void SetDrawStyle(int32_t style) override;
  int32_t GetDrawStyle() const override { return style_; }
  void SetDrawWidth(int32_t pixels) override;
  void SetDrawMode(DrawMode mode) override;
  DrawMode GetDrawMode() const override { return mode_; }
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) override;
  void Dot(int64_t x, int64_t y, int32_t color) override;
  void SetForeColor(int32_t color) override { foreColor_ = color; }
  void Print(int64_t x, int64_t y, const std::string& text) override;
  double TextWidth(const std::string& text) const override;
  double TextHeight(const std::string& text) const override;
  void FillBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) override;
  void Flush() override;
  // Twips per pixel on a picture drawn in whole pixels (a QImage, not a vector
  // file or a printer) while the pen paints (not inverts); 0 otherwise.
  double PixelTwips() const override;
  void DotColumn(int64_t x, int64_t y1, int64_t y2, int32_t color) override;
  void PixelColumn(int64_t column, int64_t row1, int64_t row2, int32_t color) override;
  void SetSmooth(bool on) override;
  bool Smooth() const override { return smooth_; }
  void SmoothDotTrail(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) override;
  bool CoveragePicture(PixelPicture& picture) const override;
  void PaintCoverage(const Coverage& coverage, int32_t color) override;

 private:
  void ApplyPen(int32_t color);
  // A pen of that many logical pixels, in device pixels (at least one).
  int32_t PenPixels(int32_t logical) const { return DevicePenPixels(logical, ratio_); }
  bool PaintsPixels() const;
  // Paints the pixels x1..x2 by y1..y2 (inclusive, in any order, clipped to
  // the picture) in the colour.
  void FillPixels(int x1, int y1, int x2, int y2, int32_t color);
  // A solid line along a row or a column, from pixel (x1, y1) to (x2, y2),
  // painted straight into the picture as the pen covers it.
  void PenAlong(int x1, int y1, int x2, int y2, int32_t color);
  double ToPixel(int64_t twips) const { return static_cast<double>(twips) / tpp_; }
  // Smooth lines and dots gather here, at their exact positions (pixel k's
  // middle lies at k + 1/2), into one trail of lines and one of dots a
  // colour, each painted as a whole: a sample's pixel is not painted again
  // by the next segment, as separate antialiased lines would.
  struct SmoothTrail {
    QPainterPath Path;
    QPointF Last, Kept;  // where the trail ends, and its last point kept
    bool Waiting = false;
    // The piece from a to b, going on from the trail's end or starting anew.
    void Add(QPointF a, QPointF b, bool goesOn);
    void End();
    void Fill(QPainter& painter, const QColor& colour, int width, int32_t style);
  };
  void SmoothLine(double ax, double ay, double bx, double by, int32_t color);
  // Dots all along from a to b (pixels).
  void SmoothDots(double ax, double ay, double bx, double by, int32_t color);
  void StartSmooth(int32_t color);
  void FlushSmooth();
  bool Smoothing() const { return smooth_ && mode_ == DrawMode::CopyPen; }
  // Smooth solid lines and dots on a picture's pixels gather as coverage
  // (SmoothPen) rather than in a path: far cheaper for thousands of pieces.
  bool Rasters() const { return bits_ != nullptr; }
  SmoothPen& Pen();
  // Blends a (0..255) of the colour into pixel i (row * width + column).
  template <class Pixels>
  void BlendPixels(const Pixels& pixels, int32_t color);

  QPainter& painter_;
  QSize size_;  // device pixels
  double ratio_;
  double tpp_;  // twips per device pixel
  PixelGrid grid_;  // pixels of whole twips without a division
  QFont font_;
  int32_t style_ = DrawSolid;
  int32_t width_ = 1;  // the pen as the document sets it, in logical pixels
  int32_t penPixels_ = 1;  // the pen in device pixels
  DrawMode mode_ = DrawMode::CopyPen;
  int32_t foreColor_ = 0;
  int32_t batchColor_ = -1;
  QVector<QLine> batch_;
  // Dashed lines that go on from one another, drawn as one polyline; and
  // where the last of them ended.
  QPolygon chain_;
  QPoint chainEnd_;
  void FlushChain();
  bool smooth_ = false;
  SmoothTrail smoothLines_, smoothDots_;
  SmoothRaster* raster_ = nullptr;  // the thread's, once smooth lines go into pixels
  std::unique_ptr<SmoothRaster> ownRaster_;
  std::optional<SmoothPen> pen_;
  int smoothElements_ = 0;
  // The picture's pixels (32 bits each), when lines along a row or a column
  // are painted here; null otherwise.
  uchar* bits_ = nullptr;
  qsizetype bytesPerLine_ = 0;
  QSize bitsSize_;
  int32_t bitsColor_ = -1;
  QRgb bitsPixel_ = 0;
};

}  // namespace curvix
