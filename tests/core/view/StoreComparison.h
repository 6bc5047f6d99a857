// Two documents' samples of their first graph compared entry by entry and
// summary block by block, as the drawing and the trace tool read them.
#pragma once

#include <optional>
#include <sstream>
#include <string>

#include "number/NumberText.h"
#include "view/DocumentModel.h"
#include "view/SampleStore.h"
#include "view/SampleSummary.h"

namespace curvix::testsupport {

// The first place where the two documents' samples differ, as the trace tool
// reads them (every entry of the store and one beyond), or where their
// summaries differ block by block; empty when none.
inline std::optional<std::string> FirstDifference(const DocumentModel& a, const DocumentModel& b) {
  std::ostringstream out;
  if (a.Graphs().Item(1).ValuesCount != b.Graphs().Item(1).ValuesCount) {
    out << "ValuesCount " << a.Graphs().Item(1).ValuesCount << " vs "
        << b.Graphs().Item(1).ValuesCount;
    return out.str();
  }
  const SampleStore* sa = a.GraphValues(1);
  const SampleStore* sb = b.GraphValues(1);
  if (sa->Room() != sb->Room() || sa->Filled() != sb->Filled()) return "room or filled";
  for (int64_t j = 0; j <= sa->Room() + 1; ++j) {
    FixedDecimal xa, ya, xb, yb;
    int32_t ea, eb;
    a.GraphsTraceXY(1, j, xa, ya, ea);
    b.GraphsTraceXY(1, j, xb, yb, eb);
    if (xa != xb || ya != yb || ea != eb) {
      out << "sample " << j << ": (" << FormatFixed(xa) << ", " << FormatFixed(ya) << ", " << ea
          << ") vs (" << FormatFixed(xb) << ", " << FormatFixed(yb) << ", " << eb << ")";
      return out.str();
    }
  }
  for (int level = 1; level <= SampleSummary::Levels; ++level) {
    for (int64_t k = 0; k <= sa->Room() / SampleSummary::Size(level); ++k) {
      const SampleSummary::Block& p = sa->Summary().At(level, k);
      const SampleSummary::Block& q = sb->Summary().At(level, k);
      if (p.Min != q.Min || p.Max != q.Max || p.Jump != q.Jump || p.Entry != q.Entry) {
        out << "level " << level << " block " << k << ": {" << p.Min << ", " << p.Max << ", "
            << p.Jump << ", " << p.Entry << "} vs {" << q.Min << ", " << q.Max << ", " << q.Jump
            << ", " << q.Entry << "}";
        return out.str();
      }
      if (level == 1 && sa->Summary().Shape(k) != sb->Summary().Shape(k)) {
        out << "block " << k << " shape: " << int{sa->Summary().Shape(k)} << " vs "
            << int{sb->Summary().Shape(k)};
        return out.str();
      }
    }
  }
  return std::nullopt;
}

}  // namespace curvix::testsupport
