/*
 * Converts file names between the core's raw bytes and QStrings without losing a byte, and
 * compares and normalises paths on top of that. FromFsPath asks SequenceLength how far each
 * well-formed sequence runs and turns any byte outside one into a marker code unit; FsPath turns
 * markers back into bytes. AbsoluteFsPath goes through both, so odd bytes survive normalising.
 */
#include "PathText.h"

#include <filesystem>

namespace curvix {
namespace {

// A lone low surrogate stands for a byte that is not part of UTF-8.
constexpr char16_t KeptByteBase = 0xDC00;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at text[i] (overlong forms,
// surrogates and code points above U+10FFFF are not), 0 for none.
std::size_t SequenceLength(const std::string& text, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char first = at(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the range of the second byte
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    // These limits also protect the round trip: ED B2 80 would decode to U+DC80, the marker for
    // byte 0x80, so it is refused and becomes three kept bytes.
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length test must come first, as it stops at(1) from reading past the end.
  if (i + length > text.size() || at(1) < low || at(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(at(k))) return 0;
  }
  return length;
}

// U+20AC becomes E2 82 AC. Callers never pass a surrogate.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string FsPath(const QString& path) {
  std::string out;
  out.reserve(static_cast<std::size_t>(path.size()));
  for (qsizetype i = 0; i < path.size(); ++i) {
    const char16_t u = path[i].unicode();
    // Pairs are tested before kept bytes: U+10080 is D800 DC80, whose second half alone would pass
    // for byte 0x80.
    if (QChar::isHighSurrogate(u) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
      AppendUtf8(out, QChar::surrogateToUcs4(u, path[i + 1].unicode()));
      ++i;
    } else if (u >= KeptByteBase + 0x80 && u <= KeptByteBase + 0xFF) {
      out += static_cast<char>(u - KeptByteBase);
    } else if (QChar::isSurrogate(u)) {
      AppendUtf8(out, 0xFFFD);  // half a pair, typed or pasted: no byte of a name
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

QString FromFsPath(const std::string& path) {
  QString out;
  out.reserve(static_cast<qsizetype>(path.size()));
  for (std::size_t i = 0; i < path.size();) {
    const auto first = static_cast<unsigned char>(path[i]);
    if (first < 0x80) {
      out += QChar(first);
      ++i;
      continue;
    }
    const std::size_t length = SequenceLength(path, i);
    if (length == 0) {
      // Only this byte is consumed, so C3 41 gives U+DCC3 and then a plain A.
      out += QChar(static_cast<char16_t>(KeptByteBase + first));
      ++i;
      continue;
    }
    out += QString::fromUtf8(path.data() + i, static_cast<qsizetype>(length));
    i += length;
  }
  return out;
}

QString DisplayPath(const std::string& path) {
  return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

bool SamePathIgnoringCase(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    // Surrogates must match exactly, so letters beyond U+FFFF that differ only in case count as
    // different.
    if (a[i].isSurrogate() || b[i].isSurrogate() || a[i].toLower() != b[i].toLower()) return false;
  }
  return true;
}

QString AbsoluteFsPath(const QString& path) {
  if (path.isEmpty()) return path;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(FsPath(path), ec);
  // On failure the path comes back as given, possibly still relative.
  if (ec) return path;
  return FromFsPath(absolute.lexically_normal().native());
}

}  // namespace curvix
