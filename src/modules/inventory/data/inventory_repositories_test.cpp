// Parts, categories and stock movements on the wire: the organization filter, written records, refusal
// texts, confirmed updates and archives, whole quantities and the fault matrix.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/testing/json_edit.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/kernel_argument_error.h"
#include "src/core/read_failure.h"
#include "src/core/write_failure.h"
#include "src/modules/inventory/data/inventory_category_repository.h"
#include "src/modules/inventory/data/part_repository.h"
#include "src/modules/inventory/data/stock_movement_repository.h"
#include "src/modules/inventory/testing/inventory_rows.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"

namespace talvaris::inventory {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;

// Drives the three inventory repositories against a fake backend and checks both the requests they
// send and what they make of the replies. The row builders give JSON as the backend would send it,
// the fixture seeds tables and one RPC reply with it, and tests change single fields to reach an
// edge case. A future has to be settled by the world before its value or error is read, which run
// and failure do for most calls. Errors are turned into text, so that one string comparison covers
// both kind and message. The last two tests repeat the calls under a fixed set of backend faults.
Json partRow(const std::string& id, const std::string& organization, const std::string& name,
             Json archivedAt = nullptr) {
  // The catalogue id follows from the part id: p-3 gets g-p-3, the id the catalogue lookup below
  // asks for.
  return testing::partRowJson({.id = id,
                               .organization = organization,
                               .name = name,
                               .globalPartId = "g-" + id,
                               .unit = "szt",
                               .archivedAt = std::move(archivedAt)});
}

Json categoryRow(const std::string& id, const std::string& organization, const std::string& name) {
  return testing::categoryRowJson({.id = id, .organization = organization, .name = name});
}

// The quantity is Json and not an integer so that a test can send a value such as 2.5, which the
// reader must refuse.
Json movementRow(const std::string& id, const std::string& type, Json quantity) {
  return testing::movementRowJson(
      {.id = id, .type = type, .quantity = std::move(quantity), .supplierName = "Hurt"});
}

// Gives the empty string for a future without an error, so tests compare with "" to expect
// success. Call it on a settled future.
template <class T>
std::string inventoryFailureOf(const kit::Future<T>& future) {
  if (!future.hasError()) return "";
  try {
    // An exception_ptr doesn't show its type, so the error is thrown again and sorted by the
    // handlers. They are tried from top to bottom, so the std::exception handler has to stay last
    // or it would take the more specific errors and lose their prefix or translated text.
    std::rethrow_exception(future.error());
  } catch (const OrganizationOperationAuthorizationDeniedException& e) {
    return std::string("denied: ") + e.what();
  } catch (const KernelArgumentError& e) {
    return e.argumentName() + ": " + e.message();
  } catch (const ReadFailure& e) {
    return std::string(InventoryTexts("pl").text(e.key()));
  } catch (const std::exception& e) {
    return e.what();
  }
}

// A part write refused as `kind`, keyed by `key`; only a denial is reported to the capability refresh.
FaultOutcome partRefused(WriteOutcome kind, std::string key) {
  // Kind and key are captured by value because the outcome is used long after this function has
  // returned. The fault itself is ignored: the same check holds for whichever fault the outcome is
  // listed under.
  return FaultOutcome::matches(
      [kind, key](std::exception_ptr error, StoreFault) -> ::testing::AssertionResult {
        if (writeFailureKeyOf(error, kind) != key) {
          return ::testing::AssertionFailure()
                 << "not " << writeOutcomeKey(kind) << "(" << key << "): " << kit::describeException(error);
        }
        // The comparison works in both directions. A denied write that the refresh doesn't
        // recognise fails, and so does an unavailable write that it takes for a denial.
        if (isOrganizationOperationAuthorizationDenial(error) != (kind == WriteOutcome::denied))
          return ::testing::AssertionFailure() << "the capability refresh reads it otherwise";
        return ::testing::AssertionSuccess();
      });
}

// Members are built in the order they are declared, and the repositories are built from
// world.client, so world must stay first. It is then also destroyed last.
struct InventoryFixture : ::testing::Test {
  talvaris::testing::StoreTestWorld world;
  PartRepository parts{world.client};
  InventoryCategoryRepository categories{world.client};
  StockMovementRepository movements{world.client};
  // Held as a member so that a test can swap the reply after SetUp.
  Json movementReply =
      Json::array({movementRow("m-1", "opening_balance", 5), movementRow("m-2", "issue", -3)});

  void SetUp() override {
    // Of the four parts, two are active in org-1, p-3 is archived and p-4 belongs to org-2. Tests
    // address stored rows by position, p-1 at 0 up to p-4 at 3, so a new row belongs at the end.
    world.fake->setTable(
        "parts", Json::array({partRow("p-1", "org-1", "Amortyzator"), partRow("p-2", "org-1", "Zawór"),
                              partRow("p-3", "org-1", "Filtr", "2026-02-01T00:00:00Z"),
                              partRow("p-4", "org-2", "Pasek")}));
    world.fake->setTable("inventory_categories", Json::array({categoryRow("k-1", "org-1", "Filtry"),
                                                              categoryRow("k-2", "org-1", "Zawory")}));
    // The handler reads movementReply when the call arrives, not when it is registered. It ignores
    // the request's arguments, so the reply is the same for any organization.
    world.fake->onRpc("get_inventory_stock_movements_for_organization",
                      [this](const Json&, const auto&) { return movementReply; });
  }

  template <class T>
  T run(kit::Future<T> future) {
    world.settle(future);
    // EXPECT_EQ records a failure without leaving the function, so value() is still called after
    // an unexpected error.
    EXPECT_EQ(inventoryFailureOf(future), "");
    return future.value();
  }
  std::string failure(kit::Future<void> future) {
    world.settle(future);
    return inventoryFailureOf(future);
  }
};

TEST_F(InventoryFixture, ReadsTheOrganizationsPartsByNameDescending) {
  // The spaces around the id are deliberate: the request checked below must carry org-1 without
  // them. Archived p-3 and foreign p-4 drop out, which leaves two.
  const auto found = run(parts.getForOrganization(OrganizationId::require(" org-1 ")));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "Zawór");
  EXPECT_EQ(found[1].purchasePrice, kit::Decimal(10));
  // Filter and order are checked in the URL to show that the backend is asked for them, rather
  // than the rows being sorted out after the reply.
  EXPECT_NE(world.fake->calls()[0].url.find(
                "service_company_id=eq.org-1&archived_at=is.null&order=name.desc.nullslast"),
            std::string::npos);
  EXPECT_EQ(run(parts.getByIdForOrganization(PartId::require("p-3"), OrganizationId::require("org-1")))->id,
            "p-3");  // archived still found
  // Unlike the lookup by id, the lookup by catalogue id passes over archived parts: p-3 carries
  // g-p-3 but isn't found.
  EXPECT_FALSE(run(parts.getByGlobalPartIdForOrganization(GlobalPartId::require("g-p-3"),
                                                          OrganizationId::require("org-1")))
                   .has_value());
  // The part exists, but under org-2. A foreign id gives an empty result, not an error.
  EXPECT_FALSE(run(parts.getByIdForOrganization(PartId::require("p-4"), OrganizationId::require("org-1")))
                   .has_value());
  // A row without current_stock is read as a stock of 0, whereas a null sku fails the read. The
  // second case builds on the first, so its row lacks the stock as well, and the error still names
  // the sku.
  Json bare = partRow("p-9", "org-1", "X");
  bare = kit::testing::jsonWithout(bare, {"current_stock"});
  world.fake->setTable("parts", Json::array({bare}));
  EXPECT_EQ(run(parts.getForOrganization(OrganizationId::require("org-1"))).at(0).currentStock, 0);
  bare = kit::testing::jsonWith(bare, {"sku"}, nullptr);
  world.fake->setTable("parts", Json::array({bare}));
  // Settled by hand because run expects success and failure takes only a future without a value.
  auto nullSku = parts.getForOrganization(OrganizationId::require("org-1"));
  world.settle(nullSku);
  EXPECT_EQ(inventoryFailureOf(nullSku), "parts[0]: sku is required");
}

TEST_F(InventoryFixture, AddsAPartForTheTrimmedOrganizationWithoutStock) {
  // Blank and padded values are mixed on purpose, as the fields treat blank text differently: a
  // blank sku is sent as an empty string, a blank storage location as null.
  NewPart part;
  part.name = " Amortyzator ";
  part.sku = "  ";
  part.storageLocation = "  ";
  part.barcode = " 590 ";
  part.catalogCategorySnapshot = " Zawieszenie ";
  EXPECT_EQ(failure(parts.addPart(OrganizationId::require("  org-1 "), part)), "");
  const auto posts = world.fake->callsTo("POST", "/rest/v1/parts");
  // An ASSERT, since posts[0] below must exist.
  ASSERT_EQ(posts.size(), 1u);
  const Json body = Json::parse(posts[0].body);
  EXPECT_EQ(body["service_company_id"], "org-1");
  // A new part is sent with a stock of 0 even though the caller gave none.
  EXPECT_EQ(body["current_stock"], 0);
  EXPECT_EQ(body["name"], "Amortyzator");
  EXPECT_EQ(body["sku"], "");
  EXPECT_EQ(body["storage_location"], nullptr);
  EXPECT_EQ(body["barcode"], "590");
  EXPECT_EQ(body["catalog_category_snapshot"], "Zawieszenie");
  // The request carries neither an id nor a creation time.
  EXPECT_FALSE(body.contains("id"));
  EXPECT_FALSE(body.contains("created_at"));
}

TEST_F(InventoryFixture, RefusedPartWritesGiveTheApplicationsTexts) {
  // The part is read before any fault is injected, so that the updates below work on a complete
  // record of org-1.
  Part part = *run(parts.getByIdForOrganization(PartId::require("p-1"), OrganizationId::require("org-1")));
  // The refusal's kind and its key's Polish row; "reported" when the capability refresh takes it for a
  // backend denial.
  const auto refusal = [&](kit::Future<void> future) -> std::string {
    world.settle(future);
    if (!future.hasError()) return "";
    std::string shown;
    try {
      std::rethrow_exception(future.error());
    } catch (const WriteFailure& e) {
      // A refusal without a key leaves nothing after the colon, which is why the case with the
      // backend's own text expects just "invalid: ".
      shown = e.code() + ": " + (e.key() ? std::string(InventoryTexts("pl").text(*e.key())) : "");
    } catch (const std::exception& e) {
      shown = e.what();
    }
    return (isOrganizationOperationAuthorizationDenial(future.error()) ? "reported " : "") + shown;
  };
  struct Case {
    const char* name;
    bool update;
    InjectedFailure refusal;
    std::string expected;
  };
  // Kind and text are decided separately. P0001 with "duplicate" in its message is a conflict like
  // 23505, but with other wording it is invalid and has no key. XX000 is unavailable and takes the
  // text of the operation, so add and update differ. In the last case PGRST301 keeps the write
  // denied and reported, while the word "duplicate" still selects the duplicate text.
  const std::vector<Case> cases = {
      {"duplicate message", false, InjectedFailure::postgres("P0001", "duplicate barcode"),
       "conflict: Pozycja o takim SKU, kodzie kreskowym lub QR już istnieje."},
      {"unique violation", false, InjectedFailure::postgres("23505", "violates constraint"),
       "conflict: Pozycja o takim SKU, kodzie kreskowym lub QR już istnieje."},
      {"backend's own text", false, InjectedFailure::postgres("P0001", "Dostawca jest zarchiwizowany"),
       "invalid: "},
      {"add fallback", false, InjectedFailure::postgres("XX000", "boom"),
       "unavailable: Nie udało się dodać części do magazynu."},
      {"update fallback", true, InjectedFailure::postgres("XX000", "boom"),
       "unavailable: Nie udało się zapisać części."},
      {"denied update", true, InjectedFailure::postgres("42501", "permission denied"),
       "reported denied: Nie udało się zapisać części."},
      {"denied add, duplicate", false, InjectedFailure::postgres("PGRST301", "duplicate"),
       "reported denied: Pozycja o takim SKU, kodzie kreskowym lub QR już istnieje."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The injected method must fit the call made next: updatePart sends PATCH and addPart sends
    // POST. With the wrong one the refusal would not meet the request.
    world.fake->inject(c.update ? "PATCH" : "POST", "/rest/v1/parts", c.refusal);
    EXPECT_EQ(refusal(c.update ? parts.updatePart(part)
                               : parts.addPart(part.serviceCompanyId, {.name = part.name, .sku = part.sku})),
              c.expected);
  }
  // What the parts screens show of them, in each language: the failure rows by key; a duplicate, like
  // any refusal without a failure row, as unconfirmed.
  world.fake->inject("PATCH", "/rest/v1/parts", InjectedFailure::postgres("XX000", "boom"));
  // Kept in a variable because the same error is rendered in two languages.
  kit::Future<void> failed = parts.updatePart(part);
  world.settle(failed);
  EXPECT_EQ(InventoryTexts("en").failure(failed.error()), "The part could not be saved.");
  EXPECT_EQ(InventoryTexts("de").failure(failed.error()), "Das Teil konnte nicht gespeichert werden.");
  world.fake->inject("POST", "/rest/v1/parts", InjectedFailure::postgres("23505", "violates constraint"));
  kit::Future<void> duplicate = parts.addPart(part.serviceCompanyId, {.name = part.name, .sku = part.sku});
  world.settle(duplicate);
  EXPECT_EQ(InventoryTexts("en").failure(duplicate.error()),
            InventoryTexts("en").text("operationUnconfirmed"));
}

TEST_F(InventoryFixture, UpdatesAndArchivesNeedTheChangedRowOfTheOrganization) {
  Part part = *run(parts.getByIdForOrganization(PartId::require("p-1"), OrganizationId::require("org-1")));
  part.name = "Amortyzator tylny";
  // The stock is changed only to show that an update leaves it out: the body has no current_stock
  // and the stored row keeps its 4.
  part.currentStock = 99;
  EXPECT_EQ(failure(parts.updatePart(part)), "");
  const Json body = Json::parse(world.fake->callsTo("PATCH", "/rest/v1/parts").back().body);
  EXPECT_FALSE(body.contains("current_stock"));
  EXPECT_FALSE(body.contains("service_company_id"));
  EXPECT_EQ(world.fake->rows("parts")[0]["current_stock"], 4);
  // The copy pairs the id of a part of org-2 with org-1 as its organization. No row fits both
  // filters, so the update is not confirmed and the stored name stays "Pasek".
  Part foreign = part;
  foreign.id = PartId::require("p-4");  // of org-2
  EXPECT_EQ(failure(parts.updatePart(foreign)), "Part update not confirmed");
  EXPECT_EQ(world.fake->rows("parts")[3]["name"], "Pasek");
  world.loop.advance(std::chrono::hours(1));
  EXPECT_EQ(failure(parts.archivePart(PartId::require("p-2"), OrganizationId::require("org-1"))), "");
  const Json archived = world.fake->rows("parts")[1]["archived_at"];
  // Stops the test here if the value is still null, since asString below needs a string. The
  // closing Z marks the time as UTC.
  ASSERT_TRUE(archived.isString());
  EXPECT_EQ(archived.asString().back(), 'Z');
  EXPECT_EQ(failure(parts.archivePart(PartId::require("p-4"), OrganizationId::require("org-1"))),
            "Part archive not confirmed");
}

TEST_F(InventoryFixture, CategoriesByNameDescendingWithConfirmedWrites) {
  const auto found = run(categories.getForOrganization(OrganizationId::require("org-1")));
  ASSERT_EQ(found.size(), 2u);
  // Z comes before F in descending order, so found[1], edited below, is "Filtry" with the id k-1.
  EXPECT_EQ(found[0].name, "Zawory");
  InventoryCategory category = found[1];
  category.name = "  Filtry powietrza ";
  category.description = "  ";
  EXPECT_EQ(failure(categories.updateCategory(category)), "");
  // The whole body is compared, so a further field in the update would fail the test. The blank
  // description is sent as null instead of being left out, which clears the stored one.
  EXPECT_EQ(Json::parse(world.fake->callsTo("PATCH", "/rest/v1/inventory_categories").back().body),
            (Json{{"name", "Filtry powietrza"}, {"description", nullptr}}));
  // An id that no row has: the backend reports no error, and the missing row alone makes both
  // writes fail.
  category.id = InventoryCategoryId::require("k-404");
  EXPECT_EQ(failure(categories.updateCategory(category)), "Category update not confirmed");
  EXPECT_EQ(failure(categories.archiveCategory(InventoryCategoryId::require("k-404"),
                                               OrganizationId::require("org-1"))),
            "Category archive not confirmed");
  EXPECT_EQ(failure(categories.archiveCategory(InventoryCategoryId::require("k-1"),
                                               OrganizationId::require("org-1"))),
            "");
  // After k-1 is archived the list holds just k-2, while the lookup by id still returns k-1.
  EXPECT_EQ(run(categories.getForOrganization(OrganizationId::require("org-1"))).size(), 1u);
  EXPECT_EQ(run(categories.getByIdForOrganization(InventoryCategoryId::require("k-1"),
                                                  OrganizationId::require("org-1")))
                ->id,
            "k-1");
  // A new category goes without an id, under the organization the caller names.
  EXPECT_EQ(failure(categories.addCategory(OrganizationId::require(" org-1 "),
                                           {.name = "  Filtry powietrza ", .description = "  "})),
            "");
  // The insert names its organization in the body, which the update above does not. Again an extra
  // field, such as an id, would fail the comparison.
  EXPECT_EQ(Json::parse(world.fake->callsTo("POST", "/rest/v1/inventory_categories").back().body),
            (Json{{"service_company_id", "org-1"}, {"name", "Filtry powietrza"}, {"description", nullptr}}));
}

TEST_F(InventoryFixture, StockMovementsInReplyOrderWithWholeQuantities) {
  // The two movements are expected in the order of the reply, m-1 and then m-2. The negative
  // quantity of the issue must keep its sign.
  const auto found = run(movements.getForOrganization(OrganizationId::require(" org-1 ")));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].type, StockMovementType::openingBalance);
  EXPECT_EQ(found[1].quantityChange, -3);
  EXPECT_FALSE(found[1].unitCost.has_value());
  struct Case {
    const char* name;
    Json row;
    std::string error;
  };
  Json noSupplierColumn = movementRow("m-9", "receipt", 1);
  // The key itself is removed, not set to null, so this case covers a reply that lacks the column.
  noSupplierColumn = kit::testing::jsonWithout(noSupplierColumn, {"supplier_id"});
  // The fraction and the missing column are reported with the RPC's name and the row's index. An
  // unknown type gives a Polish sentence without that context.
  const std::vector<Case> cases = {
      {"fraction", movementRow("m-9", "receipt", 2.5),
       "get_inventory_stock_movements_for_organization[0]: quantity_change must be a whole number, got 2.5"},
      {"unknown type", movementRow("m-9", "transfer", 1), "Ruch magazynowy ma nieobsługiwany typ."},
      {"no supplier_id", noSupplierColumn,
       "get_inventory_stock_movements_for_organization[0]: supplier_id is required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes effect at the next call, because the handler set in SetUp reads this member each time
    // it runs.
    movementReply = Json::array({c.row});
    auto future = movements.getForOrganization(OrganizationId::require("org-1"));
    world.settle(future);
    EXPECT_EQ(inventoryFailureOf(future), c.error);
  }
}

TEST_F(InventoryFixture, CallsRunTheFaultMatrix) {
  // The expected outcome for the two list reads: a reply with a row of org-2 must end in a format
  // error, not in a list that holds the foreign row.
  const auto checked = talvaris::testing::passThroughFaults(FaultOutcome::formatError());
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/parts",
       .foreignReply = Json::array({partRow("p-x", "org-2", "X")}),
       .call =
           [&] {
             // The matrix gets a callable, not a future, so it can start a new request for a
             // fault. discard drops the list, so that reads fit the same callback as writes
             // without a result.
             return talvaris::testing::discard(parts.getForOrganization(OrganizationId::require("org-1")));
           }},
      checked);
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/inventory_categories",
       .foreignReply = Json::array({categoryRow("k-x", "org-2", "X")}),
       .call =
           [&] {
             return talvaris::testing::discard(
                 categories.getForOrganization(OrganizationId::require("org-1")));
           }},
      checked);
  // Id and organization are enough here, as they select the row to update; the other fields keep
  // their defaults.
  Part part{.id = PartId::require("p-1"), .serviceCompanyId = OrganizationId::require("org-1")};
  // partRefused compares keys only, so the Polish wording behind the key is pinned here.
  EXPECT_EQ(InventoryTexts("pl").text("partCouldNotSaved"), "Nie udało się zapisać części.");
  const FaultOutcome updateFailed = partRefused(WriteOutcome::unavailable, "partCouldNotSaved");
  const FaultOutcome updateDenied = partRefused(WriteOutcome::denied, "partCouldNotSaved");
  // Written out fault by fault because an update translates refusals. A timeout passes unchanged
  // and unreadable JSON is a format error. Missing privilege and an expired token both count as
  // denied, and the remaining backend errors as unavailable. The reply listed as foreign is in
  // fact a row of org-1, and the update succeeds with it.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "PATCH",
       .path = "/rest/v1/parts",
       .foreignReply = partRow("p-1", "org-1", "A"),
       .call = [&] { return parts.updatePart(part); }},
      {{talvaris::testing::StoreFault::timeout, FaultOutcome::passesUnchanged()},
       {talvaris::testing::StoreFault::serverError, updateFailed},
       {talvaris::testing::StoreFault::malformedJson, FaultOutcome::formatError()},
       {talvaris::testing::StoreFault::otherOrganizationRow, FaultOutcome::succeeds()},
       {talvaris::testing::StoreFault::insufficientPrivilege, updateDenied},
       {talvaris::testing::StoreFault::jwtExpired, updateDenied},
       {talvaris::testing::StoreFault::serializationFailure, updateFailed},
       {talvaris::testing::StoreFault::invalidParameter, updateFailed}});
  EXPECT_EQ(InventoryTexts("pl").text("stockMovementsUnreadable"),
            "Nie udało się pobrać ruchów magazynowych. Spróbuj ponownie.");
  // Five backend refusals below share this one code; even a denial is not told apart when
  // movements are read. Outcomes not listed there, such as that of a timeout, come from the
  // pass-through set.
  const auto movementsRefused = talvaris::testing::failsWithCode<ReadFailure>("stockMovementsUnreadable");
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_inventory_stock_movements_for_organization",
       .foreignReply = Json::array({movementRow("m-x", "receipt", 1)}),
       .call =
           [&] {
             // The reply row is built without naming an organization, and the read is expected to
             // succeed with it.
             return talvaris::testing::discard(
                 movements.getForOrganization(OrganizationId::require("org-1")));
           }},
      talvaris::testing::withOutcomes(
          talvaris::testing::passThroughFaults(FaultOutcome::succeeds()),
          {{talvaris::testing::StoreFault::serverError, movementsRefused},
           {talvaris::testing::StoreFault::insufficientPrivilege, movementsRefused},
           {talvaris::testing::StoreFault::jwtExpired, movementsRefused},
           {talvaris::testing::StoreFault::serializationFailure, movementsRefused},
           {talvaris::testing::StoreFault::invalidParameter, movementsRefused}}));
}

// The single reads and the writes the table above leaves out: rows naming another organization refuse
// the read; a refused part insert gives the application's text.
TEST_F(InventoryFixture, TheRemainingCallsRunTheFaultMatrix) {
  const OrganizationId org = OrganizationId::require("org-1");
  // Two expectations serve most of the table: checked for reads that compare the row's
  // organization, plain for calls that don't look at it.
  const auto checked = talvaris::testing::passThroughFaults(FaultOutcome::formatError());
  const auto plain = talvaris::testing::passThroughFaults(FaultOutcome::succeeds());
  EXPECT_EQ(InventoryTexts("pl").text("partCouldNotAddedInventory"),
            "Nie udało się dodać części do magazynu.");
  // The same two kinds as for the update, but with the key of the add, so a mix-up of the two
  // texts would fail.
  const FaultOutcome addFailed = partRefused(WriteOutcome::unavailable, "partCouldNotAddedInventory");
  const FaultOutcome addDenied = partRefused(WriteOutcome::denied, "partCouldNotAddedInventory");
  NewPart part;
  part.name = "Łożysko";
  InventoryCategory category{.id = InventoryCategoryId::require("k-1"), .serviceCompanyId = org};
  category.name = "Filtry";
  // Each entry pairs a call with its expected outcomes, and its name tells apart the entries that
  // share a path. Adding a part has its own list because its refusals are translated. Archiving a
  // part and the category writes use plain: the backend's error reaches the caller as it is.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "one part",
         .method = "GET",
         .path = "/rest/v1/parts",
         .foreignReply = Json::array({partRow("p-x", "org-2", "X")}),
         .call =
             [&] {
               return talvaris::testing::discard(parts.getByIdForOrganization(PartId::require("p-1"), org));
             }},
        checked},
       {{.name = "a part of a catalogue part",
         .method = "GET",
         .path = "/rest/v1/parts",
         .foreignReply = Json::array({partRow("p-x", "org-2", "X")}),
         .call =
             [&] {
               // The reply holds a part of org-2, so the organization check has to refuse it even
               // though the request asked for org-1.
               return talvaris::testing::discard(
                   parts.getByGlobalPartIdForOrganization(GlobalPartId::require("g-1"), org));
             }},
        checked},
       {{.name = "add part",
         .method = "POST",
         .path = "/rest/v1/parts",
         .foreignReply = Json::array({partRow("p-x", "org-2", "X")}),
         .call = [&] { return parts.addPart(org, part); }},
        {{talvaris::testing::StoreFault::timeout, FaultOutcome::passesUnchanged()},
         {talvaris::testing::StoreFault::serverError, addFailed},
         {talvaris::testing::StoreFault::malformedJson, FaultOutcome::formatError()},
         {talvaris::testing::StoreFault::otherOrganizationRow, FaultOutcome::succeeds()},
         {talvaris::testing::StoreFault::insufficientPrivilege, addDenied},
         {talvaris::testing::StoreFault::jwtExpired, addDenied},
         {talvaris::testing::StoreFault::serializationFailure, addFailed},
         {talvaris::testing::StoreFault::invalidParameter, addFailed}}},
       {{.name = "archive part",
         .method = "PATCH",
         .path = "/rest/v1/parts",
         .foreignReply = Json::array({partRow("p-1", "org-1", "A")}),
         .call = [&] { return parts.archivePart(PartId::require("p-1"), org); }},
        plain},
       {{.name = "one category",
         .method = "GET",
         .path = "/rest/v1/inventory_categories",
         .foreignReply = Json::array({categoryRow("k-x", "org-2", "X")}),
         .call =
             [&] {
               // The lookup filters by id and organization, yet the reply brings k-x of org-2.
               // This exercises the second check, made on the row itself.
               return talvaris::testing::discard(
                   categories.getByIdForOrganization(InventoryCategoryId::require("k-1"), org));
             }},
        checked},
       {{.name = "add category",
         .method = "POST",
         .path = "/rest/v1/inventory_categories",
         .foreignReply = Json::array({categoryRow("k-x", "org-2", "X")}),
         .call = [&] { return categories.addCategory(org, {.name = "Filtry", .description = {}}); }},
        plain},
       {{.name = "update category",
         .method = "PATCH",
         .path = "/rest/v1/inventory_categories",
         .foreignReply = Json::array({categoryRow("k-1", "org-1", "Filtry")}),
         .call = [&] { return categories.updateCategory(category); }},
        plain},
       {{.name = "archive category",
         .method = "PATCH",
         .path = "/rest/v1/inventory_categories",
         .foreignReply = Json::array({categoryRow("k-1", "org-1", "Filtry")}),
         .call = [&] { return categories.archiveCategory(InventoryCategoryId::require("k-1"), org); }},
        plain},
       // The movement check reads ids only.
       {{.name = "a movement of a part",
         .method = "GET",
         .path = "/rest/v1/inventory_stock_movements",
         .foreignReply = Json::array({Json{{"id", "m-x"}}}),
         .call =
             [&] {
               // The reply carries no organization that could be compared, so a row meant as
               // foreign still counts as success.
               return talvaris::testing::discard(movements.hasMovementForPart(PartId::require("p-1"), org));
             }},
        plain}});
}

}  // namespace
}  // namespace talvaris::inventory
