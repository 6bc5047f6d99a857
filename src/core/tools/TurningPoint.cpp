// Golden-section search on the grid, then the ends of the extreme stretch by
// bisection. Ties keep the point already found: on a flat stretch the search
// may end anywhere on it, and the bisections find its ends either way. If a
// bisection meets a value beyond the one found (the golden steps were misled
// by a flat shelf on one side), the search starts again from that point, so
// the value reported is the most extreme one the searches met.
#include "tools/TurningPoint.h"

#include <cmath>

#include "expr/clsExpression.h"
#include "tools/GridScan.h"

namespace curvix {

namespace {

// 2 - the golden ratio: the part of the larger segment a new point goes in.
constexpr double GoldenPart = 0.3819660112501051;

class Search {
 public:
  Search(const clsExpression& f, Turn turn, int32_t& evaluations)
      : f_(f), max_(turn == Turn::Max), evaluations_(evaluations) {}

  bool Eval(int64_t x, int64_t& y) {
    int32_t status = 0;
    y = f_.EvalFn(FixedDecimal::FromRaw(x), status).Raw();
    ++evaluations_;
    return status != 1;
  }
  // p lies strictly beyond q in the direction sought.
  bool Beyond(int64_t p, int64_t q) const { return max_ ? p > q : p < q; }

 private:
  const clsExpression& f_;
  const bool max_;
  int32_t& evaluations_;
};

// Narrows (a, b, c) around the most extreme value until b has no grid point
// beside it inside the bracket. False when an evaluation fails.
bool Golden(Search& s, int64_t a, int64_t& b, int64_t c, int64_t& top) {
  for (;;) {
    const uint64_t left = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
    const uint64_t right = static_cast<uint64_t>(c) - static_cast<uint64_t>(b);
    if (left <= 1 && right <= 1) return true;
    const bool goRight = right >= left;
    const uint64_t width = goRight ? right : left;
    uint64_t part = static_cast<uint64_t>(std::llround(static_cast<double>(width) * GoldenPart));
    if (part < 1) part = 1;
    if (part >= width) part = width - 1;
    const int64_t u = goRight ? b + static_cast<int64_t>(part) : b - static_cast<int64_t>(part);
    int64_t yu;
    if (!s.Eval(u, yu)) return false;
    if (s.Beyond(yu, top)) {
      (goRight ? a : c) = b;
      b = u;
      top = yu;
    } else {
      (goRight ? c : a) = u;
    }
  }
}

// How far f(x) lies from top, in ten-thousandths.
double Below(int64_t top, int64_t y) {
  return std::fabs(static_cast<double>(top) - static_cast<double>(y));
}

// Seen from the extreme stretch, a turning point falls away faster and faster
// (twice as far away it lies twice as far below at a corner, four times at a
// smooth top); a pole's values fall away from its top at once and then hardly
// more. near and far lie halfway to the bracket's end and at its end.
bool LeveledOff(double near, double far) {
  // Below this, rounding to four decimals decides the ratio.
  constexpr double MeaningfulUnits = 10;
  constexpr double PoleRatio = 1.2;
  return near >= MeaningfulUnits && far < PoleRatio * near;
}

// How far (ten-thousandths) the value where the slope turns may lie from the
// top the values reached: each step of an evaluation rounds.
constexpr double SlopeTurnReach = 10;

// The grid point of left..right where the slope turns from the side's sign
// (rising before a Max, falling before a Min) to the other: false when it
// fails anywhere asked or keeps one sign, or the top value's stretch
// stretchLeft..stretchRight is a plateau.
bool SlopeTurn(const clsExpression& slope, bool max, int64_t left, int64_t right,
               int64_t stretchLeft, int64_t stretchRight, int64_t& x, int32_t& evaluations) {
  // +1 where f still goes towards the turn, -1 past it, 0 on it.
  const auto side = [&](int64_t p, int& sign) {
    int32_t status = 0;
    const int64_t d = slope.EvalFn(FixedDecimal::FromRaw(p), status).Raw();
    ++evaluations;
    if (status == 1) return false;
    sign = d == 0 ? 0 : ((d > 0) == max ? 1 : -1);
    return true;
  };
  // Level a quarter of the way in from both ends of the stretch of the top
  // value, the stretch is a plateau, whose middle stands (a smooth top's
  // slope is 0 at one point at most; a plateau's ends may be corners).
  const int64_t quarter = (stretchRight - stretchLeft) / 4;
  int first, last;
  if (quarter > 0 && side(stretchLeft + quarter, first) && side(stretchRight - quarter, last) &&
      first == 0 && last == 0) {
    return false;
  }
  const auto alone = [&](int64_t p) {
    x = p;
    return true;
  };
  int lo, hi;
  if (!side(left, lo) || !side(right, hi)) return false;
  if (lo == 0) return alone(left);
  if (hi == 0) return alone(right);
  if (lo < 0 || hi > 0) return false;
  int64_t a = left, b = right;
  while (static_cast<uint64_t>(b) - static_cast<uint64_t>(a) > 1) {
    const int64_t m = gridscan::MidRaw(a, b);
    int sign;
    if (!side(m, sign)) return false;
    if (sign == 0) return alone(m);
    (sign > 0 ? a : b) = m;
  }
  // Between two grid points: the one where the slope is smaller in size.
  int32_t sa = 0, sb = 0;
  const int64_t da = slope.EvalFn(FixedDecimal::FromRaw(a), sa).Raw();
  const int64_t db = slope.EvalFn(FixedDecimal::FromRaw(b), sb).Raw();
  evaluations += 2;
  if (sa == 1 || sb == 1) return false;
  x = (da < 0 ? -da : da) <= (db < 0 ? -db : db) ? a : b;
  return true;
}

}  // namespace

bool RefineTurningPoint(const clsExpression& f, Turn turn, FixedDecimal maxJump, FixedDecimal a,
                        FixedDecimal b, FixedDecimal c, FixedDecimal yb, TurningPoint& out,
                        int32_t& evaluations, const clsExpression* slope) {
  Search s(f, turn, evaluations);
  const int64_t a0 = a.Raw(), c0 = c.Raw();
  int64_t best = b.Raw(), top = yb.Raw();
  int64_t left = 0, right = 0;
  for (bool again = true; again;) {
    again = false;
    if (!Golden(s, a0, best, c0, top)) return false;
    // The first grid point with the top value: f(a0) is short of it.
    int64_t lo = a0, hi = best;
    while (!again && static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) > 1) {
      const int64_t m = gridscan::MidRaw(lo, hi);
      int64_t ym;
      if (!s.Eval(m, ym)) return false;
      if (s.Beyond(ym, top)) {
        best = m;
        top = ym;
        again = true;
      } else {
        (ym == top ? hi : lo) = m;
      }
    }
    if (again) continue;
    left = hi;
    // The last one: f(c0) is short of it too.
    lo = best;
    hi = c0;
    while (!again && static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) > 1) {
      const int64_t m = gridscan::MidRaw(lo, hi);
      int64_t ym;
      if (!s.Eval(m, ym)) return false;
      if (s.Beyond(ym, top)) {
        best = m;
        top = ym;
        again = true;
      } else {
        (ym == top ? lo : hi) = m;
      }
    }
    right = lo;
  }

  // Next to a turning point the values change by little; beside a pole or a
  // jump they change by the jump, or fail.
  const FixedDecimal topValue = FixedDecimal::FromRaw(top);
  int64_t beside[2];
  for (int side = 0; side < 2; ++side) {
    const int64_t x1 = side == 0 ? left - 1 : right + 1;
    if (!s.Eval(x1, beside[side]) ||
        gridscan::IsJump(FixedDecimal::FromRaw(beside[side]), topValue, maxJump)) {
      return false;
    }
  }
  // A pole whose values stay within the gap of their neighbours still shows
  // in how they fall away from its top on both sides.
  bool growing = true;
  for (int side = 0; side < 2 && growing; ++side) {
    const int64_t edge = side == 0 ? left : right;
    const int64_t end = side == 0 ? a0 : c0;
    const int64_t half = edge + (end - edge) / 2;
    int64_t yHalf, yEnd;
    if (half == edge || half == end) {
      growing = false;
    } else if (!s.Eval(half, yHalf) || !s.Eval(end, yEnd)) {
      return false;
    } else {
      growing = LeveledOff(Below(top, yHalf), Below(top, yEnd));
    }
  }
  if (growing) return false;

  int64_t x = gridscan::MidRaw(left, right);
  int64_t yx;
  // Only a stretch with a dip or a bump inside has another value there.
  if (!s.Eval(x, yx) || yx != top) x = left;
  out.X = FixedDecimal::FromRaw(x);
  out.Y = topValue;
  // The slope's change of sign within the bracket places the turn where the
  // rounded values cannot; its value there lies within rounding of the top.
  int64_t turnX;
  if (slope != nullptr && SlopeTurn(*slope, turn == Turn::Max, a0, c0, left, right, turnX, evaluations) &&
      s.Eval(turnX, yx) && Below(top, yx) <= SlopeTurnReach) {
    out.X = FixedDecimal::FromRaw(turnX);
    out.Y = FixedDecimal::FromRaw(yx);
  }
  return true;
}

}  // namespace curvix
