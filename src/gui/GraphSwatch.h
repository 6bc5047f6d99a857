// The swatch of a graph's colour shown before its line in the lists (the
// Graphs window, the tools' function lists): a small square of the colour
// in a grey frame, so that a white or pale graph still shows.
#pragma once

#include <QIcon>
#include <cstdint>

namespace curvix {

// color: 0x00BBGGRR, as a graph keeps it.
QIcon GraphSwatch(int32_t color);

}  // namespace curvix
