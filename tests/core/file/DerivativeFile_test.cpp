// A graph's derivative in the document file: <Derivative> after the graph's
// other elements only when one is chosen, its style and colour only when
// they are not the defaults, so every other document saves as before; bad
// values read as other numbers of a graph do.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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
    FileOpenOptions options;
    options.Notice = [this](const UserError& e) { notices.push_back(e.Text); };
    result = FileOpen(d, "/data/derivative.cvx", in, options);
  }
  DocumentModel d;
  FileOpenResult result;
  std::vector<std::string> notices;
};

DocumentModel WithGraph(const std::string& function = "sin(x)") {
  DocumentModel d;
  d.SetDocumentDefaults(4680, 3195);
  GraphProperties g = DocumentModel::NewGraphProperties();
  g.Function = function;
  d.AppendGraph(g);
  return d;
}

void SetDerivative(DocumentModel& d, int32_t order, int32_t style, std::optional<int32_t> color) {
  GraphProperties p = ReadGraphProperties(d.Graphs().Item(1));
  p.Derivative = order;
  p.DerivativeStyle = style;
  p.DerivativeColor = color;
  ASSERT_TRUE(d.ChangeGraph(1, p));
}

// The document's file with these lines put in at the end of its graph.
std::string WithLines(const std::string& file, const std::string& lines) {
  const size_t at = file.find("</Graph>\r\n");
  return file.substr(0, at) + lines + file.substr(at);
}

TEST(DerivativeFile, WrittenOnlyWhenChosenAndReadBack) {
  DocumentModel d = WithGraph();
  const std::string without = Write(d);
  EXPECT_EQ(without.find("Derivative"), std::string::npos);

  const struct {
    int32_t Order, Style;
    std::optional<int32_t> Color;
    const char* Lines;
  } cases[] = {
      {1, DrawDash, std::nullopt, "\t<Derivative>1</Derivative>\r\n"},
      {2, DrawDash, std::nullopt, "\t<Derivative>2</Derivative>\r\n"},
      {1, DrawSolid, std::nullopt, "\t<Derivative>1</Derivative>\r\n\t<DerivativeStyle>0</DerivativeStyle>\r\n"},
      {2, DrawDashDot, 0x0000FF,
       "\t<Derivative>2</Derivative>\r\n\t<DerivativeStyle>3</DerivativeStyle>\r\n"
       "\t<DerivativeColor>#0000FF</DerivativeColor>\r\n"},
      {1, DrawDash, 0x00FF00, "\t<Derivative>1</Derivative>\r\n\t<DerivativeColor>#00FF00</DerivativeColor>\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines);
    SetDerivative(d, c.Order, c.Style, c.Color);
    const std::string with = Write(d);
    EXPECT_EQ(with, WithLines(without, c.Lines));

    Read back(with);
    ASSERT_TRUE(back.result.Loaded());
    EXPECT_TRUE(back.notices.empty());
    const clsGraph& g = back.d.Graphs().Item(1);
    EXPECT_EQ(g.Derivative, c.Order);
    EXPECT_EQ(g.DerivativeStyle, c.Style);
    EXPECT_EQ(g.DerivativeColor, c.Color);
    ASSERT_NE(back.d.DerivativeValues(1), nullptr) << "formed and sampled";
    EXPECT_EQ(back.d.DerivativeValues(1)->Filled(), g.ValuesCount);
    EXPECT_EQ(Write(back.d), with);
  }

  // Back to none: the file is the old one, byte for byte, whatever the look.
  SetDerivative(d, 0, DrawDot, 0x123456);
  EXPECT_EQ(Write(d), without);
}

TEST(DerivativeFile, BadValuesReadAsOtherNumbersOfAGraphDo) {
  DocumentModel base = WithGraph();
  const std::string file = Write(base);
  // Outside the range: brought to the nearest order or style there is.
  const struct {
    const char* Lines;
    int32_t Order, Style;
  } clamped[] = {
      {"\t<Derivative>7</Derivative>\r\n", 2, DrawDash},
      {"\t<Derivative>-1</Derivative>\r\n", 0, DrawDash},
      {"\t<Derivative>1.4</Derivative>\r\n", 1, DrawDash},
      {"\t<Derivative>1</Derivative>\r\n\t<DerivativeStyle>9</DerivativeStyle>\r\n", 1, DrawDashDot},
      {"\t<Derivative>1</Derivative>\r\n\t<DerivativeStyle>-4</DerivativeStyle>\r\n", 1, DrawSolid},
  };
  for (const auto& c : clamped) {
    SCOPED_TRACE(c.Lines);
    Read back(WithLines(file, c.Lines));
    ASSERT_TRUE(back.result.Loaded());
    EXPECT_EQ(back.d.Graphs().Item(1).Derivative, c.Order);
    EXPECT_EQ(back.d.Graphs().Item(1).DerivativeStyle, c.Style);
    EXPECT_EQ(back.d.DerivativeValues(1) != nullptr, c.Order != 0);
  }
  // Text where a number belongs: the type mismatch that stops the reading.
  for (const char* lines : {"\t<Derivative>first</Derivative>\r\n", "\t<Derivative></Derivative>\r\n",
                            "\t<Derivative>1</Derivative>\r\n\t<DerivativeStyle>dash</DerivativeStyle>\r\n",
                            "\t<Derivative>1</Derivative>\r\n\t<DerivativeColor>#red</DerivativeColor>\r\n"}) {
    SCOPED_TRACE(lines);
    Read back(WithLines(file, lines));
    ASSERT_TRUE(back.result.Failure);
    EXPECT_EQ(back.result.Failure->Number, 13);
    EXPECT_FALSE(back.result.Loaded());
  }
  // Outside a graph they are nobody's: ignored.
  std::string stray = file;
  stray.insert(stray.find("<Graph>"), "<Derivative>first</Derivative>\r\n");
  Read back(stray);
  EXPECT_TRUE(back.result.Loaded());
  EXPECT_EQ(back.d.Graphs().Item(1).Derivative, 0);
}

TEST(DerivativeFile, ADerivativeThatCannotBeFormedIsKeptAndToldOf) {
  std::string deep = "x";
  for (int i = 0; i < 900; ++i) deep = "sin(" + deep + ")";
  DocumentModel d = WithGraph(deep);
  const std::string file = WithLines(Write(d), "\t<Derivative>1</Derivative>\r\n");
  Read back(file);
  ASSERT_TRUE(back.result.Loaded());
  ASSERT_EQ(back.notices.size(), 1u);
  EXPECT_EQ(back.notices[0].rfind("The derivative of the graph sin(sin(", 0), 0u) << back.notices[0];
  EXPECT_NE(back.notices[0].find(" is not drawn: Derivative too long. Simplify the function."), std::string::npos);
  EXPECT_TRUE(back.d.GraphsSampled(1));
  EXPECT_EQ(back.d.DerivativeValues(1), nullptr);
  EXPECT_EQ(Write(back.d), file) << "saving loses nothing";
}

}  // namespace
}  // namespace curvix
