// The look options of plot and render: --smooth and --break-at-poles (the
// view options the program's Tools > Options sets) and --legend [CORNER]
// (View > Legend). Without them the picture looks as the window shows it
// with those options off and the document's own legend.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "view/DocumentAppearance.h"
#include "view/ViewOptions.h"

// The options' help, the same in plot's and render's.
#define CURVIX_PICTURE_LOOK_HELP                                                  \
  "LOOK (without these, as the window draws with Tools > Options' curve\n"       \
  "settings off and the document's own legend):\n"                              \
  "  --smooth          smooth curves: lines and dots antialiased (the grid,\n"   \
  "                    the axes and the labels stay crisp)\n"                     \
  "  --break-at-poles  no line across a pole, where the values grow towards a\n" \
  "                    sign change from both sides\n"                             \
  "  --legend [CORNER] a legend, as View > Legend shows it: a box with one row\n" \
  "                    per visible graph, a short line in its colour and its\n"  \
  "                    description (its function when it has none). CORNER is\n" \
  "                    top-left, top-right (default), bottom-left or\n"          \
  "                    bottom-right, as the next word or --legend=CORNER. A box\n" \
  "                    that would cover the labels next to the origin stands in\n" \
  "                    the first corner that covers none, of top right, top\n"   \
  "                    left, bottom right and bottom left\n"

namespace curvix {
class DocumentModel;
}

namespace curvix::cli {

struct PictureLook {
  bool Smooth = false;
  bool BreakAtPoles = false;
  std::optional<LegendCorner> Legend;  // shown in this corner
};

// The flags ParseArgs takes for these options, and the option with a value
// (--legend=CORNER; a bare --legend is the flag).
inline const char* const PictureLookFlags[] = {"smooth", "break-at-poles", "legend"};
inline constexpr const char* LegendOption = "legend";

// --legend's corner may follow it as a word of its own: "--legend top-left"
// becomes "--legend=top-left" when the word is a corner, or looks like one
// (top-... or bottom-...: a misspelt corner is refused rather than taken for
// a function or a file). Every word after "--" stays as it is.
std::vector<std::string> JoinLegendCorner(const std::vector<std::string>& args);

// Reads the options; ExitOk, or ExitUsage after saying why a corner is not one.
int ReadPictureLook(const ParsedArgs& parsed, PictureLook& look, std::ostream& err);

// Gives the document the view options (kept in `options`, which must outlive
// the document's drawing) and shows its legend where the options say.
void ApplyPictureLook(DocumentModel& document, const PictureLook& look, ViewOptions& options);

}  // namespace curvix::cli
