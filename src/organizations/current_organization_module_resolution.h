// The module resolution of the active organization: the server's module configuration snapshot read for
// the current context snapshot, resolved over the module registry; and the effective module set it gives.
// A read made for a context the person has left is dropped (none).
//
//   std::optional<talvaris::CurrentOrganizationModuleResolutionRead> read =
//       co_await ref.watch(talvaris::currentOrganizationModuleResolutionProvider.future());
//   if (read && read->epoch == snapshot.epoch) use(read->resolution);
#pragma once
#include <cstdint>
#include <optional>

#include "kit/state/async_provider.h"
#include "src/platform/organization_module_effective_resolution.h"
#include "src/platform/organization_module_entitlements.h"
#include "src/platform/organization_module_resolution_snapshot.h"

namespace talvaris {

struct CurrentOrganizationModuleResolutionRead {
  std::int64_t epoch = 0;  // of the active-organization context snapshot the read was made for
  OrganizationModuleResolutionSnapshot snapshot;
  OrganizationModuleEffectiveResolution resolution;
};

kit::Future<std::optional<CurrentOrganizationModuleResolutionRead>> buildCurrentOrganizationModuleResolution(
    kit::Ref ref);
kit::Future<std::optional<OrganizationModuleEntitlements>> buildCurrentOrganizationModuleEntitlements(
    kit::Ref ref);

// None without an active organization, or when the context moved during the read; the source's and the
// snapshot format's errors are the provider's error.
extern const kit::FutureProvider<std::optional<CurrentOrganizationModuleResolutionRead>>
    currentOrganizationModuleResolutionProvider;

// The modules whose decision is effective, in the resolution's order; none without a resolution.
extern const kit::FutureProvider<std::optional<OrganizationModuleEntitlements>>
    currentOrganizationModuleEntitlementsProvider;

}  // namespace talvaris
