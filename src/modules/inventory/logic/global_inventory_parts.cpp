// The offered catalogue parts.
#include "src/modules/inventory/logic/global_inventory_parts.h"

#include <memory>
#include <set>
#include <string>

#include "kit/text/trim.h"
#include "src/modules/inventory/data/inventory_stores.h"
#include "src/modules/inventory/logic/inventory_list_controller.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/membership_role.h"

namespace talvaris::inventory {

namespace {

// Loads the catalogue parts offered to the active organization, passing through workspace, rights
// and store in that order. Only a member's rights need a read of their own; other roles are judged
// by the role alone. After each co_await it checks that the ref is still mounted and the snapshot
// still current, and gives an empty list if not.
kit::Future<std::vector<GlobalInventoryPart>> loadOfferedGlobalParts(kit::Ref ref) {
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const auto fingerprint = organizationWorkspaceFingerprint(snapshot);
  if (!fingerprint) co_return std::vector<GlobalInventoryPart>{};
  // Watched before the first co_await, so the dependency on the store is registered even when a
  // later check returns early.
  std::shared_ptr<GlobalInventoryPartCatalogStore> store = ref.watch(globalInventoryPartCatalogStoreProvider);
  CapabilityRights rights(fingerprint->membershipRole, {});
  if (fingerprint->membershipRole == MembershipRole::member) {
    // The offer is optional: keys that cannot be read offer nothing rather than failing the form.
    try {
      rights = co_await watchCurrentPersonRightsIn(ref, *fingerprint);
    } catch (...) {
      rights = CapabilityRights{};
    }
    // Mounted is tested first because the next check reads through the ref.
    if (!ref.mounted()) co_return std::vector<GlobalInventoryPart>{};
    if (!ref.read(activeOrganizationContextSnapshotProvider.notifier())->isCurrent(snapshot)) {
      co_return std::vector<GlobalInventoryPart>{};
    }
  }
  if (!rights.canPerform(kInventoryViewCapability)) co_return std::vector<GlobalInventoryPart>{};
  // Not wrapped in a try: unlike unreadable rights, a failed catalogue read becomes the provider's
  // error.
  std::vector<GlobalInventoryPart> parts =
      co_await store->getActivePartsForOrganization(fingerprint->organizationId);
  if (!ref.mounted()) co_return std::vector<GlobalInventoryPart>{};
  // The parts were fetched for the snapshot's organization, so after a switch they must not be
  // shown for the new one.
  if (!ref.read(activeOrganizationContextSnapshotProvider.notifier())->isCurrent(snapshot)) {
    co_return std::vector<GlobalInventoryPart>{};
  }
  co_return parts;
}

}  // namespace

const kit::FutureProvider<std::vector<GlobalInventoryPart>> activeGlobalInventoryPartsProvider =
    kit::FutureProvider<std::vector<GlobalInventoryPart>>(loadOfferedGlobalParts)
        .autoDispose()
        .named("activeGlobalInventoryPartsProvider");

}  // namespace talvaris::inventory
