/*
 * Checks a path with a single stat call and a few tests in fixed order, returning the first
 * refusal as error box text.
 */
#include "file/DocumentPath.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "app/modMain.h"
#include "platform/RuntimeFailure.h"

namespace curvix {

std::string DocumentPathProblem(const std::string& path) {
  struct stat st {};
  errno = 0;
  const bool found = stat(path.c_str(), &st) == 0;
  // stat succeeds on a folder, so EISDIR is supplied here; a failed stat that left errno at 0
  // counts as ENOENT.
  const int reason = found ? (S_ISDIR(st.st_mode) ? EISDIR : 0) : (errno != 0 ? errno : ENOENT);
  if (reason != 0) return "File not found: " + path + "\n" + std::strerror(reason);
  std::string extension = GetFileExtension(path);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  if (extension != "cvx") return "Unknown file format: " + path;
  if (!S_ISREG(st.st_mode)) {
    return FailureText(FileFailure(75, "Path/File access error", path, "Not a regular file"));
  }
  return {};
}

}  // namespace curvix
