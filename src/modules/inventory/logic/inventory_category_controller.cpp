// The categories of the active organization and their checked writes.
#include "src/modules/inventory/logic/inventory_category_controller.h"

#include <utility>

#include "kit/core/errors.h"
#include "kit/text/case_mapping.h"
#include "src/core/write_failure.h"
#include "src/organizations/organization_call_guard.h"

namespace talvaris::inventory {

// Serves the active organization's categories and carries out their add, update and archive. Each
// write captures a snapshot of the organization context, checks the manage capability against it,
// and hands the same snapshot to its store calls and to the closing reload, so that one operation
// stays with one organization. Update and delete first look the category up in that organization.
// The in-use question asks for no manage capability and answers from the organization's parts.
InventoryCategoryController::InventoryCategoryController(std::shared_ptr<InventoryCategoryStore> categories,
                                                         std::shared_ptr<PartStore> parts)
    : InventoryListController<InventoryCategory>(false),
      categories_(std::move(categories)),
      parts_(std::move(parts)) {}

kit::Future<std::vector<InventoryCategory>> InventoryCategoryController::read(OrganizationId organizationId) {
  return categories_->getForOrganization(std::move(organizationId));
}

bool InventoryCategoryController::matches(const InventoryCategory& category, const std::string& query) const {
  // The stored name is lowered here but the query is not, so the query has to arrive in lower
  // case. An empty query is found at position 0 and matches.
  return kit::text::toLower(category.name).find(query) != std::string::npos;
}

ActiveOrganizationContextSnapshot InventoryCategoryController::requireOwnerSnapshot() const {
  if (!live()) throw kit::StateError("Brak aktywnej organizacji w sesji.");
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  const auto fingerprint = organizationWorkspaceFingerprint(snapshot);
  // A missing workspace and a missing capability raise the same error. The fingerprint is tested
  // first because the capability check dereferences it.
  if (!fingerprint || !canPerform(*fingerprint, kInventoryManageCapability)) {
    throw kit::StateError("Brak aktywnej organizacji w sesji.");
  }
  return snapshot;
}

// Callers must have checked that the snapshot holds a workspace, as its fingerprint is
// dereferenced without a test. A category the lookup does not return gives false, not an error.
kit::Future<bool> InventoryCategoryController::existsInOrganization(
    InventoryCategoryId categoryId, ActiveOrganizationContextSnapshot snapshot) {
  // Held in the coroutine frame, so the controller outlives the suspension below.
  auto self = sharedSelf<InventoryCategoryController>();
  std::optional<InventoryCategory> stored;
  auto call = categories_->getByIdForOrganization(categoryId, snapshot.fingerprint->organizationId);
  stored = co_await awaitOrganizationMutation(ref(), call, snapshot);
  co_return stored.has_value();
}

kit::Future<void> InventoryCategoryController::addCategory(NewInventoryCategory category) {
  auto self = sharedSelf<InventoryCategoryController>();
  const ActiveOrganizationContextSnapshot snapshot = requireOwnerSnapshot();
  tracker().requireCurrent(snapshot);
  {
    auto call = categories_->addCategory(snapshot.fingerprint->organizationId, std::move(category));
    co_await awaitOrganizationMutation(ref(), call, snapshot);
  }
  co_await reloadAfterMutation(snapshot);
}

kit::Future<void> InventoryCategoryController::updateCategory(InventoryCategory category) {
  auto self = sharedSelf<InventoryCategoryController>();
  const ActiveOrganizationContextSnapshot snapshot = requireOwnerSnapshot();
  tracker().requireCurrent(snapshot);
  if (!co_await existsInOrganization(category.id, snapshot)) {
    throw WriteFailure(WriteOutcome::invalid, "categoryOfAnotherCompanyNotEditable");
  }
  // The lookup suspended, so the context may have changed since the snapshot; it is checked again
  // right before the write.
  tracker().requireCurrent(snapshot);
  // The caller's organization field is overwritten, since the store call below takes no
  // organization argument of its own.
  category.serviceCompanyId = snapshot.fingerprint->organizationId;
  {
    auto call = categories_->updateCategory(category);
    co_await awaitOrganizationMutation(ref(), call, snapshot);
  }
  co_await reloadAfterMutation(snapshot);
}

kit::Future<void> InventoryCategoryController::deleteCategory(InventoryCategoryId categoryId) {
  auto self = sharedSelf<InventoryCategoryController>();
  const ActiveOrganizationContextSnapshot snapshot = requireOwnerSnapshot();
  tracker().requireCurrent(snapshot);
  if (!co_await existsInOrganization(categoryId, snapshot)) {
    throw WriteFailure(WriteOutcome::invalid, "categoryOfAnotherCompanyNotDeletable");
  }
  tracker().requireCurrent(snapshot);
  {
    // The row is archived, not removed. Use by parts is not looked at here; isCategoryInUse
    // answers that separately.
    auto call = categories_->archiveCategory(categoryId, snapshot.fingerprint->organizationId);
    co_await awaitOrganizationMutation(ref(), call, snapshot);
  }
  co_await reloadAfterMutation(snapshot);
}

kit::Future<bool> InventoryCategoryController::isCategoryInUse(InventoryCategoryId categoryId) {
  auto self = sharedSelf<InventoryCategoryController>();
  if (!live()) co_return false;
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  if (!organizationWorkspaceFingerprint(snapshot)) co_return false;
  if (!co_await existsInOrganization(categoryId, snapshot)) co_return false;
  std::vector<Part> parts;
  {
    auto call = parts_->getForOrganization(snapshot.fingerprint->organizationId);
    parts = co_await awaitOrganizationMutation(ref(), call, snapshot);
  }
  for (const Part& part : parts) {
    // A part without a category does not match, as an empty optional is unequal to a value. With
    // p-1 in k-1 and p-2 in none, k-1 answers true and k-2 false.
    if (part.categoryId == categoryId) co_return true;
  }
  co_return false;
}

const kit::NotifierProvider<InventoryCategoryController> inventoryCategoryControllerProvider =
    kit::NotifierProvider<InventoryCategoryController>([](kit::Ref& ref) {
      return std::make_shared<InventoryCategoryController>(ref.watch(inventoryCategoryStoreProvider),
                                                           ref.watch(partStoreProvider));
    }).named("inventoryCategoryControllerProvider");

}  // namespace talvaris::inventory
