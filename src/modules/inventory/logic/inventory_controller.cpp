// The parts of the active organization and their checked writes.
#include "src/modules/inventory/logic/inventory_controller.h"

#include <utility>

#include "kit/core/errors.h"
#include "kit/text/case_mapping.h"
#include "src/core/write_failure.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/organizations/organization_call_guard.h"

namespace talvaris::inventory {

namespace {

// Lists, searches and writes the active organization's parts. A write takes a snapshot from
// requireOwnerSnapshot, looks up what it depends on, has validateRelationships check the category
// and supplier when adding or updating, then calls the store and reloads. The snapshot goes along
// with the store calls and is checked again before the write, so an organization change in between
// stops the write instead of redirecting it. Two questions stay apart from the writes: whether a
// part has movement history, and which local part stands for a catalogue part.
const char* const kNoActiveOrganization = "Brak aktywnej organizacji w sesji.";

// The text is lowered but the query is not, so the query must already be in lower case. An empty
// query matches any text.
bool containsLowered(const std::string& text, const std::string& query) {
  return kit::text::toLower(text).find(query) != std::string::npos;
}

}  // namespace

InventoryController::InventoryController(std::shared_ptr<InventoryCategoryStore> categories,
                                         std::shared_ptr<PartStore> parts,
                                         std::shared_ptr<GlobalSupplierCatalogStore> suppliers)
    : InventoryListController<Part>(false),
      categories_(std::move(categories)),
      parts_(std::move(parts)),
      suppliers_(std::move(suppliers)) {}

kit::Future<std::vector<Part>> InventoryController::read(OrganizationId organizationId) {
  return parts_->getForOrganization(std::move(organizationId));
}

bool InventoryController::matches(const Part& part, const std::string& query) const {
  // The barcode is left out on purpose of the search: with barcode 590p-1, the query 590p finds
  // nothing.
  return containsLowered(part.name, query) || containsLowered(part.sku, query) ||
         containsLowered(part.manufacturer, query);
}

kit::Future<void> InventoryController::refreshForSnapshot(ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<InventoryController>();
  tracker().requireCurrent(snapshot);
  // A snapshot can be current and still have no workspace organization, and then there is nothing
  // to load.
  if (!organizationWorkspaceFingerprint(snapshot)) throw kit::StateError(kNoActiveOrganization);
  // Named first: a defaulted argument inside co_await breaks under g++ 12.
  kit::Future<void> loading = loadForSnapshot(snapshot, true);
  co_await loading;
  // The context may have changed during the load; finishing normally would then report success for
  // an outdated snapshot.
  tracker().requireCurrent(snapshot);
}

ActiveOrganizationContextSnapshot InventoryController::requireOwnerSnapshot() const {
  if (!live()) throw kit::StateError(kNoActiveOrganization);
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  const auto fingerprint = organizationWorkspaceFingerprint(snapshot);
  // A member who may only view gets the same error as someone without a workspace. The fingerprint
  // is tested first because the capability check dereferences it.
  if (!fingerprint || !canPerform(*fingerprint, kInventoryManageCapability)) {
    throw kit::StateError(kNoActiveOrganization);
  }
  return snapshot;
}

kit::Future<void> InventoryController::addPart(NewPart part) {
  auto self = sharedSelf<InventoryController>();
  const ActiveOrganizationContextSnapshot snapshot = requireOwnerSnapshot();
  const OrganizationId organization = snapshot.fingerprint->organizationId;
  // A part without a catalogue id skips the duplicate lookup. If the organization holds an active
  // copy of g-1, adding g-1 again is blocked, while an archived copy of g-2 does not stop a new
  // one.
  if (part.globalPartId) {
    tracker().requireCurrent(snapshot);
    std::optional<Part> held;
    auto call = parts_->getByGlobalPartIdForOrganization(*part.globalPartId, organization);
    held = co_await awaitOrganizationMutation(ref(), call, snapshot);
    if (held) throw WriteFailure(WriteOutcome::blocked, "partAlreadyYourInventory");
  }
  co_await validateRelationships(part.categoryId, part.globalSupplierId, snapshot);
  // Validation may have suspended twice, once for the category and once for the supplier, so the
  // snapshot is checked again before the write.
  tracker().requireCurrent(snapshot);
  {
    auto call = parts_->addPart(organization, part);
    co_await awaitOrganizationMutation(ref(), call, snapshot);
  }
  co_await reloadAfterMutation(snapshot);
}

kit::Future<void> InventoryController::updatePart(Part part) {
  auto self = sharedSelf<InventoryController>();
  const ActiveOrganizationContextSnapshot snapshot = requireOwnerSnapshot();
  const OrganizationId organization = snapshot.fingerprint->organizationId;
  tracker().requireCurrent(snapshot);
  std::optional<Part> stored;
  {
    auto call = parts_->getByIdForOrganization(part.id, organization);
    stored = co_await awaitOrganizationMutation(ref(), call, snapshot);
  }
  // The lookup goes by id and organization, so this refusal does not depend on what the caller's
  // part says about its owner.
  if (!stored) throw WriteFailure(WriteOutcome::invalid, "partCannotEditedCurrent");
  // The store's update takes no separate organization argument, so the part itself has to carry
  // the one from the snapshot.
  part = part.copyWith(organization);
  co_await validateRelationships(part.categoryId, part.globalSupplierId, snapshot);
  tracker().requireCurrent(snapshot);
  {
    auto call = parts_->updatePart(part);
    co_await awaitOrganizationMutation(ref(), call, snapshot);
  }
  co_await reloadAfterMutation(snapshot);
}

kit::Future<void> InventoryController::deletePart(PartId partId) {
  auto self = sharedSelf<InventoryController>();
  const ActiveOrganizationContextSnapshot snapshot = requireOwnerSnapshot();
  const OrganizationId organization = snapshot.fingerprint->organizationId;
  tracker().requireCurrent(snapshot);
  std::optional<Part> stored;
  {
    auto call = parts_->getByIdForOrganization(partId, organization);
    stored = co_await awaitOrganizationMutation(ref(), call, snapshot);
  }
  if (!stored) throw WriteFailure(WriteOutcome::invalid, "partCannotDeletedCurrent");
  tracker().requireCurrent(snapshot);
  {
    // The part is archived under its id and organization, and the reload then drops it from the
    // list. Movement history is not consulted here; hasMovementHistory answers that.
    auto call = parts_->archivePart(partId, organization);
    co_await awaitOrganizationMutation(ref(), call, snapshot);
  }
  co_await reloadAfterMutation(snapshot);
}

kit::Future<bool> InventoryController::hasMovementHistory(PartId partId) {
  auto self = sharedSelf<InventoryController>();
  if (!live()) co_return false;
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  const auto fingerprint = organizationWorkspaceFingerprint(snapshot);
  if (!fingerprint) co_return false;
  std::shared_ptr<StockMovementStore> movements = ref().read(stockMovementStoreProvider);
  bool history = false;
  auto read = parts_->getByIdForOrganization(partId, fingerprint->organizationId);
  std::optional<Part> stored = co_await awaitOrganizationMutation(ref(), read, snapshot);
  // A part the organization does not hold has no history of its own; the delete refuses it.
  if (stored) {
    auto movementRead = movements->hasMovementForPart(partId, fingerprint->organizationId);
    history = co_await awaitOrganizationMutation(ref(), movementRead, snapshot);
  }
  co_return history;
}

std::optional<Part> InventoryController::localPartForGlobalPart(const GlobalPartId& globalPartId) const {
  for (const Part& part : all()) {
    // Parts without a catalogue id are passed over, since an empty optional does not equal a
    // value. The search runs over the list in memory, so a part that is not loaded is not found.
    if (part.globalPartId == globalPartId) return part;
  }
  return std::nullopt;
}

kit::Future<void> InventoryController::validateRelationships(std::optional<InventoryCategoryId> categoryId,
                                                             std::optional<SupplierId> supplierId,
                                                             ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<InventoryController>();
  const OrganizationId organization = snapshot.fingerprint->organizationId;
  tracker().requireCurrent(snapshot);
  // An absent id is valid: a part may have neither category nor supplier. A given id has to be
  // found for the organization; k-x, which it does not hold, ends in an invalid write failure
  // before anything is stored.
  if (categoryId) {
    std::optional<InventoryCategory> category;
    auto call = categories_->getByIdForOrganization(*categoryId, organization);
    category = co_await awaitOrganizationMutation(ref(), call, snapshot);
    if (!category) throw WriteFailure(WriteOutcome::invalid, "selectedCategoryUnavailable");
  }
  tracker().requireCurrent(snapshot);
  if (supplierId) {
    std::optional<Supplier> supplier;
    auto call = suppliers_->getByIdForCompany(*supplierId, organization);
    supplier = co_await awaitOrganizationMutation(ref(), call, snapshot);
    if (!supplier) throw WriteFailure(WriteOutcome::invalid, "selectedSupplierUnavailable");
  }
}

const kit::NotifierProvider<InventoryController> inventoryControllerProvider =
    kit::NotifierProvider<InventoryController>([](kit::Ref& ref) {
      return std::make_shared<InventoryController>(ref.watch(inventoryCategoryStoreProvider),
                                                   ref.watch(partStoreProvider),
                                                   ref.read(globalSupplierCatalogStoreProvider));
    }).named("inventoryControllerProvider");

}  // namespace talvaris::inventory
