// modMain: the small path helpers that start-up, the file flows, the recent
// files list and the document loader share. Paths are the file system's
// bytes (UTF-8); the folder separator is "/". Pure text functions: they never
// look at the file system. (ActivateOpenDocument lives with the windows.)
#pragma once

#include <string>

namespace curvix {

// The path with a "/" appended, unless it already ends with one ("" gives "/").
std::string AddBackslash(const std::string& path);

// The text up to, not including, its first NUL; the whole text without one.
std::string TrimNull(const std::string& text);

// The characters after the last "." of the whole text; "" without a ".".
std::string GetFileExtension(const std::string& path);

// The characters after the last "/"; the whole text without one.
std::string GetFileTitle(const std::string& path);

// The text up to and including the last "/"; "" without one.
std::string GetFolder(const std::string& path);

// A document's short title: the title loses its extension (its last "." and
// what follows), and a result longer than 30 characters (UTF-8 characters, not
// bytes) becomes its first 15 characters, "..." and its last 15 (33 in all). Given a file title without
// folder (GetFileTitle of a path).
std::string ShortCaption(std::string title);

}  // namespace curvix
