// The Document Properties dialog's logic without widgets: reading the eleven
// settings, the defaults, and writing back only what differs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "view/DocumentModel.h"
#include "view/DocumentProperties.h"

using namespace curvix;

namespace {

// A document whose every setting is off its default, so that a setting
// written by mistake shows.
DocumentModel& Customise(DocumentModel& d) {
  // Works on a copy of the appearance, so the document changes only at SetAppearance. Each of the
  // eleven values must stay different from the one DefaultDocumentAppearance gives; one that
  // matched could be skipped on reading without a test noticing.
  DocumentAppearance look = d.Appearance();
  look.BackgroundColor = 0x102030;
  look.AxesVisible = false;
  look.AxesColor = 0x0000FF;
  look.AxesStyle = 1;
  look.AxesWidth = 4;
  look.GridVisible = false;
  look.GridColor = 0x00FF00;
  look.GridStyle = 3;
  look.GridWidth = 2;
  look.ValuesVisible = false;
  look.ValuesColor = 0xFF0000;
  d.SetAppearance(look);
  return d;
}

// One row of the table below: change edits a single value in the settings read, and written asks
// the document's own getter for it. Going through the getter keeps the check independent of
// ReadDocumentAppearance.
struct OneSetting {
  std::string name;
  std::function<void(DocumentAppearance&)> change;
  std::function<bool(const DocumentModel&)> written;
};

}  // namespace

TEST(DocumentProperties, ReadTakesEverySettingAndApplyingItBackWritesNothing) {
  DocumentModel d;
  Customise(d);
  const DocumentAppearance read = ReadDocumentAppearance(d);
  EXPECT_EQ(read.BackgroundColor, 0x102030);
  EXPECT_FALSE(read.AxesVisible);
  EXPECT_EQ(read.AxesColor, 0x0000FF);
  EXPECT_EQ(read.AxesStyle, 1);
  EXPECT_EQ(read.AxesWidth, 4);
  EXPECT_FALSE(read.GridVisible);
  EXPECT_EQ(read.GridColor, 0x00FF00);
  EXPECT_EQ(read.GridStyle, 3);
  EXPECT_EQ(read.GridWidth, 2);
  EXPECT_FALSE(read.ValuesVisible);
  EXPECT_EQ(read.ValuesColor, 0xFF0000);

  // SetAppearance returns whether anything was written. Values just read from the document differ
  // in nothing, so the answer is false.
  EXPECT_FALSE(d.SetAppearance(read));
  EXPECT_EQ(ReadDocumentAppearance(d), read);
}

TEST(DocumentProperties, DefaultsAreTheNewDocumentsAppearance) {
  const DocumentAppearance defaults = DefaultDocumentAppearance();
  EXPECT_EQ(defaults.BackgroundColor, 0xFFFFFF);
  EXPECT_EQ(defaults.AxesColor, 0);
  EXPECT_EQ(defaults.GridColor, 14671839);
  EXPECT_EQ(defaults.ValuesColor, 0);
  EXPECT_EQ(defaults.AxesStyle, 0);
  EXPECT_EQ(defaults.AxesWidth, 1);
  EXPECT_EQ(defaults.GridStyle, 2);
  EXPECT_EQ(defaults.GridWidth, 1);
  EXPECT_TRUE(defaults.AxesVisible && defaults.GridVisible && defaults.ValuesVisible);

  DocumentModel d;
  Customise(d);
  // Begins with a document where all eleven settings are off their defaults, so applying the
  // defaults has to write each of them to match the fresh document below.
  EXPECT_TRUE(d.SetAppearance(defaults));
  DocumentModel fresh;
  fresh.SetAppearanceDefaults();
  EXPECT_EQ(ReadDocumentAppearance(d), ReadDocumentAppearance(fresh));
}

TEST(DocumentProperties, EachChangedSettingAloneIsWrittenAndReported) {
  // Each new value differs from what Customise sets, for instance axes style 2 against 1 and grid
  // width 3 against 2. A value that equalled the customised one would make SetAppearance return
  // false and the case fail.
  const OneSetting cases[] = {
      {"background", [](DocumentAppearance& a) { a.BackgroundColor = 0; },
       [](const DocumentModel& d) { return d.BackgroundColor() == 0; }},
      {"axes visible", [](DocumentAppearance& a) { a.AxesVisible = true; },
       [](const DocumentModel& d) { return d.AxesVisible(); }},
      {"axes colour", [](DocumentAppearance& a) { a.AxesColor = 0x123456; },
       [](const DocumentModel& d) { return d.AxesColor() == 0x123456; }},
      {"axes style", [](DocumentAppearance& a) { a.AxesStyle = 2; },
       [](const DocumentModel& d) { return d.AxesStyle() == 2; }},
      {"axes width", [](DocumentAppearance& a) { a.AxesWidth = 6; },
       [](const DocumentModel& d) { return d.AxesWidth() == 6; }},
      {"grid visible", [](DocumentAppearance& a) { a.GridVisible = true; },
       [](const DocumentModel& d) { return d.GridVisible(); }},
      {"grid colour", [](DocumentAppearance& a) { a.GridColor = 0x654321; },
       [](const DocumentModel& d) { return d.GridColor() == 0x654321; }},
      {"grid style", [](DocumentAppearance& a) { a.GridStyle = 0; },
       [](const DocumentModel& d) { return d.GridStyle() == 0; }},
      {"grid width", [](DocumentAppearance& a) { a.GridWidth = 3; },
       [](const DocumentModel& d) { return d.GridWidth() == 3; }},
      {"values visible", [](DocumentAppearance& a) { a.ValuesVisible = true; },
       [](const DocumentModel& d) { return d.ValuesVisible(); }},
      {"values colour", [](DocumentAppearance& a) { a.ValuesColor = 0x00FFFF; },
       [](const DocumentModel& d) { return d.ValuesColor() == 0x00FFFF; }},
  };
  for (const OneSetting& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document for each case keeps the changes from adding up, so a case that passes shows
    // that its one setting was enough to be written.
    DocumentModel d;
    Customise(d);
    DocumentAppearance values = ReadDocumentAppearance(d);
    c.change(values);
    EXPECT_TRUE(d.SetAppearance(values));
    EXPECT_TRUE(c.written(d));
    // Nothing else moved: the document now reads exactly as the values.
    EXPECT_EQ(ReadDocumentAppearance(d), values);
    // Marked changed; the redraw is the window's, which the document tells.
    EXPECT_TRUE(d.FileChanged());
    // Writing the settings does not draw by itself, so the count is still zero after two calls of
    // SetAppearance.
    EXPECT_EQ(d.DrawCount(), 0);
  }
}
