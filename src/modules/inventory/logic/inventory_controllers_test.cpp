// The inventory controllers against the fake backend: loads per context snapshot and capability, stale
// results dropped, failures shown as failures (not as an empty inventory) and retried, the checked part
// and category writes, and the member capability listeners of suppliers and stock movements.
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "src/core/read_failure.h"
#include "src/core/write_failure.h"
#include "src/modules/inventory/logic/inventory_category_controller.h"
#include "src/modules/inventory/logic/inventory_controller.h"
#include "src/modules/inventory/logic/stock_movement_controller.h"
#include "src/modules/inventory/logic/supplier_controller.h"
#include "src/modules/inventory/testing/inventory_rows.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::inventory {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;

// Runs the inventory controllers against an in-memory backend and checks both what they publish
// and which requests they send. The row builders feed InventoryWorld, which fills the tables,
// answers the two remote procedures and signs a person in. A test then picks a role with actAs,
// reads a provider to start its first load, and drains the event loop before it looks at the
// outcome. Requests are counted as well as results, because a refusal must also show that nothing
// was written.
Json inventoryPartRow(const std::string& id, const std::string& name, Json categoryId = nullptr,
                      Json archivedAt = nullptr, Json globalPartId = nullptr) {
  return testing::partRowJson({.id = id,
                               .name = name,
                               .globalPartId = std::move(globalPartId),
                               .categoryId = std::move(categoryId),
                               .barcode = "590" + id,
                               .archivedAt = std::move(archivedAt)});
}

Json inventoryCategoryRow(const std::string& id, const std::string& name) {
  return testing::categoryRowJson({.id = id, .name = name});
}

// The email is built from the id, so s-2 gets biuro@s-2.pl and can be searched apart from s-1. The
// tax number and contact person are the same in each row, so a search by contact finds them all.
Json inventorySupplierRow(const std::string& id, const std::string& name, Json phone = nullptr) {
  return testing::supplierRowJson({.id = id,
                                   .name = name,
                                   .taxNumber = "5270103391",
                                   .contactPerson = "Jan Kowalski",
                                   .email = "biuro@" + id + ".pl",
                                   .phone = std::move(phone)});
}

Json inventoryMovementRow(const std::string& id, const std::string& type, int quantity) {
  return testing::movementRowJson({.id = id, .type = type, .quantity = quantity});
}

// These names have to equal the ones the stores call; otherwise the handlers registered in
// InventoryWorld are not reached.
constexpr const char* kSuppliersRpc = "get_active_global_inventory_suppliers_for_organization";
constexpr const char* kMovementsRpc = "get_inventory_stock_movements_for_organization";

// A fresh organization context with a small inventory behind it. The supplier and movement rows
// are plain members that the handlers read at call time, so a test can replace them after
// construction, as long as it does so before the load it wants to affect.
struct InventoryWorld : talvaris::testing::OrganizationContextTestWorld {
  // The first supplier has a phone number and the second has none, which lets the search tests
  // tell them apart by phone.
  Json suppliers = Json::array({inventorySupplierRow("s-1", "Hurtownia Łożysk", "+48 601 200 300"),
                                inventorySupplierRow("s-2", "Elektro-Serwis", nullptr)});
  Json movements =
      Json::array({inventoryMovementRow("m-1", "receipt", 5), inventoryMovementRow("m-2", "issue", -3)});

  InventoryWorld() {
    // The three parts cover the cases the tests need: p-1 is active in k-1, p-2 is active without
    // a category, and p-3 is archived in k-2. Lists therefore show two parts, k-1 counts as in
    // use, and k-2 does not.
    backend->setTable("parts",
                      Json::array({inventoryPartRow("p-1", "Zawór kulowy DN25", "k-1"),
                                   inventoryPartRow("p-2", "Filtr oleju", nullptr),
                                   inventoryPartRow("p-3", "Pasek klinowy", "k-2", "2026-02-01T00:00:00Z")}));
    backend->setTable("inventory_categories", Json::array({inventoryCategoryRow("k-1", "Zawory"),
                                                           inventoryCategoryRow("k-2", "Paski")}));
    // The handler captures this, so the world has to stay at one address while the backend may
    // call it.
    backend->onRpc(kSuppliersRpc, [this](const Json& params, const auto&) {
      const Json& wanted = params["supplier_id_input"];
      // A null id asks for the whole list and any other id for the matching rows. An unknown id
      // such as s-x gives an empty array, which addPart reports as an unavailable supplier.
      if (wanted.isNull()) return suppliers;
      kit::JsonArrayBuilder matching;
      for (const Json& row : suppliers.elements()) {
        if (row["id"] == wanted) matching.push(row);
      }
      return std::move(matching).build();
    });
    backend->onRpc(kMovementsRpc, [this](const Json&, const auto&) { return movements; });
    signIn(talvaris::testing::testProfile("p1"));
  }

  void actAs(const std::string& role, std::vector<std::string> keys = {}) {
    // The keys are stored before the context is set, so that a capability read caused by the new
    // context already finds them. Tests acting as owner pass no keys and still get full access.
    capabilityKeys["o1"] = std::move(keys);
    setContext(context(talvaris::testing::testOrganization("o1"), role));
  }
  // The member's keys change and the next capability read sees them.
  void grant(std::vector<std::string> keys) {
    capabilityKeys["o1"] = std::move(keys);
    // Changing the map alone notifies nobody. Raising the tick is what makes the capabilities be
    // read again while the context stays the same, and draining the loop lets the dependent
    // controllers settle before the test goes on.
    container.read(organizationMemberCapabilityRefreshTickProvider.notifier())->update([](int t) {
      return t + 1;
    });
    loop.runUntilIdle();
  }
  std::shared_ptr<InventoryController> inventory() {
    return container.read(inventoryControllerProvider.notifier());
  }
  std::shared_ptr<InventoryCategoryController> categories() {
    return container.read(inventoryCategoryControllerProvider.notifier());
  }
  // The first read also builds the controller and starts its load, which is why tests call this
  // and discard the result before they run the loop.
  kit::ListLoad<Part> parts() { return container.read(inventoryControllerProvider); }
  std::vector<std::string> partNames() {
    std::vector<std::string> names;
    for (const Part& part : parts().items()) names.push_back(part.name);
    return names;
  }
  // What a failure shows: a keyed refusal's Polish text as InventoryTexts::failure gives it, a read
  // failure's row, any other error's message.
  template <class T>
  std::string failureOf(const kit::Future<T>& future) {
    loop.runUntilIdle();
    // The loop has been drained by now, so this text marks an operation that is still waiting,
    // while an empty string means success. Comparing with an empty string thus rules out both an
    // error and an unfinished call.
    if (!future.isReady()) return "pending";
    if (!future.hasError()) return "";
    try {
      // Rethrowing recovers the concrete type of the stored error. The handlers go from specific
      // to general, so a plain kit::StateError, such as the one for a missing organization, falls
      // through to the last and shows its own message.
      std::rethrow_exception(future.error());
    } catch (const WriteFailure&) {
      return std::string(InventoryTexts("pl").failure(future.error()));
    } catch (const ReadFailure& e) {
      return std::string(InventoryTexts("pl").text(e.key()));
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  // Counts the requests of one method to one table since the world was built. It works for reads
  // too: the refusal test passes GET to show that no parts were fetched.
  std::size_t writes(const std::string& method, const std::string& table) {
    return backend->callsTo(method, "/rest/v1/" + table).size();
  }
};

// The catalogue, category and supplier ids stay empty, so a test sets just the one whose check it
// wants to trigger.
NewPart newPart(std::string name) {
  NewPart part;
  part.name = std::move(name);
  part.sku = "NEW-1";
  part.manufacturer = "SKF";
  part.unit = "szt.";
  return part;
}

TEST(InventoryControllerLoad, OwnerSeesUnarchivedPartsAndSearchesNameSkuAndManufacturerOnly) {
  InventoryWorld world;
  world.actAs("owner");
  (void)world.parts();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.parts().phase, kit::LoadPhase::ready);
  EXPECT_EQ(world.partNames(), (std::vector<std::string>{"Zawór kulowy DN25", "Filtr oleju"}));
  struct Case {
    const char* query;
    std::vector<std::string> names;
  };
  // The blank query has three spaces, a run that no name contains, so matching both parts shows
  // that blanks count as no search. The capital Ó checks lowering beyond ASCII. The barcodes are
  // 590p-1 and 590p-2, so 590p would find both if barcodes were searched.
  const std::vector<Case> cases = {{"   ", {"Zawór kulowy DN25", "Filtr oleju"}},
                                   {"ZAWÓR", {"Zawór kulowy DN25"}},
                                   {"sku-p-2", {"Filtr oleju"}},
                                   {"bosch", {"Zawór kulowy DN25", "Filtr oleju"}},
                                   {"590p", {}}};  // barcodes are not searched
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    // The loop is not run between the search and the check, so the filter has to work at once on
    // the loaded list.
    world.inventory()->search(c.query);
    EXPECT_EQ(world.partNames(), c.names);
  }
}

TEST(InventoryControllerLoad, AFailedLoadIsAFailureUntilARetrySucceeds) {
  InventoryWorld world;
  // The failure has to be injected before actAs and the first read, or the load would already have
  // passed. It affects one request, so the retry below gets the real rows.
  world.backend->inject("GET", "/rest/v1/parts", InjectedFailure::httpStatus(503));
  world.actAs("owner");
  (void)world.parts();
  world.loop.runUntilIdle();
  // The list is empty in this state too, so the phase is what separates a failed load from an
  // organization without parts.
  EXPECT_EQ(world.parts().phase, kit::LoadPhase::failure);
  EXPECT_TRUE(world.parts().items().empty());
  kit::spawn(world.inventory()->loadParts());
  world.loop.runUntilIdle();
  EXPECT_EQ(world.parts().phase, kit::LoadPhase::ready);
  EXPECT_EQ(world.parts().items().size(), 2u);
}

TEST(InventoryControllerLoad, AMemberWithoutViewIsRefusedAndRefreshSaysSo) {
  InventoryWorld world;
  world.actAs("member", {});
  (void)world.parts();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.parts().phase, kit::LoadPhase::denied);
  // The refusal has to come from the capability check before the store is asked, not from the
  // backend's answer.
  EXPECT_EQ(world.writes("GET", "parts"), 0u);
  const ActiveOrganizationContextSnapshot snapshot =
      world.container.read(activeOrganizationContextSnapshotProvider);
  // The list itself shows the denial as a phase. A refresh has a caller waiting for it, so the
  // same denial has to come back as an error.
  const kit::Future<void> refused = world.inventory()->refreshForSnapshot(snapshot);
  EXPECT_EQ(world.failureOf(refused), "Brak uprawnień do odczytu magazynu.");
  // A typed denial: the screen picks its text in the person's language.
  ASSERT_TRUE(refused.hasError());
  EXPECT_TRUE(isWriteFailure(refused.error(), WriteOutcome::denied));
  EXPECT_EQ(InventoryTexts("en").failure(refused.error()), "You are not allowed to read the inventory.");
  EXPECT_EQ(InventoryTexts("de").failure(refused.error()), "Sie dürfen das Lager nicht lesen.");
}

TEST(InventoryControllerLoad, ALoadThatEndsAfterTheOrganizationChangedPublishesNothing) {
  InventoryWorld world;
  world.actAs("owner");
  (void)world.parts();
  world.loop.runUntilIdle();
  // The first load is complete, so this holds back the second one. The loop can then run dry while
  // the request is still open.
  world.backend->inject("GET", "/rest/v1/parts", InjectedFailure::timeout());
  kit::spawn(world.inventory()->loadParts());
  world.loop.runUntilIdle();
  // The organization goes away while the request is pending. Releasing it afterwards produces a
  // late result that belongs to the old snapshot.
  world.setContext(std::nullopt);
  world.backend->releasePending();
  world.loop.runUntilIdle();
  // Idle shows that the late result was dropped: had it been published, the phase would be ready
  // or failure.
  EXPECT_EQ(world.parts().phase, kit::LoadPhase::idle);
  EXPECT_TRUE(world.parts().items().empty());
}

TEST(InventoryControllerWrites, AddChecksDuplicatesCategoriesAndSuppliersBeforeTheWrite) {
  InventoryWorld world;
  // g-1 has an active copy and g-2 an archived one, so the same duplicate check can be seen both
  // to block and to let through.
  world.backend->setTable(
      "parts", Json::array({inventoryPartRow("p-1", "Zawór", nullptr, nullptr, "g-1"),
                            inventoryPartRow("p-9", "Stary", nullptr, "2026-02-01T00:00:00Z", "g-2")}));
  world.actAs("owner");
  (void)world.parts();
  world.loop.runUntilIdle();
  struct Case {
    const char* name;
    std::optional<std::string> globalPartId, categoryId, supplierId;
    const char* failure;
    WriteOutcome kind;
  };
  // Each case breaks one rule and leaves the other ids empty, so the failure can be traced to a
  // single check. The duplicate is blocked, since the part itself is fine, while the unknown
  // category and supplier make the input invalid.
  const std::vector<Case> cases = {
      {"held catalogue part", "g-1", std::nullopt, std::nullopt, "Ta część jest już w Twoim magazynie.",
       WriteOutcome::blocked},
      {"foreign category", std::nullopt, "k-x", std::nullopt,
       "Wybrana kategoria nie należy do aktywnej firmy.", WriteOutcome::invalid},
      {"supplier not offered", std::nullopt, std::nullopt, "s-x",
       "Wybrany dostawca nie należy do aktywnej firmy.", WriteOutcome::invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPart part = newPart("Nowa");
    part.globalPartId = c.globalPartId ? GlobalPartId::from(*c.globalPartId) : std::nullopt;
    part.categoryId = c.categoryId ? InventoryCategoryId::from(*c.categoryId) : std::nullopt;
    part.globalSupplierId = c.supplierId ? SupplierId::from(*c.supplierId) : std::nullopt;
    const kit::Future<void> added = world.inventory()->addPart(part);
    EXPECT_EQ(world.failureOf(added), c.failure);
    EXPECT_TRUE(added.hasError() && isWriteFailure(added.error(), c.kind));
    // The backend is shared by the cases, so a count of zero after each one also covers those
    // before it.
    EXPECT_EQ(world.writes("POST", "parts"), 0u);
  }
  // An archived copy does not block the catalogue part; the stock is always 0 on insert.
  NewPart again = newPart("Stary");
  again.globalPartId = GlobalPartId::require("g-2");
  again.categoryId = InventoryCategoryId::require("k-1");
  again.globalSupplierId = SupplierId::require("s-1");
  EXPECT_EQ(world.failureOf(world.inventory()->addPart(again)), "");
  const auto inserts = world.backend->callsTo("POST", "/rest/v1/parts");
  ASSERT_EQ(inserts.size(), 1u);
  const Json record = Json::parse(inserts[0].body);
  // The insert body may be a single object or an array of rows; both forms are accepted here.
  const Json& row = record.isArray() ? record[0] : record;
  // NewPart names no organization in this test, so o1 must come from the snapshot.
  EXPECT_EQ(row["service_company_id"], Json("o1"));
  EXPECT_EQ(row["current_stock"], Json(0));
}

TEST(InventoryControllerWrites, AMemberWithoutManageIsRefusedBeforeAnyCall) {
  InventoryWorld world;
  // Viewing is allowed and managing is not, so the loads succeed and the writes are what gets
  // refused.
  world.actAs("member", {"inventory.view"});
  (void)world.parts();
  (void)world.categories();
  world.loop.runUntilIdle();
  // Counted after both controllers have been created and the loop drained, so any later increase
  // would come from the refused writes.
  const std::size_t before = world.backend->calls().size();
  EXPECT_EQ(world.failureOf(world.inventory()->addPart(newPart("X"))), "Brak aktywnej organizacji w sesji.");
  EXPECT_EQ(world.failureOf(world.inventory()->deletePart(PartId::require("p-1"))),
            "Brak aktywnej organizacji w sesji.");
  EXPECT_EQ(world.failureOf(world.categories()->deleteCategory(InventoryCategoryId::require("k-1"))),
            "Brak aktywnej organizacji w sesji.");
  EXPECT_EQ(world.backend->calls().size(), before);
}

TEST(InventoryControllerWrites, UpdateAndDeleteNeedThePartInTheOrganization) {
  InventoryWorld world;
  world.actAs("owner");
  (void)world.parts();
  world.loop.runUntilIdle();
  // The part claims o1 as its organization, yet o1 holds no row p-404. The refusal must therefore
  // rest on the stored row and not on the field the caller filled in.
  const Part foreign =
      withPartValues(Part{.id = PartId::require("p-404"), .serviceCompanyId = OrganizationId::require("o1")},
                     newPart("Obcy"));
  EXPECT_EQ(world.failureOf(world.inventory()->updatePart(foreign)),
            "Nie można edytować części należącej do innej firmy.");
  EXPECT_EQ(world.failureOf(world.inventory()->deletePart(PartId::require("p-404"))),
            "Nie można usunąć części należącej do innej firmy.");
  EXPECT_EQ(world.failureOf(world.inventory()->deletePart(PartId::require("p-2"))), "");
  // p-3 was archived from the start and p-2 has just been archived, so p-1 remains. This also
  // shows that the delete reloaded the list, as the test asks for no reload itself.
  EXPECT_EQ(world.partNames(), (std::vector<std::string>{"Zawór kulowy DN25"}));
}

// Movement history is one filtered read of at most one row; a foreign part is not asked about, and a
// failed read fails the check instead of answering "no history".
TEST(InventoryControllerHistory, OneLimitedReadOfThePartsMovements) {
  struct Case {
    const char* name;
    const char* partId;
    bool otherOrganizationRow;
    bool failMovementRead;
    bool history;
    std::size_t movementReads;
  };
  // The third case has a movement for the same part id p-2 but under o2, so it fails if the read
  // filters by part alone. The fourth expects no movement read, because the part lookup already
  // came back empty.
  const Case cases[] = {
      {"part with a movement", "p-1", false, false, true, 1},
      {"part without movements", "p-2", false, false, false, 1},
      {"only another organization's movement", "p-2", true, false, false, 1},
      {"part of another organization", "p-404", false, false, false, 0},
      {"movement read fails", "p-1", false, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case starts the request counts at zero, which the exact count at the
    // end relies on.
    InventoryWorld world;
    Json rows = Json::array({Json{{"id", "m-1"}, {"part_id", "p-1"}, {"service_company_id", "o1"}}});
    if (c.otherOrganizationRow) {
      rows = Json::array({Json{{"id", "m-9"}, {"part_id", "p-2"}, {"service_company_id", "o2"}}});
    }
    world.backend->setTable("inventory_stock_movements", rows);
    world.actAs("owner");
    (void)world.parts();
    world.loop.runUntilIdle();
    if (c.failMovementRead) {
      // Injected after the parts have loaded and aimed at the movements table, so the part lookup
      // still succeeds and the error comes from the second read.
      world.backend->inject("GET", "/rest/v1/inventory_stock_movements", InjectedFailure::httpStatus(503));
    }
    kit::Future<bool> answer = world.inventory()->hasMovementHistory(PartId::require(c.partId));
    const std::string failure = world.failureOf(answer);
    if (c.failMovementRead) {
      EXPECT_NE(failure, "");
      EXPECT_NE(failure, "pending");
    } else {
      // The value is read only once the future is known to have succeeded, hence an assertion that
      // ends the test here.
      ASSERT_EQ(failure, "");
      EXPECT_EQ(answer.value(), c.history);
    }
    const auto reads = world.backend->callsTo("GET", "/rest/v1/inventory_stock_movements");
    ASSERT_EQ(reads.size(), c.movementReads);
    if (!reads.empty()) {
      EXPECT_NE(reads[0].url.find("limit=1"), std::string::npos) << reads[0].url;
      EXPECT_NE(reads[0].url.find("part_id=eq."), std::string::npos) << reads[0].url;
    }
  }
}

TEST(InventoryCategoryControllerTest, InUseCountsActivePartsOnlyAndDeleteArchives) {
  InventoryWorld world;
  world.actAs("owner");
  (void)world.container.read(inventoryCategoryControllerProvider);
  world.loop.runUntilIdle();
  auto categories = world.categories();
  EXPECT_EQ(categories->allCategories().size(), 2u);
  // Both questions are started before the loop runs, so they are in flight together. k-1 holds the
  // active p-1, while k-2 holds just the archived p-3.
  kit::Future<bool> used = categories->isCategoryInUse(InventoryCategoryId::require("k-1"));
  kit::Future<bool> archivedOnly = categories->isCategoryInUse(InventoryCategoryId::require("k-2"));
  world.loop.runUntilIdle();
  EXPECT_TRUE(used.value());
  EXPECT_FALSE(archivedOnly.value());
  EXPECT_EQ(world.failureOf(categories->deleteCategory(InventoryCategoryId::require("k-2"))), "");
  EXPECT_EQ(categories->allCategories().size(), 1u);
  // Index 1 is k-2. The row is still in the table with its archive time set, which shows that
  // deleting does not remove it.
  EXPECT_FALSE(world.backend->rows("inventory_categories")[1]["archived_at"].isNull());
  // Another company's category is neither edited nor archived: invalid, before any write.
  const std::size_t patches = world.writes("PATCH", "inventory_categories");
  // As with the foreign part, the organization field says o1 while no such row exists, so the
  // stored row has to decide.
  InventoryCategory foreign{.id = InventoryCategoryId::require("k-404"),
                            .serviceCompanyId = OrganizationId::require("o1")};
  foreign.name = "Obca";
  const kit::Future<void> edited = categories->updateCategory(foreign);
  const kit::Future<void> deleted = categories->deleteCategory(foreign.id);
  world.loop.runUntilIdle();
  // The key is compared instead of a translated text, so the check does not depend on the
  // language.
  EXPECT_EQ(writeFailureKeyOf(edited.error(), WriteOutcome::invalid), "categoryOfAnotherCompanyNotEditable");
  EXPECT_EQ(writeFailureKeyOf(deleted.error(), WriteOutcome::invalid),
            "categoryOfAnotherCompanyNotDeletable");
  EXPECT_EQ(InventoryTexts("en").text("categoryOfAnotherCompanyNotEditable"),
            "A category of another company cannot be edited.");
  EXPECT_EQ(world.writes("PATCH", "inventory_categories"), patches);
}

TEST(InventoryCapabilityListeners, MembersGainAndLoseSuppliersAndMovementsWithTheViewCapability) {
  InventoryWorld world;
  world.actAs("member", {});
  // The subscriptions are kept in named variables so that they last for the whole test and the
  // controllers go on reacting to capability changes.
  auto supplierSub = world.container.listen(supplierControllerProvider, [] {});
  auto movementSub = world.container.listen(stockMovementControllerProvider, [] {});
  world.loop.runUntilIdle();
  EXPECT_EQ(world.container.read(supplierControllerProvider).phase, kit::LoadPhase::denied);
  EXPECT_EQ(world.container.read(stockMovementControllerProvider).phase, kit::LoadPhase::denied);

  // No controller is told to reload here. The rows must appear because the controllers follow the
  // member's capabilities.
  world.grant({"inventory.view"});
  EXPECT_EQ(world.container.read(supplierControllerProvider).items().size(), 2u);
  EXPECT_EQ(world.container.read(stockMovementControllerProvider).items().size(), 2u);

  // Losing the capability has to clear rows that were already loaded, not just refuse the next
  // load.
  world.grant({});
  EXPECT_TRUE(world.container.read(supplierControllerProvider).items().empty());
  EXPECT_EQ(world.container.read(supplierControllerProvider).phase, kit::LoadPhase::denied);
  EXPECT_TRUE(world.container.read(stockMovementControllerProvider).items().empty());
}

TEST(SupplierControllerTest, SearchMatchesPhoneAndEmailFragmentsInAnyCase) {
  InventoryWorld world;
  world.actAs("owner");
  auto sub = world.container.listen(supplierControllerProvider, [] {});
  world.loop.runUntilIdle();
  auto suppliers = world.container.read(supplierControllerProvider.notifier());
  struct Case {
    const char* query;
    std::size_t count;
  };
  // The phone queries match s-1 alone, as s-2 has no phone. BIURO@S-2 is lowered and found in
  // biuro@s-2.pl, and the contact person shared by both rows gives two hits.
  for (const Case& c : std::vector<Case>{{"601 200", 1}, {"BIURO@S-2", 1}, {"kowalski", 2}, {"+48", 1}}) {
    SCOPED_TRACE(c.query);
    suppliers->search(c.query);
    EXPECT_EQ(world.container.read(supplierControllerProvider).items().size(), c.count);
  }
}

TEST(StockMovementControllerTest, AMemberWithoutViewIsRefusedTheRefreshInTheirLanguage) {
  InventoryWorld world;
  world.actAs("member", {});
  auto sub = world.container.listen(stockMovementControllerProvider, [] {});
  world.loop.runUntilIdle();
  const ActiveOrganizationContextSnapshot snapshot =
      world.container.read(activeOrganizationContextSnapshotProvider);
  // The snapshot is current and has a workspace, so the error must come from the missing view
  // capability and not from a stale context.
  const kit::Future<void> refused =
      world.container.read(stockMovementControllerProvider.notifier())->refreshForSnapshot(snapshot);
  EXPECT_EQ(world.failureOf(refused), "Brak uprawnień do obsługi ruchów magazynowych.");
  ASSERT_TRUE(refused.hasError());
  EXPECT_TRUE(isWriteFailure(refused.error(), WriteOutcome::denied));
  EXPECT_EQ(InventoryTexts("en").failure(refused.error()), "You are not allowed to handle stock movements.");
}

TEST(StockMovementControllerTest, AnUnknownTypeFailsTheWholeLoadAndRefreshRaisesIt) {
  InventoryWorld world;
  // The rows are replaced before actAs, because the first load reads them. One row is valid and
  // the other has the type transfer, which is not supported.
  world.movements =
      Json::array({inventoryMovementRow("m-1", "receipt", 5), inventoryMovementRow("m-2", "transfer", 1)});
  world.actAs("owner");
  auto sub = world.container.listen(stockMovementControllerProvider, [] {});
  world.loop.runUntilIdle();
  // The valid receipt is not shown on its own: one unreadable row fails the load, so the list
  // cannot pass for complete.
  EXPECT_EQ(world.container.read(stockMovementControllerProvider).phase, kit::LoadPhase::failure);
  const ActiveOrganizationContextSnapshot snapshot =
      world.container.read(activeOrganizationContextSnapshotProvider);
  auto movements = world.container.read(stockMovementControllerProvider.notifier());
  const kit::Future<void> refreshed = movements->refreshForSnapshot(snapshot);
  EXPECT_EQ(world.failureOf(refreshed), "Ruch magazynowy ma nieobsługiwany typ.");
  // The text above is for people; the key shows that the refresh passed on the typed error of the
  // failed read.
  EXPECT_EQ(failureKeyOf(refreshed.error()), "movementTypeUnsupported");
}

TEST(StockMovementSupplierName, SnapshotThenCatalogueNameThenDash) {
  const std::map<std::string, std::string> names = {{"s-1", "Hurtownia Łożysk"}};
  struct Case {
    std::optional<std::string> snapshot, supplierId;
    std::string shown;
  };
  // The name saved with the movement wins over the catalogue and is trimmed. Three spaces count as
  // no name, so s-1 falls back to the catalogue. s-9 is not in the map and the last case has no id
  // at all, so both end in a dash.
  const std::vector<Case> cases = {{" Techmet ", "s-1", "Techmet"},
                                   {"   ", "s-1", "Hurtownia Łożysk"},
                                   {"   ", "s-9", "-"},
                                   {std::nullopt, std::nullopt, "-"}};
  for (const Case& c : cases) {
    StockMovement movement{.id = StockMovementId::require("m-1"), .partId = PartId::require("p-1")};
    movement.supplierNameSnapshot = c.snapshot;
    movement.globalSupplierId = c.supplierId ? SupplierId::from(*c.supplierId) : std::nullopt;
    EXPECT_EQ(resolveStockMovementSupplierName(movement, names), c.shown);
  }
}

}  // namespace
}  // namespace talvaris::inventory
