// The global parts and suppliers catalogue on the wire: reads, written records, confirmed updates and
// archives, and the fault matrix.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/testing/json_edit.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/kernel_argument_error.h"
#include "src/modules/inventory/data/global_inventory_part_repository.h"
#include "src/modules/inventory/data/supplier_repository.h"
#include "src/modules/inventory/testing/inventory_rows.h"

namespace talvaris::inventory {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;

// Both repositories run against one in-memory backend that the fixture fills with two parts, two
// suppliers and the replies of two RPCs. The row builders give complete rows, so a test can break
// or change one field at a time. Calls are settled through run, which expects a value, or failure,
// which gives back the error text; the tests then look at the models, at the requests the fake
// recorded and at its stored rows. The last two tests put the same repositories through the shared
// fault matrix, call by call.
Json globalPartRow(const std::string& id, const std::string& name, Json archivedAt = nullptr) {
  return Json{{"id", id},
              {"supplier_id", nullptr},
              {"catalog_number", "CN-" + id},
              {"name", name},
              {"manufacturer", nullptr},
              {"description", nullptr},
              {"category", nullptr},
              {"unit", "szt"},
              {"archived_at", archivedAt},
              {"created_at", "2026-01-01T00:00:00Z"},
              {"updated_at", "2026-01-01T00:00:00Z"}};
}

Json supplierRow(const std::string& id, const std::string& name) {
  return testing::supplierRowJson({.id = id, .name = name, .updatedAt = "2026-01-03T12:00:00.000042+00:00"});
}

// world has to stay the first member: the repositories are built from world.client, and members
// are initialized in the order they are declared.
struct CatalogFixture : ::testing::Test {
  talvaris::testing::StoreTestWorld world;
  GlobalInventoryPartRepository globalParts{world.client};
  SupplierRepository suppliers{world.client};
  // What the supplier RPC answers. The handler reads it at each call, so a test can replace it
  // between two calls to get no supplier or two.
  Json activeSuppliers = Json::array({supplierRow("s-1", "Hurt")});
  // The parameters of the latest supplier RPC call; a further call overwrites them, so check them
  // right after the call they belong to.
  Json supplierParams;

  void SetUp() override {
    // The second part is already archived, which lets the tests tell the operator's full list from
    // the active one.
    world.fake->setTable("global_inventory_parts",
                         Json::array({globalPartRow("g-1", "Amortyzator"),
                                      globalPartRow("g-2", "Zawór", "2026-02-01T00:00:00+00:00")}));
    world.fake->setTable("global_inventory_suppliers",
                         Json::array({supplierRow("s-1", "Hurt"), supplierRow("s-2", "Zbyt")}));
    world.fake->onRpc("get_active_global_inventory_suppliers_for_organization",
                      [this](const Json& p, const auto&) {
                        supplierParams = p;
                        return activeSuppliers;
                      });
    // The reply ignores the parameters, so tests that use it say nothing about what was sent.
    world.fake->onRpc("get_active_global_inventory_parts_for_organization", [](const Json&, const auto&) {
      return Json::array({globalPartRow("g-1", "Amortyzator")});
    });
  }
  // For calls that must succeed. The failure text is compared with an empty string first, so a
  // failing call shows its message in the test output.
  template <class T>
  T run(kit::Future<T> future) {
    world.settle(future);
    EXPECT_EQ(talvaris::testing::failureText(future), "");
    return future.value();
  }
  // An empty string means the call succeeded, so one helper serves both the success and the
  // refusal checks.
  std::string failure(kit::Future<void> future) {
    world.settle(future);
    return talvaris::testing::failureText(future);
  }
};

TEST_F(CatalogFixture, GlobalPartsForTheOperatorAndTheOrganization) {
  const auto all = run(globalParts.getAllForPlatformOwner());
  ASSERT_EQ(all.size(), 2u);
  // Zawór was stored second but comes first, because the query sorts by name in descending order.
  // The archived part is included in the operator's list.
  EXPECT_EQ(all[0].name, "Zawór");
  EXPECT_EQ(all[0].archivedAt->toIso8601WithOffset(), "2026-02-01T00:00:00.000000+00:00");
  EXPECT_EQ(run(globalParts.getActivePartsForOrganization(OrganizationId::require(" org-1 "))).size(), 1u);
  Json noNumber = globalPartRow("g-3", "X");
  // The key is removed, not set to null. One bad row fails the whole read, and the message gives
  // its position in the reply, here [0].
  noNumber = kit::testing::jsonWithout(noNumber, {"catalog_number"});
  world.fake->setTable("global_inventory_parts", Json::array({noNumber}));
  auto bad = globalParts.getAllForPlatformOwner();
  world.settle(bad);
  EXPECT_EQ(talvaris::testing::failureText(bad), "global_inventory_parts[0]: catalog_number is required");
}

TEST_F(CatalogFixture, GlobalPartWritesTrimAndNeedTheRowBack) {
  // Index 1 is g-1, Amortyzator, since the list runs from Z to A.
  GlobalInventoryPart part = run(globalParts.getAllForPlatformOwner()).at(1);
  part.catalogNumber = "  CN-1 ";
  part.manufacturer = "  ";
  part.category = " Zawieszenie ";
  // The same untidy texts as in the edited part, as both kinds of part end up in the same record
  // builder.
  NewGlobalInventoryPart details{.catalogNumber = "  CN-1 ",
                                 .name = part.name,
                                 .manufacturer = "  ",
                                 .category = " Zawieszenie ",
                                 .unit = part.unit};
  EXPECT_EQ(failure(globalParts.add(details)), "");
  // The whole body is compared, so this also proves that no id, archive time or timestamps are
  // sent. "  CN-1 " arrives as "CN-1", and the blank manufacturer as null.
  EXPECT_EQ(Json::parse(world.fake->callsTo("POST", "/rest/v1/global_inventory_parts").back().body),
            (Json{{"supplier_id", nullptr},
                  {"catalog_number", "CN-1"},
                  {"name", "Amortyzator"},
                  {"manufacturer", nullptr},
                  {"description", nullptr},
                  {"category", "Zawieszenie"},
                  {"unit", "szt"}}));
  EXPECT_EQ(failure(globalParts.update(part)), "");
  // No row has this id, so the PATCH matches nothing. The backend does not treat that as an error;
  // the repository has to notice that no row came back.
  part.id = GlobalPartId::require("g-404");
  EXPECT_EQ(failure(globalParts.update(part)), "Global part update not confirmed");
  EXPECT_EQ(failure(globalParts.archive(GlobalPartId::require("g-404"))),
            "Global part archive not confirmed");
  EXPECT_EQ(failure(globalParts.archive(GlobalPartId::require("g-1"))), "");
  // Archiving keeps the row and fills in its archive time. The time is the current one, so only
  // its type can be checked.
  EXPECT_TRUE(world.fake->rows("global_inventory_parts")[0]["archived_at"].isString());
}

TEST_F(CatalogFixture, SuppliersForTheOrganizationAndById) {
  EXPECT_EQ(run(suppliers.getActiveSuppliersForOrganization(OrganizationId::require(" org-1 "))).size(), 1u);
  // The spaces around " org-1 " are gone on the wire. The list call sends the supplier id as an
  // explicit null; the lookup by id uses the same RPC with that parameter filled in.
  EXPECT_EQ(supplierParams, (Json{{"organization_id_input", "org-1"}, {"supplier_id_input", nullptr}}));
  EXPECT_EQ(
      run(suppliers.getByIdForCompany(SupplierId::require("s-1"), OrganizationId::require("org-1")))->name,
      "Hurt");
  EXPECT_EQ(supplierParams["supplier_id_input"], "s-1");
  // An empty reply means there is no such supplier and gives an empty optional, not an error.
  activeSuppliers = Json::array();
  EXPECT_FALSE(run(suppliers.getByIdForCompany(SupplierId::require("s-9"), OrganizationId::require("org-1")))
                   .has_value());
  // Two rows for one id are refused; taking the first would hide the ambiguity from the caller.
  activeSuppliers = Json::array({supplierRow("s-1", "A"), supplierRow("s-1", "B")});
  auto twice = suppliers.getByIdForCompany(SupplierId::require("s-1"), OrganizationId::require("org-1"));
  world.settle(twice);
  EXPECT_EQ(talvaris::testing::failureText(twice), "Supplier lookup returned more than one supplier");
}

TEST_F(CatalogFixture, SupplierUpdateIsOptimisticAndDeleteArchives) {
  // Index 1 is Hurt although it was stored first: the list comes back with Zbyt ahead of it.
  Supplier supplier = run(suppliers.getAllForPlatformOwner()).at(1);
  EXPECT_EQ(supplier.name, "Hurt");
  supplier.name = "  Hurt Sp. z o.o. ";
  supplier.email = "  ";
  EXPECT_EQ(failure(suppliers.updateSupplier(supplier)), "");
  const auto patch = world.fake->callsTo("PATCH", "/rest/v1/global_inventory_suppliers").back();
  // The update time that was read is part of the filter, next to the id. Its colons and plus sign
  // must be percent-encoded, as a bare plus in a query string can be read as a space.
  EXPECT_NE(patch.url.find("id=eq.s-1&updated_at=eq.2026-01-03T12%3A00%3A00.000042%2B00%3A00"),
            std::string::npos)
      << patch.url;
  // Fields without a value are sent as null instead of being left out, so an update also clears
  // what the user emptied, like the blank email here.
  EXPECT_EQ(Json::parse(patch.body), (Json{{"name", "Hurt Sp. z o.o."},
                                           {"tax_number", nullptr},
                                           {"contact_person", nullptr},
                                           {"email", nullptr},
                                           {"phone", nullptr},
                                           {"address", nullptr},
                                           {"address_components", nullptr},
                                           {"notes", nullptr}}));
  Json rows = world.fake->rows("global_inventory_suppliers");
  // Stands in for a write by someone else: the stored time moves on while supplier still holds the
  // old one, so the next update matches no row.
  rows = kit::testing::jsonWith(rows, {0, "updated_at"}, "2026-01-04T00:00:00.000000+00:00");
  world.fake->setTable("global_inventory_suppliers", rows);
  supplier.name = "stale";
  EXPECT_EQ(failure(suppliers.updateSupplier(supplier)), "Supplier update not confirmed");
  // The refused update must leave the row alone, so the name is still the one from the first
  // update.
  EXPECT_EQ(world.fake->rows("global_inventory_suppliers")[0]["name"], "Hurt Sp. z o.o.");
  EXPECT_EQ(failure(suppliers.deleteSupplier(SupplierId::require("s-2"))), "");
  const auto all = run(suppliers.getAllForPlatformOwner());
  ASSERT_EQ(all.size(), 2u);
  // Deleting leaves both rows in the operator's list; the first is s-2, now with an archive time.
  EXPECT_TRUE(all[0].archivedAt.has_value());
  EXPECT_EQ(failure(suppliers.deleteSupplier(SupplierId::require("s-404"))),
            "Supplier archive not confirmed");
  // A new supplier goes without an id: the backend gives it one.
  EXPECT_EQ(failure(suppliers.addSupplier({.name = " Nowy ", .phone = " 22 615 40 10 "})), "");
  const Json added =
      Json::parse(world.fake->callsTo("POST", "/rest/v1/global_inventory_suppliers").back().body);
  EXPECT_FALSE(added.contains("id"));
  EXPECT_EQ(added["name"], Json("Nowy"));
  // Only the outer spaces are trimmed; those between the digits stay.
  EXPECT_EQ(added["phone"], Json("22 615 40 10"));
}

TEST_F(CatalogFixture, CallsRunTheFaultMatrix) {
  const auto passThrough = talvaris::testing::passThroughFaults(FaultOutcome::succeeds());
  // The method and path must be those of the request the call really makes, as the matrix places
  // its faults by them. An RPC goes out as POST even when it only reads.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_active_global_inventory_suppliers_for_organization",
       .foreignReply = Json::array({supplierRow("s-x", "X")}),
       .call =
           [&] {
             // discard drops the list, so a read fits the same .call field as a write that returns
             // nothing.
             return talvaris::testing::discard(
                 suppliers.getActiveSuppliersForOrganization(OrganizationId::require("org-1")));
           }},
      passThrough);
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/global_inventory_parts",
       .foreignReply = Json::array({globalPartRow("g-x", "X")}),
       .call = [&] { return talvaris::testing::discard(globalParts.getAllForPlatformOwner()); }},
      passThrough);
  // Read before the matrix starts, so the update has the id and update time of a stored row.
  Supplier supplier = run(suppliers.getAllForPlatformOwner()).at(0);
  talvaris::testing::runStoreFaultMatrix(world,
                                         {.method = "PATCH",
                                          .path = "/rest/v1/global_inventory_suppliers",
                                          .foreignReply = supplierRow("s-x", "X"),
                                          .call = [&] { return suppliers.updateSupplier(supplier); }},
                                         passThrough);
}

// The catalogue's remaining calls: its rows belong to no organization, so a reply is taken as it comes.
TEST_F(CatalogFixture, TheRemainingCallsRunTheFaultMatrix) {
  const auto plain = talvaris::testing::passThroughFaults(FaultOutcome::succeeds());
  const OrganizationId org = OrganizationId::require("org-1");
  GlobalInventoryPart part = run(globalParts.getAllForPlatformOwner()).at(0);
  Supplier supplier = run(suppliers.getAllForPlatformOwner()).at(0);
  const Json foreignPart = Json::array({globalPartRow("g-x", "X")});
  const Json foreignSupplier = Json::array({supplierRow("s-x", "X")});
  // Each entry pairs a named call with its expected outcomes. The calls capture the test's locals
  // by reference, so these must live until the matrix returns. Archive and delete are listed as
  // PATCH because they update the row.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "the organization's catalogue parts",
         .method = "POST",
         .path = "/rest/v1/rpc/get_active_global_inventory_parts_for_organization",
         .foreignReply = foreignPart,
         .call = [&] { return talvaris::testing::discard(globalParts.getActivePartsForOrganization(org)); }},
        plain},
       {{.name = "add catalogue part",
         .method = "POST",
         .path = "/rest/v1/global_inventory_parts",
         .foreignReply = foreignPart,
         .call =
             [&] {
               // Catalogue number, name and unit are the texts the row reader requires; the
               // optional ones are left out.
               return globalParts.add(
                   NewGlobalInventoryPart{.catalogNumber = "N", .name = "X", .unit = "szt"});
             }},
        plain},
       {{.name = "update catalogue part",
         .method = "PATCH",
         .path = "/rest/v1/global_inventory_parts",
         .foreignReply = foreignPart,
         .call = [&] { return globalParts.update(part); }},
        plain},
       {{.name = "archive catalogue part",
         .method = "PATCH",
         .path = "/rest/v1/global_inventory_parts",
         .foreignReply = foreignPart,
         .call = [&] { return globalParts.archive(GlobalPartId::require("g-1")); }},
        plain},
       {{.name = "all suppliers",
         .method = "GET",
         .path = "/rest/v1/global_inventory_suppliers",
         .foreignReply = foreignSupplier,
         .call = [&] { return talvaris::testing::discard(suppliers.getAllForPlatformOwner()); }},
        plain},
       {{.name = "one supplier",
         .method = "POST",
         .path = "/rest/v1/rpc/get_active_global_inventory_suppliers_for_organization",
         .foreignReply = foreignSupplier,
         .call =
             [&] {
               // Shares its path with the organization's supplier list, so this case covers the
               // separate handling of a single supplier.
               return talvaris::testing::discard(
                   suppliers.getByIdForCompany(SupplierId::require("s-1"), org));
             }},
        plain},
       {{.name = "add supplier",
         .method = "POST",
         .path = "/rest/v1/global_inventory_suppliers",
         .foreignReply = foreignSupplier,
         .call = [&] { return suppliers.addSupplier({.name = supplier.name}); }},
        plain},
       {{.name = "delete supplier",
         .method = "PATCH",
         .path = "/rest/v1/global_inventory_suppliers",
         .foreignReply = foreignSupplier,
         .call = [&] { return suppliers.deleteSupplier(SupplierId::require("s-1")); }},
        plain}});
}

}  // namespace
}  // namespace talvaris::inventory
