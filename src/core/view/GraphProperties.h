// GraphProperties: what the Graph Properties dialog does with its texts, apart
// from the widgets. The OK checks in their fixed order with their messages,
// the general text-to-integer conversion of the Max gap box, and the writing
// of only the properties that changed, with the work each change calls for.
// Depends on the expression rules only; the dialog reads its controls, calls
// these, shows the warning that comes back and reports through the Graphs
// window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "number/FixedDecimal.h"
#include "platform/UserError.h"
#include "view/GraphDerivative.h"
#include "view/clsGraph.h"

namespace curvix {

class clsVariablesCollection;

// The general text-to-integer conversion: blanks (spaces, tabs) around the
// number are allowed, then an optional "+" or "-", decimal digits with at most
// one "." (at least one digit in all) and an optional exponent ("e" or "E",
// an optional sign, digits). The value is rounded to the nearest whole number,
// halves to even ("2.5" gives 2, "3.5" gives 4, "-0.5" gives 0). Throws
// Type mismatch (13) for any other text, Overflow (6) outside the 32-bit range.
// Never looks at the locale: "." is the only decimal point.
int32_t TextToLong(std::string_view text);

// Everything the dialog edits, as values.
struct GraphProperties {
  std::string Function;  // normalised function text
  FixedDecimal Min;
  FixedDecimal Max;
  FixedDecimal Precision;
  int32_t MaxGap = 0;
  bool DrawLines = false;
  bool DrawPoints = false;
  int32_t LinesWidth = 1;  // 1..6
  int32_t PointsSize = 1;  // 1..6
  bool Visible = false;
  int32_t Color = 0;  // 0x00BBGGRR
  std::string Description;
  // The derivative drawn beside the curve: 0 none, 1 or 2; its line style
  // (a DrawStyle); its own colour, none while it is the graph's Color.
  int32_t Derivative = NoDerivative;
  int32_t DerivativeStyle = DefaultDerivativeStyle;
  std::optional<int32_t> DerivativeColor;
};

// "sin(x)", or "sin(x) [wave]" with a description: as the lists show a graph
// with these properties.
std::string GraphDisplayName(const GraphProperties& values);

// The graph's current properties, to fill the dialog.
GraphProperties ReadGraphProperties(const clsGraph& graph);

// The texts of the dialog's boxes, as typed.
struct GraphPropertiesTexts {
  std::string Function;
  std::string Min;
  std::string Max;
  std::string Precision;
  std::string MaxGap;
  std::string Description;
};

// The box a failed check is about: it gets the focus (a text box with its
// whole text selected).
enum class GraphPropertiesBox { None, Function, Min, Max, Precision, MaxGap, Description, Derivative };

struct GraphPropertiesCheck {
  GraphPropertiesBox Focus = GraphPropertiesBox::None;
  std::optional<UserError> Error;  // set when Focus is not None
};

// The checks of OK, in order, stopping at the first failure:
//   the function text, normalised, must not be empty;
//   a function text that differs from currentFunction must compile with the
//     document's variables (the error is ValidateFunction's); when it
//     does, functionAccepted(text) runs at once, before the later checks;
//   Min, then Max, within -10000..10000; Min < Max;
//   0 < Precision <= 1;
//   Max gap (TextToLong) within 1..500;
//   the description without "<" or ">" (a document file could not hold it).
// A failure returns its warning and the box it is about; on success the
// values are in `values` (Function normalised, Min, Max, Precision, MaxGap,
// Description) and the focus is None. A number text that does not convert
// throws the RuntimeFailure of its parser (Type mismatch or Overflow): the
// caller reports it as a failure.
GraphPropertiesCheck CheckGraphProperties(const GraphPropertiesTexts& texts,
                                          const std::string& currentFunction,
                                          const clsVariablesCollection& variables,
                                          const std::function<void(const std::string&)>& functionAccepted,
                                          GraphProperties& values);

// The last check of OK, once CheckGraphProperties passed: a derivative chosen
// for the function (values.Function, which compiles) can be formed. A
// refusal ("Derivative too long...") is about the Derivative box.
GraphPropertiesCheck CheckGraphDerivative(const GraphProperties& values,
                                          const clsVariablesCollection& variables);

// The work a change of the graph calls for.
struct GraphChanges {
  bool NeedsBuild = false;   // compile the function text again
  bool NeedsEval = false;    // resample
  bool NeedsRedraw = false;  // redraw the document
  bool PropsChanged = false; // something was written
  // The derivative's order changed: derive and sample it again (or let it go),
  // even when the graph's own samples stay.
  bool NeedsDerivative = false;
};

// Writes into the graph each property that differs from its current value, in
// the order function text, Min and Max (together), Precision, MaxGap,
// DrawLines, DrawPoints, LinesWidth, PointsSize, Visible, Color, Description,
// Derivative, DerivativeStyle, DerivativeColor, and reports what has to follow. Compiles and samples nothing itself.
GraphChanges ApplyGraphProperties(clsGraph& graph, const GraphProperties& values);

// Puts back the properties read (ReadGraphProperties) before an edit whose work
// was abandoned, such as a cancelled sampling. A function text that changed is
// compiled again, so the graph evaluates as it did; an empty one (a graph just
// added) is left uncompiled. A derivative whose function or order changed is
// built again.
void RestoreGraphProperties(clsGraph& graph, const GraphProperties& before);

}  // namespace curvix
