// One function shown in a document: its compiled text, the x range and step it
// is sampled over, and how its curve looks. The samples themselves are the
// document's (SampleStore in its GraphValues table). The class sets no
// defaults; GraphsAdd gives a new graph its values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "number/FixedDecimal.h"
#include "expr/clsExpression.h"

namespace curvix {

class clsGraph {
 public:
  clsExpression Expression;
  std::string Description;
  FixedDecimal Min;        // first x, world units
  FixedDecimal Max;        // last x, world units
  FixedDecimal Precision;  // sampling step, world units
  int32_t MaxGap = 0;      // largest |Δy| (world units) still joined by a line
  int32_t Color = 0;       // 0x00BBGGRR
  bool DrawLines = false;
  bool DrawPoints = false;
  int32_t LinesWidth = 0;  // pixels, 1..6
  int32_t PointsSize = 0;  // pixels, 1..6
  bool Visible = false;
  int32_t ValuesCount = 0;  // samples stored by the last sampling

  // The derivative drawn beside the curve: its order (0 none, 1 or 2), its
  // line style (a DrawStyle) and its colour (none: the graph's Color).
  // DerivativeExpression is the derivative's compiled text, built with the
  // function (GraphDerivative.h); empty while there is none to draw.
  int32_t Derivative = 0;
  int32_t DerivativeStyle = 0;
  std::optional<int32_t> DerivativeColor;
  clsExpression DerivativeExpression;

  // The colour the derivative is drawn in.
  int32_t DerivativeDrawColor() const { return DerivativeColor.value_or(Color); }

  // "sin(x)", or "sin(x) [wave]" with a description.
  std::string DisplayName() const;
};

}  // namespace curvix
