// InventoryCategoryController: the active organization's categories, searched by name, with the checked
// writes; a category that an unarchived part uses is reported in use, so it is not deleted.
//
//   auto categories = container.read(talvaris::inventory::inventoryCategoryControllerProvider.notifier());
//   if (!co_await categories->isCategoryInUse(id)) co_await categories->deleteCategory(id);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/modules/inventory/data/inventory_stores.h"
#include "src/modules/inventory/logic/inventory_list_controller.h"

namespace talvaris::inventory {

class InventoryCategoryController final : public InventoryListController<InventoryCategory> {
 public:
  InventoryCategoryController(std::shared_ptr<InventoryCategoryStore> categories,
                              std::shared_ptr<PartStore> parts);

  kit::Future<void> loadCategories() { return reload(); }
  // Stored for the active organization.
  kit::Future<void> addCategory(NewInventoryCategory category);
  kit::Future<void> updateCategory(InventoryCategory category);
  kit::Future<void> deleteCategory(InventoryCategoryId categoryId);
  kit::Future<bool> isCategoryInUse(InventoryCategoryId categoryId);
  const std::vector<InventoryCategory>& allCategories() const { return all(); }

 private:
  kit::Future<std::vector<InventoryCategory>> read(OrganizationId organizationId) override;
  bool matches(const InventoryCategory& category, const std::string& query) const override;
  ActiveOrganizationContextSnapshot requireOwnerSnapshot() const;
  kit::Future<bool> existsInOrganization(InventoryCategoryId categoryId,
                                         ActiveOrganizationContextSnapshot snapshot);

  std::shared_ptr<InventoryCategoryStore> categories_;
  std::shared_ptr<PartStore> parts_;
};

extern const kit::NotifierProvider<InventoryCategoryController> inventoryCategoryControllerProvider;

}  // namespace talvaris::inventory
