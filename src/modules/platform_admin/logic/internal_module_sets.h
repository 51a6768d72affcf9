// What the internal module set section offers: the organizations the operator owns (an active owner
// membership, only while the operator is resolved) and the quick-start versions of the "service_cmms"
// preset (ready, published, neither the version nor the preset archived; any version, current or not).
//
//   auto owned = internalSetOwnedOrganizations(resolution, options);
//   auto versions = internalSetQuickStartVersions(catalogue);
#pragma once

#include <vector>

#include "src/modules/module_presets/data/module_presets.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/platform/resolved_platform_context_state.h"

namespace talvaris::platform_admin {

// Empty unless the context is resolved with the "platform_owner" role; `options` in their order.
std::vector<ActiveOrganizationSelectorOption> internalSetOwnedOrganizations(
    const ResolvedPlatformContextState& resolution,
    const std::vector<ActiveOrganizationSelectorOption>& options);

// In catalogue order.
std::vector<module_presets::DurablePresetCatalogEntry> internalSetQuickStartVersions(
    const std::vector<module_presets::DurablePresetCatalogEntry>& catalogue);

}  // namespace talvaris::platform_admin
