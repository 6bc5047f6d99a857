// The application options the view uses. The main window owns them and every
// document reads them through a pointer. They are brought into the ranges
// below when they are read from the settings (hand-edited values included), so
// the view uses them as they are.
#pragma once

#include <cstdint>

namespace curvix {

struct ViewOptions {
  int32_t ZoomStep = 250;      // twips per unit per zoom step
  int32_t DefaultScale = 600;  // twips per unit of a new document
  int32_t MoveStep = 1800;     // twips per move
  // The look of the curves, both off as the drawing has always been: lines
  // and dots antialiased (grid, axes and labels stay crisp), and no line
  // across a pole (where the values grow towards a sign change from both
  // sides), whatever a graph's MaxGap says.
  bool SmoothCurves = false;
  bool BreakAtPoles = false;
};

inline constexpr int32_t MinZoomScale = 350;
inline constexpr int32_t MaxZoomScale = 6600;
// The scales the wheel, the box and files may set beyond the keys' range:
// from one twip per unit (the whole x range of ±10000 fits a window) to
// 150,000 (one pixel per 0.0001 at 15 twips a pixel).
inline constexpr int32_t MinFreeScale = 1;
inline constexpr int32_t MaxFreeScale = 150000;
// One notch of the wheel (120 eighths of a degree) zooms by this factor.
inline constexpr double WheelZoomFactor = 1.25;

// The ranges the view can work with. A new document's scale lies in the zoom
// range; one zoom step crosses at most the whole zoom range; one move shifts
// the picture by at least a twip and by at most 100 inches, more than any
// screen is wide, so a few moves never run the origin into the end of its
// range.
inline constexpr int32_t MaxZoomStep = MaxZoomScale - MinZoomScale;
inline constexpr int32_t MaxMoveStep = 144000;

}  // namespace curvix
