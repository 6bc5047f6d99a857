// The per-user settings store as core sees it: texts addressed by section and
// key under the application "Curvix". The program installs the QSettings store
// (src/qt), tests and the command-line tool a MemorySettingsStore.
//
// Every value is a text. The typed helpers convert with fixed rules, whatever
// the locale:
//   integers  read from decimal text, written as decimal digits ("-" for negatives);
//   Booleans  read from "True"/"False" (any letter case) or from a number
//             (0 false, any other number true), written as "True"/"False";
//   positions single-precision numbers, written as the shortest text that
//             reads back to the same value ("1234.5", "-150").
// A stored text that does not convert falls back to the key's default, the
// same value a missing key gives: a hand-edited store never stops the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace curvix {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The stored text, or defaultText when the key is absent.
  virtual std::string GetSetting(const std::string& section, const std::string& key,
                                 const std::string& defaultText = "") const = 0;
  // Stores the text, creating section and key as needed. Nothing is ever
  // deleted; the result is not checked.
  virtual void SaveSetting(const std::string& section, const std::string& key,
                           const std::string& text) = 0;

  int32_t GetLong(const std::string& section, const std::string& key, int32_t defaultValue) const;
  bool GetBool(const std::string& section, const std::string& key, bool defaultValue) const;
  float GetSingle(const std::string& section, const std::string& key, float defaultValue) const;

  void SaveLong(const std::string& section, const std::string& key, int32_t value);
  void SaveBool(const std::string& section, const std::string& key, bool value);
  void SaveSingle(const std::string& section, const std::string& key, float value);
};

// The conversions behind the typed helpers; nullopt for a text that does not
// convert. Blanks around a text are ignored; a leading "+" is allowed.
// Integers: a decimal number, a fraction rounded to the nearest whole number
// with halves to even ("2.5" → 2, "3.5" → 4); out of the 32-bit range fails.
std::optional<int32_t> SettingToLong(std::string_view text);
// "True"/"False" in any letter case, or a decimal number (zero false).
std::optional<bool> SettingToBool(std::string_view text);
// A finite decimal number, exponent allowed, within the single-precision range.
std::optional<float> SettingToSingle(std::string_view text);

std::string LongToSetting(int32_t value);
std::string BoolToSetting(bool value);  // "True" or "False"
std::string SingleToSetting(float value);

// A store held in memory, for tests and the command-line tool. Open for
// extension so tests can record the writes.
class MemorySettingsStore : public SettingsStore {
 public:
  std::string GetSetting(const std::string& section, const std::string& key,
                         const std::string& defaultText = "") const override;
  void SaveSetting(const std::string& section, const std::string& key, const std::string& text) override;

  // The stored text, nullopt when the key is absent.
  std::optional<std::string> Find(const std::string& section, const std::string& key) const;
  std::size_t size() const { return values_.size(); }

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace curvix
