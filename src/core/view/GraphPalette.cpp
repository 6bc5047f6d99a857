/*
 * Picks a new graph's colour by testing the palette against the graphs present.
 */
#include "view/GraphPalette.h"

#include <algorithm>

#include "view/DocumentModel.h"

namespace curvix {

int32_t DistinctGraphColor(const GraphsCollection& graphs) {
  for (int32_t color : GraphPalette) {
    bool used = false;
    for (int32_t i = 1; i <= graphs.Count() && !used; ++i) used = graphs.Item(i).Color == color;
    if (!used) return color;
  }
  // Twelve graphs with no colour free give 12 % 10 = 2, the green entry.
  return GraphPalette[static_cast<size_t>(graphs.Count()) % GraphPalette.size()];
}

}  // namespace curvix
