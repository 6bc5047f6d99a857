/*
 * Lays out and draws the legend, and converts its corner to and from text. LegendEntries turns the
 * visible graphs into rows with measured texts, LegendBox decides how many rows fit and which
 * corner takes the box, and DrawLegend passes the one to the other and paints the result.
 * OriginLabelBoxes supplies the areas the box tries to avoid, so it has to place labels just as
 * DrawValues does. Texts must be measured on the surface that draws them, since the box is sized
 * from those widths.
 */
#include "view/Legend.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "number/NumberText.h"
#include "view/DocumentModel.h"
#include "view/GraphDerivative.h"
#include "view/GridStep.h"
#include "view/Rounding.h"
#include "view/Surface.h"

namespace curvix {
namespace {

// Rounds up, so that a text 41.2 twips wide gets 42 and is not cut short; a negative size counts
// as 0.
int64_t Up(double twips) { return static_cast<int64_t>(std::ceil(std::max(twips, 0.0))); }

TwipsBox InCorner(LegendCorner corner, int64_t width, int64_t height, const LegendLook& look) {
  const bool left = corner == LegendCorner::TopLeft || corner == LegendCorner::BottomLeft;
  const bool top = corner == LegendCorner::TopLeft || corner == LegendCorner::TopRight;
  TwipsBox b;
  // A box wider than the picture starts at the left margin in every corner,
  // so the samples and the texts' beginnings stay in view.
  b.Left = left || width > look.PictureWidth - 2 * LegendMargin ? LegendMargin
                                                                 : look.PictureWidth - LegendMargin - width;
  // The height needs no test like the width's: LegendBox admits only as many rows as fit between
  // the two margins.
  b.Top = top ? LegendMargin : look.PictureHeight - LegendMargin - height;
  b.Right = b.Left + width;
  b.Bottom = b.Top + height;
  return b;
}

bool Clear(const TwipsBox& box, const std::vector<TwipsBox>& keepClear) {
  return std::none_of(keepClear.begin(), keepClear.end(), [&](const TwipsBox& k) { return box.Meets(k); });
}

// One table serves both spellings in both directions, so a name that is written can also be read
// back.
struct CornerName {
  LegendCorner Corner;
  const char* File;
  const char* Option;
};
constexpr CornerName CornerNames[] = {{LegendCorner::TopLeft, "TopLeft", "top-left"},
                                      {LegendCorner::TopRight, "TopRight", "top-right"},
                                      {LegendCorner::BottomLeft, "BottomLeft", "bottom-left"},
                                      {LegendCorner::BottomRight, "BottomRight", "bottom-right"}};

}  // namespace

std::optional<LegendLayout> LegendBox(const std::vector<LegendEntry>& entries, const LegendLook& look,
                                      LegendCorner chosen, const std::vector<TwipsBox>& keepClear) {
  if (entries.empty()) return std::nullopt;
  LegendLayout layout;
  layout.RowHeight = Up(look.TextHeight) + LegendRowSpacing;
  const int64_t room = look.PictureHeight - 2 * LegendMargin - 2 * LegendPadding;
  // The comparison also covers negative room in a very low picture, which gives 0 rows and no
  // legend.
  const int64_t fit = room < layout.RowHeight ? 0 : room / layout.RowHeight;
  if (fit < 1) return std::nullopt;
  size_t shown = entries.size();
  // Ten entries with room for six give five rows and the "..." row. With room for one row only
  // "..." remains, and Rows is empty.
  if (static_cast<int64_t>(shown) > fit) {
    shown = static_cast<size_t>(fit - 1);  // the last row that fits says "..."
    layout.More = true;
  }
  layout.Rows.assign(entries.begin(), entries.begin() + static_cast<ptrdiff_t>(shown));

  double widest = layout.More ? look.MoreWidth : 0;
  // Only the rows shown count, so a long name that was cut off does not widen the box.
  for (const LegendEntry& e : layout.Rows) widest = std::max(widest, e.TextWidth);
  const int64_t rows = static_cast<int64_t>(layout.Rows.size()) + (layout.More ? 1 : 0);
  const int64_t width = 2 * LegendPadding + LegendSampleLength + LegendGap + Up(widest);
  // The last row needs no spacing below it.
  const int64_t height = 2 * LegendPadding + rows * layout.RowHeight - LegendRowSpacing;

  layout.Corner = chosen;
  layout.Box = InCorner(chosen, width, height, look);
  // The chosen corner wins whenever it is free. If all four corners meet a label, the box stays in
  // the chosen one and covers it, so the legend is still drawn.
  if (!Clear(layout.Box, keepClear)) {
    for (LegendCorner c : LegendCornerOrder) {
      if (c == chosen) continue;
      const TwipsBox box = InCorner(c, width, height, look);
      if (Clear(box, keepClear)) {
        layout.Corner = c;
        layout.Box = box;
        break;
      }
    }
  }
  return layout;
}

std::vector<LegendEntry> LegendEntries(const GraphsCollection& graphs, const Surface& surface) {
  std::vector<LegendEntry> entries;
  for (int32_t i = 1; i <= graphs.Count(); ++i) {
    const clsGraph& g = graphs.Item(i);
    if (!g.Visible) continue;
    LegendEntry e;
    e.Text = g.Description.empty() ? g.Expression.Expression : g.Description;
    e.TextWidth = surface.TextWidth(e.Text);
    e.Color = g.Color;
    // A dot sample is used only for a graph drawn with points alone; one with neither lines nor
    // points still gets a line.
    e.Line = g.DrawLines || !g.DrawPoints;
    e.Width = std::clamp(e.Line ? g.LinesWidth : g.PointsSize, 1, 6);
    if (HasGraphDerivative(g)) {
      LegendEntry d;
      // The derivative's row is built before e is moved into the list, because it reads e.Text. It
      // then follows its graph's row directly.
      d.Text = DerivativeLegendPrefix(g.Derivative) + e.Text;
      d.TextWidth = surface.TextWidth(d.Text);
      d.Color = g.DerivativeDrawColor();
      d.Width = std::clamp(g.LinesWidth, 1, 6);
      d.Style = g.DerivativeStyle;
      entries.push_back(std::move(e));
      entries.push_back(std::move(d));
    } else {
      entries.push_back(std::move(e));
    }
  }
  return entries;
}

const char* LegendCornerName(LegendCorner corner) {
  for (const CornerName& n : CornerNames) {
    if (n.Corner == corner) return n.File;
  }
  return "TopRight";
}

std::optional<LegendCorner> LegendCornerFromName(const std::string& text) {
  // As the file's tags, the corner's name is read whatever its case, and
  // blanks around it (a hand-edited file) do not matter.
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  // A character that is not blank was found above, so the search from the end finds one too: "
  // topleft " gives "topleft".
  const std::string name = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  for (const CornerName& n : CornerNames) {
    const std::string file = n.File;
    // The sizes are compared first because std::equal, given only the start of the second range,
    // would otherwise read past its end.
    if (name.size() == file.size() &&
        std::equal(name.begin(), name.end(), file.begin(), [](char a, char b) {
          // std::tolower is undefined for negative values other than EOF, which a plain char above
          // 0x7F can be, hence the casts.
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return n.Corner;
    }
  }
  return std::nullopt;
}

const char* LegendCornerOption(LegendCorner corner) {
  for (const CornerName& n : CornerNames) {
    if (n.Corner == corner) return n.Option;
  }
  return "top-right";
}

// Unlike the file's names, the option must match exactly: "Top-Left" gives none.
std::optional<LegendCorner> LegendCornerFromOption(const std::string& word) {
  for (const CornerName& n : CornerNames) {
    if (word == n.Option) return n.Corner;
  }
  return std::nullopt;
}

// --- drawing ---

std::vector<TwipsBox> DocumentModel::OriginLabelBoxes(const Surface& surface) const {
  std::vector<TwipsBox> boxes;
  const int64_t W = RoundTwips(surface.ScaleWidth()), H = RoundTwips(surface.ScaleHeight());
  const int64_t s = scale_, ox = originX_, oy = originY_;
  if (!appearance_.ValuesVisible || s <= 0) return boxes;
  // As DrawValues places them: the labels one grid step either side of the
  // origin on both axes, and the "0".
  const bool whole = s >= MinZoomScale && s <= MaxZoomScale;
  const int64_t step = whole ? FixedDecimal::Scale : GridStepRaw(static_cast<int32_t>(s));
  // The length of one grid step in twips: a raw step of 20,000 (2 units) at scale 60 gives 120.
  const int64_t near = whole ? s : RoundTwips(static_cast<double>(s) * step / FixedDecimal::Scale);
  // An origin up to one step outside the picture still counts, since the label on its near side
  // can lie within view.
  const bool xnear = -near <= ox && ox <= W + near;
  const bool ynear = -near <= oy && oy <= H + near;
  const int64_t a = RoundTwips(appearance_.AxesWidth * 7.5);
  const int64_t h = RoundTwips(surface.TextHeight("0"));
  auto width = [&](const std::string& t) { return RoundTwips(surface.TextWidth(t)); };
  auto label = [&](int64_t k) {
    return whole ? std::to_string(k) : FormatFixed(FixedDecimal::FromRaw(k * step));
  };
  for (int64_t k : {int64_t{-1}, int64_t{1}}) {
    const std::string t = label(k);
    if (ynear) {
      // Half the text's width is taken off to centre the label on its grid line.
      const int64_t x = PlaceTwips(ox, s, FixedDecimal::FromRaw(k * step)) - width(t) / 2;
      boxes.push_back({x, oy + a, x + width(t), oy + a + h});
    }
    if (xnear) {
      // The scale is negated because y grows downwards on the surface, while positive values lie
      // above the origin.
      const int64_t y = PlaceTwips(oy, -s, FixedDecimal::FromRaw(k * step)) - h / 2;
      const int64_t x = ox - width(t) - a - 30;
      boxes.push_back({x, y, x + width(t), y + h});
    }
  }
  // The "0" sits beside the origin itself, so it needs the origin near the picture in both
  // directions.
  if (xnear && ynear) {
    const int64_t x = ox - width("0") - a - 30;
    boxes.push_back({x, oy + a, x + width("0"), oy + a + h});
  }
  return boxes;
}

// The background is filled first to hide the curves under the box, then come the outline and the
// rows.
void DocumentModel::DrawLegend(Surface& surface) const {
  const std::vector<LegendEntry> entries = LegendEntries(graphs_, surface);
  LegendLook look;
  look.PictureWidth = RoundTwips(surface.ScaleWidth());
  look.PictureHeight = RoundTwips(surface.ScaleHeight());
  look.TextHeight = surface.TextHeight("Ag");
  look.MoreWidth = surface.TextWidth(LegendMoreText);
  const std::optional<LegendLayout> layout =
      LegendBox(entries, look, appearance_.LegendPlace, OriginLabelBoxes(surface));
  if (!layout) return;
  const TwipsBox& b = layout->Box;
  surface.FillBox(b.Left, b.Top, b.Right, b.Bottom, appearance_.BackgroundColor);
  surface.SetDrawStyle(DrawSolid);
  surface.SetDrawWidth(1);
  const int32_t outline = appearance_.AxesColor;
  surface.Line(b.Left, b.Top, b.Right, b.Top, outline);
  surface.Line(b.Right, b.Top, b.Right, b.Bottom, outline);
  surface.Line(b.Right, b.Bottom, b.Left, b.Bottom, outline);
  surface.Line(b.Left, b.Bottom, b.Left, b.Top, outline);
  const int64_t middle = RoundTwips(look.TextHeight / 2);
  surface.SetForeColor(appearance_.ValuesColor);
  for (size_t i = 0; i < layout->Rows.size(); ++i) {
    const LegendEntry& e = layout->Rows[i];
    // Samples run through the middle of the text's height, without the row's spacing, so they line
    // up with the words.
    const int64_t y = layout->RowTop(i) + middle;
    surface.SetDrawWidth(e.Width);
    if (e.Line) {
      surface.SetDrawStyle(e.Style);
      surface.Line(layout->SampleLeft(), y, layout->SampleLeft() + LegendSampleLength, y, e.Color);
      // Back to solid at once, so that a dashed derivative does not affect what is drawn next.
      surface.SetDrawStyle(DrawSolid);
    } else {
      surface.Dot(layout->SampleLeft() + LegendSampleLength / 2, y, e.Color);
    }
    surface.Print(layout->TextLeft(), layout->RowTop(i), e.Text);
  }
  // The index after the last row is the place LegendBox reserved when it counted one more row for
  // the height.
  if (layout->More) surface.Print(layout->TextLeft(), layout->RowTop(layout->Rows.size()), LegendMoreText);
  surface.SetDrawWidth(1);
}

}  // namespace curvix
