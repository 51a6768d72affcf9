// SupabaseEntityNumberingStore: the numbering policy of projects over two RPCs. Only "projects" is served:
// it is sent whatever the caller names, and a reply for another kind or organization is refused.
//
//   talvaris::SupabaseEntityNumberingStore store(client);
//   auto policy = co_await store.get("org-1", "projects");
#pragma once

#include <memory>

#include "src/numbering/entity_numbering_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

// Refusals 42501 "denied", 40001 "conflict", 22023 "invalid", any other "error" (NumberingFailure); a
// reply that is not an object, or for another scope ("Numbering scope mismatch"), is a kit::FormatError;
// transport errors pass as they are.
class SupabaseEntityNumberingStore final : public EntityNumberingStore {
 public:
  explicit SupabaseEntityNumberingStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<EntityNumberingPolicy> get(OrganizationId organizationId, std::string entityType) override;
  kit::Future<EntityNumberingPolicy> save(OrganizationId organizationId, std::string entityType,
                                          EntityNumberingPolicy policy, std::string requestId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris
