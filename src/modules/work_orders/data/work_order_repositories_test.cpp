// Work orders, reports and part usages on the wire: the readers' defaults, the written records, confirmed
// updates, whole quantities and the fault matrix.
#include <gtest/gtest.h>

#include <limits>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/testing/json_edit.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/kernel_argument_error.h"
#include "src/core/read_failure.h"
#include "src/modules/work_orders/data/work_order_part_usage_repository.h"
#include "src/modules/work_orders/data/work_order_report_repository.h"
#include "src/modules/work_orders/data/work_order_repository.h"
#include "src/modules/work_orders/data/work_order_rows.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"

namespace talvaris::work_orders {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;

// Checks the three work-order repositories against a fake backend, from the rows they read to the
// requests they send. The row builders give one well-formed row per table, and the tests replace
// or drop single columns to reach a default or a refusal. WorkOrdersFixture loads the tables and
// the RPC reply anew for each test, and run settles a call and expects it to succeed. The last two
// tests put the calls through a shared matrix of store faults, where the part-usage RPC differs by
// turning refusals into a ReadFailure.
Json workOrderRow(const std::string& id, const std::string& customer, const std::string& created) {
  return Json{{"id", id},
              {"service_request_id", "sr-1"},
              {"source", "maintenance_plan"},
              {"maintenance_plan_id", "p-1"},
              {"customer_id", customer},
              {"device_id", "d-1"},
              {"title", "Przegląd"},
              {"description", "Roczny"},
              {"priority", "high"},
              {"status", "waiting_for_parts"},
              {"planned_start", "2026-03-01T08:00:00+00:00"},
              {"planned_end", nullptr},
              {"started_at", nullptr},
              {"finished_at", nullptr},
              {"labor_minutes", 90},
              {"notes", nullptr},
              {"created_at", created},
              {"updated_at", "2026-01-02T00:00:00.000000Z"}};  // as the update trigger writes it
}

// The null additional_cost is deliberate: reading it gives a zero amount, while the null
// recommendations stay null when a report is written back.
Json reportRow(const std::string& id, const std::string& order, const std::string& created) {
  return Json{{"id", id},
              {"work_order_id", order},
              {"summary", "OK"},
              {"actions_performed", "Filtr"},
              {"recommendations", nullptr},
              {"labor_minutes", 45},
              {"labor_cost", 120},
              {"manual_material_cost", 10.5},
              {"additional_cost", nullptr},
              {"created_at", created}};
}

// The quantity is passed as Json, not as an int, so a test can send 2, 3.0 or 2.9 and see which
// count as whole.
Json usageRow(const std::string& id, Json quantity) {
  return Json{{"id", id},
              {"work_order_id", "w-1"},
              {"part_id", "part-1"},
              {"part_name", "Filtr"},
              {"quantity", quantity},
              {"unit_cost", 12},
              {"notes", nullptr},
              {"created_at", "2026-01-01T00:00:00Z"}};
}

struct WorkOrdersFixture : ::testing::Test {
  // Declared before the repositories, because members are initialized in order and each of them
  // takes world.client.
  talvaris::testing::StoreTestWorld world;
  WorkOrderRepository orders{world.client};
  WorkOrderReportRepository reports{world.client};
  WorkOrderPartUsageRepository usages{world.client};
  // The tests assign other rows here. 3.0 is a whole number written as a fraction and must read as
  // 3.
  kit::Json usageReply = Json::array({usageRow("u-1", 2), usageRow("u-2", 3.0)});
  // The parameters of the latest usage call, kept so a test can tell null, an empty list and a
  // list of ids apart.
  kit::Json lastUsageParams;

  void SetUp() override {
    // The older order is stored first, so a result that begins with w-2 shows that sorting took
    // place.
    world.fake->setTable("work_orders", Json::array({workOrderRow("w-1", "c-1", "2025-01-01T00:00:00Z"),
                                                     workOrderRow("w-2", "c-1", "2026-01-01T00:00:00Z")}));
    world.fake->setTable("work_order_reports",
                         Json::array({reportRow("r-1", "w-1", "2025-01-01T00:00:00Z"),
                                      reportRow("r-2", "w-1", "2026-01-01T00:00:00Z")}));
    // Captures this and reads usageReply at call time, so assigning the member is enough to change
    // the next answer.
    world.fake->onRpc("get_work_order_part_usages_for_organization", [this](const Json& params, const auto&) {
      lastUsageParams = params;
      return usageReply;
    });
  }

  template <class T>
  T run(kit::Future<T> future) {
    world.settle(future);
    // The failure text is compared first, so a failed call shows its reason in the test output.
    EXPECT_EQ(talvaris::testing::failureText(future), "");
    return future.value();
  }
  void runVoid(kit::Future<void> future) {
    world.settle(future);
    EXPECT_EQ(talvaris::testing::failureText(future), "");
  }
};

TEST_F(WorkOrdersFixture, ReadsWorkOrdersWithTheirDefaults) {
  EXPECT_TRUE(run(orders.getForCustomers({})).empty());
  // Checked before any other call: an empty customer list must answer without a request.
  EXPECT_TRUE(world.fake->calls().empty());
  const auto found = run(orders.getForCustomers({CustomerId::require("c-1"), CustomerId::require("c-1")}));
  ASSERT_EQ(found.size(), 2u);
  // w-2 was created in 2026 and w-1 in 2025, and the order is newest first.
  EXPECT_EQ(found[0].id, "w-2");
  EXPECT_EQ(found[0].source, WorkOrderSource::maintenancePlan);
  EXPECT_EQ(found[0].priority, WorkOrderPriority::high);
  EXPECT_EQ(found[0].status, WorkOrderStatus::waitingForParts);
  EXPECT_TRUE(found[0].laborTime == std::chrono::minutes(90));
  // %28 and %29 are the encoded parentheses of in.(c-1). The customer was given twice and appears
  // once.
  EXPECT_NE(world.fake->calls()[0].url.find("customer_id=in.%28c-1%29&order=created_at.desc.nullslast"),
            std::string::npos);
  struct Case {
    const char* name;
    const char* column;
    Json value;
    std::function<bool(const WorkOrder&)> check;
  };
  // Values the reader does not know fall back instead of failing: an empty source counts as a
  // service request, "urgent" as normal and "on_hold" as planned.
  const std::vector<Case> cases = {
      {"service_request source", "source", "service_request",
       [](const WorkOrder& w) { return w.source == WorkOrderSource::serviceRequest; }},
      {"empty source", "source", "",
       [](const WorkOrder& w) { return w.source == WorkOrderSource::serviceRequest; }},
      {"unknown priority", "priority", "urgent",
       [](const WorkOrder& w) { return w.priority == WorkOrderPriority::normal; }},
      {"unknown status", "status", "on_hold",
       [](const WorkOrder& w) { return w.status == WorkOrderStatus::planned; }},
      {"no labour", "labor_minutes", nullptr, [](const WorkOrder& w) { return !w.laborTime.has_value(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json row = workOrderRow("w-9", "c-9", "2026-01-01T00:00:00Z");
    // One column is changed per case, so the rest of the row cannot be the cause of a different
    // result.
    row = kit::testing::jsonWith(row, {std::string_view(c.column)}, c.value);
    world.fake->setTable("work_orders", Json::array({row}));
    // getById answers an optional, and the row just stored has the id asked for, so it can be
    // dereferenced.
    EXPECT_TRUE(c.check(*run(orders.getById(WorkOrderId::require("w-9")))));
  }
}

// The row's ids become typed ids where the row is read: padded ones are trimmed, a blank one refuses the row.
TEST(WorkOrderRowsTest, IdColumnsAreCheckedWhereTheRowIsRead) {
  struct Case {
    const char* name;
    const char* column;
    Json value;
    // The full message, including the row's position, which the caller passes in as
    // "work_orders[0]".
    std::string refusal;  // empty: read
  };
  const std::vector<Case> cases = {
      {"padded order id", "id", " w-1 ", ""},
      {"blank order id", "id", "  ", "work_orders[0]: id must not be blank"},
      {"blank customer", "customer_id", "", "work_orders[0]: customer_id must not be blank"},
      {"blank device", "device_id", "\t", "work_orders[0]: device_id must not be blank"},
      {"blank request", "service_request_id", " ", "work_orders[0]: service_request_id must not be blank"},
      {"no request", "service_request_id", nullptr, ""},
      {"blank plan", "maintenance_plan_id", " ", "work_orders[0]: maintenance_plan_id must not be blank"},
      {"padded plan", "maintenance_plan_id", " plan-1\t", ""},
      {"no plan", "maintenance_plan_id", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json row = kit::testing::jsonWith(workOrderRow("w-1", "c-1", "2026-01-01T00:00:00Z"),
                                            {std::string_view(c.column)}, c.value);
    try {
      const WorkOrder order = workOrderFromRow(row, "work_orders[0]");
      // Reached only when the row was read, so a case that expects a refusal fails here instead of
      // passing unnoticed.
      EXPECT_EQ(c.refusal, "");
      EXPECT_EQ(order.id, WorkOrderId::require("w-1"));
      // Only the padded plan gets this far with a string value: the blank one throws and the
      // missing one is null.
      if (c.value.isString() && std::string_view(c.column) == "maintenance_plan_id")
        EXPECT_EQ(order.maintenancePlanId, MaintenancePlanId::require("plan-1"));
    } catch (const kit::FormatError& e) {
      // The cases that should read have an empty refusal, so an unexpected error fails this
      // comparison too.
      EXPECT_EQ(std::string(e.what()), c.refusal);
    }
  }
}

TEST(WorkOrderRowsTest, LabourMinutesADurationCannotHoldAreRefused) {
  constexpr std::int64_t kMost = 153722867280;  // the whole minutes of int64 microseconds
  struct Case {
    std::int64_t minutes;
    bool accepted;
  };
  // kMost minutes are 9223372036800000000 microseconds, 54775807 below the int64 maximum. That is
  // less than the 60000000 of one more minute, so kMost + 1 no longer fits. The same holds on the
  // negative side, and the int64 extremes catch a check that itself overflows.
  const std::vector<Case> cases = {{90, true},
                                   {kMost, true},
                                   {-kMost, true},
                                   {kMost + 1, false},
                                   {-kMost - 1, false},
                                   {std::numeric_limits<std::int64_t>::max(), false},
                                   {std::numeric_limits<std::int64_t>::min(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    const Json row = kit::testing::jsonWith(workOrderRow("w-1", "c-1", "2026-01-01T00:00:00Z"),
                                            {"labor_minutes"}, Json(c.minutes));
    if (c.accepted) {
      EXPECT_TRUE(workOrderFromRow(row, "work_orders[0]").laborTime == std::chrono::minutes(c.minutes));
    } else {
      // The cast to void marks the result as deliberately unused, since the call is made just for
      // its exception.
      EXPECT_THROW(static_cast<void>(workOrderFromRow(row, "work_orders[0]")), kit::FormatError);
    }
  }
}

TEST_F(WorkOrdersFixture, UpdateWritesTheRecordInUtcWithWholeMinutes) {
  // Fixes the local zone, so the expected UTC text does not depend on the machine that runs the
  // test.
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  WorkOrder order = *run(orders.getById(WorkOrderId::require("w-1")));
  // Warsaw is one hour ahead of UTC on 1 March, so 09:30 local is written as 08:30Z.
  order.plannedStart = kit::DateTime::local(2026, 3, 1, 9, 30);
  order.plannedEnd.reset();
  // The 59 seconds are dropped, not rounded: 90 minutes and 59 seconds are written as 90.
  order.laborTime = std::chrono::minutes(90) + std::chrono::seconds(59);
  order.status = WorkOrderStatus::inProgress;
  // The second argument is the version the edit was based on. It becomes a filter of the request,
  // not a column of the record.
  runVoid(orders.updateWorkOrder(order, order.updatedAt));
  const auto patches = world.fake->callsTo("PATCH", "/rest/v1/work_orders");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_NE(patches[0].url.find("id=eq.w-1"), std::string::npos);
  // %3A is an encoded colon. The six decimals must survive the round trip, because the filter
  // compares for equality with the stored time.
  EXPECT_NE(patches[0].url.find("updated_at=eq.2026-01-02T00%3A00%3A00.000000Z"), std::string::npos)
      << patches[0].url;
  // Asks the server to send the changed rows back, which is how the repository learns that a row
  // matched.
  EXPECT_EQ(patches[0].headers.get("Prefer"), "return=representation");
  // The whole body is compared, so a column sent by mistake would show. The id and both timestamps
  // are not part of the record, and cleared fields go out as null.
  EXPECT_EQ(Json::parse(patches[0].body), (Json{{"source", "maintenance_plan"},
                                                {"service_request_id", "sr-1"},
                                                {"maintenance_plan_id", "p-1"},
                                                {"customer_id", "c-1"},
                                                {"device_id", "d-1"},
                                                {"title", "Przegląd"},
                                                {"description", "Roczny"},
                                                {"priority", "high"},
                                                {"status", "in_progress"},
                                                {"planned_start", "2026-03-01T08:30:00.000000Z"},
                                                {"planned_end", nullptr},
                                                {"started_at", nullptr},
                                                {"finished_at", nullptr},
                                                {"labor_minutes", 90},
                                                {"notes", nullptr}}));
}

TEST_F(WorkOrdersFixture, UpdatesNeedTheChangedRowBack) {
  runVoid(orders.updateStatus(WorkOrderStatus::waitingForCustomer, WorkOrderId::require("w-2")));
  // Index 1 is w-2 as SetUp stored it; the table keeps its own order, unlike the sorted reads.
  EXPECT_EQ(world.fake->rows("work_orders")[1]["status"], "waiting_for_customer");
  const auto patches = world.fake->callsTo("PATCH", "/rest/v1/work_orders");
  // A status change sends one column, so it cannot overwrite other fields with older values.
  EXPECT_EQ(Json::parse(patches.back().body), (Json{{"status", "waiting_for_customer"}}));
  // No row has this id, so the update matches nothing and no row comes back. That must be a
  // failure, not a silent success.
  auto missing = orders.updateStatus(WorkOrderStatus::completed, WorkOrderId::require("w-404"));
  world.settle(missing);
  EXPECT_EQ(talvaris::testing::failureText(missing), "Work order update not confirmed");
  // A real order is read first and then renamed, so the missing row is the one reason left for the
  // update to fail.
  WorkOrder gone = *run(orders.getById(WorkOrderId::require("w-1")));
  gone.id = WorkOrderId::require("w-404");
  auto update = orders.updateWorkOrder(gone, gone.updatedAt);
  world.settle(update);
  EXPECT_EQ(talvaris::testing::failureText(update), "Work order update not confirmed");
}

TEST_F(WorkOrdersFixture, AnEditOfAnOlderVersionWritesNothing) {
  const WorkOrder read = *run(orders.getById(WorkOrderId::require("w-1")));
  WorkOrder edited = read;
  edited.title = "Nowy tytuł";
  // Someone else changed the row since it was read.
  world.fake->setTable("work_orders",
                       Json::array({kit::testing::jsonWith(workOrderRow("w-1", "c-1", "2026-01-01T00:00:00Z"),
                                                           {"updated_at"}, "2026-01-03T00:00:00.000000Z")}));
  auto stale = orders.updateWorkOrder(edited, read.updatedAt);
  world.settle(stale);
  EXPECT_EQ(talvaris::testing::failureText(stale), "Work order update not confirmed");
  // The stale filter matched no row, so the stored title is unchanged.
  EXPECT_EQ(world.fake->rows("work_orders")[0]["title"], "Przegląd");
  const WorkOrder fresh = *run(orders.getById(WorkOrderId::require("w-1")));
  // The same edit passes once it is given the fresh version: the explicit argument decides, not
  // the updatedAt inside the edited order.
  runVoid(orders.updateWorkOrder(edited, fresh.updatedAt));
  EXPECT_EQ(world.fake->rows("work_orders")[0]["title"], "Nowy tytuł");
}

TEST_F(WorkOrdersFixture, ReportsReadDefaultsAndAddTheirRecord) {
  // No ids give an empty list, whereas the same id given twice further down still gives two
  // reports, not four.
  EXPECT_TRUE(run(reports.getForWorkOrders({})).empty());
  const auto found = run(reports.getForWorkOrder(WorkOrderId::require("w-1")));
  ASSERT_EQ(found.size(), 2u);
  // r-2 is stored second but is the newer one, so it comes first.
  EXPECT_EQ(found[0].id, WorkOrderReportId::require("r-2"));
  EXPECT_EQ(found[0].laborCost, kit::Decimal(120));
  EXPECT_EQ(found[0].additionalCost, kit::Decimal());
  EXPECT_EQ(run(reports.getForWorkOrders({WorkOrderId::require("w-1"), WorkOrderId::require("w-1")})).size(),
            2u);
  Json bare = reportRow("r-3", "w-2", "2026-02-01T00:00:00Z");
  // The keys are removed, not set to null, to show that an absent column gets its default as well.
  bare = kit::testing::jsonWithout(bare, {"labor_minutes"});
  bare = kit::testing::jsonWithout(bare, {"labor_cost"});
  // Replaces both earlier reports, so the read for w-2 finds exactly this one.
  world.fake->setTable("work_order_reports", Json::array({bare}));
  const WorkOrderReport read = run(reports.getForWorkOrder(WorkOrderId::require("w-2"))).at(0);
  EXPECT_EQ(read.laborMinutes, 0);
  EXPECT_EQ(read.laborCost, kit::Decimal());
  // Writing back what was just read shows how the defaults look on the wire: the absent minutes as
  // 0 and the absent costs as 0.0.
  runVoid(reports.addReport(read));
  const auto posts = world.fake->callsTo("POST", "/rest/v1/work_order_reports");
  ASSERT_EQ(posts.size(), 1u);
  // The id and the creation time of the report are not sent with the insert.
  EXPECT_EQ(Json::parse(posts[0].body), (Json{{"work_order_id", "w-2"},
                                              {"summary", "OK"},
                                              {"actions_performed", "Filtr"},
                                              {"recommendations", nullptr},
                                              {"labor_minutes", 0},
                                              {"labor_cost", 0.0},
                                              {"manual_material_cost", 10.5},
                                              {"additional_cost", 0.0}}));

  // A report's ids are typed where its row is read: a padded one is trimmed, a blank one refuses the row.
  EXPECT_EQ(workOrderReportFromRow(reportRow(" r-4\t", "w-2", "2026-02-01T00:00:00Z"), "reports[0]").id,
            WorkOrderReportId::require("r-4"));
  // Both an empty text and one of spaces count as blank.
  for (const char* blank : {"", "  "}) {
    SCOPED_TRACE(blank);
    EXPECT_THROW(
        {
          try {
            workOrderReportFromRow(reportRow(blank, "w-2", "2026-02-01T00:00:00Z"), "reports[0]");
          } catch (const kit::FormatError& e) {
            // The text is checked inside the block and the error thrown again, because
            // EXPECT_THROW checks the type but not the message.
            EXPECT_EQ(std::string(e.what()), "reports[0]: id must not be blank");
            throw;
          }
        },
        kit::FormatError);
  }
}

TEST_F(WorkOrdersFixture, PartUsagesSendTheIdsAndRefuseFractionsAndOverflowingCosts) {
  const auto found = run(usages.getForWorkOrdersForOrganization(
      OrganizationId::require(" org-1 "),
      {WorkOrderId::require("w-1"), WorkOrderId::require("w-2"), WorkOrderId::require("w-1")}));
  ASSERT_EQ(found.size(), 2u);
  // Sent as 3.0 and read as the whole number 3.
  EXPECT_EQ(found[1].quantity, 3);
  EXPECT_EQ(found[0].unitCost, kit::Decimal(12));
  // The spaces around org-1 are gone, and the second w-1 is dropped with the order of first
  // appearance kept.
  EXPECT_EQ(lastUsageParams,
            (Json{{"organization_id_input", "org-1"}, {"work_order_ids_input", {"w-1", "w-2"}}}));
  run(usages.getForWorkOrdersForOrganization(OrganizationId::require("org-1"), {}));
  // An empty choice must stay an empty list; null, as in the next call, would ask for the whole
  // organization.
  EXPECT_EQ(lastUsageParams["work_order_ids_input"], Json::array());
  run(usages.getForOrganization(OrganizationId::require("org-1")));
  EXPECT_EQ(lastUsageParams["work_order_ids_input"], Json(nullptr));
  EXPECT_EQ(world.fake->calls().back().headers.get("Content-Profile"), "public");

  struct Case {
    const char* name;
    Json rows;
    std::string error;
  };
  // Without its cost a usage is refused, unlike a report, whose missing costs read as zero.
  Json noCost = usageRow("u-9", 1);
  noCost = kit::testing::jsonWithout(noCost, {"unit_cost"});
  // Builds a usage with a chosen order, quantity and unit cost, which is what the overflow cases
  // vary.
  auto costly = [](const std::string& id, const std::string& order, Json quantity, double unitCost) {
    Json row = kit::testing::jsonWith(usageRow(id, std::move(quantity)), {"unit_cost"}, Json(unitCost));
    return kit::testing::jsonWith(row, {"work_order_id"}, Json(order));
  };
  const std::string outOfRange = "get_work_order_part_usages_for_organization: costs out of range";
  // The last three cases overflow in different ways. 3 times 9e37 is 2.7e38, already 39 digits on
  // one line. Two lines of 9e37 fit alone but sum to 1.8e38. The opposite lines would cancel to
  // zero, yet the first total, 1.8e38, fails before the second is added.
  const std::vector<Case> cases = {
      {"fractional quantity", Json::array({usageRow("u-9", 2.9)}),
       "get_work_order_part_usages_for_organization[0]: quantity must be a whole number, got 2.9"},
      {"no unit cost", Json::array({noCost}),
       "get_work_order_part_usages_for_organization[0]: unit_cost is required"},
      {"blank work order",
       Json::array({kit::testing::jsonWith(usageRow("u-9", 1), {"work_order_id"}, Json(" "))}),
       "get_work_order_part_usages_for_organization[0]: work_order_id must not be blank"},
      {"blank part", Json::array({kit::testing::jsonWith(usageRow("u-9", 1), {"part_id"}, Json("\t"))}),
       "get_work_order_part_usages_for_organization[0]: part_id must not be blank"},
      {"blank usage", Json::array({usageRow(" ", 1)}),
       "get_work_order_part_usages_for_organization[0]: id must not be blank"},
      {"a cost of more digits than can be read exactly",
       Json::array({costly("u-1", "w-1", 1, 1234567890.1234567)}),
       "get_work_order_part_usages_for_organization[0]: unit_cost has more digits than can be read exactly"},
      // Each amount exact, but a line total or a work order's sum is past kit::Decimal's 38 digits.
      {"line total", Json::array({costly("u-1", "w-1", 3, 9e37)}), outOfRange},
      {"work order's sum", Json::array({costly("u-1", "w-1", 1, 9e37), costly("u-2", "w-1", 1, 9e37)}),
       outOfRange},
      {"opposite lines", Json::array({costly("u-1", "w-1", 2, 9e37), costly("u-2", "w-1", -2, 9e37)}),
       outOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    usageReply = c.rows;
    // Not called through run, since that helper expects success and these calls must fail.
    auto future = usages.getForOrganization(OrganizationId::require("org-1"));
    world.settle(future);
    EXPECT_EQ(talvaris::testing::failureText(future), c.error);
  }
  // Large costs of different work orders are kept.
  usageReply = Json::array({costly("u-1", "w-1", 1, 9e37), costly("u-2", "w-2", 1, 9e37)});
  // Each order has its own sum of 9e37, which fits; a single sum over the reply would not.
  EXPECT_EQ(run(usages.getForOrganization(OrganizationId::require("org-1"))).size(), 2u);
}

TEST_F(WorkOrdersFixture, CallsRunTheFaultMatrix) {
  // The outcomes shared by the calls that do not translate backend errors. The usage RPC starts
  // from the same table and replaces some entries.
  const auto passThrough = talvaris::testing::passThroughFaults(FaultOutcome::succeeds());
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/work_orders",
       .foreignReply = Json::array({workOrderRow("w-x", "c-of-org-2", "2026-01-01T00:00:00Z")}),
       .call =
           [&] { return talvaris::testing::discard(orders.getForCustomers({CustomerId::require("c-1")})); }},
      passThrough);
  // An update needs its row back, so the reply here is the row of w-1 itself.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "PATCH",
       .path = "/rest/v1/work_orders",
       .foreignReply = workOrderRow("w-1", "c-1", "2026-01-01T00:00:00Z"),
       .call = [&] { return orders.updateStatus(WorkOrderStatus::completed, WorkOrderId::require("w-1")); }},
      passThrough);
  // Read before the faults begin, so the matrix tests the update alone and not the read that
  // precedes it.
  const WorkOrder stored = *run(orders.getById(WorkOrderId::require("w-1")));
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "PATCH",
       .path = "/rest/v1/work_orders",
       .foreignReply = workOrderRow("w-1", "c-1", "2026-01-01T00:00:00Z"),
       .call = [&] { return orders.updateWorkOrder(stored, stored.updatedAt); }},
      passThrough);
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/work_order_reports",
       .foreignReply = Json::array({reportRow("r-x", "w-x", "2026-01-01T00:00:00Z")}),
       .call =
           [&] { return talvaris::testing::discard(reports.getForWorkOrder(WorkOrderId::require("w-1"))); }},
      passThrough);
  // Ties the failure code to a text a person can read: a renamed code without its text would fail
  // here.
  EXPECT_EQ(WorkOrdersTexts("pl").text("partUsageUnreadable"),
            "Nie udało się pobrać zużycia części. Spróbuj ponownie.");
  // A read that the backend refuses surfaces as this one code, whatever the backend's own reason
  // was.
  const auto refused = talvaris::testing::failsWithCode<ReadFailure>("partUsageUnreadable");
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_work_order_part_usages_for_organization",
       .foreignReply = Json::array({usageRow("u-x", 1)}),
       .call =
           [&] {
             // The rows are of no interest here; the matrix looks at whether the call succeeds or
             // how it fails.
             return talvaris::testing::discard(usages.getForOrganization(OrganizationId::require("org-1")));
           }},
      talvaris::testing::withOutcomes(passThrough,
                                      {{talvaris::testing::StoreFault::serverError, refused},
                                       {talvaris::testing::StoreFault::insufficientPrivilege, refused},
                                       {talvaris::testing::StoreFault::jwtExpired, refused},
                                       {talvaris::testing::StoreFault::serializationFailure, refused},
                                       {talvaris::testing::StoreFault::invalidParameter, refused}}));
}

// The work-order reads and the report insert the tables above leave out. Work-order and report rows name
// no organization: the callers match their customers.
TEST_F(WorkOrdersFixture, TheRemainingCallsRunTheFaultMatrix) {
  const auto passThrough = talvaris::testing::passThroughFaults(FaultOutcome::succeeds());
  const auto refused = talvaris::testing::failsWithCode<ReadFailure>("partUsageUnreadable");
  // The remaining fields keep their defaults, since this report is sent but never compared.
  WorkOrderReport report{.workOrderId = WorkOrderId::require("w-1")};
  report.summary = "Gotowe";
  report.actionsPerformed = "Filtr";
  // Several calls are given at once, each paired with its own outcomes, and the names tell them
  // apart.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "one work order",
         .method = "GET",
         .path = "/rest/v1/work_orders",
         .foreignReply = Json::array({workOrderRow("w-x", "c-of-org-2", "2026-01-01T00:00:00Z")}),
         .call = [&] { return talvaris::testing::discard(orders.getById(WorkOrderId::require("w-1"))); }},
        passThrough},
       {{.name = "reports of work orders",
         .method = "GET",
         .path = "/rest/v1/work_order_reports",
         .foreignReply = Json::array({reportRow("r-x", "w-x", "2026-01-01T00:00:00Z")}),
         .call =
             [&] {
               // Two ids make a non-empty list; an empty one would return without a request and no
               // fault could occur.
               return talvaris::testing::discard(
                   reports.getForWorkOrders({WorkOrderId::require("w-1"), WorkOrderId::require("w-2")}));
             }},
        passThrough},
       {{.name = "add report",
         .method = "POST",
         .path = "/rest/v1/work_order_reports",
         .foreignReply = Json::array({reportRow("r-x", "w-x", "2026-01-01T00:00:00Z")}),
         .call = [&] { return reports.addReport(report); }},
        passThrough},
       {{.name = "usages of work orders",
         .method = "POST",
         .path = "/rest/v1/rpc/get_work_order_part_usages_for_organization",
         .foreignReply = Json::array({usageRow("u-x", 1)}),
         .call =
             [&] {
               // Shares its request and its error handling with the read of a whole organization,
               // so the same five faults become the ReadFailure.
               return talvaris::testing::discard(usages.getForWorkOrdersForOrganization(
                   OrganizationId::require("org-1"), {WorkOrderId::require("w-1")}));
             }},
        talvaris::testing::withOutcomes(passThrough,
                                        {{talvaris::testing::StoreFault::serverError, refused},
                                         {talvaris::testing::StoreFault::insufficientPrivilege, refused},
                                         {talvaris::testing::StoreFault::jwtExpired, refused},
                                         {talvaris::testing::StoreFault::serializationFailure, refused},
                                         {talvaris::testing::StoreFault::invalidParameter, refused}})}});
}

}  // namespace
}  // namespace talvaris::work_orders
