// Helpers shared by the view tests: documents with graphs whose samples are
// chosen by hand, and quick access to the recorded drawing.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RecordingSurface.h"
#include "number/FixedDecimal.h"
#include "expr/modEval.h"
#include "view/DocumentModel.h"
#include "view/GraphProperties.h"

namespace curvix::testsupport {

inline FixedDecimal Fx(const char* text) { return ParseFixed(text); }

// A new graph's properties with this function and range.
inline GraphProperties GraphOf(const std::string& function, const char* min, const char* max,
                               const char* precision) {
  GraphProperties p = DocumentModel::NewGraphProperties();
  p.Function = function;
  p.Min = Fx(min);
  p.Max = Fx(max);
  p.Precision = Fx(precision);
  return p;
}

// Appends a graph with these properties, compiled, without sampling it.
inline const clsGraph& Append(DocumentModel& doc, const GraphProperties& p) {
  const int32_t i = doc.AppendGraph(p);
  EXPECT_GT(i, 0);
  EXPECT_FALSE(doc.GraphsBuild(i)) << p.Function;
  return doc.Graphs().Item(i);
}

// Adds a graph with this function and range, compiles and samples it.
inline const clsGraph& AddSampled(DocumentModel& doc, const std::string& function, const char* min,
                                  const char* max, const char* precision) {
  const clsGraph& g = Append(doc, GraphOf(function, min, max, precision));
  doc.GraphsEval(doc.Graphs().Count());
  return g;
}

// Changes graph g's properties as f says, through the user's operation
// (which resamples only when the function, range or step changed).
template <typename F>
void Set(DocumentModel& doc, const clsGraph& g, F f) {
  for (int32_t i = 1; i <= doc.Graphs().Count(); ++i) {
    if (&doc.Graphs().Item(i) != &g) continue;
    GraphProperties p = ReadGraphProperties(g);
    f(p);
    doc.ChangeGraph(i, p);
    return;
  }
  ADD_FAILURE() << "not a graph of this document";
}

// Changes graph i's properties as f says, through the user's operation.
template <typename F>
void Edit(DocumentModel& doc, int32_t i, F f) {
  GraphProperties p = ReadGraphProperties(doc.Graphs().Item(i));
  f(p);
  doc.ChangeGraph(i, p);
}

// A function whose value at x = first + i·step (i = 0, 1, ...) is ys[i], and
// whose evaluation fails where ys[i] is empty. Built from terms that are 1 at
// their own whole i and 0 at every other: y_i·(1 − min(|u − i|, 1)) with
// u = (x − first) / step; a failing point adds 0/(u − i).
inline std::string PointsFunction(const std::string& first, const std::string& step,
                                  const std::vector<std::optional<std::string>>& ys) {
  const std::string u = "((x-(" + first + "))/(" + step + "))";
  std::string f = "0";
  for (size_t i = 0; i < ys.size(); ++i) {
    const std::string k = std::to_string(i);
    if (ys[i]) {
      f += "+(" + *ys[i] + ")*(1-min(abs(" + u + "-" + k + "),1))";
    } else {
      f += "+0/(" + u + "-" + k + ")";
    }
  }
  return f;
}

// Samples at x = first, first + step, ... with these values (empty: failed).
inline const clsGraph& AddPoints(DocumentModel& doc, const std::string& first, const std::string& step,
                                 const std::vector<std::optional<std::string>>& ys) {
  GraphProperties p = DocumentModel::NewGraphProperties();
  p.Function = PointsFunction(first, step, ys);
  p.Min = ParseFixed(first);
  p.Precision = ParseFixed(step);
  FixedDecimal max = p.Min;
  for (size_t i = 1; i < ys.size(); ++i) max = max + p.Precision;
  p.Max = max;
  p.MaxGap = 500;
  const clsGraph& g = Append(doc, p);
  doc.GraphsEval(doc.Graphs().Count());
  EXPECT_EQ(g.ValuesCount, static_cast<int32_t>(ys.size()));
  return g;
}

inline std::vector<SurfaceCall> Lines(const RecordingSurface& s) { return s.Of(SurfaceCall::Line); }
inline std::vector<SurfaceCall> Dots(const RecordingSurface& s) { return s.Of(SurfaceCall::Dot); }
inline std::vector<SurfaceCall> Prints(const RecordingSurface& s) {
  return s.Of(SurfaceCall::Print);
}

struct Seg {
  int64_t x1, y1, x2, y2;
  friend bool operator==(const Seg&, const Seg&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Seg& s) {
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
  }
};

inline std::vector<Seg> Segs(const std::vector<SurfaceCall>& calls) {
  std::vector<Seg> r;
  for (const auto& c : calls) r.push_back({c.X1, c.Y1, c.X2, c.Y2});
  return r;
}

}  // namespace curvix::testsupport
