// The platform state of tests.
#include "kit/os/testing/fake_platform_state.h"

namespace kit::testing {

// Stores a lifecycle or brightness value before sending its event, so a listener that reads the
// getter sees the new value; setting an equal value sends nothing.
void FakePlatformState::setLifecycleState(AppLifecycleState state) {
  if (state == lifecycle_) return;
  lifecycle_ = state;
  lifecycleChanges_.add(state);
}

void FakePlatformState::setBrightness(Brightness brightness) {
  if (brightness == brightness_) return;
  brightness_ = brightness;
  brightnessChanges_.add(brightness);
}

void FakePlatformState::setPreferredLanguages(std::vector<std::string> languages) {
  if (languages.empty()) languages.push_back("en-US");
  languages_ = std::move(languages);
}

}  // namespace kit::testing
