// The platform's state over Qt: app lifecycle from the application state, brightness from the palette's
// window colour (followed on palette and theme changes), preferred languages from the system locale.
//
//   kit::qt::QtPlatformState platform;   // after the QGuiApplication
//   kit::Subscription s = platform.brightnessChanges().listen([](kit::Brightness b) { applyTheme(b); });
#pragma once

#include <memory>

#include "kit/os/platform_state.h"

class QPalette;

namespace kit::qt {

// Brightness of a palette: dark when its window colour is dark.
Brightness brightnessOf(const QPalette& palette);

// Needs a QGuiApplication, which must outlive it.
class QtPlatformState final : public AppLifecycle, public PlatformBrightness, public SystemLocale {
 public:
  QtPlatformState();
  ~QtPlatformState() override;
  QtPlatformState(const QtPlatformState&) = delete;
  QtPlatformState& operator=(const QtPlatformState&) = delete;

  AppLifecycleState lifecycleState() const override;
  Stream<AppLifecycleState> lifecycleChanges() override;
  Brightness brightness() const override;
  Stream<Brightness> brightnessChanges() override;
  std::vector<std::string> preferredLanguages() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit::qt
