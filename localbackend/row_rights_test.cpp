// Plain REST writes and storage calls against the demo world under the stand-in's access rules, signed in
// on the wire: a member writes a table's rows only with the capability the application names for it, owners
// always, portal users never; a refused insert answers 42501, a refused update or delete changes no row and
// returns none; an upsert never takes another organization's row, a row points only at rows of its own
// organization, the global catalogue is the operator's, rows stay within their size, and storage follows
// the calls that own its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/document_files.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "localbackend/row_rules.h"
#include "src/modules/inventory/data/supplier_repository.h"
#include "src/modules/platform_admin/logic/global_catalog.h"
#include "src/modules/work_orders/data/work_order_report_repository.h"
#include "src/modules/work_orders/data/work_order_repository.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::FilterBuilder;
using kit::backend::QueryBuilder;
using kit::backend::testing::FakeBackend;

// owner: the demo owner (of both demo organizations); member: the demo member of the first with their demo
// grants; viewer: the same member left with the ".view" grants only; portal: the demo customer-portal user;
// operator: the platform operator (no membership); stranger: a signed-in person of no organization;
// anonymous: nobody signed in (the publishable key).
enum class Who { owner, member, viewer, portal, operator_, stranger, anonymous };

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when one is added to Who.
const char* nameOf(Who who) {
  switch (who) {
    case Who::owner:
      return "owner";
    case Who::member:
      return "member";
    case Who::viewer:
      return "viewer";
    case Who::portal:
      return "portal";
    case Who::operator_:
      return "operator";
    case Who::stranger:
      return "stranger";
    case Who::anonymous:
      return "anonymous";
  }
  // Reached only by a value outside the enumerators. Without it such a value would run off the end
  // of a non-void function, which is undefined behaviour.
  return "?";
}

// Rows of the second demo organization, which only the owner belongs to.
constexpr const char* kOtherCustomerId = "c7a1e3f5-2b4d-4f6a-8c0e-00000000ff01";
// The constructor hangs these ids together: the location under kOtherCustomerId, the device under
// both. A write that names any one of the three therefore reaches into the second organization.
constexpr const char* kOtherLocationId = "d4e6f8a0-1c3e-4000-8000-00000000ff01";
constexpr const char* kOtherDeviceId = "a3b5c7d9-e1f3-4000-8000-00000000ff01";
// Folder and file name without the bucket, because putObject() takes the bucket as its own
// argument. The storage test joins the two with a slash.
constexpr const char* kOtherLogo = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02/logo-1";

// One backend, one client and one signed-in person. Tests build a new one for each case, so that a
// write made by one case is not seen by the next.
struct RightsWorld {
  kit::ManualEventLoop loop;
  // The demo world as seeded once per test program, every area installed over it.
  std::shared_ptr<FakeBackend> backend = seededAreas();
  // Built from backend, so backend has to stay declared above it: members are initialized in the
  // order of their declaration.
  std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(backend->config(), backend);

  // Prepares the stored rows straight in the backend and signs in last. The second organization's
  // rows, the stranger's account and the viewer's reduced grants are thus in place before the
  // first request is sent under the access rules.
  explicit RightsWorld(Who who) {
    installAccessRules(*backend);
    appendRow(*backend, "customers",
              Json{{"id", kOtherCustomerId},
                   {"service_company_id", demo::kSecondOrganizationId},
                   {"name", "Chłodnia Hel"},
                   {"archived_at", nullptr}});
    // The row has no service_company_id. Which organization it belongs to can only be found
    // through its customer_id, so the customer is added first.
    appendRow(*backend, "customer_locations",
              Json{{"id", kOtherLocationId}, {"customer_id", kOtherCustomerId}, {"name", "Hala"}});
    appendRow(*backend, "devices",
              Json{{"id", kOtherDeviceId},
                   {"service_company_id", demo::kSecondOrganizationId},
                   {"customer_id", kOtherCustomerId},
                   {"location_id", kOtherLocationId},
                   {"manufacturer", "Carrier"},
                   {"archived_at", nullptr}});
    // The storage test compares a permitted read with these bytes, and they differ from the demo
    // organization's own logo, so a mix-up of the two files would show.
    backend->putObject(kOrganizationLogoBucket, kOtherLogo, "THEIR-LOGO");
    // The same pair is used to sign in below, so the account has to exist before the switch runs.
    // No membership row is added for it.
    backend->addUser("stranger@example.com", "stranger-1");
    // As after a first logo upload.
    if (!backend->hasTable("organization_logos")) backend->setTable("organization_logos", Json::array());
    if (who == Who::viewer) {
      // Replaces the whole table, so the grants of other people that do not end in ".view" go too,
      // not only those of the member who signs in.
      backend->setTable(
          "organization_member_capabilities",
          Json::array(selectRows(*backend, "organization_member_capabilities", [](const Json& row) {
            const std::string key = textOf(row, "capability_key");
            // The length check keeps size() - 5 from wrapping below zero on a short key.
            // "devices.view" has 12 characters, and the 5 from position 7 are ".view", so it
            // stays. "devices.manage" has 14, and the 5 from position 9 are "anage", so it goes.
            return key.size() > 5 && key.compare(key.size() - 5, 5, ".view") == 0;
          })));
    }
    // The viewer signs in with the member's account, so only the stored grants tell the two apart.
    // For anonymous nothing is sent, and the client keeps no session.
    switch (who) {
      case Who::owner:
        signInOnTheWire(*client, loop, "owner@demo.talvaris.test", "demo-owner-1");
        break;
      case Who::member:
      case Who::viewer:
        signInOnTheWire(*client, loop, "member@demo.talvaris.test", "demo-member-1");
        break;
      case Who::portal:
        signInOnTheWire(*client, loop, "portal@demo.talvaris.test", "demo-portal-1");
        break;
      case Who::operator_:
        signInOnTheWire(*client, loop, "operator@demo.talvaris.test", "demo-operator-1");
        break;
      case Who::stranger:
        signInOnTheWire(*client, loop, "stranger@example.com", "stranger-1");
        break;
      case Who::anonymous:
        break;
    }
  }

  // The refusal's code of a call ("none" when it answers).
  std::string call(const std::string& name, const Json& params) {
    // The future is settled only while the loop runs, so the call is started first, then the loop
    // is run until it has nothing left to do, and only then is the result read.
    auto result = client->rpc(name, params);
    loop.runUntilIdle();
    // A call that is still open when the loop is idle gets a word of its own. No case expects
    // "pending", so it shows up as a failed comparison instead of as a refusal or a success.
    if (!result.isReady()) return "pending";
    try {
      result.value();
    } catch (const kit::backend::BackendError& e) {
      // Only a backend refusal becomes a code. Another kind of exception leaves this function and
      // fails the test that called it.
      return e.code();
    }
    return "none";
  }

  // A storage call as the signed-in person (the key alone for nobody): its status and body.
  std::pair<int, std::string> storage(const std::string& method, const std::string& path,
                                      const std::string& body = "NEW", const char* upsert = nullptr) {
    // Hands the request to the backend directly instead of through the client's storage methods,
    // so that a case can choose the method, the header and the path form freely. The path starts
    // with the bucket, or with "authenticated/" and then the bucket.
    kit::http::Request request{
        .method = method, .url = backend->url() + "/storage/v1/object/" + path, .body = body};
    request.headers = client->headers();
    // With nullptr the header is left out altogether, which is not the same request as one with an
    // explicit value.
    if (upsert) request.headers.set("x-upsert", upsert);
    auto reply = backend->handle(request);
    loop.runUntilIdle();
    return {reply.value().status, reply.value().body};
  }

  // The id of the first row of the table in the demo organization.
  std::string demoRow(const char* table) const {
    // Reads the stored rows past the access rules, so a row is found even when the signed-in
    // person may not see it. The table name goes along because rows name their organization in
    // different ways, some only through another row.
    for (const Json& row : backend->rows(table).elements()) {
      if (organizationOfRow(*backend, table, row) == demo::kOrganizationId) return textOf(row, "id");
    }
    // ADD_FAILURE marks the test as failed and carries on. A fatal ASSERT cannot be used here,
    // since it returns without a value and this function must return a string.
    ADD_FAILURE() << "no demo row in " << table;
    return {};
  }

  // The refusal's code ("none" when it succeeds) and how many rows came back.
  std::pair<std::string, std::size_t> run(const FilterBuilder& query) {
    // A refused insert arrives as an exception and gives its code with 0 rows. A refused update or
    // delete arrives as a normal answer without rows and gives "none" with 0. The pair keeps the
    // two kinds of refusal apart from a success, which is "none" with the rows returned.
    auto result = query.execute();
    loop.runUntilIdle();
    if (!result.isReady()) return {"pending", 0};
    try {
      const Json data = result.value().data;
      // An answer that is not an array counts as 0 rows. Zero alone is therefore no proof that
      // nothing was written, which is why callers also compare the table with a copy taken before.
      return {"none", data.isArray() ? data.size() : 0u};
    } catch (const kit::backend::BackendError& e) {
      return {e.code(), 0};
    }
  }

  // Takes a future whose work has already been started by the caller, and only drives the loop to
  // its end.
  std::string failureOf(const kit::Future<void>& future) {
    loop.runUntilIdle();
    if (!future.isReady()) return "pending";
    try {
      future.value();
    } catch (const kit::backend::BackendError& e) {
      // A backend refusal gives its code and another standard exception its text. One function can
      // thus be compared with "42501" for a report and with "Work order update not confirmed" for
      // a status change.
      return e.code();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "none";
  }
};

using Write = std::function<FilterBuilder(RightsWorld&, QueryBuilder)>;

// Touches only updated_at, so the outcome depends on the right to write the row and not on the
// value written. The final select() asks for the changed rows back, and those are what run()
// counts.
Write updateOf(const char* table) {
  // The query is built when the case runs, because the row's id can only be looked up once the
  // case's world exists. The lambda keeps the pointer and not a copy of the name, so table must
  // outlive it, as a string literal does.
  return [table](RightsWorld& w, QueryBuilder q) {
    return q.update(Json{{"updated_at", "2026-02-02T00:00:00.000000Z"}}).eq("id", w.demoRow(table)).select();
  };
}

// Looks up its row in the same way as updateOf(), so when 0 rows come back the row did exist and
// was not deleted.
Write deleteOf(const char* table) {
  return
      [table](RightsWorld& w, QueryBuilder q) { return q.deleteRows().eq("id", w.demoRow(table)).select(); };
}

// The row is copied into the lambda, so the case can outlive the Json it was made from. The world
// is unused because the row is complete as given.
Write insertOf(Json row) {
  return [row](RightsWorld&, QueryBuilder q) { return q.insert(row).select(); };
}

// Finds its row by a fixed membership_id instead of through demoRow(), which looks for a row's
// organization and returns its "id" column.
Write relationshipUpdate() {
  return [](RightsWorld&, QueryBuilder q) {
    return q.update(Json{{"relationship", "contractor"}})
        .eq("membership_id", "a0000000-0000-4000-8000-000000000003")
        .select();
  };
}

// Names no organization, only the work order, so the right to insert it has to be decided from the
// order it points at.
Json reportRow() {
  return Json{{"work_order_id", demo::kWorkOrderInProgressId},
              {"summary", "Naprawiono"},
              {"actions_performed", "Wymiana zaworu"},
              {"labor_minutes", 30}};
}

// Who writes a table how, with the refusal's code ("none") and the rows that come back; a write that
// returns none leaves the table as it was.
struct WriteCase {
  Who who;
  const char* table;
  // Called with the case's own world and a builder already set to the case's table. It may also
  // change stored rows before it returns the query, as archiveSupplier() does.
  Write write;
  const char* code;
  // Has two uses: it is the expected number of returned rows, and 0 also switches on the check
  // that the table is unchanged.
  std::size_t rows;
};

// Runs each case in a world of its own, so the order of the cases does not matter and one case may
// delete the row that another one updates.
void expectWrites(const std::vector<WriteCase>& cases) {
  for (const WriteCase& c : cases) {
    // The trace names the table and the person but not the kind of write. When two cases share
    // both, the expected code and row count in the failure tell them apart.
    SCOPED_TRACE(std::string(c.table) + " as " + nameOf(c.who));
    RightsWorld world(c.who);
    // Copied before c.write runs, because building the query may already change stored rows. Such
    // a change to the case's own table would show up in the comparison below.
    const Json before = world.backend->rows(c.table);
    const auto [code, rows] = world.run(c.write(world, world.client->from(c.table)));
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(rows, c.rows);
    // Compares the full table, so a write that was carried out but answered with no rows is still
    // caught. When rows are expected only their number is checked, not what they contain.
    if (c.rows == 0) {
      EXPECT_EQ(world.backend->rows(c.table), before);
    }
  }
}

TEST(StandInRowRights, WorkOrderTablesAreWrittenWithTheWorkOrderManageRight) {
  // One row for both the permitted and the refused insert, so the only difference between those
  // two cases is who sends it.
  const Json usage{{"work_order_id", demo::kWorkOrderInProgressId}, {"part_name", "Filtr"}, {"quantity", 1}};
  // The shape of a refusal follows the kind of write. The viewer's update of a work order gives
  // "none" with 0 rows, as if the filter had matched nothing, while the viewer's insert gives
  // "42501", because an insert has no existing row to pass over.
  const std::vector<WriteCase> cases = {
      {Who::owner, "work_orders", updateOf("work_orders"), "none", 1},
      {Who::member, "work_orders", updateOf("work_orders"), "none", 1},
      {Who::viewer, "work_orders", updateOf("work_orders"), "none", 0},
      {Who::portal, "work_orders", updateOf("work_orders"), "none", 0},
      {Who::member, "work_orders", deleteOf("work_orders"), "none", 1},
      {Who::viewer, "work_orders", deleteOf("work_orders"), "none", 0},
      {Who::viewer, "work_orders",
       insertOf(Json{{"customer_id", demo::kPortalCustomerId}, {"title", "Nowe"}, {"status", "planned"}}),
       "42501", 0},
      {Who::owner, "work_order_reports", insertOf(reportRow()), "none", 1},
      {Who::member, "work_order_reports", insertOf(reportRow()), "none", 1},
      {Who::viewer, "work_order_reports", insertOf(reportRow()), "42501", 0},
      {Who::portal, "work_order_reports", insertOf(reportRow()), "42501", 0},
      {Who::viewer, "work_order_reports", updateOf("work_order_reports"), "none", 0},
      {Who::viewer, "work_order_reports", deleteOf("work_order_reports"), "none", 0},
      {Who::member, "work_order_part_usages", insertOf(usage), "none", 1},
      {Who::viewer, "work_order_part_usages", insertOf(usage), "42501", 0},
      {Who::viewer, "work_order_part_usages", updateOf("work_order_part_usages"), "none", 0},
  };
  expectWrites(cases);
}

// The repositories' own writes as a member without the right: the status change is not confirmed, the
// report is refused, and the order stays as it was.
TEST(StandInRowRights, TheWorkOrderRepositoriesAreRefusedWithoutTheManageRight) {
  RightsWorld world(Who::viewer);
  const Json before = world.backend->rows("work_orders");
  // The repository's own text comes back and not a code, since the refused update is answered
  // without an error and merely lacks the row that would confirm it. The temporary repository
  // lives until the end of the whole expression, so it is still there while failureOf() runs the
  // loop.
  EXPECT_EQ(world.failureOf(work_orders::WorkOrderRepository(world.client)
                                .updateStatus(work_orders::WorkOrderStatus::assigned,
                                              WorkOrderId::require(demo::kWorkOrderInProgressId))),
            "Work order update not confirmed");
  work_orders::WorkOrderReport report{.workOrderId = WorkOrderId::require(demo::kWorkOrderInProgressId)};
  report.summary = "Naprawiono";
  report.actionsPerformed = "Wymiana zaworu";
  // Storing a report is an insert, so here the backend's code itself reaches the caller, unlike
  // the status change above.
  EXPECT_EQ(world.failureOf(work_orders::WorkOrderReportRepository(world.client).addReport(report)), "42501");
  EXPECT_EQ(world.backend->rows("work_orders"), before);

  // With the right the same report is stored and completes the order.
  RightsWorld member(Who::member);
  // The report built for the first world fits this one too, because both worlds start from the
  // same demo data and the order's id is a constant.
  EXPECT_EQ(member.failureOf(work_orders::WorkOrderReportRepository(member.client).addReport(report)),
            "none");
  for (const Json& row : selectRows(*member.backend, "work_orders", [](const Json& row) {
         return textOf(row, "id") == demo::kWorkOrderInProgressId;
       })) {
    EXPECT_EQ(row["status"], "completed");
  }
}

TEST(StandInRowRights, OtherTablesAreWrittenWithTheRightTheApplicationNames) {
  // Pairs on one table separate the right from mere membership: with the demo grants the member
  // updates one customer, and with only the ".view" grants the same person updates none. For parts
  // the pair is owner and member, as the member's demo grants do not include the change.
  const std::vector<WriteCase> cases = {
      {Who::member, "customers", updateOf("customers"), "none", 1},
      {Who::viewer, "customers", updateOf("customers"), "none", 0},
      {Who::member, "customer_locations", updateOf("customer_locations"), "none", 1},
      {Who::viewer, "customer_locations", deleteOf("customer_locations"), "none", 0},
      {Who::viewer, "customer_locations",
       insertOf(Json{{"customer_id", demo::kPortalCustomerId}, {"name", "Magazyn"}}), "42501", 0},
      {Who::viewer, "devices", updateOf("devices"), "none", 0},
      {Who::viewer, "maintenance_plans", updateOf("maintenance_plans"), "none", 0},
      {Who::viewer, "service_requests", updateOf("service_requests"), "none", 0},
      {Who::viewer, "service_history_entries", updateOf("service_history_entries"), "none", 0},
      // The demo member may view the inventory but not change it; the owner may.
      {Who::owner, "parts", updateOf("parts"), "none", 1},
      {Who::member, "parts", updateOf("parts"), "none", 0},
      {Who::member, "inventory_categories", deleteOf("inventory_categories"), "none", 0},
      // Nobody but the owner grants rights or changes the organization's settings.
      {Who::member, "organization_member_capabilities",
       insertOf(Json{{"service_company_id", demo::kOrganizationId},
                     {"profile_id", demo::kMemberId},
                     {"capability_key", "inventory.manage"}}),
       "42501", 0},
      {Who::owner, "organization_member_capabilities", deleteOf("organization_member_capabilities"), "none",
       1},
      // A member's relationship names its organization through the membership only: changed by its call.
      {Who::member, "organization_member_relationships", relationshipUpdate(), "none", 0},
      {Who::owner, "organization_member_relationships", relationshipUpdate(), "none", 0},
      {Who::member, "service_company_billing_profiles", updateOf("service_company_billing_profiles"), "none",
       0},
      {Who::owner, "service_company_billing_profiles", updateOf("service_company_billing_profiles"), "none",
       1},
      {Who::member, "organization_calendar_settings", updateOf("organization_calendar_settings"), "none", 0},
      {Who::owner, "organization_calendar_settings", updateOf("organization_calendar_settings"), "none", 1},
      {Who::member, "entity_numbering_policies", updateOf("entity_numbering_policies"), "none", 0},
      // The entitlements, the configuration version and the file budget change through their calls only,
      // even for the owner.
      {Who::member, "organization_module_configurations", updateOf("organization_module_configurations"),
       "none", 0},
      {Who::owner, "organization_module_configurations", updateOf("organization_module_configurations"),
       "none", 0},
      {Who::owner, "organization_file_budgets", updateOf("organization_file_budgets"), "none", 0},
      {Who::owner, "organization_configuration_versions", deleteOf("organization_configuration_versions"),
       "none", 0},
      // A logo row names its organization by its id only: written with its upload, never over REST.
      {Who::member, "organization_logos",
       insertOf(Json{{"id", demo::kSecondOrganizationId}, {"asset_id", "x"}, {"version", 9}}), "42501", 0},
      {Who::owner, "organization_logos",
       insertOf(Json{{"id", demo::kOrganizationId}, {"asset_id", "x"}, {"version", 9}}), "42501", 0},
  };
  expectWrites(cases);
}

// For a read, the expected row count is the number of rows the person can see. Rows hidden by the
// rules are left out without an error, so a table closed to someone gives "none" with 0.
Write selectAll() {
  return [](RightsWorld&, QueryBuilder q) { return q.select("*"); };
}

// Whether this inserts or merges depends on the id in the row. A refusal is answered with a code,
// as for an insert, even when the id belongs to an existing row.
Write upsertOf(Json row) {
  return [row](RightsWorld&, QueryBuilder q) { return q.upsert(row).select(); };
}

// The first row of the demo organization in the table, changed by `change`.
Write changeOf(const char* table, Json change) {
  // Both captures are used only when the case runs, after the list of cases has been built, so the
  // change is held by value.
  return [table, change](RightsWorld& w, QueryBuilder q) {
    return q.update(change).eq("id", w.demoRow(table)).select();
  };
}

// The table's first row, whoever it belongs to.
std::string firstIdOf(const FakeBackend& backend, const char* table) {
  // Needs a table with at least one row, since the first element is taken without looking at the
  // size. It reads the stored table and not what the signed-in person can see.
  return textOf(backend.rows(table).at(0), "id");
}

// Unlike changeOf() this asks for no organization, so it also works on the global catalogue. The
// id comes from the stored table, so the write aims at an existing row and 0 rows back means that
// it was refused, not that the filter missed.
Write changeFirst(const char* table, Json change) {
  return [table, change](RightsWorld& w, QueryBuilder q) {
    return q.update(change).eq("id", firstIdOf(*w.backend, table)).select();
  };
}

// Aims at a stored row in the same way as changeFirst(), so 0 rows back means that the row was
// kept.
Write deleteFirst(const char* table) {
  return [table](RightsWorld& w, QueryBuilder q) {
    return q.deleteRows().eq("id", firstIdOf(*w.backend, table)).select();
  };
}

// Another organization's row, taken over by an upsert with merge-duplicates, comes back to nobody and stays
// where it was; only a row of one's own is merged.
TEST(StandInRowRights, AnUpsertNeverTakesAnotherOrganizationsRow) {
  // The refused devices cases come with and without service_company_id. Claiming the row for one's
  // own organization and leaving its organization unsaid must both fail, so the decision has to
  // rest on the stored row and not only on the one sent.
  const std::vector<WriteCase> cases = {
      {Who::member, "devices",
       upsertOf(
           Json{{"id", kOtherDeviceId}, {"service_company_id", demo::kOrganizationId}, {"model", "Moje"}}),
       "42501", 0},
      {Who::member, "devices", upsertOf(Json{{"id", kOtherDeviceId}, {"model", "Moje"}}), "42501", 0},
      {Who::member, "customers",
       upsertOf(
           Json{{"id", kOtherCustomerId}, {"service_company_id", demo::kOrganizationId}, {"name", "Moja"}}),
       "42501", 0},
      {Who::portal, "customers", upsertOf(Json{{"id", kOtherCustomerId}, {"name", "Moja"}}), "42501", 0},
      {Who::stranger, "devices", upsertOf(Json{{"id", kOtherDeviceId}, {"model", "Moje"}}), "42501", 0},
      // Even its owner cannot move a device away from the customer it serves.
      {Who::owner, "devices",
       upsertOf(Json{{"id", kOtherDeviceId}, {"service_company_id", demo::kOrganizationId}}), "42501", 0},
      {Who::member, "devices",
       [](RightsWorld& w, QueryBuilder q) {
         // The counterpart to the refusals: the same kind of upsert on a device of the member's
         // own organization is merged. It needs a lambda of its own because this id has to be
         // looked up in the world, while the other cases use constants.
         return q.upsert(Json{{"id", w.demoRow("devices")}, {"model", "Nowy"}}).select();
       },
       "none", 1},
  };
  expectWrites(cases);
}

// The operator archives a global supplier (the first demo one), optionally archiving its parts first.
Write archiveSupplier(bool archiveItsPartsFirst) {
  // Picks the supplier first, so that the parts archived and the row updated belong to the same
  // one. Called with false it leaves the parts as seeded and is refused with "P0001"; called with
  // true the same update returns 1 row.
  return [archiveItsPartsFirst](RightsWorld& w, QueryBuilder q) {
    const std::string supplier = firstIdOf(*w.backend, "global_inventory_suppliers");
    if (archiveItsPartsFirst) {
      kit::JsonArrayBuilder parts;
      // Copies the parts into a new array, giving an archived_at to those that name the supplier
      // and passing the others on unchanged. The table is replaced only after the loop, so it does
      // not change while it is being read.
      for (const Json& part : w.backend->rows("global_inventory_parts").elements())
        parts.push(
            textOf(part, "supplier_id") == supplier
                ? kit::JsonObjectBuilder(part).set("archived_at", "2026-02-01T00:00:00.000000Z").build()
                : part);
      // Goes straight to the backend, past the access rules. It changes the parts table, while
      // expectWrites() compares the suppliers table, so this preparation does not disturb that
      // comparison.
      w.backend->setTable("global_inventory_parts", std::move(parts).build());
    }
    return q.update(Json{{"archived_at", "2026-02-02T00:00:00.000000Z"}}).eq("id", supplier).select();
  };
}

TEST(StandInRowRights, TheGlobalCatalogueIsKeptByThePlatformOperator) {
  // Names no supplier, so the result of the insert depends only on who sends it.
  const Json part{{"catalog_number", "PAS-1"}, {"name", "Pasek klinowy"}, {"unit", "szt."}};
  // The organization's owner is refused here like any member, and the operator, who belongs to no
  // organization, succeeds: owning an organization gives no right over the shared catalogue. The 6
  // rows expected of the portal user are the seeded suppliers, so adding or removing one there
  // changes this number.
  const std::vector<WriteCase> cases = {
      {Who::member, "global_inventory_parts", insertOf(part), "42501", 0},
      {Who::owner, "global_inventory_parts", insertOf(part), "42501", 0},
      {Who::portal, "global_inventory_parts", insertOf(part), "42501", 0},
      {Who::stranger, "global_inventory_parts", insertOf(part), "42501", 0},
      {Who::operator_, "global_inventory_parts", insertOf(part), "none", 1},
      {Who::member, "global_inventory_parts", changeFirst("global_inventory_parts", Json{{"name", "X"}}),
       "none", 0},
      {Who::operator_, "global_inventory_parts", changeFirst("global_inventory_parts", Json{{"name", "X"}}),
       "none", 1},
      {Who::portal, "global_inventory_parts", deleteFirst("global_inventory_parts"), "none", 0},
      {Who::owner, "global_inventory_suppliers",
       changeFirst("global_inventory_suppliers", Json{{"name", "X"}}), "none", 0},
      {Who::member, "global_inventory_suppliers", deleteFirst("global_inventory_suppliers"), "none", 0},
      {Who::operator_, "global_inventory_suppliers", insertOf(Json{{"name", "Hurtownia Nowa"}}), "none", 1},
      // A supplier an active part still names is renamed but not archived.
      {Who::operator_, "global_inventory_suppliers",
       changeFirst("global_inventory_suppliers", Json{{"name", "X"}}), "none", 1},
      {Who::operator_, "global_inventory_suppliers", archiveSupplier(false), "P0001", 0},
      {Who::operator_, "global_inventory_suppliers", archiveSupplier(true), "none", 1},
      // Offered to everyone signed in (the archived demo supplier too).
      {Who::portal, "global_inventory_suppliers", selectAll(), "none", 6},
      {Who::anonymous, "global_inventory_suppliers", selectAll(), "none", 0},
  };
  expectWrites(cases);
}

// The operator's archive of a supplier that an active part still names is refused in the words the
// catalogue's screen tells apart.
TEST(StandInRowRights, ASupplierWithActivePartsIsNotArchived) {
  RightsWorld world(Who::operator_);
  const std::string supplier = firstIdOf(*world.backend, "global_inventory_suppliers");
  // The call is named a deletion but is checked as an archive: the row must still exist
  // afterwards, with archived_at empty. The future is kept in a variable because the test needs
  // its error object and not only a code.
  auto archive =
      inventory::SupplierRepository(world.client).deleteSupplier(inventory::SupplierId::require(supplier));
  world.loop.runUntilIdle();
  // These two checks are fatal because the next one reads the error, which is there only once the
  // future has finished and failed.
  ASSERT_TRUE(archive.isReady());
  ASSERT_TRUE(archive.hasError());
  EXPECT_EQ(platform_admin::globalCatalogMessageKey(archive.error()), "adminInventoryActivePartsDenial");
  // Reads the stored row instead of asking through the client, so the result does not depend on
  // what the operator is shown.
  EXPECT_TRUE(storedRow(*world.backend, "global_inventory_suppliers", supplier)["archived_at"].isNull());
}

// An organization's owner edits its row but never its status or archive: approving, suspending,
// reactivating, archiving and restoring are the platform operator's.
TEST(StandInRowRights, AnOrganizationsStatusAndArchiveAreTheOperators) {
  const Json archivedAt("2026-02-01T00:00:00.000000Z");
  struct Case {
    const char* name;
    Who who;
    const char* status;  // stored before the write
    // The archived_at stored before the write; null stands for an organization that is not
    // archived.
    Json archived;
    Json change;
    const char* code;
    std::size_t rows;
  };
  // Two refusals meet here. The owner may write the row but not these columns, so the answer is
  // "42501". The member may not write the row at all, so the same change gives "none" with 0 rows.
  // What counts is a changed value, not a mentioned column: an update that sends "suspended" over
  // a stored "suspended" goes through.
  const std::vector<Case> cases = {
      {"an owner lifts a suspension", Who::owner, "suspended", nullptr, Json{{"status", "active"}}, "42501",
       0},
      {"an owner approves a pending organization", Who::owner, "pending_approval", nullptr,
       Json{{"status", "active"}}, "42501", 0},
      {"an owner restores an archived organization", Who::owner, "active", archivedAt,
       Json{{"archived_at", nullptr}}, "42501", 0},
      {"an owner archives it", Who::owner, "active", nullptr, Json{{"archived_at", archivedAt}}, "42501", 0},
      {"an owner renames a suspended one", Who::owner, "suspended", nullptr, Json{{"name", "Nowa nazwa"}},
       "none", 1},
      {"an owner renames it restating its status", Who::owner, "suspended", nullptr,
       Json{{"name", "Nowa nazwa"}, {"status", "suspended"}}, "none", 1},
      {"a member lifts a suspension", Who::member, "suspended", nullptr, Json{{"status", "active"}}, "none",
       0},
      {"the operator reactivates it", Who::operator_, "suspended", nullptr, Json{{"status", "active"}},
       "none", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RightsWorld world(c.who);
    // Puts the organization into the case's starting state directly in the backend. Both columns
    // are set each time, even to null, so the case does not depend on the seeded values.
    updateRows(
        *world.backend, "service_companies",
        [](const Json& r) { return r["id"] == Json(demo::kOrganizationId); },
        [&](Json row) {
          return kit::JsonObjectBuilder(row).set("status", c.status).set("archived_at", c.archived).build();
        });
    const auto [code, rows] = world.run(
        world.client->from("service_companies").update(c.change).eq("id", demo::kOrganizationId).select());
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(rows, c.rows);
    const Json stored = storedRow(*world.backend, "service_companies", demo::kOrganizationId);
    const bool operatorWrote = c.who == Who::operator_;
    // For owner and member both columns must still hold their starting values, also after a
    // permitted rename. For the operator the status must be the one sent, while archived_at is
    // still expected unchanged, so an operator case added here has to change the status and leave
    // the archive alone.
    expectColumns(stored, {{"status", operatorWrote ? c.change["status"] : Json(c.status)},
                           {"archived_at", c.archived}});
  }
}

// The operator's unpublished legal drafts and the modules' distribution are read through the operator's
// calls only: over plain REST nobody, the operator included, sees a row of them.
TEST(StandInRowRights, TheOperatorsDraftsAndDistributionAreReadThroughTheirCallsOnly) {
  std::vector<WriteCase> cases;
  // Five people and two tables make ten cases, each a plain read that must come back empty.
  for (Who who : {Who::owner, Who::member, Who::portal, Who::stranger, Who::operator_}) {
    for (const char* table : {"platform_legal_document_drafts", "platform_module_distribution_targets"})
      cases.push_back({who, table, selectAll(), "none", 0});
  }
  expectWrites(cases);
  // The counterpart to the empty reads: the operator does get an answer through the calls, so the
  // 0 rows above come from the way of asking and not from a missing right. The owner is refused
  // both ways.
  for (Who who : {Who::owner, Who::operator_}) {
    SCOPED_TRACE(nameOf(who));
    RightsWorld world(who);
    // The trailing underscore is needed because operator is a C++ keyword.
    const bool operator_ = who == Who::operator_;
    EXPECT_EQ(world.call("platform_get_legal_document_draft", Json{{"document_key_input", "terms"}}),
              operator_ ? "none" : "42501");
    EXPECT_EQ(world.call("get_platform_module_distribution_targets_for_owner", Json::object()),
              operator_ ? "none" : "42501");
  }
}

TEST(StandInRowRights, AWrittenRowPointsOnlyAtRowsOfItsOrganization) {
  // The member may write the devices row itself, so the answer is "42501" for the value sent and
  // not 0 rows for a row out of reach. A customer id that matches no row is refused like one of
  // the other organization. The last case shows that naming a customer is not refused as such.
  const std::vector<WriteCase> cases = {
      {Who::member, "devices", changeOf("devices", Json{{"customer_id", kOtherCustomerId}}), "42501", 0},
      {Who::member, "devices", changeOf("devices", Json{{"location_id", kOtherLocationId}}), "42501", 0},
      // The owner of both organizations may not mix them either.
      {Who::owner, "devices", changeOf("devices", Json{{"customer_id", kOtherCustomerId}}), "42501", 0},
      {Who::member, "devices",
       insertOf(Json{{"service_company_id", demo::kOrganizationId},
                     {"customer_id", kOtherCustomerId},
                     {"manufacturer", "Bosch"}}),
       "42501", 0},
      {Who::owner, "devices",
       insertOf(Json{{"service_company_id", demo::kOrganizationId},
                     {"customer_id", "c7a1e3f5-2b4d-4f6a-8c0e-00000000dead"},
                     {"manufacturer", "Bosch"}}),
       "42501", 0},
      {Who::member, "service_requests", changeOf("service_requests", Json{{"device_id", kOtherDeviceId}}),
       "42501", 0},
      {Who::member, "maintenance_plans", changeOf("maintenance_plans", Json{{"device_id", kOtherDeviceId}}),
       "42501", 0},
      // Its own customer it may name.
      {Who::member, "devices", changeOf("devices", Json{{"customer_id", demo::kPortalCustomerId}}), "none",
       1},
  };
  expectWrites(cases);
}

// The device calls check the same: the customer is the organization's, the location that customer's, and
// the writes need the rights the application names.
TEST(StandInRowRights, TheDeviceCallsKeepReferencesInTheOrganization) {
  // Serves only to look up ids while the cases are being written down, before their own worlds
  // exist. The ids hold in those worlds too, since each starts from the same seeded data.
  RightsWorld probe(Who::anonymous);
  std::string ownLocation;
  std::string strangerLocation;
  for (const Json& row : probe.backend->rows("customer_locations").elements()) {
    // The empty() test keeps the first match and ignores later ones.
    if (textOf(row, "customer_id") == demo::kPortalCustomerId && ownLocation.empty())
      ownLocation = textOf(row, "id");
    // Leaves out the second organization's customer, whose location was added by the constructor.
    // What remains belongs to another customer, so the case tests a mismatch of customer and not
    // one of organization, which has a case of its own.
    if (textOf(row, "customer_id") != demo::kPortalCustomerId &&
        textOf(row, "customer_id") != kOtherCustomerId && strangerLocation.empty())
      strangerLocation = textOf(row, "id");
  }
  const std::string device = probe.demoRow("devices");
  // Takes Json and not strings, so that a case can pass null for a missing customer or location.
  auto deviceParams = [](const Json& customer, const Json& location) {
    return Json{{"organization_id_input", demo::kOrganizationId},
                {"customer_id_input", customer},
                {"location_id_input", location},
                {"manufacturer_input", "Bosch"},
                {"model_input", "GC7000"},
                {"serial_number_input", "SN-1"},
                {"status_input", "active"}};
  };
  auto updateParams = [&](const Json& customer, const Json& location) {
    // Starts from the parameters of a creation and adds the two that only an update has, so both
    // calls are tested with the same device data.
    return kit::JsonObjectBuilder(deviceParams(customer, location))
        .set("device_id_input", device)
        .set("expected_updated_at_input", "2026-01-15T09:00:00.000Z")
        .build();
  };
  auto archiveParams = Json{{"organization_id_input", demo::kOrganizationId}, {"device_id_input", device}};
  struct Case {
    const char* name;
    Who who;
    const char* rpc;
    Json params;
    const char* code;
  };
  // "22023" stands for a reference that does not fit and "42501" for a missing right. The cases
  // that expect "42501" use references which succeed for someone else, such as null and null in
  // the company device case, so the code can only come from the right. Over plain REST the same
  // foreign customer gives "42501" instead.
  const std::vector<Case> cases = {
      {"another organization's customer", Who::member, "create_device_for_organization",
       deviceParams(kOtherCustomerId, nullptr), "22023"},
      {"another organization's location", Who::member, "create_device_for_organization",
       deviceParams(demo::kPortalCustomerId, kOtherLocationId), "22023"},
      {"another customer's location", Who::member, "create_device_for_organization",
       deviceParams(demo::kPortalCustomerId, strangerLocation), "22023"},
      {"a location without a customer", Who::member, "create_device_for_organization",
       deviceParams(nullptr, ownLocation), "22023"},
      {"an update to another organization's customer", Who::member, "update_device_for_organization",
       updateParams(kOtherCustomerId, nullptr), "22023"},
      {"its own customer and location", Who::member, "create_device_for_organization",
       deviceParams(demo::kPortalCustomerId, ownLocation), "none"},
      {"an update within the organization", Who::member, "update_device_for_organization",
       updateParams(demo::kPortalCustomerId, ownLocation), "none"},
      {"a company device", Who::owner, "create_device_for_organization", deviceParams(nullptr, nullptr),
       "none"},
      {"no devices.manage", Who::viewer, "create_device_for_organization", deviceParams(nullptr, nullptr),
       "42501"},
      {"no devices.manage to update", Who::viewer, "update_device_for_organization",
       updateParams(demo::kPortalCustomerId, ownLocation), "42501"},
      {"no devices.archive", Who::member, "archive_device_for_organization", archiveParams, "42501"},
      {"no devices.archive to restore", Who::member, "restore_device_for_organization", archiveParams,
       "42501"},
      {"the owner archives", Who::owner, "archive_device_for_organization", archiveParams, "none"},
      {"a portal user", Who::portal, "create_device_for_organization", deviceParams(nullptr, nullptr),
       "42501"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RightsWorld world(c.who);
    const std::size_t before = world.backend->rows("devices").size();
    EXPECT_EQ(world.call(c.rpc, c.params), c.code);
    // Compared as a string, because == on two char pointers would compare addresses and not text.
    if (std::string(c.code) != "none") {
      EXPECT_EQ(world.backend->rows("devices").size(), before);
    }
  }
}

TEST(StandInRowRights, TheCardCasesPartiesAndRepairCostsAreReachedThroughTheirCallsOnly) {
  // Even the owner gets the three forms of refusal here: a read without rows, an insert with
  // "42501", and a delete that leaves the table as it was.
  const std::vector<WriteCase> cases = {
      {Who::owner, "customer_card_relations", selectAll(), "none", 0},
      {Who::member, "customer_card_relations", changeFirst("customer_card_relations", Json{{"revision", 99}}),
       "none", 0},
      {Who::owner, "customer_card_records",
       insertOf(Json{{"customer_id", demo::kPortalCustomerId},
                     {"organization_id", demo::kOrganizationId},
                     {"record_kind", "contact"},
                     {"fields", Json::object()}}),
       "42501", 0},
      {Who::owner, "customer_card_history", deleteFirst("customer_card_history"), "none", 0},
      {Who::owner, "customer_card_requests",
       insertOf(Json{{"id", "rq-forged"}, {"caller", demo::kOwnerId}, {"receipt", Json::object()}}), "42501",
       0},
      {Who::owner, "device_repair_costs", selectAll(), "none", 0},
      {Who::member, "device_repair_costs", insertOf(Json{{"id", "e-1"}, {"amount", 1}}), "42501", 0},
      {Who::portal, "customer_cases", selectAll(), "none", 0},
      {Who::owner, "customer_case_documents",
       insertOf(Json{{"organization_id", demo::kOrganizationId},
                     {"case_id", "f1c3e5a7-9b2d-4000-8000-000000000001"},
                     {"object_name", kOtherLogo}}),
       "42501", 0},
      {Who::owner, "party_projections", selectAll(), "none", 0},
      {Who::member, "party_shares", selectAll(), "none", 0},
  };
  expectWrites(cases);
}

// The tables of the newer areas hold revisions, receipts and files that only their calls keep consistent,
// and rights finer than membership (a worker's own documents, a project's assignees): not even the owner
// reads or writes them over plain REST.
TEST(StandInRowRights, TheNewerAreasTablesAreReachedThroughTheirCallsOnly) {
  std::vector<WriteCase> cases;
  // Fourteen tables read by two people make 28 cases; the two writes added after the loop bring
  // the list to 30.
  for (const char* table : {"project_documents", "project_document_versions", "worker_documents",
                            "worker_document_versions", "organization_workers", "workforce_assignments",
                            "workforce_time_entries", "workforce_cost_rates", "rentals", "organization_costs",
                            "finance_documents", "finance_connections", "projects", "project_parts"}) {
    cases.push_back({Who::owner, table, selectAll(), "none", 0});
    cases.push_back({Who::member, table, selectAll(), "none", 0});
  }
  cases.push_back({Who::owner, "project_documents",
                   insertOf(Json{{"organization_id", demo::kOrganizationId}, {"title", "forged"}}), "42501",
                   0});
  // The id comes from the stored table, so this delete aims at a worker who exists although the
  // reads above show the owner none.
  cases.push_back({Who::owner, "organization_workers", deleteFirst("organization_workers"), "none", 0});
  expectWrites(cases);
}

TEST(StandInRowRights, RowsAndCallParametersStayWithinTheirSize) {
  // One byte over the limit, the smallest value that has to be refused. The letter takes a single
  // byte in UTF-8, so the length in characters and the size in bytes agree.
  const std::string large(kValueLimitBytes + 1, 'x');
  // Rounded down, five of these fall at most 4 bytes short of the row limit, and the other columns
  // of the row push it over. No single value is refused by itself, so the answer is "54000" for
  // the row and not "22001" for a value.
  const std::string fifth(kRowLimitBytes / 5, 'y');
  const std::vector<WriteCase> cases = {
      {Who::member, "customers", changeOf("customers", Json{{"name", large}}), "22001", 0},
      {Who::member, "customers",
       insertOf(Json{{"service_company_id", demo::kOrganizationId}, {"name", std::string(2 << 20, 'z')}}),
       "22001", 0},
      {Who::member, "customers",
       insertOf(Json{{"service_company_id", demo::kOrganizationId},
                     {"name", "Duży"},
                     {"a", fifth},
                     {"b", fifth},
                     {"c", fifth},
                     {"d", fifth},
                     {"e", fifth}}),
       "54000", 0},
      {Who::member, "customers",
       insertOf(Json{{"service_company_id", demo::kOrganizationId}, {"name", "Mały"}}), "none", 1},
  };
  expectWrites(cases);
  RightsWorld world(Who::member);
  const std::size_t before = world.backend->rows("service_requests").size();
  // Only the description varies, so the refused and the accepted call differ in nothing but its
  // length.
  auto request = [](const std::string& description) {
    return Json{{"organization_id_input", demo::kOrganizationId},
                {"title_input", "Przegląd"},
                {"description_input", description},
                {"priority_input", "normal"}};
  };
  // A call parameter that is too long gets the same code as a column value that is too long over
  // REST, and no request is stored.
  EXPECT_EQ(world.call("create_service_request_for_organization", request(large)), "22001");
  EXPECT_EQ(world.backend->rows("service_requests").size(), before);
  // Shows that the other parameters are acceptable, so the refusal before it was due to the length
  // alone.
  EXPECT_EQ(world.call("create_service_request_for_organization", request("Roczny przegląd")), "none");
}

// The document functions' file versions (digest, size, state) and their fault mode are written and read
// through those functions only, and their bytes are not in reach of storage reads.
TEST(StandInRowRights, DocumentFileVersionsAreReachedThroughTheirFunctionsOnly) {
  for (Who who : {Who::owner, Who::member, Who::portal}) {
    SCOPED_TRACE(nameOf(who));
    RightsWorld world(who);
    // Stored through the backend helper, whoever is signed in, so a version exists for the reads
    // below to hide. The returned record gives the object name that the download at the end asks
    // for.
    const DocumentFileVersion version = storeDocumentFile(
        *world.backend, "project-documents", std::string(demo::kOrganizationId) + "/project/file", "bytes");
    setDocumentFileFault(*world.backend, DocumentFileFault::none);
    for (const char* table : {kDocumentFileVersions, "document_file_faults"}) {
      SCOPED_TRACE(table);
      const Json before = world.backend->rows(table);
      // The extra parentheses around the pair are needed: the preprocessor does not understand
      // template brackets and would split the macro's arguments at the comma inside them.
      EXPECT_EQ(world.run(world.client->from(table).select("*")),
                (std::pair<std::string, std::size_t>("none", 0)));
      // Sent without select(), so 0 rows back says little about what was written. The comparison
      // with the copy taken before is what shows that the table was left alone.
      EXPECT_EQ(
          world.run(
              world.client->from(table).update(Json{{"sha256", kit::sha256Hex("forged")}}).neq("id", "")),
          (std::pair<std::string, std::size_t>("none", 0)));
      EXPECT_EQ(world.backend->rows(table), before);
    }
    auto read = world.client->download("project-documents", version.objectName);
    world.loop.runUntilIdle();
    // The object was stored above, so this error is a refusal and not the result of a missing
    // file.
    EXPECT_TRUE(read.hasError());
  }
}

// The project parts' rows (parts, versions, replies, retained results, reports) and their retained files are
// reached through the part calls and functions only, whatever right the caller holds.
TEST(StandInRowRights, ProjectPartRowsAndFilesAreReachedThroughTheirCallsOnly) {
  for (Who who : {Who::owner, Who::member, Who::portal}) {
    SCOPED_TRACE(nameOf(who));
    RightsWorld world(who);
    for (const char* table : {"project_parts", "project_part_versions", "project_part_commands",
                              "project_part_retained_results", "project_part_cad_reports"}) {
      SCOPED_TRACE(table);
      const Json before = world.backend->rows(table);
      // The answer has the same shape for the owner, the member and the portal user: an empty
      // result without an error code.
      EXPECT_EQ(world.run(world.client->from(table).select("*")),
                (std::pair<std::string, std::size_t>("none", 0)));
      EXPECT_EQ(world.run(world.client->from(table).update(Json{{"revision", 99}}).neq("id", "")),
                (std::pair<std::string, std::size_t>("none", 0)));
      EXPECT_EQ(world.backend->rows(table), before);
    }
    const auto& objects = world.backend->objects();
    // The keys start with the bucket, then a slash and the path. Asking rfind() for a match at
    // position 0 only is a test for a prefix.
    const auto retained = std::find_if(objects.begin(), objects.end(), [](const auto& object) {
      return object.first.rfind("project-part-results/", 0) == 0;
    });
    // Fatal, because the next lines use the object that was found. It also guards the meaning of
    // the test: without a retained file the failed download would prove nothing.
    ASSERT_NE(retained, objects.end());
    // "project-part-results/" is 21 characters long, slash included. Cutting it off leaves the
    // path inside the bucket, which download() takes as a separate argument.
    auto read = world.client->download("project-part-results", retained->first.substr(21));
    world.loop.runUntilIdle();
    EXPECT_TRUE(read.hasError());
  }
}

// Files are read with the rights of the calls that own them (a logo by its organization's people, a case's
// document by its staff and its own customer) and written only through those calls; a file the caller may
// not read is not found.
TEST(StandInRowRights, StorageFollowsTheCallsThatOwnItsFiles) {
  // These paths start with the bucket, as storage() expects them. The logo itself is put into each
  // case's world further down.
  const std::string ownLogo = std::string(kOrganizationLogoBucket) + "/" + demo::kOrganizationId + "/logo-1";
  const std::string otherLogo = std::string(kOrganizationLogoBucket) + "/" + kOtherLogo;
  const std::string portalCase = std::string(kCaseDocumentBucket) + "/" + demo::kOrganizationId +
                                 "/f1c3e5a7-9b2d-4000-8000-000000000001/plan";
  const std::string otherCase = std::string(kCaseDocumentBucket) + "/" + demo::kOrganizationId +
                                "/f1c3e5a7-9b2d-4000-8000-000000000004/note";
  const std::string unknownBucket = std::string("documents/") + demo::kOrganizationId + "/a.txt";
  struct Case {
    const char* name;
    Who who;
    const char* method;
    // What follows "/object/" in the address: the bucket and path, with "authenticated/" in front
    // for the older form.
    std::string path;
    const char* upsert;
    int status;
  };
  // A signed-in person who may not read a file gets 404, as if it did not exist, while a request
  // with nobody signed in gets 403. Refused writes give 403 too, also for the owner and also for a
  // name not yet taken, so neither rank nor a free name opens the way past the calls.
  const std::vector<Case> cases = {
      {"the owner reads the logo", Who::owner, "GET", ownLogo, nullptr, 200},
      {"a member reads it", Who::member, "GET", ownLogo, nullptr, 200},
      {"its portal customer reads it", Who::portal, "GET", ownLogo, nullptr, 200},
      {"the older download form", Who::member, "GET", "authenticated/" + ownLogo, nullptr, 200},
      {"another organization's logo", Who::member, "GET", otherLogo, nullptr, 404},
      {"the owner of both reads it", Who::owner, "GET", otherLogo, nullptr, 200},
      {"the operator is no member", Who::operator_, "GET", ownLogo, nullptr, 404},
      {"a stranger", Who::stranger, "GET", ownLogo, nullptr, 404},
      {"nobody signed in", Who::anonymous, "GET", ownLogo, nullptr, 403},
      {"a member replaces the logo", Who::member, "POST", ownLogo, "true", 403},
      {"a portal user replaces it", Who::portal, "PUT", ownLogo, nullptr, 403},
      {"a member writes into another folder", Who::member, "POST", otherLogo + "-2", nullptr, 403},
      {"the owner uploads past the logo call", Who::owner, "POST", ownLogo + "-2", nullptr, 403},
      {"staff read a case document", Who::member, "GET", portalCase, nullptr, 200},
      {"the case's customer reads it", Who::portal, "GET", portalCase, nullptr, 200},
      {"another customer's case", Who::portal, "GET", otherCase, nullptr, 404},
      {"a stranger reads a case document", Who::stranger, "GET", portalCase, nullptr, 404},
      {"staff replace a case document", Who::member, "PUT", portalCase, nullptr, 403},
      {"the customer adds one past the call", Who::portal, "POST", portalCase + "-2", nullptr, 403},
      {"a bucket no call owns", Who::owner, "GET", unknownBucket, nullptr, 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RightsWorld world(c.who);
    // Placed directly in the backend, past the access rules, so the files exist whoever the case
    // signs in. A 404 for one of them is then a refusal and not a missing file.
    world.backend->putObject(kOrganizationLogoBucket, std::string(demo::kOrganizationId) + "/logo-1",
                             "OUR-LOGO");
    world.backend->putObject(
        kCaseDocumentBucket,
        std::string(demo::kOrganizationId) + "/f1c3e5a7-9b2d-4000-8000-000000000004/note", "NOTE");
    // No call owns this bucket, yet the file in it is real, so the owner's 404 comes from the rule
    // and not from an empty bucket.
    world.backend->putObject("documents", std::string(demo::kOrganizationId) + "/a.txt", "DOC");
    // A copy and not a reference, because the comparison below needs the contents as they were
    // before the request.
    const std::map<std::string, std::string> before = world.backend->objects();
    const auto [status, body] = world.storage(c.method, c.path, "FORGED", c.upsert);
    EXPECT_EQ(status, c.status);
    if (status == 200) {
      // The keys hold the bucket and path without the older form's prefix. "authenticated/" has 14
      // characters, so the path from position 14 is the key. With at() a key that is missing
      // throws instead of yielding an empty text.
      EXPECT_EQ(body, before.at(c.path.rfind("authenticated/", 0) == 0 ? c.path.substr(14) : c.path));
    }
    if (std::string(c.method) != "GET") {
      // Compares names and contents of the stored files together, so a new file such as "logo-1-2"
      // is caught as well as "FORGED" written over an existing one.
      EXPECT_EQ(world.backend->objects(), before);
    }
  }
}

}  // namespace
}  // namespace talvaris::localbackend
