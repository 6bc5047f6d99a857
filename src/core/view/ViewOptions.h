// The application options the view uses. The main window owns them and every
// document reads them through a pointer; they are used as they are.
#pragma once

#include <cstdint>

namespace curvix {

struct ViewOptions {
  int32_t ZoomStep = 250;      // twips per unit per zoom step
  int32_t DefaultScale = 600;  // twips per unit of a new document
  int32_t MoveStep = 1800;     // twips per move
};

inline constexpr int32_t MinZoomScale = 350;
inline constexpr int32_t MaxZoomScale = 6600;

}  // namespace curvix
