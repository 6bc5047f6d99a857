// Views chosen by their content rather than by steps: the range the user
// types in View > View Range (its checks live here so they can be tested
// without the dialog) and the extent Fit Graphs shows.
#pragma once

#include <optional>
#include <string>

#include "number/FixedDecimal.h"
#include "platform/UserError.h"

namespace curvix {

class DocumentModel;

// What the visible graphs cover, in world units: each one's x range and the
// lowest and highest of its samples that did not fail (HasY is false when
// every sample failed or none was taken).
struct WorldBox {
  double XMin = 0, XMax = 0;
  double YMin = 0, YMax = 0;
  bool HasY = false;
};
std::optional<WorldBox> VisibleGraphsBox(const DocumentModel& model);

// The x range to show (From, To) and the y value at the window's centre.
struct ViewRangeTexts {
  std::string From;
  std::string To;
  std::string CenterY;
};
struct ViewRange {
  FixedDecimal From;
  FixedDecimal To;
  FixedDecimal CenterY;
};
enum class ViewRangeBox { None, From, To, CenterY };
struct ViewRangeCheck {
  ViewRangeBox Focus = ViewRangeBox::None;
  std::optional<UserError> Error;  // set when Focus is not None
};

// The range the window shows now, for the dialog's boxes: its left and right
// edges and the y at its centre, rounded to four decimals.
ViewRangeTexts CurrentViewRange(const DocumentModel& model);

// The checks, in the boxes' order: From and To are numbers within
// -10000..10000 and From < To; the range fits the window (areaWidth twips
// across) at a scale of 1..150,000 twips per unit; Center y is a number
// whose place at that scale lies within the view's reach. On success fills
// values.
ViewRangeCheck CheckViewRange(const ViewRangeTexts& texts, double areaWidth, double areaHeight,
                              ViewRange& values);

// The whole twips per unit that show `units` across `twips` with nothing
// cut off (rounded down, at least 1).
int32_t ScaleToShow(double twips, double units);

}  // namespace curvix
