// The inventory's store adapters: the fault matrix over each read, and the supplier update that only
// lands on the version the editor loaded (`updated_at`).
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/state/provider_container.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/inventory/data/inventory_stores.h"
#include "src/modules/inventory/testing/inventory_rows.h"

namespace talvaris::inventory {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;

// Runs the store adapters against a fake backend through a provider container, so a call passes
// through the provider, the adapter and its repository before it meets the fake. The first test
// puts list reads through a shared set of faults and states what a reply meant for another
// organization must lead to. The second updates one supplier from an outdated version and then
// from the stored one, checking the failure text and the row left behind. The two helpers here
// build the rows for those replies.
Json storeSupplierRow(const std::string& id, const std::string& updatedAt) {
  return testing::supplierRowJson({.id = id, .updatedAt = updatedAt});
}

// Only the organization is left to the caller. The other values are filled in, so that a refusal
// can be put down to the organization.
Json storePartRow(const std::string& organization) {
  return testing::partRowJson({.id = "p-x",
                               .organization = organization,
                               .name = "Zawór",
                               .sku = "Z-1",
                               .manufacturer = "Danfoss",
                               .currentStock = 1,
                               .minimumStock = 0,
                               .purchasePrice = 1,
                               .sellingPrice = 2});
}

// The base is constructed before its derived members, so client already exists when the container
// takes it as the override.
struct InventoryStoreWorld : talvaris::testing::StoreTestWorld {
  kit::ProviderContainer container{{backendClientProvider.overrideWithValue(client)}};
};

TEST(InventoryStores, ReadsRunTheFaultMatrix) {
  InventoryStoreWorld world;
  // The reads ask for org-1, and the foreign part and category rows below belong to org-2.
  const OrganizationId organization = OrganizationId::require("org-1");
  auto parts = world.container.read(partStoreProvider);
  auto categories = world.container.read(inventoryCategoryStoreProvider);
  auto catalogue = world.container.read(globalInventoryPartCatalogStoreProvider);
  auto suppliers = world.container.read(globalSupplierCatalogStoreProvider);
  // A part row names its organization, so an org-2 row in the answer for org-1 must fail as a
  // format error and not show up in the list.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/parts",
       .foreignReply = Json::array({storePartRow("org-2")}),
       .call = [&] { return talvaris::testing::discard(parts->getForOrganization(organization)); }},
      talvaris::testing::passThroughFaults(FaultOutcome::formatError()));
  // Categories follow the same rule. The row has the columns its reader requires, which leaves the
  // organization as the thing to refuse.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/inventory_categories",
       .foreignReply = Json::array({Json{{"id", "k"},
                                         {"service_company_id", "org-2"},
                                         {"name", "Filtry"},
                                         {"description", nullptr},
                                         {"created_at", "2026-01-01T00:00:00Z"},
                                         {"updated_at", "2026-01-01T00:00:00Z"},
                                         {"archived_at", nullptr}}}),
       .call = [&] { return talvaris::testing::discard(categories->getForOrganization(organization)); }},
      talvaris::testing::passThroughFaults(FaultOutcome::formatError()));
  // A read, but sent as POST because it calls a database function. The foreign reply is an empty
  // list, which has to succeed.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_active_global_inventory_parts_for_organization",
       .foreignReply = Json::array({}),
       .call =
           [&] {
             return talvaris::testing::discard(catalogue->getActivePartsForOrganization(organization));
           }},
      talvaris::testing::passThroughFaults(FaultOutcome::succeeds()));
  // The supplier reader requires no organization column, so there is nothing in the row to compare
  // with org-1, and the reply has to succeed.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_active_global_inventory_suppliers_for_organization",
       .foreignReply = Json::array({storeSupplierRow("s-1", "2026-01-01T00:00:00Z")}),
       .call = [&] { return talvaris::testing::discard(suppliers->getActiveForOrganization(organization)); }},
      talvaris::testing::passThroughFaults(FaultOutcome::succeeds()));
}

TEST(InventoryStores, ASupplierUpdateLandsOnlyOnTheVersionItWasEditedFrom) {
  InventoryStoreWorld world;
  // The stored time has microseconds and "+00:00", while the matching case below writes the same
  // instant with "Z". The update must land in spite of the different spelling.
  world.fake->setTable("global_inventory_suppliers",
                       Json::array({storeSupplierRow("s-1", "2026-03-02T10:00:00.000000+00:00")}));
  auto suppliers = world.container.read(globalSupplierCatalogStoreProvider);
  // The id picks the row, and updatedAt is filled in per case.
  Supplier edited{.id = SupplierId::require("s-1")};
  edited.name = "Techmet Sp. z o.o.";
  struct Case {
    const char* loadedVersion;
    // Empty text stands for an update that succeeds.
    std::string failure;
    const char* storedName;
  };
  // The order matters, because both cases work on the same stored row. The refused update runs
  // first and must leave "Hurtownia Techmet", the name that came with the row builder; after the
  // second case that name is gone.
  const std::vector<Case> cases = {
      {"2026-03-01T09:00:00Z", "Supplier update not confirmed", "Hurtownia Techmet"},  // saved meanwhile
      {"2026-03-02T10:00:00Z", "", "Techmet Sp. z o.o."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loadedVersion);
    edited.updatedAt = kit::parseIso8601(c.loadedVersion);
    auto future = suppliers->updateSupplier(edited);
    // The update has to finish before its failure and the stored row are looked at.
    world.settle(future);
    EXPECT_EQ(talvaris::testing::failureText(future), c.failure);
    // Checked in the refused case too: an update that reports a failure must not have changed the
    // name.
    EXPECT_EQ(world.fake->rows("global_inventory_suppliers")[0]["name"], Json(c.storedName));
  }
}

}  // namespace
}  // namespace talvaris::inventory
