/*
 * Turns the texts typed for a graph into checked values, writes them into the graph and can put
 * the old ones back. CheckGraphProperties parses and tests the texts, CheckGraphDerivative then
 * tests the derivative against the resulting values, and ApplyGraphProperties writes only the
 * differences and returns flags for the work that follows. That work is the caller's, except that
 * RestoreGraphProperties compiles by itself, though it samples nothing. A refused value comes back
 * as a warning with its box, while a number that cannot be parsed leaves as an exception.
 */
#include "view/GraphProperties.h"

#include <algorithm>
#include <cstdint>

#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"

namespace curvix {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Cuts the leading digits off t, so the caller goes on at the first character that is no digit.
// The result may be empty and points into the caller's text.
std::string_view TakeDigits(std::string_view& t) {
  size_t n = 0;
  while (n < t.size() && IsDigit(t[n])) ++n;
  const std::string_view digits = t.substr(0, n);
  t.remove_prefix(n);
  return digits;
}

// Min and Max lie within this range.
constexpr FixedDecimal LowestX = FixedDecimal::FromLong(-10000);
constexpr FixedDecimal HighestX = FixedDecimal::FromLong(10000);

}  // namespace

// Works on the decimal digits themselves, never through a double, so that halves are recognised
// exactly. The text is consumed from the front: sign, whole part, fraction, exponent.
int32_t TextToLong(std::string_view text) {
  std::string_view t = text;
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);

  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  const std::string_view whole = TakeDigits(t);
  std::string_view fraction;
  if (!t.empty() && t.front() == '.') {
    t.remove_prefix(1);
    fraction = TakeDigits(t);
  }
  // Catches "", "+" and "." alike. Blanks are trimmed only at the ends, so "- 5" fails here too:
  // no digit follows its sign directly.
  if (whole.empty() && fraction.empty()) throw TypeMismatch();

  // The exponent, held within bounds far beyond any 32-bit value: a larger one
  // can only overflow (or give 0 for a negative one).
  int64_t exponent = 0;
  if (!t.empty() && (t.front() == 'e' || t.front() == 'E')) {
    t.remove_prefix(1);
    bool expNegative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
      expNegative = t.front() == '-';
      t.remove_prefix(1);
    }
    const std::string_view expDigits = TakeDigits(t);
    if (expDigits.empty()) throw TypeMismatch();
    for (char c : expDigits) exponent = std::min<int64_t>(exponent * 10 + (c - '0'), 1'000'000);
    if (expNegative) exponent = -exponent;
  }
  // Whatever is left over makes the whole text invalid, as the second point in "1.2.3" does.
  if (!t.empty()) throw TypeMismatch();

  // All the digits, and where the decimal point falls among them.
  std::string digits = std::string(whole) + std::string(fraction);
  // For "12.5e1" the digits are "125" and the point falls after 2 + 1 = 3 of them, which gives
  // 125.
  int64_t point = static_cast<int64_t>(whole.size()) + exponent;
  const size_t firstNonZero = digits.find_first_not_of('0');
  // Zero returns before the size test below, so "0e999" is 0 and not an overflow.
  if (firstNonZero == std::string::npos) return 0;
  digits.erase(0, firstNonZero);
  // Dropping leading zeros moves the point by as many places: "0.05" has digits "005" and point 1,
  // which become "5" and -1.
  point -= static_cast<int64_t>(firstNonZero);
  if (point > 10) throw Overflow();  // at least 10^10

  int64_t magnitude = 0;
  // Places beyond the last digit count as zeros: "3e2" has one digit and point 3, giving 300. At
  // most ten places are read, so the sum stays far inside 64 bits.
  for (int64_t i = 0; i < point; ++i) {
    const size_t at = static_cast<size_t>(i);
    magnitude = magnitude * 10 + (at < digits.size() ? digits[at] - '0' : 0);
  }
  // The fraction's first digit and whether any later one is not zero decide
  // the rounding, exactly: halves go to the even neighbour.
  char firstFraction = '0';
  bool restNonZero = false;
  if (point < static_cast<int64_t>(digits.size())) {
    if (point >= 0) {
      const size_t at = static_cast<size_t>(point);
      firstFraction = digits[at];
      restNonZero = digits.find_first_not_of('0', at + 1) != std::string::npos;
    } else {
      restNonZero = true;  // below a tenth: the digits all lie further right
    }
  }
  // "12.5" stays 12 because 12 is even and nothing follows the 5; "12.51" becomes 13 because
  // something does.
  if (firstFraction > '5' || (firstFraction == '5' && (restNonZero || (magnitude & 1) != 0))) {
    ++magnitude;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  // The range is tested after rounding and with the sign on: "-2147483648" passes, but
  // "2147483647.5" rounds up to 2147483648 and overflows.
  if (value > INT32_MAX || value < INT32_MIN) throw Overflow();
  return static_cast<int32_t>(value);
}

std::string GraphDisplayName(const GraphProperties& values) {
  if (values.Description.empty()) return values.Function;
  return values.Function + " [" + values.Description + "]";
}

// ApplyGraphProperties compares every field of the struct, so a field not copied here would be put
// back as its default by a later restore.
GraphProperties ReadGraphProperties(const clsGraph& graph) {
  GraphProperties p;
  p.Function = graph.Expression.Expression;
  p.Min = graph.Min;
  p.Max = graph.Max;
  p.Precision = graph.Precision;
  p.MaxGap = graph.MaxGap;
  p.DrawLines = graph.DrawLines;
  p.DrawPoints = graph.DrawPoints;
  p.LinesWidth = graph.LinesWidth;
  p.PointsSize = graph.PointsSize;
  p.Visible = graph.Visible;
  p.Color = graph.Color;
  p.Description = graph.Description;
  p.Derivative = graph.Derivative;
  p.DerivativeStyle = graph.DerivativeStyle;
  p.DerivativeColor = graph.DerivativeColor;
  return p;
}

GraphPropertiesCheck CheckGraphProperties(const GraphPropertiesTexts& texts,
                                          const std::string& currentFunction,
                                          const clsVariablesCollection& variables,
                                          const std::function<void(const std::string&)>& functionAccepted,
                                          GraphProperties& values) {
  const auto refuse = [](GraphPropertiesBox box, const char* text) {
    return GraphPropertiesCheck{box, InputWarning(text)};
  };
  const std::string function = NormalizeExpression(texts.Function);
  if (function.empty()) {
    return refuse(GraphPropertiesBox::Function, "Illegal Function value. Expression expected.");
  }
  // An unchanged text is neither compiled again nor reported as accepted, so opening the dialog
  // and pressing OK adds nothing to the recent list.
  if (function != currentFunction) {
    if (std::optional<UserError> error = ValidateFunction(function, variables)) {
      return GraphPropertiesCheck{GraphPropertiesBox::Function, std::move(error)};
    }
    // Kept in the recent list even when a later check fails.
    if (functionAccepted) functionAccepted(function);
  }

  // Both texts are parsed before either range is tested, so a Max that does not convert throws
  // even when Min is out of range.
  const FixedDecimal min = ParseFixed(texts.Min);
  const FixedDecimal max = ParseFixed(texts.Max);
  if (min < LowestX || min > HighestX) {
    return refuse(GraphPropertiesBox::Min, "Invalid Min value. Must be between -10000 and 10000.");
  }
  if (max < LowestX || max > HighestX) {
    return refuse(GraphPropertiesBox::Max, "Invalid Max value. Must be between -10000 and 10000.");
  }
  if (!(min < max)) {
    return refuse(GraphPropertiesBox::Min, "Invalid Min or Max value. Max must be greater than Min.");
  }

  const FixedDecimal precision = ParseFixed(texts.Precision);
  if (!(precision > FixedDecimal{} && precision <= FixedDecimal::FromLong(1))) {
    return refuse(GraphPropertiesBox::Precision, "Invalid Precision value. Must be between 0 and 1.");
  }

  // The limits apply to the rounded number: "500.4" becomes 500 and passes, "0.5" becomes 0 and is
  // refused.
  const int32_t maxGap = TextToLong(texts.MaxGap);
  if (maxGap < 1 || maxGap > 500) {
    return refuse(GraphPropertiesBox::MaxGap, "Invalid Max gap value. Must be between 1 and 500.");
  }

  if (texts.Description.find_first_of("<>") != std::string::npos) {
    return refuse(GraphPropertiesBox::Description, "Invalid Description value. Must not contain < or >.");
  }

  // Nothing is written until every check has passed, so a failure leaves values as the caller gave
  // it. The fields that have no text box, Derivative among them, are the caller's to fill in.
  values.Function = function;
  values.Min = min;
  values.Max = max;
  values.Precision = precision;
  values.MaxGap = maxGap;
  values.Description = texts.Description;
  return GraphPropertiesCheck{};
}

GraphPropertiesCheck CheckGraphDerivative(const GraphProperties& values,
                                          const clsVariablesCollection& variables) {
  if (std::optional<UserError> refused = CheckDerivative(values.Function, values.Derivative, variables)) {
    return GraphPropertiesCheck{GraphPropertiesBox::Derivative, std::move(refused)};
  }
  return GraphPropertiesCheck{};
}

GraphChanges ApplyGraphProperties(clsGraph& graph, const GraphProperties& values) {
  GraphChanges c;
  // The flags build on each other: resample includes redraw, and redraw includes PropsChanged. A
  // changed function text therefore sets four of them at once.
  auto redraw = [&c] {
    c.NeedsRedraw = true;
    c.PropsChanged = true;
  };
  auto resample = [&c, &redraw] {
    c.NeedsEval = true;
    redraw();
  };

  if (graph.Expression.Expression != values.Function) {
    graph.Expression.Expression = values.Function;
    c.NeedsBuild = true;
    resample();
  }
  if (graph.Min != values.Min || graph.Max != values.Max) {
    graph.Min = values.Min;
    graph.Max = values.Max;
    resample();
  }
  if (graph.Precision != values.Precision) {
    graph.Precision = values.Precision;
    resample();
  }
  if (graph.MaxGap != values.MaxGap) {
    graph.MaxGap = values.MaxGap;
    redraw();
  }
  if (graph.DrawLines != values.DrawLines) {
    graph.DrawLines = values.DrawLines;
    redraw();
  }
  if (graph.DrawPoints != values.DrawPoints) {
    graph.DrawPoints = values.DrawPoints;
    redraw();
  }
  if (graph.LinesWidth != values.LinesWidth) {
    graph.LinesWidth = values.LinesWidth;
    redraw();
  }
  if (graph.PointsSize != values.PointsSize) {
    graph.PointsSize = values.PointsSize;
    redraw();
  }
  if (graph.Visible != values.Visible) {
    graph.Visible = values.Visible;
    redraw();
  }
  if (graph.Color != values.Color) {
    graph.Color = values.Color;
    redraw();
  }
  if (graph.Description != values.Description) {
    graph.Description = values.Description;
    c.PropsChanged = true;
  }
  // A changed function does not set NeedsDerivative, so a caller must rebuild the derivative on
  // NeedsBuild as well, as RestoreGraphProperties does.
  if (graph.Derivative != values.Derivative) {
    graph.Derivative = values.Derivative;
    c.NeedsDerivative = true;
    redraw();
  }
  if (graph.DerivativeStyle != values.DerivativeStyle) {
    graph.DerivativeStyle = values.DerivativeStyle;
    redraw();
  }
  if (graph.DerivativeColor != values.DerivativeColor) {
    graph.DerivativeColor = values.DerivativeColor;
    redraw();
  }
  return c;
}

// Applying the old values yields the same flags as an edit, and they tell what to compile. The
// function comes before the derivative, which is derived from the function as last compiled.
void RestoreGraphProperties(clsGraph& graph, const GraphProperties& before) {
  const GraphChanges c = ApplyGraphProperties(graph, before);
  if (c.NeedsBuild) {
    if (before.Function.empty()) {
      const clsVariablesCollection* variables = graph.Expression.Variables;
      graph.Expression = clsExpression{};
      // The fresh expression replaces the whole object, including its pointer to the document's
      // variables, so the pointer is saved first and put back.
      graph.Expression.Variables = variables;
    } else {
      // The text compiled with these variables before, so this is silent.
      static_cast<void>(graph.Expression.Build());
    }
  }
  // It was formed before, so it forms again (an empty function forms none).
  if (c.NeedsBuild || c.NeedsDerivative) static_cast<void>(BuildGraphDerivative(graph));
}

}  // namespace curvix
