// A settings store for tests: keeps the values in memory like the program's
// store keeps them in its file, and records every write in order.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/SettingsStore.h"

namespace curvix::testsupport {

struct SettingWrite {
  std::string Section;
  std::string Key;
  std::string Text;
  friend bool operator==(const SettingWrite&, const SettingWrite&) = default;
  friend std::ostream& operator<<(std::ostream& os, const SettingWrite& w) {
    return os << w.Section << "/" << w.Key << "=\"" << w.Text << "\"";
  }
};

class RecordingSettingsStore final : public MemorySettingsStore {
 public:
  void SaveSetting(const std::string& section, const std::string& key, const std::string& text) override {
    Writes.push_back({section, key, text});
    MemorySettingsStore::SaveSetting(section, key, text);
  }

  std::vector<SettingWrite> Writes;
};

}  // namespace curvix::testsupport
