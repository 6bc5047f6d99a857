// The recent files list of the File menu: four full paths, entry 1 the
// newest, each shown as an item "&n " + the file's short title. The menu
// mirrors this model: item n is visible exactly when the model says so, and
// the separator above the items once any entry is in use.
#pragma once

#include <array>
#include <string>

#include "app/AppSettings.h"

namespace curvix {

class RecentFilesList {
 public:
  static constexpr int Count = 4;

  // Fills the list from the stored keys "1" to "4": each non-empty value
  // becomes the next entry, so empty keys leave no gaps.
  void LoadRecentFiles(const RecentFileTexts& stored);
  // Moves or puts path at entry 1 (compared without regard to letter case;
  // a path equal to entry 1 changes nothing, not even its letter case).
  void AddRecentFile(const std::string& path);
  // The four entries as they are written back; "" for an entry not in use.
  RecentFileTexts SaveRecentFiles() const { return entries_; }

  // 1-based.
  const std::string& Entry(int n) const { return entries_[static_cast<size_t>(n - 1)]; }
  bool ItemVisible(int n) const { return visible_[static_cast<size_t>(n - 1)]; }
  bool SeparatorVisible() const { return separator_; }
  // "&n " + ShortCaption(GetFileTitle(entry n)).
  std::string Caption(int n) const;

 private:
  RecentFileTexts entries_;
  std::array<bool, Count> visible_{};
  bool separator_ = false;
};

}  // namespace curvix
