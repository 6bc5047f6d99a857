// The settings store over QSettings: an INI file per user, one group per
// section, every value a QString. Settings texts are UTF-8 (paths as the file
// system encodes them; function texts are plain ASCII), so the file shows
// "Граф.cvx" as it is, and every text round-trips exactly (QSettings quotes
// and escapes what needs it in the file). A text that is not UTF-8, a path
// whose name is not, is kept as bytes: "@ByteArray(lat\xe9.cvx)".
#pragma once

#include <QSettings>
#include <QString>

#include "app/SettingsStore.h"

namespace curvix {

class QtSettingsStore final : public SettingsStore {
 public:
  // The user's own store: INI format, user scope, organisation and
  // application "Curvix".
  QtSettingsStore();
  // A store in the given INI file (tests point it at a temporary folder).
  explicit QtSettingsStore(const QString& iniFilePath);

  std::string GetSetting(const std::string& section, const std::string& key,
                         const std::string& defaultText = "") const override;
  // Written through to the file at once, so another store on the same file,
  // or another instance of the program, sees it.
  void SaveSetting(const std::string& section, const std::string& key, const std::string& text) override;

  QString FileName() const { return settings_.fileName(); }

 private:
  mutable QSettings settings_;
};

}  // namespace curvix
