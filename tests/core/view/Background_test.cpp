// The frame of reference: background, grid, axes and value labels, checked on a
// recording surface (text 90 twips per character, 195 high).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "RecordingSurface.h"
#include "ViewTestSupport.h"
#include "expr/modEval.h"
#include "view/DocumentModel.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// The helper Document() never sets this colour, so it has to equal the grid colour a new document
// starts with; the other two are written into the appearance there. The tests tell grid, axes and
// labels apart by colour, so the three must differ.
constexpr int32_t GridColor = 0xDFDFDF;
constexpr int32_t AxesColor = 0x102030;
constexpr int32_t ValuesColor = 0x405060;

// One printed text with the position it was printed at. Equality lets whole label lists be
// compared, the ordering lets groups be sorted before comparison, and the stream operator makes a
// failed check readable.
struct Label {
  int64_t X, Y;
  std::string Text;
  friend bool operator==(const Label&, const Label&) = default;
  friend bool operator<(const Label& a, const Label& b) {
    return std::tie(a.X, a.Y, a.Text) < std::tie(b.X, b.Y, b.Text);
  }
  friend std::ostream& operator<<(std::ostream& os, const Label& l) {
    return os << "\"" << l.Text << "\"@(" << l.X << "," << l.Y << ")";
  }
};

// Keeps the order of printing, which several tests check. X and Y are the left and top of the
// text, so its right end is X + 90 twips per character.
std::vector<Label> LabelsOf(const RecordingSurface& s) {
  std::vector<Label> r;
  for (const auto& c : Prints(s)) r.push_back({c.X1, c.Y1, c.Text});
  return r;
}

// Picks lines by pen colour alone, in drawing order. A curve drawn in the grid or axes colour
// would be counted with them.
std::vector<SurfaceCall> LinesIn(const RecordingSurface& s, int32_t color) {
  std::vector<SurfaceCall> r;
  for (const auto& c : Lines(s)) {
    if (c.Color == color) r.push_back(c);
  }
  return r;
}

// The appearance is read, changed and put back whole, so everything but the two colours keeps its
// default. The tests rely on those defaults, such as dotted grid lines one wide.
DocumentModel Document(double w, double h) {
  DocumentModel d;
  d.SetDocumentDefaults(w, h);
  DocumentAppearance look = d.Appearance();
  look.AxesColor = AxesColor;
  look.ValuesColor = ValuesColor;
  d.SetAppearance(look);
  return d;
}

}  // namespace

// The expected numbers follow from a scale of 600 twips per unit and an origin in the middle of
// the window, at (3000, 2250).
TEST(Background, DefaultDocumentOn6000By4500) {
  DocumentModel d = Document(6000, 4500);
  RecordingSurface s(6000, 4500);
  d.Draw(s);

  ASSERT_FALSE(s.Calls.empty());
  EXPECT_EQ(s.Calls.front().What, SurfaceCall::Clear);
  EXPECT_EQ(s.Calls.front().Color, 0xFFFFFF);

  // Grid: leftward and rightward passes through the origin (drawn by both),
  // then upward and downward.
  std::vector<Seg> grid;
  // 3000 is five units of 600, so both passes end exactly on a window edge, 0 and 6000, and those
  // edge lines are drawn too. Each pass starts at 3000, which therefore appears twice.
  for (int64_t x : {3000, 2400, 1800, 1200, 600, 0, 3000, 3600, 4200, 4800, 5400, 6000}) {
    grid.push_back({x, 0, x, 4500});
  }
  for (int64_t y : {2250, 1650, 1050, 450, 2250, 2850, 3450, 4050}) grid.push_back({0, y, 6000, y});
  const auto gridCalls = LinesIn(s, GridColor);
  EXPECT_EQ(Segs(gridCalls), grid);
  for (const auto& c : gridCalls) {
    EXPECT_EQ(c.Style, DrawDot);
    EXPECT_EQ(c.Width, 1);
  }

  // The vertical axis comes first. Both run the full length of the window and lie on top of the
  // grid lines through the origin.
  const auto axes = LinesIn(s, AxesColor);
  EXPECT_EQ(Segs(axes), (std::vector<Seg>{{3000, 0, 3000, 4500}, {0, 2250, 6000, 2250}}));
  for (const auto& c : axes) {
    EXPECT_EQ(c.Style, DrawSolid);
    EXPECT_EQ(c.Width, 1);
  }

  // x labels: centred under their position (half the text width cut), 8
  // twips below the axis; left of the origin first, outward, then right.
  std::vector<Label> xLabels;
  // Six labels a side although only five units fit: positions up to one whole unit outside the
  // window are labelled, here 3000 - 3600 = -600. A text such as "-1" is 180 wide, so it starts 90
  // left of its position.
  for (int k = 1; k <= 6; ++k)
    xLabels.push_back({3000 - 600 * k - 90, 2258, "-" + std::to_string(k)});
  for (int k = 1; k <= 6; ++k) xLabels.push_back({3000 + 600 * k - 45, 2258, std::to_string(k)});
  // y labels: right-aligned 30 + 8 twips left of the axis, centred on their
  // line (half of 195 cut is 97); those above the origin first.
  std::vector<Label> above, below;
  // The fourth label belongs to 2250 - 2400 = -150, less than a unit outside; a fifth at -750
  // would be too far. Downward the limit is 4500 + 600 = 5100, so 4650 is labelled and 5250 is
  // not.
  for (int k = 1; k <= 4; ++k)
    above.push_back({3000 - 90 - 38, 2250 - 600 * k - 97, std::to_string(k)});
  for (int k = 1; k <= 4; ++k)
    below.push_back({3000 - 180 - 38, 2250 + 600 * k - 97, "-" + std::to_string(k)});

  const auto labels = LabelsOf(s);
  // Must stop the test on a mismatch, because the slices below index the list by these counts.
  ASSERT_EQ(labels.size(), 12u + 8u + 1u);
  EXPECT_EQ(std::vector<Label>(labels.begin(), labels.begin() + 12), xLabels);
  // Only the groups have a fixed order, those above the origin before those below. Within a group
  // the order is left open, so both sides are sorted first.
  std::vector<Label> gotAbove(labels.begin() + 12, labels.begin() + 16);
  std::vector<Label> gotBelow(labels.begin() + 16, labels.begin() + 20);
  std::sort(gotAbove.begin(), gotAbove.end());
  std::sort(gotBelow.begin(), gotBelow.end());
  std::sort(above.begin(), above.end());
  std::sort(below.begin(), below.end());
  EXPECT_EQ(gotAbove, above);
  EXPECT_EQ(gotBelow, below);
  // The origin's label is printed last. It takes its right end from the y labels and its height
  // from the x labels, so it sits below and left of the crossing.
  EXPECT_EQ(labels.back(), (Label{3000 - 90 - 38, 2258, "0"}));
  for (const auto& c : Prints(s)) EXPECT_EQ(c.Color, ValuesColor);

  EXPECT_EQ(s.Width, 1);
}

// --- grid and labels for origins anywhere ---

struct OriginCase {
  // Sizes are floating point so that a window of fractional twips can be tried. Scale is in twips
  // per unit, and the origin is in twips from the top left corner, where it may lie far outside
  // the window.
  const char* Name;
  double Width, Height;
  int32_t Scale, Ox, Oy;
};

class Frame : public ::testing::TestWithParam<OriginCase> {};

// Every whole-unit position inside the window gets its grid line, the origin's
// from both passes, and no line is drawn off the grid or a unit or more out.
// Every whole-unit position within one unit of the window gets exactly one
// label, the origin's own only the "0". The axes are drawn where they lie in
// the window.
TEST_P(Frame, GridAxesAndLabelsCoverEveryWholeUnitOnce) {
  const OriginCase& c = GetParam();
  DocumentModel d = Document(c.Width, c.Height);
  // Scale, horizontal origin and vertical origin are set one at a time, each call handing back the
  // model's current values for the other two. The expectations below are computed from the case,
  // so the view must end up at exactly these numbers.
  d.SetView(c.Scale, d.OriginX(), d.OriginY());
  d.SetView(d.Scale(), c.Ox, d.OriginY());
  d.SetView(d.Scale(), d.OriginX(), c.Oy);
  RecordingSurface s(c.Width, c.Height);
  d.Draw(s);

  // nearbyint rounds halves to the even neighbour in the default rounding mode: 6000.5 becomes
  // 6000 and 4499.5 becomes 4500. The full-length grid lines and axes must end at these whole
  // numbers.
  const int64_t W = static_cast<int64_t>(std::nearbyint(c.Width));
  const int64_t H = static_cast<int64_t>(std::nearbyint(c.Height));
  const int64_t sc = c.Scale, ox = c.Ox, oy = c.Oy;

  // Grid.
  std::map<int64_t, int> vertical, horizontal;
  // Counts how often each position is drawn, so that repeated lines show up as well as absent
  // ones. A line with equal X ends is vertical and must span the full height; the others must span
  // the full width.
  for (const auto& l : LinesIn(s, GridColor)) {
    if (l.X1 == l.X2) {
      EXPECT_EQ(l.Y1, 0);
      EXPECT_EQ(l.Y2, H);
      ++vertical[l.X1];
    } else {
      EXPECT_EQ(l.X1, 0);
      EXPECT_EQ(l.X2, W);
      EXPECT_EQ(l.Y1, l.Y2);
      ++horizontal[l.Y1];
    }
  }
  // Checks one direction both ways: each drawn line must be on the grid, less than a unit outside
  // the window and drawn the right number of times, and each grid position inside must have been
  // drawn.
  auto checkGrid = [&](const std::map<int64_t, int>& drawn, int64_t o, int64_t extent,
                       const char* what) {
    for (const auto& [p, n] : drawn) {
      EXPECT_EQ((p - o) % sc, 0) << what << " line off the grid at " << p;
      EXPECT_GT(p, -sc) << what;
      EXPECT_LT(p, extent + sc) << what;
      // Two lines are expected only at an origin inside the window, edges included, where both
      // passes start. With the origin at -1, a line drawn there counts once.
      EXPECT_EQ(n, (p == o && p >= 0 && p <= extent) ? 2 : 1) << what << " line at " << p;
    }
    // Finds the first grid position at or right of 0. The remainder of a negative number is
    // negative in C++, hence the added unit: for -1234 and 600 it is -34, then 566, which is -1234
    // + 3 * 600. The second remainder brings a result of 600 back to 0.
    for (int64_t p = ((o % sc) + sc) % sc; p <= extent; p += sc) {
      EXPECT_TRUE(drawn.count(p)) << what << " grid position " << p << " has no line";
    }
  };
  checkGrid(vertical, ox, W, "vertical");
  checkGrid(horizontal, oy, H, "horizontal");

  // Axes.
  std::vector<Seg> axes;
  // The far edge is excluded, unlike for the grid: an origin at 6000 in a window 6000 wide gets a
  // grid line but no axis, while an origin at 0 gets both.
  if (0 <= ox && ox < W) axes.push_back({ox, 0, ox, H});
  if (0 <= oy && oy < H) axes.push_back({0, oy, W, oy});
  EXPECT_EQ(Segs(LinesIn(s, AxesColor)), axes);

  // Labels: x labels in their order, then the y labels above and below the
  // origin as groups, then the "0".
  const bool xnear = -sc <= ox && ox <= W + sc;
  const bool ynear = -sc <= oy && oy <= H + sc;
  auto width = [](const std::string& t) { return static_cast<int64_t>(90 * t.size()); };
  std::vector<Label> xs, above, below, zero;
  if (ynear) {
    // Walks left from the origin and skips what is still too far right. With the origin at 20000,
    // k = -22 lies at 6800, beyond 6600, so the first label is -23 at 6200.
    for (int64_t k = -1; ox + k * sc >= -sc; --k) {
      if (ox + k * sc <= W + sc) {
        const std::string t = FormatLong(static_cast<int32_t>(k));
        xs.push_back({ox + k * sc - width(t) / 2, oy + 8, t});
      }
    }
    for (int64_t k = 1; ox + k * sc <= W + sc; ++k) {
      if (ox + k * sc >= -sc) {
        const std::string t = FormatLong(static_cast<int32_t>(k));
        xs.push_back({ox + k * sc - width(t) / 2, oy + 8, t});
      }
    }
  }
  if (xnear) {
    // Twips grow downward while y values grow upward, so positive numbers lie at oy - k * sc,
    // above the origin.
    for (int64_t k = 1; oy - k * sc >= -sc; ++k) {
      const std::string t = FormatLong(static_cast<int32_t>(k));
      if (oy - k * sc <= H + sc) above.push_back({ox - width(t) - 8 - 30, oy - k * sc - 97, t});
    }
    for (int64_t k = -1; oy - k * sc <= H + sc; --k) {
      const std::string t = FormatLong(static_cast<int32_t>(k));
      if (oy - k * sc >= -sc) below.push_back({ox - width(t) - 8 - 30, oy - k * sc - 97, t});
    }
  }
  // The "0" belongs to both axes, so it needs the origin near the window in both directions.
  if (xnear && ynear) zero.push_back({ox - 90 - 8 - 30, oy + 8, "0"});

  const auto labels = LabelsOf(s);
  ASSERT_EQ(labels.size(), xs.size() + above.size() + below.size() + zero.size());
  // Has no range check of its own; the size assertion just above keeps the slices inside the list.
  auto part = [&](size_t from, size_t n) {
    std::vector<Label> r(labels.begin() + static_cast<ptrdiff_t>(from),
                         labels.begin() + static_cast<ptrdiff_t>(from + n));
    return r;
  };
  // Takes its list by value, so temporaries can be passed and the expected lists stay as they are.
  auto sorted = [](std::vector<Label> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(part(0, xs.size()), xs);
  EXPECT_EQ(sorted(part(xs.size(), above.size())), sorted(above));
  EXPECT_EQ(sorted(part(xs.size() + above.size(), below.size())), sorted(below));
  EXPECT_EQ(part(labels.size() - zero.size(), zero.size()), zero);
}

// Several cases come in pairs one twip apart, such as -600 and -601 or 6600 and 6601, to pin down
// which side of the one-unit limit is included. At a scale of 6600 a unit is larger than the whole
// window, so labels well outside it are still expected.
INSTANTIATE_TEST_SUITE_P(
    Origins, Frame,
    ::testing::Values(OriginCase{"Centre", 6000, 4500, 600, 3000, 2250},
                      OriginCase{"FarLeft", 6000, 4500, 600, -20000, 2250},
                      OriginCase{"FarRight", 6000, 4500, 600, 20000, 2250},
                      OriginCase{"FarRightOnAGridPosition", 6000, 4500, 600, 20400, 2250},
                      OriginCase{"FarAbove", 6000, 4500, 600, 3000, -20000},
                      OriginCase{"FarBelow", 6000, 4500, 600, 3000, 20000},
                      OriginCase{"FarAwayBothWays", 6000, 4500, 600, -20000, 50000},
                      OriginCase{"ExactlyOneUnitLeft", 6000, 4500, 600, -600, 2250},
                      OriginCase{"JustOverOneUnitLeft", 6000, 4500, 600, -601, 2250},
                      OriginCase{"ExactlyOneUnitRight", 6000, 4500, 600, 6600, 2250},
                      OriginCase{"JustOverOneUnitRight", 6000, 4500, 600, 6601, 2250},
                      OriginCase{"ExactlyOneUnitAbove", 6000, 4500, 600, 3000, -600},
                      OriginCase{"ExactlyOneUnitBelow", 6000, 4500, 600, 3000, 5100},
                      OriginCase{"JustOverOneUnitBelow", 6000, 4500, 600, 3000, 5101},
                      OriginCase{"OnLeftAndTopEdges", 6000, 4500, 600, 0, 0},
                      OriginCase{"OnRightAndBottomEdges", 6000, 4500, 600, 6000, 4500},
                      OriginCase{"JustOutsideTopLeft", 6000, 4500, 600, -1, -1},
                      OriginCase{"OffGridBothWays", 6000, 4500, 600, -1234, 7777},
                      OriginCase{"SmallestZoomFractionalSize", 6000.5, 4499.5, 350, 2999, 2251},
                      OriginCase{"LargestZoomSmallWindow", 1000, 700, 6600, 500, 350},
                      OriginCase{"LargestZoomOriginOutside", 1000, 700, 6600, -5000, 7000}),
    [](const auto& info) { return std::string(info.param.Name); });

// The origin's height is still inside the window, so the x axis and its labels must remain while
// everything tied to the y axis disappears.
TEST(Background, OriginFarLeftDrawsNoYAxisNoYLabelsAndNoZero) {
  DocumentModel d = Document(6000, 4500);
  d.SetView(d.Scale(), -20000, d.OriginY());
  RecordingSurface s(6000, 4500);
  d.Draw(s);
  EXPECT_EQ(Segs(LinesIn(s, AxesColor)), (std::vector<Seg>{{0, 2250, 6000, 2250}}));
  std::vector<std::string> texts;
  for (const auto& l : LabelsOf(s)) texts.push_back(l.Text);
  // −20000 + 600k within [−600, 6600]: k = 33 … 44, all on the x axis.
  std::vector<std::string> expected;
  for (int k = 33; k <= 44; ++k) expected.push_back(std::to_string(k));
  EXPECT_EQ(texts, expected);
  for (const auto& l : LabelsOf(s)) EXPECT_EQ(l.Y, 2258);
}

TEST(Background, OriginBelowByMoreThanAUnitKeepsOnlyTheYLabels) {
  DocumentModel d = Document(6000, 4500);
  // One twip past the last height at which x labels and the "0" are still printed.
  d.SetView(d.Scale(), d.OriginX(), 4500 + 600 + 1);
  RecordingSurface s(6000, 4500);
  d.Draw(s);
  EXPECT_EQ(Segs(LinesIn(s, AxesColor)), (std::vector<Seg>{{3000, 0, 3000, 4500}}));
  std::vector<std::string> texts;
  for (const auto& l : LabelsOf(s)) {
    texts.push_back(l.Text);
    // The left end depends on the length of the text; the right end must be 2962 for each label.
    EXPECT_EQ(l.X + 90 * static_cast<int64_t>(l.Text.size()), 3000 - 38) << l;  // along the y axis
  }
  // Sorting as text gives numeric order here because the numbers have one digit.
  std::sort(texts.begin(), texts.end());
  // 5101 − 600k within [−600, 5100]: k = 1 … 9.
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

// Both documents get the same origin, away from the centre, so labels placed from a default
// position instead of the real origin would be noticed. The check that the first list is not empty
// keeps two empty lists from passing as equal.
TEST(Background, LabelsStayWhereTheAxesWouldBeWhenAxesAndGridAreHidden) {
  DocumentModel shown = Document(6000, 4500);
  shown.SetView(shown.Scale(), 1234, shown.OriginY());
  shown.SetView(shown.Scale(), shown.OriginX(), 987);
  DocumentModel hidden = Document(6000, 4500);
  hidden.SetView(hidden.Scale(), 1234, hidden.OriginY());
  hidden.SetView(hidden.Scale(), hidden.OriginX(), 987);
  DocumentAppearance look = hidden.Appearance();
  look.AxesVisible = false;
  look.GridVisible = false;
  hidden.SetAppearance(look);
  RecordingSurface a(6000, 4500), b(6000, 4500);
  shown.Draw(a);
  hidden.Draw(b);
  EXPECT_FALSE(LabelsOf(a).empty());
  EXPECT_EQ(LabelsOf(b), LabelsOf(a));
  EXPECT_TRUE(Lines(b).empty());
}

TEST(Background, HiddenPartsAreNotDrawn) {
  DocumentModel d = Document(6000, 4500);
  DocumentAppearance look = d.Appearance();
  look.ValuesVisible = false;
  look.AxesVisible = false;
  look.BackgroundColor = 0x123456;
  d.SetAppearance(look);
  RecordingSurface s(6000, 4500);
  d.Draw(s);
  EXPECT_TRUE(Prints(s).empty());
  EXPECT_TRUE(LinesIn(s, AxesColor).empty());
  // The same 12 vertical and 8 horizontal lines as in the default document: hiding axes and labels
  // must not touch the grid.
  EXPECT_EQ(LinesIn(s, GridColor).size(), 20u);
  EXPECT_EQ(s.Calls.front().Color, 0x123456);

  {
    // Read again from the model so that the parts hidden earlier stay hidden and only the grid
    // changes.
    DocumentAppearance look = d.Appearance();
    look.GridVisible = false;
    d.SetAppearance(look);
  }
  RecordingSurface empty(6000, 4500);
  d.Draw(empty);
  // With everything hidden the window is still cleared, and nothing else is drawn.
  ASSERT_EQ(empty.Calls.size(), 1u);
  EXPECT_EQ(empty.Calls[0].What, SurfaceCall::Clear);
}

// The parameter is the axes' pen width and the gap in twips expected between an axis and its
// labels.
class AxisWidth : public ::testing::TestWithParam<std::pair<int32_t, int64_t>> {};

TEST_P(AxisWidth, SetsThePenOfTheAxesAndTheGapOfTheLabels) {
  const auto [width, gap] = GetParam();
  DocumentModel d = Document(6000, 4500);
  DocumentAppearance look = d.Appearance();
  look.AxesWidth = width;
  look.AxesStyle = DrawDashDot;
  d.SetAppearance(look);
  RecordingSurface s(6000, 4500);
  d.Draw(s);
  for (const auto& l : LinesIn(s, AxesColor)) {
    EXPECT_EQ(l.Width, width);
    EXPECT_EQ(l.Style, DrawDashDot);
  }
  for (const auto& l : LabelsOf(s)) {
    const int64_t right = l.X + 90 * static_cast<int64_t>(l.Text.size());
    // The "0" has to be tested first, since it shares its height with the x labels but is aligned
    // like a y label.
    if (l.Text == "0") {
      EXPECT_EQ(l.Y, 2250 + gap);
      EXPECT_EQ(right, 3000 - gap - 30);
    } else if (l.Y == 2250 + gap) {
      // Works because the origin, 3000, is itself a multiple of 600. For "1" the ends are 3555 and
      // 3645, and their middle is 3600.
      EXPECT_EQ((right + l.X) / 2 % 600, 0) << l;  // centred on its grid position
    } else {
      EXPECT_EQ(right, 3000 - gap - 30) << l << ": y labels end gap + 30 left of the axis";
    }
  }
  EXPECT_EQ(s.Width, 1);
}

INSTANTIATE_TEST_SUITE_P(Widths, AxisWidth,
                         ::testing::Values(std::pair{1, 8}, std::pair{2, 15}, std::pair{3, 22},
                                           std::pair{4, 30}, std::pair{5, 38}, std::pair{6, 45}),
                         [](const auto& info) {
                           return "Width" + std::to_string(info.param.first);
                         });

TEST(Background, PenWidthIsResetToOneAfterGridAndAxesButTheStyleIsLeft) {
  DocumentModel d = Document(6000, 4500);
  DocumentAppearance look = d.Appearance();
  look.GridWidth = 3;
  look.GridStyle = DrawDot;  // wide and dotted: handed over as it is
  look.AxesWidth = 6;
  look.AxesStyle = DrawDash;
  d.SetAppearance(look);
  RecordingSurface s(6000, 4500);

  // Grid and axes are drawn by separate calls so that the pen left behind by each can be inspected
  // in between.
  d.DrawGrid(s);
  for (const auto& l : Lines(s)) {
    EXPECT_EQ(l.Width, 3);
    EXPECT_EQ(l.Style, DrawDot);
  }
  EXPECT_EQ(s.Width, 1);
  EXPECT_EQ(s.Style, DrawDot);

  d.DrawAxes(s);
  // The surface still holds the grid lines of the earlier call, so the axes are picked out by
  // colour.
  EXPECT_EQ(LinesIn(s, AxesColor).size(), 2u);
  EXPECT_EQ(s.Width, 1);
  EXPECT_EQ(s.Style, DrawDash);
}

TEST(Background, DrawOrderIsClearGridAxesLabelsThenCurves) {
  DocumentModel d = Document(6000, 4500);
  AddPoints(d, "-1", "1", {"0", "1", "0"});
  // The curve needs a colour other than those of grid and axes, or its lines would be ranked with
  // theirs.
  Edit(d, 1, [](GraphProperties& p) { p.Color = 0x0000FF; });
  RecordingSurface s(6000, 4500);
  d.Draw(s);
  // Gives each call the number of its drawing stage. Calls of the same stage share a number, so
  // the list is sorted exactly when no stage starts before an earlier one has ended.
  auto rank = [](const SurfaceCall& c) {
    if (c.What == SurfaceCall::Clear) return 0;
    if (c.What == SurfaceCall::Print) return 3;
    if (c.Color == GridColor) return 1;
    if (c.Color == AxesColor) return 2;
    return 4;
  };
  std::vector<int> ranks;
  for (const auto& c : s.Calls) ranks.push_back(rank(c));
  EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()));
  // A sorted list could also lack a stage altogether, so each of the five must occur at least
  // once.
  for (int r = 0; r <= 4; ++r)
    EXPECT_NE(std::find(ranks.begin(), ranks.end(), r), ranks.end()) << r;
}

TEST(Background, LabelNumbersBeyondThe32BitRangeKeepTheirValue) {
  // Reachable with an edited settings store: a scale of 1 twip per unit (a
  // zoom step one less than the scale) and an origin moved to its limit.
  DocumentModel d = Document(6000, 4500);
  d.SetView(1, d.OriginX(), d.OriginY());
  // At one twip per unit, position 0 in the window then stands for 2147483648, one more than a
  // 32-bit integer can hold.
  d.SetView(d.Scale(), INT32_MIN, d.OriginY());
  RecordingSurface s(6000, 4500);
  d.DrawValues(s);
  const auto labels = LabelsOf(s);
  ASSERT_FALSE(labels.empty());
  for (const auto& l : labels) {
    // Half of 90 twips per character, added to the left end, gives the position the label belongs
    // to. The sum is 64 bits wide, so subtracting INT32_MIN cannot overflow.
    const int64_t centre = l.X + 45 * static_cast<int64_t>(l.Text.size());
    EXPECT_EQ(std::stoll(l.Text), centre - INT32_MIN) << l;
  }
}

// --- beyond the zoom keys' range: the grid follows the step, labels show
// the decimals they need, and no label overlaps the one before it ---

struct SteppedCase {
  const char* Name;
  int32_t Scale;
  int64_t StepTwips;                  // between grid lines
  std::vector<std::string> FirstRight;  // the first x labels right of the origin
};

TEST(SteppedBackground, GridAndLabelsFollowTheStepBeyondTheKeys) {
  const SteppedCase cases[] = {
      // 0.01 units at 60,000 twips per unit: 600 twips apart.
      {"ZoomedIn", 60000, 600, {"0.01", "0.02", "0.03", "0.04", "0.05"}},
      // 5 units at 50: 250 twips apart (the smallest of 1, 2, 5 x 10^k at 120 or more);
      // "-60" at the window's left end is wider than that with a digit's gap,
      // so a label goes at every other line.
      {"ZoomedOut", 50, 250, {"10", "20", "30"}},
  };
  for (const SteppedCase& c : cases) {
    SCOPED_TRACE(c.Name);
    DocumentModel d = Document(6000, 4500);
    d.SetView(c.Scale, 3000, 2250);
    RecordingSurface s(6000, 4500);
    d.Draw(s);
    std::vector<int64_t> vertical;
    for (const auto& l : LinesIn(s, GridColor)) {
      if (l.X1 == l.X2) vertical.push_back(l.X1);
    }
    std::sort(vertical.begin(), vertical.end());
    ASSERT_FALSE(vertical.empty());
    for (size_t i = 1; i < vertical.size(); ++i) {
      // Repeated positions are not removed, so a line drawn twice, even the one through the
      // origin, would show as a distance of 0 and fail.
      EXPECT_EQ(vertical[i] - vertical[i - 1], c.StepTwips);
    }
    EXPECT_TRUE(std::binary_search(vertical.begin(), vertical.end(), 3000)) << "through the origin";
    std::vector<std::string> right;
    for (const auto& l : LabelsOf(s)) {
      // Keeps the x labels right of the origin; the "0" has the same height but starts left of the
      // axis.
      if (l.Y == 2250 + 8 && l.X > 3000) right.push_back(l.Text);
    }
    // Has to hold before the cut below, because resize would fill a shorter list with empty texts.
    ASSERT_GE(right.size(), c.FirstRight.size());
    right.resize(c.FirstRight.size());
    EXPECT_EQ(right, c.FirstRight);
  }
}

// At the smallest key scale far from the origin the labels are wider than a
// unit: every other one is left out, and none overlaps another.
TEST(SteppedBackground, NoLabelOverlapsAnotherAtAnyScale) {
  // Besides the smallest key scale the list has scales below and above the keys' range. Far
  // origins make the numbers long: at 350 with the origin at 130000 the window shows numbers
  // around -371, whose four characters take 360 twips, more than a unit.
  for (int32_t scale : {350, 351, 600, 1, 7, 119, 6601, 150000}) {
    for (int32_t ox : {3000, -120000, 130000}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " origin " << ox);
      DocumentModel d = Document(6000, 4500);
      d.SetView(scale, ox, 2250);
      RecordingSurface s(6000, 4500);
      d.DrawValues(s);
      std::vector<std::pair<int64_t, int64_t>> xs;
      for (const auto& l : LabelsOf(s)) {
        if (l.Y == 2250 + 8 && l.Text != "0") {
          // Stores the left and right end of each text. Once sorted by left end, comparing
          // neighbours is enough to rule out an overlap between any two; touching ends are
          // allowed.
          xs.push_back({l.X, l.X + 90 * static_cast<int64_t>(l.Text.size())});
        }
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 1; i < xs.size(); ++i) {
        EXPECT_LE(xs[i - 1].second, xs[i].first) << "labels overlap at " << xs[i].first;
      }
      // With the origin inside the window some x labels must be printed, so the overlap check
      // cannot pass merely because nothing was drawn.
      if (ox == 3000) {
        EXPECT_FALSE(xs.empty());
      }
    }
  }
}
