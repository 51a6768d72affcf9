// After an internal module set was written: the operator's module access is evaluated again only when the
// written organization is the operator's active one (the write reached the backend, also when reading it
// back failed).
//
//   refreshModuleAccessAfterInternalSetSave(snapshot,
//   ref.read(invalidateTalvarisModuleAccessSourcesProvider),
//                                           organizationId, result.committed);
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::platform_admin {

bool shouldRefreshModuleAccessAfterInternalSetSave(const ActiveOrganizationContextSnapshot& snapshot,
                                                   const std::optional<std::string>& organizationId,
                                                   bool saved);

void refreshModuleAccessAfterInternalSetSave(const ActiveOrganizationContextSnapshot& snapshot,
                                             const std::function<void()>& invalidateModuleAccessSources,
                                             const std::optional<std::string>& organizationId, bool saved);

}  // namespace talvaris::platform_admin
