// Conversions of settings texts. Hand-written scanning and std::from_chars /
// std::to_chars only: nothing here looks at the C or C++ locale.
#include "app/SettingsStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace curvix {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal number: optional sign, digits, at most one ".", at least one
// digit in all.
struct DecimalText {
  // Kept apart from the digits, so that rounding works on the magnitude and is the same for both
  // signs.
  bool Negative = false;
  std::string_view Whole;
  std::string_view Fraction;
};

// Whole and Fraction are views into the caller's text, which must outlive the result. "12." and
// ".5" pass, while "." and "-" fail for want of a digit. A second point ends up in Fraction and
// fails the digit test there.
std::optional<DecimalText> ScanDecimal(std::string_view t) {
  t = TrimBlanks(t);
  DecimalText d;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    d.Negative = t.front() == '-';
    t.remove_prefix(1);
  }
  const std::size_t point = t.find('.');
  // Without a point the count is npos, and Whole takes all that is left.
  d.Whole = t.substr(0, point);
  if (point != std::string_view::npos) d.Fraction = t.substr(point + 1);
  if (d.Whole.empty() && d.Fraction.empty()) return std::nullopt;
  if (!std::all_of(d.Whole.begin(), d.Whole.end(), IsDigit)) return std::nullopt;
  if (!std::all_of(d.Fraction.begin(), d.Fraction.end(), IsDigit)) return std::nullopt;
  return d;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

std::optional<int32_t> SettingToLong(std::string_view text) {
  const auto d = ScanDecimal(text);
  if (!d) return std::nullopt;
  constexpr int64_t tooLarge = int64_t{1} << 32;
  int64_t mag = 0;
  for (char c : d->Whole) {
    mag = mag * 10 + (c - '0');
    // Stopping just past 2^32 keeps the next step far inside 64 bits, however many digits follow.
    // The exact 32-bit range is tested only after rounding.
    if (mag > tooLarge) return std::nullopt;
  }
  // Nearest whole number, halves to even, decided on the digits themselves.
  if (!d->Fraction.empty()) {
    const char first = d->Fraction.front();
    const bool restNonZero =
        std::any_of(d->Fraction.begin() + 1, d->Fraction.end(), [](char c) { return c != '0'; });
    // "2.51" has first digit 5 and a non-zero rest, so it gives 3. "2147483647.5" is a tie on an
    // odd number, becomes 2147483648 and fails the range test below.
    if (first > '5' || (first == '5' && (restNonZero || (mag & 1) != 0))) ++mag;
  }
  // Negated in 64 bits, so "-2147483648" is accepted although its magnitude does not fit int32_t.
  const int64_t value = d->Negative ? -mag : mag;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<bool> SettingToBool(std::string_view text) {
  const std::string_view t = TrimBlanks(text);
  if (EqualsNoCase(t, "True")) return true;
  if (EqualsNoCase(t, "False")) return false;
  const auto d = ScanDecimal(t);
  if (!d) return std::nullopt;
  auto nonZero = [](char c) { return c != '0'; };
  // Looks at the digits instead of converting: "0.001" is true, where rounding to a whole number
  // would make it false.
  return std::any_of(d->Whole.begin(), d->Whole.end(), nonZero) ||
         std::any_of(d->Fraction.begin(), d->Fraction.end(), nonZero);
}

std::optional<float> SettingToSingle(std::string_view text) {
  std::string_view t = TrimBlanks(text);
  // std::from_chars takes a leading "-" but no "+", so the plus is removed here. The test after it
  // keeps "+-5" from being read as -5.
  if (!t.empty() && t.front() == '+') {
    t.remove_prefix(1);
    if (!t.empty() && t.front() == '-') return std::nullopt;
  }
  if (t.empty()) return std::nullopt;
  float value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  // Each test catches something else: ec a text that is no number or is out of range, end a
  // trailing rest as in "12abc", and isfinite the words "inf" and "nan", which std::from_chars
  // accepts.
  if (ec != std::errc{} || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string LongToSetting(int32_t value) { return std::to_string(value); }

std::string BoolToSetting(bool value) { return value ? "True" : "False"; }

std::string SingleToSetting(float value) {
  if (value == 0) value = 0;  // no "-0"
  // Fixed notation writes out every zero: the largest float takes 39 digits and 1e-38 takes 40
  // characters, so 64 leave room for sign and digits.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc{}) return "0";
  return std::string(buffer, end);
}

int32_t SettingsStore::GetLong(const std::string& section, const std::string& key, int32_t defaultValue) const {
  // The default travels as text, so a missing key takes the same path as a stored one; value_or
  // then covers a stored text that does not convert.
  return SettingToLong(GetSetting(section, key, LongToSetting(defaultValue))).value_or(defaultValue);
}

bool SettingsStore::GetBool(const std::string& section, const std::string& key, bool defaultValue) const {
  return SettingToBool(GetSetting(section, key, BoolToSetting(defaultValue))).value_or(defaultValue);
}

float SettingsStore::GetSingle(const std::string& section, const std::string& key, float defaultValue) const {
  return SettingToSingle(GetSetting(section, key, SingleToSetting(defaultValue))).value_or(defaultValue);
}

void SettingsStore::SaveLong(const std::string& section, const std::string& key, int32_t value) {
  SaveSetting(section, key, LongToSetting(value));
}

void SettingsStore::SaveBool(const std::string& section, const std::string& key, bool value) {
  SaveSetting(section, key, BoolToSetting(value));
}

void SettingsStore::SaveSingle(const std::string& section, const std::string& key, float value) {
  SaveSetting(section, key, SingleToSetting(value));
}

std::string MemorySettingsStore::GetSetting(const std::string& section, const std::string& key,
                                            const std::string& defaultText) const {
  // Only an absent key gives the default; a key stored with an empty text gives "".
  return Find(section, key).value_or(defaultText);
}

void MemorySettingsStore::SaveSetting(const std::string& section, const std::string& key,
                                      const std::string& text) {
  // A second save under the same section and key replaces the text, so size() counts distinct
  // keys, not writes.
  values_[{section, key}] = text;
}

std::optional<std::string> MemorySettingsStore::Find(const std::string& section, const std::string& key) const {
  const auto it = values_.find({section, key});
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace curvix
