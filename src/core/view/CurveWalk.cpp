#include "view/CurveWalk.h"

#include <algorithm>
#include <cmath>

#include "number/HotInline.h"
#include "view/Rounding.h"

namespace curvix {
namespace {

// |a - b| without overflow.
uint64_t Distance(int64_t a, int64_t b) {
  return a >= b ? static_cast<uint64_t>(a) - static_cast<uint64_t>(b)
                : static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
}

// Samples k..stop (1-based, within one block of 64) as one piece: their
// lowest and highest y, and whether each joins the one before it (from sample
// k - 1 on): evaluated, and no jump above limit (0 <= limit < 2^62). One pass
// without branches.
struct Span {
  int64_t Lo, Hi;
  bool Joined;
};
Span SpanOf(const int64_t* y, const uint64_t* failed, int64_t k, int64_t stop, int64_t limit) {
  const int64_t* p = y + (k - 1);
  const int64_t n = stop - k + 1;
  Span s{p[0], p[0], true};
  bool apart = false;
  for (int64_t i = 0; i < n; ++i) {
    s.Lo = std::min(s.Lo, p[i]);
    s.Hi = std::max(s.Hi, p[i]);
    int64_t d;
    apart |= __builtin_sub_overflow(p[i], p[i - 1], &d) | (d > limit) | (d < -limit);
  }
  const int first = static_cast<int>((k - 1) & 63);
  const uint64_t bits = failed[static_cast<size_t>((k - 1) >> 6)] >> first;
  s.Joined = !apart && (n >= 64 ? bits : bits & ((uint64_t{1} << n) - 1)) == 0;
  return s;
}

// The first j in [lo, hi] with at(j) >= t, or hi + 1; at grows with j.
template <class At>
int64_t FirstAtOrRight(int64_t t, int64_t lo, int64_t hi, const At& at) {
  int64_t first = hi + 1;
  while (lo <= hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (at(mid) >= t) {
      first = mid;
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return first;
}

// The smallest int64 v with yes(v), where yes is false below some value and
// true from it on; INT64_MAX when yes holds nowhere below it.
template <class Yes>
int64_t FirstYes(const Yes& yes) {
  if (yes(INT64_MIN)) return INT64_MIN;
  int64_t lo = INT64_MIN, hi = INT64_MAX;  // !yes(lo); yes(hi), or hi is the end
  while (static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) > 1) {
    const int64_t mid =
        lo + static_cast<int64_t>((static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo)) / 2);
    (yes(mid) ? hi : lo) = mid;
  }
  return hi;
}

}  // namespace

CurveWalk::CurveWalk(const View& view, const SampleStore& store, Surface& surface)
    : v_(view),
      store_(store),
      summary_(store.Summary()),
      surface_(surface),
      y_(store.YData()),
      failed_(store.FailedBits()),
      R_(RoundTwips(surface.ScaleWidth() - 1)),
      B_(RoundTwips(surface.ScaleHeight() - 1)) {
  v_.Count = std::min(v_.Count, store.Filled());
  smooth_ = surface.Smooth();
  // Dashes must run on along the curve: its dense columns go as pieces too.
  pieces_ = smooth_ || surface.GetDrawStyle() != DrawSolid;
  if (v_.Scale <= 0) return;  // no window order of the samples to rely on
  if (v_.Count >= 2) {
    x1_ = store.X(1).Raw();
    dx_ = store.X(2).Raw() - x1_;
    int64_t step;
    if (dx_ > 0 && !__builtin_mul_overflow(v_.Scale, dx_, &step)) {
      invStep_ = 1.0 / static_cast<double>(step);
    }
  }
  tpp_ = surface.PixelTwips();
  if (!(tpp_ > 1)) {
    tpp_ = 0;
    return;
  }
  grid_ = PixelGrid(tpp_);
  if (grid_.Whole() > 0) {
    originY4_ = int64_t{v_.OriginY} * FixedDecimal::Scale;
    invRow_ = 1.0 / (static_cast<double>(FixedDecimal::Scale) * static_cast<double>(grid_.Whole()));
  }
  // Window y falls as Y grows: the raw Y of the samples strictly inside the
  // window, where no clipping step moves a line's end, are a range. (Far
  // beyond the type's range a window y saturates, far outside.)
  insideLo_ = FirstYes([&](int64_t r) { return Py(r) < B_; });
  insideHi_ = FirstYes([&](int64_t r) { return Py(r) <= 0; });
  insideHi_ = insideHi_ == INT64_MIN ? insideLo_ - 1 : insideHi_ - 1;
  // The raw Y at and beyond the top edge (window y <= 0), and at and beyond
  // the bottom one (window y >= B): no segment between two such on one side
  // is drawn. None where no Y lies there.
  aboveFrom_ = FirstYes([&](int64_t r) { return Py(r) <= 0; });
  aboveNone_ = Py(aboveFrom_) > 0;
  belowTo_ = FirstYes([&](int64_t r) { return Py(r) < B_; });
  belowNone_ = belowTo_ == INT64_MIN;
  if (!belowNone_) belowTo_ -= 1;
  dotLo_ = FirstYes([&](int64_t r) { return Py(r) <= B_; });
  dotHi_ = FirstYes([&](int64_t r) { return Py(r) < 0; });
  dotHi_ = dotHi_ == INT64_MIN ? dotLo_ - 1 : dotHi_ - 1;
  // Window y is within one twip of scale · Y, so two neighbours closer than
  // (tpp - 1) / scale lie less than a pixel apart: their rows differ by one
  // at most. One ten-thousandth less keeps clear of the bound.
  const double step =
      std::floor((tpp_ - 1) * FixedDecimal::Scale / static_cast<double>(v_.Scale)) - 1;
  dotStep_ = step < 0 ? -1 : step > 1e15 ? static_cast<int64_t>(1e15) : static_cast<int64_t>(step);
}

CURVIX_HOT_INLINE int64_t CurveWalk::RowReach(int64_t k) const {
  const int64_t t = ColumnStart(k);  // rows and columns share the grid
  // A half rounds to the even neighbour: to t from below only when t is even.
  return t * FixedDecimal::Scale - FixedDecimal::Scale / 2 + (t & 1);
}

CURVIX_HOT_INLINE int64_t CurveWalk::Row(int64_t rawY) const {
  if (invRow_ == 0) return RowOf(rawY);
  // Window y within the edges keeps scale · Y within a few times 10^4 ×
  // OriginY (an int32): no overflow. The estimate is within a row of the
  // truth; the exact reaches of the rows around it put it right.
  const int64_t num = originY4_ - v_.Scale * rawY;
  auto k = static_cast<int64_t>(static_cast<double>(num) * invRow_ + 0.5);
  if (k > 0 && num < RowReach(k)) {
    --k;
  } else if (num >= RowReach(k + 1)) {
    ++k;
  }
  return k;
}

bool CurveWalk::Joins(int64_t a, int64_t b) const {
  return v_.MaxGap >= 0 &&
         Distance(a, b) <= static_cast<uint64_t>(int64_t{v_.MaxGap} * FixedDecimal::Scale);
}

bool CurveWalk::PoleBefore(int64_t j) const {
  if (j < 2 || j > v_.Count || Failed(j - 1) || Failed(j)) return false;
  const int64_t a = Y(j - 1), b = Y(j);
  if (!((a < 0 && b > 0) || (a > 0 && b < 0))) return false;
  // A missing or failed neighbour tells nothing of growth: no pole.
  const auto grows = [&](int64_t k, int64_t beyond) {
    return beyond >= 1 && beyond <= v_.Count && !Failed(beyond) &&
           Distance(Y(k), 0) > Distance(Y(beyond), 0);
  };
  return grows(j - 1, j - 2) && grows(j, j + 1);
}

bool CurveWalk::NoPoleIn(int64_t k, int64_t stop) const {
  if (!v_.BreakAtPoles) return true;
  // A pole's segment changes sign: none where no sample does.
  int64_t lo = Y(k - 1), hi = lo;
  for (int64_t m = k; m <= stop; ++m) {
    lo = std::min(lo, Y(m));
    hi = std::max(hi, Y(m));
  }
  if (lo >= 0 || hi <= 0) return true;
  for (int64_t m = k; m <= stop; ++m) {
    if (PoleBefore(m)) return false;
  }
  return true;
}

void CurveWalk::ColumnRun(int64_t column, int64_t first, int64_t last, int64_t high,
                          int64_t low) {
  if (!pieces_) {
    surface_.PixelColumn(column, Row(high), Row(low), v_.Color);
    return;
  }
  Through(first, last, high, low, Px(first), Py(Y(first)),
          [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
            surface_.Line(x1, y1, x2, y2, v_.Color);
          });
}

template <class Piece>
void CurveWalk::Through(int64_t first, int64_t last, int64_t high, int64_t low, int64_t fromX,
                        int64_t fromY, const Piece& piece) {
  const int64_t a = Y(first), z = Y(last);
  const int64_t ax = Px(first), zx = Px(last), mx = ax + (zx - ax) / 2;
  int64_t x = fromX, y = fromY;
  const auto to = [&](int64_t nx, int64_t ny) {
    piece(x, y, nx, ny);
    x = nx;
    y = ny;
  };
  // The extremes that are not an end lie somewhere between: the nearer to
  // the first sample first.
  const bool highInside = high != a && high != z, lowInside = low != a && low != z;
  const bool highFirst = Distance(high, a) <= Distance(low, a);
  if (highInside && (highFirst || !lowInside)) to(mx, Py(high));
  if (lowInside) to(mx, Py(low));
  if (highInside && !highFirst && lowInside) to(mx, Py(high));
  to(zx, Py(z));
  lastX_ = x;
  lastY_ = y;
}

void CurveWalk::Segment(int64_t prevX, int64_t prevY, int64_t curX, int64_t curY) {
  const int64_t R = R_, B = B_;
  int64_t sx = prevX, sy = prevY, ex = curX, ey = curY;
  const double px = static_cast<double>(prevX), py = static_cast<double>(prevY);
  const double cx = static_cast<double>(curX), cy = static_cast<double>(curY);
  // Each step works from the unclipped ends; a later one overrides.
  if (prevX <= 0) {
    if (curX <= 0) return;
    sx = 0;
    sy = RoundTwips(cy + (py - cy) * cx / (cx - px));
  }
  if (curX >= R) {
    if (prevX >= R) return;
    ex = R;
    ey = RoundTwips(py + (py - cy) * (px - static_cast<double>(R)) / (cx - px));
  }
  if (prevY <= 0) {
    if (curY <= 0) return;
    sx = RoundTwips(cx + (px - cx) * cy / (cy - py));
    sy = 0;
  }
  if (curY >= B) {
    if (prevY >= B) return;
    ex = RoundTwips(px + (px - cx) * (py - static_cast<double>(B)) / (cy - py));
    ey = B;
  }
  surface_.Line(sx, sy, ex, ey, v_.Color);
}

void CurveWalk::SegmentTo(int64_t j) {
  // Entry 0 is the sentinel: the first sample joins nothing before it.
  if (j < 2 || Failed(j) || Failed(j - 1) || !JoinsAt(j)) return;
  Segment(Px(j - 1), Py(Y(j - 1)), Px(j), Py(Y(j)));
}

void CurveWalk::Lines(bool runs) {
  const int64_t count = v_.Count;
  if (count < 1) return;
  // Only the samples that can touch the window: a line whose two ends lie at
  // or left of the left edge is not drawn, nor one whose start lies at or
  // right of R. So the first line that can show ends at the first sample right
  // of x = 0, and the last one ends at the first sample at or right of R.
  int64_t first = 1, last = count;
  if (v_.Scale > 0) {
    const auto at = [&](int64_t j) { return Px(j); };
    first = FirstAtOrRight(1, 1, count, at);
    last = std::min(count, FirstAtOrRight(R_, first, count, at));
  }
  if (first > last) return;
  // Runs pay only where samples outnumber the pixel columns.
  if (runs && tpp_ > 0 && dx_ > 0 &&
      last - first > 2 * static_cast<int64_t>(static_cast<double>(R_) / tpp_)) {
    ByColumns(first, last, [&](int64_t j, int64_t e, int64_t c, bool end) { LineRuns(j, e, c, end); });
  } else {
    LinesOneByOne(first, last);
  }
}

void CurveWalk::LinesOneByOne(int64_t first, int64_t last) {
  int64_t prevX = 0, prevY = 0;
  bool prevFailed = true;  // entry 0, the sentinel
  if (first > 1 && !Failed(first - 1)) {
    prevX = Px(first - 1);
    prevY = Py(Y(first - 1));
    prevFailed = false;
  }
  for (int64_t j = first; j <= last; ++j) {
    if (Failed(j)) {
      prevFailed = true;
      continue;
    }
    const int64_t curX = Px(j);
    const int64_t curY = Py(Y(j));
    // The previous entry must have been evaluated and lie within MaxGap.
    if (!prevFailed && JoinsAt(j)) Segment(prevX, prevY, curX, curY);
    prevX = curX;
    prevY = curY;
    prevFailed = false;
  }
}

void CurveWalk::Dots(bool runs) {
  const int64_t count = v_.Count;
  if (count < 1) return;
  // Dots only for the samples from x = 0 to x = R.
  int64_t first = 1, last = count;
  if (v_.Scale > 0) {
    const auto at = [&](int64_t j) { return Px(j); };
    first = FirstAtOrRight(0, 1, count, at);
    last = FirstAtOrRight(R_ + 1, first, count, at) - 1;
  }
  if (first > last) return;
  if (runs && tpp_ > 0 && dx_ > 0 &&
      last - first > 2 * static_cast<int64_t>(static_cast<double>(R_) / tpp_)) {
    ByColumns(first, last, [&](int64_t j, int64_t e, int64_t, bool) { DotRuns(j, e, Px(j)); });
  } else {
    DotsOneByOne(first, last);
  }
}

void CurveWalk::DotsOneByOne(int64_t first, int64_t last) {
  for (int64_t j = first; j <= last; ++j) {
    if (Failed(j)) continue;
    const int64_t px = Px(j);
    const int64_t py = Py(Y(j));
    if (px >= 0 && px <= R_ && py >= 0 && py <= B_) surface_.Dot(px, py, v_.Color);
  }
}

// --- by pixel columns ---

CURVIX_HOT_INLINE int64_t CurveWalk::ColumnStart(int64_t c) const {
  // Whole twips per pixel (every usual screen): twip t lands on pixel c >= 1
  // from (c - 1/2)·tpp on, a half rounding away from zero.
  if (grid_.Whole() > 0 && c >= 1) return ((2 * c - 1) * grid_.Whole() + 1) / 2;
  auto t = static_cast<int64_t>(std::ceil((static_cast<double>(c) - 0.5) * tpp_));
  while (PixelIndex(t - 1, tpp_) >= c) --t;
  while (PixelIndex(t, tpp_) < c) ++t;
  return t;
}

int64_t CurveWalk::FirstAt(int64_t t) const {
  // Sample k lies at (OriginX·10^4 + scale · X(k)) / 10^4 rounded halves to
  // even, X(k) = x1 + (k - 1)·dx raw: at t or right of it from the first k
  // whose numerator reaches t·10^4 - 5000 (a half rounds to t only when t is
  // even), all in exact arithmetic.
  // In 64 bits where that cannot overflow (the usual views), else in 128.
  int64_t reach, at1, step, need;
  if (!__builtin_mul_overflow(t, FixedDecimal::Scale, &reach) &&
      !__builtin_mul_overflow(v_.Scale, x1_, &at1) &&
      !__builtin_add_overflow(at1, int64_t{v_.OriginX} * FixedDecimal::Scale, &at1) &&
      !__builtin_mul_overflow(v_.Scale, dx_, &step) && reach > INT64_MIN / 2 &&
      reach < INT64_MAX / 2 &&
      !__builtin_sub_overflow(reach - FixedDecimal::Scale / 2 + (t & 1), at1, &need) &&
      need < INT64_MAX / 2) {
    if (need <= 0) return 1;
    // 1 + ceil(need / step), from the reciprocal and put right exactly: the
    // smallest q with q·step >= need (q·step stays near need, far inside).
    auto q = static_cast<int64_t>(static_cast<double>(need) * invStep_);
    while (q * step < need) ++q;
    while (q > 0 && (q - 1) * step >= need) --q;
    return 1 + q;
  }
  const Int128 wideNeed =
      static_cast<Int128>(t) * FixedDecimal::Scale - FixedDecimal::Scale / 2 + (t & 1) -
      (static_cast<Int128>(v_.OriginX) * FixedDecimal::Scale + static_cast<Int128>(v_.Scale) * x1_);
  if (wideNeed <= 0) return 1;
  const Int128 wideStep = static_cast<Int128>(v_.Scale) * dx_;
  const Int128 k = 1 + (wideNeed + wideStep - 1) / wideStep;
  return k > INT64_MAX / 2 ? INT64_MAX / 2 : static_cast<int64_t>(k);
}

int64_t CurveWalk::LastInColumn(int64_t c, int64_t j, int64_t last) const {
  return std::clamp(FirstAt(ColumnStart(c + 1)) - 1, j, last);
}

template <class Column>
void CurveWalk::ByColumns(int64_t first, int64_t last, const Column& column) {
  // A column reads the samples at its two ends, a few kilobytes past the
  // last column's when the graph is dense: from memory, not the cache. Asking
  // for those of a column some way ahead lets the reads overlap.
  constexpr int64_t ahead = 8;
  int64_t c = PixelOf(Px(first));
  int64_t e = LastInColumn(c, first, last);
  for (int64_t j = first;;) {
    const int64_t next = e + ahead * (e - j + 1);
    if (next < last) {
      __builtin_prefetch(y_ + next - 1);
      __builtin_prefetch(y_ + next);
    }
    column(j, e, c, e == last);
    if (e >= last) return;
    j = e + 1;
    // Sample j lies at or right of column c + 1's start; it opens that column
    // unless the column holds no sample at all, and then it is found anew.
    const int64_t end = FirstAt(ColumnStart(c + 2)) - 1;
    if (end >= j) {
      ++c;
      e = std::min(end, last);
    } else {
      c = PixelOf(Px(j));
      e = LastInColumn(c, j, last);
    }
  }
}

bool CurveWalk::WholeRun(int64_t j, int64_t e, int64_t limit, int64_t lowest, int64_t highest,
                         bool poles, Run& run) const {
  constexpr int64_t n1 = SampleSummary::Size(1);
  constexpr int64_t per2 = SampleSummary::Size(2) / n1;  // level-1 blocks in a level-2 one
  if (((e - 1) / n1 + 1) * n1 > store_.Filled()) return false;  // e's block is not summarised
  const auto blockLimit =
      static_cast<uint32_t>(std::min<int64_t>(limit, SampleSummary::Saturated - 1));
  int64_t lo = std::min(Y(j), Y(e)), hi = std::max(Y(j), Y(e));
  // The level-1 blocks of j and e, and the blocks that lie wholly within j..e.
  const int64_t bj = (j - 1) / n1, be = (e - 1) / n1;
  const bool jStarts = (j - 1) % n1 == 0, eEnds = e % n1 == 0;
  const int64_t b0 = jStarts ? bj : bj + 1, b1 = eEnds ? be : be - 1;
  // Every block's samples, and the jump into each block after j's: the worst
  // of them and the extremes, without a branch for each block.
  uint32_t worst = 0;
  int64_t mn = lo, mx = hi;
  for (int64_t b = b0; b <= b1;) {
    if (b % per2 == 0 && b + per2 - 1 <= b1) {
      // The level-2 block keeps its first child's entry: zoomed far out, a
      // column spans dozens of them, and reading the children's would touch
      // a far page for each.
      const SampleSummary::Block& block = summary_.At(2, b / per2);
      const uint32_t entry = b != bj ? block.Entry : 0;
      worst = std::max({worst, block.Jump, entry});
      mn = std::min(mn, block.Min);
      mx = std::max(mx, block.Max);
      b += per2;
      continue;
    }
    const SampleSummary::Block& block = summary_.At(1, b);
    worst = std::max({worst, block.Jump, b != bj ? block.Entry : 0});
    mn = std::min(mn, block.Min);
    mx = std::max(mx, block.Max);
    ++b;
  }
  if (worst > blockLimit || mn < lowest || mx > highest) return false;
  // Without a change of sign there is no pole; with one, the column is read
  // sample by sample.
  if (poles && mn < 0 && mx > 0) return false;
  int64_t signLo = mn, signHi = mx;
  lo = mn;
  hi = mx;
  // Blocks that reach beyond j..e only bound their part of it (at most one at
  // each end): read later if need be.
  int64_t partFrom[2], partTo[2], partLo[2], partHi[2];
  int parts = 0;
  const auto partial = [&](int64_t b, int64_t from, int64_t to) {
    const SampleSummary::Block& block = summary_.At(1, b);
    const int64_t s = b * n1 + 1;
    if (block.Jump > blockLimit || block.Min < lowest || block.Max > highest ||
        (s > j && summary_.Entry(b) > blockLimit)) {
      return false;
    }
    signLo = std::min(signLo, block.Min);
    signHi = std::max(signHi, block.Max);
    if (const uint8_t shape = summary_.Shape(b); shape != 0) {
      // A block that only rises or only falls has the extremes of its part at
      // the part's ends: j or e, and (when the part reaches it) one end of the
      // block, which is its lowest or highest sample. No sample is read.
      const bool rises = (shape & SampleSummary::Rising) != 0;
      const bool startsIn = from == s, endsIn = to == s + n1 - 1;
      if (startsIn || endsIn) {
        const int64_t edge = startsIn ? (rises ? block.Min : block.Max)   // the block's first
                                      : (rises ? block.Max : block.Min);  // the block's last
        lo = std::min(lo, edge);
        hi = std::max(hi, edge);
      }
    } else {
      partFrom[parts] = from;
      partTo[parts] = to;
      partLo[parts] = block.Min;
      partHi[parts] = block.Max;
      ++parts;
    }
    return true;
  };
  if (!jStarts && !partial(bj, j, std::min(e, (bj + 1) * n1))) return false;
  if (!eEnds && (be != bj || jStarts) && !partial(be, std::max(j, be * n1 + 1), e)) return false;
  if (poles && signLo < 0 && signHi > 0) return false;
  // Only the rows matter: a part is read when its block reaches past them.
  for (int i = 0; i < parts; ++i) {
    const bool above = partHi[i] > hi && Row(partHi[i]) < Row(hi);
    const bool below = partLo[i] < lo && Row(partLo[i]) > Row(lo);
    if (!above && !below) continue;
    for (int64_t k = partFrom[i]; k <= partTo[i]; ++k) {
      lo = std::min(lo, Y(k));
      hi = std::max(hi, Y(k));
    }
  }
  run.High = hi;
  run.Low = lo;
  return true;
}

void CurveWalk::LineRuns(int64_t j, int64_t e, int64_t column, bool lastColumn) {
  const int64_t gap = v_.MaxGap < 0 ? -1 : int64_t{v_.MaxGap} * FixedDecimal::Scale;
  // The column's samples lie right of x = 0 (the first one drawn does), and
  // left of R but perhaps for the very last one.
  const bool inner = !lastColumn || Px(e) < R_;
  // The common case: the whole column one run, told from the summary. The
  // line that enters it from a run in the column before, between neighbouring
  // pixels of one row, paints nothing their runs do not.
  Run whole;
  if (inner && e > j && gap >= 0 &&
      WholeRun(j, e, gap, insideLo_, insideHi_, v_.BreakAtPoles, whole)) {
    const bool follows = lastRun_ == j - 1 && lastColumn_ == column - 1;
    if (pieces_) {
      // Smooth or dashed, the line goes on from where the last column's ended: the
      // piece into this column's first sample (a small part of a pixel as
      // a rule) is part of its first line.
      if (follows && JoinsAt(j)) {
        Through(j, e, whole.High, whole.Low, lastX_, lastY_,
                [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
                  surface_.Line(x1, y1, x2, y2, v_.Color);
                });
      } else {
        SegmentTo(j);
        ColumnRun(column, j, e, whole.High, whole.Low);
      }
      lastRun_ = e;
      lastColumn_ = column;
      return;
    }
    const bool covered = follows && (Y(j - 1) == Y(j) || lastRow_ == Row(Y(j)));
    if (!covered) SegmentTo(j);
    ColumnRun(column, j, e, whole.High, whole.Low);
    lastRun_ = e;
    lastColumn_ = column;
    lastRow_ = Row(Y(e));
    return;
  }
  lastRun_ = -1;
  // The segment that enters the column, as it is.
  SegmentTo(j);
  if (j == e) return;
  if (!inner) {
    for (int64_t k = j + 1; k <= e; ++k) SegmentTo(k);
    return;
  }
  // A run: neighbours joined, every sample strictly inside the window, so no
  // segment is clipped and each is the vertical pixel line between its ends'
  // rows. Together they cover the rows from the run's lowest to its highest
  // sample: one line from the highest to the lowest Y paints exactly those.
  auto inside = [&](int64_t r) { return r >= insideLo_ && r <= insideHi_; };
  const uint32_t blockGap = static_cast<uint32_t>(
      std::min<int64_t>(std::max<int64_t>(gap, 0), SampleSummary::Saturated - 1));
  bool run = !Failed(j) && inside(Y(j));  // the run ends at sample k - 1
  bool segments = false;
  int64_t lo = Y(j), hi = lo;
  int64_t from = j;  // the run's first sample
  int64_t k = j + 1;
  auto end = [&] {
    if (run && segments) ColumnRun(column, from, k - 1, hi, lo);
    segments = false;
  };
  for (; k <= e;) {
    // A stretch beyond the top or the bottom edge, with the sample before it
    // (which then ended any run): none of its segments shows, joined or not.
    if (!run) {
      int64_t m = k;
      if (!aboveNone_ && Y(k - 1) >= aboveFrom_) {
        while (m <= e && Y(m) >= aboveFrom_) ++m;
      } else if (!belowNone_ && Y(k - 1) <= belowTo_) {
        while (m <= e && Y(m) <= belowTo_) ++m;
      }
      if (m > k) {
        lo = hi = Y(m - 1);
        k = m;
        continue;
      }
    }
    // Whole blocks that start at k and join on: the largest that fits.
    if (run && ((k - 1) & (SampleSummary::Size(1) - 1)) == 0 && gap >= 0 &&
        Distance(Y(k), Y(k - 1)) <= static_cast<uint64_t>(gap) &&
        !(v_.BreakAtPoles && PoleBefore(k))) {
      bool took = false;
      for (int level = SampleSummary::Levels; level >= 1 && !took; --level) {
        const int64_t size = SampleSummary::Size(level);
        if (((k - 1) & (size - 1)) != 0 || k - 1 + size > e) continue;
        const int64_t b = (k - 1) >> (SampleSummary::Shift * level);
        if (summary_.Jump(level, b) <= blockGap && summary_.Min(level, b) >= insideLo_ &&
            summary_.Max(level, b) <= insideHi_ &&
            !(v_.BreakAtPoles && summary_.Min(level, b) < 0 && summary_.Max(level, b) > 0)) {
          lo = std::min(lo, summary_.Min(level, b));
          hi = std::max(hi, summary_.Max(level, b));
          segments = true;
          k += size;
          took = true;
        }
      }
      if (took) continue;
    }
    // The rest of k's block, or of the column, in one pass when it joins on.
    if (run && gap >= 0) {
      const int64_t stop = std::min(e, ((k - 1) | (SampleSummary::Size(1) - 1)) + 1);
      const Span span = SpanOf(y_, failed_, k, stop, gap);
      if (span.Joined && span.Lo >= insideLo_ && span.Hi <= insideHi_ && NoPoleIn(k, stop)) {
        lo = std::min(lo, span.Lo);
        hi = std::max(hi, span.Hi);
        segments = true;
        k = stop + 1;
        continue;
      }
    }
    const bool ok = !Failed(k) && inside(Y(k));
    if (ok && run && JoinsAt(k)) {
      lo = std::min(lo, Y(k));
      hi = std::max(hi, Y(k));
      segments = true;
    } else {
      end();
      SegmentTo(k);
      run = ok;
      lo = hi = Y(k);
      from = k;
    }
    ++k;
  }
  end();
}

void CurveWalk::DotRuns(int64_t j, int64_t e, int64_t x) {
  // A run: evaluated samples within the window, each row at most one pixel
  // from the one before, so their dots sit at every row between the run's
  // highest and lowest sample and at no other.
  Run whole;
  const auto column = [&](int64_t first, int64_t last, int64_t high, int64_t low) {
    if (!smooth_) {
      surface_.DotColumn(x, Py(high), Py(low), v_.Color);
      return;
    }
    Through(first, last, high, low, Px(first), Py(Y(first)),
            [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
              surface_.SmoothDotTrail(x1, y1, x2, y2, v_.Color);
            });
  };
  if (dotStep_ >= 0 && WholeRun(j, e, dotStep_, dotLo_, dotHi_, false, whole)) {
    column(j, e, whole.High, whole.Low);
    return;
  }
  auto inside = [&](int64_t r) { return r >= dotLo_ && r <= dotHi_; };
  const uint64_t step = dotStep_ < 0 ? 0 : static_cast<uint64_t>(dotStep_);
  const uint32_t blockStep =
      static_cast<uint32_t>(std::min<uint64_t>(step, SampleSummary::Saturated - 1));
  bool run = false;  // the run ends at sample k - 1
  int64_t lo = 0, hi = 0, from = j;
  int64_t k = j;
  auto end = [&] {
    if (run) column(from, k - 1, hi, lo);
    run = false;
  };
  for (; k <= e;) {
    if (run && dotStep_ >= 0 && ((k - 1) & (SampleSummary::Size(1) - 1)) == 0 &&
        Distance(Y(k), Y(k - 1)) <= step) {
      bool took = false;
      for (int level = SampleSummary::Levels; level >= 1 && !took; --level) {
        const int64_t size = SampleSummary::Size(level);
        if (((k - 1) & (size - 1)) != 0 || k - 1 + size > e) continue;
        const int64_t b = (k - 1) >> (SampleSummary::Shift * level);
        if (summary_.Jump(level, b) <= blockStep && summary_.Min(level, b) >= dotLo_ &&
            summary_.Max(level, b) <= dotHi_) {
          lo = std::min(lo, summary_.Min(level, b));
          hi = std::max(hi, summary_.Max(level, b));
          k += size;
          took = true;
        }
      }
      if (took) continue;
    }
    if (run && dotStep_ >= 0) {
      const int64_t stop = std::min(e, ((k - 1) | (SampleSummary::Size(1) - 1)) + 1);
      const Span span = SpanOf(y_, failed_, k, stop, dotStep_);
      if (span.Joined && span.Lo >= dotLo_ && span.Hi <= dotHi_) {
        lo = std::min(lo, span.Lo);
        hi = std::max(hi, span.Hi);
        k = stop + 1;
        continue;
      }
    }
    if (Failed(k) || !inside(Y(k))) {
      end();
    } else if (run && dotStep_ >= 0 && Distance(Y(k), Y(k - 1)) <= step) {
      lo = std::min(lo, Y(k));
      hi = std::max(hi, Y(k));
    } else {
      end();
      run = true;
      lo = hi = Y(k);
      from = k;
    }
    ++k;
  }
  end();
}

}  // namespace curvix
