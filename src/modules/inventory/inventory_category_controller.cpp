// The categories of the active organization and their checked writes.
#include "src/modules/inventory/inventory_category_controller.h"

#include <utility>

#include "kit/core/errors.h"
#include "kit/text/case_mapping.h"
#include "src/organizations/organization_call_guard.h"

namespace talvaris {

// Lists the active organization's categories and guards each write to them. A write captures one
// context snapshot, checks the manage capability, and carries that same snapshot through every
// later step, so a switch of organization in mid-write ends in an error. Updating and deleting
// first confirm that the category belongs to the organization. Each store call runs inside its own
// mutation guard, and a successful write ends by reloading the list.
InventoryCategoryController::InventoryCategoryController(std::shared_ptr<InventoryCategoryStore> categories,
                                                         std::shared_ptr<PartStore> parts)
    : InventoryListController<InventoryCategory>(false),
      categories_(std::move(categories)),
      parts_(std::move(parts)) {}

kit::Future<std::vector<InventoryCategory>> InventoryCategoryController::read(OrganizationId organizationId) {
  return categories_->getForOrganization(std::move(organizationId));
}

// Only the name is lowered, so `query` must arrive in lower case: "fil" finds "Filtry", "Fil"
// finds nothing. An empty query matches every category.
bool InventoryCategoryController::matches(const InventoryCategory& category, const std::string& query) const {
  return kit::text::toLower(category.name).find(query) != std::string::npos;
}

ActiveOrganizationContextSnapshot InventoryCategoryController::requireOwnerSnapshot() const {
  if (!live()) throw kit::StateError("Brak aktywnej organizacji w sesji.");
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  const auto fingerprint = inventoryWorkspaceFingerprint(snapshot);
  if (!fingerprint || !canPerform(*fingerprint, kInventoryManageCapability)) {
    throw kit::StateError("Brak aktywnej organizacji w sesji.");
  }
  return snapshot;
}

// False covers both an unknown id and a category of another organization, because the lookup is
// made within the snapshot's organization. A failed read must leave through guard.fail, or it
// would look like a missing category.
kit::Future<bool> InventoryCategoryController::existsInOrganization(
    std::string categoryId, ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<InventoryCategoryController>();
  std::optional<InventoryCategory> stored;
  OrganizationMutationGuard guard(ref(), snapshot);
  try {
    stored = co_await categories_->getByIdForOrganization(categoryId, snapshot.fingerprint->organizationId);
  } catch (...) {
    guard.fail(std::current_exception());
  }
  guard.succeed();
  co_return stored.has_value();
}

kit::Future<void> InventoryCategoryController::addCategory(InventoryCategory category) {
  auto self = sharedSelf<InventoryCategoryController>();
  const ActiveOrganizationContextSnapshot snapshot = requireOwnerSnapshot();
  tracker().requireCurrent(snapshot);
  // Overwrites whatever the caller filled in, so the category lands in the organization that was
  // checked.
  category.serviceCompanyId = snapshot.fingerprint->organizationId.value();
  {
    // The inner block confines the guard to the store call; the reload after it makes its own
    // context checks.
    OrganizationMutationGuard guard(ref(), snapshot);
    try {
      co_await categories_->addCategory(category);
    } catch (...) {
      guard.fail(std::current_exception());
    }
    guard.succeed();
  }
  co_await reloadAfterMutation(snapshot);
}

kit::Future<void> InventoryCategoryController::updateCategory(InventoryCategory category) {
  auto self = sharedSelf<InventoryCategoryController>();
  const ActiveOrganizationContextSnapshot snapshot = requireOwnerSnapshot();
  tracker().requireCurrent(snapshot);
  if (!co_await existsInOrganization(category.id, snapshot)) {
    throw kit::StateError("Nie można edytować kategorii należącej do innej firmy.");
  }
  // The organization may have changed while the lookup was awaited, so the snapshot is checked
  // again right before the write.
  tracker().requireCurrent(snapshot);
  category.serviceCompanyId = snapshot.fingerprint->organizationId.value();
  {
    OrganizationMutationGuard guard(ref(), snapshot);
    try {
      co_await categories_->updateCategory(category);
    } catch (...) {
      guard.fail(std::current_exception());
    }
    guard.succeed();
  }
  co_await reloadAfterMutation(snapshot);
}

// Follows the same order as updateCategory, but archives the category in the store. It does not
// consult isCategoryInUse; that question is a separate call.
kit::Future<void> InventoryCategoryController::deleteCategory(std::string categoryId) {
  auto self = sharedSelf<InventoryCategoryController>();
  const ActiveOrganizationContextSnapshot snapshot = requireOwnerSnapshot();
  tracker().requireCurrent(snapshot);
  if (!co_await existsInOrganization(categoryId, snapshot)) {
    throw kit::StateError("Nie można usunąć kategorii należącej do innej firmy.");
  }
  tracker().requireCurrent(snapshot);
  {
    OrganizationMutationGuard guard(ref(), snapshot);
    try {
      co_await categories_->archiveCategory(categoryId, snapshot.fingerprint->organizationId);
    } catch (...) {
      guard.fail(std::current_exception());
    }
    guard.succeed();
  }
  co_await reloadAfterMutation(snapshot);
}

// Needs a workspace but no manage capability. False is also the answer without a workspace or for
// a category the organization does not have; a failed read throws instead, so it cannot pass for
// "not in use".
kit::Future<bool> InventoryCategoryController::isCategoryInUse(std::string categoryId) {
  auto self = sharedSelf<InventoryCategoryController>();
  if (!live()) co_return false;
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  if (!inventoryWorkspaceFingerprint(snapshot)) co_return false;
  if (!co_await existsInOrganization(categoryId, snapshot)) co_return false;
  std::vector<Part> parts;
  {
    OrganizationMutationGuard guard(ref(), snapshot);
    try {
      parts = co_await parts_->getForOrganization(snapshot.fingerprint->organizationId);
    } catch (...) {
      guard.fail(std::current_exception());
    }
    guard.succeed();
  }
  for (const Part& part : parts) {
    if (part.categoryId == categoryId) co_return true;
  }
  co_return false;
}

// Runs after the write has succeeded, so a load error is swallowed: rethrowing it would report a
// saved change as failed.
kit::Future<void> InventoryCategoryController::reloadAfterMutation(
    ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<InventoryCategoryController>();
  tracker().requireCurrent(snapshot);
  try {
    co_await loadForSnapshot(snapshot, false);
  } catch (...) {
    // The list shows the failed load.
  }
  // Stands outside the try so that a context gone stale during the load still reaches the caller.
  tracker().requireCurrent(snapshot);
}

// The stores are watched, not just read, so replacing either one builds a new controller.
const kit::NotifierProvider<InventoryCategoryController> inventoryCategoryControllerProvider =
    kit::NotifierProvider<InventoryCategoryController>([](kit::Ref& ref) {
      return std::make_shared<InventoryCategoryController>(ref.watch(inventoryCategoryStoreProvider),
                                                           ref.watch(partStoreProvider));
    }).named("inventoryCategoryControllerProvider");

}  // namespace talvaris
