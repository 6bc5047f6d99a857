// Curve drawing from stored samples: joining, breaking at failed samples and
// at jumps above MaxGap, clipping against the window, dots, pens, and the
// trace cross.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "RecordingSurface.h"
#include "ViewTestSupport.h"
#include "view/DocumentModel.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

using Ys = std::vector<std::optional<std::string>>;

// A document whose world coordinates are window twips: scale 1 and the origin
// at the top-left corner, so a sample (x, y) lies at (x, −y).
DocumentModel TwipDocument() {
  DocumentModel d;
  // Each call changes one view value and hands the other two back as they stand, so the scale is
  // set first and then each origin coordinate. World y points up and window y down, which is why
  // the tests below give the value "-100" for window y 100.
  d.SetView(1, d.OriginX(), d.OriginY());
  d.SetView(d.Scale(), 0, d.OriginY());
  d.SetView(d.Scale(), d.OriginX(), 0);
  return d;
}

// The usual view: 6000 × 4500 window, scale 600, origin at the centre.
DocumentModel DefaultDocument() {
  DocumentModel d;
  // At scale 600 with the origin at (3000, 2250) the window shows world x from -5 to 5 and y from
  // -3.75 to 3.75. The sample values and expected positions further down rest on these limits.
  d.SetDocumentDefaults(6000, 4500);
  d.SetResizeEnabled(true);
  return d;
}

// Draws the graphs onto a fresh recording and keeps the line segments alone, in drawing order. The
// tests compare whole vectors, so a segment drawn twice, left out or drawn in another order fails
// them.
std::vector<Seg> DrawnLines(const DocumentModel& d, double w, double h) {
  RecordingSurface s(w, h);
  d.GraphsDraw(s);
  return Segs(Lines(s));
}

}  // namespace

// --- clipping a single segment ---

struct Pt {
  // 64 bits are needed: the widest clipping case runs from -2000000000 to 2000000000, and that
  // difference of 4000000000 does not fit into 32 bits.
  int64_t x, y;
};

// One segment given by its ends in window twips. Prev must lie left of Cur, because the test turns
// the difference of the x into the sampling step.
struct ClipCase {
  const char* Name;
  Pt Prev, Cur;              // window positions of two neighbouring samples
  std::optional<Seg> Drawn;  // what reaches the surface, if anything
};

class Clipping : public ::testing::TestWithParam<ClipCase> {};

// Window 1001 × 801 twips: R = 1000, B = 800.
TEST_P(Clipping, SegmentIsCutAtTheEdgesWithHalvesToEven) {
  const ClipCase& c = GetParam();
  DocumentModel d = TwipDocument();
  // Two samples are placed through their first x, the step and their values. For CrossesLeftEdge
  // that is x -100, step 200 and the values -100 and -300, which land at (-100, 100) and (100,
  // 300). The y are negated because world y points up.
  const clsGraph& g = AddPoints(d, std::to_string(c.Prev.x), std::to_string(c.Cur.x - c.Prev.x),
                          {std::to_string(-c.Prev.y), std::to_string(-c.Cur.y)});
  // Keeps the jump rule out of the clipping cases. The steepest one goes from y 50000 to -50000, a
  // jump of exactly 100000 at scale 1, and a jump equal to MaxGap is still joined.
  Set(d, g, [&](GraphProperties& p) { p.MaxGap = 100000; });
  std::vector<Seg> expected;
  if (c.Drawn) expected.push_back(*c.Drawn);
  EXPECT_EQ(DrawnLines(d, 1001, 801), expected);
}

// The cuts apply in the order left, right, top, bottom, each to the result of the one before. For
// TopOverridesLeftForTheStart the left cut gives (0, -200) and the top cut then moves the start to
// (200, 0). Halves go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12. Only a start
// above the window and an end below it are cut vertically; a line leaving upward or entering from
// below reaches the surface whole. A segment that merely touches an edge from outside, or runs
// along the top or bottom one, is dropped.
INSTANTIATE_TEST_SUITE_P(
    Segments, Clipping,
    ::testing::Values(
        ClipCase{"InsideUnchanged", {100, 100}, {300, 200}, Seg{100, 100, 300, 200}},
        ClipCase{"CrossesLeftEdge", {-100, 100}, {100, 300}, Seg{0, 200, 100, 300}},
        ClipCase{"LeftEdgeThirdRounds", {-100, 100}, {200, 101}, Seg{0, 100, 200, 101}},
        ClipCase{"LeftEdgeHalfToEvenDown", {-1, 10}, {1, 11}, Seg{0, 10, 1, 11}},
        ClipCase{"LeftEdgeHalfToEvenUp", {-1, 12}, {1, 11}, Seg{0, 12, 1, 11}},
        ClipCase{"StartsOnLeftEdge", {0, 100}, {200, 300}, Seg{0, 100, 200, 300}},
        ClipCase{"BothLeftOfWindow", {-300, 100}, {-100, 200}, std::nullopt},
        ClipCase{"EndsOnLeftEdge", {-300, 100}, {0, 200}, std::nullopt},
        ClipCase{"CrossesRightEdge", {900, 100}, {1100, 300}, Seg{900, 100, 1000, 200}},
        ClipCase{"RightEdgeHalfToEvenDown", {999, 10}, {1001, 11}, Seg{999, 10, 1000, 10}},
        ClipCase{"RightEdgeHalfToEvenUp", {999, 11}, {1001, 12}, Seg{999, 11, 1000, 12}},
        ClipCase{"EndsOnRightEdge", {800, 100}, {1000, 300}, Seg{800, 100, 1000, 300}},
        ClipCase{"StartsOnRightEdge", {1000, 100}, {1200, 300}, std::nullopt},
        ClipCase{"BothRightOfWindow", {1100, 100}, {1300, 300}, std::nullopt},
        ClipCase{"CrossesBothSides", {-100, 100}, {1100, 700}, Seg{0, 150, 1000, 650}},
        ClipCase{"CrossesTopEdge", {100, -100}, {300, 100}, Seg{200, 0, 300, 100}},
        ClipCase{"TopEdgeHalfToEvenDown", {10, -1}, {11, 1}, Seg{10, 0, 11, 1}},
        ClipCase{"TopEdgeHalfToEvenUp", {11, -1}, {12, 1}, Seg{12, 0, 12, 1}},
        ClipCase{"AlongTopEdge", {100, 0}, {300, 0}, std::nullopt},
        ClipCase{"AboveWindow", {100, -300}, {300, -100}, std::nullopt},
        ClipCase{"FromTopEdgeUpward", {100, 0}, {300, -100}, std::nullopt},
        ClipCase{"LeavesUpwardLeftToSurface", {100, 100}, {300, -100}, Seg{100, 100, 300, -100}},
        ClipCase{"CrossesBottomEdge", {100, 700}, {300, 900}, Seg{100, 700, 200, 800}},
        ClipCase{"BottomEdgeHalfToEvenDown", {10, 799}, {11, 801}, Seg{10, 799, 10, 800}},
        ClipCase{"BottomEdgeHalfToEvenUp", {11, 799}, {12, 801}, Seg{11, 799, 12, 800}},
        ClipCase{"AlongBottomEdge", {100, 800}, {300, 800}, std::nullopt},
        ClipCase{"BelowWindow", {100, 900}, {300, 1000}, std::nullopt},
        ClipCase{"EntersFromBelowLeftToSurface", {100, 900}, {300, 700}, Seg{100, 900, 300, 700}},
        ClipCase{"SteepAcrossWholeHeightLeftToSurface",
                 {100, 50000},
                 {101, -50000},
                 Seg{100, 50000, 101, -50000}},
        ClipCase{"TopOverridesLeftForTheStart", {-100, -300}, {300, 100}, Seg{200, 0, 300, 100}},
        ClipCase{
            "BottomOverridesRightForTheEnd", {600, 700}, {1200, 1000}, Seg{600, 700, 800, 800}},
        ClipCase{"AllFourSteps", {-100, -100}, {1100, 1100}, Seg{0, 0, 800, 800}},
        ClipCase{"FarOutsideLeftAndRight",
                 {-2000000000, 400},
                 {2000000000, 400},
                 Seg{0, 400, 1000, 400}}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- joining ---

struct GapCase {
  // From and To are decimal texts, so a difference of one ten-thousandth reaches the model without
  // passing through a binary fraction.
  const char* Name;
  int32_t MaxGap;
  const char* From;
  const char* To;
  bool Joined;
};

class MaxGapJoin : public ::testing::TestWithParam<GapCase> {};

// MaxGap is compared in world units, exactly, whatever the zoom.
TEST_P(MaxGapJoin, JumpsUpToMaxGapAreJoined) {
  const GapCase& c = GetParam();
  // A world jump of 75 covers 26250 twips at scale 350 and 495000 at 6600. The outcome has to be
  // the same for both, which a comparison made in twips would not give.
  for (int32_t scale : {600, 350, 6600}) {
    DocumentModel d = DefaultDocument();
    d.SetView(scale, d.OriginX(), d.OriginY());
    // The first sample sits in the middle of the window, so a joined line
    // always shows.
    d.SetView(d.Scale(), d.OriginX(), 2250 + static_cast<int32_t>(std::lround(scale * std::stod(c.From))));
    // The origin set above puts the first sample at window y 2250: for From "-37.5" at scale 600
    // the origin is at 2250 - 22500 = -20250, and the sample lies 22500 below it. The x step of
    // 0.05 keeps the second sample close beside it, so only its height can take it out of the
    // window.
    const clsGraph& g = AddPoints(d, "0", "0.05", {c.From, c.To});
    Set(d, g, [&](GraphProperties& p) { p.MaxGap = c.MaxGap; });
    // With two samples there is at most one segment to draw. A joined line may be cut or run past
    // the window, so its presence is checked and not its ends.
    EXPECT_EQ(DrawnLines(d, 6000, 4500).size(), c.Joined ? 1u : 0u) << "scale " << scale;
  }
}

// Each limit is tried at equality and one ten-thousandth beyond, upward, downward and across zero.
// From 37.5 to -37.5001 is a jump of 75.0001, which is over 75 although neither value alone is.
INSTANTIATE_TEST_SUITE_P(
    Gaps, MaxGapJoin,
    ::testing::Values(GapCase{"UpExactly75", 75, "0", "75", true},
                      GapCase{"UpByATenThousandthMore", 75, "0", "75.0001", false},
                      GapCase{"DownExactly75", 75, "75", "0", true},
                      GapCase{"DownByATenThousandthMore", 75, "0", "-75.0001", false},
                      GapCase{"AcrossZeroExactly75", 75, "-37.5", "37.5", true},
                      GapCase{"AcrossZeroJustMore", 75, "37.5", "-37.5001", false},
                      GapCase{"SmallestGapExactly", 1, "2", "3", true},
                      GapCase{"SmallestGapJustMore", 1, "2", "3.0001", false},
                      GapCase{"LargestGapExactly", 500, "-250", "250", true},
                      GapCase{"NoJump", 1, "1.5", "1.5", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Joined is written out by hand for each case instead of being worked out from Values, so the test
// does not repeat the joining rule it checks.
struct SplitCase {
  const char* Name;
  Ys Values;                                // at x = 0, 1, 2, ...; empty: failed
  std::vector<std::pair<int, int>> Joined;  // sample pairs (0-based) joined
};

class FailedSamples : public ::testing::TestWithParam<SplitCase> {};

TEST_P(FailedSamples, SplitTheCurveAndGetNoDot) {
  const SplitCase& c = GetParam();
  DocumentModel d;
  // Sample i with value v ends up at (1000 + 100 i, 2000 - 100 v); the second sample of
  // AllEvaluated, with value 2, lies at (1100, 1800). Positions are whole twips, so no rounding
  // enters the comparison.
  d.SetView(100, d.OriginX(), d.OriginY());
  d.SetView(d.Scale(), 1000, d.OriginY());
  d.SetView(d.Scale(), d.OriginX(), 2000);
  const clsGraph& g = AddPoints(d, "0", "1", c.Values);
  Set(d, g, [&](GraphProperties& p) { p.DrawPoints = true; });
  RecordingSurface s(6000, 4500);
  d.GraphsDraw(s);

  // Call this only for a sample that was evaluated, because it dereferences the optional. The
  // pairs in Joined must therefore not name a failed sample, and the values must be whole numbers,
  // since std::stoll would drop a fraction.
  auto at = [&](int i) {
    return Pt{1000 + 100 * i, 2000 - 100 * std::stoll(*c.Values[static_cast<size_t>(i)])};
  };
  std::vector<Seg> lines;
  for (const auto& [a, b] : c.Joined) lines.push_back({at(a).x, at(a).y, at(b).x, at(b).y});
  EXPECT_EQ(Segs(Lines(s)), lines);

  // A dot is compared as a segment whose two ends are the same point. An evaluated sample with
  // failed neighbours has no line but still gets its dot, so the dots are counted apart from the
  // joined pairs.
  std::vector<Seg> dots;
  for (int i = 0; i < static_cast<int>(c.Values.size()); ++i) {
    if (c.Values[static_cast<size_t>(i)]) dots.push_back({at(i).x, at(i).y, at(i).x, at(i).y});
  }
  EXPECT_EQ(Segs(Dots(s)), dots);
}

// In TwoFailedInARow the leading 1 remains as a lone dot and the curve starts again at the 2,
// giving one line and three dots. In EveryOtherFailed no two neighbours are evaluated, so there
// are three dots and no line; the gap is not bridged.
INSTANTIATE_TEST_SUITE_P(
    Pieces, FailedSamples,
    ::testing::Values(
        SplitCase{"AllEvaluated", {"1", "2", "3"}, {{0, 1}, {1, 2}}},
        SplitCase{"OneFailedInTheMiddle", {"1", "2", std::nullopt, "4", "5"}, {{0, 1}, {3, 4}}},
        SplitCase{"FailedFirstAndLast", {std::nullopt, "1", "2", std::nullopt}, {{1, 2}}},
        SplitCase{"TwoFailedInARow", {"1", std::nullopt, std::nullopt, "2", "3"}, {{3, 4}}},
        SplitCase{"LoneSampleBetweenFailures", {std::nullopt, "3", std::nullopt, "1"}, {}},
        SplitCase{"FirstSampleAloneJoinsNothing", {"2"}, {}},
        SplitCase{"EveryOtherFailed", {"1", std::nullopt, "1", std::nullopt, "1"}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Curves, AJumpBreaksOnlyTheLineBetweenItsTwoSamples) {
  DocumentModel d = TwipDocument();
  const clsGraph& g = AddPoints(d, "100", "100", {"-100", "-150", "-400", "-420"});
  // The jumps are 50, 250 and 20. Only the middle one exceeds 200, and the sample after it starts
  // a new piece, so the line from 300 to 400 is still drawn.
  Set(d, g, [&](GraphProperties& p) { p.MaxGap = 200; });
  EXPECT_EQ(DrawnLines(d, 6000, 4500),
            (std::vector<Seg>{{100, 100, 200, 150}, {300, 400, 400, 420}}));
}

// --- dots ---

TEST(Curves, DotsOnlyInsideTheWindowEdgesIncluded) {
  // Samples at window x −501, −1, 499, 999, 1499 and y 400; R = 999, B = 799.
  DocumentModel d = TwipDocument();
  d.SetView(d.Scale(), -1, d.OriginY());
  const clsGraph& g = AddPoints(d, "-500", "500", {"-400", "-400", "-400", "-400", "-400"});
  Set(d, g, [&](GraphProperties& p) { p.DrawLines = false; });
  Set(d, g, [&](GraphProperties& p) { p.DrawPoints = true; });
  RecordingSurface s(1000, 800);
  d.GraphsDraw(s);
  // Both limits count as inside: 999 is the width less one and keeps its dot, while -1 is a single
  // twip out and loses it.
  EXPECT_EQ(Segs(Dots(s)), (std::vector<Seg>{{499, 400, 499, 400}, {999, 400, 999, 400}}));

  // Vertically: y −1, 0, 400, 799, 800 at x 10.
  DocumentModel v = TwipDocument();
  // The x run from 10 to 14 in step with the five values, so the three dots that stay are those at
  // 11, 12 and 13. The value 1 lies one twip above the window and -800 one twip below its last
  // row.
  const clsGraph& h = AddPoints(v, "10", "1", {"1", "0", "-400", "-799", "-800"});
  Set(v, h, [&](GraphProperties& p) { p.DrawLines = false; });
  Set(v, h, [&](GraphProperties& p) { p.DrawPoints = true; });
  RecordingSurface t(1000, 800);
  v.GraphsDraw(t);
  EXPECT_EQ(Segs(Dots(t)),
            (std::vector<Seg>{{11, 0, 11, 0}, {12, 400, 12, 400}, {13, 799, 13, 799}}));
}

// --- graphs, visibility and pens ---

TEST(Curves, InvisibleOrEmptyGraphsDrawNothingAndKeepTheirSamples) {
  DocumentModel d = DefaultDocument();
  const clsGraph& hidden = AddPoints(d, "0", "1", {"0", "1", "2"});
  // Dots are switched on before the graph is hidden, so that the second drawing below can show
  // both its lines and its dots coming back.
  Set(d, hidden, [&](GraphProperties& p) { p.DrawPoints = true; });
  Set(d, hidden, [&](GraphProperties& p) { p.Visible = false; });
  const clsGraph& neither = AddPoints(d, "0", "1", {"0", "1", "2"});
  Set(d, neither, [&](GraphProperties& p) { p.DrawLines = false; });
  Set(d, neither, [&](GraphProperties& p) { p.DrawPoints = false; });
  Append(d, GraphOf("x", "0", "1", "1"));  // never sampled

  RecordingSurface s(6000, 4500);
  d.GraphsDraw(s);
  EXPECT_TRUE(s.Calls.empty());
  // The pen width must read one even after a pass in which no graph had anything to draw.
  EXPECT_EQ(s.Width, 1);
  EXPECT_NE(d.GraphValues(1), nullptr);
  // This reference was taken before two more graphs were added, so the test relies on adding a
  // graph leaving the earlier ones where they are.
  EXPECT_EQ(hidden.ValuesCount, 3);

  // Showing the graph again is enough to draw it, with no sampling in between. Its three samples
  // lie inside the window and give two lines and three dots.
  Set(d, hidden, [&](GraphProperties& p) { p.Visible = true; });
  RecordingSurface again(6000, 4500);
  d.GraphsDraw(again);
  EXPECT_EQ(Lines(again).size(), 2u);
  EXPECT_EQ(Dots(again).size(), 3u);
}

TEST(Curves, PensPerGraphSolidLinesAndWidthOneAfterwards) {
  DocumentModel d = DefaultDocument();
  const clsGraph& a = AddPoints(d, "0", "1", {"0", "1", "2"});
  Set(d, a, [&](GraphProperties& p) { p.Color = 0x0000FF; });
  Set(d, a, [&](GraphProperties& p) { p.LinesWidth = 3; });
  Set(d, a, [&](GraphProperties& p) { p.DrawPoints = true; });
  Set(d, a, [&](GraphProperties& p) { p.PointsSize = 5; });
  const clsGraph& b = AddPoints(d, "0", "1", {"-1", "-2"});
  Set(d, b, [&](GraphProperties& p) { p.Color = 0x00FF00; });
  Set(d, b, [&](GraphProperties& p) { p.LinesWidth = 6; });

  RecordingSurface s(6000, 4500);
  s.SetDrawStyle(DrawDot);  // as the grid leaves it
  d.GraphsDraw(s);

  // Graph 1's lines, then its dots over them, then graph 2 over graph 1.
  std::vector<std::tuple<SurfaceCall::Kind, int32_t, int32_t>> seen;
  // Kind, colour and width are recorded call by call, so the comparison checks the order of
  // drawing as well as the pen of each call.
  for (const auto& c : s.Calls) seen.emplace_back(c.What, c.Color, c.Width);
  using K = SurfaceCall::Kind;
  EXPECT_EQ(seen, (std::vector<std::tuple<K, int32_t, int32_t>>{{K::Line, 0x0000FF, 3},
                                                                {K::Line, 0x0000FF, 3},
                                                                {K::Dot, 0x0000FF, 5},
                                                                {K::Dot, 0x0000FF, 5},
                                                                {K::Dot, 0x0000FF, 5},
                                                                {K::Line, 0x00FF00, 6}}));
  for (const auto& c : Lines(s)) EXPECT_EQ(c.Style, DrawSolid);
  // The last graph drew with width 6, so the width is put back after the graphs and not left at
  // the last pen used.
  EXPECT_EQ(s.Width, 1);
}

// --- a function with poles ---

TEST(Curves, TangentIsNeverJoinedAcrossAPole) {
  DocumentModel d = DefaultDocument();
  const clsGraph& g = AddSampled(d, "tan(x)", "-10", "10", "0.05");
  // From -10 to 10 in steps of 0.05 there are 400 steps and so 401 samples.
  ASSERT_EQ(g.ValuesCount, 401);
  const auto lines = DrawnLines(d, 6000, 4500);
  ASSERT_FALSE(lines.empty());

  // Undoes the view of DefaultDocument: origin 3000, scale 600. Window x 6000 is world x 5.
  auto worldX = [&](int64_t px) { return (px - 3000) / 600.0; };
  std::vector<double> poles;
  // k from -4 to 3 gives poles from about -10.996 to 10.996, which covers the sampled range with
  // one pole beyond either end.
  for (int k = -4; k <= 3; ++k) poles.push_back(std::numbers::pi / 2 + k * std::numbers::pi);
  for (const auto& l : lines) {
    for (double p : poles) {
      EXPECT_FALSE(worldX(l.x1) < p && p < worldX(l.x2)) << l << " crosses the pole at " << p;
    }
  }

  // Between poles the curve is whole: every neighbouring pair that lies
  // inside the window, away from a jump, is joined by its own line.
  std::set<std::pair<int64_t, int64_t>> starts;
  for (const auto& l : lines) starts.insert({l.x1, l.y1});
  int inside = 0;
  for (int64_t j = 2; j <= g.ValuesCount; ++j) {
    FixedDecimal x0, y0, x1, y1;
    int32_t s0, s1;
    d.GraphsTraceXY(1, j - 1, x0, y0, s0);
    d.GraphsTraceXY(1, j, x1, y1, s1);
    // A sum of zero is taken to mean that both samples were evaluated: no sample falls on a pole,
    // so only the size of the jump can break the curve there.
    ASSERT_EQ(s0 + s1, 0);
    const int64_t px0 = d.WindowX(x0), py0 = d.WindowY(y0), px1 = d.WindowX(x1),
                  py1 = d.WindowY(y1);
    // Stricter than the window itself, so neither clipping nor an edge can alter the segment and
    // its exact ends can be looked up. Pairs across a pole drop out here: one of two samples 0.05
    // apart is within 0.025 of the pole, where the tangent is about 40 or more, far beyond the
    // 3.75 in view.
    const bool within = px0 > 0 && px1 < 5999 && py0 > 0 && py0 < 4499 && py1 > 0 && py1 < 4499;
    if (!within) continue;
    ++inside;
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), Seg{px0, py0, px1, py1}) != lines.end())
        << "samples " << j - 1 << " and " << j << " are not joined";
  }
  // Makes sure that the loop really compared a good number of pairs and did not pass by skipping
  // them.
  EXPECT_GT(inside, 100);
}

// --- the trace cross ---

struct TraceCase {
  // Pos counts samples from 1. Width and Height are doubles because a surface may end on a
  // fraction of a twip; Centre is empty when no cross may appear.
  const char* Name;
  int32_t Graph;
  int64_t Pos;
  double Width, Height;
  std::optional<Pt> Centre;
};

class TraceCross : public ::testing::TestWithParam<TraceCase> {};

TEST_P(TraceCross, DrawnAtTheSampleOnlyInsideTheWindow) {
  const TraceCase& c = GetParam();
  DocumentModel d = DefaultDocument();
  AddSampled(d, "x/2", "-10", "10", "1");   // graph 1: sample j at x = j − 11
  AddSampled(d, "x", "-10", "10", "0.25");  // graph 2: sample j at x = (j − 41) / 4
  Append(d, GraphOf("x", "0", "1", "1"));   // graph 3: never sampled
  RecordingSurface s(c.Width, c.Height);
  s.SetDrawMode(DrawMode::Invert);
  s.SetDrawWidth(1);
  // Callers may pass a graph or sample number that does not exist. Such a call must draw nothing,
  // as must one for a graph without samples.
  d.GraphsTrace(s, c.Graph, c.Pos);

  std::vector<Seg> expected;
  if (c.Centre) {
    const auto [x, y] = *c.Centre;
    // The arms reach 200 twips from the centre, the horizontal one drawn first. They are not cut
    // at the window: with the centre at x 0 the left arm starts at -200.
    expected = {{x - 200, y, x + 200, y}, {x, y - 200, x, y + 200}};
  }
  EXPECT_EQ(Segs(Lines(s)), expected);
  // The cross takes the mode and width the caller has set on the surface and draws in colour 0.
  for (const auto& l : Lines(s)) {
    EXPECT_EQ(l.Color, 0);
    EXPECT_EQ(l.Mode, DrawMode::Invert);
    EXPECT_EQ(l.Width, 1);
  }
}

// Sample 6 of graph 1 is at x -5, y -2.5, which is window (0, 3750): on the left edge and inside.
// Sample 16 is at window x 6000, which equals the width and is outside, but a width of 6000.5 lets
// it in. For graph 2, sample 56 has y 3.75 and lies on the top edge at 0, while sample 26 has y
// -3.75, lands on 4500 and is outside.
INSTANTIATE_TEST_SUITE_P(
    Samples, TraceCross,
    ::testing::Values(TraceCase{"AtTheOrigin", 1, 11, 6000, 4500, Pt{3000, 2250}},
                      TraceCase{"OnTheLeftEdgeHalfVisible", 1, 6, 6000, 4500, Pt{0, 3750}},
                      TraceCase{"OneUnitLeftOfTheWindow", 1, 5, 6000, 4500, std::nullopt},
                      TraceCase{"OnTheRightEdgeIsOutside", 1, 16, 6000, 4500, std::nullopt},
                      TraceCase{"RightEdgeInsideAFractionalWidth", 1, 16, 6000.5, 4500,
                                Pt{6000, 750}},
                      TraceCase{"OnTheTopEdge", 2, 56, 6000, 4500, Pt{5250, 0}},
                      TraceCase{"OnTheBottomEdgeIsOutside", 2, 26, 6000, 4500, std::nullopt},
                      TraceCase{"FirstSample", 2, 1, 6000, 4500, std::nullopt},
                      TraceCase{"BeyondTheSamples", 1, 22, 6000, 4500, std::nullopt},
                      TraceCase{"FarBeyondTheStore", 1, 1000000000, 6000, 4500, std::nullopt},
                      TraceCase{"NegativePosition", 1, -3, 6000, 4500, std::nullopt},
                      TraceCase{"GraphWithoutSamples", 3, 1, 6000, 4500, std::nullopt},
                      TraceCase{"NoSuchGraph", 9, 1, 6000, 4500, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });
