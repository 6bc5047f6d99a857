// The document's appearance settings as values: what the picture's
// background, axes, grid and values look like (the eleven of Document
// Properties), and whether a legend names the graphs, in which corner.
#pragma once

#include <cstdint>

namespace curvix {

// The corner of the picture the legend stands in. The numbers are fixed: the
// corner menu's items go in this order.
enum class LegendCorner : int32_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

// Colours are 0x00BBGGRR, styles 0..3 (solid, dash, dot, dash-dot), widths
// 1..6 pixels. The defaults are a new document's.
struct DocumentAppearance {
  int32_t BackgroundColor = 0xFFFFFF;
  bool AxesVisible = true;
  int32_t AxesColor = 0;
  int32_t AxesStyle = 0;
  int32_t AxesWidth = 1;
  bool GridVisible = true;
  int32_t GridColor = 0xDFDFDF;
  int32_t GridStyle = 2;
  int32_t GridWidth = 1;
  bool ValuesVisible = true;
  int32_t ValuesColor = 0;
  // View > Legend: off in a new document, top right when first shown.
  bool LegendVisible = false;
  LegendCorner LegendPlace = LegendCorner::TopRight;

  bool operator==(const DocumentAppearance&) const = default;
};

}  // namespace curvix
