// The path helpers of modMain, on "/" paths.
#include <gtest/gtest.h>

#include <string>

#include "app/modMain.h"

using namespace curvix;

// Checks the functions that take paths apart and build captions from them, by comparing their
// results with fixed texts. They work on the text alone, so none of the paths has to exist. The
// caption tests take a title through GetFileTitle into ShortCaption, the way from a full path to a
// caption.
TEST(modMain, AddBackslashAppendsOneSeparatorOnly) {
  EXPECT_EQ(AddBackslash("/usr/share/curvix"), "/usr/share/curvix/");
  EXPECT_EQ(AddBackslash("/usr/share/curvix/"), "/usr/share/curvix/");
  EXPECT_EQ(AddBackslash("/"), "/");
  EXPECT_EQ(AddBackslash(""), "/");
}

TEST(modMain, TrimNullCutsAtTheFirstNul) {
  // The length is given because a plain literal would end at its first NUL. 21 is 11 for the path,
  // 2 NULs, 7 for "garbage" and the literal's own closing NUL.
  EXPECT_EQ(TrimNull(std::string("/data/a.cvx\0\0garbage", 21)), "/data/a.cvx");
  EXPECT_EQ(TrimNull(std::string("\0rest", 5)), "");
  EXPECT_EQ(TrimNull("/data/a.cvx"), "/data/a.cvx");
  EXPECT_EQ(TrimNull(""), "");
}

TEST(modMain, GetFileExtensionIsWhatFollowsTheLastPoint) {
  EXPECT_EQ(GetFileExtension("/data/Parabola.cvx"), "cvx");
  EXPECT_EQ(GetFileExtension("archive.tar.gz"), "gz");
  EXPECT_EQ(GetFileExtension("/data/README"), "");
  EXPECT_EQ(GetFileExtension("name."), "");
  EXPECT_EQ(GetFileExtension(".hidden"), "hidden");
  // The whole text is searched, folders included.
  EXPECT_EQ(GetFileExtension("/data.old/notes"), "old/notes");
}

TEST(modMain, GetFileTitleAndGetFolderSplitAtTheLastSeparator) {
  const struct {
    const char* Path;
    const char* Folder;
    const char* Title;
  } cases[] = {
      {"/home/ana/Parabola.cvx", "/home/ana/", "Parabola.cvx"},
      {"Parabola.cvx", "", "Parabola.cvx"},
      {"/home/ana/", "/home/ana/", ""},
      {"/x", "/", "x"},
      {"/home/My Graphs/Caf\xE9.cvx", "/home/My Graphs/", "Caf\xE9.cvx"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFolder(c.Path), c.Folder) << c.Path;
    EXPECT_EQ(GetFileTitle(c.Path), c.Title) << c.Path;
    // Folder and title joined give the path back unchanged: the separator stays with the folder
    // and nothing is lost, even with a byte such as \xE9 that is not valid UTF-8 here.
    EXPECT_EQ(std::string(GetFolder(c.Path)) + GetFileTitle(c.Path), c.Path);
  }
}

TEST(modMain, ShortCaptionDropsTheExtensionAndShortensLongTitles) {
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
  const std::string forty = "0123456789ABCDEFGHIJklmnopqrstUVWXYZ_-+=";
  // The limit lies at 30 characters, so the cases below mean something only if these lengths are
  // right.
  ASSERT_EQ(thirty.size(), 30u);
  ASSERT_EQ(forty.size(), 40u);

  EXPECT_EQ(ShortCaption(GetFileTitle("/data/Parabola.cvx")), "Parabola");
  EXPECT_EQ(ShortCaption("Document1"), "Document1");
  EXPECT_EQ(ShortCaption("my.graph.cvx"), "my.graph");
  EXPECT_EQ(ShortCaption("name."), "name.") << "an empty extension removes nothing";
  EXPECT_EQ(ShortCaption(thirty), thirty);
  EXPECT_EQ(ShortCaption(thirty + ".cvx"), thirty) << "the extension goes before the length is looked at";
  // 31 characters are cut to the first 15, three points and the last 15. Only the "p" is lost, and
  // the result of 33 is longer than the title was.
  EXPECT_EQ(ShortCaption(thirty + "X"), "abcdefghijklmno...qrstuvwxyz0123X");
  EXPECT_EQ(ShortCaption(forty), "0123456789ABCDE...pqrstUVWXYZ_-+=");
  EXPECT_EQ(ShortCaption(forty + ".cvx").size(), 33u);
}

// Paths are UTF-8: the limit counts characters, and a cut never splits one.
TEST(modMain, ShortCaptionCountsCharactersOfUtf8Names) {
  std::string cyrillic30;
  for (int i = 0; i < 30; ++i) cyrillic30 += "\xD0\x96";  // Ж, two bytes each
  EXPECT_EQ(ShortCaption(cyrillic30 + ".cvx"), cyrillic30) << "60 bytes, but 30 characters";
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += "\xD0\x96";
  // The tail is again fifteen characters: substr(2) drops one two-byte letter from the fifteen,
  // and the different last letter takes its place.
  EXPECT_EQ(ShortCaption(cyrillic30 + "\xD0\x93"), fifteen + "..." + fifteen.substr(2) + "\xD0\x93");
  // The literal is split before "e" because a hex escape would otherwise take that letter as one
  // more digit.
  EXPECT_EQ(ShortCaption(GetFileTitle("/home/jos\xC3\xA9/Gr\xC3\xB6\xC3\x9F" "e.cvx")),
            "Gr\xC3\xB6\xC3\x9F" "e");
}
