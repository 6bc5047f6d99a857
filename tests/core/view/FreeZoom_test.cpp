// Zooming past the keys' limits: the wheel keeps the world point under the
// pointer where it is, at every scale and pointer position up to the free
// limits; the box zoom makes the box fill the window; the keys keep their
// guards from a scale beyond their range.
#include <gtest/gtest.h>

#include <cmath>

#include "view/DocumentModel.h"
#include "view/ViewOptions.h"

using namespace curvix;

namespace {

// A document measured 6000 × 4500 twips (400 × 300 pixels).
DocumentModel At(int32_t scale, int32_t originX, int32_t originY) {
  DocumentModel doc;
  doc.SetDocumentDefaults(6000, 4500);
  doc.SetView(scale, originX, originY);
  return doc;
}

double WorldX(const DocumentModel& doc, double px) { return (px - doc.OriginX()) / doc.Scale(); }
double WorldY(const DocumentModel& doc, double py) { return (doc.OriginY() - py) / doc.Scale(); }

// The origin is a whole twip: the point may move by half a twip at most.
constexpr double HalfTwip = 0.5 + 1e-6;

TEST(WheelZoom, KeepsTheWorldPointUnderThePointerAtEveryScaleAndPosition) {
  struct Pointer {
    double X, Y;
  } pointers[] = {{0, 0}, {6000, 4500}, {0, 4500}, {3000, 2250}, {17.5, 4482.5}, {5999, 1}};
  for (int32_t scale : {1, 2, 7, 349, 350, 600, 6600, 6601, 40000, 149999, 150000}) {
    for (int32_t origin : {-30000, 0, 3000, 123457}) {
      for (const Pointer& p : pointers) {
        for (double notches : {1.0, -1.0, 3.0, -2.5, 0.25}) {
          DocumentModel doc = At(scale, origin, origin / 2);
          const double x = WorldX(doc, p.X), y = WorldY(doc, p.Y);
          const bool changed = doc.WheelZoom(p.X, p.Y, notches);
          SCOPED_TRACE(testing::Message() << "scale " << scale << " origin " << origin
                                          << " pointer " << p.X << "," << p.Y << " notches "
                                          << notches);
          EXPECT_GE(doc.Scale(), MinFreeScale);
          EXPECT_LE(doc.Scale(), MaxFreeScale);
          if (!changed) {
            // Only at a limit, zooming further that way.
            EXPECT_TRUE((scale == MaxFreeScale && notches > 0) ||
                        (scale == MinFreeScale && notches < 0));
            EXPECT_EQ(doc.Scale(), scale);
            continue;
          }
          EXPECT_EQ(doc.Scale() > scale, notches > 0);
          // Within half a twip of the pointer, in the new scale.
          EXPECT_LE(std::abs(WorldX(doc, p.X) - x) * doc.Scale(), HalfTwip);
          EXPECT_LE(std::abs(WorldY(doc, p.Y) - y) * doc.Scale(), HalfTwip);
        }
      }
    }
  }
}

TEST(WheelZoom, ANotchIsAQuarterMoreOrLessAndAtLeastOneTwip) {
  struct Row {
    int32_t From;
    double Notches;
    int32_t To;
  } rows[] = {
      {600, 1, 750},       {600, -1, 480},    {600, 4, 1465},  {1, 1, 2},
      {2, -1, 1},          {1, -1, 1},        {3, 1, 4},       {149000, 1, 150000},
      {150000, -1, 120000}, {150000, 1, 150000}, {600, 0.5, 671},
  };
  for (const Row& r : rows) {
    DocumentModel doc = At(r.From, 3000, 2250);
    doc.WheelZoom(3000, 2250, r.Notches);
    EXPECT_EQ(doc.Scale(), r.To) << r.From << " by " << r.Notches;
  }
}

TEST(BoxZoom, TheBoxFillsTheWindowWithItsCentreInTheMiddle) {
  struct Row {
    const char* Name;
    double X0, Y0, X1, Y1;
    int32_t Scale;
  } rows[] = {
      // 3000 × 1000 twips at 600: the width decides (twice), not the height.
      {"WideBox", 1000, 1000, 4000, 2000, 1200},
      {"DrawnBackwards", 4000, 2000, 1000, 1000, 1200},
      // 500 × 2250: the height decides (twice).
      {"TallBox", 2500, 0, 3000, 2250, 1200},
      {"HairlineStillZooms", 1000, 1000, 1000, 1900, 3000},
      // 46 twips square: 4500 / 46 times as large.
      {"SmallestBox", 3000, 2250, 3046, 2296, 58696},
  };
  for (const Row& r : rows) {
    DocumentModel doc = At(600, 3000, 2250);
    const double cx = WorldX(doc, (r.X0 + r.X1) / 2), cy = WorldY(doc, (r.Y0 + r.Y1) / 2);
    EXPECT_TRUE(doc.ZoomToBox(r.X0, r.Y0, r.X1, r.Y1)) << r.Name;
    EXPECT_EQ(doc.Scale(), r.Scale) << r.Name;
    EXPECT_LE(std::abs(WorldX(doc, 3000) - cx) * doc.Scale(), HalfTwip) << r.Name;
    EXPECT_LE(std::abs(WorldY(doc, 2250) - cy) * doc.Scale(), HalfTwip) << r.Name;
  }
}

TEST(BoxZoom, ABoxOfAFewTwipsIsAClickAndChangesNothing) {
  DocumentModel doc = At(600, 3000, 2250);
  EXPECT_FALSE(doc.ZoomToBox(1000, 1000, 1040, 1030));
  EXPECT_EQ(doc.Scale(), 600);
  EXPECT_EQ(doc.OriginX(), 3000);
  EXPECT_EQ(doc.OriginY(), 2250);
}

TEST(BoxZoom, StopsAtTheLargestScale) {
  DocumentModel doc = At(6600, 3000, 2250);
  EXPECT_TRUE(doc.ZoomToBox(2975, 2225, 3025, 2275));
  EXPECT_EQ(doc.Scale(), MaxFreeScale);
  EXPECT_FALSE(doc.ZoomToBox(2975, 2225, 3025, 2275)) << "the centre is already in the middle";
}

TEST(BoxZoom, TheWholeRangeFitsAtTheSmallestScale) {
  // A box around x = -10000 .. 10000 at 1 twip per unit is 20000 twips wide:
  // wider than the window, so the scale falls to its floor.
  DocumentModel doc = At(2, 3000, 2250);
  EXPECT_TRUE(doc.ZoomToBox(3000 - 40000, 0, 3000 + 40000, 4500));
  EXPECT_EQ(doc.Scale(), MinFreeScale);
}

TEST(ZoomKeys, FromBeyondTheirRangeTheyKeepTheirGuards) {
  struct Row {
    int32_t From;
    bool In;
    int32_t To;
  } rows[] = {
      {100, true, 350},   {100, false, 100},  {20000, true, 20000},
      {20000, false, 19750}, {1, true, 251},  {150000, false, 149750},
  };
  for (const Row& r : rows) {
    DocumentModel doc = At(r.From, 3000, 2250);
    if (r.In) {
      doc.ZoomIn();
    } else {
      doc.ZoomOut();
    }
    EXPECT_EQ(doc.Scale(), r.To) << r.From << (r.In ? " in" : " out");
  }
}

}  // namespace
