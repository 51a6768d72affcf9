// InventoryListController: the organization list load (OrganizationListController) with the inventory's
// view capability, shared by the parts, categories, suppliers and stock movements controllers.
//
//   auto parts = container.read(talvaris::inventory::inventoryControllerProvider.notifier());
//   co_await parts->reload();
//   parts->search("filtr");
#pragma once

#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/organizations/organization_list_controller.h"
#include "src/platform/capability_key.h"

namespace talvaris::inventory {

inline constexpr CapabilityKey kInventoryViewCapability{"inventory.view"};
inline constexpr CapabilityKey kInventoryManageCapability{"inventory.manage"};

template <class T>
class InventoryListController : public OrganizationListController<T> {
 protected:
  explicit InventoryListController(bool followCapabilityKeys)
      : OrganizationListController<T>({.viewCapability = kInventoryViewCapability,
                                       .refusalKey = "inventoryReadNotAllowed",
                                       .followCapabilityKeys = followCapabilityKeys}) {}

  // The list again after a write under `snapshot`: a failed load shows as the list's failure; a context
  // that moved before or after throws as the tracker does.
  kit::Future<void> reloadAfterMutation(ActiveOrganizationContextSnapshot snapshot) {
    auto self = this->template sharedSelf<InventoryListController<T>>();
    this->tracker().requireCurrent(snapshot);
    try {
      // Named first: a defaulted argument inside co_await breaks under g++ 12.
      kit::Future<void> loading = this->loadForSnapshot(snapshot, false);
      co_await loading;
    } catch (...) {
      // The list shows the failed load.
    }
    this->tracker().requireCurrent(snapshot);
  }
};

struct Part;
struct InventoryCategory;
struct Supplier;
struct StockMovement;

}  // namespace talvaris::inventory

namespace talvaris {
extern template class OrganizationListController<inventory::Part>;
extern template class OrganizationListController<inventory::InventoryCategory>;
extern template class OrganizationListController<inventory::Supplier>;
extern template class OrganizationListController<inventory::StockMovement>;
}  // namespace talvaris
