// The recent files list: its exact moves, its captions, loading and saving.
#include <gtest/gtest.h>

#include "app/RecentFiles.h"

using namespace curvix;

namespace {

// Drives a RecentFilesList through adding, loading and saving, and compares what its menu would
// show. Entries turns the visible items into a vector, so one comparison checks both order and
// length. Item numbers start at 1, with the newest file at 1.
std::vector<std::string> Entries(const RecentFilesList& list) {
  std::vector<std::string> r;
  for (int n = 1; n <= RecentFilesList::Count; ++n) {
    if (list.ItemVisible(n)) r.push_back(list.Entry(n));
  }
  return r;
}

TEST(RecentFiles, NewestFirstFourKeptAndAReopenedOneMovesUp) {
  RecentFilesList list;
  EXPECT_FALSE(list.SeparatorVisible());
  // Five paths go into a list of four, so the first one, A, drops off the end.
  for (const char* p : {"/d/A.cvx", "/d/B.cvx", "/d/C.cvx", "/d/D.cvx", "/d/E.cvx"}) {
    list.AddRecentFile(p);
  }
  EXPECT_TRUE(list.SeparatorVisible());
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"/d/E.cvx", "/d/D.cvx", "/d/C.cvx", "/d/B.cvx"}));
  // C stood third: it moves to the front, E and D each slip down one place, and B stays fourth.
  list.AddRecentFile("/d/C.cvx");
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"/d/C.cvx", "/d/E.cvx", "/d/D.cvx", "/d/B.cvx"}));
}

TEST(RecentFiles, LetterCaseOfEntryOneIsKeptOthersTakeTheNewOne) {
  RecentFilesList list;
  // Added last means listed first: One is entry 1, Two is 2, Three is 3 and B is 4.
  for (const char* p : {"/d/B.cvx", "/d/x/Three.cvx", "/d/Two.cvx", "/d/One.cvx"}) {
    list.AddRecentFile(p);
  }
  list.AddRecentFile("/D/ONE.CVX");  // entry 1: nothing changes at all
  EXPECT_EQ(list.Entry(1), "/d/One.cvx");
  list.AddRecentFile("/D/X/three.cvx");  // entry 3 moves up with the new letter case
  EXPECT_EQ(Entries(list),
            (std::vector<std::string>{"/D/X/three.cvx", "/d/One.cvx", "/d/Two.cvx", "/d/B.cvx"}));
}

TEST(RecentFiles, LoadingPacksEntriesAndSavingWritesAllFour) {
  RecentFilesList list;
  list.LoadRecentFiles({"", "", "/data/Parabola.cvx", ""});
  EXPECT_TRUE(list.SeparatorVisible());
  EXPECT_TRUE(list.ItemVisible(1));
  EXPECT_FALSE(list.ItemVisible(2));
  EXPECT_EQ(list.Entry(1), "/data/Parabola.cvx");
  EXPECT_EQ(list.Caption(1), "&1 Parabola");
  // Saving gives back four texts even for one entry. Parabola was loaded from the third place and
  // is written to the first.
  EXPECT_EQ(list.SaveRecentFiles(), (RecentFileTexts{"/data/Parabola.cvx", "", "", ""}));

  RecentFilesList empty;
  empty.LoadRecentFiles({"", "", "", ""});
  EXPECT_FALSE(empty.SeparatorVisible());
  EXPECT_FALSE(empty.ItemVisible(1));
}

TEST(RecentFiles, CaptionsShortenLongTitles) {
  RecentFilesList list;
  // The title has 40 + 14 = 54 characters without its extension. Its last fifteen are one "a" and
  // the fourteen letters b to o, which is the tail expected below.
  list.AddRecentFile("/data/" + std::string(40, 'a') + "bcdefghijklmno.cvx");
  list.AddRecentFile("/data/Sine waves.cvx");
  EXPECT_EQ(list.Caption(1), "&1 Sine waves");
  EXPECT_EQ(list.Caption(2), "&2 " + std::string(15, 'a') + "..." + "abcdefghijklmno");
}

}  // namespace
