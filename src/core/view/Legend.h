// The legend (View > Legend): a box in a corner of the picture with one row
// per visible graph, a short sample of its line in its colour and its name.
// Laid out here from sizes alone (twips), so where it stands and which rows
// it holds are known without a surface; DocumentModel::DrawLegend measures
// the texts, lays the box out and draws it after the curves.
//
// Where it stands: in the document's corner, unless the box would cover a
// value label next to the origin while another corner leaves them all
// clear; then in the first such corner of LegendCornerOrder. When every
// corner covers one, the chosen corner keeps it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "view/DocumentAppearance.h"

namespace curvix {

class GraphsCollection;
class Surface;

// A box in twips, both edges inside (as a surface fills and outlines it).
struct TwipsBox {
  int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Meets(const TwipsBox& b) const {
    return Left <= b.Right && b.Left <= Right && Top <= b.Bottom && b.Top <= Bottom;
  }
  bool operator==(const TwipsBox&) const = default;
};

// One graph's row.
struct LegendEntry {
  std::string Text;      // the description, or the function when it has none (Latin-1)
  double TextWidth = 0;  // twips, as the surface measures Text
  int32_t Color = 0;     // 0x00BBGGRR
  bool Line = true;      // a line sample; false: a dot (the graph draws points only)
  int32_t Width = 1;     // pixels: the line's width or the dot's size
  int32_t Style = 0;     // the line's DrawStyle (a derivative's may be dashed)
};

// The measures of the picture and its text, in twips.
struct LegendLook {
  int64_t PictureWidth = 0;
  int64_t PictureHeight = 0;
  double TextHeight = 0;  // one line of text
  double MoreWidth = 0;   // LegendMoreText as measured
};

// The last row when the graphs are more than the picture's height holds.
inline constexpr const char* LegendMoreText = "...";

// Sizes in twips (15 a pixel on a usual screen).
inline constexpr int64_t LegendMargin = 120;     // the box from the picture's edges
inline constexpr int64_t LegendPadding = 75;     // the rows from the outline
inline constexpr int64_t LegendSampleLength = 300;
inline constexpr int64_t LegendGap = 90;         // between the sample and the text
inline constexpr int64_t LegendRowSpacing = 30;  // between two rows' texts

// The corners in the order a legend moves to when its own covers the
// origin's labels: top right, top left, bottom right, bottom left (its own
// skipped). Tops first: a curve leaves a plot's top corners free more often.
inline constexpr std::array<LegendCorner, 4> LegendCornerOrder = {
    LegendCorner::TopRight, LegendCorner::TopLeft, LegendCorner::BottomRight, LegendCorner::BottomLeft};

struct LegendLayout {
  TwipsBox Box;
  LegendCorner Corner = LegendCorner::TopRight;  // where it stands
  std::vector<LegendEntry> Rows;                 // the graphs' rows that fit, in order
  bool More = false;                             // rows left out: a last row "..."
  int64_t RowHeight = 0;

  // Row i's top (0-based; Rows.size() is the "..." row).
  int64_t RowTop(size_t i) const { return Box.Top + LegendPadding + static_cast<int64_t>(i) * RowHeight; }
  int64_t SampleLeft() const { return Box.Left + LegendPadding; }
  int64_t TextLeft() const { return SampleLeft() + LegendSampleLength + LegendGap; }
};

// The box for these rows on this picture, avoiding keepClear where a corner
// allows it; none when there is no row, or not one fits the picture's height.
// Rows that do not all fit give way, from the last, to a "..." row.
std::optional<LegendLayout> LegendBox(const std::vector<LegendEntry>& entries, const LegendLook& look,
                                      LegendCorner chosen, const std::vector<TwipsBox>& keepClear);

// The rows of the visible graphs in the graphs' order, measured on the surface;
// a graph that draws a derivative has a row for it right after its own:
// DerivativeLegendPrefix and the graph's text, in the derivative's look.
std::vector<LegendEntry> LegendEntries(const GraphsCollection& graphs, const Surface& surface);

// The words the file and the command line use for the corners: "TopLeft"...
// and "top-left"...; nullopt for any other text.
const char* LegendCornerName(LegendCorner corner);
std::optional<LegendCorner> LegendCornerFromName(const std::string& name);
const char* LegendCornerOption(LegendCorner corner);
std::optional<LegendCorner> LegendCornerFromOption(const std::string& word);

}  // namespace curvix
