// The view: world-to-window mapping, the initial view, moves, zooms, dragging,
// resizing and the key tables.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "view/DocumentModel.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// The whole view state as one value. Comparing all five numbers at once means a test that expects
// one of them to change also proves that the others stayed put.
struct View {
  int32_t Scale, OriginX, OriginY, LastW, LastH;
  friend bool operator==(const View&, const View&) = default;
  // GoogleTest finds this operator by argument-dependent lookup, so a failed comparison prints
  // scale, origin and last size instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const View& v) {
    return os << "{scale " << v.Scale << ", origin " << v.OriginX << "," << v.OriginY << ", last "
              << v.LastW << "x" << v.LastH << "}";
  }
};

View ViewOf(const DocumentModel& d) {
  return {d.Scale(), d.OriginX(), d.OriginY(), d.LastScaleWidth(), d.LastScaleHeight()};
}

// A document as a 6000 × 4500 window leaves it after load.
DocumentModel Loaded(const ViewOptions* options = nullptr) {
  // The options go in by pointer. Tests that pass their own declare them before the document, so
  // the options outlive it.
  DocumentModel d(options);
  d.SetDocumentDefaults(6000, 4500);
  // Resize does nothing and returns false until this is set, so the resizing tests depend on it.
  d.SetResizeEnabled(true);
  return d;
}

}  // namespace

// --- mapping ---

struct MapCase {
  const char* Name;
  // One origin serves both axes. With origin 3000 and scale 600, world 2 gives x = 3000 + 1200 =
  // 4200 and y = 3000 − 1200 = 1800.
  int32_t Origin, Scale;
  const char* World;
  int64_t ExpectedX, ExpectedY;  // OriginX + s·x and OriginY − s·y, halves to even
};

class Mapping : public ::testing::TestWithParam<MapCase> {};

TEST_P(Mapping, RoundsToWholeTwipsHalvesToEven) {
  const MapCase& c = GetParam();
  DocumentModel d;
  // SetView takes scale and both origins together, so a test that changes one of them passes the
  // current values for the rest.
  d.SetView(d.Scale(), c.Origin, c.Origin);
  d.SetView(c.Scale, d.OriginX(), d.OriginY());
  EXPECT_EQ(d.WindowX(Fx(c.World)), c.ExpectedX);
  EXPECT_EQ(d.WindowY(Fx(c.World)), c.ExpectedY);
}

// HalfWithOriginOdd shows that the origin is added before rounding: 1 + 0.5 = 1.5 gives 2 and 1 −
// 0.5 = 0.5 gives 0, whereas rounding 0.5 on its own would leave both at 1. The scale cases reach
// a half through the product: 0.0001 × 5000 = 0.5 gives 0, and 0.0001 × 15000 = 1.5 gives 2.
INSTANTIATE_TEST_SUITE_P(Points, Mapping,
                         ::testing::Values(MapCase{"WholeUnits", 3000, 600, "2", 4200, 1800},
                                           MapCase{"ExactFraction", 3000, 600, "-1.25", 2250, 3750},
                                           MapCase{"HalfUpToEven", 0, 1, "2.5", 2, -2},
                                           MapCase{"HalfDownToEven", 0, 1, "3.5", 4, -4},
                                           MapCase{"NegativeHalfToEven", 0, 1, "-2.5", -2, 2},
                                           MapCase{"NegativeOddHalfToEven", 0, 1, "-3.5", -4, 4},
                                           MapCase{"JustBelowHalf", 10, 1, "0.4999", 10, 10},
                                           MapCase{"JustAboveHalf", 10, 1, "0.5001", 11, 9},
                                           MapCase{"HalfAtScale5000", 0, 5000, "0.0001", 0, 0},
                                           MapCase{"OneAndAHalfAtScale15000", 0, 15000, "0.0001", 2,
                                                   -2},
                                           MapCase{"HalfWithOriginOdd", 1, 1, "0.5", 2, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Mapping, ExtremeValuesLieFarOutsideWithoutWrapping) {
  DocumentModel d;
  // The origin sits at the end of the 32-bit range. For x it pushes the same way as the value, for
  // y the opposite way, and both results must still pass 2^40 with the right sign, which 32-bit
  // arithmetic could not hold.
  d.SetView(d.Scale(), INT32_MAX, INT32_MAX);
  d.SetView(6600, d.OriginX(), d.OriginY());
  EXPECT_GT(d.WindowX(FixedDecimal::MaxValue()), int64_t{1} << 40);
  EXPECT_LT(d.WindowY(FixedDecimal::MaxValue()), -(int64_t{1} << 40));
  d.SetView(d.Scale(), INT32_MIN, INT32_MIN);
  EXPECT_LT(d.WindowX(FixedDecimal::MinValue()), -(int64_t{1} << 40));
  EXPECT_GT(d.WindowY(FixedDecimal::MinValue()), int64_t{1} << 40);
}

// --- initial view ---

struct DefaultsCase {
  const char* Name;
  double Width, Height;
  View Expected;
};

class InitialView : public ::testing::TestWithParam<DefaultsCase> {};

TEST_P(InitialView, CentresTheOriginRoundingHalvesToEven) {
  const DefaultsCase& c = GetParam();
  ViewOptions options;
  // Differs from the 600 that a document without options gets, so the expected scale can only come
  // from the options.
  options.DefaultScale = 800;
  DocumentModel d(&options);
  d.SetDocumentDefaults(c.Width, c.Height);
  EXPECT_EQ(ViewOf(d), c.Expected);
}

// Half of 3195 is 1597.5 and goes up to the even 1598, while half of 4681 is 2340.5 and goes down
// to 2340. The remembered size is rounded the same way: 4680.5 becomes 4680 and 3195.6 becomes
// 3196.
INSTANTIATE_TEST_SUITE_P(
    Sizes, InitialView,
    ::testing::Values(DefaultsCase{"EvenSize", 6000, 4500, {800, 3000, 2250, 6000, 4500}},
                      DefaultsCase{"DesignSize", 4680, 3195, {800, 2340, 1598, 4680, 3195}},
                      DefaultsCase{"OddHalfRoundsUp", 4683, 3199, {800, 2342, 1600, 4683, 3199}},
                      DefaultsCase{"EvenHalfRoundsDown", 4681, 3197, {800, 2340, 1598, 4681, 3197}},
                      DefaultsCase{
                          "FractionalSize", 4680.5, 3195.6, {800, 2340, 1598, 4680, 3196}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(InitialView, AlsoResetsTheAppearance) {
  DocumentModel d;
  // Each field below gets a value other than the default expected at the end, so a field that the
  // reset forgets makes the test fail. A new appearance field needs a line in both halves.
  DocumentAppearance look = d.Appearance();
  look.BackgroundColor = 1;
  look.AxesVisible = false;
  look.AxesColor = 2;
  look.AxesStyle = 3;
  look.AxesWidth = 4;
  look.GridVisible = false;
  look.GridColor = 5;
  look.GridStyle = 0;
  look.GridWidth = 6;
  look.ValuesVisible = false;
  look.ValuesColor = 7;
  d.SetAppearance(look);
  d.SetDocumentDefaults(6000, 4500);
  EXPECT_EQ(d.Scale(), 600);
  EXPECT_EQ(d.BackgroundColor(), 0xFFFFFF);
  EXPECT_TRUE(d.AxesVisible());
  EXPECT_EQ(d.AxesColor(), 0);
  EXPECT_EQ(d.AxesStyle(), 0);
  EXPECT_EQ(d.AxesWidth(), 1);
  EXPECT_TRUE(d.GridVisible());
  EXPECT_EQ(d.GridColor(), 14671839);
  EXPECT_EQ(d.GridStyle(), 2);
  EXPECT_EQ(d.GridWidth(), 1);
  EXPECT_TRUE(d.ValuesVisible());
  EXPECT_EQ(d.ValuesColor(), 0);
}

// --- moves ---

TEST(Moves, EachShiftsTheOriginByMoveStepAndNothingElse) {
  ViewOptions options;
  // Not the default step of 1800, so the shifts below prove that the option is used.
  options.MoveStep = 700;
  struct Row {
    const char* Name;
    std::function<bool(DocumentModel&)> Op;
    int32_t dx, dy;
  };
  // Moving left raises OriginX: a point is drawn at OriginX + s·x, so the picture slides right and
  // what lay beyond the left edge comes into view. Moving up raises OriginY in the same way.
  const std::vector<Row> rows{
      {"MoveLeft", [](DocumentModel& d) { return d.MoveLeft(); }, 700, 0},
      {"MoveRight", [](DocumentModel& d) { return d.MoveRight(); }, -700, 0},
      {"MoveUp", [](DocumentModel& d) { return d.MoveUp(); }, 0, 700},
      {"MoveDown", [](DocumentModel& d) { return d.MoveDown(); }, 0, -700},
  };
  for (const auto& r : rows) {
    // A fresh document for each row, so every shift is measured from 3000, 2250 and not from where
    // the previous move ended.
    DocumentModel d = Loaded(&options);
    EXPECT_TRUE(r.Op(d)) << r.Name;
    EXPECT_EQ(ViewOf(d), (View{600, 3000 + r.dx, 2250 + r.dy, 6000, 4500})) << r.Name;
    // Moving the view does not mark the document as changed.
    EXPECT_FALSE(d.FileChanged()) << r.Name;
  }
}

TEST(Moves, TheOriginStopsAtTheEndsOfItsRangeInsteadOfWrapping) {
  DocumentModel d = Loaded();
  d.SetView(d.Scale(), INT32_MAX - 100, d.OriginY());
  // Only 100 twips remain of the 1800 wanted. The move is cut short but still returns true because
  // the origin changed; the next one has no room left and returns false.
  EXPECT_TRUE(d.MoveLeft());
  EXPECT_EQ(d.OriginX(), INT32_MAX);
  EXPECT_FALSE(d.MoveLeft());
  EXPECT_EQ(d.OriginX(), INT32_MAX);
  d.SetView(d.Scale(), d.OriginX(), INT32_MIN + 5);
  EXPECT_TRUE(d.MoveDown());
  EXPECT_EQ(d.OriginY(), INT32_MIN);
  EXPECT_FALSE(d.MoveDown());
  // The way back is a full step from the limit: the part that was cut off earlier is not
  // remembered.
  EXPECT_TRUE(d.MoveUp());
  EXPECT_EQ(d.OriginY(), INT32_MIN + 1800);
}

TEST(Moves, MoveCenterCutsTheHalfWhileTheInitialViewRoundsIt) {
  DocumentModel d;
  d.SetDocumentDefaults(4683, 3199);
  ASSERT_EQ(d.OriginX(), 2342);
  ASSERT_EQ(d.OriginY(), 1600);
  // Half of 4683 is 2341.5, which loading rounded to 2342 and this call cuts to 2341. Centring a
  // freshly loaded window of odd size therefore still moves it by one twip.
  EXPECT_TRUE(d.MoveCenter(4683, 3199));
  EXPECT_EQ(d.OriginX(), 2341);
  EXPECT_EQ(d.OriginY(), 1599);
  EXPECT_FALSE(d.MoveCenter(4683, 3199)) << "already centred: nothing to redraw";

  // The size is rounded to whole twips before it is halved.
  EXPECT_TRUE(d.MoveCenter(4680.6, 3000.4));
  // 4680.6 becomes 4681, whose half 2340.5 is cut to 2340; 3000.4 becomes 3000 and gives 1500.
  EXPECT_EQ(d.OriginX(), 2340);
  EXPECT_EQ(d.OriginY(), 1500);
}

TEST(Moves, MoveCenterOfACentredEvenWindowChangesNothing) {
  DocumentModel d = Loaded();
  EXPECT_FALSE(d.MoveCenter(6000, 4500));
  EXPECT_EQ(ViewOf(d), (View{600, 3000, 2250, 6000, 4500}));
  d.SetView(d.Scale(), d.OriginX(), 0);
  EXPECT_TRUE(d.MoveCenter(6000, 4500)) << "one coordinate off is enough";
  EXPECT_EQ(d.OriginY(), 2250);
}

// --- zooms ---

TEST(Zoom, DefaultStepsWalkTheSeries350Plus250k) {
  DocumentModel d = Loaded();
  // 24 steps of 250 lead from 600 exactly to the upper limit of 6600, and 25 steps back lead
  // exactly to the lower limit of 350.
  for (int k = 1; k <= 24; ++k) {
    ASSERT_TRUE(d.ZoomIn()) << "step " << k;
    ASSERT_EQ(d.Scale(), 600 + 250 * k);
  }
  EXPECT_EQ(d.Scale(), 6600);
  EXPECT_FALSE(d.ZoomIn()) << "a 25th step";
  EXPECT_EQ(d.Scale(), 6600);

  for (int k = 1; k <= 25; ++k) {
    ASSERT_TRUE(d.ZoomOut()) << "step " << k;
    ASSERT_EQ(d.Scale(), 6600 - 250 * k);
  }
  EXPECT_EQ(d.Scale(), 350);
  EXPECT_FALSE(d.ZoomOut());

  DocumentModel fresh = Loaded();
  EXPECT_TRUE(fresh.ZoomOut());
  EXPECT_EQ(fresh.Scale(), 350);
  EXPECT_FALSE(fresh.ZoomOut());
  EXPECT_EQ(fresh.Scale(), 350);
}

TEST(Zoom, KeepsTheWorldPointAtTheCentreOfTheLastMeasuredArea) {
  DocumentModel d = Loaded();
  // The origin is moved off the centre on both axes, since a centred one would stay where it is
  // under any zoom and prove nothing.
  d.SetView(d.Scale(), 1000, d.OriginY());
  d.SetView(d.Scale(), d.OriginX(), 4000);
  ASSERT_TRUE(d.ZoomIn());
  EXPECT_EQ(d.Scale(), 850);
  // 1000 − (3000 − 1000)/600 × 250 = 166.67
  EXPECT_EQ(d.OriginX(), 167);
  // 4000 + (4000 − 2250)/600 × 250 = 4729.17
  EXPECT_EQ(d.OriginY(), 4729);
  // The world x at the centre was (3000 − 1000)/600 = 10/3 before the zoom. Rounding the origin
  // shifts it by at most half a twip, which is 0.5/850 in world units at the new scale.
  EXPECT_NEAR((3000.0 - d.OriginX()) / d.Scale(), 10.0 / 3.0, 0.5 / 850);
  EXPECT_NEAR((d.OriginY() - 2250.0) / d.Scale(), 1750.0 / 600.0, 0.5 / 850);
}

TEST(Zoom, ComputesTheCentreFromTheLastMeasuredSizeWithItsHalf) {
  // An odd last width: its half is 3000.5, not a whole twip.
  DocumentModel d = Loaded();
  d.SetLastScale(6001, d.LastScaleHeight());
  // With the origin at 0 the whole half width enters the shift, and the tenfold scale change turns
  // a lost half twip into 5 twips, too much to pass for rounding.
  d.SetView(d.Scale(), 0, d.OriginY());
  ASSERT_TRUE(d.ZoomMax());
  // 0 − (3000.5/600) × (6600 − 600) = −30005 (a cut half would give −30000)
  EXPECT_EQ(d.OriginX(), -30005);
}

TEST(Zoom, AnOriginAtTheCentreStaysThereUnderEveryZoom) {
  struct Row {
    const char* Name;
    std::function<bool(DocumentModel&)> Op;
    int32_t ScaleAfter;
  };
  const std::vector<Row> rows{
      {"ZoomIn", [](DocumentModel& d) { return d.ZoomIn(); }, 1250},
      {"ZoomOut", [](DocumentModel& d) { return d.ZoomOut(); }, 750},
      {"ZoomMax", [](DocumentModel& d) { return d.ZoomMax(); }, 6600},
      {"ZoomMin", [](DocumentModel& d) { return d.ZoomMin(); }, 350},
      {"ZoomDefault", [](DocumentModel& d) { return d.ZoomDefault(); }, 600},
  };
  for (const auto& r : rows) {
    DocumentModel d = Loaded();
    // Starts from 1000 because each of the five zooms changes the scale from there; from 600,
    // ZoomDefault would have nothing to do and return false.
    d.SetView(1000, d.OriginX(), d.OriginY());
    EXPECT_TRUE(r.Op(d)) << r.Name;
    EXPECT_EQ(ViewOf(d), (View{r.ScaleAfter, 3000, 2250, 6000, 4500})) << r.Name;
  }
}

TEST(Zoom, EachTargetZoomDoesNothingWhenAlreadyThere) {
  DocumentModel d = Loaded();
  // An origin off the centre would shift with any real change of scale, so finding 123 and −77 at
  // the end shows that no refused zoom touched it.
  d.SetView(d.Scale(), 123, d.OriginY());
  d.SetView(d.Scale(), d.OriginX(), -77);
  const View before = ViewOf(d);
  EXPECT_FALSE(d.ZoomDefault());
  EXPECT_EQ(ViewOf(d), before);
  d.SetView(6600, d.OriginX(), d.OriginY());
  EXPECT_FALSE(d.ZoomMax());
  EXPECT_FALSE(d.ZoomIn());
  d.SetView(350, d.OriginX(), d.OriginY());
  EXPECT_FALSE(d.ZoomMin());
  EXPECT_FALSE(d.ZoomOut());
  EXPECT_EQ(d.OriginX(), 123);
  EXPECT_EQ(d.OriginY(), -77);
}

TEST(Zoom, ALargerStepMayPassTheLimitOnceAndZoomMaxBringsItBack) {
  ViewOptions options;
  options.ZoomStep = 400;
  DocumentModel d = Loaded(&options);
  d.SetView(6500, d.OriginX(), d.OriginY());
  // The limit is compared with the scale before the step, not after it: 6500 is below 6600, so the
  // step to 6900 goes through, and only the next one is refused.
  EXPECT_TRUE(d.ZoomIn());
  EXPECT_EQ(d.Scale(), 6900);
  EXPECT_FALSE(d.ZoomIn());
  EXPECT_EQ(d.Scale(), 6900);
  // ZoomMax sets its target from either side, so here it lowers the scale.
  EXPECT_TRUE(d.ZoomMax());
  EXPECT_EQ(d.Scale(), 6600);

  d.SetView(450, d.OriginX(), d.OriginY());
  EXPECT_TRUE(d.ZoomOut());
  EXPECT_EQ(d.Scale(), 50) << "not limited to 350";
  EXPECT_FALSE(d.ZoomOut());
}

TEST(Zoom, AZoomOutToZeroOrBelowDoesNothing) {
  // From 600 these steps would give 0, −1 and a large negative scale. The lower limit alone would
  // let them through, since 600 is above 350, so they need a check of their own. A scale of 0
  // would also break the next zoom, which divides by the scale to find the centre.
  for (int32_t step : {600, 601, 100000}) {
    ViewOptions options;
    options.ZoomStep = step;
    DocumentModel d = Loaded(&options);
    d.SetView(d.Scale(), 1000, d.OriginY());
    const View before = ViewOf(d);
    EXPECT_FALSE(d.ZoomOut()) << "step " << step;
    EXPECT_EQ(ViewOf(d), before) << "step " << step;
  }
}

// --- dragging ---

TEST(Drag, TheOriginFollowsTheMouseFromWhereTheDragStarted) {
  DocumentModel d = Loaded();
  EXPECT_FALSE(d.DragMove(100, 100)) << "no drag in progress";
  EXPECT_EQ(ViewOf(d), (View{600, 3000, 2250, 6000, 4500}));

  d.DragStart(1000.4, 2000.6);  // offsets −1999.6 → −2000 and −249.4 → −249
  EXPECT_TRUE(d.Dragging());
  EXPECT_EQ(d.DragOffsetX(), -2000);
  EXPECT_EQ(d.DragOffsetY(), -249);
  EXPECT_EQ(ViewOf(d), (View{600, 3000, 2250, 6000, 4500})) << "pressing alone moves nothing";

  // The new origin is the mouse position minus the stored offset: 1500 + 2000 = 3500 and 2500 +
  // 249 = 2749.
  EXPECT_TRUE(d.DragMove(1500, 2500));
  EXPECT_EQ(d.OriginX(), 3500);
  EXPECT_EQ(d.OriginY(), 2749);
  EXPECT_TRUE(d.DragMove(1500, 2500)) << "every move event redraws, even without a change";
  EXPECT_TRUE(d.DragMove(-500.5, 0.5));  // −500.5 + 2000 = 1499.5 → 1500; 0.5 + 249 = 249.5 → 250
  EXPECT_EQ(d.OriginX(), 1500);
  EXPECT_EQ(d.OriginY(), 250);

  // Ending the drag only stops the following; the origin stays where the last move put it.
  d.DragEnd();
  EXPECT_FALSE(d.Dragging());
  EXPECT_FALSE(d.DragMove(0, 0));
  EXPECT_EQ(d.OriginX(), 1500);
  d.DragEnd();  // a release without a drag does nothing
  EXPECT_FALSE(d.Dragging());
  EXPECT_EQ(d.Scale(), 600);
  EXPECT_FALSE(d.FileChanged());
}

TEST(Drag, OffsetsRoundHalvesToEven) {
  DocumentModel d = Loaded();
  d.DragStart(3000.5, 2251.5);  // 0.5 → 0, 1.5 → 2
  EXPECT_EQ(d.DragOffsetX(), 0);
  EXPECT_EQ(d.DragOffsetY(), 2);
}

// --- resizing ---

TEST(Resize, IgnoredWhileNotEnabled) {
  // Built by hand because Loaded would already enable resizing.
  DocumentModel d;
  d.SetDocumentDefaults(6000, 4500);
  ASSERT_FALSE(d.ResizeEnabled());
  EXPECT_FALSE(d.Resize(8000, 1000));
  // The last size stays at 6000 × 4500 too, so an ignored resize leaves no trace for later zooms.
  EXPECT_EQ(ViewOf(d), (View{600, 3000, 2250, 6000, 4500}));
}

struct ResizeCase {
  const char* Name;
  // The origin before the resize, which starts from a last size of 6000 × 4500.
  int32_t OriginX, OriginY;
  double Width, Height;
  View Expected;
};

class Resizing : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(Resizing, MovesTheOriginByHalfTheChangeAndRemembersTheSize) {
  const ResizeCase& c = GetParam();
  DocumentModel d = Loaded();
  d.SetView(d.Scale(), c.OriginX, d.OriginY());
  d.SetView(d.Scale(), d.OriginX(), c.OriginY);
  // The result is true even in cases where the origin ends up unchanged and only the remembered
  // size differs.
  EXPECT_TRUE(d.Resize(c.Width, c.Height));
  EXPECT_EQ(ViewOf(d), c.Expected);
}

// Growing from 6000 to 7000 moves 1000 to 1000 + 500 = 1500. Rounding applies to the new origin,
// not to the half change: one twip wider takes 3000 to 3000.5 and back to the even 3000, but 3001
// to 3001.5 and on to 3002.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Resizing,
    ::testing::Values(
        ResizeCase{"Grow", 1000, 500, 7000, 5500, {600, 1500, 1000, 7000, 5500}},
        ResizeCase{"Shrink", 1000, 500, 5000, 4000, {600, 500, 250, 5000, 4000}},
        ResizeCase{
            "OneTwipWiderEvenHalfStays", 3000, 2250, 6001, 4501, {600, 3000, 2250, 6001, 4501}},
        ResizeCase{
            "OneTwipWiderOddHalfRoundsUp", 3001, 2251, 6001, 4501, {600, 3002, 2252, 6001, 4501}},
        ResizeCase{"FractionalSize", 3000, 2250, 6000.6, 4499.4, {600, 3000, 2250, 6001, 4499}},
        ResizeCase{"MinimisedToNothing", 3000, 2250, 0, 0, {600, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Resize, ASizeChangeAndItsReverseBringTheOriginBack) {
  DocumentModel d = Loaded();
  d.SetView(d.Scale(), 1234, d.OriginY());
  d.SetView(d.Scale(), d.OriginX(), -567);
  // Takes the origin to 1234 − 3000 = −1766 and −567 − 2250 = −2817. Since the zero size is
  // remembered, the next resize adds exactly the same halves again.
  ASSERT_TRUE(d.Resize(0, 0));
  ASSERT_TRUE(d.Resize(6000, 4500));
  EXPECT_EQ(ViewOf(d), (View{600, 1234, -567, 6000, 4500}));
  // An odd change: the halves round to even and may cost a twip.
  ASSERT_TRUE(d.Resize(6001, 4501));
  ASSERT_TRUE(d.Resize(6000, 4500));
  // Here x goes 1234.5 to 1234, then 1233.5 to 1234, and comes back exactly. For y, −566.5 rounds
  // to −566 both times, so it ends one twip off.
  EXPECT_NEAR(d.OriginX(), 1234, 1);
  EXPECT_NEAR(d.OriginY(), -567, 1);
}

// --- key tables ---

struct KeyCase {
  const char* Name;
  int32_t Code;
  int32_t dx, dy;       // expected change of the origin
  bool Center = false;  // origin to the cut half of the client size
};

class KeyDownTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDownTable, KeyCodesMoveTheView) {
  const KeyCase& c = GetParam();
  DocumentModel d = Loaded();
  d.SetView(d.Scale(), 1000, d.OriginY());
  d.SetView(d.Scale(), d.OriginX(), 1000);
  // The client size passed here differs from the last measured 6000 × 4500, so the centring keys
  // can reach 2340, 1500 only by using the arguments.
  const bool changed = d.KeyDown(c.Code, 4681, 3001);
  if (c.Center) {
    EXPECT_TRUE(changed);
    EXPECT_EQ(d.OriginX(), 2340);
    EXPECT_EQ(d.OriginY(), 1500);
  } else {
    EXPECT_EQ(changed, c.dx != 0 || c.dy != 0);
    EXPECT_EQ(d.OriginX(), 1000 + c.dx);
    EXPECT_EQ(d.OriginY(), 1000 + c.dy);
  }
  // Holds for the Enter and keypad plus codes as well: zooming belongs to KeyPress, and KeyDown
  // leaves the scale alone.
  EXPECT_EQ(d.Scale(), 600);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDownTable,
    ::testing::Values(KeyCase{"LeftArrow", 37, 1800, 0}, KeyCase{"Keypad4", 100, 1800, 0},
                      KeyCase{"RightArrow", 39, -1800, 0}, KeyCase{"Keypad6", 102, -1800, 0},
                      KeyCase{"UpArrow", 38, 0, 1800}, KeyCase{"Keypad8", 104, 0, 1800},
                      KeyCase{"DownArrow", 40, 0, -1800}, KeyCase{"Keypad2", 98, 0, -1800},
                      KeyCase{"Insert", 45, 0, 0, true}, KeyCase{"Keypad0", 96, 0, 0, true},
                      KeyCase{"Keypad5Nothing", 101, 0, 0}, KeyCase{"HomeNothing", 36, 0, 0},
                      KeyCase{"EnterCodeNothing", 13, 0, 0},
                      KeyCase{"KeypadPlusNothing", 107, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

struct PressCase {
  const char* Name;
  int32_t Ascii;
  // A value of 1000 also marks a character that must be ignored, for which KeyPress has to return
  // false.
  int32_t ScaleAfter;  // from 1000
};

class KeyPressTable : public ::testing::TestWithParam<PressCase> {};

TEST_P(KeyPressTable, CharactersZoomTheView) {
  const PressCase& c = GetParam();
  DocumentModel d = Loaded();
  d.SetView(1000, d.OriginX(), d.OriginY());
  EXPECT_EQ(d.KeyPress(c.Ascii), c.ScaleAfter != 1000);
  EXPECT_EQ(d.Scale(), c.ScaleAfter);
  // Loaded put the origin at the centre, where zooming keeps it, so the scale is the only thing
  // that may change.
  EXPECT_EQ(d.OriginX(), 3000);
  EXPECT_EQ(d.OriginY(), 2250);
}

// These are character codes, and the same number can mean something else in KeyDown: 45 is the
// minus sign here but Insert there, and 37 moves left there but does nothing here. The two tables
// must not be merged.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPressTable,
    ::testing::Values(PressCase{"EnterZoomDefault", 13, 600}, PressCase{"StarZoomMax", 42, 6600},
                      PressCase{"PlusZoomIn", 43, 1250}, PressCase{"MinusZoomOut", 45, 750},
                      PressCase{"SlashZoomMin", 47, 350}, PressCase{"EqualsNothing", 61, 1000},
                      PressCase{"LetterNothing", 'a', 1000}, PressCase{"SpaceNothing", 32, 1000},
                      PressCase{"LeftArrowCodeNothing", 37, 1000}),
    [](const auto& info) { return std::string(info.param.Name); });
