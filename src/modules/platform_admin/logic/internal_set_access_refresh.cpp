// The module-access refresh rule after an internal set's write.
#include "src/modules/platform_admin/logic/internal_set_access_refresh.h"

#include "kit/text/trim.h"

namespace talvaris::platform_admin {

// Decides whether a written module set belongs to the operator's active organization and, if so,
// runs the caller's invalidation. The decision is a separate function without side effects, so it
// can be asked without triggering a refresh.
bool shouldRefreshModuleAccessAfterInternalSetSave(const ActiveOrganizationContextSnapshot& snapshot,
                                                   const std::optional<std::string>& organizationId,
                                                   bool saved) {
  if (!saved || !organizationId || !snapshot.fingerprint) return false;
  const std::string_view trimmed = kit::text::trim(*organizationId);
  // Only the given id is trimmed: " org-1 " matches an active "org-1", and a blank id matches
  // nothing.
  return !trimmed.empty() && snapshot.fingerprint->organizationId.value() == trimmed;
}

void refreshModuleAccessAfterInternalSetSave(const ActiveOrganizationContextSnapshot& snapshot,
                                             const std::function<void()>& invalidateModuleAccessSources,
                                             const std::optional<std::string>& organizationId, bool saved) {
  // Calling an empty std::function throws, so without a callback the refresh is skipped.
  if (shouldRefreshModuleAccessAfterInternalSetSave(snapshot, organizationId, saved) &&
      invalidateModuleAccessSources)
    invalidateModuleAccessSources();
}

}  // namespace talvaris::platform_admin
