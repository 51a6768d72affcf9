// kit's preference store over QSettings.
//
//   kit::qt::QtPreferences preferences;            // the application's own settings (organisation, name)
//   kit::qt::QtPreferences local("/tmp/prefs.ini"); // an INI file of its own, as in tests
#pragma once

#include <memory>
#include <string>

#include "kit/os/preferences.h"

class QSettings;

namespace kit::qt {

// Writes reach the store before the returned future completes; a failed write fails it with kit::StateError.
class QtPreferences final : public Preferences {
 public:
  QtPreferences();
  explicit QtPreferences(const std::string& iniFile);
  ~QtPreferences() override;
  QtPreferences(const QtPreferences&) = delete;
  QtPreferences& operator=(const QtPreferences&) = delete;

  Future<std::optional<std::string>> getString(const std::string& key) override;
  Future<void> setString(const std::string& key, const std::string& value) override;
  Future<void> remove(const std::string& key) override;

 private:
  Future<void> flush();

  std::unique_ptr<QSettings> settings_;
};

}  // namespace kit::qt
