// What the status bar tells about the point under the mouse: its world
// coordinates and, when a visible curve passes within reach, that graph's
// value at the pointer's x, evaluated rather than read off the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "number/FixedDecimal.h"

namespace curvix {

class DocumentModel;

struct PointerReading {
  FixedDecimal X, Y;  // world units under the pointer, to the nearest 0.0001
  int32_t Graph = 0;  // the visible graph whose curve passes nearest, within reach; 0: none
  std::optional<FixedDecimal> Value;  // that graph's function at X; empty where it fails
};

// Within this many twips of a curve (four pixels at 15 twips a pixel) the
// pointer is on it.
inline constexpr double PointerReach = 60;

// The reading at window position (px, py), in twips. Near the pointer each
// visible curve is evaluated a pixel (`pixel` twips) apart and joined as the
// drawing joins samples (not across a failure or a jump above MaxGap; points
// alone when it draws no lines); it is within reach when it passes within
// `reach` of the pointer. Of several, the nearest wins, the one drawn last on
// a tie.
PointerReading ReadPointer(const DocumentModel& model, double px, double py,
                           double reach = PointerReach, double pixel = 15);

// "x = 1.25   y = -0.5"
std::string CoordinatesText(const PointerReading& reading);
// "sin(x) [wave]: 0.949", "1/x: Error", or "" when no curve is near.
std::string CurveText(const DocumentModel& model, const PointerReading& reading);

}  // namespace curvix
