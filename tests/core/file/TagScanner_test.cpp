// The tag scanner: what reaches the loader, and the three structural errors.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "UserErrors.h"
#include "file/TagScanner.h"

namespace curvix {
namespace {

// Records every call as "<name" for a start tag and "/name=text" for an end tag.
class RecordingLoader final : public TagLoader {
 public:
  void LoadTag(const std::string& name, const std::string& text, bool isStart) override {
    if (!Calls.empty()) Calls += ' ';
    Calls += isStart ? "<" + name : "/" + name + "=" + text;
  }
  std::string Calls;
};

struct ScanCase {
  const char* Name;
  std::string Input;
  bool Result;
  std::string Calls;
  const char* Message;  // "" when none
  bool EndedInsideTag = false;  // read, but the input stopped before its last tag closed
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.Name; }

class ReadTagsTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ReadTagsTest, HandsTagsToTheLoaderAndReportsErrors) {
  const ScanCase& c = GetParam();
  RecordingLoader loader;
  TagState state;
  std::istringstream in(c.Input, std::ios::binary);
  const std::optional<UserError> error = ReadTags(in, state, loader);
  EXPECT_EQ(!error, c.Result);
  EXPECT_EQ(loader.Calls, c.Calls);
  EXPECT_EQ(state.EndedInsideTag, c.EndedInsideTag);
  EXPECT_EQ(testsupport::TextOf(error), c.Message);
  if (error) {
    const MessageRequest box = error->Request();
    EXPECT_EQ(box.Icon, MsgIcon::Critical);
    EXPECT_EQ(box.Buttons, MsgButtons::OKOnly);
    EXPECT_EQ(box.Title, "Curvix");
  }

  // The byte-span reader behaves the same.
  RecordingLoader loader2;
  TagState state2;
  const auto* bytes = reinterpret_cast<const unsigned char*>(c.Input.data());
  const std::optional<UserError> again = ReadTags(std::span(bytes, c.Input.size()), state2, loader2);
  EXPECT_EQ(!again, c.Result);
  EXPECT_EQ(loader2.Calls, loader.Calls);
  EXPECT_EQ(state2.EndedInsideTag, c.EndedInsideTag);
  EXPECT_EQ(testsupport::TextOf(again), testsupport::TextOf(error));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTagsTest,
    ::testing::Values(
        ScanCase{"EmptyFile", "", true, "", ""},
        ScanCase{"LeafKeepsItsTextAsItStands", "<Min> -2.5\t</Min>", true, "<min /min= -2.5\t", ""},
        ScanCase{"CapitalStartSmallEnd", "<GRAPH><Function>X</Function></graph>", true,
                 "<graph <function /function=X /graph=X", ""},
        ScanCase{"AttributesAreCutAtTheFirstBlank", "<Graph id=\"1\"\tx><Max>3</Max></Graph>", true,
                 "<graph <max /max=3 /graph=3", ""},
        ScanCase{"AttributeAfterTabOrNewline", "<a\tb></a><c\r\nd></c>", true, "<a /a= <c /c=", ""},
        ScanCase{"EndTagKeepsTrailingBlank", "<Graph></Graph >", false, "<graph",
                 "End tag 'graph ' does not match the start tag 'graph'."},
        ScanCase{"EmptyElementTagsTouchNothing",
                 "<Graph><Description /><Description/><Min>1</Min></Graph>", true,
                 "<graph <min /min=1 /graph=1", ""},
        ScanCase{"EmptyElementEmptiesTheText", "<a>xy<b/>z</a>", true, "<a /a=z", ""},
        ScanCase{"FourthOpenTag", "<a><b><c><d>", false, "<a <b <c",
                 "Internal error: Max tag stack depth"},
        ScanCase{"ThreeOpenTagsAreAllowed", "<a><b><c>v</c></b></a>", true,
                 "<a <b <c /c=v /b=v /a=v", ""},
        ScanCase{"EndsInsideMin", "<Graph><Min>1", false, "<graph <min",
                 "The 'min' tag was not closed."},
        // One element left open is no structural error, but the input was cut
        // short: the reader is told so; so it is when the input stops inside a tag.
        ScanCase{"EndsWithOneTagOpen", "<Graph><Min>1</Min>", true, "<graph <min /min=1", "", true},
        ScanCase{"EndsInsideTheLastEndTag", "<Variable><Value>2.5</Value></Varia", true,
                 "<variable <value /value=2.5", "", true},
        ScanCase{"EndsInsideAStartTagAtTopLevel", "<a>1</a>\r\n<Vari", true, "<a /a=1", "", true},
        ScanCase{"EndsInsideAnEmptyElementTag", "<a>1</a><Description /", true, "<a /a=1", "", true},
        // "<x/<>": an empty-element tag with a "<" in it; the nested flag
        // waits for a ">" that never comes.
        ScanCase{"EndsInsideANestedTag", "<a>1</a><x/<>", true, "<a /a=1", "", true},
        ScanCase{"EndsAfterTheLastEndTag", "<a>1</a>", true, "<a /a=1", ""},
        ScanCase{"EndsInTheLineBreakAfterTheLastEndTag", "<a>1</a>\r", true, "<a /a=1", ""},
        ScanCase{"EndTagWithNothingOpen", "</Graph>", false, "",
                 "End tag 'graph' does not match the start tag ''."},
        ScanCase{"EndTagAfterEverythingClosed", "<a></a></a>", false, "<a /a=",
                 "End tag 'a' does not match the start tag ''."},
        ScanCase{"GreaterThanInAValueOpensAnEmptyTag",
                 "<Graph><Description>a>b</Description></Graph>", false, "<graph <description <",
                 "End tag 'description' does not match the start tag ''."},
        // The second "<" sets the nested flag: the first ">" ends the tag "ab",
        // and "c" still goes to a tag name, ended by the next ">".
        ScanCase{"LessThanInsideATag", "<a<b>c>t</a<b>c>", false, "<ab <c",
                 "End tag 'ab' does not match the start tag 'c'."},
        ScanCase{"Latin1NamesAreLowerCased", "<\xC4pfel>1</\xE4pfel>", true,
                 "<\xE4pfel /\xE4pfel=1", ""},
        ScanCase{"MismatchNamesLowerCase", "<Axes></Grid>", false, "<axes",
                 "End tag 'grid' does not match the start tag 'axes'."},
        // The file's Latin-1 becomes the message box's UTF-8.
        ScanCase{"MessageShowsLatin1NamesAsUtf8", "<a><\xC4pfel></b>", false, "<a <\xE4pfel",
                 "End tag 'b' does not match the start tag '\xC3\xA4pfel'."},
        // Texts and tag names are kept up to 64 KiB; one more byte is no
        // document, and the buffer stops growing there.
        ScanCase{"LongestTextIsKept", "<a>" + std::string(MaxTagText, 'x') + "</a>", true,
                 "<a /a=" + std::string(MaxTagText, 'x'), ""},
        // The limit is the value's: the line break and TAB after its end tag
        // do not count toward it.
        ScanCase{"LongestValueFollowedByLineBreakAndTab",
                 "<a><b>" + std::string(MaxTagText, 'x') + "</b>\r\n\t<c>1</c>\r\n</a>", true,
                 "<a <b /b=" + std::string(MaxTagText, 'x') + " <c /c=1 /a=1\r\n", ""},
        ScanCase{"TextOverTheLimit", "<a>" + std::string(MaxTagText + 1, 'x') + "</a>", false, "<a",
                 "A text in the file is longer than 65536 characters."},
        ScanCase{"TextOverTheLimitOutsideAnyTag", std::string(MaxTagText + 1, '\n'), false, "",
                 "A text in the file is longer than 65536 characters."},
        ScanCase{"TagNameOverTheLimit", "<" + std::string(MaxTagText + 1, 'a') + ">", false, "",
                 "A tag name in the file is longer than 65536 characters."}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FindWhitespaceTest, FindsBlankTabCrLfFromStart) {
  EXPECT_EQ(FindWhitespace("graph id", 1), 6);
  EXPECT_EQ(FindWhitespace("a\tb", 1), 2);
  EXPECT_EQ(FindWhitespace("ab\r", 1), 3);
  EXPECT_EQ(FindWhitespace("ab\n", 3), 3);
  EXPECT_EQ(FindWhitespace("a b c", 3), 4);
  EXPECT_EQ(FindWhitespace("graph", 1), 0);
  EXPECT_EQ(FindWhitespace("", 1), 0);
  EXPECT_EQ(FindWhitespace("a b", 4), 0);
}

// A failure thrown by the loader ends the reading at once, without a message.
TEST(ReadTagsTest, LoaderFailurePassesThroughWithoutMessage) {
  struct Throwing final : TagLoader {
    void LoadTag(const std::string& name, const std::string&, bool isStart) override {
      if (!isStart && name == "min") throw std::runtime_error("bad");
      ++calls;
    }
    int calls = 0;
  } loader;
  TagState state;
  std::istringstream in("<Graph><Min>x</Min><Max>1</Max></Graph>");
  EXPECT_THROW(ReadTags(in, state, loader), std::runtime_error);
  EXPECT_EQ(loader.calls, 2);
  EXPECT_EQ(state.TagDepth, 2);
}

}  // namespace
}  // namespace curvix
