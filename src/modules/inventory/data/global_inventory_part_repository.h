// GlobalInventoryPartRepository: the global parts catalogue in `global_inventory_parts` for the platform
// operator, and its active entries for an organization through an RPC.
//
//   talvaris::inventory::GlobalInventoryPartRepository catalogue(client);
//   auto offered = co_await catalogue.getActivePartsForOrganization("org-1");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/inventory/model/global_inventory_part.h"

namespace kit::backend {
class Client;
}

namespace talvaris::inventory {

// update and archive need the changed row back, else "Global part update not confirmed" / "Global part
// archive not confirmed". Refusals pass unchanged.
class GlobalInventoryPartRepository {
 public:
  explicit GlobalInventoryPartRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  // Archived entries too, by name descending.
  kit::Future<std::vector<GlobalInventoryPart>> getAllForPlatformOwner() const;
  kit::Future<std::vector<GlobalInventoryPart>> getActivePartsForOrganization(
      OrganizationId organizationId) const;
  kit::Future<void> add(NewGlobalInventoryPart part) const;
  kit::Future<void> update(GlobalInventoryPart part) const;
  kit::Future<void> archive(GlobalPartId partId) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::inventory
