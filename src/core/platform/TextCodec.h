// The two encodings the program meets. A document's contents (function texts,
// descriptions, names, tag names) are Latin-1, one byte per character, as the
// file format keeps them. Everything shown to a person (message boxes, the
// command line's output) and every path is UTF-8. A content text that goes
// into a message is converted on the way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace curvix {

// Latin-1 bytes as UTF-8: bytes below 0x80 stay, the others take two bytes.
inline std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

// The characters of a UTF-8 text: every byte that does not continue a
// sequence starts one (a stray byte counts as a character of its own).
inline bool StartsUtf8Character(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace curvix
