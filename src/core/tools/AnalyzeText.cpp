// The clipboard texts of the search tools: the parameters with every result
// line, or just the selected lines.
#include "tools/AnalyzeText.h"

#include "number/NumberText.h"

namespace curvix {

std::string ToolCopyText(const std::vector<std::string>& functionLines, const IntervalTexts& boxes,
                         const std::string& heading, const std::vector<std::string>& results) {
  std::vector<std::string> lines;
  // The 5 counts the lines added here: Min, Max, Precision or Steps, the empty line and the
  // heading. One function line and three results make 9.
  lines.reserve(functionLines.size() + results.size() + 5);
  lines.insert(lines.end(), functionLines.begin(), functionLines.end());
  lines.push_back("Min: " + boxes.Min);
  lines.push_back("Max: " + boxes.Max);
  lines.push_back(boxes.PrecisionMode ? "Precision: " + boxes.Precision : "Steps: " + boxes.Steps);
  // An empty element, which JoinLines turns into two "\r\n" in a row.
  lines.emplace_back();
  lines.push_back(heading);
  lines.insert(lines.end(), results.begin(), results.end());
  return JoinLines(lines);
}

std::string AnalyzeCopyText(const std::string& function, const IntervalTexts& boxes,
                            const std::vector<std::string>& results) {
  return ToolCopyText({"Function: " + function}, boxes, "Zeroes:", results);
}

std::string AnalyzeCancelledLine(FixedDecimal x) { return "Search cancelled at x = " + FormatFixed(x); }

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  size_t size = 0;
  // Two bytes a line for its break, one break more than is written: "ab" and "c" reserve 7 and
  // fill 5.
  for (const auto& line : lines) size += line.size() + 2;
  text.reserve(size);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The break goes before each line but the first, so a single line comes back unchanged and an
    // empty list gives "".
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

}  // namespace curvix
