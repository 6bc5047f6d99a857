/*
 * Keeps the entries, their visible flags and the separator flag in step: loading packs the stored
 * texts to the front, adding shifts entries down, and a caption is built from the entry's file
 * title.
 */
#include "app/RecentFiles.h"

#include "app/modMain.h"

namespace curvix {
namespace {

// Paths compare without regard to letter case (Latin-1 letters).
std::string Lower(const std::string& text) {
  std::string r = text;
  for (char& c : r) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
      c = static_cast<char>(u + 32);
    }
  }
  return r;
}

}  // namespace

// Slots past the last non-empty text are not cleared, so this expects a newly made list.
void RecentFilesList::LoadRecentFiles(const RecentFileTexts& stored) {
  int next = 0;
  for (const std::string& value : stored) {
    if (value.empty()) continue;
    entries_[static_cast<size_t>(next)] = value;
    visible_[static_cast<size_t>(next)] = true;
    ++next;
  }
  if (next > 0) separator_ = true;
}

void RecentFilesList::AddRecentFile(const std::string& path) {
  const std::string wanted = Lower(path);
  int j = Count - 1;  // by default every entry moves down and the last falls off
  for (int k = 1; k <= Count; ++k) {
    if (Lower(entries_[static_cast<size_t>(k - 1)]) != wanted) continue;
    if (k == 1) return;
    j = k - 1;
    break;
  }
  // Runs from the bottom up, so each entry is copied before it is overwritten. With a, b, c, d and
  // path C, j is 2: b and a move down, C takes the head and d stays.
  for (int m = j; m >= 1; --m) {
    if (!visible_[static_cast<size_t>(m - 1)]) continue;
    entries_[static_cast<size_t>(m)] = entries_[static_cast<size_t>(m - 1)];
    visible_[static_cast<size_t>(m)] = true;
  }
  entries_[0] = path;
  if (!separator_) {
    separator_ = true;
    visible_[0] = true;
  }
  visible_[0] = true;
}

std::string RecentFilesList::Caption(int n) const {
  return "&" + std::to_string(n) + " " + ShortCaption(GetFileTitle(Entry(n)));
}

}  // namespace curvix
