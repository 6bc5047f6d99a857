// The legend: where its box stands (each corner, away from the origin's
// labels when a corner allows), which rows it holds, and how the document
// draws it over the curves (a recording surface: text 90 twips a character,
// 195 high).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSurface.h"
#include "ViewTestSupport.h"
#include "view/DocumentModel.h"
#include "view/Legend.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Checks the legend in two stages: first the functions that choose its rows and place its box,
// called directly with hand-made entries, then the same legend as a document draws it, read back
// from the calls a recording surface keeps. The first stage relies on box coordinates worked out
// by hand from the fixed text size. The second goes through Drawn, which sets up and samples a
// one-graph document before it is drawn. The last tests cover the legend's undo steps and what
// listeners are told. Lengths are in twips, 15 to a pixel here, with y growing downwards.
constexpr int64_t W = 9600, H = 7200;  // 640 x 480 pixels

LegendLook Look(int64_t width = W, int64_t height = H) { return {width, height, 195, 270}; }

// The width follows the surface's rule of 90 twips a character, so hand-made entries measure the
// same as entries that LegendEntries reads from a RecordingSurface.
LegendEntry Entry(const std::string& text) { return {text, 90.0 * text.size(), 0xFF, true, 1}; }

// One row of ten characters: 150 + 300 + 90 + 900 wide, 75 + 195 + 75 high.
const std::vector<LegendEntry> OneRow = {Entry("0123456789")};
// The four boxes are the 1440 by 345 legend of OneRow set 120 twips from the edges: the right edge
// is 9600 - 120 = 9480 and the left 9480 - 1440 = 8040; the bottom is 7200 - 120 = 7080 and the
// top 7080 - 345 = 6735. A change to the margin, padding, sample length or gap means working them
// out again.
constexpr TwipsBox TopLeftBox{120, 120, 1560, 465};
constexpr TwipsBox TopRightBox{8040, 120, 9480, 465};
constexpr TwipsBox BottomLeftBox{120, 6735, 1560, 7080};
constexpr TwipsBox BottomRightBox{8040, 6735, 9480, 7080};

// A label-sized box inside the legend of that corner.
TwipsBox Inside(const TwipsBox& b) { return {b.Left + 100, b.Top + 100, b.Left + 190, b.Top + 295}; }

TEST(LegendBox, StandsInEachCornerAMarginFromTheEdges) {
  const struct {
    LegendCorner corner;
    TwipsBox box;
  } cases[] = {{LegendCorner::TopLeft, TopLeftBox},
               {LegendCorner::TopRight, TopRightBox},
               {LegendCorner::BottomLeft, BottomLeftBox},
               {LegendCorner::BottomRight, BottomRightBox}};
  for (const auto& c : cases) {
    const auto layout = LegendBox(OneRow, Look(), c.corner, {});
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->Box, c.box) << static_cast<int>(c.corner);
    EXPECT_EQ(layout->Corner, c.corner);
    EXPECT_FALSE(layout->More);
  }
}

// The fixed order: top right, top left, bottom right, bottom left, the
// chosen corner passed over.
TEST(LegendBox, ACornerOverTheOriginsLabelsGivesWayToTheFirstFreeOne) {
  const TwipsBox tl = Inside(TopLeftBox), tr = Inside(TopRightBox), bl = Inside(BottomLeftBox),
                 br = Inside(BottomRightBox);
  // In "bottom left and top right covered" the search starts at top right, finds it taken and
  // stops at top left. "three covered" has to go through the whole order to reach bottom left.
  // With every corner covered the chosen one is kept, so a legend is still placed.
  const struct {
    const char* name;
    LegendCorner chosen;
    std::vector<TwipsBox> labels;
    LegendCorner expected;
  } cases[] = {
      {"free stays", LegendCorner::BottomLeft, {tr, tl}, LegendCorner::BottomLeft},
      {"top right covered", LegendCorner::TopRight, {tr}, LegendCorner::TopLeft},
      {"top left covered", LegendCorner::TopLeft, {tl}, LegendCorner::TopRight},
      {"bottom left and top right covered", LegendCorner::BottomLeft, {bl, tr}, LegendCorner::TopLeft},
      {"three covered", LegendCorner::BottomRight, {br, tr, tl}, LegendCorner::BottomLeft},
      {"all covered stays", LegendCorner::BottomLeft, {tl, tr, bl, br}, LegendCorner::BottomLeft},
      // A label that only touches the outline counts: the line would cross it.
      {"edge", LegendCorner::TopRight, {{9480, 465, 9500, 500}}, LegendCorner::TopLeft},
      {"beside", LegendCorner::TopRight, {{9481, 466, 9500, 500}}, LegendCorner::TopRight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto layout = LegendBox(OneRow, Look(), c.chosen, c.labels);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->Corner, c.expected);
    // Indexed by the enumerator's value, so this order must match the order of LegendCorner: top
    // left, top right, bottom left, bottom right.
    const TwipsBox boxes[] = {TopLeftBox, TopRightBox, BottomLeftBox, BottomRightBox};
    EXPECT_EQ(layout->Box, boxes[static_cast<int>(c.expected)]);
  }
}

TEST(LegendBox, RowsThatDoNotFitTheHeightEndInAnEllipsis) {
  // Three rows of 225 twips fit between the margins and the padding.
  const int64_t height = 2 * LegendMargin + 2 * LegendPadding + 3 * 225;
  const std::vector<LegendEntry> five = {Entry("a"), Entry("b"), Entry("c"), Entry("d"), Entry("e")};
  // The ellipsis takes a row of its own: four entries in room for three give two names and the
  // ellipsis, and room for a single row holds the ellipsis alone, with no names but More set.
  const struct {
    const char* name;
    size_t entries;
    int64_t height;
    std::vector<std::string> rows;
    bool more;
  } cases[] = {
      {"all fit", 3, height, {"a", "b", "c"}, false},
      {"one too many", 4, height, {"a", "b"}, true},
      {"tall picture", 5, H, {"a", "b", "c", "d", "e"}, false},
      {"room for one row", 5, height - 2 * 225, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LegendEntry> entries(five.begin(), five.begin() + static_cast<long>(c.entries));
    const auto layout = LegendBox(entries, Look(W, c.height), LegendCorner::BottomRight, {});
    ASSERT_TRUE(layout);
    std::vector<std::string> rows;
    for (const LegendEntry& e : layout->Rows) rows.push_back(e.Text);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(layout->More, c.more);
    // The box stays inside the picture's margins.
    EXPECT_GE(layout->Box.Top, LegendMargin);
    EXPECT_LE(layout->Box.Bottom, c.height - LegendMargin);
  }
  // The height is now 1065 - 675 = 390, which the margins and padding use up, so there is no
  // layout at all rather than an empty box.
  EXPECT_FALSE(LegendBox(five, Look(W, height - 3 * 225), LegendCorner::TopRight, {})) << "no row fits";
  EXPECT_FALSE(LegendBox({}, Look(), LegendCorner::TopRight, {})) << "no visible graph";
}

TEST(LegendBox, IsAsWideAsItsWidestTextOrTheEllipsis) {
  const auto layout = LegendBox({Entry("ab"), Entry("abcdef"), Entry("a")}, Look(), LegendCorner::TopLeft, {});
  ASSERT_TRUE(layout);
  // The longest of the three texts decides, wherever it stands in the list: "abcdef" is 6 * 90 =
  // 540 wide, so the box is 150 + 300 + 90 + 540 = 1080.
  EXPECT_EQ(layout->Box.Right - layout->Box.Left, 2 * LegendPadding + LegendSampleLength + LegendGap + 540);
  // A wider text than the picture starts at the left margin in a right corner too.
  const auto wide = LegendBox({Entry(std::string(200, 'w'))}, Look(), LegendCorner::BottomRight, {});
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->Box.Left, LegendMargin);
}

// Width has two meanings, told apart by Line: the line's width when the graph draws lines, the
// size of its points when it draws points only. Each graph gets different numbers so that a mix-up
// shows.
TEST(LegendEntries, VisibleGraphsInOrderNamedByDescriptionElseFunction) {
  DocumentModel d;
  d.SetDocumentDefaults(W, H);
  GraphProperties wave = GraphOf("sin(x)", "-1", "1", "0.5");
  wave.Description = "wave";
  wave.Color = 0x0000FF;
  wave.LinesWidth = 3;
  Append(d, wave);
  GraphProperties hidden = GraphOf("x^2", "-1", "1", "0.5");
  hidden.Visible = false;
  Append(d, hidden);
  GraphProperties points = GraphOf("cos(x)", "-1", "1", "0.5");
  points.DrawLines = false;
  points.DrawPoints = true;
  points.PointsSize = 4;
  points.Color = 0x00FF00;
  Append(d, points);
  GraphProperties both = GraphOf("x", "-1", "1", "0.5");
  both.DrawPoints = true;
  both.LinesWidth = 2;
  both.PointsSize = 5;
  Append(d, both);

  RecordingSurface surface(W, H);
  const std::vector<LegendEntry> rows = LegendEntries(d.Graphs(), surface);
  // Four graphs were appended; the hidden one leaves no gap, so cos(x) follows wave directly.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Text, "wave");
  EXPECT_EQ(rows[0].TextWidth, 360);
  EXPECT_EQ(rows[0].Color, 0x0000FF);
  EXPECT_TRUE(rows[0].Line);
  EXPECT_EQ(rows[0].Width, 3);
  EXPECT_EQ(rows[1].Text, "cos(x)");
  EXPECT_FALSE(rows[1].Line) << "points only: a dot";
  EXPECT_EQ(rows[1].Width, 4);
  EXPECT_EQ(rows[2].Text, "x");
  EXPECT_TRUE(rows[2].Line) << "lines and points: a line";
  EXPECT_EQ(rows[2].Width, 2);
}

// --- drawn by the document ---

struct Drawn {
  // Background, axes, values and curve each get their own colour, so a recorded call can be traced
  // to what drew it. The graph is sampled here because the curve is drawn from its samples.
  explicit Drawn(bool legend, int32_t originX = W / 2, int32_t originY = H / 2) {
    d.SetDocumentDefaults(W, H);
    DocumentAppearance look = d.Appearance();
    look.BackgroundColor = 0x101010;
    look.AxesColor = 0x202020;
    look.ValuesColor = 0x303030;
    look.LegendVisible = legend;
    d.SetAppearance(look);
    d.SetView(600, originX, originY);
    GraphProperties g = GraphOf("x", "-2", "2", "0.5");
    g.Color = 0x0000FF;
    Append(d, g);
    d.GraphsEval(1);
  }
  // The returned reference is to this object's own surface, so the Drawn must outlive it.
  const RecordingSurface& Draw() {
    d.Draw(surface);
    return surface;
  }
  DocumentModel d;
  RecordingSurface surface{W, H};
};

TEST(DrawLegend, ABoxInTheBackgroundOutlinedInTheAxesColourOverTheCurves) {
  Drawn doc(true);
  const RecordingSurface& s = doc.Draw();
  const auto fills = s.Of(SurfaceCall::FillBox);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Color, 0x101010);
  // One row "x": 150 + 300 + 90 + 90 wide at the top right.
  const TwipsBox box{W - 120 - 630, 120, W - 120, 465};
  EXPECT_EQ((TwipsBox{fills[0].X1, fills[0].Y1, fills[0].X2, fills[0].Y2}), box);

  // After the last line of the curve: the fill, the outline, the sample, the name.
  size_t fill = 0, lastCurve = 0;
  for (size_t i = 0; i < s.Calls.size(); ++i) {
    if (s.Calls[i].What == SurfaceCall::FillBox) fill = i;
  }
  // The search stops at the fill because the legend's sample line has the curve's colour and would
  // otherwise be taken for the curve's last line.
  for (size_t i = 0; i < fill; ++i) {
    if (s.Calls[i].What == SurfaceCall::Line && s.Calls[i].Color == 0x0000FF) lastCurve = i;
  }
  // Zero is also the starting value, so this fails when no curve line was found before the fill.
  ASSERT_GT(lastCurve, 0u);
  ASSERT_GT(fill, lastCurve);
  std::vector<SurfaceCall> after(s.Calls.begin() + static_cast<long>(fill) + 1, s.Calls.end());
  // Four outline lines, one sample and one name; the exact count also shows that nothing is drawn
  // after the legend.
  ASSERT_EQ(after.size(), 6u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(after[i].What, SurfaceCall::Line);
    EXPECT_EQ(after[i].Color, 0x202020);
    EXPECT_EQ(after[i].Style, DrawSolid);
  }
  EXPECT_EQ(after[4].What, SurfaceCall::Line);
  EXPECT_EQ(after[4].Color, 0x0000FF);
  // The sample starts after the padding of 75 and is 300 long, ending at 375; the gap of 90 then
  // puts the name at 465.
  EXPECT_EQ(after[4].X1, box.Left + 75);
  EXPECT_EQ(after[4].X2, box.Left + 375);
  EXPECT_EQ(after[4].Y1, after[4].Y2);
  EXPECT_EQ(after[5].What, SurfaceCall::Print);
  EXPECT_EQ(after[5].Text, "x");
  EXPECT_EQ(after[5].Color, 0x303030);
  EXPECT_EQ(after[5].X1, box.Left + 465);
}

TEST(DrawLegend, NothingWhenOffOrWithoutAVisibleGraph) {
  Drawn off(false);
  EXPECT_TRUE(off.Draw().Of(SurfaceCall::FillBox).empty());
  Drawn hidden(true);
  hidden.d.SetGraphVisible(1, false);
  EXPECT_TRUE(hidden.Draw().Of(SurfaceCall::FillBox).empty());
}

TEST(DrawLegend, MovesOffTheOriginsLabelsAndStaysWhenTheyAreHidden) {
  // The origin near the top right corner: its "0" and "-1" labels would
  // lie under the box there.
  Drawn covered(true, W - 400, 300);
  // The origin at (9200, 300) lies inside the top right box, which spans 8850 to 9480 across and
  // 120 to 465 down. Top left is the next corner in the fixed order.
  const auto fills = covered.Draw().Of(SurfaceCall::FillBox);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].X1, LegendMargin) << "top left";
  EXPECT_EQ(fills[0].Y1, LegendMargin);
  // Only what is drawn is kept clear: without the labels it stays.
  Drawn noValues(true, W - 400, 300);
  DocumentAppearance look = noValues.d.Appearance();
  look.ValuesVisible = false;
  noValues.d.SetAppearance(look);
  const auto stays = noValues.Draw().Of(SurfaceCall::FillBox);
  ASSERT_EQ(stays.size(), 1u);
  EXPECT_EQ(stays[0].X2, W - LegendMargin) << "top right";
}

TEST(OriginLabelBoxes, TheZeroAndTheFirstLabelEachSideAsDrawn) {
  Drawn doc(false, 3000, 2000);
  const RecordingSurface& s = doc.Draw();
  const std::vector<TwipsBox> boxes = doc.d.OriginLabelBoxes(s);
  // Every box is where a label was printed, 90 twips a character.
  std::vector<std::string> found;
  // A box counts only if a label was printed at its left and top with its exact size; one without
  // a match adds nothing, and the comparison below then comes out short.
  for (const TwipsBox& b : boxes) {
    for (const auto& p : s.Of(SurfaceCall::Print)) {
      if (p.X1 == b.Left && p.Y1 == b.Top && b.Right - b.Left == 90 * static_cast<int64_t>(p.Text.size()) &&
          b.Bottom - b.Top == 195) {
        found.push_back(p.Text);
      }
    }
  }
  // The nearest label on either side of the origin along both axes, then the zero; the order is
  // part of what is checked.
  EXPECT_EQ(found, (std::vector<std::string>{"-1", "-1", "1", "1", "0"}));
}

TEST(LegendUndo, ShowingMovingAndHidingAreStepsThatMarkTheDocument) {
  DocumentModel d;
  d.SetDocumentDefaults(W, H);
  EXPECT_FALSE(d.LegendVisible());
  EXPECT_EQ(d.LegendPlace(), LegendCorner::TopRight);
  EXPECT_TRUE(d.SetLegend(true, LegendCorner::TopRight));
  EXPECT_TRUE(d.FileChanged());
  EXPECT_EQ(d.UndoText(), "Show Legend");
  EXPECT_TRUE(d.SetLegend(true, LegendCorner::BottomLeft));
  EXPECT_EQ(d.UndoText(), "Move Legend");
  // The three undos below, after which CanUndo is false, confirm that this call recorded nothing.
  EXPECT_FALSE(d.SetLegend(true, LegendCorner::BottomLeft)) << "no change, no step";
  EXPECT_TRUE(d.SetLegend(false, LegendCorner::BottomLeft));
  EXPECT_EQ(d.UndoText(), "Hide Legend");

  // Undoing the hide brings back the corner along with the visibility, so the legend reappears at
  // bottom left.
  ASSERT_TRUE(d.Undo());
  EXPECT_TRUE(d.LegendVisible());
  EXPECT_EQ(d.LegendPlace(), LegendCorner::BottomLeft);
  ASSERT_TRUE(d.Undo());
  EXPECT_EQ(d.LegendPlace(), LegendCorner::TopRight);
  ASSERT_TRUE(d.Undo());
  EXPECT_FALSE(d.LegendVisible());
  EXPECT_FALSE(d.CanUndo());
  ASSERT_TRUE(d.Redo());
  EXPECT_TRUE(d.LegendVisible());
}

}  // namespace

namespace {

struct PictureListener : DocumentListener {
  // Keeps only the picture flag, one entry for each call, so the list shows both how many changes
  // were told and which of them needed a redraw.
  void GraphChanged(int32_t, bool picture) override { Pictures.push_back(picture); }
  std::vector<bool> Pictures;
};

// A new description changes the picture only while the legend shows it.
TEST(LegendUndo, ADescriptionRedrawsOnlyWithTheLegendShown) {
  DocumentModel d;
  d.SetDocumentDefaults(W, H);
  Append(d, GraphOf("x", "-1", "1", "0.5"));
  d.GraphsEval(1);
  PictureListener told;
  // Added after the graph is appended and sampled, so that only the edits below are recorded.
  d.AddListener(&told);
  Edit(d, 1, [](GraphProperties& p) { p.Description = "line"; });
  d.SetLegend(true, LegendCorner::TopRight);
  Edit(d, 1, [](GraphProperties& p) { p.Description = "straight"; });
  // Just two entries: the edit with the legend hidden, then the one with it shown. SetLegend in
  // between adds none.
  EXPECT_EQ(told.Pictures, (std::vector<bool>{false, true}));
  // The listener is declared after the document and so destroyed before it; removing it keeps the
  // document from holding a pointer to a dead object.
  d.RemoveListener(&told);
}

}  // namespace
