/*
 * Turns a window position in twips into world coordinates and finds the visible curve that passes
 * nearest to it. ReadPointer samples each graph on both sides of the pointer, maps the results
 * back to the window and compares distances there. Only the graph that wins is then evaluated at
 * the pointer's own x. The text functions format a finished reading, and CurveText needs the model
 * whose graph numbers the reading holds.
 */
#include "view/PointerReading.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "number/NumberText.h"
#include "view/DocumentModel.h"

namespace curvix {
namespace {

// The world value at a window position along one axis, to four decimals;
// saturates far outside the type's range.
FixedDecimal WorldAt(double offset, int32_t scale) {
  FixedDecimal v;
  // A scale of zero or less counts as 1, so this never divides by zero.
  const double units = offset / (scale > 0 ? scale : 1);
  if (FixedDecimal::TryFromDouble(units, v)) return v;
  return FixedDecimal::FromRaw(units < 0 ? INT64_MIN : INT64_MAX);
}

// From (px, py) to the segment from (x0, y0) to (x1, y1).
double SegmentDistance(double x0, double y0, double x1, double y1, double px, double py) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double length2 = dx * dx + dy * dy;
  // The foot of the perpendicular as a fraction of the segment, 0 when both ends coincide. For (0,
  // 0) to (10, 0) and the point (13, 4), t is 1.3, clamped to 1, and the distance is 5.
  double t = length2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x0 + t * dx - px, y0 + t * dy - py);
}

}  // namespace

PointerReading ReadPointer(const DocumentModel& model, double px, double py, double reach,
                           double pixel) {
  PointerReading r;
  r.X = WorldAt(px - model.OriginX(), model.Scale());
  // Window y grows downwards and world y upwards, hence the swapped operands.
  r.Y = WorldAt(model.OriginY() - py, model.Scale());
  const GraphsCollection& graphs = model.Graphs();
  // With reach 60 and pixel 15 this is 5, so k runs from -5 to 5; the step beyond the reach lets a
  // segment that crosses its edge count.
  const int steps = pixel > 0 ? static_cast<int>(reach / pixel) + 1 : 0;
  double nearest = std::numeric_limits<double>::infinity();
  for (int32_t i = 1; i <= graphs.Count(); ++i) {
    const clsGraph& g = graphs.Item(i);
    if (!g.Visible || !(g.DrawLines || g.DrawPoints)) continue;
    // The curve near the pointer, evaluated a pixel apart and joined as the
    // drawing joins samples: not across a failure or a jump above MaxGap.
    bool havePrevious = false;
    FixedDecimal previousY;
    double previousX = 0, previousWy = 0;
    for (int k = -steps; k <= steps; ++k) {
      const double qx = px + k * pixel;
      const FixedDecimal x = WorldAt(qx - model.OriginX(), model.Scale());
      int32_t failed = 0;
      const FixedDecimal y = (x < g.Min || g.Max < x) ? FixedDecimal{} : g.Expression.EvalFn(x, failed);
      if (x < g.Min || g.Max < x || failed != 0) {
        havePrevious = false;
        continue;
      }
      // Taken from the rounded x, not from qx, so the point lies where the model places that x.
      const double wx = static_cast<double>(model.WindowX(x));
      const double wy = static_cast<double>(model.WindowY(y));
      double d = std::hypot(wx - px, wy - py);
      if (g.DrawLines && havePrevious) {
        FixedDecimal jump;
        // A difference too large for the type makes TrySub fail and leaves the samples unjoined,
        // like a jump above MaxGap.
        const bool joined = FixedDecimal::TrySub(y, previousY, jump) &&
                            jump.ToDouble() <= g.MaxGap && -jump.ToDouble() <= g.MaxGap;
        if (joined) d = std::min(d, SegmentDistance(previousX, previousWy, wx, wy, px, py));
      }
      if (d <= reach && d <= nearest) {
        nearest = d;
        r.Graph = i;
      }
      havePrevious = true;
      previousY = y;
      previousX = wx;
      previousWy = wy;
    }
  }
  if (r.Graph != 0) {
    int32_t failed = 0;
    const FixedDecimal y = graphs.Item(r.Graph).Expression.EvalFn(r.X, failed);
    if (failed == 0) r.Value = y;
  }
  return r;
}

std::string CoordinatesText(const PointerReading& reading) {
  return "x = " + FormatFixed(reading.X) + "   y = " + FormatFixed(reading.Y);
}

std::string CurveText(const DocumentModel& model, const PointerReading& reading) {
  if (reading.Graph < 1 || reading.Graph > model.Graphs().Count()) return {};
  const std::string value = reading.Value ? FormatFixed(*reading.Value) : std::string("Error");
  return model.Graphs().Item(reading.Graph).DisplayName() + ": " + value;
}

}  // namespace curvix
