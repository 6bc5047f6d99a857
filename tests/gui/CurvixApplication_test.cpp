// The last guard around every event: a failed allocation inside a command
// becomes the "Out of memory" box, and the program goes on.
#include <gtest/gtest.h>

#include <new>

#include "CurvixApplication.h"
#include "GuiTestApp.h"
#include "ScriptedPlatform.h"

using namespace curvix;

TEST(CurvixApplication, AFailedAllocationInACommandIsShownAndTheProgramGoesOn) {
  testsupport::EnsureWidgetApp();
  testsupport::ScriptedPlatform platform;
  const bool handled = DeliverGuarded([]() -> bool { throw std::bad_alloc(); });
  EXPECT_FALSE(handled);
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "Out of memory");
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Critical);
  EXPECT_EQ(platform.Boxes[0].Title, "Curvix");

  EXPECT_TRUE(DeliverGuarded([] { return true; }));
  EXPECT_EQ(platform.Boxes.size(), 1u) << "an event that goes well shows nothing";
}
