// The view options of plot and render: --fit shows every visible graph whole
// (View > Fit Graphs), --center X,Y puts a world point at the picture's
// centre, --scale N sets the twips per unit. Without any of them the picture
// shows the document's own view.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "CliArgs.h"
#include "number/FixedDecimal.h"

namespace curvix {
class DocumentModel;
}

namespace curvix::cli {

struct PictureView {
  bool Fit = false;
  struct Point {
    FixedDecimal X, Y;
  };
  std::optional<Point> Centre;   // world units
  std::optional<int32_t> Scale;  // twips per unit
};

// Reads --fit, --center and --scale (the last of each counts). Returns ExitOk,
// or the exit status after printing why the options cannot be taken.
int ReadPictureView(const ParsedArgs& parsed, PictureView& view, std::ostream& err);

// Moves the document's view as the options say, for the area it was last
// measured at (the picture's size); the document's graphs must be sampled.
// Without a visible graph --fit leaves the view as it is and says so on err.
void ApplyPictureView(DocumentModel& document, const PictureView& view, std::ostream& err);

}  // namespace curvix::cli
