// The administration landing and its controller.
#include "src/app/platform_administration_landing.h"

#include "kit/text/trim.h"
#include "src/platform/active_organization_selection.h"

namespace talvaris {

PlatformAdministrationLanding::PlatformAdministrationLanding(const std::string& profileId,
                                                             PlatformAdministrationSection section)
    : profileId_(normalizeBoundId(profileId, "profileId")), section_(section) {}

bool PlatformAdministrationLanding::appliesTo(const std::string& profileId) const {
  const std::string_view trimmed = kit::text::trim(profileId);
  return !trimmed.empty() && trimmed == profileId_;
}

void PlatformAdministrationLandingController::select(const std::string& profileId,
                                                     PlatformAdministrationSection section) {
  setState(PlatformAdministrationLanding(profileId, section));
}

void PlatformAdministrationLandingController::clear(const std::string& profileId) {
  const std::string id = normalizeBoundId(profileId, "profileId");
  if (state() && state()->profileId() == id) setState(std::nullopt);
}

const kit::NotifierProvider<PlatformAdministrationLandingController> platformAdministrationLandingProvider =
    kit::NotifierProvider<PlatformAdministrationLandingController>().named(
        "platformAdministrationLandingProvider");

}  // namespace talvaris
