/*
 * Carries the picture options from the command line to the document. JoinLegendCorner has to run
 * before the arguments are parsed, since it ties a corner to --legend; ReadPictureLook then checks
 * the parsed options, and ApplyPictureLook sets them on the document.
 */
#include "PictureLook.h"

#include <iterator>

#include "Cli.h"
#include "view/DocumentModel.h"
#include "view/Legend.h"

namespace curvix::cli {
namespace {

// A misspelt corner such as "top-lft" counts too, so it is joined and ReadPictureLook can refuse
// it by name.
bool LooksLikeCorner(const std::string& word) {
  return LegendCornerFromOption(word) || word.rfind("top-", 0) == 0 || word.rfind("bottom-", 0) == 0;
}

}  // namespace

std::vector<std::string> JoinLegendCorner(const std::vector<std::string>& args) {
  std::vector<std::string> joined;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      // From "--" on, the words are copied unchanged.
      joined.insert(joined.end(), args.begin() + static_cast<ptrdiff_t>(i), args.end());
      break;
    }
    if (args[i] == "--legend" && i + 1 < args.size() && LooksLikeCorner(args[i + 1])) {
      joined.push_back("--legend=" + args[++i]);
      continue;
    }
    joined.push_back(args[i]);
  }
  return joined;
}

int ReadPictureLook(const ParsedArgs& parsed, PictureLook& look, std::ostream& err) {
  look = PictureLook{};
  look.Smooth = parsed.Flags.count("smooth") != 0;
  look.BreakAtPoles = parsed.Flags.count("break-at-poles") != 0;
  // A bare --legend means top right; a corner given as a value replaces it below, whatever their
  // order.
  if (parsed.Flags.count(LegendOption) != 0) look.Legend = LegendCorner::TopRight;
  const auto [begin, end] = parsed.Values.equal_range(LegendOption);
  for (auto it = begin; it != end; ++it) {
    const auto corner = LegendCornerFromOption(it->second);
    if (!corner) {
      err << "curvix-cli: --legend takes top-left, top-right, bottom-left or bottom-right (default"
             " top-right), not "
          << it->second << "\n";
      return ExitUsage;
    }
    look.Legend = corner;  // the last one counts
  }
  return ExitOk;
}

void ApplyPictureLook(DocumentModel& document, const PictureLook& look, ViewOptions& options) {
  // Starting from the document's own options keeps the fields not set here.
  options = document.Options();
  options.SmoothCurves = look.Smooth;
  options.BreakAtPoles = look.BreakAtPoles;
  document.SetOptions(&options);
  if (look.Legend) document.SetLegend(true, *look.Legend);
}

}  // namespace curvix::cli
