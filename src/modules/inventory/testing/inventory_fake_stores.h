// In-memory inventory stores for the screens' tests and screenshots: the rows a test sets, failures it
// switches on, and the provider bindings of an owner (or member) acting in organization "o1".
//
//   auto data = std::make_shared<talvaris::inventory::testing::InventoryFakeData>();
//   data->parts = {...};
//   WidgetTester tester({.overrides = talvaris::inventory::testing::inventoryFakeOverrides(data)});
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "kit/time/date_time.h"
#include "src/modules/inventory/data/inventory_stores.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/platform_context.h"

namespace talvaris::inventory::testing {

// Holds the rows that five fake stores serve, so screens and controllers can run with no backend.
// The stores made by inventoryFakeOverrides share one InventoryFakeData: a test sets its vectors
// and switches before or between calls, then reads what the writes recorded. Reads copy the rows
// of the moment into a future that is already complete and ignore the organization asked for. Part
// adds and updates change the rows at once, while partWritten can hold back their futures.
// inventoryDemoData fills the same structure with sample rows.
struct InventoryFakeData {
  std::vector<Part> parts;
  std::vector<InventoryCategory> categories;
  std::vector<Supplier> suppliers;
  std::vector<StockMovement> movements;
  std::vector<GlobalInventoryPart> globalParts;
  // Fails the part list only; the two lookups of a single part still answer from `parts`.
  bool failPartsRead = false;
  // Fails add, update and archive of a category alike, and a failed write leaves the vectors as
  // they were.
  bool failCategoryWrites = false;
  // A record stays here when the row is later updated or archived. The size of addedParts also
  // numbers the next id, so clearing it between two adds would give out "added-1" a second time.
  std::vector<Part> addedParts;
  std::vector<Part> updatedParts;
  std::vector<std::string> archivedParts;
  std::vector<InventoryCategory> updatedCategories;
  // While set, part writes are recorded and wait in `heldWrites` until the test completes them.
  bool holdPartWrites = false;
  // One completer for each waiting write, oldest at the front. Adding at the back of a deque
  // leaves references to its earlier elements valid, so a test may keep one while more writes
  // arrive.
  std::deque<kit::Completer<void>> heldWrites;

  // Gives addPart and updatePart their reply: a completed future, or, while holdPartWrites is set,
  // the future of a new completer. Clearing the switch affects later writes only; those already
  // waiting still need their own completer completed.
  kit::Future<void> partWritten() {
    if (!holdPartWrites) return kit::Future<void>::ready();
    heldWrites.emplace_back();
    return heldWrites.back().future();
  }
};

// Turns a failure switch and a value into a future that is already settled. The value is taken by
// copy, so a later change to the fake's rows does not reach a reply already given. On failure the
// value is dropped and the future carries a kit::StateError.
template <class T>
kit::Future<T> fakeReply(bool fail, T value) {
  if (fail) return kit::Future<T>::failed(std::make_exception_ptr(kit::StateError("fake store failure")));
  return kit::Future<T>::ready(std::move(value));
}

class FakePartStore final : public PartStore {
 public:
  explicit FakePartStore(std::shared_ptr<InventoryFakeData> data) : data_(std::move(data)) {}
  kit::Future<std::vector<Part>> getForOrganization(OrganizationId) override {
    return fakeReply(data_->failPartsRead, data_->parts);
  }
  kit::Future<std::optional<Part>> getByIdForOrganization(PartId id, OrganizationId) override {
    for (const Part& part : data_->parts) {
      if (part.id == id) return kit::Future<std::optional<Part>>::ready(part);
    }
    return kit::Future<std::optional<Part>>::ready(std::nullopt);
  }
  kit::Future<std::optional<Part>> getByGlobalPartIdForOrganization(GlobalPartId id,
                                                                    OrganizationId) override {
    for (const Part& part : data_->parts) {
      // A part without a globalPartId matches no id, since an empty optional never equals a value.
      // With several matches the first row wins.
      if (part.globalPartId == id) return kit::Future<std::optional<Part>>::ready(part);
    }
    return kit::Future<std::optional<Part>>::ready(std::nullopt);
  }
  // Builds the row from the form's values over a base that has only an id and the organization.
  // The number comes from addedParts before the push, so the first add is "added-1" and the second
  // "added-2", however many rows the test set itself.
  kit::Future<void> addPart(OrganizationId organizationId, NewPart values) override {
    // Stored under an id of the fake's own, as the backend gives one.
    const Part part =
        withPartValues(Part{.id = PartId::require("added-" + std::to_string(data_->addedParts.size() + 1)),
                            .serviceCompanyId = std::move(organizationId)},
                       std::move(values));
    data_->addedParts.push_back(part);
    // The row is readable from here on, even while the returned future is held; a screen that
    // reloads early already sees the part.
    data_->parts.push_back(part);
    return data_->partWritten();
  }
  // Replaces the whole stored row that has the same id, with no comparison of updatedAt. An id
  // that matches no row is still recorded in updatedParts and succeeds, but adds nothing to
  // `parts`.
  kit::Future<void> updatePart(Part part) override {
    data_->updatedParts.push_back(part);
    for (Part& stored : data_->parts) {
      if (stored.id == part.id) stored = part;
    }
    return data_->partWritten();
  }
  // Records the id as text, then removes the row instead of setting archivedAt on it. The reply is
  // complete at once whatever holdPartWrites says, and an unknown id succeeds too.
  kit::Future<void> archivePart(PartId id, OrganizationId) override {
    data_->archivedParts.push_back(id.value());
    std::erase_if(data_->parts, [&id](const Part& part) { return part.id == id; });
    return kit::Future<void>::ready();
  }

 private:
  std::shared_ptr<InventoryFakeData> data_;
};

class FakeInventoryCategoryStore final : public InventoryCategoryStore {
 public:
  explicit FakeInventoryCategoryStore(std::shared_ptr<InventoryFakeData> data) : data_(std::move(data)) {}
  kit::Future<std::vector<InventoryCategory>> getForOrganization(OrganizationId) override {
    return kit::Future<std::vector<InventoryCategory>>::ready(data_->categories);
  }
  kit::Future<std::optional<InventoryCategory>> getByIdForOrganization(InventoryCategoryId id,
                                                                       OrganizationId) override {
    for (const InventoryCategory& category : data_->categories) {
      if (category.id == id) return kit::Future<std::optional<InventoryCategory>>::ready(category);
    }
    return kit::Future<std::optional<InventoryCategory>>::ready(std::nullopt);
  }
  kit::Future<void> addCategory(OrganizationId organizationId, NewInventoryCategory category) override {
    // Tested before anything is stored, so a refused add leaves no row behind.
    if (data_->failCategoryWrites) return writeResult();
    // Stored under an id of the fake's own, as the backend gives one.
    data_->categories.push_back(
        {InventoryCategoryId::require("added-category-" + std::to_string(data_->categories.size() + 1)),
         std::move(organizationId),
         std::move(category.name),
         std::move(category.description),
         {},
         {}});
    return kit::Future<void>::ready();
  }
  // Records the new row in updatedCategories and leaves `categories` alone, so a later read still
  // returns the earlier row; a test checks this write through the record.
  kit::Future<void> updateCategory(InventoryCategory category) override {
    if (!data_->failCategoryWrites) data_->updatedCategories.push_back(category);
    return writeResult();
  }
  // Removes the row outright, and succeeds also when no row has the id. With the failure switch
  // on, the row stays.
  kit::Future<void> archiveCategory(InventoryCategoryId id, OrganizationId) override {
    if (data_->failCategoryWrites) return writeResult();
    std::erase_if(data_->categories, [&id](const InventoryCategory& category) { return category.id == id; });
    return kit::Future<void>::ready();
  }

 private:
  // Reply of the category writes. addCategory and archiveCategory come here only with the switch
  // on and so get the failure; updateCategory uses it for both outcomes.
  kit::Future<void> writeResult() {
    if (data_->failCategoryWrites) {
      return kit::Future<void>::failed(
          std::make_exception_ptr(kit::StateError("Nie można usunąć kategorii należącej do innej firmy.")));
    }
    return kit::Future<void>::ready();
  }
  std::shared_ptr<InventoryFakeData> data_;
};

class FakeStockMovementStore final : public StockMovementStore {
 public:
  explicit FakeStockMovementStore(std::shared_ptr<InventoryFakeData> data) : data_(std::move(data)) {}
  kit::Future<std::vector<StockMovement>> getForOrganization(OrganizationId) override {
    return kit::Future<std::vector<StockMovement>>::ready(data_->movements);
  }
  // True as soon as one movement names the part, whatever its type or quantity; a movement of 0
  // counts.
  kit::Future<bool> hasMovementForPart(PartId partId, OrganizationId) override {
    for (const StockMovement& movement : data_->movements) {
      if (movement.partId == partId) return kit::Future<bool>::ready(true);
    }
    return kit::Future<bool>::ready(false);
  }

 private:
  std::shared_ptr<InventoryFakeData> data_;
};

class FakeGlobalInventoryPartCatalogStore final : public GlobalInventoryPartCatalogStore {
 public:
  explicit FakeGlobalInventoryPartCatalogStore(std::shared_ptr<InventoryFakeData> data)
      : data_(std::move(data)) {}
  kit::Future<std::vector<GlobalInventoryPart>> getActivePartsForOrganization(OrganizationId) override {
    // The rows go out unfiltered: what counts as active is what the test puts in globalParts.
    return kit::Future<std::vector<GlobalInventoryPart>>::ready(data_->globalParts);
  }

 private:
  std::shared_ptr<InventoryFakeData> data_;
};

class FakeGlobalSupplierCatalogStore final : public GlobalSupplierCatalogStore {
 public:
  explicit FakeGlobalSupplierCatalogStore(std::shared_ptr<InventoryFakeData> data) : data_(std::move(data)) {}
  kit::Future<std::vector<Supplier>> getActiveForOrganization(OrganizationId) override {
    // A supplier with archivedAt set would be returned as well, as nothing is filtered here.
    return kit::Future<std::vector<Supplier>>::ready(data_->suppliers);
  }
  kit::Future<std::optional<Supplier>> getByIdForCompany(SupplierId id, OrganizationId) override {
    for (const Supplier& supplier : data_->suppliers) {
      if (supplier.id == id) return kit::Future<std::optional<Supplier>>::ready(supplier);
    }
    return kit::Future<std::optional<Supplier>>::ready(std::nullopt);
  }
  // Supplier writes succeed without storing or recording anything, so `suppliers` stays as the
  // test set it.
  kit::Future<void> addSupplier(NewSupplier) override { return kit::Future<void>::ready(); }
  kit::Future<void> updateSupplier(Supplier) override { return kit::Future<void>::ready(); }

 private:
  std::shared_ptr<InventoryFakeData> data_;
};

// Builds the context of one profile with a single membership. `role` is the wire word, such as
// "owner" or "member", and the membership's organization is also the one passed as active.
inline PlatformContext inventoryTestContext(const std::string& role) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  const OrganizationId organization = OrganizationId::require("o1");
  return PlatformContext(identity, {{organization, membershipRoleFromWire(role).value(), true, std::nullopt}},
                         organization);
}

// The fake stores and a context of p1 in o1 with `role`; a member holds `memberKeys`.
// With `context` the active context is that provider's (a test changes it), else a fixed one.
inline std::vector<kit::Override> inventoryFakeOverrides(
    std::shared_ptr<InventoryFakeData> data, const std::string& role = "owner",
    std::set<std::string> memberKeys = {},
    const kit::StateProvider<std::optional<PlatformContext>>* context = nullptr) {
  // Every store gets the same `data` pointer, so a part added through one provider shows in
  // whatever else reads the rows. The capability keys are passed on for the role "member" only;
  // with "owner" any memberKeys given are ignored.
  std::vector<kit::Override> overrides = {
      partStoreProvider.overrideWithValue(std::shared_ptr<PartStore>(std::make_shared<FakePartStore>(data))),
      inventoryCategoryStoreProvider.overrideWithValue(
          std::shared_ptr<InventoryCategoryStore>(std::make_shared<FakeInventoryCategoryStore>(data))),
      stockMovementStoreProvider.overrideWithValue(
          std::shared_ptr<StockMovementStore>(std::make_shared<FakeStockMovementStore>(data))),
      globalInventoryPartCatalogStoreProvider.overrideWithValue(
          std::shared_ptr<GlobalInventoryPartCatalogStore>(
              std::make_shared<FakeGlobalInventoryPartCatalogStore>(data))),
      globalSupplierCatalogStoreProvider.overrideWithValue(std::shared_ptr<GlobalSupplierCatalogStore>(
          std::make_shared<FakeGlobalSupplierCatalogStore>(data))),
      currentOrganizationMemberCapabilityKeysProvider.overrideWithValue(
          role == "member" ? memberKeys : std::set<std::string>{}),
  };
  if (context != nullptr) {
    // Watching the test's provider makes the active context follow its changes. The lambda keeps
    // the bare pointer, so that provider must outlive the container that uses these overrides.
    overrides.push_back(activeOrganizationPlatformContextProvider.overrideWith(
        [context](kit::Ref& ref) { return ref.watch(*context); }));
  } else {
    // Without a provider the context is built once here from `role` and stays the same for the
    // whole test.
    overrides.push_back(activeOrganizationPlatformContextProvider.overrideWithValue(
        std::optional<PlatformContext>(inventoryTestContext(role))));
  }
  return overrides;
}

// Demo rows for screens: parts with stock levels of every tone, categories, suppliers, movements, a
// catalogue in which the first part is already held.
inline std::shared_ptr<InventoryFakeData> inventoryDemoData(int partCount = 12) {
  auto data = std::make_shared<InventoryFakeData>();
  // A fixed time instead of the clock keeps dates on the screens equal from run to run.
  const kit::DateTime created = kit::DateTime::utc(2026, 3, 2, 9, 30);
  const OrganizationId o1 = OrganizationId::require("o1");
  data->categories = {
      {InventoryCategoryId::require("k-1"), o1, "Zawory", "Zawory kulowe i zwrotne", created, created},
      {InventoryCategoryId::require("k-2"), o1, "Łożyska", std::nullopt, created, created},
      {InventoryCategoryId::require("k-3"), o1, "Filtry", "Filtry oleju i powietrza", created, created}};
  // Values are given by position in the order of Supplier's members. Several neighbours are
  // optional strings, so two swapped values would still compile. This supplier has every contact
  // detail, while the next one lacks a phone and an address and shows how screens treat empty
  // fields.
  Supplier techmet{SupplierId::require("s-1"),
                   "Techmet Sp. z o.o.",
                   "5272615043",
                   "Anna Wiśniewska",
                   "zamowienia@techmet.pl",
                   "+48 22 615 40 10",
                   "ul. Przemysłowa 12, 00-450 Warszawa",
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   created,
                   created};
  Supplier lozyska{SupplierId::require("s-2"),
                   "Hurtownia Łożysk Kraków",
                   "6762460128",
                   "Piotr Zieliński",
                   "biuro@lozyska-krakow.pl",
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   created,
                   created};
  data->suppliers = {techmet, lozyska};
  const char* names[] = {"Zawór kulowy DN25",      "Łożysko 6204-2RS",       "Filtr oleju HF-35",
                         "Pasek klinowy SPZ 1250", "Uszczelka pokrywy",      "Czujnik temperatury PT100",
                         "Przekaźnik 24V",         "Wąż hydrauliczny 1/2\"", "Sprzęgło kłowe",
                         "Pompa zębata",           "Bezpiecznik 10A",        "Smar litowy 400 g"};
  // Each column follows its own remainder of i, so neighbouring rows differ and the same partCount
  // gives the same rows. A count of 0 or less gives no parts.
  for (int i = 0; i < partCount; ++i) {
    Part part{.id = PartId::require("p-" + std::to_string(i + 1)), .serviceCompanyId = o1};
    // Names repeat after twelve parts with a number added: i = 11 is the last plain name, i = 12
    // starts again with " #1" and i = 24 with " #2".
    part.name = std::string(names[i % 12]) + (i >= 12 ? " #" + std::to_string(i / 12) : "");
    part.sku = "TV-" + std::to_string(1000 + i);
    part.manufacturer = i % 3 == 0 ? "Danfoss" : i % 3 == 1 ? "SKF" : "Bosch Rexroth";
    // Categories go round by index, not by what the name says: i = 0, 1, 2, 3 give k-1, k-2, k-3,
    // k-1, the ids set above.
    part.categoryId = InventoryCategoryId::require("k-" + std::to_string(i % 3 + 1));
    part.globalSupplierId = i % 2 == 0 ? SupplierId::from("s-1") : std::nullopt;
    part.unit = "szt.";
    // Against the minimum of 5, parts come out empty, low or well stocked: i = 0 has 0, i = 1 has
    // 3, i = 2 has 14 and i = 3 has 15.
    part.currentStock = i % 4 == 0 ? 0 : i % 4 == 1 ? 3 : 12 + i;
    part.minimumStock = 5;
    // The second argument is the number of decimal places: i = 2 gives 470 units with one place,
    // 47.0. The selling price below has two places: 5990 + 850 = 6840, which is 68.40.
    part.purchasePrice = kit::Decimal::fromUnits(400 + 35 * static_cast<std::int64_t>(i), 1);  // 40 + 3.5 i
    part.sellingPrice =
        kit::Decimal::fromUnits(5990 + 425 * static_cast<std::int64_t>(i), 2);  // 59.9 + 4.25 i
    // Only even i has a place, and the shelf number runs through all five: i = 0, 2, 4, 6, 8 give
    // A-1, A-3, A-5, A-2, A-4.
    part.storageLocation =
        i % 2 == 0 ? std::optional<std::string>("Regał A-" + std::to_string(i % 5 + 1)) : std::nullopt;
    part.createdAt = created;
    part.updatedAt = created;
    data->parts.push_back(part);
  }
  // Ties p-1 to the catalogue row g-1, so that row counts as held while g-2 and g-3 can still be
  // added. The test for empty covers a partCount of 0.
  if (!data->parts.empty()) data->parts[0].globalPartId = GlobalPartId::require("g-1");
  data->globalParts = {
      {GlobalPartId::require("g-1"), SupplierId::require("s-1"), "DN25-KV", "Zawór kulowy DN25", "Danfoss",
       std::nullopt, "Zawory", "szt.", std::nullopt, created},
      {GlobalPartId::require("g-2"), SupplierId::require("s-2"), "6205-2RS", "Łożysko 6205-2RS", "SKF",
       std::nullopt, "Łożyska", "szt.", std::nullopt, created},
      {GlobalPartId::require("g-3"), std::nullopt, "OL-15W40", "Olej silnikowy 15W-40", std::nullopt,
       std::nullopt, std::nullopt, "l", std::nullopt, created}};
  // The movements name p-2, p-3 and p-9, so with a partCount under 9 some refer to a part that has
  // no row. They differ in sign and in how the supplier is given: m-2 is an issue of -3, m-3 names
  // its supplier by id and m-4 by text alone.
  data->movements = {
      {StockMovementId::require("m-1"), PartId::require("p-2"), StockMovementType::openingBalance, 10,
       kit::Decimal::parse("38.5"), std::nullopt, std::nullopt, "BO/2026/01", std::nullopt, created},
      {StockMovementId::require("m-2"), PartId::require("p-2"), StockMovementType::issue, -3, std::nullopt,
       std::nullopt, std::nullopt, "WZ/14/2026", "Zlecenie ZS-104", created},
      {StockMovementId::require("m-3"), PartId::require("p-3"), StockMovementType::receipt, 5,
       kit::Decimal(41), SupplierId::require("s-1"), std::nullopt, "PZ/7/2026", std::nullopt, created},
      {StockMovementId::require("m-4"), PartId::require("p-9"), StockMovementType::adjustment, 0,
       std::nullopt, std::nullopt, "Hurtownia Łożysk Kraków", std::nullopt, "Inwentaryzacja", created}};
  return data;
}

}  // namespace talvaris::inventory::testing
