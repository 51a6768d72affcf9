// EntityNumberingStore: reads and saves an organization's numbering policy of one kind of record. The
// store is optional (none bound: the default policy, and saves fail); the policy provider reads it for a
// captured scope and fails "Stale numbering scope" when the scope is no longer the current one.
//
//   const talvaris::ScopeRecord scope = talvaris::readScopeRecord(ref);
//   const talvaris::EntityNumberingKey key{"projects", scope};
//   auto policy = co_await ref.watch(talvaris::entityNumberingProvider(key).future());
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/state/async_provider.h"
#include "src/numbering/entity_numbering_policy.h"
#include "src/organizations/scope_record.h"

namespace talvaris {

class EntityNumberingStore {
 public:
  virtual ~EntityNumberingStore() = default;
  virtual kit::Future<EntityNumberingPolicy> get(OrganizationId organizationId, std::string entityType) = 0;
  // Stores automatic and prefix (with the policy's padding, expecting its revision); returns the stored
  // policy. NumberingFailure for a refusal; transport and reply errors as they are.
  virtual kit::Future<EntityNumberingPolicy> save(OrganizationId organizationId, std::string entityType,
                                                  EntityNumberingPolicy policy, std::string requestId) = 0;
};

struct EntityNumberingKey {
  std::string entityType{};
  ScopeRecord scope{};
  friend bool operator==(const EntityNumberingKey&, const EntityNumberingKey&) = default;
};

struct EntityNumberingKeyHash {
  std::size_t operator()(const EntityNumberingKey& key) const noexcept {
    return std::hash<std::string>{}(key.entityType) ^
           (std::hash<std::int64_t>{}(key.scope.snapshot.epoch) << 1) ^
           (std::hash<int>{}(key.scope.epoch) << 2);
  }
};

// Empty until the composition root binds the backend adapter.
extern const kit::Provider<std::shared_ptr<EntityNumberingStore>> entityNumberingStoreProvider;
extern const kit::FutureProvider<EntityNumberingPolicy>::Family<EntityNumberingKey, EntityNumberingKeyHash>
    entityNumberingProvider;

}  // namespace talvaris
