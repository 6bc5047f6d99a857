// The distance between grid lines (and value labels) at a scale. Within the
// zoom keys' range the grid has a line at every whole unit, as it always had;
// beyond it the step follows the scale, so that the lines neither run together
// nor leave the window empty.
#pragma once

#include <cstdint>

namespace curvix {

// Grid lines beyond the keys' range lie at least this far apart when zoomed
// out (about 8 pixels), and at least MinZoomScale apart (as at the smallest
// key scale) when zoomed in.
inline constexpr int64_t MinGridSpacing = 120;

// The step in ten-thousandths of a unit at `scale` twips per unit: 10,000 (one
// unit) from MinZoomScale to MaxZoomScale; below, the smallest of 1, 2 or 5 ×
// 10^k units whose lines are MinGridSpacing twips apart or more; above, the
// smallest of 1, 2 or 5 × 10^k units (0.0001 at least, 1 at most) whose lines
// are MinZoomScale twips apart or more.
int64_t GridStepRaw(int32_t scale);

}  // namespace curvix
