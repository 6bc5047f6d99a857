// The texts Analyze puts on the clipboard, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "number/NumberText.h"
#include "tools/AnalyzeText.h"

namespace curvix {
namespace {

TEST(AnalyzeCopyText, PrecisionModeWithItsZeroes) {
  IntervalTexts boxes;
  boxes.Min = "-5";
  boxes.Max = "5";
  boxes.Precision = "0.01";
  boxes.Steps = "not shown";
  EXPECT_EQ(AnalyzeCopyText("sin(x)", boxes, {"-3.1416", "0", "3.1416"}),
            "Function: sin(x)\r\nMin: -5\r\nMax: 5\r\nPrecision: 0.01\r\n\r\nZeroes:\r\n"
            "-3.1416\r\n0\r\n3.1416");
}

TEST(AnalyzeCopyText, StepsModeWithNoZeroes) {
  IntervalTexts boxes;
  boxes.Min = "0";
  boxes.Max = "1";
  boxes.Precision = "not shown";
  boxes.Steps = "200";
  boxes.PrecisionMode = false;
  EXPECT_EQ(AnalyzeCopyText("x^2+1", boxes, {"No zeroes found"}),
            "Function: x^2+1\r\nMin: 0\r\nMax: 1\r\nSteps: 200\r\n\r\nZeroes:\r\nNo zeroes found");
}

TEST(AnalyzeCopyText, BoxesAsTheyStandEvenIfNeverChecked) {
  // The copy takes the boxes' current texts, not the values of the last run.
  IntervalTexts boxes;
  boxes.Min = "-.5";
  boxes.Max = "";
  EXPECT_EQ(AnalyzeCopyText("x", boxes, {}),
            "Function: x\r\nMin: -.5\r\nMax: \r\nPrecision: 0.05\r\n\r\nZeroes:");
}

// Extrema and Intersections copy the same parameters under their own heading;
// Intersections names both functions.
TEST(ToolCopyText, TwoFunctionLinesAndTheToolsHeading) {
  IntervalTexts boxes;
  boxes.Min = "-10";
  boxes.Max = "10";
  boxes.Steps = "400";
  boxes.PrecisionMode = false;
  EXPECT_EQ(ToolCopyText({"Function 1: sin(x)", "Function 2: x/5"}, boxes, "Intersections:",
                         {"x = -4.1106, y = -0.8221", "x = 0, y = 0"}),
            "Function 1: sin(x)\r\nFunction 2: x/5\r\nMin: -10\r\nMax: 10\r\nSteps: 400\r\n\r\n"
            "Intersections:\r\nx = -4.1106, y = -0.8221\r\nx = 0, y = 0");
  boxes.PrecisionMode = true;
  EXPECT_EQ(ToolCopyText({"Function: x^2"}, boxes, "Extrema:", {"min at x = 0, y = 0"}),
            "Function: x^2\r\nMin: -10\r\nMax: 10\r\nPrecision: 0.05\r\n\r\nExtrema:\r\n"
            "min at x = 0, y = 0");
}

// The last line of a cancelled search names the scan point it stood at, in
// the number text the list uses.
TEST(AnalyzeCancelledLine, NamesWhereTheSearchStood) {
  const struct {
    const char* x;
    const char* line;
  } cases[] = {
      {"1.2345", "Search cancelled at x = 1.2345"},
      {"-0.5", "Search cancelled at x = -0.5"},
      {"13", "Search cancelled at x = 13"},
      {"-9999999999999.8766", "Search cancelled at x = -9999999999999.8766"},
  };
  for (const auto& c : cases) EXPECT_EQ(AnalyzeCancelledLine(ParseFixed(c.x)), c.line) << c.x;
}

TEST(JoinLines, LinesBetweenBreaksNoneAtTheEnds) {
  EXPECT_EQ(JoinLines({}), "");
  EXPECT_EQ(JoinLines({"0.3"}), "0.3");
  EXPECT_EQ(JoinLines({"-1", "", "2"}), "-1\r\n\r\n2");
}

}  // namespace
}  // namespace curvix
