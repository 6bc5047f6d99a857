// The texts Analyze puts on the clipboard, lines joined by "\r\n" with no
// break after the last.
#pragma once

#include <string>
#include <vector>

#include "tools/IntervalParameters.h"

namespace curvix {

// "Function: f", "Min: ...", "Max: ...", "Precision: ..." or "Steps: ...", an
// empty line, "Zeroes:", then the result lines; built from the boxes' texts.
std::string AnalyzeCopyText(const std::string& function, const IntervalTexts& boxes,
                            const std::vector<std::string>& results);
// The selected lines, in list order.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace curvix
