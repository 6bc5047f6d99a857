// The legend in the document file: one <Legend> line after </Values>, only
// while the legend is shown, so every other document saves as before.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "file/DocumentFile.h"
#include "view/DocumentModel.h"

namespace curvix {
namespace {

std::string Write(DocumentModel& d) {
  std::ostringstream out(std::ios::binary);
  FileSave(d, out, {});
  return out.str();
}

struct Read {
  explicit Read(const std::string& bytes) {
    d.SetDocumentDefaults(4680, 3195);
    std::istringstream in(bytes, std::ios::binary);
    result = FileOpen(d, "/data/legend.cvx", in, {});
  }
  DocumentModel d;
  FileOpenResult result;
};

DocumentModel WithGraph() {
  DocumentModel d;
  d.SetDocumentDefaults(4680, 3195);
  GraphProperties g = DocumentModel::NewGraphProperties();
  g.Function = "sin(x)";
  d.AppendGraph(g);
  return d;
}

TEST(LegendFile, WrittenAfterTheValuesOnlyWhileShownAndReadBack) {
  DocumentModel d = WithGraph();
  const std::string without = Write(d);
  EXPECT_EQ(without.find("Legend"), std::string::npos);

  const struct {
    LegendCorner corner;
    const char* line;
  } cases[] = {{LegendCorner::TopLeft, "<Legend>TopLeft</Legend>\r\n"},
               {LegendCorner::TopRight, "<Legend>TopRight</Legend>\r\n"},
               {LegendCorner::BottomLeft, "<Legend>BottomLeft</Legend>\r\n"},
               {LegendCorner::BottomRight, "<Legend>BottomRight</Legend>\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(d.SetLegend(true, c.corner));
    const std::string with = Write(d);
    // The same file with one line more, right after the values.
    const size_t at = without.find("</Values>\r\n") + std::string("</Values>\r\n").size();
    EXPECT_EQ(with, without.substr(0, at) + c.line + without.substr(at));

    Read back(with);
    ASSERT_TRUE(back.result.Loaded());
    EXPECT_TRUE(back.d.LegendVisible());
    EXPECT_EQ(back.d.LegendPlace(), c.corner);
    EXPECT_EQ(back.d.Graphs().Count(), 1);
    EXPECT_EQ(Write(back.d), with);
  }
  // Hidden again, whatever its corner was, the file is as before, byte for byte.
  d.SetLegend(false, LegendCorner::BottomLeft);
  EXPECT_EQ(Write(d), without);
  Read back(without);
  EXPECT_FALSE(back.d.LegendVisible());
}

TEST(LegendFile, AnyCaseAndBlanksReadAndAnUnknownCornerIsTheDefault) {
  const struct {
    const char* text;
    bool visible;
    LegendCorner corner;
  } cases[] = {
      {"<Legend>bottomleft</Legend>", true, LegendCorner::BottomLeft},
      {"<LEGEND> BottomRight </LEGEND>", true, LegendCorner::BottomRight},
      {"<Legend>Middle</Legend>", true, LegendCorner::TopRight},
      {"<Legend>3</Legend>", true, LegendCorner::TopRight},
      {"<Legend></Legend>", true, LegendCorner::TopRight},
      // Empty-element tags are passed over, as every one in the format.
      {"<Legend />", false, LegendCorner::TopRight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Read r(std::string(c.text) + "\r\n<Graph>\r\n\t<Function>x</Function>\r\n</Graph>\r\n");
    // A bad corner never costs the document.
    ASSERT_TRUE(r.result.Loaded());
    EXPECT_FALSE(r.result.StructureError);
    EXPECT_EQ(r.d.LegendVisible(), c.visible);
    EXPECT_EQ(r.d.LegendPlace(), c.corner);
    EXPECT_EQ(r.d.Graphs().Count(), 1);
  }
  // Inside another element it is not the document's legend.
  Read inGraph("<Graph>\r\n\t<Function>x</Function>\r\n\t<Legend>TopLeft</Legend>\r\n</Graph>\r\n");
  EXPECT_FALSE(inGraph.d.LegendVisible());
  EXPECT_EQ(inGraph.d.Graphs().Count(), 1);
}

}  // namespace
}  // namespace curvix
