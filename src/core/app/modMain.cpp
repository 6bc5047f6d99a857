#include "app/modMain.h"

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
  if (!GetFileExtension(title).empty()) title.erase(title.rfind('.'));
  if (title.size() > ShortCaptionLimit) {
    title = title.substr(0, ShortCaptionPart) + "..." + title.substr(title.size() - ShortCaptionPart);
  }
  return title;
}

}  // namespace curvix
