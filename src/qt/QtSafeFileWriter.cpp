#include "QtSafeFileWriter.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace curvix {
namespace {

constexpr const char* AccessText = "Path/File access error";

// Every failure names the path the caller gave (the one the user knows) and
// the system's reason, taken where the call failed.
RuntimeFailure AccessError(const std::string& path, int error) {
  return FileFailure(75, AccessText, path, error);
}
RuntimeFailure DeviceError(const std::string& path, int error) {
  return FileFailure(57, "Device I/O error", path, error);
}

// The failure of a write that stopped with errno e.
RuntimeFailure WriteError(const std::string& path, int e) {
  if (e == ENOSPC || e == EDQUOT) return FileFailure(61, "Disk full", path, e);
  return DeviceError(path, e);
}

// Links followed in one path at most, as the kernel allows.
constexpr int MaxLinks = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save replaces, as the file system's bytes: the path itself, or
// the end of its chain of links (which need not exist yet). A relative link
// is taken from its own folder. Empty when the chain loops.
std::string FinalTarget(std::string path) {
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (hops == MaxLinks) return {};
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n < 0) return path;  // gone meanwhile: the calls below tell why
    link.resize(static_cast<std::size_t>(n));
    path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
  }
}

// The longest file name the folder takes.
long NameMax(const std::string& folder) {
  const long n = pathconf(folder.c_str(), _PC_NAME_MAX);
  return n > 0 ? n : NAME_MAX;
}

// The new file takes the old one's owner and group where the system lets it
// (only root may give a file away; a member of the group may keep it), then
// its permission bits, which the change of owner may have cut.
void KeepOwnerAndMode(int fd, const struct stat& old, const std::string& path) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int ignored = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  if (fchmod(fd, old.st_mode & 07777) != 0) throw AccessError(path, errno);
}

// The mode a newly created file gets from this process: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

void WriteAll(QFileDevice& file, std::string_view bytes, const std::string& path) {
  qint64 done = 0;
  const auto size = static_cast<qint64>(bytes.size());
  while (done < size) {
    errno = 0;
    const qint64 n = file.write(bytes.data() + done, size - done);
    if (n <= 0) throw WriteError(path, errno);
    done += n;
  }
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw WriteError(path, n < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A temporary file of our own, created exclusively under an unpredictable
// name; removed again unless Keep was called.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& folder) : name_(folder + "/.cvx-XXXXXX") {
    fd_ = mkostemp(name_.data(), O_CLOEXEC);
    if (fd_ < 0) name_.clear();
  }
  ~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    if (!name_.empty()) unlink(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Handle() const { return fd_; }
  const std::string& Name() const { return name_; }
  void Keep() { name_.clear(); }

 private:
  std::string name_;
  int fd_ = -1;
};

}  // namespace

bool QtSafeFileWriter::SyncFile(int fd) {
  // A file system that cannot sync has nothing more to give.
  return fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

bool QtSafeFileWriter::SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  close(fd);
  return synced;
}

void QtSafeFileWriter::Replace(const std::string& path, std::string_view bytes) {
  // The path stays the file system's bytes all the way down: a name that is
  // not UTF-8 is written under exactly that name.
  const std::string target = FinalTarget(path);
  if (target.empty()) throw AccessError(path, ELOOP);
  const std::string folder = FolderOf(target);

  // The same targets are refused whichever way the file is written below.
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) throw AccessError(path, errno);
  if (exists) {
    if (S_ISDIR(old.st_mode)) throw AccessError(path, EISDIR);
    if (!S_ISREG(old.st_mode)) throw FileFailure(75, AccessText, path, "Not a regular file");
    // Root may write anything, so the bits are asked themselves: a file that
    // grants nobody write permission was made read-only on purpose.
    if ((old.st_mode & 0222) == 0) throw AccessError(path, EACCES);
    // Whether this user may write it (owner, group, ACLs, a read-only mount)
    // only the system knows; QSaveFile asks it the same way.
    if (access(target.c_str(), W_OK) != 0) throw AccessError(path, errno);
  }
  // The new file is made in the folder and renamed there.
  if (access(folder.c_str(), W_OK | X_OK) != 0) throw AccessError(path, errno);

  // QSaveFile names its temporary file after the target, seven bytes longer;
  // beside a name that long there is no room, and a temporary file with a
  // short name of its own, renamed over the target, does the same work. So it
  // does for a name that is not UTF-8, which a QString cannot carry.
  const QString targetText = QFile::decodeName(QByteArray::fromStdString(target));
  const bool textKeepsName = QFile::encodeName(targetText).toStdString() == target;
  const auto nameBytes = static_cast<long>(NameOf(target).size());
  if (textKeepsName && nameBytes + 7 <= NameMax(folder)) {
    QSaveFile file(targetText);
    file.setDirectWriteFallback(false);  // never write into the old file itself
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      if (errno != 0) throw AccessError(path, errno);
      throw FileFailure(75, AccessText, path, file.errorString().toStdString());
    }
    try {
      if (exists) KeepOwnerAndMode(file.handle(), old, path);
      WriteAll(file, bytes, path);
      errno = 0;
      if (!SyncFile(file.handle())) throw DeviceError(path, errno);
    } catch (...) {
      file.cancelWriting();  // the temporary file goes with the object
      throw;
    }
    errno = 0;
    if (!file.commit()) throw AccessError(path, errno);
  } else {
    TemporaryFile temp(folder);
    if (temp.Handle() < 0) throw AccessError(path, errno);
    if (exists) {
      KeepOwnerAndMode(temp.Handle(), old, path);
    } else if (fchmod(temp.Handle(), NewFileMode()) != 0) {
      throw AccessError(path, errno);
    }
    WriteAll(temp.Handle(), bytes, path);
    errno = 0;
    if (!SyncFile(temp.Handle())) throw DeviceError(path, errno);
    if (rename(temp.Name().c_str(), target.c_str()) != 0) throw AccessError(path, errno);
    temp.Keep();  // its name is the target's now
  }
  errno = 0;
  if (!SyncFolder(folder)) throw DeviceError(folder, errno);
}

}  // namespace curvix
