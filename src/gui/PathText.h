// Paths between Qt and the core. The core keeps a path as the bytes the file
// system takes (UTF-8 here), never as Latin-1: only a document's contents are
// Latin-1. QFile's name codec is the one rule for both directions.
#pragma once

#include <QFile>
#include <QString>
#include <string>

namespace curvix {

// A path as the file system encodes it.
inline std::string FsPath(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A path (or a caption made of one) from the file system's bytes.
inline QString FromFsPath(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

}  // namespace curvix
