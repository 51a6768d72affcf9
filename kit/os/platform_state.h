// The platform's state that the application follows: app lifecycle (resume), system locale and brightness
// (light or dark). Bound in kit/qt (QtPlatformState) and faked in kit/os/testing/fake_platform_state.h.
//
//   kit::Subscription s = lifecycle.lifecycleChanges().listen([](kit::AppLifecycleState st) {
//     if (st == kit::AppLifecycleState::resumed) refresh();
//   });
#pragma once

#include <string>
#include <vector>

#include "kit/async/stream.h"

namespace kit {

// `resumed`: in front and taking input; `inactive`: visible without input; `hidden`: not visible.
enum class AppLifecycleState { resumed, inactive, hidden };

class AppLifecycle {
 public:
  virtual ~AppLifecycle() = default;
  virtual AppLifecycleState lifecycleState() const = 0;
  // A broadcast stream of changes (a state equal to the previous one is not repeated).
  virtual Stream<AppLifecycleState> lifecycleChanges() = 0;
};

enum class Brightness { light, dark };

class PlatformBrightness {
 public:
  virtual ~PlatformBrightness() = default;
  virtual Brightness brightness() const = 0;
  // A broadcast stream of changes (a value equal to the previous one is not repeated).
  virtual Stream<Brightness> brightnessChanges() = 0;
};

class SystemLocale {
 public:
  virtual ~SystemLocale() = default;
  // BCP 47 tags of the user's languages, the preferred first ("pl-PL", "en-GB"); never empty.
  virtual std::vector<std::string> preferredLanguages() const = 0;
};

}  // namespace kit
