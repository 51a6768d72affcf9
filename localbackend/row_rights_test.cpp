// Plain REST writes against the demo world under the stand-in's row rules, signed in on the wire: a member
// writes a table's rows only with the capability the application names for it, owners always, portal users
// never; a refused insert answers 42501, a refused update or delete changes no row and returns none.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "localbackend/row_rules.h"
#include "src/repositories/work_order_report_repository.h"
#include "src/repositories/work_order_repository.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::FilterBuilder;
using kit::backend::QueryBuilder;
using kit::backend::testing::FakeBackend;

// owner: the demo owner; member: the demo member with their demo grants; viewer: the same member left
// with the ".view" grants only; portal: the demo customer-portal user.
enum class Who { owner, member, viewer, portal };

struct RightsWorld {
  kit::ManualEventLoop loop;
  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
  std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(backend->config(), backend);

  explicit RightsWorld(Who who) {
    for (LocalArea& area : localAreas()) {
      area.seed(*backend);
      area.install(*backend);
    }
    backend->setRowRule(organizationRowRule(*backend));
    // As after a first logo upload.
    if (!backend->hasTable("organization_logos")) backend->setTable("organization_logos", Json::array());
    if (who == Who::viewer) {
      backend->setTable(
          "organization_member_capabilities",
          Json::array(selectRows(*backend, "organization_member_capabilities", [](const Json& row) {
            const std::string key = textOf(row, "capability_key");
            return key.size() > 5 && key.compare(key.size() - 5, 5, ".view") == 0;
          })));
    }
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
    }
  }

  // The id of the first row of the table in the demo organization.
  std::string demoRow(const char* table) const {
    for (const Json& row : backend->rows(table).elements()) {
      if (organizationOfRow(*backend, table, row) == demo::kOrganizationId) return textOf(row, "id");
    }
    ADD_FAILURE() << "no demo row in " << table;
    return {};
  }

  // The refusal's code ("none" when it succeeds) and how many rows came back.
  std::pair<std::string, std::size_t> run(const FilterBuilder& query) {
    auto result = query.execute();
    loop.runUntilIdle();
    if (!result.isReady()) return {"pending", 0};
    try {
      const Json data = result.value().data;
      return {"none", data.isArray() ? data.size() : 0u};
    } catch (const kit::backend::BackendError& e) {
      return {e.code(), 0};
    }
  }

  std::string failureOf(const kit::Future<void>& future) {
    loop.runUntilIdle();
    if (!future.isReady()) return "pending";
    try {
      future.value();
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "none";
  }
};

using Write = std::function<FilterBuilder(RightsWorld&, QueryBuilder)>;

Write updateOf(const char* table) {
  return [table](RightsWorld& w, QueryBuilder q) {
    return q.update(Json{{"updated_at", "2026-02-02T00:00:00.000000Z"}}).eq("id", w.demoRow(table)).select();
  };
}

Write deleteOf(const char* table) {
  return
      [table](RightsWorld& w, QueryBuilder q) { return q.deleteRows().eq("id", w.demoRow(table)).select(); };
}

Write insertOf(Json row) {
  return [row](RightsWorld&, QueryBuilder q) { return q.insert(row).select(); };
}

Write relationshipUpdate() {
  return [](RightsWorld&, QueryBuilder q) {
    return q.update(Json{{"relationship", "contractor"}})
        .eq("membership_id", "a0000000-0000-4000-8000-000000000003")
        .select();
  };
}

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
  Write write;
  const char* code;
  std::size_t rows;
};

void expectWrites(const std::vector<WriteCase>& cases) {
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " as " + std::to_string(static_cast<int>(c.who)));
    RightsWorld world(c.who);
    const Json before = world.backend->rows(c.table);
    const auto [code, rows] = world.run(c.write(world, world.client->from(c.table)));
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(rows, c.rows);
    if (c.rows == 0) {
      EXPECT_EQ(world.backend->rows(c.table), before);
    }
  }
}

TEST(StandInRowRights, WorkOrderTablesAreWrittenWithTheWorkOrderManageRight) {
  const Json usage{{"work_order_id", demo::kWorkOrderInProgressId}, {"part_name", "Filtr"}, {"quantity", 1}};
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
  EXPECT_EQ(world.failureOf(WorkOrderRepository(world.client)
                                .updateStatus(WorkOrderStatus::assigned,
                                              WorkOrderId::require(demo::kWorkOrderInProgressId))),
            "Work order update not confirmed");
  WorkOrderReport report;
  report.workOrderId = demo::kWorkOrderInProgressId;
  report.summary = "Naprawiono";
  report.actionsPerformed = "Wymiana zaworu";
  EXPECT_EQ(world.failureOf(WorkOrderReportRepository(world.client).addReport(report)), "42501");
  EXPECT_EQ(world.backend->rows("work_orders"), before);

  // With the right the same report is stored and completes the order.
  RightsWorld member(Who::member);
  EXPECT_EQ(member.failureOf(WorkOrderReportRepository(member.client).addReport(report)), "none");
  for (const Json& row : selectRows(*member.backend, "work_orders", [](const Json& row) {
         return textOf(row, "id") == demo::kWorkOrderInProgressId;
       })) {
    EXPECT_EQ(row["status"], "completed");
  }
}

TEST(StandInRowRights, OtherTablesAreWrittenWithTheRightTheApplicationNames) {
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

}  // namespace
}  // namespace talvaris::localbackend
