// The colours new graphs take when distinct colours are chosen (Tools >
// Options): ten hues that read on white and on dark backgrounds alike, in the
// order new graphs take them.
#pragma once

#include <array>
#include <cstdint>

namespace curvix {

class GraphsCollection;

// 0x00BBGGRR, as graphs keep their colours.
inline constexpr std::array<int32_t, 10> GraphPalette = {
    0xB4771F,  // blue
    0x2827D6,  // red
    0x2CA02C,  // green
    0x0E7FFF,  // orange
    0xBD6794,  // purple
    0xCFBE17,  // cyan
    0xC277E3,  // pink
    0x22BDBC,  // olive
    0x2D52A0,  // sienna
    0x7F7F7F,  // grey
};

// The first colour of the palette that no graph of the collection has; when
// every one is taken, the palette again from the start, one round per ten.
int32_t DistinctGraphColor(const GraphsCollection& graphs);

}  // namespace curvix
