/*
 * Cuts path texts at their last separator or last point, found by searching from the end; the
 * short caption builds on the extension helper and then counts characters.
 */
#include "app/modMain.h"

#include <vector>

#include "platform/TextCodec.h"

namespace curvix {

namespace {
constexpr char Separator = '/';
constexpr std::size_t ShortCaptionLimit = 30;
constexpr std::size_t ShortCaptionPart = 15;
}  // namespace

std::string AddBackslash(const std::string& path) {
  if (!path.empty() && path.back() == Separator) return path;
  return path + Separator;
}

// Without a NUL, find gives npos and substr returns the whole text.
std::string TrimNull(const std::string& text) { return text.substr(0, text.find('\0')); }

std::string GetFileExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string GetFileTitle(const std::string& path) {
  const std::size_t slash = path.rfind(Separator);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetFolder(const std::string& path) {
  const std::size_t slash = path.rfind(Separator);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ShortCaption(std::string title) {
  // A title ending in a point has an empty extension and keeps the point, while ".cvx" becomes
  // empty.
  if (!GetFileExtension(title).empty()) title.erase(title.rfind('.'));
  // Characters, not bytes: a name in Cyrillic takes two bytes a letter, and a
  // cut must not split one.
  std::vector<std::size_t> starts;
  // Collects the byte offset at which each character begins.
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (StartsUtf8Character(title[i])) starts.push_back(i);
  }
  if (starts.size() > ShortCaptionLimit) {
    // With 31 characters, the cut keeps those before starts[15] and those from starts[16] on,
    // dropping just the middle one.
    title = title.substr(0, starts[ShortCaptionPart]) + "..." +
            title.substr(starts[starts.size() - ShortCaptionPart]);
  }
  return title;
}

}  // namespace curvix
