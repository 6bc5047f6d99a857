// Saving a file as a careful editor does, on QSaveFile (or, where its
// temporary name would not fit or the name is not UTF-8, the same steps on
// the system's calls): the new contents go into a temporary file in the
// target's folder, created exclusively under an unpredictable name, take the
// old file's permission bits (and, where the system allows, its owner and
// group), are synced, and only then renamed over the target; the folder is
// synced after the rename. A link is written through: the file it leads to is
// replaced and the link stays. On any failure the old file is untouched and
// no temporary file is left.
//
// The path is taken as the file system's bytes and never goes through a
// QString that could not carry it: a name that is not UTF-8 is written under
// exactly that name.
//
// Failures (RuntimeFailure, with the path and the system's reason): 75
// "Path/File access error" when the target cannot be replaced (read-only by
// its mode bits, not writable by this user as the system says, a folder, a
// link loop, a folder that cannot be written), 61 "Disk full", 57 "Device I/O
// error" for other write and sync errors. Names of any length are refused
// alike.
#pragma once

#include "platform/SafeFileWriter.h"

namespace curvix {

class QtSafeFileWriter : public SafeFileWriter {
 public:
  void Replace(const std::string& path, std::string_view bytes) override;

 protected:
  // The two syncs of a save, apart so that a test can see when they happen
  // and make them fail. False when the data may not be on the disk.
  virtual bool SyncFile(int fd);
  virtual bool SyncFolder(const std::string& folder);  // file-system bytes
};

}  // namespace curvix
