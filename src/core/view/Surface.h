// What the document's drawing needs of a drawing surface. Coordinates are
// twips (1/1440 inch) from the top-left corner of the client area, y downward;
// a line may reach far outside the area and the surface clips it. Pen style,
// width and draw mode persist until changed. Implementations: the QImage
// surface of the windows, PNG and SVG output, and a recorder for tests.
#pragma once

#include <cstdint>
#include <string>

namespace curvix {

enum DrawStyle : int32_t { DrawSolid = 0, DrawDash = 1, DrawDot = 2, DrawDashDot = 3 };
enum DrawMode : int32_t { DrawInvert = 6, DrawCopyPen = 13 };

class Surface {
 public:
  virtual ~Surface() = default;

  // Client size in twips (may be fractional).
  virtual double ScaleWidth() const = 0;
  virtual double ScaleHeight() const = 0;

  // Empties the picture and fills it with the colour (0x00BBGGRR).
  virtual void Clear(int32_t backColor) = 0;

  virtual void SetDrawStyle(int32_t style) = 0;
  virtual void SetDrawWidth(int32_t pixels) = 0;
  virtual void SetDrawMode(int32_t mode) = 0;
  virtual int32_t GetDrawMode() const = 0;

  virtual void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) = 0;
  // A filled round dot as wide as the pen.
  virtual void Dot(int64_t x, int64_t y, int32_t color) = 0;

  virtual void SetForeColor(int32_t color) = 0;
  // Prints with the top-left corner at (x, y), transparent background.
  virtual void Print(int64_t x, int64_t y, const std::string& text) = 0;
  virtual double TextWidth(const std::string& text) const = 0;
  virtual double TextHeight(const std::string& text) const = 0;

  // Makes everything drawn so far visible (batched lines are painted).
  virtual void Flush() {}
};

}  // namespace curvix
