// The surface choice and its controller.
#include "src/app/platform_surface_selection.h"

#include "kit/text/trim.h"
#include "src/platform/active_organization_selection.h"

namespace talvaris {

PlatformSurfaceSelection::PlatformSurfaceSelection(const std::string& profileId, PlatformSurfaceKind kind)
    : profileId_(normalizeBoundId(profileId, "profileId")), kind_(kind) {}

bool PlatformSurfaceSelection::appliesTo(const std::string& profileId) const {
  const std::string_view trimmed = kit::text::trim(profileId);
  return !trimmed.empty() && trimmed == profileId_;
}

void PlatformSurfaceSelectionController::select(PlatformSurfaceKind kind, const std::string& profileId) {
  setState(PlatformSurfaceSelection(profileId, kind));
}

void PlatformSurfaceSelectionController::clear(const std::string& profileId) {
  const std::string id = normalizeBoundId(profileId, "profileId");
  if (state() && state()->profileId() == id) setState(std::nullopt);
}

const kit::NotifierProvider<PlatformSurfaceSelectionController> platformSurfaceSelectionProvider =
    kit::NotifierProvider<PlatformSurfaceSelectionController>().named("platformSurfaceSelectionProvider");

}  // namespace talvaris
