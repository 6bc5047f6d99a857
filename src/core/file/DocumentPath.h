// The checks File > Open (and curvix-cli) make on a path before a document is
// read from it, and the message each refusal shows. The message keeps the
// program's own first line ("File not found: " + path, "Unknown file format:
// " + path) and adds the system's reason on a line of its own.
#pragma once

#include <string>

namespace curvix {

// "" when path (file-system bytes) names a file with the extension "cvx"
// (letter case ignored) that is a regular file, after links; otherwise the
// text of the error box, in the order the checks are made:
//   nothing there, or a folder: "File not found: " + path, then the reason
//     ("No such file or directory", "Is a directory", "Permission denied"...);
//   another extension: "Unknown file format: " + path;
//   a device, a pipe or a socket (reading one could block or never end):
//     "Path/File access error", the path, "Not a regular file".
std::string DocumentPathProblem(const std::string& path);

}  // namespace curvix
