#include "number/FixedFormat.h"

#include <cstdint>
#include <cstring>

namespace curvix {
namespace {

// "00" "01" ... "99": two digits per table look-up halve the divisions.
struct DigitPairs {
  char Text[200];
  constexpr DigitPairs() : Text{} {
    for (int i = 0; i < 100; ++i) {
      Text[2 * i] = static_cast<char>('0' + i / 10);
      Text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs Pairs;

inline void PutPair(char* at, uint32_t twoDigits) {
  std::memcpy(at, Pairs.Text + 2 * twoDigits, 2);
}

// Digits of a whole number: 1 for 0.
inline int DigitCount(uint64_t v) {
  int n = 1;
  for (;;) {
    if (v < 10) return n;
    if (v < 100) return n + 1;
    if (v < 1000) return n + 2;
    if (v < 10000) return n + 3;
    v /= 10000;
    n += 4;
  }
}

// Writes v's digits ending just before `end`, from the last pair backwards.
inline void PutWholeBackwards(char* end, uint64_t v) {
  while (v >= 100) {
    end -= 2;
    PutPair(end, static_cast<uint32_t>(v % 100));
    v /= 100;
  }
  if (v >= 10) {
    PutPair(end - 2, static_cast<uint32_t>(v));
  } else {
    end[-1] = static_cast<char>('0' + v);
  }
}

}  // namespace

char* WriteFixed(char* out, FixedDecimal value) {
  const int64_t raw = value.Raw();
  // The magnitude in unsigned arithmetic: the most negative value has no
  // positive twin.
  const uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  *out = '-';
  out += raw < 0;
  const uint64_t whole = mag / FixedDecimal::Scale;
  const uint32_t frac = static_cast<uint32_t>(mag % FixedDecimal::Scale);

  if (whole < 10) {
    *out++ = static_cast<char>('0' + whole);  // most plotted values
  } else {
    const int n = DigitCount(whole);
    PutWholeBackwards(out + n, whole);
    out += n;
  }
  if (frac == 0) return out;

  // All four decimals are written; the trailing zeros are then left out by
  // where the text ends.
  out[0] = '.';
  const uint32_t high = frac / 100, low = frac % 100;
  PutPair(out + 1, high);
  PutPair(out + 3, low);
  int kept;
  if (low != 0) {
    kept = low % 10 != 0 ? 4 : 3;
  } else {
    kept = high % 10 != 0 ? 2 : 1;
  }
  return out + 1 + kept;
}

}  // namespace curvix
