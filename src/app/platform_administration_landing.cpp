// The administration landing and its controller.
#include "src/app/platform_administration_landing.h"

namespace talvaris {

// Holds at most one chosen section, tied to the profile that chose it, as the controller's
// optional state. Selecting replaces whatever is stored, even a choice made by another profile,
// while clearing leaves another profile's choice in place. A stored landing can therefore outlive
// a change of profile, and appliesTo tells a reader whether it is meant for the current one.
PlatformAdministrationLanding::PlatformAdministrationLanding(const ProfileId& profileId,
                                                             PlatformAdministrationSection section)
    : profileId_(profileId), section_(section) {}

bool PlatformAdministrationLanding::appliesTo(const ProfileId& profileId) const {
  return profileId == profileId_;
}

void PlatformAdministrationLandingController::select(const ProfileId& profileId,
                                                     PlatformAdministrationSection section) {
  setState(PlatformAdministrationLanding(profileId, section));
}

void PlatformAdministrationLandingController::clear(const ProfileId& profileId) {
  // The empty state is tested first, because reading through an empty optional is undefined.
  if (state() && state()->profileId() == profileId) setState(std::nullopt);
}

const kit::NotifierProvider<PlatformAdministrationLandingController> platformAdministrationLandingProvider =
    kit::NotifierProvider<PlatformAdministrationLandingController>().named(
        "platformAdministrationLandingProvider");

}  // namespace talvaris
