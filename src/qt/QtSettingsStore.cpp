#include "QtSettingsStore.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <sys/stat.h>

#include "platform/RuntimeFailure.h"

namespace curvix {

namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Path(const std::string& section, const std::string& key) {
  return FromUtf8(section) + QLatin1Char('/') + FromUtf8(key);
}

std::string ToUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// True when nothing is at the path (the file is made at the first save) or a
// regular file is, also through a symbolic link. Checked before QSettings
// opens the file: it reads as soon as it is made.
bool IsRegularOrAbsent(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return true;
  return S_ISREG(st.st_mode);
}

// The one file the user's store reads; unlike a user-scope QSettings, no
// organisation-wide or system-wide files are read beside it.
QString UserIniPath() {
  const QString app = QString::fromLatin1(AppTitle);
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + app +
         QLatin1Char('/') + app + QStringLiteral(".ini");
}

void WarnNotRegular(const QString& path) {
  qWarning("%s is not a regular file; the settings are neither read from it nor saved to it.",
           QFile::encodeName(path).constData());
}

}  // namespace

QtSettingsStore::QtSettingsStore() : QtSettingsStore(UserIniPath()) {}

QtSettingsStore::QtSettingsStore(const QString& iniFilePath) : fileName_(iniFilePath) {
  if (IsRegularOrAbsent(iniFilePath)) {
    settings_ = std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat);
  } else {
    WarnNotRegular(iniFilePath);
  }
}

std::string QtSettingsStore::GetSetting(const std::string& section, const std::string& key,
                                        const std::string& defaultText) const {
  if (!settings_) return session_.GetSetting(section, key, defaultText);
  const QVariant value = settings_->value(Path(section, key));
  if (!value.isValid()) return defaultText;
  // Values this store wrote are always single strings. A hand-edited value
  // with unquoted commas reads as a list, whose items QSettings has trimmed:
  // join them back the way such a text is usually typed.
  // A text that is not UTF-8 (a path with such a name) was kept as bytes.
  if (value.metaType().id() == QMetaType::QByteArray) return value.toByteArray().toStdString();
  if (value.metaType().id() == QMetaType::QStringList) {
    return ToUtf8(value.toStringList().join(QStringLiteral(", ")));
  }
  return ToUtf8(value.toString());
}

void QtSettingsStore::SaveSetting(const std::string& section, const std::string& key, const std::string& text) {
  if (!settings_) {
    session_.SaveSetting(section, key, text);
    return;
  }
  // A sync reads the file again when it changed: one that became a FIFO
  // meanwhile is left alone from here on.
  if (!IsRegularOrAbsent(fileName_)) {
    WarnNotRegular(fileName_);
    settings_.reset();
    session_.SaveSetting(section, key, text);
    return;
  }
  const QString decoded = FromUtf8(text);
  if (ToUtf8(decoded) == text) {
    settings_->setValue(Path(section, key), decoded);
  } else {
    // Not UTF-8 (a path whose name is not): a QString would lose the bytes,
    // so they go in as they are, written "@ByteArray(...)" with escapes.
    settings_->setValue(Path(section, key), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  }
  settings_->sync();
}

}  // namespace curvix
