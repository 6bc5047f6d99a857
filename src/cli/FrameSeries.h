// --frames VAR=FROM:TO:STEP of plot and render: one picture per value of a
// variable, for an animation. The values are FROM + k * STEP, k = 0, 1, ...,
// while they do not pass TO, each exact to four decimals (nothing is added up,
// so nothing drifts). The pictures are named after -o with the frame's number
// before the extension: out.png gives out-0001.png, out-0002.png, ...
//
// Between frames only the variable changes: the graphs that use it are
// sampled again and the view stays where the first frame put it.
#pragma once

#include <QSize>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "CliArgs.h"
#include "number/FixedDecimal.h"

// How --help of render and plot tells the frames' file names: the same for
// both, spliced into their usage texts.
#define CURVIX_FRAME_NAMES_HELP                                                  \
  "                    The pictures are named after OUT with the frame's number,\n" \
  "                    from 1, before the extension: -o out.png writes\n"          \
  "                    out-0001.png, out-0002.png, ... (four digits; five or six\n" \
  "                    past 9999 frames), in OUT's folder, which must exist.\n"     \
  "                    Frames left there from an earlier, longer series of that\n"  \
  "                    name stay: remove them first.\n"

namespace curvix {
class DocumentModel;
}

namespace curvix::cli {

// The most frames one run draws: an hour of video at 25 frames a second is
// 90,000. A mistyped step (0.0001 for 0.1) is refused rather than run for days.
inline constexpr int64_t MaxFrames = 100'000;

struct FrameSeries {
  std::string Name;  // the variable, normalised as --var takes it
  FixedDecimal From;
  FixedDecimal Step;
  int64_t Count = 0;  // 1..MaxFrames
  // The value of frame k, 0 <= k < Count.
  FixedDecimal Value(int64_t k) const { return FixedDecimal::FromRaw(From.Raw() + k * Step.Raw()); }
};

// Reads --frames: nothing when it is not given. Refuses it given twice, a
// value that is not VAR=FROM:TO:STEP, a name --var would refuse or that --var
// sets too, a STEP of 0 or one leading away from TO, and more than MaxFrames
// frames. Returns ExitOk, or the exit status after printing why.
int ReadFrames(const ParsedArgs& parsed, std::optional<FrameSeries>& series, std::ostream& err);

// The file of frame number `frame` (from 1) of `count`: the number goes before
// the extension of output, after a "-", in four digits or as many as count
// has. ("out.png", 3, 12) gives "out-0003.png"; ("out.png", 3, 12000)
// "out-00003.png".
std::string FrameFileName(const std::string& output, int64_t frame, int64_t count);

// What can be known before any sampling: output names a picture file (.png,
// .svg, .pdf) in a folder that exists and can be written to. Returns ExitOk,
// or the exit status after printing why.
int CheckFrameOutput(const std::string& output, const FrameSeries& series, std::ostream& err);

// Draws the frames of a document sampled with the variable at the series'
// first value and shown in the view every frame keeps. Stops at the first
// picture that cannot be written, or at a graph that cannot be sampled again,
// naming that frame's file. Returns ExitOk, or the exit status after printing
// why.
int WriteFrames(DocumentModel& document, const FrameSeries& series, QSize size, const std::string& output,
                std::ostream& err);

}  // namespace curvix::cli
