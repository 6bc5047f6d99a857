#include "ChmArchive.h"

#include <chm_lib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace curvix {
namespace {

using Objects = QHash<QString, QByteArray>;

struct Enumeration {
  std::vector<chmUnitInfo> Units;
  bool TooMany = false;
};

int Collect(chmFile*, chmUnitInfo* unit, void* context) {
  auto* e = static_cast<Enumeration*>(context);
  if (e->Units.size() >= static_cast<size_t>(ChmArchive::MaxObjects)) {
    e->TooMany = true;
    return CHM_ENUMERATOR_SUCCESS;
  }
  e->Units.push_back(*unit);
  e->Units.back().path[CHM_MAX_PATHLEN] = '\0';
  return CHM_ENUMERATOR_CONTINUE;
}

// The files the help needs: pages, style sheets, pictures, the contents and
// the index, and the system record; not the format's own search tables.
bool Wanted(const char* path) {
  if (std::strcmp(path, "/#SYSTEM") == 0) return true;
  return path[0] == '/' && path[1] != '#' && path[1] != '$';
}

// Reads every wanted file of the archive, all or nothing. objects may be null:
// the trial reading goes through the very same steps and keeps nothing.
bool ReadArchive(const QByteArray& fsPath, Objects* objects) {
  chmFile* h = chm_open(fsPath.constData());
  if (h == nullptr) return false;
  Enumeration e;
  bool ok = chm_enumerate(h, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_SPECIAL | CHM_ENUMERATE_FILES,
                          Collect, &e) != 0 &&
            !e.TooMany;
  qint64 total = 0;
  for (chmUnitInfo& unit : e.Units) {
    if (!ok) break;
    if (!Wanted(unit.path)) continue;
    if (unit.length > static_cast<LONGUINT64>(ChmArchive::MaxObjectBytes)) {
      ok = false;
      break;
    }
    const auto length = static_cast<qint64>(unit.length);
    total += length;
    if (total > ChmArchive::MaxTotalBytes) {
      ok = false;
      break;
    }
    QByteArray data(length, Qt::Uninitialized);
    if (length > 0 &&
        chm_retrieve_object(h, &unit, reinterpret_cast<unsigned char*>(data.data()), 0, length) !=
            length) {
      ok = false;
      break;
    }
    if (objects != nullptr) objects->insert(ChmArchive::Key(QString::fromUtf8(unit.path)), data);
  }
  chm_close(h);
  return ok;
}

// Reads the archive in a child process first: a file that would crash libchm
// takes the child down, not the program with the user's documents.
bool ReadInChild(const QByteArray& fsPath, QString* why) {
  const pid_t child = fork();
  if (child < 0) {
    if (why != nullptr) *why = QStringLiteral("the trial reading could not start");
    return false;
  }
  if (child == 0) {
    // Only libchm and plain memory here, and out through _exit: none of the
    // program's exit handlers may run in the copy. A fault ends the copy by
    // its signal, without a core file and without any handler of the program.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    for (int fault : {SIGFPE, SIGSEGV, SIGBUS, SIGILL, SIGABRT}) signal(fault, SIG_DFL);
    _exit(ReadArchive(fsPath, nullptr) ? 0 : 1);
  }
  int status = 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ChmArchive::ProbeTimeoutMs);
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) {
      if (why != nullptr) *why = QStringLiteral("the trial reading was lost");
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      if (why != nullptr) *why = QStringLiteral("reading the file takes too long");
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (why != nullptr) {
    *why = WIFSIGNALED(status)
               ? QStringLiteral("the file is damaged (reading it ended with signal %1)")
                     .arg(WTERMSIG(status))
               : QStringLiteral("the file is not compiled help, or it is damaged");
  }
  return false;
}

}  // namespace

QString ChmArchive::Key(const QString& path) {
  QString key = path;
  key.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!key.startsWith(QLatin1Char('/'))) key.prepend(QLatin1Char('/'));
  return key.toLower();
}

std::optional<ChmArchive> ChmArchive::Load(const QString& path, QString* why) {
  auto refuse = [why](const QString& reason) {
    if (why != nullptr) *why = reason;
    return std::nullopt;
  };
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) return refuse(QStringLiteral("the file is missing"));
  if (info.size() > MaxFileBytes) return refuse(QStringLiteral("the file is too large"));
  {
    // Every compiled-help file begins with this signature; anything else
    // never reaches libchm.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return refuse(QStringLiteral("the file cannot be read"));
    if (file.read(4) != "ITSF") return refuse(QStringLiteral("the file is not compiled help"));
  }
  const QByteArray fsPath = QFile::encodeName(info.absoluteFilePath());
  if (!ReadInChild(fsPath, why)) return std::nullopt;
  ChmArchive archive;
  if (!ReadArchive(fsPath, &archive.objects_)) {
    return refuse(QStringLiteral("the file changed while it was read"));
  }
  archive.ReadSystemRecord();
  return archive;
}

const QByteArray* ChmArchive::Object(const QString& path) const {
  const auto it = objects_.constFind(Key(path));
  return it == objects_.constEnd() ? nullptr : &it.value();
}

void ChmArchive::ReadSystemRecord() {
  const QByteArray* record = Object(QStringLiteral("/#SYSTEM"));
  if (record == nullptr) return;
  // A version, then entries of a 16-bit code, a 16-bit length and that many
  // bytes; the texts end with a NUL.
  const auto* bytes = reinterpret_cast<const uchar*>(record->constData());
  const qsizetype size = record->size();
  qsizetype at = 4;
  while (at + 4 <= size) {
    const int code = qFromLittleEndian<quint16>(bytes + at);
    const qsizetype length = qFromLittleEndian<quint16>(bytes + at + 2);
    at += 4;
    if (length > size - at) break;
    QByteArray text(record->constData() + at, length);
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0) text.truncate(nul);
    switch (code) {
      case 0: contentsFile_ = QString::fromUtf8(text); break;
      case 1: indexFile_ = QString::fromUtf8(text); break;
      case 3: title_ = QString::fromUtf8(text); break;
      default: break;
    }
    at += length;
  }
}

}  // namespace curvix
