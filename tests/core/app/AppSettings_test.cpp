// What the application reads from and writes to the settings store: the main
// window's placement, the options, the recent lists, and the positions of the
// tool windows, with their defaults and the order of the writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSettingsStore.h"
#include "app/AppSettings.h"

using namespace curvix;
using namespace curvix::testsupport;

namespace {

// Builds the expected writes of one section from {key, value} rows. Their order is kept, because
// the tests compare the result with the store's recorded writes element by element. A row with
// fewer than two texts makes at() throw instead of reading past its end.
std::vector<SettingWrite> WritesTo(const std::string& section, const std::vector<std::vector<std::string>>& kv) {
  std::vector<SettingWrite> r;
  for (const auto& p : kv) r.push_back({section, p.at(0), p.at(1)});
  return r;
}

// Counts from 1 like the settings keys, so the text at index i ends in i + 1: Numbered("f", 25)
// runs from "f1" at index 0 to "f25" at index 24.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> r;
  for (int i = 1; i <= count; ++i) r.push_back(prefix + std::to_string(i));
  return r;
}

}  // namespace

// --- start-up and close of the main window ---

TEST(AppSettings, AnEmptyStoreGivesTheFirstStart) {
  MemorySettingsStore store;
  const AppSettings s = LoadAppSettings(store);

  // 44 is the byte size of the Win32 WINDOWPLACEMENT structure: three 4-byte fields, two points of
  // 8 bytes and a rectangle of 16.
  EXPECT_EQ(s.Placement.length, 44);
  EXPECT_EQ(s.Placement.flags, 0);
  EXPECT_EQ(s.Placement.showCmd, SW_SHOWMAXIMIZED);
  EXPECT_EQ(s.Placement.ptMinPosition, (PointL{-1, -1}));
  EXPECT_EQ(s.Placement.ptMaxPosition, (PointL{-1, -1}));
  EXPECT_EQ(s.Placement.rcNormalPosition, (RectL{0, 0, 640, 480}));
  // The checks above pin the literal values; this one ties them to the function that other tests
  // start from, so the two cannot drift apart.
  EXPECT_EQ(s.Placement, DefaultMainWindowPlacement());

  EXPECT_EQ(s.Options.View.ZoomStep, 250);
  EXPECT_EQ(s.Options.View.DefaultScale, 600);
  EXPECT_EQ(s.Options.View.MoveStep, 1800);
  EXPECT_TRUE(s.Options.AutoMaximize);
  EXPECT_TRUE(s.Options.SaveWindowsPos);
  EXPECT_TRUE(s.Options.ConfirmDelete);
  EXPECT_FALSE(s.Options.DistinctColors) << "the standard colour, as before";
  EXPECT_FALSE(s.Options.View.SmoothCurves) << "crisp curves, as before";
  EXPECT_FALSE(s.Options.View.BreakAtPoles) << "MaxGap alone breaks lines, as before";
  EXPECT_EQ(s.RecentFolder, "");
  EXPECT_EQ(s.RecentFiles, (RecentFileTexts{"", "", "", ""}));

  // The two list windows differ on a first start: Graphs is open and Variables is closed.
  EXPECT_TRUE(LoadShowWelcome(store));
  EXPECT_TRUE(LoadListWindowShown(store, ListWindow::Graphs));
  EXPECT_FALSE(LoadListWindowShown(store, ListWindow::Variables));
  EXPECT_TRUE(LoadRecentFunctions(store).empty());
  // Loading must not write the defaults back. A key that was never saved stays absent, so it goes
  // on following the program's default.
  EXPECT_EQ(store.size(), 0u);
}

// Saves values that mostly differ from the defaults, compares the full sequence of writes, then
// loads them again. A new setting must be added here at the place where it is written, or the
// comparison of the sequences fails.
TEST(AppSettings, SaveWritesEveryKeyInOrder) {
  AppSettings s;
  s.Placement.flags = 2;
  s.Placement.showCmd = SW_SHOWNORMAL;
  s.Placement.ptMinPosition = {-32000, -32000};
  s.Placement.ptMaxPosition = {-4, -5};
  s.Placement.rcNormalPosition = {10, 20, 810, 620};
  // Assigning the braced list replaces the whole View, and members not listed return to their
  // defaults. It therefore has to come before SmoothCurves and BreakAtPoles are set below. The
  // three numbers lie inside the ranges applied on loading, so they come back unchanged.
  s.Options.View = {300, 700, 900};
  s.Options.AutoMaximize = false;
  s.Options.SaveWindowsPos = true;
  s.Options.ConfirmDelete = false;
  s.Options.DistinctColors = true;
  s.Options.View.SmoothCurves = true;
  s.Options.View.BreakAtPoles = false;
  s.RecentFolder = "/home/ana/My Graphs/";
  // The \xE9 is one single byte that must pass through saving and loading untouched. The space
  // after it also ends the escape: a hex digit there would be read as part of it. The two empty
  // texts stand for unused places.
  s.RecentFiles = {"/home/ana/b.cvx", "/home/ana/Caf\xE9 Plots/a.cvx", "", ""};

  RecordingSettingsStore store;
  SaveAppSettings(store, s);

  // The maximised position is written before the minimised one, the reverse of the order in which
  // the test sets them. The length has no key; loading supplies it as 44.
  std::vector<SettingWrite> expected = WritesTo("Window", {{"flags", "2"},
                                                           {"showCmd", "1"},
                                                           {"ptMaxPosition.X", "-4"},
                                                           {"ptMaxPosition.Y", "-5"},
                                                           {"ptMinPosition.X", "-32000"},
                                                           {"ptMinPosition.Y", "-32000"},
                                                           {"rcNormalPosition.left", "10"},
                                                           {"rcNormalPosition.top", "20"},
                                                           {"rcNormalPosition.right", "810"},
                                                           {"rcNormalPosition.bottom", "620"}});
  // Booleans are stored as the words True and False. RecentFolder belongs to this section and is
  // its last key, ahead of the RecentFiles section.
  for (const auto& w : WritesTo("Options", {{"ZoomStep", "300"},
                                            {"DefaultScale", "700"},
                                            {"MoveStep", "900"},
                                            {"AutoMaximize", "False"},
                                            {"SaveWindowsPos", "True"},
                                            {"ConfirmDelete", "False"},
                                            {"DistinctColors", "True"},
                                            {"SmoothCurves", "True"},
                                            {"BreakAtPoles", "False"},
                                            {"RecentFolder", "/home/ana/My Graphs/"}})) {
    expected.push_back(w);
  }
  // The empty places are written too. Without that, a list that had become shorter would leave old
  // file names standing under keys 3 and 4.
  for (const auto& w : WritesTo("RecentFiles", {{"1", "/home/ana/b.cvx"},
                                                {"2", "/home/ana/Caf\xE9 Plots/a.cvx"},
                                                {"3", ""},
                                                {"4", ""}})) {
    expected.push_back(w);
  }
  EXPECT_EQ(store.Writes, expected);

  // The round trip holds for showCmd because the saved state is normal; a minimised state would
  // come back maximised.
  const AppSettings back = LoadAppSettings(store);
  EXPECT_EQ(back.Placement, s.Placement);
  EXPECT_EQ(back.Options, s.Options);
  EXPECT_EQ(back.RecentFolder, s.RecentFolder);
  EXPECT_EQ(back.RecentFiles, s.RecentFiles);
}

TEST(AppSettings, EachPlacementFieldHasItsOwnKey) {
  MemorySettingsStore store;
  // The keys follow the order in which the fields are checked below, so the numbers counted up
  // from 101 can be read off: flags gets 101, ptMinPosition.X 103 and rcNormalPosition.bottom 110.
  // As no two values are equal, a key read into the wrong field shows at once.
  const char* keys[] = {"flags",           "showCmd",         "ptMinPosition.X",       "ptMinPosition.Y",
                        "ptMaxPosition.X", "ptMaxPosition.Y", "rcNormalPosition.left", "rcNormalPosition.top",
                        "rcNormalPosition.right", "rcNormalPosition.bottom"};
  int value = 101;
  for (const char* key : keys) store.SaveSetting("Window", key, std::to_string(value++));
  // Replaces the running number 102 with a real window state, since loading interprets showCmd
  // rather than merely copying it.
  store.SaveSetting("Window", "showCmd", "1");

  const WindowPlacement p = LoadWindowPlacement(store);
  EXPECT_EQ(p.length, 44);
  EXPECT_EQ(p.flags, 101);
  EXPECT_EQ(p.showCmd, 1);
  EXPECT_EQ(p.ptMinPosition, (PointL{103, 104}));
  EXPECT_EQ(p.ptMaxPosition, (PointL{105, 106}));
  EXPECT_EQ(p.rcNormalPosition, (RectL{107, 108, 109, 110}));
}

// One stored showCmd text and the state the window should start in. Name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores, as GoogleTest
// demands.
struct ShowCmdCase {
  const char* Name;
  const char* Stored;
  int32_t Expected;
};

class StoredShowCmdTest : public ::testing::TestWithParam<ShowCmdCase> {};

TEST_P(StoredShowCmdTest, BecomesTheStartState) {
  MemorySettingsStore store;
  store.SaveSetting("Window", "showCmd", GetParam().Stored);
  EXPECT_EQ(LoadWindowPlacement(store).showCmd, GetParam().Expected);
}

// States 1, 2 and 3 are normal, minimised and maximised. Conversion to a whole number comes before
// the check for minimised: "2.4" becomes 2 and then opens as 3. Texts that are no number take the
// default, which is also 3.
INSTANTIATE_TEST_SUITE_P(Values, StoredShowCmdTest,
                         ::testing::Values(ShowCmdCase{"Normal", "1", 1},
                                           ShowCmdCase{"MinimisedOpensMaximised", "2", 3},
                                           ShowCmdCase{"Maximised", "3", 3},
                                           ShowCmdCase{"RoundsToMinimised", "2.4", 3},
                                           ShowCmdCase{"LetterFallsBackToMaximised", "x", 3},
                                           ShowCmdCase{"EmptyFallsBackToMaximised", "", 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(AppSettings, AMinimisedCloseOpensMaximisedWithItsRectangle) {
  WindowPlacement closed = DefaultMainWindowPlacement();
  closed.showCmd = SW_SHOWMINIMIZED;
  closed.rcNormalPosition = {50, 60, 850, 660};
  MemorySettingsStore store;
  SaveWindowPlacement(store, closed);
  EXPECT_EQ(store.Find("Window", "showCmd"), "2") << "the state is stored as it was";

  // The change from minimised to maximised happens on loading, not on saving. The rectangle is
  // left alone, so restoring the window from its maximised state still finds the user's size and
  // place.
  const WindowPlacement opened = LoadWindowPlacement(store);
  EXPECT_EQ(opened.showCmd, SW_SHOWMAXIMIZED);
  EXPECT_EQ(opened.rcNormalPosition, closed.rcNormalPosition);
}

TEST(AppSettings, AValueThatDoesNotConvertFallsBackForItsKeyAlone) {
  MemorySettingsStore store;
  // Good and bad values are mixed within one section to show that a bad one does not spoil its
  // neighbours. The left edge 5 is kept while "wide" gives the default 640; top and bottom are not
  // stored and give 0 and 480.
  store.SaveSetting("Window", "rcNormalPosition.left", "5");
  store.SaveSetting("Window", "rcNormalPosition.right", "wide");
  store.SaveSetting("Options", "ZoomStep", "400");
  store.SaveSetting("Options", "MoveStep", "fast");
  // Numbers are accepted for booleans: 0 is false and -1 is true. AutoMaximize is true by default,
  // so the false result proves that the "0" was really read. "sometimes" does not convert and
  // leaves ConfirmDelete at its default.
  store.SaveSetting("Options", "AutoMaximize", "0");
  store.SaveSetting("Options", "SaveWindowsPos", "-1");
  store.SaveSetting("Options", "ConfirmDelete", "sometimes");

  const AppSettings s = LoadAppSettings(store);
  EXPECT_EQ(s.Placement.rcNormalPosition, (RectL{5, 0, 640, 480}));
  EXPECT_EQ(s.Options.View.ZoomStep, 400);
  EXPECT_EQ(s.Options.View.DefaultScale, 600);
  EXPECT_EQ(s.Options.View.MoveStep, 1800);
  EXPECT_FALSE(s.Options.AutoMaximize);
  EXPECT_TRUE(s.Options.SaveWindowsPos);
  EXPECT_TRUE(s.Options.ConfirmDelete);
}

// Hand-edited view options: a value of no size gives the default, a value
// outside what the view can work with is brought to the nearest end of its
// range. DefaultScale 0 used to give documents with no grid or labels, and
// ZoomStep -2147483648 stopped zooming for good.
TEST(AppSettings, ViewOptionsAreBroughtIntoTheirRanges) {
  // The same stored text goes into all three keys, and each column holds what that option makes of
  // it. The ranges are 1 to 6250 for ZoomStep, 350 to 6600 for DefaultScale and 1 to 144000 for
  // MoveStep. Values below 1 give the default, not the lower end: "0" makes DefaultScale 600,
  // while "1" makes it 350. "6601" is cut to 6250 and 6600 in the first two but fits MoveStep.
  struct Case {
    const char* stored;
    int32_t zoomStep, defaultScale, moveStep;
  };
  const Case cases[] = {
      {"0", 250, 600, 1800},
      {"-1", 250, 600, 1800},
      {"-2147483648", 250, 600, 1800},
      {"2147483647", 6250, 6600, 144000},
      {"fast", 250, 600, 1800},
      {"", 250, 600, 1800},
      {"1", 1, 350, 1},
      {"349", 349, 350, 349},
      {"400", 400, 400, 400},
      {"6251", 6250, 6251, 6251},
      {"6601", 6250, 6600, 6601},
      {"144001", 6250, 6600, 144000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    MemorySettingsStore store;
    for (const char* key : {"ZoomStep", "DefaultScale", "MoveStep"}) store.SaveSetting("Options", key, c.stored);
    const AppOptions o = LoadAppOptions(store);
    EXPECT_EQ(o.View.ZoomStep, c.zoomStep);
    EXPECT_EQ(o.View.DefaultScale, c.defaultScale);
    EXPECT_EQ(o.View.MoveStep, c.moveStep);
  }
}

// A file keeps the place of its key, and empty places are not closed up: key 3 fills the third
// text with two empty ones before it. Key 5 lies beyond the four and is not read.
TEST(AppSettings, RecentFilesAreTheFourKeysAsStored) {
  MemorySettingsStore store;
  store.SaveSetting("RecentFiles", "3", "/data/Parabola.cvx");
  store.SaveSetting("RecentFiles", "5", "/data/ignored.cvx");
  EXPECT_EQ(ReadRecentFiles(store), (RecentFileTexts{"", "", "/data/Parabola.cvx", ""}));
}

// A missing key counts as "show". The flag is saved by its own call; SaveAppSettings does not
// write it, as its list of expected writes shows.
TEST(AppSettings, TheWelcomeIsShownOnce) {
  RecordingSettingsStore store;
  ASSERT_TRUE(LoadShowWelcome(store));
  SaveShowWelcome(store, false);
  EXPECT_EQ(store.Writes, (std::vector<SettingWrite>{{"Options", "ShowWelcome", "False"}}));
  EXPECT_FALSE(LoadShowWelcome(store));
}

// Both windows are saved with the opposite of their defaults, so the loads below can only succeed
// by reading the stored values. Each window has its own section, with the same key name in both.
TEST(AppSettings, ListWindowsRememberWhetherTheyWereOpen) {
  RecordingSettingsStore store;
  SaveListWindowShown(store, ListWindow::Graphs, false);
  SaveListWindowShown(store, ListWindow::Variables, true);
  EXPECT_EQ(store.Writes, (std::vector<SettingWrite>{{"Graphs", "Show", "False"}, {"Variables", "Show", "True"}}));
  EXPECT_FALSE(LoadListWindowShown(store, ListWindow::Graphs));
  EXPECT_TRUE(LoadListWindowShown(store, ListWindow::Variables));
}

// --- recent function texts ---

TEST(RecentFunctions, ReadsTheNonEmptyKeysOneToTwentyFiveInKeyOrder) {
  // The keys are saved out of order to show that the result follows their numbers, not the order
  // of saving. Key 10 comes after key 4, which a comparison of the keys as text would reverse. The
  // empty key 2 is skipped without leaving a gap, and key 26 is out of reach.
  MemorySettingsStore store;
  store.SaveSetting("RecentFunctions", "25", "x^25");
  store.SaveSetting("RecentFunctions", "4", "cos(x)");
  store.SaveSetting("RecentFunctions", "1", "sin(x)");
  store.SaveSetting("RecentFunctions", "2", "");
  store.SaveSetting("RecentFunctions", "26", "x^26");
  store.SaveSetting("RecentFunctions", "10", "x*10");
  EXPECT_EQ(LoadRecentFunctions(store), (std::vector<std::string>{"sin(x)", "cos(x)", "x*10", "x^25"}));
}

// The second argument is the list as it was before. The new text takes key 1 and the earlier ones
// each move down by one key.
TEST(RecentFunctions, ANewTextGoesToTheHead) {
  RecordingSettingsStore store;
  SaveRecentFunctions(store, "sin(x)", {"x^2", "cos(x)"});
  EXPECT_EQ(store.Writes, WritesTo("RecentFunctions", {{"1", "sin(x)"}, {"2", "x^2"}, {"3", "cos(x)"}}));
}

TEST(RecentFunctions, AKnownTextMovesToTheHeadAndKeysBeyondKeepTheirValues) {
  RecordingSettingsStore store;
  for (int n = 1; n <= 5; ++n) store.SaveSetting("RecentFunctions", std::to_string(n), "old" + std::to_string(n));
  // Filling the store was recorded as well; clearing the record leaves only the writes of the call
  // under test.
  store.Writes.clear();

  // The list passed in already holds the text, so it is taken from its old place and three keys
  // are written, not four. Nothing is deleted: keys 4 and 5 keep their old texts, and the next
  // load returns them behind the new ones.
  SaveRecentFunctions(store, "cos(x)", {"x^2", "cos(x)", "tan(x)"});
  EXPECT_EQ(store.Writes, WritesTo("RecentFunctions", {{"1", "cos(x)"}, {"2", "x^2"}, {"3", "tan(x)"}}));
  EXPECT_EQ(LoadRecentFunctions(store), (std::vector<std::string>{"cos(x)", "x^2", "tan(x)", "old4", "old5"}));
}

// A difference in case or a trailing space makes another text. Only the exact "sin(x)" is dropped
// from its old place, so three texts remain.
TEST(RecentFunctions, TextsAreComparedExactly) {
  RecordingSettingsStore store;
  SaveRecentFunctions(store, "sin(x)", {"Sin(x)", "sin(x) ", "sin(x)"});
  EXPECT_EQ(LoadRecentFunctions(store), (std::vector<std::string>{"sin(x)", "Sin(x)", "sin(x) "}));
}

TEST(RecentFunctions, AFullListDropsItsOldest) {
  const std::vector<std::string> full = Numbered("f", 25);
  RecordingSettingsStore store;
  SaveRecentFunctions(store, "new", full);

  ASSERT_EQ(store.Writes.size(), 25u) << "key 26 is never written";
  EXPECT_EQ(store.Writes.front(), (SettingWrite{"RecentFunctions", "1", "new"}));
  EXPECT_EQ(store.Writes.back(), (SettingWrite{"RecentFunctions", "25", "f24"}));
  std::vector<std::string> expected{"new"};
  // Stopping one short of the end leaves out "f25", the text pushed off the list.
  expected.insert(expected.end(), full.begin(), full.end() - 1);
  EXPECT_EQ(LoadRecentFunctions(store), expected);
}

TEST(RecentFunctions, AFullListKeepsAllOthersWhenTheTextWasInIt) {
  // First, middle and last place. With the text at 25, f25 moves to key 1 and f1 to f24 take keys
  // 2 to 25, so nothing is lost; with the text at 1 the order stays as it was.
  for (int at : {1, 10, 25}) {
    std::vector<std::string> full = Numbered("f", 25);
    const std::string text = full[at - 1];
    MemorySettingsStore store;
    SaveRecentFunctions(store, text, full);

    std::vector<std::string> expected{text};
    for (const auto& f : full) {
      if (f != text) expected.push_back(f);
    }
    EXPECT_EQ(LoadRecentFunctions(store), expected) << "text at " << at;
  }
}

// A list longer than the store's limit is cut while writing: of "new" and 30 others, "new" and f1
// to f24 are stored.
TEST(RecentFunctions, TheWalkStopsAfterKeyTwentyFive) {
  RecordingSettingsStore store;
  SaveRecentFunctions(store, "new", Numbered("f", 30));
  EXPECT_EQ(store.Writes.size(), 25u);
  EXPECT_EQ(store.Find("RecentFunctions", "26"), std::nullopt);
}

// --- the Graphs and Variables windows ---

struct RectCase {
  // Screen holds the width and height in twips, then the twips per pixel across and down. Window
  // is the window's size in twips, while Graphs is the expected rectangle in pixels.
  const char* Name;
  ScreenMetrics Screen;
  TwipSize Window;
  RectL Graphs;
};

class DefaultListWindowRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(DefaultListWindowRectTest, CentresInPixels) {
  const RectCase& c = GetParam();
  EXPECT_EQ(DefaultListWindowRect(ListWindow::Graphs, c.Screen, c.Window), c.Graphs);
  // The Variables window has the same size as Graphs but lies 30 pixels further right and down, so
  // that it does not cover it exactly.
  const RectL moved{c.Graphs.left + 30, c.Graphs.top + 30, c.Graphs.right + 30, c.Graphs.bottom + 30};
  EXPECT_EQ(DefaultListWindowRect(ListWindow::Variables, c.Screen, c.Window), moved);
}

// Half the difference between screen and window is turned into pixels, then the window's own size
// in pixels is added, with fractions cut off. In FullHd, 28800 - 4000 = 24800 twips, half is
// 12400, and divided by 15 that gives left 826; the width 4000 / 15 gives 266, so right is 1092. A
// window larger than the screen gets a negative left and top: (3000 - 4500) / 2 / 15 = -50.
INSTANTIATE_TEST_SUITE_P(
    Screens, DefaultListWindowRectTest,
    ::testing::Values(
        // 1920 × 1080 pixels at 96 dots per inch.
        RectCase{"FullHd", {28800, 16200, 15, 15}, {4000, 3000}, {826, 440, 1092, 640}},
        // Differences of 29.6 and 59.5 twips round to 30 and 60 before dividing.
        RectCase{"DifferenceRoundedBeforeDividing", {4029.6, 3059.5, 15, 15}, {4000, 3000}, {1, 2, 267, 202}},
        // 44.5 twips round to 44 (halves to even): 2 pixels, not 3.
        RectCase{"WindowSizeRoundedHalfToEven", {1000, 1000, 15, 15}, {44.5, 30}, {31, 32, 33, 34}},
        // 150 dots per inch: 9.6 twips per pixel count as 10.
        RectCase{"TwipsPerPixelRounded", {18432, 10368, 9.6, 9.6}, {4000, 3000}, {721, 368, 1121, 668}},
        RectCase{"EachDirectionItsOwnTwipsPerPixel", {28800, 12960, 15, 12}, {4000, 3000}, {826, 415, 1092, 665}},
        RectCase{"WindowLargerThanScreen", {3000, 3000, 15, 15}, {4500, 3600}, {-50, -20, 250, 220}},
        RectCase{"BelowOneTwipPerPixelDividesByOne", {2000, 1000, 0.4, 0.4}, {1000, 500}, {500, 250, 1500, 750}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ListWindows, StoredRectanglesOverrideTheDefaultKeyByKey) {
  const ScreenMetrics screen{28800, 16200, 15, 15};
  const TwipSize size{4000, 3000};
  MemorySettingsStore store;
  store.SaveSetting("Variables", "rcNormalPosition.left", "100");
  store.SaveSetting("Variables", "rcNormalPosition.bottom", "tall");
  store.SaveSetting("Graphs", "rcNormalPosition.top", "7");

  // The default for Variables is {856, 470, 1122, 670}. The stored left replaces 856 while right
  // stays at 1122, so the window grows wider rather than moving. "tall" does not convert and
  // leaves bottom at 670.
  EXPECT_EQ(LoadListWindowRect(store, ListWindow::Variables, screen, size), (RectL{100, 470, 1122, 670}));
  EXPECT_EQ(LoadListWindowRect(store, ListWindow::Graphs, screen, size), (RectL{826, 7, 1092, 640}));

  // The placement carries the same rectangle but always the normal state, unlike the main window,
  // which starts maximised by default.
  const WindowPlacement p = LoadListWindowPlacement(store, ListWindow::Variables, screen, size);
  EXPECT_EQ(p.length, 44);
  EXPECT_EQ(p.flags, 0);
  EXPECT_EQ(p.showCmd, SW_SHOWNORMAL);
  EXPECT_EQ(p.rcNormalPosition, (RectL{100, 470, 1122, 670}));
}

TEST(ListWindows, CloseWritesTheNormalRectangle) {
  RecordingSettingsStore store;
  // Only the four edges are written, without flags or showCmd; whether the window was open is
  // saved separately. Negative edges are kept, as a window may reach past the screen's edge.
  SaveListWindowRect(store, ListWindow::Graphs, {-8, 12, 300, 400});
  EXPECT_EQ(store.Writes, WritesTo("Graphs", {{"rcNormalPosition.left", "-8"},
                                              {"rcNormalPosition.top", "12"},
                                              {"rcNormalPosition.right", "300"},
                                              {"rcNormalPosition.bottom", "400"}}));
  // With all four edges stored, the screen and window sizes passed here have no effect on the
  // result.
  EXPECT_EQ(LoadListWindowRect(store, ListWindow::Graphs, {28800, 16200, 15, 15}, {4000, 3000}),
            (RectL{-8, 12, 300, 400}));
}

TEST(ListWindows, WithoutSavedPositionsTheyAreCentredInTwips) {
  // These positions are in twips, x before y, with no conversion to pixels: (28800 - 4000) / 2 =
  // 12400 and (16200 - 3000) / 2 = 6600. Variables lies 450 twips further each way, which is 30
  // pixels at 15 twips each.
  const ScreenMetrics screen{28800, 16200, 15, 15};
  EXPECT_EQ(CenteredListWindowPosition(ListWindow::Graphs, screen, {4000, 3000}), (TwipPoint{12400, 6600}));
  EXPECT_EQ(CenteredListWindowPosition(ListWindow::Variables, screen, {4000, 3000}), (TwipPoint{12850, 7050}));
  // 6001.5 twips round to 6002 before halving; halving truncates toward zero.
  EXPECT_EQ(CenteredListWindowPosition(ListWindow::Graphs, {6001.5, 3000, 15, 15}, {0, 4501}),
            (TwipPoint{3001, -750}));
}

// --- the modal tool windows ---

TEST(ToolWindows, CentredByDefaultTopFromHeightsLeftFromWidths) {
  // ToolWindowPosition holds top before left, the reverse of TwipPoint. The odd height shows the
  // rounding: (16200 - 3001) / 2 = 6599.5 is cut to 6599, and (28800 - 5000) / 2 gives left 11900.
  const ScreenMetrics screen{28800, 16200, 15, 15};
  const TwipSize size{5000, 3001};
  EXPECT_EQ(CenteredToolWindowPosition(screen, size), (ToolWindowPosition{6599, 11900}));
  MemorySettingsStore store;
  // The tool windows share one default position, without the shift the list windows have.
  for (ToolWindow w : {ToolWindow::Evaluate, ToolWindow::Trace, ToolWindow::Analyze, ToolWindow::Integrate,
                       ToolWindow::Extrema, ToolWindow::Intersections}) {
    EXPECT_EQ(LoadToolWindowPosition(store, w, screen, size), (ToolWindowPosition{6599, 11900}));
  }
}

TEST(ToolWindows, EachKeepsTopAndLeftInItsOwnSection) {
  const struct {
    ToolWindow Window;
    const char* Section;
  } windows[] = {{ToolWindow::Evaluate, "Evaluate"},
                 {ToolWindow::Trace, "Trace"},
                 {ToolWindow::Analyze, "Analyze"},
                 {ToolWindow::Integrate, "Integrate"},
                 {ToolWindow::Extrema, "Extrema"},
                 {ToolWindow::Intersections, "Intersections"}};
  for (const auto& w : windows) {
    // A fresh store for each window keeps the recorded writes apart. Fractions of a twip survive
    // as text, and both numbers are exact as floats, so comparing them for equality is sound.
    RecordingSettingsStore store;
    SaveToolWindowPosition(store, w.Window, {1234.5f, -150.0f});
    EXPECT_EQ(store.Writes, WritesTo(w.Section, {{"Top", "1234.5"}, {"Left", "-150"}}));
    EXPECT_EQ(LoadToolWindowPosition(store, w.Window, {28800, 16200, 15, 15}, {5000, 3000}),
              (ToolWindowPosition{1234.5f, -150.0f}));
  }
}

// Top and left fall back separately: the unreadable top is centred at (16200 - 3000) / 2 = 6600,
// while the stored left of 2400 is kept.
TEST(ToolWindows, AStoredPositionThatDoesNotConvertIsCentred) {
  MemorySettingsStore store;
  store.SaveSetting("Trace", "Top", "abc");
  store.SaveSetting("Trace", "Left", "2400");
  EXPECT_EQ(LoadToolWindowPosition(store, ToolWindow::Trace, {28800, 16200, 15, 15}, {5000, 3000}),
            (ToolWindowPosition{6600, 2400}));
}
