#include "QtSafeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace curvix {
namespace {

RuntimeFailure AccessError() { return RuntimeFailure(75, "Path/File access error"); }
RuntimeFailure DeviceError() { return RuntimeFailure(57, "Device I/O error"); }

// The failure of a write that stopped with errno e.
RuntimeFailure WriteError(int e) {
  if (e == ENOSPC || e == EDQUOT) return RuntimeFailure(61, "Disk full");
  return DeviceError();
}

// Links followed in one path at most, as the kernel allows.
constexpr int MaxLinks = 40;

// The file a save replaces: the path itself, or the end of its chain of
// links (which need not exist yet). Empty when the chain loops.
QString FinalTarget(const QString& path) {
  QFileInfo info(path);
  for (int hops = 0; info.isSymLink(); ++hops) {
    if (hops == MaxLinks) return {};
    info.setFile(info.symLinkTarget());
  }
  return info.absoluteFilePath();
}

// The longest file name the folder takes.
long NameMax(const QByteArray& folder) {
  const long n = pathconf(folder.constData(), _PC_NAME_MAX);
  return n > 0 ? n : NAME_MAX;
}

// The new file takes the old one's owner and group where the system lets it
// (only root may give a file away; a member of the group may keep it), then
// its permission bits, which the change of owner may have cut.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int ignored = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  if (fchmod(fd, old.st_mode & 07777) != 0) throw AccessError();
}

// The mode a newly created file gets from this process: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

void WriteAll(QFileDevice& file, std::string_view bytes) {
  qint64 done = 0;
  const auto size = static_cast<qint64>(bytes.size());
  while (done < size) {
    errno = 0;
    const qint64 n = file.write(bytes.data() + done, size - done);
    if (n <= 0) throw WriteError(errno);
    done += n;
  }
}

}  // namespace

bool QtSafeFileWriter::SyncFile(int fd) {
  // A file system that cannot sync has nothing more to give.
  return fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

bool QtSafeFileWriter::SyncFolder(const QString& folder) {
  const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  close(fd);
  return synced;
}

void QtSafeFileWriter::Replace(const std::string& path, std::string_view bytes) {
  const QString target = FinalTarget(QFile::decodeName(QByteArray::fromStdString(path)));
  if (target.isEmpty()) throw AccessError();  // a loop of links
  const QFileInfo info(target);
  const QByteArray targetBytes = QFile::encodeName(target);
  const QString folder = info.absolutePath();

  struct stat old {};
  const bool exists = stat(targetBytes.constData(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode)) throw AccessError();
    // Root may write anything, so the bits are asked themselves: a file that
    // grants nobody write permission was made read-only on purpose.
    if ((old.st_mode & 0222) == 0) throw AccessError();
  }

  // QSaveFile names its temporary file after the target, seven bytes longer;
  // beside a name that long there is no room, and a temporary file with a
  // short name of its own, renamed over the target, does the same work.
  const auto nameBytes = static_cast<long>(QFile::encodeName(info.fileName()).size());
  if (nameBytes + 7 <= NameMax(QFile::encodeName(folder))) {
    QSaveFile file(target);
    file.setDirectWriteFallback(false);  // never write into the old file itself
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw AccessError();
    try {
      if (exists) KeepOwnerAndMode(file.handle(), old);
      WriteAll(file, bytes);
      if (!SyncFile(file.handle())) throw DeviceError();
    } catch (...) {
      file.cancelWriting();  // the temporary file goes with the object
      throw;
    }
    if (!file.commit()) throw AccessError();
  } else {
    QTemporaryFile temp(folder + QStringLiteral("/.cvx-XXXXXX"));
    if (!temp.open()) throw AccessError();
    if (exists) {
      KeepOwnerAndMode(temp.handle(), old);
    } else if (fchmod(temp.handle(), NewFileMode()) != 0) {
      throw AccessError();
    }
    WriteAll(temp, bytes);
    errno = 0;
    if (!temp.flush()) throw WriteError(errno);
    if (!SyncFile(temp.handle())) throw DeviceError();
    if (rename(QFile::encodeName(temp.fileName()).constData(), targetBytes.constData()) != 0) {
      throw AccessError();
    }
    temp.setAutoRemove(false);  // its name is the target's now
  }
  if (!SyncFolder(folder)) throw DeviceError();
}

}  // namespace curvix
