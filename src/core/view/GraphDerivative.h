// GraphDerivative: the derivative a graph draws beside its curve (Graph
// Properties' "Derivative": none, first or second). Its text comes from
// DeriveFunction and compiles with the document's variables, so it samples
// and draws like any graph's function and fails exactly where the derivative
// does not exist. Depends on the expression compiler and the derivative rules
// only; the document model builds, samples and draws it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/UserError.h"
#include "view/Surface.h"

namespace curvix {

class clsGraph;
class clsVariablesCollection;

// The orders a graph's derivative can have: 0 is none.
inline constexpr int32_t NoDerivative = 0;
inline constexpr int32_t HighestDerivative = 2;
// A new graph's derivative is drawn dashed, in the graph's own colour.
inline constexpr int32_t DefaultDerivativeStyle = DrawDash;

// Derives and compiles the graph's derivative of its order into
// DerivativeExpression, from the function as last compiled. None chosen, a
// function that did not compile, or a derivative that cannot be formed (too
// long, nested too deeply) leaves DerivativeExpression empty, so nothing of it
// is sampled or drawn; the last returns DeriveFunction's refusal.
std::optional<UserError> BuildGraphDerivative(clsGraph& graph);

// Whether the graph has a derivative to sample and draw.
bool HasGraphDerivative(const clsGraph& graph);

// The check of OK for the derivative: the derivative of this order of the
// function text (which compiles with these variables) can be formed. Order
// 0 always passes. The refusal says why, for the user.
std::optional<UserError> CheckDerivative(const std::string& function, int32_t order,
                                         const clsVariablesCollection& variables);

// The derivative's own colour as the dialog chose it: none when it is the
// graph's colour, so that the derivative follows the graph's colour until the
// user gives it another (and a file writes no colour for it).
std::optional<int32_t> ChosenDerivativeColor(int32_t derivativeColor, int32_t graphColor);

// What the legend writes before the graph's name in the derivative's row:
// "d/dx " or "d²/dx² " (Latin-1).
std::string DerivativeLegendPrefix(int32_t order);

}  // namespace curvix
