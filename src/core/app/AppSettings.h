// What the application keeps in the settings store, section by section, and
// the rules that turn stored texts into placements, options and lists. The
// windows decide when to call these (start-up, close, a tool window's open and
// close); every read and write of a key goes through here, in the order the
// program has always used. Depends on the store interface only, never on a
// window system.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/SettingsStore.h"
#include "view/ViewOptions.h"

namespace curvix {

// Sections of the store.
inline constexpr const char* SectionWindow = "Window";
inline constexpr const char* SectionOptions = "Options";
inline constexpr const char* SectionRecentFiles = "RecentFiles";
inline constexpr const char* SectionRecentFunctions = "RecentFunctions";
inline constexpr const char* SectionGraphs = "Graphs";
inline constexpr const char* SectionVariables = "Variables";
inline constexpr const char* SectionEvaluate = "Evaluate";
inline constexpr const char* SectionTrace = "Trace";
inline constexpr const char* SectionAnalyze = "Analyze";
inline constexpr const char* SectionIntegrate = "Integrate";
inline constexpr const char* SectionExtrema = "Extrema";
inline constexpr const char* SectionIntersections = "Intersections";

// --- the window-placement record (pixels of the screen's work area) ---

// Show states of showCmd.
inline constexpr int32_t SW_SHOWNORMAL = 1;
inline constexpr int32_t SW_SHOWMINIMIZED = 2;
inline constexpr int32_t SW_SHOWMAXIMIZED = 3;

struct PointL {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const PointL&, const PointL&) = default;
};

struct RectL {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const RectL&, const RectL&) = default;
};

// A value-initialised record is all zeros except its length.
struct WindowPlacement {
  int32_t length = 44;
  int32_t flags = 0;
  int32_t showCmd = 0;
  PointL ptMinPosition;
  PointL ptMaxPosition;
  RectL rcNormalPosition;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The main window's placement on a first start: maximised, restored rectangle
// 0, 0, 640, 480, minimised and maximised positions -1, -1.
WindowPlacement DefaultMainWindowPlacement();

// Section "Window", read in the order flags, showCmd, ptMaxPosition,
// ptMinPosition, rcNormalPosition. A stored showCmd of 2 (minimised) gives 3
// (maximised): the main window never starts minimised. Length is always 44.
WindowPlacement LoadWindowPlacement(const SettingsStore& store);
// Writes flags, showCmd, "ptMaxPosition.X", ".Y", "ptMinPosition.X", ".Y",
// "rcNormalPosition.left", ".top", ".right", ".bottom", in that order.
void SaveWindowPlacement(SettingsStore& store, const WindowPlacement& placement);

// --- keeping a window within reach ---

// A saved rectangle can lie on a screen that is no longer there. A window is
// within reach while its top strip, where the title bar is, shows at least
// ReachableWidth pixels (or its whole width, if less) inside one work area,
// its top edge at least ReachableHeight pixels above that area's bottom.
// Such a window stays where it is. Any other goes to the nearest work area
// (the one it overlaps most, or else the closest): it shrinks to fit that
// area and moves by the least that puts it wholly inside. With no work areas
// known it is left alone.
inline constexpr int32_t ReachableWidth = 50;
inline constexpr int32_t ReachableHeight = 20;
RectL KeepWithinReach(const RectL& window, const std::vector<RectL>& workAreas);

// --- the options of section "Options" ---

struct AppOptions {
  ViewOptions View;  // ZoomStep 250, DefaultScale 600, MoveStep 1800
  bool AutoMaximize = true;
  bool SaveWindowsPos = true;
  bool ConfirmDelete = true;
  // A new graph takes the first colour of GraphPalette no graph of its
  // document has (off: every new graph takes the standard colour).
  bool DistinctColors = false;
  friend bool operator==(const AppOptions& a, const AppOptions& b) {
    return a.View.ZoomStep == b.View.ZoomStep && a.View.DefaultScale == b.View.DefaultScale &&
           a.View.MoveStep == b.View.MoveStep && a.AutoMaximize == b.AutoMaximize &&
           a.SaveWindowsPos == b.SaveWindowsPos && a.ConfirmDelete == b.ConfirmDelete &&
           a.DistinctColors == b.DistinctColors && a.View.SmoothCurves == b.View.SmoothCurves &&
           a.View.BreakAtPoles == b.View.BreakAtPoles;
  }
};

// "ZoomStep", "DefaultScale", "MoveStep", "AutoMaximize", "SaveWindowsPos",
// "ConfirmDelete", "DistinctColors", "SmoothCurves", "BreakAtPoles", read and written in this order. A hand-edited store cannot
// stop the view: a ZoomStep, DefaultScale or MoveStep of zero or below reads
// as its default, a larger one is brought into its range (ZoomStep 1 to
// MaxZoomStep, DefaultScale MinZoomScale to MaxZoomScale, MoveStep 1 to
// MaxMoveStep), and that is the value written back at close.
AppOptions LoadAppOptions(const SettingsStore& store);
void SaveAppOptions(SettingsStore& store, const AppOptions& options);

// "RecentFolder": the file dialogs' initial folder ("" by default).
std::string LoadRecentFolder(const SettingsStore& store);
void SaveRecentFolder(SettingsStore& store, const std::string& folder);

// "ShowWelcome": true until the About box has greeted the user once.
bool LoadShowWelcome(const SettingsStore& store);
void SaveShowWelcome(SettingsStore& store, bool show);

// "StatusBar": the main window shows its status bar (true by default).
bool LoadStatusBarShown(const SettingsStore& store);
void SaveStatusBarShown(SettingsStore& store, bool shown);

// --- recent files: keys "1" to "4" of section "RecentFiles" ---

// Entry n - 1 is the text of key n, exactly as stored; "" for a key that is
// missing or empty. Packing the entries and the menu belong to the recent
// files list, which calls these.
using RecentFileTexts = std::array<std::string, 4>;
RecentFileTexts ReadRecentFiles(const SettingsStore& store);
// All four keys, entries not in use as "".
void WriteRecentFiles(SettingsStore& store, const RecentFileTexts& files);

// --- what the main window reads at start-up and writes at close ---

struct AppSettings {
  WindowPlacement Placement = DefaultMainWindowPlacement();
  AppOptions Options;
  std::string RecentFolder;
  RecentFileTexts RecentFiles;
};

// Placement, options, "RecentFolder", recent files, in this order.
AppSettings LoadAppSettings(const SettingsStore& store);
// The same order. The placement is the window's current record (its length is
// not stored).
void SaveAppSettings(SettingsStore& store, const AppSettings& settings);

// --- recent function texts: keys "1" to "25" of section "RecentFunctions" ---

inline constexpr int RecentFunctionsMax = 25;

// The non-empty texts of keys "1" to "25", in key order; "1" is the newest.
std::vector<std::string> LoadRecentFunctions(const SettingsStore& store);
// Puts newText at the head: key "1" ← newText, then each text of list (the list
// as read when the dialog opened) that differs from newText, exactly compared,
// goes to the next key, stopping after key "25". Keys beyond the last one
// written keep their old values.
void SaveRecentFunctions(SettingsStore& store, const std::string& newText,
                         const std::vector<std::string>& list);

// --- window positions of the tool windows ---

// The screen as the windows measure it: its size in twips and the twips per
// pixel in each direction (15 at 96 dots per inch).
struct ScreenMetrics {
  double WidthTwips = 0;
  double HeightTwips = 0;
  double TwipsPerPixelX = 15;
  double TwipsPerPixelY = 15;
};

struct TwipSize {
  double Width = 0;
  double Height = 0;
};

// (screen - window) rounded to a whole number, halves to even, then halved
// with truncation: the offset that centres a window, in twips.
int32_t CenteredOffset(double screenTwips, double windowTwips);

// The modeless list windows, Graphs and Variables.
enum class ListWindow { Graphs, Variables };
const char* SectionOf(ListWindow window);

// "Show": whether the window opens at start-up (Graphs true, Variables false by
// default). The main window reads and writes it only while SaveWindowsPos is on.
bool LoadListWindowShown(const SettingsStore& store, ListWindow window);
void SaveListWindowShown(SettingsStore& store, ListWindow window, bool shown);

// The rectangle, in pixels, that centres the window on the screen: the twips
// are rounded to whole numbers, then integer-divided by the rounded twips per
// pixel (at least 1). The Variables window's rectangle lies 30 pixels further
// right and down, so the two do not cover each other.
RectL DefaultListWindowRect(ListWindow window, const ScreenMetrics& screen, TwipSize size);
// "rcNormalPosition.left", ".top", ".right", ".bottom" with the default above
// (read while SaveWindowsPos is on).
RectL LoadListWindowRect(const SettingsStore& store, ListWindow window, const ScreenMetrics& screen,
                         TwipSize size);
// The record applied at open: flags 0, shown normally, the loaded rectangle.
WindowPlacement LoadListWindowPlacement(const SettingsStore& store, ListWindow window,
                                        const ScreenMetrics& screen, TwipSize size);
// Writes the four keys in the order left, top, right, bottom.
void SaveListWindowRect(SettingsStore& store, ListWindow window, const RectL& rect);

// Left and top in twips.
struct TwipPoint {
  int32_t Left = 0;
  int32_t Top = 0;
  friend bool operator==(const TwipPoint&, const TwipPoint&) = default;
};
// Where the window goes while SaveWindowsPos is off: centred in twips; the
// Variables window then 450 twips further right and down.
TwipPoint CenteredListWindowPosition(ListWindow window, const ScreenMetrics& screen, TwipSize size);

// The modal tool windows, each with "Top" and "Left" in its own section.
enum class ToolWindow { Evaluate, Trace, Analyze, Integrate, Extrema, Intersections };
const char* SectionOf(ToolWindow window);

// Top and left in twips, single precision as stored.
struct ToolWindowPosition {
  float Top = 0;
  float Left = 0;
  friend bool operator==(const ToolWindowPosition&, const ToolWindowPosition&) = default;
};
// The centred position (used as it is while SaveWindowsPos is off).
ToolWindowPosition CenteredToolWindowPosition(const ScreenMetrics& screen, TwipSize size);
// "Top", then "Left", with the centred position as default (read while
// SaveWindowsPos is on).
ToolWindowPosition LoadToolWindowPosition(const SettingsStore& store, ToolWindow window,
                                          const ScreenMetrics& screen, TwipSize size);
// Writes "Top", then "Left".
void SaveToolWindowPosition(SettingsStore& store, ToolWindow window, ToolWindowPosition position);

}  // namespace curvix
