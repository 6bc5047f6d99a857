// Saved window rectangles against the screens there are now: a window whose
// title bar can be reached stays put, any other comes back onto the nearest
// work area.
#include <gtest/gtest.h>

#include "app/AppSettings.h"

#include <ostream>

namespace curvix {
void PrintTo(const RectL& r, std::ostream* os) {
  *os << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
}
}  // namespace curvix

using namespace curvix;

namespace {

// Two screens side by side; the left one has a task bar of 40 pixels at
// its bottom.
const RectL Left{0, 0, 1280, 760};
const RectL Right{1280, 0, 3200, 1080};

TEST(WindowReach, WindowsStayOrComeBackOntoTheNearestScreen) {
  struct Case {
    const char* What;
    RectL Window;
    RectL Expected;
  };
  const Case cases[] = {
      {"wholly on the left screen", {100, 100, 740, 580}, {100, 100, 740, 580}},
      {"across both screens", {1000, 200, 1600, 600}, {1000, 200, 1600, 600}},
      {"mostly off the right edge, 50 pixels showing",
       {3150, 100, 3790, 580}, {3150, 100, 3790, 580}},
      {"49 pixels showing: pulled in", {3151, 100, 3791, 580}, {2560, 100, 3200, 580}},
      {"title bar above the top", {100, -30, 740, 450}, {100, 0, 740, 480}},
      {"top edge in the task bar", {100, 745, 740, 1225}, {100, 280, 740, 760}},
      {"on a third screen, gone: to the right one", {3500, 300, 4140, 780}, {2560, 300, 3200, 780}},
      {"on a screen left of the first, gone", {-2000, 100, -1360, 580}, {0, 100, 640, 580}},
      {"below the left screen, nearer to it", {200, 1200, 840, 1680}, {200, 280, 840, 760}},
      {"far below both, nearer to the right one", {200, 2000, 840, 2480}, {1280, 600, 1920, 1080}},
      {"larger than any screen: shrinks to the one it overlaps most",
       {-100, -100, 5000, 3000}, {1280, 0, 3200, 1080}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeepWithinReach(c.Window, {Left, Right}), c.Expected) << c.What;
  }
}

TEST(WindowReach, NoScreensOrEmptyOnesLeaveTheWindowAlone) {
  const RectL far{5000, 5000, 5640, 5480};
  EXPECT_EQ(KeepWithinReach(far, {}), far);
  EXPECT_EQ(KeepWithinReach(far, {RectL{0, 0, 0, 0}}), far);
  // A narrow window counts as reachable with its whole width showing.
  const RectL narrow{1250, 10, 1280, 200};
  EXPECT_EQ(KeepWithinReach(narrow, {Left}), narrow);
}

}  // namespace
