// kit::testing::FakePlatformState: lifecycle, brightness and locale that the test sets; changes go out on the
// streams as the platform's would.
//
//   kit::testing::FakePlatformState platform;
//   platform.setLifecycleState(kit::AppLifecycleState::hidden);
//   platform.setLifecycleState(kit::AppLifecycleState::resumed);   // a resume event
#pragma once

#include <string>
#include <vector>

#include "kit/os/platform_state.h"

namespace kit::testing {

class FakePlatformState final : public AppLifecycle, public PlatformBrightness, public SystemLocale {
 public:
  AppLifecycleState lifecycleState() const override { return lifecycle_; }
  Stream<AppLifecycleState> lifecycleChanges() override { return lifecycleChanges_.stream(); }
  Brightness brightness() const override { return brightness_; }
  Stream<Brightness> brightnessChanges() override { return brightnessChanges_.stream(); }
  std::vector<std::string> preferredLanguages() const override { return languages_; }

  void setLifecycleState(AppLifecycleState state);
  void setBrightness(Brightness brightness);
  // An empty list stands for "en-US", as a platform that names no language.
  void setPreferredLanguages(std::vector<std::string> languages);

 private:
  AppLifecycleState lifecycle_ = AppLifecycleState::resumed;
  Brightness brightness_ = Brightness::light;
  std::vector<std::string> languages_{"en-US"};
  StreamController<AppLifecycleState> lifecycleChanges_{StreamMode::broadcast};
  StreamController<Brightness> brightnessChanges_{StreamMode::broadcast};
};

}  // namespace kit::testing
