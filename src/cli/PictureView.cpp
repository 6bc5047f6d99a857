/*
 * Turns the view options of a command line into a PictureView and then applies that to a document.
 * ReadPictureView checks the text of each option and refuses bad or conflicting ones before any
 * document is touched. ApplyPictureView then makes at most one change to the view: a fit, a
 * centring or a zoom about the middle. Reading must come first, since applying does not check the
 * values again.
 */
#include "PictureView.h"

#include <iterator>
#include <string>

#include "Cli.h"
#include "number/NumberText.h"
#include "view/DocumentModel.h"
#include "view/ViewOptions.h"

namespace curvix::cli {
namespace {

// The centre lies within the x range a graph may have, on both axes: at the
// largest scale its place stays well within the view's 32-bit reach.
constexpr FixedDecimal LowestCentre = FixedDecimal::FromLong(-10000);
constexpr FixedDecimal HighestCentre = FixedDecimal::FromLong(10000);

// Takes the entry just before the end of the name's range, so a repeated option counts by its last
// entry. Null means the option was not given. The pointer refers into parsed and lives no longer
// than it.
const std::string* LastValue(const ParsedArgs& parsed, const char* name) {
  const auto [begin, end] = parsed.Values.equal_range(name);
  return begin == end ? nullptr : &std::prev(end)->second;
}

std::optional<int32_t> ParseScale(const std::string& text) {
  // Six digits at most keep std::stoi from overflowing or throwing. Signs, spaces and decimals are
  // refused here too, so "-600" and "600.0" never reach the range check.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int32_t value = std::stoi(text);
  if (value < MinFreeScale || value > MaxFreeScale) return std::nullopt;
  return value;
}

}  // namespace

int ReadPictureView(const ParsedArgs& parsed, PictureView& view, std::ostream& err) {
  // Starting from a fresh view keeps nothing of what the caller passed in.
  view = PictureView{};
  view.Fit = parsed.Flags.count("fit") != 0;
  if (const std::string* text = LastValue(parsed, "scale")) {
    view.Scale = ParseScale(*text);
    if (!view.Scale) {
      err << "curvix-cli: --scale takes a whole number of twips per unit from " << MinFreeScale << " to "
          << MaxFreeScale << " (15 twips a pixel: 600 is 40 pixels a unit), not " << *text << "\n";
      return ExitBadValue;
    }
  }
  if (const std::string* text = LastValue(parsed, "center")) {
    const size_t comma = text->find(',');
    PictureView::Point centre;
    if (comma == std::string::npos ||
        TryParseFixed(std::string_view(*text).substr(0, comma), centre.X) != ParseStatus::Ok ||
        TryParseFixed(std::string_view(*text).substr(comma + 1), centre.Y) != ParseStatus::Ok) {
      err << "curvix-cli: --center takes X,Y, two numbers with \".\" for decimals and no exponent"
             " (such as 1.5,-2), not "
          << *text << "\n";
      return ExitBadValue;
    }
    // The bounds themselves are allowed: 10000,-10000 passes.
    if (centre.X < LowestCentre || centre.X > HighestCentre || centre.Y < LowestCentre ||
        centre.Y > HighestCentre) {
      err << "curvix-cli: --center takes X and Y between -10000 and 10000, not " << *text << "\n";
      return ExitBadValue;
    }
    view.Centre = centre;
  }
  // Checked last, so a malformed --scale or --center is reported before the conflict with --fit.
  if (view.Fit && (view.Centre || view.Scale)) {
    err << "curvix-cli: --fit chooses the centre and the scale itself; give it without --center and"
           " --scale\n";
    return ExitUsage;
  }
  return ExitOk;
}

void ApplyPictureView(DocumentModel& document, const PictureView& view, std::ostream& err) {
  if (view.Fit) {
    if (!VisibleGraphsBox(document)) {
      err << "curvix-cli: --fit: there is no visible graph to fit; the view is left as it is\n";
      return;
    }
    document.FitGraphs();
    return;
  }
  // Centre and scale go in one call, so a new scale cannot shift the centre just set.
  if (view.Centre) {
    // Without --scale the document's own, brought within the free scales.
    document.ShowCentred(view.Centre->X.ToDouble(), view.Centre->Y.ToDouble(),
                         view.Scale.value_or(document.Scale()));
  } else if (view.Scale) {
    // The world point at the picture's centre stays where it is.
    document.ZoomAt(document.LastScaleWidth() / 2.0, document.LastScaleHeight() / 2.0, *view.Scale);
  }
}

}  // namespace curvix::cli
