// Clipping a segment to a rectangle in double precision, for surfaces that
// place twips on pixels: a sample far outside the window has a position far
// outside the picture.
#pragma once

namespace curvix {

// Liang-Barsky: clips the segment to the rectangle; false when nothing is left.
inline bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double lo_x, double lo_y,
                        double hi_x, double hi_y) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
    } else {
      const double t = q[i] / p[i];
      if (p[i] < 0) {
        if (t > t1) return false;
        if (t > t0) t0 = t;
      } else {
        if (t < t0) return false;
        if (t < t1) t1 = t;
      }
    }
  }
  // An end inside keeps its exact value: ox + 1 * dx may miss x2 by a bit.
  const double ox = x1, oy = y1;
  if (t0 > 0) {
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
  }
  if (t1 < 1) {
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
  }
  return true;
}

}  // namespace curvix
