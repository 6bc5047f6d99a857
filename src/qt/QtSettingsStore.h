// The settings store over QSettings: an INI file per user, one group per
// section, every value a QString. Settings texts are UTF-8 (paths as the file
// system encodes them; function texts are plain ASCII), so the file shows
// "Граф.cvx" as it is, and every text round-trips exactly (QSettings quotes
// and escapes what needs it in the file). A text that is not UTF-8, a path
// whose name is not, is kept as bytes: "@ByteArray(lat\xe9.cvx)".
//
// Only a regular file is read or written. Reading a FIFO would wait for a
// writer for ever, and a directory or a device is no settings file: such a
// path is left alone, and the program runs on its defaults, the values saved
// during the run kept in memory until it ends. A file that turns into one of
// those while the program runs is left alone from the next save on.
#pragma once

#include <QSettings>
#include <QString>

#include <memory>

#include "app/SettingsStore.h"

namespace curvix {

class QtSettingsStore final : public SettingsStore {
 public:
  // The user's own store: "Curvix/Curvix.ini" in the user's configuration
  // folder (XDG_CONFIG_HOME, or ~/.config).
  QtSettingsStore();
  // A store in the given INI file (tests point it at a temporary folder).
  explicit QtSettingsStore(const QString& iniFilePath);

  std::string GetSetting(const std::string& section, const std::string& key,
                         const std::string& defaultText = "") const override;
  // Written through to the file at once, so another store on the same file,
  // or another instance of the program, sees it.
  void SaveSetting(const std::string& section, const std::string& key, const std::string& text) override;

  QString FileName() const { return fileName_; }
  // False once the path was found to hold something other than a regular
  // file (at the start, or before a save), so it is neither read nor written.
  bool UsesFile() const { return settings_ != nullptr; }

 private:
  QString fileName_;
  std::unique_ptr<QSettings> settings_;  // null while the file is left alone
  MemorySettingsStore session_;          // this run's values when it is
};

}  // namespace curvix
