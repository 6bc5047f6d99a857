// CurveWalk: draws one graph's lines or dots from its stored samples, visiting
// only the samples that can touch the window.
//
// Every segment is drawn by the rules of the curve drawing (breaks at failed
// samples and at jumps above MaxGap, the clipping steps at the edges). Where
// the surface paints whole pixels (Surface::PixelTwips) and many samples fall
// into one pixel column, a run of segments that lie inside the window is
// drawn as the one vertical line that covers the same pixels, found from the
// store's summary where whole blocks of samples fit; likewise a run of dots
// whose rows step by at most one pixel becomes one DotColumn. Whatever cannot
// be told exactly so (a run that breaks, a sample at or beyond an edge, a
// surface that inverts or writes a vector file) is drawn segment by segment.
// The picture is the same either way, pixel for pixel.
//
// Smooth curves (Surface::Smooth), and lines with dashes, keep the same walk. A column's run becomes
// the lines from its first sample through its highest and lowest (those that
// are not its ends, at the column's middle) to its last: what its segments
// cover but for slivers within the column, where the samples' zigzag reaches
// sideways. The surface paints a colour's lines as one shape, so the pictures
// stay within a small tolerance of drawing every segment; the tests bound it.
//
// With BreakAtPoles, no segment is drawn across a pole: one whose ends change
// sign while the values grow in size towards it from both sides. Runs are
// told from the summary only where no sample changes sign; a block that does
// is read sample by sample.
//
// Never depends on Qt; allocates nothing.
#pragma once

#include <cstdint>

#include "view/Rounding.h"
#include "view/SampleStore.h"
#include "view/Surface.h"

namespace curvix {

class CurveWalk {
 public:
  // The document's origin (twips) and scale (twips per unit), the graph's
  // colour and MaxGap (world units), and its samples 1..Count.
  struct View {
    int64_t OriginX, OriginY, Scale;
    int32_t Color, MaxGap;
    int64_t Count;
    bool BreakAtPoles = false;
  };
  CurveWalk(const View& view, const SampleStore& store, Surface& surface);

  // The lines between neighbouring samples; with runs false, every segment
  // one by one (the pictures must not differ).
  void Lines(bool runs);
  // A dot at each evaluated sample inside the window.
  void Dots(bool runs);

 private:
  // Window x of sample j and window y of a raw Y, whole twips.
  int64_t Px(int64_t j) const { return PlaceTwips(v_.OriginX, v_.Scale, store_.X(j)); }
  int64_t Py(int64_t rawY) const {
    return PlaceTwips(v_.OriginY, -v_.Scale, FixedDecimal::FromRaw(rawY));
  }
  bool Joins(int64_t a, int64_t b) const;
  // Whether the segment from sample j - 1 to j crosses a pole (only asked
  // with BreakAtPoles): both evaluated, of opposite signs, and each larger in
  // size than its evaluated neighbour on the far side.
  bool PoleBefore(int64_t j) const;
  // Whether no segment from sample k - 1 to k, ..., stop - 1 to stop crosses
  // a pole (always so without BreakAtPoles).
  bool NoPoleIn(int64_t k, int64_t stop) const;
  // Joins for neighbours j - 1 and j, and no pole between them.
  bool JoinsAt(int64_t j) const {
    return Joins(Y(j - 1), Y(j)) && (!v_.BreakAtPoles || !PoleBefore(j));
  }
  // The joined samples first..last of pixel column `column`, inside the
  // window, their raw Y from high down to low: one vertical line of pixels,
  // or, smooth, the few lines from the first sample through the extremes
  // that lie between to the last.
  void ColumnRun(int64_t column, int64_t first, int64_t last, int64_t high, int64_t low);
  // The pieces from sample first through the extremes high and low (those
  // that are not an end, at the middle of the samples' x) to sample last:
  // piece(x1, y1, x2, y2) in window twips.
  // The first piece starts at (fromX, fromY): sample first's place, or where
  // the line drawn last ended. The last piece's end is kept in lastX_, lastY_.
  template <class Piece>
  void Through(int64_t first, int64_t last, int64_t high, int64_t low, int64_t fromX,
               int64_t fromY, const Piece& piece);
  bool Failed(int64_t j) const {
    return (failed_[static_cast<size_t>((j - 1) >> 6)] >> ((j - 1) & 63)) & 1;
  }
  int64_t Y(int64_t j) const { return y_[static_cast<size_t>(j - 1)]; }

  // The segment from prev to cur (window twips), clipped and drawn.
  void Segment(int64_t prevX, int64_t prevY, int64_t curX, int64_t curY);
  // The segment that ends at sample j, if it is drawn at all.
  void SegmentTo(int64_t j);
  void LinesOneByOne(int64_t first, int64_t last);
  void DotsOneByOne(int64_t first, int64_t last);

  // Samples first..last by pixel columns: column(j, e, c, e == last) for
  // the samples j..e of each column c that holds any.
  template <class Column>
  void ByColumns(int64_t first, int64_t last, const Column& column);
  // The first window x of pixel column c.
  int64_t ColumnStart(int64_t c) const;
  // The last sample in j..last whose pixel column is c (sample j's).
  int64_t LastInColumn(int64_t c, int64_t j, int64_t last) const;
  // The first sample whose window x is at least t (below 1 or beyond the
  // samples as the arithmetic gives it).
  int64_t FirstAt(int64_t t) const;
  // The samples j..e of one pixel column (the last column drawn when last).
  void LineRuns(int64_t j, int64_t e, int64_t column, bool last);
  void DotRuns(int64_t j, int64_t e, int64_t x);
  // The pixel a window position lands on, as PixelIndex tells it.
  int64_t PixelOf(int64_t t) const { return grid_.Index(t); }
  // The pixel row of a sample's Y.
  int64_t RowOf(int64_t rawY) const { return PixelOf(Py(rawY)); }
  // RowOf for a Y whose window y lies within the window's edges, without
  // its divisions on a picture of whole twips per pixel.
  int64_t Row(int64_t rawY) const;
  // 10^4 × the first window y of pixel row k >= 1, less what still rounds up
  // to it: window y (10^4 × OriginY - scale · Y, rounded) is on row k or
  // below from there on.
  int64_t RowReach(int64_t k) const;
  // The raw Y of a run's highest and lowest sample.
  struct Run {
    int64_t High, Low;
  };
  // Samples j..e as one run, told from the summary without reading them all:
  // each evaluated, its raw Y within lowest..highest, and joined to the one
  // before it (no jump above limit) from j + 1 on; with poles, none changing
  // sign (so no pole can lie between them).
  bool WholeRun(int64_t j, int64_t e, int64_t limit, int64_t lowest, int64_t highest, bool poles,
                Run& run) const;

  View v_;
  const SampleStore& store_;
  const SampleSummary& summary_;
  Surface& surface_;
  const int64_t* y_;
  const uint64_t* failed_;
  int64_t R_, B_;
  double tpp_ = 0;
  bool smooth_ = false;
  // Dense columns of lines drawn as the pieces through their extremes
  // (smooth, or a pen with dashes) rather than as pixel columns.
  bool pieces_ = false;
  PixelGrid grid_;
  // Raw Y for which a sample lies strictly inside the window (lines) or
  // within its edges (dots); empty ranges when lo > hi.
  int64_t insideLo_ = 1, insideHi_ = 0, dotLo_ = 1, dotHi_ = 0;
  int64_t aboveFrom_ = INT64_MAX, belowTo_ = INT64_MIN;
  bool aboveNone_ = true, belowNone_ = true;
  // The largest jump (raw) between two neighbours whose rows differ by at
  // most one pixel; negative when none can be told.
  int64_t dotStep_ = -1;
  // X of sample 1 and the step between samples, raw.
  int64_t x1_ = 0, dx_ = 0;
  double invStep_ = 0;  // 1 / (scale · dx): where columns begin, without a division
  // 10^4 × OriginY, and 1 / (10^4 × twips per pixel) when those are whole
  // (else 0): where rows begin, without a division.
  int64_t originY4_ = 0;
  double invRow_ = 0;
  // The last sample, the pixel column and that sample's row of the last
  // column drawn as one run.
  int64_t lastRun_ = -1, lastColumn_ = 0, lastRow_ = 0;
  // Smooth: where the last column's lines ended (window twips).
  int64_t lastX_ = 0, lastY_ = 0;
};

}  // namespace curvix
