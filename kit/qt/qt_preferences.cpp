// Preferences kept by QSettings.
#include "kit/qt/qt_preferences.h"

#include <QSettings>

#include "kit/core/errors.h"

namespace kit::qt {

namespace {
// Keys go in as they are; QSettings would read "/" as a group separator, which is harmless here.
QString toKey(const std::string& key) {
  return QString::fromStdString(key);
}
}  // namespace

QtPreferences::QtPreferences() : settings_(std::make_unique<QSettings>()) {}

QtPreferences::QtPreferences(const std::string& iniFile)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(iniFile), QSettings::IniFormat)) {}

QtPreferences::~QtPreferences() = default;

Future<std::optional<std::string>> QtPreferences::getString(const std::string& key) {
  QVariant value = settings_->value(toKey(key));
  // An invalid variant means that the key is absent. A stored empty string is valid and comes back
  // as "", not as nullopt.
  if (!value.isValid()) return Future<std::optional<std::string>>::ready(std::nullopt);
  return Future<std::optional<std::string>>::ready(value.toString().toStdString());
}

Future<void> QtPreferences::setString(const std::string& key, const std::string& value) {
  // setValue changes only the settings in memory. flush() brings them to the store and decides
  // whether the returned future succeeds.
  settings_->setValue(toKey(key), QString::fromStdString(value));
  return flush();
}

Future<void> QtPreferences::remove(const std::string& key) {
  settings_->remove(toKey(key));
  return flush();
}

Future<void> QtPreferences::flush() {
  // The status tells of a failed write only after sync() has tried it, so the order matters.
  // sync() blocks, which is why the future is already completed when it is returned.
  settings_->sync();
  if (settings_->status() != QSettings::NoError) {
    return Future<void>::failed(std::make_exception_ptr(StateError("cannot write the preferences")));
  }
  return Future<void>::ready();
}

}  // namespace kit::qt
