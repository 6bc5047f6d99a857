// The zero search once more, with two watchers beside it: one for changes of
// sign that gave no zero, one for values that dip to 0 without one. The scan
// itself is FindZeroes's, step for step (RefineZero moves the scan on from
// the bisection's b, as there), so the zeroes are the same; this run costs
// more per point and runs only when the notes are asked for.
#include "tools/AnalyzeNotes.h"

#include <cmath>

#include "expr/clsExpression.h"
#include "number/NumberText.h"
#include "platform/RuntimeFailure.h"
#include "platform/VectorState.h"
#include "tools/GridScan.h"
#include "tools/ScanAhead.h"
#include "tools/TurningPoint.h"
#include "tools/ZeroSearch.h"

namespace curvix {

namespace {

[[noreturn]] [[gnu::noinline, gnu::cold]] void ThrowOverflow() { throw Overflow(); }

bool Eval(const clsExpression& f, int64_t x, int64_t& y, int32_t& evaluations) {
  int32_t status = 0;
  y = f.EvalFn(FixedDecimal::FromRaw(x), status).Raw();
  ++evaluations;
  return status != 1;
}

double Size(int64_t y) { return std::fabs(static_cast<double>(y)); }

// Values at least this many times larger next to the break than one grid
// point further away grow towards it: 1/x doubles, tan near pi/2 too, 1/x^2
// grows fourfold, while a step with a gentle slope on either side stays near 1.
constexpr double PoleGrowth = 1.25;

// |f(near)| >= PoleGrowth * |f(far)|, both evaluating.
bool Grows(const clsExpression& f, int64_t near, int64_t far, int32_t& evaluations) {
  int64_t yn, yf;
  if (!Eval(f, near, yn, evaluations) || !Eval(f, far, yf, evaluations)) return false;
  return yn != 0 && Size(yn) >= PoleGrowth * Size(yf);
}

// f(lo) and f(hi) evaluate with opposite signs, neither 0: the break between
// them, located to the grid and told a pole or a jump.
ZeroNote LocateBreak(const clsExpression& f, int64_t lo, int64_t ylo, int64_t hi,
                     int32_t& evaluations) {
  const int signLo = (ylo > 0) - (ylo < 0);
  while (static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) > 1) {
    const int64_t m = gridscan::MidRaw(lo, hi);
    int64_t ym;
    if (!Eval(f, m, ym, evaluations)) {
      // Points that fail: the break lies between the last point before them
      // that evaluates and the first after them.
      int64_t okLo = lo, failLo = m;
      while (static_cast<uint64_t>(failLo) - static_cast<uint64_t>(okLo) > 1) {
        const int64_t p = gridscan::MidRaw(okLo, failLo);
        int64_t yp;
        (Eval(f, p, yp, evaluations) ? okLo : failLo) = p;
      }
      int64_t failHi = m, okHi = hi;
      while (static_cast<uint64_t>(okHi) - static_cast<uint64_t>(failHi) > 1) {
        const int64_t p = gridscan::MidRaw(failHi, okHi);
        int64_t yp;
        (Eval(f, p, yp, evaluations) ? okHi : failHi) = p;
      }
      lo = okLo;
      hi = okHi;
      break;
    }
    if (ym == 0) {
      // A value of 0 inside a jump (sgn(0)): the break is there.
      return {NoteKind::Jump, FixedDecimal::FromRaw(m)};
    }
    (((ym > 0) - (ym < 0)) == signLo ? lo : hi) = m;
  }
  const bool pole = Grows(f, lo, lo - 1, evaluations) && Grows(f, hi, hi + 1, evaluations);
  return {pole ? NoteKind::Pole : NoteKind::Jump, FixedDecimal::FromRaw(gridscan::MidRaw(lo, hi))};
}

// Levels of equal values along the scan, as the extrema scan keeps them, but
// only while the values keep one sign: a level closer to 0 than those on both
// sides is where they may touch 0.
class TouchWatch {
 public:
  TouchWatch(const clsExpression& f, FixedDecimal maxJump) : f_(f), maxJump_(maxJump) {}

  void Reset() { haveLevel_ = haveBefore_ = false; }

  // A scan point whose value evaluated and is not 0.
  template <typename Found>
  void Point(FixedDecimal x, FixedDecimal y, int32_t& evaluations, const Found& found) {
    if (!haveLevel_ || y.Sgn() != levelY_.Sgn() || gridscan::IsJump(levelY_, y, maxJump_)) {
      haveBefore_ = false;
    } else if (y == levelY_) {
      levelLast_ = x;
      return;
    } else {
      if (haveBefore_) {
        const bool positive = levelY_.Sgn() > 0;
        const bool dips = positive ? levelY_ < beforeY_ && levelY_ < y
                                   : levelY_ > beforeY_ && levelY_ > y;
        if (dips) [[unlikely]] {
          TurningPoint p;
          if (RefineTurningPoint(f_, positive ? Turn::Min : Turn::Max, maxJump_, beforeX_,
                                 levelFirst_, x, levelY_, p, evaluations) &&
              p.Y == FixedDecimal{}) {
            found(ZeroNote{NoteKind::Touch, p.X});
          }
        }
      }
      haveBefore_ = true;
      beforeY_ = levelY_;
      beforeX_ = levelLast_;
    }
    haveLevel_ = true;
    levelY_ = y;
    levelFirst_ = levelLast_ = x;
  }

 private:
  const clsExpression& f_;
  const FixedDecimal maxJump_;
  bool haveLevel_ = false, haveBefore_ = false;
  FixedDecimal levelY_, levelFirst_, levelLast_, beforeY_, beforeX_;
};

}  // namespace

std::string ZeroNoteLine(const ZeroNote& note) {
  const char* what = note.Kind == NoteKind::Pole   ? "pole near x = "
                     : note.Kind == NoteKind::Jump ? "jump near x = "
                                                   : "touches 0 near x = ";
  return what + FormatFixed(note.X);
}

std::vector<std::string> NotesSection(const std::vector<std::string>& noteLines) {
  std::vector<std::string> lines{NotesHeading};
  if (noteLines.empty()) lines.emplace_back(NoNotesLine);
  lines.insert(lines.end(), noteLines.begin(), noteLines.end());
  return lines;
}

bool FindZeroesWithNotes(const clsExpression& f, int32_t gap, FixedDecimal Min, FixedDecimal Max,
                         FixedDecimal step, const std::function<void(FixedDecimal)>& foundZero,
                         const std::function<void(const ZeroNote&)>& foundNote,
                         const RunProgress& progress, FixedDecimal* stoppedAt) {
  if (step <= FixedDecimal{}) throw InvalidCall();
  ResetVectorState();
  const FixedDecimal maxJump = FixedDecimal::FromLong(gap);
  const gridscan::ProgressScale scale = gridscan::ScaleFor(Min, Max);
  const int64_t total = scale.Of(Min, Max);
  int32_t untilReport = gridscan::PointsPerReport;

  ScanAhead scan(f, step, Max);
  TouchWatch touches(f, maxJump);
  // The last scan point that evaluated to a value other than 0, and whether
  // scan points that fail came after it.
  bool haveLast = false, failedSince = false;
  FixedDecimal lastX, lastY;

  FixedDecimal x = Min;
  while (x < Max) {
    if (--untilReport <= 0) [[unlikely]] {
      untilReport = gridscan::PointsPerReport;
      if (progress && !progress(scale.Of(Min, x), total)) {
        if (stoppedAt != nullptr) *stoppedAt = x;
        return false;
      }
    }
    FixedDecimal next;
    if (!FixedDecimal::TryAdd(x, step, next)) ThrowOverflow();

    int32_t evaluations = 0;
    int32_t s1;
    const FixedDecimal y1 = scan.At(x, s1);
    if (s1 == 1) {
      touches.Reset();
      failedSince = haveLast;
    } else if (y1 == FixedDecimal{}) {
      touches.Reset();
      haveLast = false;
      foundZero(x);
    } else {
      if (haveLast && failedSince && lastY.Sgn() != y1.Sgn()) {
        foundNote(LocateBreak(f, lastX.Raw(), lastY.Raw(), x.Raw(), evaluations));
      }
      haveLast = true;
      failedSince = false;
      lastX = x;
      lastY = y1;
      touches.Point(x, y1, evaluations, foundNote);

      int32_t s2;
      const FixedDecimal y2 = scan.At(next, s2);
      if (s2 != 1 && y2 != FixedDecimal{} && y1.Sgn() != y2.Sgn()) {
        FixedDecimal diff, jump;
        if (!FixedDecimal::TrySub(y1, y2, diff) || !diff.TryAbs(jump)) ThrowOverflow();
        const FixedDecimal end = next;
        bool zero = false;
        if (jump < maxJump) {
          FixedDecimal a = x;
          FixedDecimal z;
          // The scan goes on from where the bisection left b.
          zero = RefineZero(f, a, next, z);
          evaluations += 16;
          if (zero) foundZero(z);
        }
        if (!zero) foundNote(LocateBreak(f, x.Raw(), y1.Raw(), end.Raw(), evaluations));
        // The change of sign is told; the next point starts afresh.
        haveLast = false;
      }
    }
    untilReport -= evaluations;
    x = next;
  }
  return true;
}

}  // namespace curvix
