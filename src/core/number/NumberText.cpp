/*
 * Turns text into numbers and back without consulting the locale. Both parsers pass the text
 * through IsNumberText first, and the split into sign, whole digits and decimals relies on it,
 * since digits are then taken as c - '0' unchecked. TryParseFixed answers with a status that
 * ParseFixed turns into exceptions, while ParseLong works on the digits itself and throws
 * directly.
 */
#include "number/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/RuntimeFailure.h"

namespace curvix {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsNumberText(std::string_view t) {
  // A leading point passes, so ".5" and "-.5" are numbers; "-." fails on its last character.
  if (t.empty() || t == "-" || t == "." || t.back() == '.') return false;
  size_t i = (t.front() == '-') ? 1 : 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (t[i] == '.') {
      if (point) return false;
      point = true;
    } else if (!IsDigit(t[i])) {
      return false;
    }
  }
  return true;
}

std::string FormatFixed(FixedDecimal value) {
  const int64_t raw = value.Raw();
  // Magnitude in unsigned arithmetic: the most negative value has no positive twin.
  const uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  uint64_t whole = mag / FixedDecimal::Scale;
  uint64_t frac = mag % FixedDecimal::Scale;

  char buf[32];
  char* p = buf;
  if (raw < 0) *p++ = '-';
  p = std::to_chars(p, buf + sizeof buf, whole).ptr;
  if (frac != 0) {
    *p++ = '.';
    char digits[4];
    // Filled from the right to a fixed four places, which keeps leading zeros: raw -5 gives "0005"
    // and the text "-0.0005".
    for (int i = 3; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + frac % 10);
      frac /= 10;
    }
    // Stops at the latest on the first digit, because frac is not 0 here: "2050" is cut to "205".
    int n = 4;
    while (digits[n - 1] == '0') --n;
    p = std::copy(digits, digits + n, p);
  }
  return std::string(buf, p);
}

std::string FormatLong(int32_t value) {
  char buf[16];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

ParseStatus TryParseFixed(std::string_view t, FixedDecimal& out) {
  if (!IsNumberText(t)) return ParseStatus::TypeMismatch;
  const bool negative = t.front() == '-';
  std::string_view body = negative ? t.substr(1) : t;
  const size_t point = body.find('.');
  const std::string_view whole = body.substr(0, point);
  const std::string_view frac =
      point == std::string_view::npos ? std::string_view{} : body.substr(point + 1);

  if (frac.size() > 4) {
    // More decimals than the type holds: read as a double and round to the
    // nearest ten-thousandth, as every other double is.
    double d = 0;
    // A body such as ".12345" gets a digit before its point.
    const std::string digits = (body.front() == '.' ? "0" : "") + std::string(body);
    if (std::from_chars(digits.data(), digits.data() + digits.size(), d).ec != std::errc{}) {
      // Out of the double range: far too large, or so small it rounds to 0.
      if (whole.find_first_not_of('0') != std::string_view::npos) return ParseStatus::Overflow;
      d = 0;
    }
    if (negative) d = -d;
    return FixedDecimal::TryFromDouble(d, out) ? ParseStatus::Ok : ParseStatus::Overflow;
  }

  // Exact: accumulate the ten-thousandths as a magnitude up to 2^63.
  constexpr UInt128 limit = static_cast<UInt128>(1) << 63;
  UInt128 mag = 0;
  for (char c : whole) {
    mag = mag * 10 + static_cast<unsigned>(c - '0');
    // Checked at each digit, so a text of any length cannot wrap mag, and the four further digits
    // below still fit in 128 bits.
    if (mag > limit) return ParseStatus::Overflow;
  }
  // Missing decimals count as 0, which scales the value to ten-thousandths: "1.5" goes 1, 15, 150,
  // 1500, 15000.
  for (size_t i = 0; i < 4; ++i) {
    mag = mag * 10 + (i < frac.size() ? static_cast<unsigned>(frac[i] - '0') : 0u);
  }
  // A magnitude of exactly 2^63 exists only below zero, as "-922337203685477.5808".
  if (mag > limit || (!negative && mag == limit)) return ParseStatus::Overflow;
  const uint64_t m = static_cast<uint64_t>(mag);
  // Negated while unsigned, as -m would overflow for 2^63 in a signed type.
  out = FixedDecimal::FromRaw(negative ? static_cast<int64_t>(0 - m) : static_cast<int64_t>(m));
  return ParseStatus::Ok;
}

FixedDecimal ParseFixed(std::string_view t) {
  FixedDecimal value;
  switch (TryParseFixed(t, value)) {
    case ParseStatus::Ok: return value;
    case ParseStatus::TypeMismatch: throw TypeMismatch();
    case ParseStatus::Overflow: break;
  }
  throw Overflow();
}

int32_t ParseLong(std::string_view t) {
  if (!IsNumberText(t)) throw TypeMismatch();
  const bool negative = t.front() == '-';
  std::string_view body = negative ? t.substr(1) : t;
  const size_t point = body.find('.');
  const std::string_view whole = body.substr(0, point);
  const std::string_view frac =
      point == std::string_view::npos ? std::string_view{} : body.substr(point + 1);

  constexpr int64_t tooLarge = int64_t{1} << 33;  // beyond any 32-bit value
  int64_t mag = 0;
  for (char c : whole) {
    mag = mag * 10 + (c - '0');
    // Stopping here keeps the next multiplication by 10 far inside 64 bits.
    if (mag > tooLarge) throw Overflow();
  }
  // Nearest whole number, ties to even, decided exactly on the digits.
  if (!frac.empty()) {
    const char first = frac.front();
    const bool restNonZero =
        std::any_of(frac.begin() + 1, frac.end(), [](char c) { return c != '0'; });
    // "2.5" stays 2, "3.5" becomes 4, and "2.501" becomes 3 because it is past the tie.
    if (first > '5' || (first == '5' && (restNonZero || (mag & 1) != 0))) ++mag;
  }
  const int64_t value = negative ? -mag : mag;
  // Tested after rounding: "2147483647.5" rounds up out of range, while "-2147483648.5" ties to
  // the even -2147483648 and passes.
  if (value > INT32_MAX || value < INT32_MIN) throw Overflow();
  return static_cast<int32_t>(value);
}

}  // namespace curvix
