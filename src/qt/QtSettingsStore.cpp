#include "QtSettingsStore.h"

#include <QStringList>
#include <QVariant>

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

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(AppTitle),
                QString::fromLatin1(AppTitle)) {}

QtSettingsStore::QtSettingsStore(const QString& iniFilePath) : settings_(iniFilePath, QSettings::IniFormat) {}

std::string QtSettingsStore::GetSetting(const std::string& section, const std::string& key,
                                        const std::string& defaultText) const {
  const QVariant value = settings_.value(Path(section, key));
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
  const QString decoded = FromUtf8(text);
  if (ToUtf8(decoded) == text) {
    settings_.setValue(Path(section, key), decoded);
  } else {
    // Not UTF-8 (a path whose name is not): a QString would lose the bytes,
    // so they go in as they are, written "@ByteArray(...)" with escapes.
    settings_.setValue(Path(section, key), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  }
  settings_.sync();
}

}  // namespace curvix
