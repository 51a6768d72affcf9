// A small world for the work-order sections' tests and screenshots (tests only): a fake backend with the
// demo organization's customers, devices, work orders, a report, part usages and parts, a client over it, an
// owner context the test may change, and a schedule loader with a demo week.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "kit/state/notifier_provider.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/customers/testing/customer_row_json.h"
#include "src/modules/devices/testing/device_row_json.h"
#include "src/modules/inventory/testing/inventory_rows.h"
#include "src/modules/work_orders/logic/work_order_service_schedule.h"
#include "src/modules/work_orders/model/work_order.h"
#include "src/modules/work_orders/testing/work_order_row_json.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::work_orders::testing {

// Builds rows, typed orders and a week of March 2026 for one small organization, and serves them
// through a fake backend and a schedule loader. The rows join by id: order w-done names customer
// c-1 and device d-1, and report r-1 and the three part usages name w-done, so an id changed in
// one place must change in the rows that point to it. WorkOrderSectionsDemo fills the backend in
// its constructor, then hands out the overrides that lead the providers to it. The typed order and
// the stored row of the same order are written separately and have to be kept alike by hand.
inline kit::Json demoSectionsCustomer(const std::string& id, const std::string& name) {
  return customers::testing::customerRowJson({.id = id, .organization = "org-1", .name = name});
}

inline kit::Json demoSectionsDevice(const std::string& id, const std::string& customer,
                                    const std::string& maker, const std::string& model,
                                    const std::string& serial) {
  return devices::testing::deviceRowJson(
      {.id = id, .customer = customer, .manufacturer = maker, .model = model, .serial = serial});
}

// The three amounts add up to 375.50 (270 + 45.50 + 60), the report's share of the repair's total.
// Its 135 minutes differ from the 120 on the order itself, so a reader can tell which of the two a
// widget shows.
inline kit::Json demoSectionsReport(const std::string& id, const std::string& order) {
  return kit::Json{{"id", id},
                   {"work_order_id", order},
                   {"summary", "Wymieniono filtr powietrza i olej sprężarki"},
                   {"actions_performed", "Wymiana filtra, wymiana oleju, test szczelności układu"},
                   {"recommendations", "Kolejny przegląd za 2000 motogodzin"},
                   {"labor_minutes", 135},
                   {"labor_cost", 270},
                   {"manual_material_cost", 45.5},
                   {"additional_cost", 60},
                   {"created_at", "2026-03-04T15:00:00Z"}};
}

// The name and the notes are kit::Json, not strings, so that a row can carry null as well as blank
// text.
inline kit::Json demoSectionsUsage(const std::string& id, const std::string& order, const std::string& part,
                                   kit::Json name, int quantity, double unitCost, kit::Json notes) {
  return kit::Json{{"id", id},
                   {"work_order_id", order},
                   {"part_id", part},
                   {"part_name", name},
                   {"quantity", quantity},
                   {"unit_cost", unitCost},
                   {"notes", notes},
                   {"created_at", "2026-03-04T12:00:00Z"}};
}

inline kit::Json demoSectionsPart(const std::string& id, const std::string& name) {
  return inventory::testing::partRowJson({.id = id,
                                          .organization = "org-1",
                                          .name = name,
                                          .manufacturer = "Atlas Copco",
                                          .currentStock = 8,
                                          .minimumStock = 2,
                                          .purchasePrice = 40,
                                          .sellingPrice = 55});
}

// Customer and device are left to the defaults of WorkOrderRowSpec, c-1 and d-1, which are the ids
// the demo tables hold. The nullptr values replace defaults too: without them the row would name
// service request r-1 and carry planned times, which does not fit a manual order.
inline kit::Json demoSectionsOrderRow(const std::string& id, const std::string& status) {
  return workOrderRowOf({.id = id,
                         .status = status,
                         .source = "manual",
                         .serviceRequest = nullptr,
                         .plannedStart = nullptr,
                         .plannedEnd = nullptr,
                         .title = "Przegląd sprężarki GA 30",
                         .created = "2026-03-01T00:00:00Z",
                         .description = "Przegląd po 4000 motogodzin",
                         .startedAt = nullptr,
                         .laborMinutes = 120,
                         .updated = "2026-03-04T15:00:00Z"});
}

// An order with its ids and nothing else set.
inline WorkOrder workOrderWithIds(std::string_view id, std::string_view customer = "c-1",
                                  std::string_view device = "d-1") {
  // Members not named here keep their own defaults, so a caller sets what its case needs
  // afterwards, as demoSectionsOrder does.
  return WorkOrder{.id = WorkOrderId::require(id),
                   .customerId = CustomerId::require(customer),
                   .deviceId = DeviceId::require(device)};
}

// The typed twin of demoSectionsOrderRow: title, description, 120 minutes and both timestamps
// repeat that row, so a widget given this order agrees with what the backend returns for w-done.
inline WorkOrder demoSectionsOrder(const std::string& id, WorkOrderStatus status) {
  WorkOrder order = workOrderWithIds(id);
  order.title = "Przegląd sprężarki GA 30";
  order.description = "Przegląd po 4000 motogodzin";
  order.status = status;
  order.laborTime = std::chrono::minutes(120);
  // Only a completed order gets a finish time; for any other status the field stays as
  // workOrderWithIds left it.
  if (status == WorkOrderStatus::completed) order.finishedAt = kit::DateTime::utc(2026, 3, 4, 15);
  order.createdAt = kit::DateTime::utc(2026, 3, 1);
  order.updatedAt = kit::DateTime::utc(2026, 3, 4, 15);
  return order;
}

// Returns the schedule it holds for every window.
class DemoScheduleLoader final : public WorkOrderScheduleLoader {
 public:
  // The organization and the window are ignored, and the future is finished when it is returned,
  // so no loop has to run before the schedule is there.
  kit::Future<WorkOrderCalendarSchedule> getForRange(OrganizationId, kit::DateTime, kit::DateTime) override {
    ++calls;
    return kit::Future<WorkOrderCalendarSchedule>::ready(schedule);
  }
  // To be filled before the first load, since getForRange answers at once with what is here at
  // that moment.
  WorkOrderCalendarSchedule schedule;
  // Goes up by one with each getForRange, which lets a test tell a reload from a cached result.
  int calls = 0;
};

// Has to outlive the container built from overrides(), and must stay at the same address: one of
// the overrides captures `this` to reach `context`.
struct WorkOrderSectionsDemo {
  // A state provider and not a fixed value, so that a test can put in another context, or none,
  // while widgets are up. It starts as an owner of org-1, the organization the customer and part
  // rows carry.
  kit::StateProvider<std::optional<PlatformContext>> context{[](kit::Ref&) {
    return std::optional<PlatformContext>(talvaris::testing::OrganizationContextTestWorld::context(
        talvaris::testing::testOrganization("org-1"), "owner"));
  }};
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::shared_ptr<kit::backend::Client> client;

  WorkOrderSectionsDemo() {
    kit::backend::Config config = backend->config();
    // Changed on the copy of the config before the client is created from it, so that no automatic
    // token refresh runs during a test.
    config.auth.autoRefreshToken = false;
    client = kit::backend::Client::create(config, backend);
    backend->setTable("customers",
                      kit::Json::array({demoSectionsCustomer("c-1", "Piekarnia Złoty Kłos Sp. z o.o.")}));
    backend->setTable(
        "devices",
        kit::Json::array({demoSectionsDevice("d-1", "c-1", "Atlas Copco", "GA 30", "API 123 456")}));
    backend->setTable("work_orders", kit::Json::array({demoSectionsOrderRow("w-done", "completed")}));
    backend->setTable("work_order_reports", kit::Json::array({demoSectionsReport("r-1", "w-done")}));
    backend->setTable("parts", kit::Json::array({demoSectionsPart("p-1", "Filtr powietrza 1613 7407 00"),
                                                 demoSectionsPart("p-2", "Olej Roto-Inject 5 l")}));
    // The part usages come from an RPC, not from a table. The handler ignores its arguments and
    // gives these three rows to every call. Their cost is 2 x 89.90 + 3 x 12.50 + 1 x 10.50 =
    // 227.80. The last two also cover absent texts: null notes in u-2, a name of spaces and empty
    // notes in u-3, whose part p-1 does have a name in the parts table.
    backend->onRpc("get_work_order_part_usages_for_organization", [](const kit::Json&, const auto&) {
      return kit::Json::array(
          {demoSectionsUsage("u-1", "w-done", "p-1", "Filtr powietrza 1613 7407 00", 2, 89.9,
                             "Wymiana okresowa"),
           demoSectionsUsage("u-2", "w-done", "p-2", "Olej Roto-Inject 5 l", 3, 12.5, nullptr),
           demoSectionsUsage("u-3", "w-done", "p-1", "  ", 1, 10.5, "")});
    });
  }

  std::vector<kit::Override> overrides() {
    // The active context is watched, not read, so a change of `context` reaches the widgets that
    // depend on it. The capability keys are an empty set that is ready at once.
    return {backendClientProvider.overrideWithValue(client),
            activeOrganizationPlatformContextProvider.overrideWith(
                [this](kit::Ref& ref) { return ref.watch(context); }),
            currentOrganizationMemberCapabilityKeysProvider.overrideWith(
                [](kit::Ref&) { return kit::Future<std::set<std::string>>::ready({}); })};
  }
};

// A week of March 2026 in local time: two overlapping morning orders on Tuesday, one over midnight.
inline WorkOrderCalendarSchedule demoSectionsWeek(bool zoned) {
  // Captures `zoned` so that one helper makes both kinds of entry: with civil times for an
  // organization that has a time zone, without them otherwise.
  auto scheduled = [zoned](const std::string& id, const std::string& title, kit::DateTime start,
                           kit::DateTime end, WorkOrderStatus status) {
    ScheduledWorkOrder order{.workOrderId = WorkOrderId::require(id),
                             .title = title,
                             .customerName = "Piekarnia Złoty Kłos",
                             .deviceName = "Atlas Copco GA 30",
                             .serialNumber = "API 123 456",
                             .plannedStart = start,
                             .plannedEnd = end,
                             .civilStart = std::nullopt,
                             .civilEnd = std::nullopt,
                             .status = status};
    if (zoned) {
      // The wall-clock fields are kept and merely labelled UTC, with no conversion: 09:00 local on
      // 3 March becomes a civilStart of 09:00 UTC, although in Warsaw that instant is 08:00 UTC.
      // Seconds are dropped.
      const kit::CivilTime s = start.fields();
      const kit::CivilTime e = end.fields();
      order.civilStart = kit::DateTime::utc(s.year, s.month, s.day, s.hour, s.minute);
      order.civilEnd = kit::DateTime::utc(e.year, e.month, e.day, e.hour, e.minute);
    }
    return order;
  };
  using kit::DateTime;
  // w-1 (9 to 11) and w-2 (10 to 12) share the hour from 10 to 11. w-3 runs from 22:00 on
  // Wednesday to 02:00 on Thursday, so it touches two days.
  WorkOrderCalendarSchedule week{
      .entries = {scheduled("w-1", "Przegląd sprężarki", DateTime::local(2026, 3, 3, 9),
                            DateTime::local(2026, 3, 3, 11), WorkOrderStatus::inProgress),
                  scheduled("w-2", "Wymiana zaworu", DateTime::local(2026, 3, 3, 10),
                            DateTime::local(2026, 3, 3, 12), WorkOrderStatus::planned),
                  scheduled("w-3", "Awaria nocna", DateTime::local(2026, 3, 4, 22),
                            DateTime::local(2026, 3, 5, 2), WorkOrderStatus::assigned)},
      .timeZone = std::nullopt,
      .days = {}};
  // The instants above and below are made in the machine's local zone, so a test that wants them
  // to agree with this name sets the local zone to Europe/Warsaw before calling.
  if (zoned) {
    week.timeZone = "Europe/Warsaw";
    // One entry for each day from Monday 2 to Sunday 8 March, holding its midnight, the next
    // midnight, 08:00 and 18:00. The last one ends at midnight on 9 March, which is where the
    // week's window ends.
    for (int d = 2; d <= 8; ++d) {
      week.days.push_back({serviceScheduleDayKey(DateTime::local(2026, 3, d)),
                           {DateTime::local(2026, 3, d), DateTime::local(2026, 3, d + 1),
                            DateTime::local(2026, 3, d, 8), DateTime::local(2026, 3, d, 18)}});
    }
  }
  return week;
}

}  // namespace talvaris::work_orders::testing
