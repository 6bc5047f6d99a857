// ChmArchive: the files of a compiled-help file (.chm), read whole through
// libchm and then held in memory, so the help window never goes back to the
// file. libchm trusts what it reads (a damaged file can make it divide by
// zero or read out of bounds), so a file is first read by a child process; only
// when that child came through does this process read the file the same way.
// Sizes are bounded far beyond the program's own help file (a few hundred
// kilobytes), so no file can make the reading costly.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace curvix {

class ChmArchive {
 public:
  static constexpr qint64 MaxFileBytes = qint64{32} << 20;
  static constexpr qint64 MaxObjectBytes = qint64{8} << 20;
  static constexpr qint64 MaxTotalBytes = qint64{64} << 20;
  static constexpr int MaxObjects = 20000;
  // How long the trial reading may take before the file counts as unreadable.
  static constexpr int ProbeTimeoutMs = 10000;

  // The archive at path, or nothing when the file is missing, too large, or
  // cannot be read as compiled help (then why, when given, says what failed).
  static std::optional<ChmArchive> Load(const QString& path, QString* why = nullptr);

  // The file at a path inside the archive ("/index.html" or "index.html";
  // letter case does not matter, as in the format); nullptr when absent.
  const QByteArray* Object(const QString& path) const;
  // Every file's path, in lower case, each beginning with "/".
  QStringList Paths() const { return objects_.keys(); }

  // From the archive's system record: its title, the contents and index
  // files ("" when the record names none).
  const QString& Title() const { return title_; }
  const QString& ContentsFile() const { return contentsFile_; }
  const QString& IndexFile() const { return indexFile_; }

  // The archive path of a page path as links and the contents give it.
  static QString Key(const QString& path);

 private:
  void ReadSystemRecord();

  QHash<QString, QByteArray> objects_;
  QString title_;
  QString contentsFile_;
  QString indexFile_;
};

}  // namespace curvix
