// The numbering store's provider and the per-scope policy provider.
#include "src/identity/session_state_providers.h"
#include "src/numbering/entity_numbering_store.h"

namespace talvaris {
namespace {

// False once the build is over (rebuilt or disposed) or the scope moved on.
bool numberingScopeIsCurrent(kit::Ref& ref, const ScopeRecord& scope) {
  // The mounted test comes first, so the scope is not looked up through a ref whose build has
  // ended.
  return ref.mounted() && scopeRecordIsCurrent(ref, scope);
}

// Ref and key are taken by value, so they outlive the suspension at the store call.
kit::Future<EntityNumberingPolicy> loadEntityNumbering(kit::Ref ref, EntityNumberingKey key) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
  // The watches above rerun this on a change of context or sign-in. The fingerprint is required
  // here because it is dereferenced below for the organization.
  if (!numberingScopeIsCurrent(ref, key.scope) || !key.scope.snapshot.fingerprint) {
    throw kit::FormatError("Stale numbering scope");
  }
  const std::shared_ptr<EntityNumberingStore> store = ref.read(entityNumberingStoreProvider);
  // Without a store the result is automatic numbering with prefix "R-", padding 6 and revision 0.
  if (!store) co_return EntityNumberingPolicy::defaults();
  EntityNumberingPolicy policy =
      co_await store->get(key.scope.snapshot.fingerprint->organizationId, key.entityType);
  // The scope may change while the store answers; the late policy is then dropped instead of being
  // shown for another scope.
  if (!numberingScopeIsCurrent(ref, key.scope)) throw kit::FormatError("Stale numbering scope");
  co_return policy;
}

}  // namespace

// Null unless overridden, which the loader above treats as having no store.
const kit::Provider<std::shared_ptr<EntityNumberingStore>> entityNumberingStoreProvider([](kit::Ref&) {
  return std::shared_ptr<EntityNumberingStore>();
});

const kit::FutureProvider<EntityNumberingPolicy>::Family<EntityNumberingKey, EntityNumberingKeyHash>
    entityNumberingProvider =
        kit::FutureProvider<EntityNumberingPolicy>::family<EntityNumberingKey, EntityNumberingKeyHash>(
            [](kit::Ref& ref, const EntityNumberingKey& key) { return loadEntityNumbering(ref, key); })
            .named("entityNumberingProvider")
            .autoDispose();

}  // namespace talvaris
