// Replacing a whole file as a careful editor does, as core sees it. Core never
// touches the file system for a save: the program and the command-line tool
// hand in the Qt writer (QSaveFile underneath), tests a recorder.
#pragma once

#include <string>
#include <string_view>

#include "platform/RuntimeFailure.h"

namespace curvix {

class SafeFileWriter {
 public:
  virtual ~SafeFileWriter() = default;
  // Makes the file at path (file-system bytes, taken as they are, UTF-8 or
  // not) hold exactly bytes:
  // all of them or, on any failure, the old file untouched and no temporary
  // file left behind. A link is written through (the link stays), the old
  // file's permission bits are kept. Throws RuntimeFailure, naming the path
  // and the system's reason.
  virtual void Replace(const std::string& path, std::string_view bytes) = 0;
};

}  // namespace curvix
