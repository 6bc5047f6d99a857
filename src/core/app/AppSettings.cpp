// Keys, defaults and the order of reads and writes of everything the
// application keeps per user.
#include "app/AppSettings.h"

#include <algorithm>

#include "view/Rounding.h"

namespace curvix {

namespace {

// The main window and the list windows store their edges under these same names, told apart by
// section. Renaming one would orphan the positions users have already saved.
constexpr const char* KeyLeft = "rcNormalPosition.left";
constexpr const char* KeyTop = "rcNormalPosition.top";
constexpr const char* KeyRight = "rcNormalPosition.right";
constexpr const char* KeyBottom = "rcNormalPosition.bottom";

// Whole number, halves to even, as the window sizes and the twips per pixel
// are rounded before any integer division.
int64_t Whole(double v) { return RoundTwips(v); }

// A display of more than 1440 dots per inch would round to 0 twips per pixel;
// one is the least that still divides.
int64_t WholeTwipsPerPixel(double tpp) { return std::max<int64_t>(1, Whole(tpp)); }

// Each edge is read with its own default, so a partly stored rectangle can mix stored and default
// edges. Nothing here checks that right lies beyond left or bottom below top.
RectL LoadRect(const SettingsStore& store, const char* section, const RectL& defaults) {
  RectL r;
  r.left = store.GetLong(section, KeyLeft, defaults.left);
  r.top = store.GetLong(section, KeyTop, defaults.top);
  r.right = store.GetLong(section, KeyRight, defaults.right);
  r.bottom = store.GetLong(section, KeyBottom, defaults.bottom);
  return r;
}

// A stored option of no size (zero or below) has no meaning as a scale or a
// step and gives its default; any other is brought into [low, high].
int32_t WithinRange(int32_t stored, int32_t low, int32_t high, int32_t fallback) {
  // With a range of 1 to 100 and a fallback of 10, a stored -5 gives 10, while 250 gives 100. The
  // fallback itself is not clamped.
  if (stored <= 0) return fallback;
  return std::clamp(stored, low, high);
}

// Writes the same four keys that LoadRect reads; the two must stay in step.
void SaveRect(SettingsStore& store, const char* section, const RectL& r) {
  store.SaveLong(section, KeyLeft, r.left);
  store.SaveLong(section, KeyTop, r.top);
  store.SaveLong(section, KeyRight, r.right);
  store.SaveLong(section, KeyBottom, r.bottom);
}

}  // namespace

namespace {

// Widened before subtracting, because the distance between two 32-bit edges may not fit in 32
// bits. The result is negative when the edges are reversed.
int64_t Width(const RectL& r) { return static_cast<int64_t>(r.right) - r.left; }
int64_t Height(const RectL& r) { return static_cast<int64_t>(r.bottom) - r.top; }

// The length of [a0, a1) that lies in [b0, b1).
int64_t Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
  // [0, 10) and [5, 20) share 10 - 5 = 5. Ranges that lie apart give a negative difference, which
  // becomes 0.
  return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

// The gap between [a0, a1) and [b0, b1); 0 when they meet.
int64_t Gap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
  // At most one of the two differences is positive for ordinary ranges: [0, 10) and [15, 20) give
  // 15 - 10 = 5, in either order.
  return std::max<int64_t>({0, b0 - a1, a0 - b1});
}

// Tells whether enough of the window's top strip lies in the area for the user to take hold of it.
// ReachableWidth of its width must show, or the whole width when the window is narrower. The top
// edge may not be above the area and needs ReachableHeight below it, while the sides and the
// bottom may hang out.
bool WithinReach(const RectL& w, const RectL& area) {
  const int64_t shown = Overlap(w.left, w.right, area.left, area.right);
  return shown >= std::min<int64_t>(ReachableWidth, Width(w)) && w.top >= area.top &&
         static_cast<int64_t>(w.top) + ReachableHeight <= area.bottom;
}

}  // namespace

// Returns the window unchanged when some usable work area already lets the user reach it, or when
// there is no usable area to judge by. Otherwise it picks the nearest area, shrinks the window to
// fit there if need be and moves it inside by the shortest way. With an area of 0 to 1920 across,
// a window from 3000 to 3640 keeps its width of 640 and lands at 1280 to 1920.
RectL KeepWithinReach(const RectL& window, const std::vector<RectL>& workAreas) {
  std::vector<RectL> areas;
  for (const RectL& area : workAreas) {
    // Areas without size are dropped, so the clamping below has a real area to work in.
    if (Width(area) > 0 && Height(area) > 0) areas.push_back(area);
  }
  if (areas.empty()) return window;
  // All areas are tried before anything moves, so a window reachable on a second screen is not
  // pulled to the first.
  for (const RectL& area : areas) {
    if (WithinReach(window, area)) return window;
  }
  // The nearest area: the most overlap, then the smallest distance.
  const RectL* nearest = nullptr;
  int64_t bestOverlap = -1;
  double bestDistance = 0;
  for (const RectL& area : areas) {
    const int64_t overlap = Overlap(window.left, window.right, area.left, area.right) *
                            Overlap(window.top, window.bottom, area.top, area.bottom);
    // Doubles, because the square of a gap between 32-bit edges may exceed 64 bits.
    const double dx = static_cast<double>(Gap(window.left, window.right, area.left, area.right));
    const double dy = static_cast<double>(Gap(window.top, window.bottom, area.top, area.bottom));
    const double distance = dx * dx + dy * dy;
    // Both comparisons are strict, so among equal areas the earliest in the list wins. Distance
    // decides only between equal overlaps, typically when the window touches no area at all.
    if (nearest == nullptr || overlap > bestOverlap ||
        (overlap == bestOverlap && distance < bestDistance)) {
      nearest = &area;
      bestOverlap = overlap;
      bestDistance = distance;
    }
  }
  const RectL& a = *nearest;
  // The lower bound of 1 gives an empty or reversed rectangle some size. The upper bound makes the
  // window no larger than the area, which the position clamps rely on: std::clamp needs its low
  // bound not above its high one.
  const int64_t w = std::clamp<int64_t>(Width(window), 1, std::max<int64_t>(1, Width(a)));
  const int64_t h = std::clamp<int64_t>(Height(window), 1, std::max<int64_t>(1, Height(a)));
  // The window now lies wholly inside the area, not merely within reach, so its edges are bounded
  // by the area's and the casts below lose nothing.
  const int64_t left = std::clamp<int64_t>(window.left, a.left, a.right - w);
  const int64_t top = std::clamp<int64_t>(window.top, a.top, a.bottom - h);
  return RectL{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + w),
               static_cast<int32_t>(top + h)};
}

// The window starts maximized; 640 by 480 at the corner is the rectangle it takes when restored.
// LoadWindowPlacement uses these same values as the defaults of its reads.
WindowPlacement DefaultMainWindowPlacement() {
  WindowPlacement p;
  p.flags = 0;
  p.showCmd = SW_SHOWMAXIMIZED;
  p.ptMinPosition = {-1, -1};
  p.ptMaxPosition = {-1, -1};
  p.rcNormalPosition = {0, 0, 640, 480};
  return p;
}

// Reads every field with its own default from DefaultMainWindowPlacement. The rectangle is
// returned as stored: fitting it to the present screens is the work of KeepWithinReach, which is
// not called here.
WindowPlacement LoadWindowPlacement(const SettingsStore& store) {
  const WindowPlacement d = DefaultMainWindowPlacement();
  WindowPlacement p;
  p.flags = store.GetLong(SectionWindow, "flags", d.flags);
  p.showCmd = store.GetLong(SectionWindow, "showCmd", d.showCmd);
  // A placement saved while minimized opens maximized instead, so the program does not start as a
  // mere taskbar button.
  if (p.showCmd == SW_SHOWMINIMIZED) p.showCmd = SW_SHOWMAXIMIZED;
  p.ptMaxPosition.x = store.GetLong(SectionWindow, "ptMaxPosition.X", d.ptMaxPosition.x);
  p.ptMaxPosition.y = store.GetLong(SectionWindow, "ptMaxPosition.Y", d.ptMaxPosition.y);
  p.ptMinPosition.x = store.GetLong(SectionWindow, "ptMinPosition.X", d.ptMinPosition.x);
  p.ptMinPosition.y = store.GetLong(SectionWindow, "ptMinPosition.Y", d.ptMinPosition.y);
  p.rcNormalPosition = LoadRect(store, SectionWindow, d.rcNormalPosition);
  return p;
}

// Stores showCmd as it is, even when minimized; the replacement happens on loading.
void SaveWindowPlacement(SettingsStore& store, const WindowPlacement& p) {
  store.SaveLong(SectionWindow, "flags", p.flags);
  store.SaveLong(SectionWindow, "showCmd", p.showCmd);
  store.SaveLong(SectionWindow, "ptMaxPosition.X", p.ptMaxPosition.x);
  store.SaveLong(SectionWindow, "ptMaxPosition.Y", p.ptMaxPosition.y);
  store.SaveLong(SectionWindow, "ptMinPosition.X", p.ptMinPosition.x);
  store.SaveLong(SectionWindow, "ptMinPosition.Y", p.ptMinPosition.y);
  SaveRect(store, SectionWindow, p.rcNormalPosition);
}

// A default-constructed AppOptions supplies every default. The three numbers also pass through
// WithinRange, since the store may hold a value that no longer makes sense; the switches are taken
// as read.
AppOptions LoadAppOptions(const SettingsStore& store) {
  const AppOptions d;
  AppOptions o;
  o.View.ZoomStep =
      WithinRange(store.GetLong(SectionOptions, "ZoomStep", d.View.ZoomStep), 1, MaxZoomStep, d.View.ZoomStep);
  // The default scale is held to the zoom scale limits, so its lower bound is MinZoomScale, where
  // the two steps have 1.
  o.View.DefaultScale = WithinRange(store.GetLong(SectionOptions, "DefaultScale", d.View.DefaultScale),
                                    MinZoomScale, MaxZoomScale, d.View.DefaultScale);
  o.View.MoveStep =
      WithinRange(store.GetLong(SectionOptions, "MoveStep", d.View.MoveStep), 1, MaxMoveStep, d.View.MoveStep);
  o.AutoMaximize = store.GetBool(SectionOptions, "AutoMaximize", d.AutoMaximize);
  o.SaveWindowsPos = store.GetBool(SectionOptions, "SaveWindowsPos", d.SaveWindowsPos);
  o.ConfirmDelete = store.GetBool(SectionOptions, "ConfirmDelete", d.ConfirmDelete);
  o.DistinctColors = store.GetBool(SectionOptions, "DistinctColors", d.DistinctColors);
  o.View.SmoothCurves = store.GetBool(SectionOptions, "SmoothCurves", d.View.SmoothCurves);
  o.View.BreakAtPoles = store.GetBool(SectionOptions, "BreakAtPoles", d.View.BreakAtPoles);
  return o;
}

// Writes the numbers without a range check; LoadAppOptions brings them into range on the next
// read. A new option needs a line in both functions, with the same key.
void SaveAppOptions(SettingsStore& store, const AppOptions& o) {
  store.SaveLong(SectionOptions, "ZoomStep", o.View.ZoomStep);
  store.SaveLong(SectionOptions, "DefaultScale", o.View.DefaultScale);
  store.SaveLong(SectionOptions, "MoveStep", o.View.MoveStep);
  store.SaveBool(SectionOptions, "AutoMaximize", o.AutoMaximize);
  store.SaveBool(SectionOptions, "SaveWindowsPos", o.SaveWindowsPos);
  store.SaveBool(SectionOptions, "ConfirmDelete", o.ConfirmDelete);
  store.SaveBool(SectionOptions, "DistinctColors", o.DistinctColors);
  store.SaveBool(SectionOptions, "SmoothCurves", o.View.SmoothCurves);
  store.SaveBool(SectionOptions, "BreakAtPoles", o.View.BreakAtPoles);
}

std::string LoadRecentFolder(const SettingsStore& store) {
  return store.GetSetting(SectionOptions, "RecentFolder", "");
}

void SaveRecentFolder(SettingsStore& store, const std::string& folder) {
  store.SaveSetting(SectionOptions, "RecentFolder", folder);
}

// The welcome and status bar switches share the options' section but are not part of AppOptions,
// so SaveAppOptions neither writes nor resets them.
bool LoadShowWelcome(const SettingsStore& store) { return store.GetBool(SectionOptions, "ShowWelcome", true); }

void SaveShowWelcome(SettingsStore& store, bool show) { store.SaveBool(SectionOptions, "ShowWelcome", show); }

bool LoadStatusBarShown(const SettingsStore& store) { return store.GetBool(SectionOptions, "StatusBar", true); }

void SaveStatusBarShown(SettingsStore& store, bool shown) { store.SaveBool(SectionOptions, "StatusBar", shown); }

// Keys count from 1 while the array counts from 0, so files[0] comes from key "1". An empty entry
// keeps its place, unlike in LoadRecentFunctions.
RecentFileTexts ReadRecentFiles(const SettingsStore& store) {
  RecentFileTexts files;
  for (std::size_t i = 0; i < files.size(); ++i) {
    files[i] = store.GetSetting(SectionRecentFiles, std::to_string(i + 1), "");
  }
  return files;
}

// Writes every slot, empty ones included, so an entry removed from the array does not linger in
// the store.
void WriteRecentFiles(SettingsStore& store, const RecentFileTexts& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    store.SaveSetting(SectionRecentFiles, std::to_string(i + 1), files[i]);
  }
}

// Gathers the main window's placement, the options, the recent folder and the recent files. The
// recent functions, the list and tool windows, and the welcome and status bar switches have
// loaders of their own.
AppSettings LoadAppSettings(const SettingsStore& store) {
  AppSettings s;
  s.Placement = LoadWindowPlacement(store);
  s.Options = LoadAppOptions(store);
  s.RecentFolder = LoadRecentFolder(store);
  s.RecentFiles = ReadRecentFiles(store);
  return s;
}

// Writes the same four groups that LoadAppSettings reads, and leaves everything else in the store
// alone.
void SaveAppSettings(SettingsStore& store, const AppSettings& s) {
  SaveWindowPlacement(store, s.Placement);
  SaveAppOptions(store, s.Options);
  SaveRecentFolder(store, s.RecentFolder);
  WriteRecentFiles(store, s.RecentFiles);
}

// Empty entries are skipped and the rest move up, so the position in the list need not match the
// key number. All keys up to RecentFunctionsMax are tried, so a gap does not end the reading.
std::vector<std::string> LoadRecentFunctions(const SettingsStore& store) {
  std::vector<std::string> list;
  for (int n = 1; n <= RecentFunctionsMax; ++n) {
    std::string text = store.GetSetting(SectionRecentFunctions, std::to_string(n), "");
    if (!text.empty()) list.push_back(std::move(text));
  }
  return list;
}

// Puts the new text first and the older ones after it in their order. Saving "b" with the list a,
// b, c writes 1 = b, 2 = a, 3 = c. Keys beyond the last one written are not touched.
void SaveRecentFunctions(SettingsStore& store, const std::string& newText,
                         const std::vector<std::string>& list) {
  store.SaveSetting(SectionRecentFunctions, "1", newText);
  int n = 1;
  for (const std::string& item : list) {
    // n counts key 1 as well, so the list itself fills at most RecentFunctionsMax - 1 keys.
    if (n >= RecentFunctionsMax) break;
    // Skipped before n grows, so leaving out the duplicate makes no gap in the numbering.
    if (item == newText) continue;
    ++n;
    store.SaveSetting(SectionRecentFunctions, std::to_string(n), item);
  }
}

// Rounds the difference to a whole number first and then halves it, dropping any remainder towards
// zero: 6361 gives 3180. A window larger than the screen gets a negative offset.
int32_t CenteredOffset(double screenTwips, double windowTwips) {
  return SaturateInt32(Whole(screenTwips - windowTwips) / 2);
}

const char* SectionOf(ListWindow window) {
  return window == ListWindow::Graphs ? SectionGraphs : SectionVariables;
}

// On a first start the Graphs window is shown and the Variables window is not.
bool LoadListWindowShown(const SettingsStore& store, ListWindow window) {
  return store.GetBool(SectionOf(window), "Show", window == ListWindow::Graphs);
}

void SaveListWindowShown(SettingsStore& store, ListWindow window, bool shown) {
  store.SaveBool(SectionOf(window), "Show", shown);
}

// Works in pixels, though the screen and the window are measured in twips. With 15 twips a pixel,
// a screen 28800 wide and a window 4500 wide, left is 24300 / 15 / 2 = 810 and right is 810 + 300
// = 1110.
RectL DefaultListWindowRect(ListWindow window, const ScreenMetrics& screen, TwipSize size) {
  const int64_t tppX = WholeTwipsPerPixel(screen.TwipsPerPixelX);
  const int64_t tppY = WholeTwipsPerPixel(screen.TwipsPerPixelY);
  int64_t left = Whole(screen.WidthTwips - size.Width) / tppX / 2;
  int64_t top = Whole(screen.HeightTwips - size.Height) / tppY / 2;
  // The shift of 30 pixels keeps the Variables window from hiding a Graphs window of the same
  // size.
  if (window == ListWindow::Variables) {
    left += 30;
    top += 30;
  }
  // Measured from the shifted corner, so the shift moves the window without changing its size.
  const int64_t right = left + Whole(size.Width) / tppX;
  const int64_t bottom = top + Whole(size.Height) / tppY;
  return {SaturateInt32(left), SaturateInt32(top), SaturateInt32(right), SaturateInt32(bottom)};
}

// The centred rectangle serves edge by edge as the default for whatever the store lacks.
RectL LoadListWindowRect(const SettingsStore& store, ListWindow window, const ScreenMetrics& screen,
                         TwipSize size) {
  return LoadRect(store, SectionOf(window), DefaultListWindowRect(window, screen, size));
}

// Only the rectangle of a list window is kept in the store; flags and show state are fixed, so it
// opens neither minimized nor maximized. Whether it is shown at all is kept apart, by
// SaveListWindowShown.
WindowPlacement LoadListWindowPlacement(const SettingsStore& store, ListWindow window,
                                        const ScreenMetrics& screen, TwipSize size) {
  WindowPlacement p;
  p.flags = 0;
  p.showCmd = SW_SHOWNORMAL;
  p.rcNormalPosition = LoadListWindowRect(store, window, screen, size);
  return p;
}

void SaveListWindowRect(SettingsStore& store, ListWindow window, const RectL& rect) {
  SaveRect(store, SectionOf(window), rect);
}

// The counterpart of DefaultListWindowRect in twips: 450 twips are its 30 pixels at 15 twips a
// pixel. The sum is taken in 64 bits because the offset may already be at the 32-bit limit.
TwipPoint CenteredListWindowPosition(ListWindow window, const ScreenMetrics& screen, TwipSize size) {
  TwipPoint p{CenteredOffset(screen.WidthTwips, size.Width), CenteredOffset(screen.HeightTwips, size.Height)};
  if (window == ListWindow::Variables) {
    p.Left = SaturateInt32(int64_t{p.Left} + 450);
    p.Top = SaturateInt32(int64_t{p.Top} + 450);
  }
  return p;
}

const char* SectionOf(ToolWindow window) {
  switch (window) {
    case ToolWindow::Evaluate: return SectionEvaluate;
    case ToolWindow::Trace: return SectionTrace;
    case ToolWindow::Analyze: return SectionAnalyze;
    case ToolWindow::Integrate: return SectionIntegrate;
    case ToolWindow::Extrema: return SectionExtrema;
    case ToolWindow::Intersections: return SectionIntersections;
  }
  // Reached only by a value outside the cases above, which then shares Evaluate's section.
  return SectionEvaluate;
}

// The height comes first here, giving Top before Left, the reverse of the TwipPoint built in
// CenteredListWindowPosition.
ToolWindowPosition CenteredToolWindowPosition(const ScreenMetrics& screen, TwipSize size) {
  return {static_cast<float>(CenteredOffset(screen.HeightTwips, size.Height)),
          static_cast<float>(CenteredOffset(screen.WidthTwips, size.Width))};
}

// Top and Left fall back to the centred position separately. The size is used only for that
// centring; none is read from the store.
ToolWindowPosition LoadToolWindowPosition(const SettingsStore& store, ToolWindow window,
                                          const ScreenMetrics& screen, TwipSize size) {
  const ToolWindowPosition d = CenteredToolWindowPosition(screen, size);
  ToolWindowPosition p;
  p.Top = store.GetSingle(SectionOf(window), "Top", d.Top);
  p.Left = store.GetSingle(SectionOf(window), "Left", d.Left);
  return p;
}

void SaveToolWindowPosition(SettingsStore& store, ToolWindow window, ToolWindowPosition position) {
  store.SaveSingle(SectionOf(window), "Top", position.Top);
  store.SaveSingle(SectionOf(window), "Left", position.Left);
}

}  // namespace curvix
