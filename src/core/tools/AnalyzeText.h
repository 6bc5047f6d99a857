// The texts Analyze, Extrema and Intersections put on the clipboard, lines
// joined by "\r\n" with no break after the last.
#pragma once

#include <string>
#include <vector>

#include "number/FixedDecimal.h"
#include "tools/IntervalParameters.h"

namespace curvix {

// What Copy puts on the clipboard: the function lines ("Function: f", or one
// for each of two functions), "Min: ...", "Max: ...", "Precision: ..." or
// "Steps: ...", an empty line, the heading ("Extrema:"), then the result
// lines; built from the boxes' texts as they stand.
std::string ToolCopyText(const std::vector<std::string>& functionLines, const IntervalTexts& boxes,
                         const std::string& heading, const std::vector<std::string>& results);
// Analyze's: "Function: f", "Min: ...", "Max: ...", "Precision: ..." or "Steps: ...", an
// empty line, "Zeroes:", then the result lines; built from the boxes' texts.
std::string AnalyzeCopyText(const std::string& function, const IntervalTexts& boxes,
                            const std::vector<std::string>& results);
// The last line of a search the user cancelled, "Search cancelled at x = "
// and the scan point it stood at: the list above it is not the whole answer,
// and a copy of it says so.
std::string AnalyzeCancelledLine(FixedDecimal x);
// The selected lines, in list order.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace curvix
