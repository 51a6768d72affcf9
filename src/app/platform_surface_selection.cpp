// The surface choice and its controller.
#include "src/app/platform_surface_selection.h"

namespace talvaris {

// Remembers one surface choice at a time together with its profile. A new selection overwrites the
// old one whoever made it, but clearing needs the matching profile. Since a choice may remain
// after the profile changes, readers compare profiles through appliesTo before using the kind.
PlatformSurfaceSelection::PlatformSurfaceSelection(const ProfileId& profileId, PlatformSurfaceKind kind)
    : profileId_(profileId), kind_(kind) {}

bool PlatformSurfaceSelection::appliesTo(const ProfileId& profileId) const {
  return profileId == profileId_;
}

void PlatformSurfaceSelectionController::select(PlatformSurfaceKind kind, const ProfileId& profileId) {
  setState(PlatformSurfaceSelection(profileId, kind));
}

void PlatformSurfaceSelectionController::clear(const ProfileId& profileId) {
  if (state() && state()->profileId() == profileId) setState(std::nullopt);
}

const kit::NotifierProvider<PlatformSurfaceSelectionController> platformSurfaceSelectionProvider =
    kit::NotifierProvider<PlatformSurfaceSelectionController>().named("platformSurfaceSelectionProvider");

}  // namespace talvaris
