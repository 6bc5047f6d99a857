// The tools' boxes in the settings store: defaults on an empty store, the
// texts kept as typed, the mode and the absolute-value box, and the order of
// the writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSettingsStore.h"
#include "tools/ToolSettings.h"

namespace curvix {
namespace {

using testsupport::RecordingSettingsStore;
using testsupport::SettingWrite;

// Loading must not write: the store still has size 0 after every load, so the defaults come from
// the loading code and are not saved as a side effect.
TEST(ToolSettings, AnEmptyStoreGivesTheDefaults) {
  MemorySettingsStore store;
  const EvaluateTexts evaluate = LoadEvaluateTexts(store);
  EXPECT_EQ(evaluate.Function, "");
  EXPECT_EQ(evaluate.X, "0");
  // The four interval tools share one set of defaults, though each is asked for by its own window.
  for (ToolWindow window :
       {ToolWindow::Analyze, ToolWindow::Integrate, ToolWindow::Extrema, ToolWindow::Intersections}) {
    const IntervalTexts t = LoadIntervalTexts(store, window);
    EXPECT_EQ(t.Min, "-10");
    EXPECT_EQ(t.Max, "10");
    EXPECT_EQ(t.Precision, "0.05");
    EXPECT_EQ(t.Steps, "200");
    EXPECT_TRUE(t.PrecisionMode);
  }
  EXPECT_TRUE(LoadByAbsValue(store));
  EXPECT_EQ(store.size(), 0u);
}

TEST(ToolSettings, IntervalTextsWrittenInOrderAndReadBackAsTyped) {
  RecordingSettingsStore store;
  // Texts a check would refuse or rewrite: no number, too many decimals, spaces around the 7. They
  // must come back unchanged, which shows that storing neither parses nor trims.
  const IntervalTexts typed{"-.5", "abc", "0.00001", " 7 ", false};
  SaveIntervalTexts(store, ToolWindow::Integrate, typed);
  // The whole list is compared, so order, section, keys and number of writes are all fixed. Steps
  // mode is stored as "2".
  EXPECT_EQ(store.Writes, (std::vector<SettingWrite>{{"Integrate", "Min", "-.5"},
                                                     {"Integrate", "Max", "abc"},
                                                     {"Integrate", "Precision", "0.00001"},
                                                     {"Integrate", "Steps", " 7 "},
                                                     {"Integrate", "PrecisionType", "2"}}));
  const IntervalTexts back = LoadIntervalTexts(store, ToolWindow::Integrate);
  EXPECT_EQ(back.Min, typed.Min);
  EXPECT_EQ(back.Max, typed.Max);
  EXPECT_EQ(back.Precision, typed.Precision);
  EXPECT_EQ(back.Steps, typed.Steps);
  EXPECT_FALSE(back.PrecisionMode);
  // Analyze keeps its own section.
  EXPECT_TRUE(LoadIntervalTexts(store, ToolWindow::Analyze).PrecisionMode);
  EXPECT_EQ(LoadIntervalTexts(store, ToolWindow::Analyze).Min, "-10");

  // Emptied so that the count and the indexes below cover only the next save.
  store.Writes.clear();
  // A default-constructed IntervalTexts holds the same values an empty store gives: "-10" for Min,
  // and precision mode, stored as "1".
  SaveIntervalTexts(store, ToolWindow::Analyze, IntervalTexts{});
  // Fatal, because the next lines index up to Writes[4].
  ASSERT_EQ(store.Writes.size(), 5u);
  EXPECT_EQ(store.Writes[0], (SettingWrite{"Analyze", "Min", "-10"}));
  EXPECT_EQ(store.Writes[4], (SettingWrite{"Analyze", "PrecisionType", "1"}));
}

TEST(ToolSettings, PrecisionTypeOneSelectsPrecisionAnyOtherNumberSteps) {
  struct Row {
    const char* Stored;
    bool PrecisionMode;
  };
  // A stored number other than 1 selects steps, even 0 or -1. "1.4" counts as 1. "abc" and the
  // empty text are no numbers and fall back to the default, precision mode.
  for (const Row& row : {Row{"1", true}, Row{"2", false}, Row{"0", false}, Row{"7", false},
                         Row{"-1", false}, Row{"1.4", true}, Row{"abc", true}, Row{"", true}}) {
    MemorySettingsStore store;
    store.SaveSetting("Analyze", "PrecisionType", row.Stored);
    EXPECT_EQ(LoadIntervalTexts(store, ToolWindow::Analyze).PrecisionMode, row.PrecisionMode)
        << "stored \"" << row.Stored << "\"";
  }
}

// Saving writes the words True and False, but loading also takes a number: "0" reads as false.
TEST(ToolSettings, ByAbsValueIsABoolean) {
  RecordingSettingsStore store;
  SaveByAbsValue(store, false);
  EXPECT_EQ(store.Writes, (std::vector<SettingWrite>{{"Integrate", "ByAbsValue", "False"}}));
  EXPECT_FALSE(LoadByAbsValue(store));
  SaveByAbsValue(store, true);
  EXPECT_EQ(store.Writes.back(), (SettingWrite{"Integrate", "ByAbsValue", "True"}));
  EXPECT_TRUE(LoadByAbsValue(store));
  store.SaveSetting("Integrate", "ByAbsValue", "0");
  EXPECT_FALSE(LoadByAbsValue(store));
  // The value before this was false, so the true that follows can only be the default taken for
  // unreadable text, not something left over.
  store.SaveSetting("Integrate", "ByAbsValue", "maybe");
  EXPECT_TRUE(LoadByAbsValue(store));
}

// Off until turned on: an older store, without the key, keeps Analyze as it was.
TEST(ToolSettings, NotePolesIsABooleanOffByDefault) {
  // Writes keeps growing in this test: the first save is compared as the whole list, the second
  // through back().
  RecordingSettingsStore store;
  EXPECT_FALSE(LoadNotePoles(store));
  SaveNotePoles(store, true);
  EXPECT_EQ(store.Writes, (std::vector<SettingWrite>{{"Analyze", "NotePoles", "True"}}));
  EXPECT_TRUE(LoadNotePoles(store));
  SaveNotePoles(store, false);
  EXPECT_EQ(store.Writes.back(), (SettingWrite{"Analyze", "NotePoles", "False"}));
  EXPECT_FALSE(LoadNotePoles(store));
  // Integrate's box of the same kind is another key in another section.
  EXPECT_TRUE(LoadByAbsValue(store));
}

// Capitals and inner spaces of the function survive, and ".5" does not become "0.5" as it would in
// a checked interval box. Function is written before X.
TEST(ToolSettings, EvaluateTextsWrittenInOrderAsTyped) {
  RecordingSettingsStore store;
  SaveEvaluateTexts(store, EvaluateTexts{"Sin( X )", ".5"});
  EXPECT_EQ(store.Writes, (std::vector<SettingWrite>{{"Evaluate", "Function", "Sin( X )"},
                                                     {"Evaluate", "X", ".5"}}));
  const EvaluateTexts back = LoadEvaluateTexts(store);
  EXPECT_EQ(back.Function, "Sin( X )");
  EXPECT_EQ(back.X, ".5");
}

}  // namespace
}  // namespace curvix
