// Views chosen by content: the typed range's checks and result, Fit Graphs'
// extent (failed samples and hidden graphs left out, the summary's blocks
// read as the samples would be), and the status bar's reading of the point
// under the pointer against EvalFn.
#include <gtest/gtest.h>

#include <cmath>

#include "ViewTestSupport.h"
#include "view/GraphPalette.h"
#include "view/PointerReading.h"
#include "view/ViewRange.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// 640 × 480 pixels at 15 twips a pixel.
constexpr double Width = 9600, Height = 7200;

DocumentModel Measured() {
  DocumentModel doc;
  doc.SetDocumentDefaults(Width, Height);
  return doc;
}

double LeftEdge(const DocumentModel& d) { return -d.OriginX() / double(d.Scale()); }
double RightEdge(const DocumentModel& d) { return (Width - d.OriginX()) / double(d.Scale()); }
double TopEdge(const DocumentModel& d) { return d.OriginY() / double(d.Scale()); }
double BottomEdge(const DocumentModel& d) { return (d.OriginY() - Height) / double(d.Scale()); }

}  // namespace

TEST(ViewRange, ChecksEachBoxInTurn) {
  struct Case {
    const char *from, *to, *y;
    ViewRangeBox focus;
    const char* text;
  } cases[] = {
      {"-500", "500", "0", ViewRangeBox::None, ""},
      {"abc", "500", "0", ViewRangeBox::From, "Invalid From value. Must be between -10000 and 10000."},
      {"-10000.0001", "5", "0", ViewRangeBox::From, "Invalid From value. Must be between -10000 and 10000."},
      {"", "5", "0", ViewRangeBox::From, "Invalid From value. Must be between -10000 and 10000."},
      {"-5", "10001", "0", ViewRangeBox::To, "Invalid To value. Must be between -10000 and 10000."},
      {"-5", "1e3", "0", ViewRangeBox::To, "Invalid To value. Must be between -10000 and 10000."},
      {"5", "5", "0", ViewRangeBox::From, "Invalid From or To value. To must be greater than From."},
      {"6", "5", "0", ViewRangeBox::From, "Invalid From or To value. To must be greater than From."},
      // 9600 twips at one twip per unit at the least, 150,000 at the most.
      {"-10000", "10000", "0", ViewRangeBox::From,
       "Invalid From or To value. This window shows at most 9600 units across."},
      {"0", "9600", "0", ViewRangeBox::None, ""},
      {"0", "9600.0001", "0", ViewRangeBox::From,
       "Invalid From or To value. This window shows at most 9600 units across."},
      {"0", "0.064", "0", ViewRangeBox::None, ""},
      {"0", "0.0639", "0", ViewRangeBox::From,
       "Invalid From or To value. This window shows at least 0.064 units across."},
      {"-1", "1", "x", ViewRangeBox::CenterY, "Invalid Center y value. Must be a number within reach at this scale."},
      // At 4800 twips per unit, 447,392 units is past the 32-bit origin.
      {"-1", "1", "447392", ViewRangeBox::CenterY,
       "Invalid Center y value. Must be a number within reach at this scale."},
      {"-1", "1", "-447000", ViewRangeBox::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " .. " << c.to << " y " << c.y);
    ViewRange values{};
    const ViewRangeCheck check = CheckViewRange({c.from, c.to, c.y}, Width, Height, values);
    EXPECT_EQ(check.Focus, c.focus);
    if (c.focus == ViewRangeBox::None) {
      EXPECT_FALSE(check.Error);
      EXPECT_EQ(values.From, Fx(c.from));
      EXPECT_EQ(values.To, Fx(c.to));
    } else {
      ASSERT_TRUE(check.Error);
      EXPECT_EQ(check.Error->Text, c.text);
    }
  }
}

TEST(ViewRange, ShowsTheWholeRangeCentredWithTheYInTheMiddle) {
  struct Case {
    const char *from, *to, *y;
    int32_t scale;
  } cases[] = {
      {"-500", "500", "0", 9},       // 9.6 rounded down: a little more than asked is shown
      {"-500", "500", "250", 9},
      {"0", "9600", "-3", 1},
      {"1.5", "1.564", "0.25", 150000},
      {"-10", "10", "0", 480},
      {"3", "4", "100", 9600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " .. " << c.to << " y " << c.y);
    DocumentModel doc = Measured();
    ViewRange range{};
    ASSERT_EQ(CheckViewRange({c.from, c.to, c.y}, Width, Height, range).Focus, ViewRangeBox::None);
    EXPECT_TRUE(doc.ShowRange(range));
    EXPECT_EQ(doc.Scale(), c.scale);
    const double from = Fx(c.from).ToDouble(), to = Fx(c.to).ToDouble();
    const double twip = 0.5 / doc.Scale();
    EXPECT_LE(LeftEdge(doc), from + twip);
    EXPECT_GE(RightEdge(doc), to - twip);
    EXPECT_NEAR((LeftEdge(doc) + RightEdge(doc)) / 2, (from + to) / 2, twip);
    EXPECT_NEAR((TopEdge(doc) + BottomEdge(doc)) / 2, Fx(c.y).ToDouble(), twip);
    // The dialog opens again on what is shown.
    const ViewRangeTexts shown = CurrentViewRange(doc);
    EXPECT_NEAR(Fx(shown.From.c_str()).ToDouble(), LeftEdge(doc), 0.0001);
    EXPECT_NEAR(Fx(shown.CenterY.c_str()).ToDouble(), Fx(c.y).ToDouble(), 0.0001);
  }
}

TEST(FitGraphs, ShowsEveryVisibleGraphsXRangeAndTheYExtentOfItsSamples) {
  DocumentModel doc = Measured();
  AddSampled(doc, "x^3/10-x", "-20", "20", "0.01");  // y from -780 to 780
  AddSampled(doc, "sin(x)", "-50", "-30", "0.1");     // reaches further left
  ASSERT_TRUE(doc.FitGraphs());
  EXPECT_LE(LeftEdge(doc), -50);
  EXPECT_GE(RightEdge(doc), 20);
  EXPECT_GE(TopEdge(doc), 780);
  EXPECT_LE(BottomEdge(doc), -780);
  // The tighter side fills the window but for the margin.
  EXPECT_GT((TopEdge(doc) - BottomEdge(doc)), 1560 * 1.05);
  EXPECT_LT((TopEdge(doc) - BottomEdge(doc)), 1560 * 1.25);
  EXPECT_FALSE(doc.FitGraphs()) << "already fitted";
}

TEST(FitGraphs, LeavesOutFailedSamplesAndHiddenGraphs) {
  // sqr fails left of 0 (its samples hold 0 there, and so do the summary
  // blocks that hold them); 1/(x-7) is hidden; the run is long enough for
  // whole summary blocks of both levels.
  DocumentModel doc = Measured();
  AddSampled(doc, "sqr(x)+100", "-40", "20", "0.001");
  AddSampled(doc, "1/(x-7.00005)", "-40", "20", "0.001");
  Edit(doc, 2, [](GraphProperties& p) { p.Visible = false; });
  const std::optional<WorldBox> box = VisibleGraphsBox(doc);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->XMin, -40);
  EXPECT_EQ(box->XMax, 20);
  ASSERT_TRUE(box->HasY);
  EXPECT_EQ(box->YMin, 100);
  EXPECT_NEAR(box->YMax, 100 + std::sqrt(20.0), 0.0001);
  // The same read sample by sample.
  const SampleStore& s = *doc.GraphValues(1);
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  for (int64_t j = 1; j <= s.Filled(); ++j) {
    if (s.Failed(j)) continue;
    lo = std::min(lo, s.Y(j).Raw());
    hi = std::max(hi, s.Y(j).Raw());
  }
  EXPECT_EQ(box->YMin, FixedDecimal::FromRaw(lo).ToDouble());
  EXPECT_EQ(box->YMax, FixedDecimal::FromRaw(hi).ToDouble());

  Edit(doc, 1, [](GraphProperties& p) { p.Visible = false; });
  EXPECT_FALSE(VisibleGraphsBox(doc));
  EXPECT_FALSE(doc.FitGraphs());
}

TEST(FitGraphs, AFlatOrFailingGraphIsFittedAlongXAtItsHeight) {
  DocumentModel doc = Measured();
  AddSampled(doc, "3", "-2", "2", "0.5");
  ASSERT_TRUE(doc.FitGraphs());
  EXPECT_NEAR((TopEdge(doc) + BottomEdge(doc)) / 2, 3, 1.0 / doc.Scale());
  EXPECT_LE(LeftEdge(doc), -2);
  EXPECT_GE(RightEdge(doc), 2);
  EXPECT_LT(RightEdge(doc) - LeftEdge(doc), 4 * 1.25);

  DocumentModel none = Measured();
  AddSampled(none, "sqr(x)", "-20", "-10", "0.5");  // every sample fails
  ASSERT_TRUE(none.FitGraphs());
  EXPECT_NEAR((TopEdge(none) + BottomEdge(none)) / 2, 0, 1.0 / none.Scale());
  EXPECT_LE(LeftEdge(none), -20);
}

TEST(PointerReading, GivesTheWorldPointAndTheNearCurvesEvaluatedValue) {
  DocumentModel doc = Measured();
  doc.SetView(600, 4800, 3600);
  AddSampled(doc, "sin(x)", "-10", "10", "0.05");
  AddSampled(doc, "1/x", "-10", "10", "0.05");
  struct Case {
    double px, py;
    int32_t graph;
  } cases[] = {
      {4800 + 0.5 * 600, 3600 - 0.4794 * 600, 1},        // on sin at x = 0.5
      {4800 + 0.5 * 600, 3600 - 0.4794 * 600 + 45, 1},   // three pixels below it
      {4800 + 0.5 * 600, 3600 - 0.4794 * 600 + 90, 0},   // six: off it
      {4800 + 2 * 600, 3600 - 0.5 * 600, 2},             // on 1/x at x = 2
      {4800 + 24, 3600 - 25 * 600, 2},                   // on 1/x at x = 0.04
      {4800 + 24, 3600 - 26 * 600, 2},                   // on 1/x's steep part, between pixels
      {4800, 3600 - 40 * 600, 2},                        // a pixel from 1/x, at x = 0 (fails there)
      {4800 + 11 * 600, 3600 - std::sin(11.0) * 600, 0}, // past sin's Max
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
    const PointerReading r = ReadPointer(doc, c.px, c.py);
    EXPECT_EQ(r.X, FixedDecimal::FromDouble((c.px - 4800) / 600));
    EXPECT_EQ(r.Y, FixedDecimal::FromDouble((3600 - c.py) / 600));
    EXPECT_EQ(r.Graph, c.graph);
    if (c.graph == 0) {
      EXPECT_EQ(CurveText(doc, r), "");
      continue;
    }
    int32_t failed = 0;
    const FixedDecimal y = doc.Graphs().Item(c.graph).Expression.EvalFn(r.X, failed);
    EXPECT_EQ(r.Value.has_value(), failed == 0);
    if (failed == 0) {
      EXPECT_EQ(*r.Value, y);
      EXPECT_EQ(CurveText(doc, r), doc.Graphs().Item(c.graph).DisplayName() + ": " + FormatFixed(y));
    } else {
      EXPECT_EQ(CurveText(doc, r), "1/x: Error");
    }
  }
  EXPECT_EQ(CoordinatesText(ReadPointer(doc, 4800 + 750, 3600 + 150)), "x = 1.25   y = -0.25");
  // A hidden graph is never read.
  Edit(doc, 1, [](GraphProperties& p) { p.Visible = false; });
  EXPECT_EQ(ReadPointer(doc, 4800 + 0.5 * 600, 3600 - 0.4794 * 600).Graph, 0);
}

TEST(GraphPalette, TheFirstColourNoGraphHasThenRoundAgain) {
  DocumentModel doc;
  EXPECT_EQ(DistinctGraphColor(doc.Graphs()), GraphPalette[0]);
  const auto add = [&](int32_t color) {
    GraphProperties p = GraphOf("x", "0", "1", "1");
    p.Color = color;
    Append(doc, p);
  };
  add(GraphPalette[0]);
  add(0x123456);  // a colour of the user's: not the palette's
  add(GraphPalette[2]);
  EXPECT_EQ(DistinctGraphColor(doc.Graphs()), GraphPalette[1]);
  add(GraphPalette[1]);
  EXPECT_EQ(DistinctGraphColor(doc.Graphs()), GraphPalette[3]);
  DocumentModel full;
  for (int32_t color : GraphPalette) {
    GraphProperties p = GraphOf("x", "0", "1", "1");
    p.Color = color;
    Append(full, p);
  }
  EXPECT_EQ(DistinctGraphColor(full.Graphs()), GraphPalette[0]) << "ten graphs: the palette again";
  // Every colour differs from the others and from white and black.
  for (size_t i = 0; i < GraphPalette.size(); ++i) {
    EXPECT_NE(GraphPalette[i], 0xFFFFFF);
    EXPECT_NE(GraphPalette[i], 0x000000);
    for (size_t j = i + 1; j < GraphPalette.size(); ++j) EXPECT_NE(GraphPalette[i], GraphPalette[j]);
  }
}
