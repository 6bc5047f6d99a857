// Several large graphs' curves are worked out on several threads and painted
// in the graphs' order: the surface must receive exactly the calls, pen
// states included, that drawing the graphs one after another on one thread
// makes, also for a graph too long to record (drawn directly in its turn).
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "RecordingSurface.h"
#include "ViewTestSupport.h"
#include "view/DocumentModel.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

auto Fields(const SurfaceCall& c) {
  return std::tie(c.What, c.X1, c.Y1, c.X2, c.Y2, c.Color, c.Style, c.Width, c.Mode, c.Text);
}

// The curves alone, or (whole) the document with its background, whose
// drawing goes on while the workers record the curves.
std::vector<SurfaceCall> DrawnCalls(DocumentModel& doc, int threads, double pixelTwips,
                                    bool whole = false) {
  doc.SetDrawingThreads(threads);
  RecordingSurface s(6000, 4500);
  s.PixelTwipsValue = pixelTwips;
  if (whole) {
    doc.Draw(s);
  } else {
    doc.GraphsDraw(s);
  }
  // The pen is left as the curves found it.
  EXPECT_EQ(s.Width, 1);
  return s.Calls;
}

void ExpectSameCalls(const std::vector<SurfaceCall>& threaded, const std::vector<SurfaceCall>& one,
                     const char* what) {
  ASSERT_EQ(threaded.size(), one.size()) << what;
  for (size_t i = 0; i < one.size(); ++i) {
    ASSERT_TRUE(Fields(threaded[i]) == Fields(one[i])) << what << ": call " << i << " of "
                                                      << one.size();
  }
}

}  // namespace

TEST(ParallelDrawing, SameCallsInTheGraphsOrderAsOneThread) {
  DocumentModel doc;
  doc.SetDocumentDefaults(6000, 4500);
  // Dense lines, more than the threads need to be used.
  Set(doc, AddSampled(doc, "sin(x)", "-60", "60", "0.0001"), [](GraphProperties& p) { p.Color = 0x0000FF; });
  // Breaks at the poles, a wide pen, dots on.
  const clsGraph& tan = AddSampled(doc, "tan(x)", "-10", "10", "0.001");
  Set(doc, tan, [&](GraphProperties& p) { p.Color = 0x00FF00; });
  Set(doc, tan, [&](GraphProperties& p) { p.LinesWidth = 3; });
  Set(doc, tan, [&](GraphProperties& p) { p.DrawPoints = true; });
  Set(doc, tan, [&](GraphProperties& p) { p.PointsSize = 2; });
  // Failures between successes.
  Set(doc, AddSampled(doc, "x!", "-5", "5", "0.0007"), [](GraphProperties& p) { p.Color = 0xFF0000; });
  // Hidden: nothing of it may appear.
  Set(doc, AddSampled(doc, "x", "-5", "5", "0.001"), [](GraphProperties& p) { p.Visible = false; });
  // Every segment crosses the window (the sign alternates from sample to
  // sample): far too many calls to record, so it is
  // drawn directly, in its turn.
  const clsGraph& crossing = AddSampled(doc, "cos(31415.9265*x)*1000", "-5", "5", "0.0001");
  Set(doc, crossing, [&](GraphProperties& p) { p.Color = 0x808080; });
  Set(doc, crossing, [&](GraphProperties& p) { p.MaxGap = 5000; });
  // Dense dots alone.
  const clsGraph& dots = AddSampled(doc, "cos(x)", "-5", "5", "0.0001");
  Set(doc, dots, [&](GraphProperties& p) { p.DrawLines = false; });
  Set(doc, dots, [&](GraphProperties& p) { p.DrawPoints = true; });
  Set(doc, dots, [&](GraphProperties& p) { p.Color = 0x00FFFF; });
  ASSERT_EQ(doc.Graphs().Count(), 6);
  for (int32_t i = 1; i <= doc.Graphs().Count(); ++i) ASSERT_GT(doc.Graphs().Item(i).ValuesCount, 0);

  for (double pixelTwips : {15.0, 7.5}) {
    const std::vector<SurfaceCall> one = DrawnCalls(doc, 1, pixelTwips);
    int64_t crossing = 0;
    for (const SurfaceCall& c : one) crossing += c.Color == 0x808080;
    ASSERT_GT(crossing, 90000) << "the long graph must be drawn";
    for (int threads : {2, 3, 8}) {
      ExpectSameCalls(DrawnCalls(doc, threads, pixelTwips), one,
                      pixelTwips == 15.0 ? "15 twips a pixel" : "7.5 twips a pixel");
    }
  }
  // The whole document, grid, axes and labels included, drawn again and again
  // (recordings are kept from one redraw to the next).
  const std::vector<SurfaceCall> whole = DrawnCalls(doc, 1, 15, true);
  ASSERT_TRUE(std::any_of(whole.begin(), whole.end(),
                          [](const SurfaceCall& c) { return c.What == SurfaceCall::Print; }));
  for (int redraw = 0; redraw < 3; ++redraw) {
    ExpectSameCalls(DrawnCalls(doc, 2, 15, true), whole, "the whole document");
  }
}
