// InventoryCategoryRepository: an organization's categories in the table `inventory_categories`.
//
//   talvaris::inventory::InventoryCategoryRepository categories(client);
//   auto all = co_await categories.getForOrganization("org-1");  // Z before A
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/inventory/model/inventory_category.h"

namespace kit::backend {
class Client;
}

namespace talvaris::inventory {

// The organization id is checked and filtered on as for parts; updates and archives need the changed row
// back, else "Category update not confirmed" / "Category archive not confirmed". Refusals pass unchanged.
class InventoryCategoryRepository {
 public:
  explicit InventoryCategoryRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  kit::Future<std::vector<InventoryCategory>> getForOrganization(OrganizationId organizationId) const;
  kit::Future<std::optional<InventoryCategory>> getByIdForOrganization(InventoryCategoryId categoryId,
                                                                       OrganizationId organizationId) const;
  kit::Future<void> addCategory(OrganizationId organizationId, NewInventoryCategory category) const;
  kit::Future<void> updateCategory(InventoryCategory category) const;
  kit::Future<void> archiveCategory(InventoryCategoryId categoryId, OrganizationId organizationId) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::inventory
