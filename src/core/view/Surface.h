// What the document's drawing needs of a drawing surface. Coordinates are
// twips (1/1440 inch) from the top-left corner of the client area, y downward;
// a line may reach far outside the area and the surface clips it. Pen style,
// width and draw mode persist until changed. Implementations: the QImage
// surface of the windows, PNG and SVG output, and a recorder for tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace curvix {

struct Coverage;
struct PixelPicture;

enum DrawStyle : int32_t { DrawSolid = 0, DrawDash = 1, DrawDot = 2, DrawDashDot = 3 };
// How lines and dots meet the picture: painted over it, or inverting it
// (drawn twice, an inverted cross is gone again).
enum class DrawMode : int32_t { Invert = 6, CopyPen = 13 };

// The nearest whole number, halves away from zero (as llround, without the
// library call: the curve drawing asks for it once a pixel column).
inline int64_t RoundPixel(double v) {
  const auto whole = static_cast<int64_t>(v);  // toward zero
  const double rest = v - static_cast<double>(whole);
  return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}

// The pixel a position in twips lands on, along either axis, on a picture of
// twipsPerPixel twips per pixel: the nearest one (pixel k stands at k times
// the twips per pixel, as a mouse event on it reports).
inline int64_t PixelIndex(int64_t twips, double twipsPerPixel) {
  return RoundPixel(static_cast<double>(twips) / twipsPerPixel);
}

// PixelIndex on a picture of whole twips per pixel (every usual screen),
// without its division for a position within reach: an estimate from the
// reciprocal, put right by exact integer bounds. Other pictures and positions
// go through PixelIndex itself.
class PixelGrid {
 public:
  explicit PixelGrid(double twipsPerPixel = 0) : tpp_(twipsPerPixel) {
    if (tpp_ >= 1 && tpp_ < 1e6 && tpp_ == std::floor(tpp_)) {
      whole_ = static_cast<int64_t>(tpp_);
      inverse_ = 1.0 / tpp_;
    }
  }
  // The twips per pixel when they are a whole number, else 0.
  int64_t Whole() const { return whole_; }
  int64_t Index(int64_t t) const {
    if (whole_ > 0 && t >= 0 && t < (int64_t{1} << 40)) {
      const int64_t T = whole_;
      auto k = static_cast<int64_t>(static_cast<double>(t) * inverse_ + 0.5);
      // Pixel k holds 2t within [(2k - 1)·T, (2k + 1)·T); a half goes up.
      if ((2 * k - 1) * T > 2 * t) {
        --k;
      } else if ((2 * k + 1) * T <= 2 * t) {
        ++k;
      }
      return k;
    }
    return PixelIndex(t, tpp_);
  }

 private:
  double tpp_;
  int64_t whole_ = 0;
  double inverse_ = 0;
};

class Surface {
 public:
  virtual ~Surface() = default;

  // Client size in twips (may be fractional).
  virtual double ScaleWidth() const = 0;
  virtual double ScaleHeight() const = 0;

  // Empties the picture and fills it with the colour (0x00BBGGRR).
  virtual void Clear(int32_t backColor) = 0;

  virtual void SetDrawStyle(int32_t style) = 0;
  // The style set last (solid when the surface keeps none).
  virtual int32_t GetDrawStyle() const { return DrawSolid; }
  virtual void SetDrawWidth(int32_t pixels) = 0;
  virtual void SetDrawMode(DrawMode mode) = 0;
  virtual DrawMode GetDrawMode() const = 0;

  virtual void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) = 0;
  // A filled round dot as wide as the pen.
  virtual void Dot(int64_t x, int64_t y, int32_t color) = 0;

  virtual void SetForeColor(int32_t color) = 0;
  // Prints with the top-left corner at (x, y), transparent background.
  virtual void Print(int64_t x, int64_t y, const std::string& text) = 0;
  virtual double TextWidth(const std::string& text) const = 0;
  virtual double TextHeight(const std::string& text) const = 0;

  // Fills the box from (x1, y1) to (x2, y2) (twips, either order, both edges
  // inside) with the colour, opaque and crisp, over what is there. A surface
  // that paints no boxes of its own fills it with lines along its rows.
  virtual void FillBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) {
    const double tpp = PixelTwips() > 1 ? PixelTwips() : 15.0;
    const int64_t top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    for (double y = static_cast<double>(top); y <= static_cast<double>(bottom); y += tpp) {
      Line(x1, std::llround(y), x2, std::llround(y), color);
    }
  }

  // --- smooth curves ---
  // While on, lines and dots in CopyPen mode are antialiased at their exact
  // positions (a surface without pixels of its own may take no notice), and
  // what the lines (or the dots) of one colour cover is painted as one shape:
  // where they overlap, nothing darkens. The curves turn it on and off again:
  // grid, axes, text and the inverting trace cross stay crisp.
  virtual void SetSmooth(bool on) { (void)on; }
  virtual bool Smooth() const { return false; }
  // With Smooth on: dots at every point from (x1, y1) to (x2, y2), as one
  // piece (the trail their discs leave; the dense dots of a pixel column).
  virtual void SmoothDotTrail(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) {
    Dot(x1, y1, color);
    Dot(x2, y2, color);
  }

  // A surface that gathers smooth solid lines and dots of a picture's pixels
  // as coverage (SmoothPen) says so and gives the picture: a curve's coverage
  // can then be worked out on another thread and painted here.
  virtual bool CoveragePicture(PixelPicture& picture) const {
    (void)picture;
    return false;
  }
  // Paints coverage gathered for this surface's picture in the colour, as
  // its own smooth lines are painted when their colour is done.
  virtual void PaintCoverage(const Coverage& coverage, int32_t color) {
    (void)coverage;
    (void)color;
  }

  // Makes everything drawn so far visible (batched lines are painted).
  virtual void Flush() {}

  // --- dense curves ---
  // A surface that paints a picture of whole pixels says how many twips a
  // pixel measures; any other (a vector file, a printer, an inverting pen)
  // says 0. It promises:
  // - ends land on pixels by PixelIndex;
  // - what lines and dots paint together is the union of what each paints
  //   alone (opaque, in any order);
  // - a solid vertical line paints the same pixels as any chain of such
  //   lines in its pixel column that runs from its top pixel to its bottom
  //   one, and covers what a line of no length at any of its pixels paints;
  // - a line between two pixels side by side in a row paints nothing that
  //   lines of no length at its two ends do not.
  // Where many samples of a curve fall into one pixel column, the drawing
  // then paints them as one piece of exactly the same pixels.
  virtual double PixelTwips() const { return 0; }
  // Exactly what Line paints from a point on pixel row row1 to one on row2
  // (either order), both in pixel column `column`, with the current pen: a
  // dense curve knows its pixels, and need not pass them as twips to be
  // found again. Called only while PixelTwips() is above 1.
  virtual void PixelColumn(int64_t column, int64_t row1, int64_t row2, int32_t color) {
    const double tpp = PixelTwips();
    const int64_t x = std::llround(static_cast<double>(column) * tpp);
    Line(x, std::llround(static_cast<double>(row1) * tpp), x,
         std::llround(static_cast<double>(row2) * tpp), color);
  }
  // Exactly what Dot would paint at every pixel row from that of y1 to that of
  // y2 (either order), in the pixel column of x, with the current pen. Called
  // only while PixelTwips() is above 1.
  virtual void DotColumn(int64_t x, int64_t y1, int64_t y2, int32_t color) {
    const double tpp = PixelTwips();
    const int64_t a = PixelIndex(y1, tpp), b = PixelIndex(y2, tpp);
    for (int64_t r = a < b ? a : b; r <= (a < b ? b : a); ++r) {
      Dot(x, std::llround(static_cast<double>(r) * tpp), color);
    }
  }
};

}  // namespace curvix
