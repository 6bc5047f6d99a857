// Paths between the file system's bytes and the QStrings the windows pass
// around: any bytes come back exactly, two different names never meet, and
// what is shown reads as UTF-8 with U+FFFD for the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathText.h"

using namespace curvix;

namespace {

struct Bytes {
  const char* name;
  std::string path;
};

// Bytes that are not UTF-8 of every kind a strict decoder must refuse, and
// UTF-8 of every length, each inside a path.
const std::vector<Bytes> Paths = {
    {"ascii", "/home/ana/Plot 1.cvx"},
    {"two, three and four byte characters", "/d/Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80.cvx"},
    {"latin-1 bytes", "/d/lat\xE9\xFF.cvx"},
    {"a lone continuation byte", "/d/a\x80z"},
    {"an overlong slash", "/d/a\xC0\xAFz"},
    {"an overlong three-byte form", "/d/\xE0\x80\xAF"},
    {"a surrogate written as UTF-8", "/d/\xED\xA0\x80\xED\xB2\x80"},
    {"above U+10FFFF", "/d/\xF4\x90\x80\x80"},
    {"a sequence cut short at the end", "/d/\xE2\x82"},
    {"a sequence cut short by ASCII", "/d/\xF0\x9F" "a"},
    {"the bytes a kept byte stands for", "/d/\xED\xB3\xA9"},  // U+DCE9 as UTF-8
};

TEST(PathText, AnyBytesComeBackExactly) {
  for (const Bytes& p : Paths) EXPECT_EQ(FsPath(FromFsPath(p.path)), p.path) << p.name;
}

TEST(PathText, DifferentBytesGiveDifferentTexts) {
  for (const Bytes& a : Paths) {
    for (const Bytes& b : Paths) {
      if (a.path != b.path) {
        EXPECT_NE(FromFsPath(a.path), FromFsPath(b.path)) << a.name << " / " << b.name;
      }
    }
  }
  EXPECT_NE(FromFsPath("lat\xE9\xFF"), FromFsPath("lat\xE9\xFE"));
}

TEST(PathText, Utf8IsTheUsualTextAndTheRestShowsAsReplacementCharacters) {
  const std::string utf8 = "/d/Gr\xC3\xB6\xC3\x9F" "e \xF0\x9F\x98\x80.cvx";
  EXPECT_EQ(FromFsPath(utf8), QString::fromUtf8(utf8.c_str()));
  EXPECT_EQ(FsPath(QString::fromUtf8(utf8.c_str())), utf8);
  EXPECT_EQ(DisplayPath("lat\xE9\xFF.cvx"), QString::fromUtf8("lat\uFFFD\uFFFD.cvx"));
}

TEST(PathText, CaseIsIgnoredButAKeptByteMatchesOnlyItself) {
  EXPECT_TRUE(SamePathIgnoringCase(FromFsPath("/Data/Gr\xC3\x96\xC3\x9F" "e.CVX"),
                                   FromFsPath("/data/gr\xC3\xB6\xC3\x9F" "e.cvx")));
  EXPECT_FALSE(SamePathIgnoringCase(FromFsPath("/Alt/lat\xE9\xFF.cvx"), FromFsPath("/alt/lat\xE9\xFE.cvx")));
  EXPECT_TRUE(SamePathIgnoringCase(FromFsPath("/Alt/lat\xE9\xFF.cvx"), FromFsPath("/alt/lat\xE9\xFF.cvx")));
}

}  // namespace
