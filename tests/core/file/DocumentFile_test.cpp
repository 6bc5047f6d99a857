// The document file: writing every line, reading it back through the scanner
// and the loader, the unit rules, the limits and the failures.
#include <gtest/gtest.h>

#include "GermanLocale.h"

#include <algorithm>
#include <clocale>
#include <deque>
#include <filesystem>
#include <functional>
#include <new>
#include <fstream>
#include <locale>
#include <sstream>

#include "UserErrors.h"
#include "expr/modEval.h"
#include "file/DocumentFile.h"
#include "view/DocumentModel.h"

namespace curvix {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps each CR LF as it stands, which the byte-for-byte comparisons depend on. A file
// that cannot be opened gives an empty string rather than a failure, so a caller has to check for
// that itself.
std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// CURVIX_FILE_TEST_DATA has to be a string naming the test data folder when this is compiled. The
// file is read anew on each call, so no test can alter what another one compares with.
std::string ExampleBytes() { return ReadFileBytes(fs::path(CURVIX_FILE_TEST_DATA) / "example.cvx"); }

// A freshly loaded document window: default view and appearance. Keeps what
// reading tells the user, as the boxes the window shows in their order: the
// notices and the document's questions while graphs are sampled (answered
// from Answers, Cancel when it is empty), then a structural error.
struct NewDocument {
  // The handler set here captures this, so a NewDocument must stay where it was built: a copy's
  // model would still record into the first object's Told and take its Answers.
  NewDocument() {
    d.SetDocumentDefaults(4680, 3195);
    // The question is recorded before it is answered, so Told holds one entry for each time it was
    // asked. Each call uses up one answer, and an empty queue means Cancel; a test that forgets to
    // supply answers therefore ends instead of retrying without end.
    d.RetrySampling = [this](const RuntimeFailure& failure) {
      Told.push_back({FailureText(failure), MsgButtons::RetryCancel, MsgIcon::Critical, failure.Source});
      MsgResult answer = MsgResult::Cancel;
      if (!Answers.empty()) {
        answer = Answers.front();
        Answers.pop_front();
      }
      return answer == MsgResult::Retry;
    };
  }
  // The path is only a name: the content comes from the string, and the path serves for the file
  // name and the caption. Any Notice the caller put into the options is replaced, while its other
  // settings pass through. A structural error comes back in the result instead of through Notice,
  // so it is added to Told after the call, behind any notices.
  FileOpenResult Read(const std::string& bytes, FileOpenOptions options = {}) {
    std::istringstream in(bytes, std::ios::binary);
    options.Notice = [this](const UserError& notice) { Told.push_back(notice.Request()); };
    FileOpenResult r = FileOpen(d, "/data/plots/Sine wave.cvx", in, options);
    if (r.StructureError) Told.push_back(r.StructureError->Request());
    return r;
  }
  // Texts alone, in the order they were told, so that a test can compare the whole conversation
  // with one list and notice a message too many as well as one missing.
  std::vector<std::string> ToldTexts() const {
    std::vector<std::string> t;
    for (const MessageRequest& m : Told) t.push_back(m.Text);
    return t;
  }
  std::string LastTold() const { return Told.empty() ? std::string() : Told.back().Text; }

  DocumentModel d;
  std::vector<MessageRequest> Told;
  // Taken from the front, one for each sampling question; what is left over stays for the next
  // Read of the same document.
  std::deque<MsgResult> Answers;
};

FileOpenOptions WithScreen(TwipsPerPixel screen) {
  FileOpenOptions options;
  options.Screen = screen;
  return options;
}

FileOpenOptions WithSampleLimit(int64_t limit) {
  FileOpenOptions options;
  options.SampleLimit = limit;
  return options;
}

// Takes the document by non-const reference because a successful FileSave also changes its state:
// it becomes saved and unchanged. The default screen works out at 15 twips per pixel, so a scale
// of 600 is written as 40.
std::string Write(DocumentModel& d, TwipsPerPixel screen = {}) {
  std::ostringstream out(std::ios::binary);
  FileSave(d, out, screen);
  return out.str();
}

// Each line gets its CR LF, the last one too, as the file format ends its last line with a break.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

// A graph element with the given function and extra children.
std::string GraphElement(const std::string& function, const std::string& children = "") {
  // The children go in as they are, after the function and before the end tag. Nothing is escaped
  // or checked, which lets the tests pass malformed values and elements that are out of place.
  return "<Graph>\r\n\t<Function>" + function + "</Function>\r\n" + children + "</Graph>\r\n";
}

using testsupport::GermanLocale;

// An ASSERT that fails in here leaves only this helper, not the test that called it; the
// statements after the call still run.
void ExpectExampleDocument(const DocumentModel& d) {
  EXPECT_EQ(d.Scale(), 600);
  EXPECT_EQ(d.OriginX(), 3225);
  EXPECT_EQ(d.OriginY(), 2400);
  EXPECT_EQ(d.BackgroundColor(), 0xFFFFFF);
  EXPECT_TRUE(d.AxesVisible());
  EXPECT_EQ(d.AxesColor(), 0);
  EXPECT_EQ(d.GridColor(), 0xDFDFDF);
  EXPECT_EQ(d.GridStyle(), 2);
  ASSERT_EQ(d.Graphs().Count(), 1);
  const clsGraph& g = d.Graphs().Item(1);
  EXPECT_EQ(g.Expression.Expression, "a*sin(x)");
  EXPECT_EQ(g.Description, "");
  EXPECT_EQ(g.Min, ParseFixed("-3.5"));
  EXPECT_EQ(g.Max, ParseFixed("3.5"));
  EXPECT_EQ(g.Precision, ParseFixed("0.05"));
  EXPECT_EQ(g.MaxGap, 75);
  EXPECT_EQ(g.Color, 0xFF0000);
  EXPECT_TRUE(g.DrawLines);
  EXPECT_FALSE(g.DrawPoints);
  // The range is 7 wide, which makes 140 steps of 0.05 and, with both ends counted, 141 samples. A
  // count above 0 also shows that the function compiled with the variable a.
  EXPECT_EQ(g.ValuesCount, 141);  // compiled and sampled: -3.5 to 3.5 by 0.05
  ASSERT_EQ(d.Variables().Count(), 1);
  EXPECT_EQ(d.Variables().Item(1).Name, "a");
  EXPECT_EQ(d.Variables().Item(1).Value, ParseFixed("2.5"));
  // sample 31 is x = -2: 2.5 × sin(-2)
  FixedDecimal x, y;
  int32_t status;
  // Samples are counted from 1, so number 31 lies 30 steps of 0.05, that is 1.5, to the right of
  // -3.5. There sin(-2) is -0.9093, and 2.5 times that gives -2.2732 at four decimals.
  d.GraphsTraceXY(1, 31, x, y, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(FormatFixed(x), "-2");
  EXPECT_EQ(FormatFixed(y), "-2.2732");
}

// --- the example document ---

TEST(DocumentFileExample, ReadsTheStatedDocumentAndWritesItBackByteForByte) {
  // The emptiness check comes first because a missing example file would otherwise show up as a
  // puzzling difference in the values further down.
  const std::string bytes = ExampleBytes();
  ASSERT_FALSE(bytes.empty());
  NewDocument doc;
  const FileOpenResult r = doc.Read(bytes);
  EXPECT_TRUE(r.Loaded());
  // The caption is the file's name without its folder and its extension.
  EXPECT_EQ(r.Caption, "Sine wave");
  EXPECT_EQ(r.GraphsRemoved, 0);
  EXPECT_TRUE(doc.Told.empty());
  EXPECT_EQ(doc.d.FileName(), "/data/plots/Sine wave.cvx");
  EXPECT_TRUE(doc.d.FileSaved());
  EXPECT_FALSE(doc.d.FileChanged());
  // Resizing is enabled only by a load that went through; the tests of failed reads below expect
  // it to be off.
  EXPECT_TRUE(doc.d.ResizeEnabled());
  ExpectExampleDocument(doc.d);

  // The document is unchanged after loading, so the flag is raised first: only then does the check
  // after Write prove that saving clears it.
  doc.d.SetFileChanged(true);
  EXPECT_EQ(Write(doc.d), bytes);
  EXPECT_TRUE(doc.d.FileSaved());
  EXPECT_FALSE(doc.d.FileChanged());
}

// German writes the decimal sign as a comma. A formatter or parser that followed the locale would
// turn 2.5 into 2,5 and break the files, so both directions run here with that locale set. Without
// it installed the test would prove nothing and is skipped.
TEST(DocumentFileExample, BuiltInMemoryWritesTheSameBytesUnderAGermanLocale) {
  GermanLocale german;
  if (!german.Active()) GTEST_SKIP() << "no German locale installed";
  DocumentModel d;
  // The origin starts in the middle of the given size: 6450 / 2 = 3225 and 4800 / 2 = 2400, the
  // values the example file holds.
  d.SetDocumentDefaults(6450, 4800);  // origin (3225, 2400)
  d.AppendVariable("a", ParseFixed("2.5"));
  GraphProperties g = DocumentModel::NewGraphProperties();
  g.Function = "a*sin(x)";
  g.Min = ParseFixed("-3.5");
  g.Max = ParseFixed("3.5");
  d.AppendGraph(g);
  EXPECT_FALSE(d.FileSaved());
  // Only the variable, the function and the two ends of the range were set above. The match with
  // the example therefore also pins the defaults of a new document and a new graph: a changed
  // default shows up here.
  EXPECT_EQ(Write(d), ExampleBytes());
  EXPECT_TRUE(d.FileSaved());  // written: it has a file now
  EXPECT_FALSE(d.FileChanged());

  NewDocument doc;
  EXPECT_TRUE(doc.Read(ExampleBytes()).Loaded());
  ExpectExampleDocument(doc.d);
}

// Pins the defaults and the order of the elements. The size 4680 by 3195 puts the origin at 2340
// and about 1597 twips; at 15 twips per pixel that is 156 and, with the fraction cut off, 106.
// With no graphs and no variables, neither element is written, and the scale of 600 needs no
// ExactScale.
TEST(DocumentFileWrite, EmptyDocumentIsTwentyLines) {
  DocumentModel d;
  d.SetDocumentDefaults(4680, 3195);
  const std::string text = Write(d);
  EXPECT_EQ(text, Lines({"<DocumentScaling>40</DocumentScaling>", "<OriginX>156</OriginX>",
                         "<OriginY>106</OriginY>", "<BackgroundColor>#FFFFFF</BackgroundColor>",
                         "<Axes>", "\t<Visible>True</Visible>", "\t<Color>#000000</Color>",
                         "\t<Style>0</Style>", "\t<Width>1</Width>", "</Axes>", "<Grid>",
                         "\t<Visible>True</Visible>", "\t<Color>#DFDFDF</Color>",
                         "\t<Style>2</Style>", "\t<Width>1</Width>", "</Grid>", "<Values>",
                         "\t<Visible>True</Visible>", "\t<Color>#000000</Color>", "</Values>"}));
}

// Everything a document holds survives writing and reading, apart from the
// format's own rules (scale by 15, whole pixels, 24-bit colours).
TEST(DocumentFileRoundTrip, EveryValueComesBackUnderAGermanLocale) {
  GermanLocale german;  // runs in the C locale too when German is missing
  DocumentModel d;
  d.SetDocumentDefaults(4680, 3195);
  // Three values chosen to lose something on the way. 850 / 15 is cut to 56 and comes back as 840;
  // -7 / 15 is cut toward zero to 0; 123456 / 15 is cut to 8230 and comes back as 123450.
  d.SetView(850, -7, 123456);
  DocumentAppearance look;
  look.BackgroundColor = 0x123456;
  look.AxesVisible = false;
  look.AxesColor = 0x0000FF;
  look.AxesStyle = 3;
  look.AxesWidth = 6;
  look.GridVisible = false;
  look.GridColor = 0xABCDEF;
  look.GridStyle = 1;
  look.GridWidth = 2;
  look.ValuesVisible = false;
  look.ValuesColor = -1;  // written in full, read back as its lowest 24 bits
  d.SetAppearance(look);
  d.AppendVariable("k", ParseFixed("-0.25"));
  d.AppendVariable("big", ParseFixed("123456789.1234"));
  GraphProperties g1 = DocumentModel::NewGraphProperties();
  g1.Function = "k*x^2";
  // Blanks at both ends and two bytes above 127 show that a text is neither trimmed nor converted
  // when it is written and read back.
  g1.Description = "  a parabola, wide \xE9t\xE9 ";
  // The numbers from here on lie inside the ranges the loader keeps, for example 500 as the
  // largest gap and 6 as the largest point size. A value beyond them would be brought back to the
  // limit and could not round-trip.
  g1.Min = ParseFixed("-2.5");
  g1.Max = ParseFixed("3.75");
  g1.Precision = ParseFixed("0.0125");
  g1.MaxGap = 500;
  g1.DrawLines = false;
  g1.DrawPoints = true;
  g1.LinesWidth = 4;
  g1.PointsSize = 6;
  g1.Color = 0x00FF00;
  g1.Visible = false;
  d.AppendGraph(g1);
  GraphProperties g2 = DocumentModel::NewGraphProperties();
  g2.Function = "big+sin(x)";
  d.AppendGraph(g2);

  const std::string text = Write(d);
  // The texts are checked before reading back: a writer and a reader that agreed on a wrong form,
  // such as a decimal comma, would still pass the round trip.
  EXPECT_NE(text.find("<Min>-2.5</Min>\r\n\t<Max>3.75</Max>"), std::string::npos);
  EXPECT_NE(text.find("<DocumentScaling>56</DocumentScaling>"), std::string::npos);
  EXPECT_NE(text.find("<OriginX>0</OriginX>"), std::string::npos);
  EXPECT_NE(text.find("\t<Color>#FFFFFFFF</Color>\r\n</Values>"), std::string::npos);

  NewDocument doc;
  ASSERT_TRUE(doc.Read(text).Loaded());
  const DocumentModel& r = doc.d;
  EXPECT_EQ(r.Scale(), 840);
  EXPECT_EQ(r.OriginX(), 0);
  EXPECT_EQ(r.OriginY(), 123450);
  EXPECT_EQ(r.BackgroundColor(), 0x123456);
  EXPECT_FALSE(r.AxesVisible());
  EXPECT_EQ(r.AxesColor(), 0x0000FF);
  EXPECT_EQ(r.AxesStyle(), 3);
  EXPECT_EQ(r.AxesWidth(), 6);
  EXPECT_FALSE(r.GridVisible());
  EXPECT_EQ(r.GridColor(), 0xABCDEF);
  EXPECT_EQ(r.GridStyle(), 1);
  EXPECT_EQ(r.GridWidth(), 2);
  EXPECT_FALSE(r.ValuesVisible());
  // The colour -1 was written with eight digits, #FFFFFFFF, and the reader takes the last six.
  EXPECT_EQ(r.ValuesColor(), 0xFFFFFF);
  ASSERT_EQ(r.Graphs().Count(), 2);
  const clsGraph& h = r.Graphs().Item(1);
  EXPECT_EQ(h.Expression.Expression, g1.Function);
  EXPECT_EQ(h.Description, g1.Description);
  EXPECT_EQ(h.Min, g1.Min);
  EXPECT_EQ(h.Max, g1.Max);
  EXPECT_EQ(h.Precision, g1.Precision);
  EXPECT_EQ(h.MaxGap, 500);
  EXPECT_FALSE(h.DrawLines);
  EXPECT_TRUE(h.DrawPoints);
  EXPECT_EQ(h.LinesWidth, 4);
  EXPECT_EQ(h.PointsSize, 6);
  EXPECT_EQ(h.Color, 0x00FF00);
  EXPECT_FALSE(h.Visible);
  EXPECT_EQ(r.Graphs().Item(2).Expression.Expression, "big+sin(x)");
  ASSERT_EQ(r.Variables().Count(), 2);
  EXPECT_EQ(r.Variables().Item(1).Name, "k");
  EXPECT_EQ(r.Variables().Item(1).Value, ParseFixed("-0.25"));
  EXPECT_EQ(r.Variables().Item(2).Value, ParseFixed("123456789.1234"));
  EXPECT_TRUE(doc.Told.empty());
}

// Twips are converted with the screen that writes and converted back with the screen that reads,
// so a document moved between screens keeps its origin in pixels and not in twips.
TEST(DocumentFileUnits, OriginIsKeptInPixelsOfTheWritingScreen) {
  DocumentModel d;
  d.SetDocumentDefaults(4680, 3195);
  d.SetView(d.Scale(), 3225, -3225);
  // A screen of 20 twips per pixel writes 161 and -161 (toward zero)...
  const std::string text = Write(d, {20.0, 19.6});
  // 3225 / 20 = 161.25, cut to 161, and the negative side is cut toward zero as well. The second
  // figure of the screen is not applied to Y as it stands: -3225 / 19.6 would give -164.
  EXPECT_NE(text.find("<OriginX>161</OriginX>\r\n<OriginY>-161</OriginY>"), std::string::npos);
  // ...and one of 12.5 twips per pixel reads 161 × 12.5 = 2012.5 as 2012 (halves to even).
  NewDocument doc;
  ASSERT_TRUE(doc.Read(text, WithScreen({12.5, 12.5})).Loaded());
  EXPECT_EQ(doc.d.OriginX(), 2012);
  // The exact value is -2012.5. Rounding halves away from zero would give -2013, and 2013 for the
  // other axis.
  EXPECT_EQ(doc.d.OriginY(), -2012);
}

// --- value forms ---

TEST(DocumentFileValues, BoolAndColourTexts) {
  EXPECT_EQ(BoolToText(true), "True");
  EXPECT_EQ(BoolToText(false), "False");
  EXPECT_EQ(ColorToText(0), "#000000");
  EXPECT_EQ(ColorToText(0xFF), "#0000FF");
  EXPECT_EQ(ColorToText(0xDFDFDF), "#DFDFDF");
  // Six digits are the least, filled up with zeros, and not a limit: a seventh digit is written
  // too. A negative number appears as its 32 bits without a sign, eight digits for -1.
  EXPECT_EQ(ColorToText(0x1ABCDEF), "#1ABCDEF");
  EXPECT_EQ(ColorToText(-1), "#FFFFFFFF");

  // Only the letter case is free. Blanks are not trimmed, and a text that is not "true" counts as
  // false without a failure, unlike the numbers and colours, which stop the reading.
  for (const char* t : {"True", "TRUE", "true", "tRuE"}) EXPECT_TRUE(ParseBool(t)) << t;
  for (const char* t : {" True", "True ", "1", "yes", "false", "", "truee"}) {
    EXPECT_FALSE(ParseBool(t)) << t;
  }

  EXPECT_EQ(ParseColor("#0000ff"), 0xFF);
  EXPECT_EQ(ParseColor("0000FF"), 0xFF);
  EXPECT_EQ(ParseColor("FF"), 0xFF);
  EXPECT_EQ(ParseColor("#FFFFFFFF"), 0xFFFFFF);  // the last six digits
  EXPECT_EQ(ParseColor("xyz#DFDFDF"), 0xDFDFDF);  // what stands before is not looked at
  // The last six characters have to be hexadecimal digits, or the whole text if it is shorter.
  // That is why "FF" is accepted above while "#FF" is not: with fewer than seven characters the #
  // falls inside the part that is parsed. Blanks and signs are no digits either, as " 0000F" and
  // "-00001" show.
  for (const char* t : {"#FF", "", "#", "0000FG", " 0000F", "-00001"}) {
    try {
      ParseColor(t);
      ADD_FAILURE() << "accepted " << t;
    } catch (const RuntimeFailure& f) {
      EXPECT_EQ(f.Number, 13) << t;
      EXPECT_EQ(f.Description(), "Type mismatch");
    }
  }
}

// --- the loader ---

TEST(DocumentFileRead, AnyOrderAnyCaseAndOutOfPlaceElementsIgnored) {
  // Each line tests another rule: names in any case, elements in any order, unknown elements
  // skipped with their content unread, and known names ignored where they do not belong. The graph
  // stands after the variable here, while in the written file it stands before it; both work
  // because compiling waits until everything is read.
  const std::string text =
      "<values><COLOR>#00ff00</COLOR><Width>9</Width></values>\r\n"
      "<Visible>False</Visible>\r\n"          // top level: ignored
      "<Axes><Style>x</Style><Bad>1e3</Bad></Axes>\r\n"
      "<Unknown><Min>nonsense</Min></Unknown>\r\n"  // not parsed: no failure
      "<GRID><width>3</width><Visible>TRUE</Visible></GRID>\r\n"
      "<Variable><Value>-1.5</Value><NAME>Speed Of</NAME></Variable>\r\n"
      "<graph><VISIBLE>no</VISIBLE><max>4</max><function>speed of</function></graph>\r\n"
      "<originy>10</originy><DOCUMENTscaling>10</DOCUMENTscaling>\r\n";
  // "x" under Axes/Style is parsed and fails: reading stops there.
  {
    NewDocument doc;
    const FileOpenResult r = doc.Read(text);
    ASSERT_TRUE(r.Failure.has_value());
    EXPECT_EQ(r.Failure->Number, 13);
    EXPECT_EQ(doc.d.ValuesColor(), 0x00FF00);  // read before the failure
    // The bad text leaves the style at its default: a value is stored only once it has been
    // parsed.
    EXPECT_EQ(doc.d.AxesStyle(), 0);
  }
  std::string fixed = text;
  // Eight characters are exchanged for eight, so nothing else moves. The search respects case and
  // finds the one under Axes, the only element spelt like this.
  fixed.replace(fixed.find("<Style>x"), 8, "<Style>3");
  NewDocument doc;
  // With the style readable the rest loads, including the 1e3 in Bad, which would be a type
  // mismatch in a number but is never parsed in an unknown element.
  const FileOpenResult r = doc.Read(fixed);
  ASSERT_TRUE(r.Read);
  ASSERT_FALSE(r.Failure.has_value());
  const DocumentModel& d = doc.d;
  EXPECT_EQ(d.ValuesColor(), 0x00FF00);
  EXPECT_TRUE(d.AxesVisible());  // the top-level Visible did nothing
  EXPECT_EQ(d.AxesStyle(), 3);
  EXPECT_EQ(d.AxesWidth(), 1);
  EXPECT_EQ(d.GridWidth(), 3);
  EXPECT_TRUE(d.GridVisible());
  // Both numbers count pixels: 10 × 15 = 150 for the scale and for the origin.
  EXPECT_EQ(d.Scale(), 150);
  EXPECT_EQ(d.OriginY(), 150);
  ASSERT_EQ(d.Variables().Count(), 1);
  EXPECT_EQ(d.Variables().Item(1).Name, "Speed Of");  // no check of the name
  EXPECT_EQ(d.Variables().Item(1).Value, ParseFixed("-1.5"));
  // The function does not compile ("speed of" is no identifier): dropped.
  EXPECT_EQ(d.Graphs().Count(), 0);
  EXPECT_EQ(r.GraphsRemoved, 1);
  EXPECT_EQ(doc.Told.size(), 1u);
}

// The first graph sets Min to 1 but has no function, and the next one sets 2: the value of a
// dropped graph must not pass to its successor. An empty function counts as none. For variables
// only the name matters; b has no value and is kept.
TEST(DocumentFileRead, GraphsWithoutFunctionAndVariablesWithoutNameAreDropped) {
  NewDocument doc;
  const std::string text = "<Graph><Min>1</Min></Graph>" + GraphElement("x", "<Min>2</Min>") +
                           "<Graph><Function></Function></Graph>"
                           "<Variable><Value>3</Value></Variable>"
                           "<Variable><Name>b</Name></Variable>";
  ASSERT_TRUE(doc.Read(text).Loaded());
  ASSERT_EQ(doc.d.Graphs().Count(), 1);
  EXPECT_EQ(doc.d.Graphs().Item(1).Min, FixedDecimal::FromLong(2));
  ASSERT_EQ(doc.d.Variables().Count(), 1);
  EXPECT_EQ(doc.d.Variables().Item(1).Name, "b");
  // Elements without a function or a name go silently, unlike a function that does not compile,
  // which is reported.
  EXPECT_TRUE(doc.Told.empty());
}

// Every graph carries its own number in the function and in Max, so the checks notice a graph that
// was skipped, swapped or given its neighbour's values. The 33rd is left out without a message.
TEST(DocumentFileRead, ThirtyThreeGraphsLoadTheFirstThirtyTwo) {
  std::string text;
  for (int i = 1; i <= 33; ++i) {
    text += GraphElement("x+" + std::to_string(i), "\t<Max>" + std::to_string(i) + "</Max>\r\n");
  }
  NewDocument doc;
  ASSERT_TRUE(doc.Read(text).Loaded());
  ASSERT_EQ(doc.d.Graphs().Count(), 32);
  for (int i = 1; i <= 32; ++i) {
    EXPECT_EQ(doc.d.Graphs().Item(i).Expression.Expression, "x+" + std::to_string(i));
    EXPECT_EQ(doc.d.Graphs().Item(i).Max, FixedDecimal::FromLong(i));
    EXPECT_GT(doc.d.Graphs().Item(i).ValuesCount, 0);
  }
  EXPECT_TRUE(doc.Told.empty());
}

// The limit of 32 counts the graphs that are kept, not the elements in the file: 31 good ones, one
// without a function and one more make 33 elements and exactly 32 graphs.
TEST(DocumentFileRead, ThirtySecondGraphWithoutFunctionIsDroppedAndTheNextTakesItsPlace) {
  std::string text;
  for (int i = 1; i <= 31; ++i) text += GraphElement("x");
  text += "<Graph><Max>5</Max></Graph>" + GraphElement("x*2");
  NewDocument doc;
  ASSERT_TRUE(doc.Read(text).Loaded());
  ASSERT_EQ(doc.d.Graphs().Count(), 32);
  EXPECT_EQ(doc.d.Graphs().Item(32).Expression.Expression, "x*2");
}

// The removal closes the gap, so x^2 moves from position 2 to 1 and asking for the values at
// position 2 gives null. The default range from -10 to 10 in steps of 0.05 makes its 401 samples.
TEST(DocumentFileRead, GraphThatDoesNotCompileIsRemovedAndTheRestLoads) {
  NewDocument doc;
  const FileOpenResult r = doc.Read(GraphElement("sin(y)") + GraphElement("x^2"));
  EXPECT_TRUE(r.Loaded());
  EXPECT_EQ(r.GraphsRemoved, 1);
  EXPECT_EQ(doc.ToldTexts(), std::vector<std::string>{"Unknown identifier: y"});
  ASSERT_EQ(doc.d.Graphs().Count(), 1);
  EXPECT_EQ(doc.d.Graphs().Item(1).Expression.Expression, "x^2");
  EXPECT_EQ(doc.d.Graphs().Item(1).ValuesCount, 401);
  ASSERT_NE(doc.d.GraphValues(1), nullptr);
  EXPECT_EQ(doc.d.GraphValues(2), nullptr);
}

// One bad element with the failure it must cause: 13 for a text that is no valid number or colour,
// 6 for a number that is too large. Name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct FailureCase {
  const char* Name;
  std::string Text;
  int Number;
};

// GoogleTest finds this overload through the type's namespace and uses it to show the parameter;
// without it the report would print the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.Name; }

class DocumentFileFailure : public ::testing::TestWithParam<FailureCase> {};

// Reading stops at the bad value; what came before stays; nothing is compiled.
TEST_P(DocumentFileFailure, StopsWithTheFailureAndKeepsWhatWasRead) {
  NewDocument doc;
  // The bad element stands between a colour and a graph that have to survive and a variable that
  // must not be reached.
  const std::string text = "<BackgroundColor>#00FF00</BackgroundColor>" + GraphElement("x") +
                           GetParam().Text + "<Variable><Name>late</Name></Variable>";
  const FileOpenResult r = doc.Read(text);
  // Read stays true for a bad value: the structure was sound. Only an error in the structure makes
  // it false, and Loaded is false in both cases.
  EXPECT_TRUE(r.Read);
  ASSERT_TRUE(r.Failure.has_value());
  EXPECT_EQ(r.Failure->Number, GetParam().Number);
  EXPECT_FALSE(r.Loaded());
  EXPECT_TRUE(doc.Told.empty());
  EXPECT_EQ(doc.d.BackgroundColor(), 0x00FF00);
  // At least one and not exactly one: in some cases the bad value sits inside a second graph, and
  // the test leaves open whether that one counts.
  ASSERT_GE(doc.d.Graphs().Count(), 1);
  EXPECT_EQ(doc.d.Graphs().Item(1).ValuesCount, 0);  // not sampled
  EXPECT_FALSE(doc.d.Variables().IsDefined("late"));
  EXPECT_FALSE(doc.d.ResizeEnabled());
}

// The last cases sit at the edge of the number types. 143165577 × 15 = 2147483655 no longer fits
// 32 bits, while 143165576 × 15 = 2147483640 does and is read in the next test. 99999999999999999
// counted in ten-thousandths is about 10^21, too much for 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Values, DocumentFileFailure,
    ::testing::Values(
        FailureCase{"MinWithExponent", "<Graph><Min>1e3</Min></Graph>", 13},
        FailureCase{"MinEndingInPoint", "<Graph><Min>5.</Min></Graph>", 13},
        FailureCase{"MaxWithBlank", "<Graph><Max> 5</Max></Graph>", 13},
        FailureCase{"ColourTooShort", "<Graph><Color>#FF</Color></Graph>", 13},
        FailureCase{"EmptyMaxGap", "<Graph><MaxGap></MaxGap></Graph>", 13},
        FailureCase{"VariableValue", "<Variable><Value>abc</Value></Variable>", 13},
        FailureCase{"LongOverflow", "<Axes><Width>2147483648</Width></Axes>", 6},
        FailureCase{"FixedOverflow", "<Graph><Max>99999999999999999</Max></Graph>", 6},
        FailureCase{"ScalingTimesFifteenOverflows",
                    "<DocumentScaling>143165577</DocumentScaling>", 6},
        FailureCase{"OriginTimesFifteenOverflows", "<OriginX>-143165577</OriginX>", 6}),
    [](const auto& info) { return std::string(info.param.Name); });

// The range runs from 1 to 150000 twips per unit. DocumentScaling counts pixels and is multiplied
// by 15, so 10000 reaches the upper end exactly and 9999 gives 149985. ExactScale is taken in
// twips, without the factor, and wins over the DocumentScaling before it: 40 alone would give 600,
// but 611 stands. Alone, a DocumentScaling of 0 gives 15 instead of 1.
TEST(DocumentFileRead, ScalesAreKeptWithinTheFreeRange) {
  struct Case {
    const char* text;
    int32_t scale;
  } cases[] = {
      {"<DocumentScaling>143165576</DocumentScaling>", 150000},  // the largest that fits 32 bits
      {"<DocumentScaling>10000</DocumentScaling>", 150000},
      {"<DocumentScaling>10001</DocumentScaling>", 150000},
      {"<DocumentScaling>9999</DocumentScaling>", 149985},
      {"<DocumentScaling>40</DocumentScaling><ExactScale>611</ExactScale>", 611},
      {"<DocumentScaling>0</DocumentScaling><ExactScale>1</ExactScale>", 1},
      {"<DocumentScaling>0</DocumentScaling><ExactScale>0</ExactScale>", 1},
      {"<DocumentScaling>0</DocumentScaling><ExactScale>-7</ExactScale>", 1},
      {"<ExactScale>2147483647</ExactScale>", 150000},
  };
  for (const Case& c : cases) {
    NewDocument doc;
    ASSERT_TRUE(doc.Read(c.text).Loaded()) << c.text;
    EXPECT_EQ(doc.d.Scale(), c.scale) << c.text;
  }
}

// Below one pixel per unit DocumentScaling holds 0: those scales are written
// whole beside it and read back exactly; every other saves as before.
TEST(DocumentFileWrite, AScaleBelowAPixelPerUnitIsWrittenWholeAndReadBack) {
  // Each of these divided by 15 is cut to 0, which read back alone would give 15.
  for (int32_t scale : {1, 7, 14}) {
    NewDocument doc;
    doc.d.SetView(scale, 100, 200);
    const std::string text = Write(doc.d);
    EXPECT_NE(text.find("<ExactScale>" + std::to_string(scale) + "</ExactScale>"), std::string::npos) << scale;
    NewDocument back;
    ASSERT_TRUE(back.Read(text).Loaded());
    EXPECT_EQ(back.d.Scale(), scale);
  }
  // From 15 up the whole pixels are considered enough, even where they lose something: 16 is
  // written as 1 pixel and comes back as 15. The element's absence keeps such files as they were.
  for (int32_t scale : {15, 16, 600, 611, 850, 149999, 150000}) {
    NewDocument doc;
    doc.d.SetView(scale, 100, 200);
    EXPECT_EQ(Write(doc.d).find("ExactScale"), std::string::npos) << scale;
  }
}

// A tag left open is a fault in the structure, not in a value: Read is false and the message
// arrives as a structural error, with the tag's name in lower case. The caption is set all the
// same.
TEST(DocumentFileRead, StructuralErrorAsksTheWindowToClose) {
  NewDocument doc;
  const FileOpenResult r = doc.Read(GraphElement("x") + "<Graph><Min>1");
  EXPECT_FALSE(r.Read);
  EXPECT_FALSE(r.Loaded());
  EXPECT_EQ(doc.ToldTexts(), std::vector<std::string>{"The 'min' tag was not closed."});
  EXPECT_EQ(r.Caption, "Sine wave");
}

TEST(DocumentFileRead, SampleLimitLeavesHugeGraphsUnsampled) {
  NewDocument doc;
  const FileOpenResult r = doc.Read(
      GraphElement("x", "<Min>-1000</Min><Max>1000</Max><Precision>0.0001</Precision>") +
      GraphElement("x"));
  // The first document uses the default limit, which lets 2000 / 0.0001 + 1 = 20,000,001 samples
  // through, as the last line checks. The second has a limit of 100000 and must still sample the
  // small graph behind the large one.
  ASSERT_TRUE(r.Loaded());
  NewDocument capped;
  ASSERT_TRUE(capped
                  .Read(GraphElement("x", "<Min>-1000</Min><Max>1000</Max><Precision>0.0001</Precision>") +
                            GraphElement("x"),
                        WithSampleLimit(100000))
                  .Loaded());
  EXPECT_EQ(capped.d.Graphs().Item(1).ValuesCount, 0);
  EXPECT_EQ(capped.d.Graphs().Item(2).ValuesCount, 401);
  EXPECT_EQ(doc.d.Graphs().Item(1).ValuesCount, 20000001);
}

// Samples are counted for the document as a whole: the graphs are sampled in
// order, and one that would take the total past the limit is compiled, left
// without a store and named; a smaller one after it may still fit.
TEST(DocumentFileRead, SampleLimitCountsTheWholeDocumentAndNamesTheGraphsOverIt) {
  // The large graph stands in the middle so that both sides of the rule are seen: what came before
  // it keeps its samples, and what follows is measured against the total without it.
  const std::string file =
      GraphElement("x") +  // 401 samples
      GraphElement("x^2", "\t<Description>big</Description>\r\n<Min>-1000</Min><Max>1000</Max>"
                          "<Precision>0.0001</Precision>") +  // 20,000,001
      GraphElement("x^3");                                    // 401
  struct Case {
    int64_t Limit;
    std::vector<int32_t> Unsampled;  // positions of the graphs left out
  };
  // With a limit of 802 the two small graphs fit exactly, 401 + 401. With 801 the third would pass
  // the limit by one and is left out as well, and with 400 not even the first fits.
  for (const Case& c : {Case{1000, {2}}, Case{802, {2}}, Case{801, {2, 3}}, Case{400, {1, 2, 3}}}) {
    SCOPED_TRACE("limit " + std::to_string(c.Limit));
    NewDocument doc;
    FileOpenOptions options;
    options.SampleLimit = c.Limit;
    const FileOpenResult r = doc.Read(file, options);
    ASSERT_TRUE(r.Loaded());
    ASSERT_EQ(doc.d.Graphs().Count(), 3);  // compiled, none removed
    // Counts what the whole document would need, whatever the limit leaves out, so the figure is
    // the same in each case.
    EXPECT_EQ(r.SamplesWanted, 401 + 20000001 + 401);
    std::vector<int32_t> unsampled;
    for (const GraphOverSampleLimit& g : r.OverSampleLimit) {
      unsampled.push_back(g.Index);
      EXPECT_EQ(doc.d.Graphs().Item(g.Index).ValuesCount, 0);
    }
    EXPECT_EQ(unsampled, c.Unsampled);
    // Guards the loop below, which would check nothing at all if the list were empty.
    ASSERT_FALSE(r.OverSampleLimit.empty());
    for (const GraphOverSampleLimit& g : r.OverSampleLimit) {
      if (g.Index != 2) continue;
      EXPECT_EQ(g.Name, "x^2 [big]");
      EXPECT_EQ(g.Samples, 20000001);
    }
    EXPECT_EQ(doc.d.SamplingCount(), 3 - static_cast<int64_t>(c.Unsampled.size()));
  }
}

// A reader that only writes the document back compiles the graphs (one that
// does not compile goes, with its message) and samples none of them.
TEST(DocumentFileRead, WithoutSamplingGraphsAreCompiledButNeverSampled) {
  NewDocument doc;
  FileOpenOptions options;
  // The large graph would take 200,000,001 samples, so the test would be very slow if this switch
  // were ignored.
  options.SampleGraphs = false;
  const FileOpenResult r = doc.Read(
      GraphElement("x", "<Min>-10000</Min><Max>10000</Max><Precision>0.0001</Precision>") +
          GraphElement("sin(") + GraphElement("2*x"),
      options);
  ASSERT_TRUE(r.Loaded());
  EXPECT_EQ(r.GraphsRemoved, 1);
  EXPECT_EQ(doc.Told.size(), 1u);  // Build's, for sin(
  ASSERT_EQ(doc.d.Graphs().Count(), 2);
  EXPECT_EQ(doc.d.SamplingCount(), 0);
  EXPECT_EQ(doc.d.Graphs().Item(1).ValuesCount, 0);
  // The samples are still counted from range and step, although none is taken: 20000 / 0.0001 + 1
  // for the first graph and 401 for 2*x. The removed graph adds nothing.
  EXPECT_EQ(r.SamplesWanted, 200000001 + 401);
  int32_t status = 0;
  // Position 2 is 2*x, as sin( has gone. Evaluating it shows that the function was compiled, which
  // the sample count of 0 cannot tell.
  EXPECT_EQ(doc.d.Graphs().Item(2).Expression.EvalFn(FixedDecimal::FromLong(3), status),
            FixedDecimal::FromLong(6));  // compiled
}

// --- a file cut short ---

// Every cut of the example file: one in the middle of an element is a
// structural error or a warning; the document loads silently only when the cut
// falls after the end tag of a top-level element (a shorter file the same up
// to there looks exactly so), and whole after the last one.
TEST(DocumentFileTruncated, EveryCutOfTheExampleFileIsRefusedOrWarnedUnlessItEndsAnElement) {
  const std::string bytes = ExampleBytes();
  // The position just behind the last end tag. From there on a cut loses only part of the final
  // line break.
  const size_t lastEndTag = bytes.rfind('>') + 1;
  const std::vector<std::string> topLevelEnds = {
      "</DocumentScaling>", "</OriginX>", "</OriginY>", "</BackgroundColor>", "</Axes>",
      "</Grid>",            "</Values>",  "</Graph>",   "</Variable>"};
  int refused = 0, warned = 0, silent = 0;
  // Starts at 1 and stops before the full length, so neither the empty file nor the whole one is
  // tried. That makes one result fewer than there are bytes, which the sum after the loop checks.
  for (size_t n = 1; n < bytes.size(); ++n) {
    SCOPED_TRACE("cut after " + std::to_string(n) + " bytes: ..." +
                 bytes.substr(n >= 20 ? n - 20 : 0, std::min<size_t>(n, 20)));
    NewDocument doc;
    const std::string cut = bytes.substr(0, n);
    const FileOpenResult r = doc.Read(cut);
    if (!r.Read) {
      ++refused;
      ASSERT_FALSE(doc.Told.empty());
      EXPECT_NE(doc.Told[0].Text.find("' tag was not closed."), std::string::npos);
      continue;
    }
    if (r.Truncated) {
      ++warned;
      EXPECT_LT(n, lastEndTag);
      continue;
    }
    ++silent;
    // A silent cut may also fall inside or after the line break that follows an element, so CR and
    // LF are taken off before the end is compared with the list.
    const std::string trimmed = cut.substr(0, cut.find_last_not_of("\r\n") + 1);
    EXPECT_TRUE(std::any_of(topLevelEnds.begin(), topLevelEnds.end(), [&](const std::string& end) {
      return trimmed.size() >= end.size() && trimmed.compare(trimmed.size() - end.size(), end.size(), end) == 0;
    })) << "loaded without a warning";
    EXPECT_TRUE(r.Loaded());
    if (n >= lastEndTag) ExpectExampleDocument(doc.d);
  }
  EXPECT_EQ(refused + warned + silent, static_cast<int>(bytes.size()) - 1);
  // Without this the test could pass with the truncation warning never given, as long as each cut
  // inside an element were refused.
  EXPECT_GT(warned, 0);
}

// The cut the issue met: inside the last variable, before its value. What was
// read loads (a = 0, the graph sampled with it), and the result says the file
// ended early.
TEST(DocumentFileTruncated, ACutInsideTheLastVariableLoadsWhatWasReadAndSaysSo) {
  const std::string bytes = ExampleBytes();
  NewDocument doc;
  // The search includes the closing bracket, so it does not stop at the earlier <Values> element
  // but finds the value of the variable a. The name before it has been read by then, which is why
  // the variable exists.
  const FileOpenResult r = doc.Read(bytes.substr(0, bytes.find("<Value>")));
  EXPECT_TRUE(r.Loaded());
  EXPECT_TRUE(r.Truncated);
  EXPECT_TRUE(doc.Told.empty()) << "the window shows the warning, the loader does not";
  ASSERT_EQ(doc.d.Variables().Count(), 1);
  EXPECT_EQ(doc.d.Variables().Item(1).Value, FixedDecimal{});
  // The graph is complete and compiles with a = 0, so it gets its full 141 samples; only its
  // height is wrong, and that is why the warning is needed.
  EXPECT_EQ(doc.d.Graphs().Item(1).ValuesCount, 141);
  EXPECT_EQ(TruncationWarning("/data/plots/Sine wave.cvx"),
            "The file /data/plots/Sine wave.cvx ended before its last tag closed: it may have been "
            "cut short, and what stood after the end is missing. Check the document before you "
            "save it.");
}

// --- the longest value ---

// A value may be 64 KiB long: what follows its end tag (the line break and
// the TAB of the next line) does not count toward it.
TEST(DocumentFileRead, ValueOfUpTo64KiBLoadsAndOneByteMoreIsRefused) {
  // Two lengths below the limit of 64 × 1024 = 65536, the limit itself and one above. The lengths
  // just below it would be refused if the line break and the TAB after the end tag were counted.
  for (const size_t length : {size_t{65534}, size_t{65535}, size_t{65536}, size_t{65537}}) {
    SCOPED_TRACE(length);
    DocumentModel written;
    GraphProperties g = DocumentModel::NewGraphProperties();
    g.Function = "x";
    g.Description = std::string(length, 'd');
    written.AppendGraph(g);
    NewDocument doc;
    // Writing has no such limit: the text of 65537 characters is written and only refused when it
    // is read.
    const FileOpenResult r = doc.Read(Write(written));
    if (length <= 65536) {
      ASSERT_TRUE(r.Loaded());
      EXPECT_TRUE(doc.Told.empty());
      ASSERT_EQ(doc.d.Graphs().Count(), 1);
      EXPECT_EQ(doc.d.Graphs().Item(1).Description.size(), length);
    } else {
      // Too long a text is treated as an error in the structure, with Read false, and not as a bad
      // value.
      EXPECT_FALSE(r.Read);
      EXPECT_EQ(doc.ToldTexts(),
                std::vector<std::string>{"A text in the file is longer than 65536 characters."});
    }
  }
}

// --- texts the file cannot keep ---

TEST(DocumentFileWrite, TextWithAngleBracketIsRefusedBeforeAnythingIsWritten) {
  // Two graphs of x and a variable a, one text spoilt before they are built.
  struct Content {
    // Holds the texts outside a document so that each case can spoil one of them before anything
    // is built; the other two stay valid, and the message can only mean the spoilt one.
    GraphProperties Graphs[2];
    std::string Variable = "a";
  };
  struct Case {
    const char* Where;
    void (*Spoil)(Content&);
  };
  const Case cases[] = {
      {"function of graph 2", [](Content& c) { c.Graphs[1].Function = "x<1"; }},
      {"description of graph 1", [](Content& c) { c.Graphs[0].Description = "a > b"; }},
      {"name of variable 1", [](Content& c) { c.Variable = "<a"; }},
  };
  for (const Case& c : cases) {
    Content content;
    for (GraphProperties& g : content.Graphs) {
      g = DocumentModel::NewGraphProperties();
      g.Function = "x";
    }
    // Has to come before the graphs and the variable are appended, since the document takes its
    // texts from here.
    c.Spoil(content);
    DocumentModel d;
    d.SetDocumentDefaults(4680, 3195);
    for (const GraphProperties& g : content.Graphs) d.AppendGraph(g);
    d.AppendVariable(content.Variable, FixedDecimal{});
    // Raised so that the check after the refusal means something: a failed save must leave the
    // document marked as changed, or the user could close it and lose the work.
    d.SetFileChanged(true);
    std::ostringstream out;
    try {
      FileSave(d, out);
      ADD_FAILURE() << c.Where << " was written";
    } catch (const RuntimeFailure& f) {
      // The message has to say where the text stands, with the position counted from 1, and which
      // characters are the trouble, so that the user can find it.
      EXPECT_NE(f.Description().find(c.Where), std::string::npos) << f.Description();
      EXPECT_NE(f.Description().find("< and >"), std::string::npos) << f.Description();
    }
    EXPECT_TRUE(out.str().empty()) << c.Where;
    EXPECT_TRUE(d.FileChanged());
    EXPECT_FALSE(d.FileSaved());
  }
}

TEST(DocumentFileWrite, StreamThatFailsIsADeviceErrorAndTheDocumentStaysChanged) {
  DocumentModel d;
  d.SetFileChanged(true);
  std::ostringstream out;
  // The stream is broken before the save begins. An ostream does not throw by default, it only
  // ignores what is written, so FileSave has to look at its state to notice the failure.
  out.setstate(std::ios::badbit);
  try {
    FileSave(d, out);
    ADD_FAILURE() << "no failure";
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.Number, 57);
  }
  EXPECT_TRUE(d.FileChanged());
  EXPECT_FALSE(d.FileSaved());
}

// --- saving through a writer ---

// Keeps what it is asked to write; fails on request as a full disk would.
class RecordingWriter final : public SafeFileWriter {
 public:
  // The attempt is counted before it can fail, so Calls includes failed ones, while Path and Bytes
  // change only on success. The bytes are copied because a string_view does not own them and need
  // not outlive the call.
  void Replace(const std::string& path, std::string_view bytes) override {
    ++Calls;
    if (Fail) throw RuntimeFailure(61, "Disk full");
    Path = path;
    Bytes = std::string(bytes);
  }
  int Calls = 0;
  bool Fail = false;
  std::string Path;
  std::string Bytes;
};

TEST(SaveDocumentFile, HandsTheWholeFileAndThePathBytesToTheWriter) {
  NewDocument doc;
  ASSERT_TRUE(doc.Read(ExampleBytes()).Loaded());
  doc.d.SetFileChanged(true);
  RecordingWriter writer;
  // The literal is split after each accented letter because a hexadecimal escape takes in all the
  // digits that follow: the a of "éa" and the b of "Übung" would otherwise become part of the
  // number.
  const std::string path = "/home/l\xC3\xA9""a/Plots/\xC3\x9C""bung.cvx";  // UTF-8, passed as it stands
  SaveDocumentFile(doc.d, path, writer);
  EXPECT_EQ(writer.Path, path);
  EXPECT_EQ(writer.Bytes, ExampleBytes());
  EXPECT_TRUE(doc.d.FileSaved());
  EXPECT_FALSE(doc.d.FileChanged());
}

TEST(SaveDocumentFile, DocumentIsMarkedSavedOnlyWhenTheWriterSucceeds) {
  DocumentModel d;
  GraphProperties x = DocumentModel::NewGraphProperties();
  x.Function = "x";
  d.AppendGraph(x);
  d.SetFileChanged(true);
  RecordingWriter writer;
  writer.Fail = true;
  try {
    SaveDocumentFile(d, "/tmp/Plot.cvx", writer);
    ADD_FAILURE() << "no failure";
  } catch (const RuntimeFailure& f) {
    // The writer's own failure reaches the caller with its number unchanged, and the flags checked
    // next show that the document was not marked as saved.
    EXPECT_EQ(f.Number, 61);
  }
  EXPECT_TRUE(d.FileChanged());
  EXPECT_FALSE(d.FileSaved());

  // A text the file cannot keep never reaches the writer.
  writer.Fail = false;
  // The model accepts the bracket without complaint; it is the saving that refuses it.
  x.Description = "a<b";
  ASSERT_TRUE(d.ChangeGraph(1, x));
  EXPECT_THROW(SaveDocumentFile(d, "/tmp/Plot.cvx", writer), RuntimeFailure);
  // Still the one call of the failed attempt above: the second save stopped before it reached the
  // writer.
  EXPECT_EQ(writer.Calls, 1);
  EXPECT_TRUE(d.FileChanged());
}

// --- files no document is ---

// Endless input that cannot tell its size: a pipe, a device.
class EndlessBuffer final : public std::streambuf {
 public:
  // Hands out the same block of zeros again and again and never reports the end. Seeking is not
  // overridden, and the base class answers it with a failure, so a reader cannot learn the size
  // and has to count while it reads.
  int_type underflow() override {
    setg(block_, block_, block_ + sizeof block_);
    return traits_type::to_int_type(block_[0]);
  }

 private:
  char block_[4096] = {};
};

TEST(DocumentFileSize, InputOverTheLimitIsRefusedBeforeItIsRead) {
  // A stream that knows its size is refused before a byte is read...
  {
    NewDocument doc;
    // One byte over the limit, all blanks. They would hold no element to complain about, so the
    // failure can only come from the size.
    const FileOpenResult r = doc.Read(std::string(MaxDocumentFileBytes + 1, ' '));
    ASSERT_TRUE(r.Failure.has_value());
    EXPECT_EQ(r.Failure->Description(),
              "The file is too large to be a Curvix document: a document takes at most 16 MB.");
    EXPECT_FALSE(r.Loaded());
    EXPECT_FALSE(doc.d.ResizeEnabled());
    EXPECT_TRUE(doc.Told.empty());
  }
  // ...one that cannot, once the limit has passed: no hang, no exhausted memory.
  {
    EndlessBuffer endless;
    std::istream in(&endless);
    DocumentModel d;
    // The path is only a name here too; the bytes come from the stream above and no device is
    // opened.
    const FileOpenResult r = FileOpen(d, "/dev/zero.cvx", in);
    ASSERT_TRUE(r.Failure.has_value());
    EXPECT_NE(r.Failure->Description().find("too large to be a Curvix document"), std::string::npos);
  }
  // A file of exactly the limit is read.
  std::string largest;
  // Real elements up to the limit, with blanks filling the remainder to hit it exactly. The
  // repeated Axes element is allowed, and the width of 2 differs from the default of 1, so the
  // last check shows that the content was really read.
  const std::string element = "<Axes><Width>2</Width></Axes>\r\n";
  while (largest.size() + element.size() <= MaxDocumentFileBytes) largest += element;
  largest.append(MaxDocumentFileBytes - largest.size(), ' ');
  NewDocument doc;
  EXPECT_TRUE(doc.Read(largest).Loaded());
  EXPECT_EQ(doc.d.AxesWidth(), 2);
}

TEST(DocumentFileSize, CheckRefusesALargeFileWithoutReadingIt) {
  const fs::path folder = fs::temp_directory_path() / "curvix_size_check";
  // Clears what an aborted run may have left, so that the test starts from an empty folder.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path big = folder / "big.cvx";
  { std::ofstream(big) << "x"; }
  // The shift needs the 64-bit type: 6 × 2^30 is 6,442,450,944, more than a 32-bit integer holds.
  fs::resize_file(big, uint64_t{6} << 30);  // 6 GB, sparse: nothing is written
  try {
    CheckDocumentFileSize(big.string());
    ADD_FAILURE() << "no failure";
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.Description(),
              "The file is too large to be a Curvix document: a document takes at most 16 MB.");
    // The failure carries the path as well, so a caller can say which file it was about.
    EXPECT_EQ(f.Path, big.string());
  }
  // The limit itself is still allowed, the same edge as for reading; one more byte would be
  // refused.
  fs::resize_file(big, MaxDocumentFileBytes);
  EXPECT_NO_THROW(CheckDocumentFileSize(big.string()));
  EXPECT_NO_THROW(CheckDocumentFileSize((folder / "missing.cvx").string()));  // opening reports it
  fs::remove_all(folder);
}

// --- values no dialog allows ---

struct ClampCase {
  // Field reads back the one value the text sets. It returns 64 bits so that widths, styles and
  // the raw numbers behind the range and the step can share one table.
  const char* Name;
  std::string Text;
  std::function<int64_t(const DocumentModel&)> Field;
  int64_t Expected;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.Name; }

class DocumentFileClamp : public ::testing::TestWithParam<ClampCase> {};

const clsGraph& Graph1(const DocumentModel& d) { return d.Graphs().Item(1); }

// A value outside the range its dialog keeps is read as the nearest allowed
// one: sizes, widths, styles, the range, the step and the gap cost without
// bound otherwise (a point of size 2147483647 takes that many squared dots).
TEST_P(DocumentFileClamp, ReadsTheNearestAllowedValue) {
  NewDocument doc;
  ASSERT_TRUE(doc.Read(GetParam().Text).Loaded());
  EXPECT_EQ(GetParam().Field(doc.d), GetParam().Expected);
  // The correction is silent: the user gets no notice that a value was changed on reading.
  EXPECT_TRUE(doc.Told.empty());
}

// Wraps one child in a graph with the constant function 1, since a graph without a function would
// be dropped and leave nothing to check. The inner lambda captures field by value because it runs
// long after this call has returned.
ClampCase GraphCase(const char* name, const char* child, std::function<int64_t(const clsGraph&)> field,
                    int64_t expected) {
  return ClampCase{name, GraphElement("1", std::string("\t") + child + "\r\n"),
                   [field](const DocumentModel& d) { return field(Graph1(d)); }, expected};
}

// Range and step are compared as raw numbers, in ten-thousandths: a step of 0 or less becomes 1,
// which is 0.0001, and one above 1 becomes FixedDecimal::Scale, which is 1. The cases named Stays
// sit on the edge and must not move. A scaling below one pixel becomes one, that is 15 twips.
INSTANTIATE_TEST_SUITE_P(
    Fields, DocumentFileClamp,
    ::testing::Values(
        GraphCase("PointsSizeHuge", "<PointsSize>2147483647</PointsSize>",
                  [](const clsGraph& g) { return g.PointsSize; }, 6),
        GraphCase("PointsSizeZero", "<PointsSize>0</PointsSize>",
                  [](const clsGraph& g) { return g.PointsSize; }, 1),
        GraphCase("LinesWidthHuge", "<LinesWidth>99999</LinesWidth>",
                  [](const clsGraph& g) { return g.LinesWidth; }, 6),
        GraphCase("LinesWidthNegative", "<LinesWidth>-5</LinesWidth>",
                  [](const clsGraph& g) { return g.LinesWidth; }, 1),
        GraphCase("MaxGapZero", "<MaxGap>0</MaxGap>", [](const clsGraph& g) { return g.MaxGap; }, 1),
        GraphCase("MaxGapHuge", "<MaxGap>2147483647</MaxGap>", [](const clsGraph& g) { return g.MaxGap; }, 500),
        GraphCase("MinFarLeft", "<Min>-99999999</Min>", [](const clsGraph& g) { return g.Min.Raw(); },
                  -10000 * FixedDecimal::Scale),
        GraphCase("MaxFarRight", "<Max>100000000000</Max>", [](const clsGraph& g) { return g.Max.Raw(); },
                  10000 * FixedDecimal::Scale),
        GraphCase("MinAtTheEdgeStays", "<Min>-10000</Min>", [](const clsGraph& g) { return g.Min.Raw(); },
                  -10000 * FixedDecimal::Scale),
        GraphCase("PrecisionZero", "<Precision>0</Precision>",
                  [](const clsGraph& g) { return g.Precision.Raw(); }, 1),
        GraphCase("PrecisionNegative", "<Precision>-3</Precision>",
                  [](const clsGraph& g) { return g.Precision.Raw(); }, 1),
        GraphCase("PrecisionAboveOne", "<Precision>7.5</Precision>",
                  [](const clsGraph& g) { return g.Precision.Raw(); }, FixedDecimal::Scale),
        GraphCase("FinestPrecisionStays", "<Precision>0.0001</Precision>",
                  [](const clsGraph& g) { return g.Precision.Raw(); }, 1),
        ClampCase{"AxesStyleHigh", "<Axes><Style>4</Style></Axes>",
                  [](const DocumentModel& d) { return d.AxesStyle(); }, 3},
        ClampCase{"GridStyleNegative", "<Grid><Style>-1</Style></Grid>",
                  [](const DocumentModel& d) { return d.GridStyle(); }, 0},
        ClampCase{"AxesWidthHuge", "<Axes><Width>2147483647</Width></Axes>",
                  [](const DocumentModel& d) { return d.AxesWidth(); }, 6},
        ClampCase{"GridWidthZero", "<Grid><Width>0</Width></Grid>",
                  [](const DocumentModel& d) { return d.GridWidth(); }, 1},
        ClampCase{"ScalingZero", "<DocumentScaling>0</DocumentScaling>",
                  [](const DocumentModel& d) { return d.Scale(); }, 15},
        ClampCase{"ScalingNegative", "<DocumentScaling>-40</DocumentScaling>",
                  [](const DocumentModel& d) { return d.Scale(); }, 15},
        ClampCase{"ScalingOneStays", "<DocumentScaling>1</DocumentScaling>",
                  [](const DocumentModel& d) { return d.Scale(); }, 15}),
    [](const auto& info) { return std::string(info.param.Name); });

// The widest range at the finest step is what the dialog allows; a file asks
// for no more (before, [-10^14, 10^14] at a step of 0.0001 asked for 2·10^18).
TEST(DocumentFileClampRange, ExtremeRangeAndStepSampleAsTheDialogsWidest) {
  NewDocument doc;
  FileOpenOptions options;
  // Even the clamped range would take 20000 / 0.0001 + 1 = 200,000,001 samples, so the low limit
  // leaves the graph compiled but unsampled; its range and step can still be checked.
  options.SampleLimit = 100000;  // estimate only: nothing this large is sampled here
  ASSERT_TRUE(doc.Read(GraphElement("x", "<Min>-99999999999999</Min><Max>99999999999999</Max>"
                                         "<Precision>0</Precision>"),
                       options)
                  .Loaded());
  const clsGraph& g = doc.d.Graphs().Item(1);
  EXPECT_EQ(FormatFixed(g.Min), "-10000");
  EXPECT_EQ(FormatFixed(g.Max), "10000");
  EXPECT_EQ(FormatFixed(g.Precision), "0.0001");
}

// --- sampling that does not finish ---

std::string LongGraph(const std::string& function) {
  // 200001 samples: long enough for the sampling to ask its progress.
  return GraphElement(function, "\t<Min>-10</Min>\r\n\t<Precision>0.0001</Precision>\r\n");
}

TEST(DocumentFileSampling, CancelledGraphStaysUnsampledWithAMessageAndTheRestLoads) {
  NewDocument doc;
  // Cancel on the progress dialog of the first graph only.
  int calls = 0;
  // False means cancel. The count runs over the whole document, so only the first call cancels,
  // and it falls into the first graph, whose 200,001 samples are enough for the progress to be
  // asked. A later call would let the sampling go on.
  doc.d.Progress = [&calls](int64_t, int64_t) { return ++calls > 1; };
  const FileOpenResult r =
      doc.Read(LongGraph("sin(x)") + "<Graph><Function>x</Function><Description>line \xE9t\xE9</Description></Graph>" +
               "<Variable><Name>a</Name><Value>2</Value></Variable>");
  EXPECT_TRUE(r.Loaded());
  // Cancelling is not a failure to compile: the graph keeps its place, its function and its step,
  // and the two counters tell the cases apart.
  EXPECT_EQ(r.GraphsRemoved, 0);
  EXPECT_EQ(r.GraphsNotSampled, 1);
  ASSERT_EQ(doc.Told.size(), 1u);
  EXPECT_EQ(doc.Told[0].Text,
            "The graph sin(x) was not sampled: it is kept in the document but not drawn. To sample it, "
            "press OK in its Properties.");
  EXPECT_EQ(doc.Told[0].Icon, MsgIcon::Exclamation);
  ASSERT_EQ(doc.d.Graphs().Count(), 2);
  const clsGraph& first = doc.d.Graphs().Item(1);
  EXPECT_EQ(first.Expression.Expression, "sin(x)");
  EXPECT_EQ(FormatFixed(first.Precision), "0.0001");
  EXPECT_EQ(first.ValuesCount, 0);
  EXPECT_FALSE(doc.d.GraphsSampled(1));
  EXPECT_FALSE(doc.d.GraphsWaitForMemory(1)) << "the user cancelled: not tried again by itself";
  // The mark in the list is what remains visible after the message is closed.
  EXPECT_EQ(doc.d.GraphsListName(1), "sin(x) [not sampled]");
  EXPECT_EQ(doc.d.Graphs().Item(2).ValuesCount, 401);
  EXPECT_TRUE(doc.d.GraphsSampled(2));
  EXPECT_EQ(doc.d.Variables().Count(), 1);
  EXPECT_TRUE(doc.d.ResizeEnabled());
}

TEST(DocumentFileSampling, MessageNamesTheGraphWithItsDescription) {
  NewDocument doc;
  doc.d.Progress = [](int64_t, int64_t) { return false; };
  const FileOpenResult r = doc.Read(
      GraphElement("x^2", "\t<Description>\xE9t\xE9</Description>\r\n\t<Min>-10</Min>\r\n"
                          "\t<Precision>0.0001</Precision>\r\n"));
  EXPECT_TRUE(r.Loaded());
  EXPECT_EQ(doc.d.Graphs().Count(), 1);
  // The file holds the description in one byte per letter, \xE9, while the message is UTF-8, where
  // the same letter takes the two bytes \xC3\xA9.
  EXPECT_EQ(doc.LastTold(),
            "The graph x^2 [\xC3\xA9t\xC3\xA9] was not sampled: it is kept in the document but not drawn. "
            "To sample it, press OK in its Properties.");
}

// A document whose graphs all differ in every value, as FileSave writes it.
std::string ThreeGraphDocument() {
  DocumentModel d;
  d.SetDocumentDefaults(4680, 3195);
  d.AppendVariable("a", ParseFixed("1.5"));
  const char* functions[] = {"x", "sin(x)*a", "x^2"};
  // Only the middle graph is large: 20000 / 0.05 + 1 = 400,001 samples against 6.25 / 0.25 + 1 =
  // 26 for the others. The remaining values change with i and stay inside the ranges the loader
  // keeps, so writing the document after reading it has to give the same bytes.
  for (int i = 0; i < 3; ++i) {
    GraphProperties g = DocumentModel::NewGraphProperties();
    g.Function = functions[i];
    g.Description = i == 1 ? "wide \xE9t\xE9" : "";
    g.Min = ParseFixed(i == 1 ? "-10000" : "-2.5");
    g.Max = ParseFixed(i == 1 ? "10000" : "3.75");
    g.Precision = ParseFixed(i == 1 ? "0.05" : "0.25");
    g.MaxGap = 120 + i;
    g.Color = 0x123456 + i;
    g.DrawLines = i != 1;
    g.DrawPoints = i == 1;
    g.LinesWidth = 2 + i;
    g.PointsSize = 4 - i;
    g.Visible = i != 2;
    d.AppendGraph(g);
  }
  return Write(d);
}

TEST(DocumentFileSampling, AGraphRefusedForMemoryIsSavedAsItWasRead) {
  const std::string original = ThreeGraphDocument();
  // The whole document fits: it saves as it was read.
  NewDocument fits;
  // The control run without a budget: it shows that the text survives reading and writing, so a
  // difference further down can only come from the graph that was refused.
  ASSERT_TRUE(fits.Read(original).Loaded());
  ASSERT_TRUE(fits.d.GraphsSampled(2));
  ASSERT_EQ(Write(fits.d), original);

  // Graph 2 (400,001 samples) does not fit; the small ones do.
  NewDocument doc;
  // The first refusal is answered with Retry, the second with Cancel. That makes two questions and
  // then the notice about the unsampled graph, the three entries checked below.
  doc.Answers = {MsgResult::Retry, MsgResult::Cancel};
  // 64 KiB in all. The 26 samples of each small graph fit, but 400,001 would not even at one byte
  // each.
  doc.d.SetSampleBudget(std::make_shared<SampleBudget>(uint64_t{64} << 10));
  const FileOpenResult r = doc.Read(original);
  ASSERT_TRUE(r.Loaded());
  EXPECT_EQ(r.GraphsNotSampled, 1);
  ASSERT_EQ(doc.Told.size(), 3u);
  EXPECT_EQ(doc.Told[0].Text, "Out of memory");
  EXPECT_EQ(doc.Told[1].Text, "Out of memory");
  EXPECT_EQ(doc.Told[2].Text.rfind("The graph sin(x)*a [wide \xC3\xA9t\xC3\xA9] was not sampled", 0), 0u)
      << doc.Told[2].Text;
  ASSERT_EQ(doc.d.Graphs().Count(), 3);
  EXPECT_TRUE(doc.d.GraphsSampled(1));
  EXPECT_FALSE(doc.d.GraphsSampled(2));
  // Refused for memory, the graph is marked as waiting for it; one that the user cancelled on the
  // progress dialog is not, as the test of the cancelled graph checks.
  EXPECT_TRUE(doc.d.GraphsWaitForMemory(2));
  EXPECT_TRUE(doc.d.GraphsSampled(3));
  // Saving uses the properties and not the samples, so a graph without any is written with its
  // full range and step.
  EXPECT_EQ(Write(doc.d), original);
}

TEST(DocumentFileSampling, LackOfMemoryIsTheOutOfMemoryFailure) {
  NewDocument doc;
  // Simulates memory running out in the middle of the sampling. The exception must not leave
  // FileOpen but come back as a failure in the result, unlike a refusal by the sample budget,
  // which asks the user and lets the document load.
  doc.d.Progress = [](int64_t, int64_t) -> bool { throw std::bad_alloc(); };
  const FileOpenResult r = doc.Read(GraphElement("x") + LongGraph("cos(x)"));
  ASSERT_TRUE(r.Failure.has_value());
  EXPECT_EQ(r.Failure->Number, ErrOutOfMemory);
  EXPECT_EQ(r.Failure->Description(), "Out of memory");
  EXPECT_TRUE(r.Read);
  EXPECT_FALSE(r.Loaded());
  // The first graph has too few samples to call Progress and is finished before the second one
  // fails.
  EXPECT_EQ(doc.d.Graphs().Item(1).ValuesCount, 401);  // what came before stays
}

// A slider's range is written inside its variable only when one was chosen,
// and read back; a range that is incomplete or that no slider can run over
// is left out, and a <Slider> anywhere else is not a variable's.
TEST(DocumentFileSlider, ARangeIsWrittenOnlyWhenChosenAndReadBack) {
  NewDocument doc;
  ASSERT_TRUE(doc.Read(ExampleBytes()).Loaded());
  EXPECT_EQ(Write(doc.d), ExampleBytes()) << "no range: the file as before";

  doc.d.AppendVariable("k", ParseFixed("2"));
  // Position 2, because the example already holds the variable a at 1.
  doc.d.SetVariableSlider(2, SliderRange{ParseFixed("-1.5"), ParseFixed("4"), ParseFixed("0.05")});
  const std::string text = Write(doc.d);
  // The slider stands after the value, with its own children one TAB deeper. The search covers the
  // whole variable, so a change in the order or the indentation shows here.
  EXPECT_NE(text.find("<Variable>\r\n\t<Name>k</Name>\r\n\t<Value>2</Value>\r\n\t<Slider>\r\n\t\t<Min>-1.5</Min>\r\n"
                      "\t\t<Max>4</Max>\r\n\t\t<Step>0.05</Step>\r\n\t</Slider>\r\n</Variable>\r\n"),
            std::string::npos)
      << text;
  NewDocument back;
  ASSERT_TRUE(back.Read(text).Loaded());
  ASSERT_EQ(back.d.Variables().Count(), 2);
  // The first variable must stay without a range: the slider belongs only to the variable it is
  // written in.
  EXPECT_FALSE(back.d.Variables().Item(1).Slider);
  ASSERT_TRUE(back.d.Variables().Item(2).Slider);
  EXPECT_EQ(back.d.Variables().Item(2).Slider->Step, ParseFixed("0.05"));
  EXPECT_EQ(Write(back.d), text);

  // A missing step, a range turned round, a step of 0, and 100 / 0.0001 = 1,000,000 steps, more
  // than a slider may have. In each case the numbers are well formed, so only the range is
  // dropped, while the variable stays and the document loads.
  struct Case {
    const char* name;
    std::string slider;
  } dropped[] = {
      {"NoStep", "<Slider><Min>0</Min><Max>1</Max></Slider>"},
      {"MaxBelowMin", "<Slider><Min>2</Min><Max>1</Max><Step>0.1</Step></Slider>"},
      {"StepZero", "<Slider><Min>0</Min><Max>1</Max><Step>0</Step></Slider>"},
      {"TooManySteps", "<Slider><Min>0</Min><Max>100</Max><Step>0.0001</Step></Slider>"},
  };
  for (const Case& c : dropped) {
    NewDocument d;
    ASSERT_TRUE(d.Read("<Variable><Name>a</Name><Value>1</Value>" + c.slider + "</Variable>").Loaded()) << c.name;
    ASSERT_EQ(d.d.Variables().Count(), 1) << c.name;
    EXPECT_FALSE(d.d.Variables().Item(1).Slider) << c.name;
  }
  // Inside a graph it is an unknown element; its Min does not reach the graph.
  NewDocument g;
  // The graph's own Min of -2 comes first. If the children of the unknown element were taken for
  // the graph's, the -7 behind it would replace it.
  ASSERT_TRUE(g.Read(GraphElement("x", "<Min>-2</Min><Slider><Min>-7</Min><Max>1</Max><Step>1</Step></Slider>")).Loaded());
  ASSERT_EQ(g.d.Graphs().Count(), 1);
  EXPECT_EQ(g.d.Graphs().Item(1).Min, ParseFixed("-2"));
  // A malformed number in it is a malformed number.
  NewDocument bad;
  // Unlike the unusable ranges above, a text that is no number stops the whole reading, even
  // though the range would have been incomplete anyway.
  EXPECT_FALSE(bad.Read("<Variable><Name>a</Name><Value>1</Value><Slider><Min>x</Min></Slider></Variable>").Loaded());
}

}  // namespace
}  // namespace curvix
