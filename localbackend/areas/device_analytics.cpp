// The device analytics area of the local stand-in backend: the customer card's pages of a customer's
// devices (their active devices as module records, and the repair figures per device), 50 to a page in
// device id order, and the demo repair costs behind the figures.
#include <algorithm>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

// Answers two paged questions about a customer's devices: what each device has cost in repairs,
// and which device records to show. Both handlers check the caller's membership, then that the
// customer belongs to the organization, and then take a page from the same helper. The helper
// returns up to one device more than a page holds; the handler turns that extra device into
// hasMore, drops it, and gives the last remaining id as nextId, which the caller sends back as the
// cursor. The repair costs come from a table this area seeds itself, joined to the history entries
// by id.
std::int64_t recordedRepairsOf(const kit::backend::testing::FakeBackend& backend,
                               const std::string& organizationId, const std::string& customerId,
                               const std::string& deviceId);

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr std::size_t kPageSize = 50;

// The demo history's repair (entry 3, on the first demo device) and what it cost.
Json demoRepairCosts() {
  // The id has to equal that of a repair entry in the service history, because analyticsRow joins
  // on it. With another id the cost would drop out of the total without an error.
  return Json::array({Json{{"id", "b8c0d2e4-f6a8-4000-8000-000000000003"}, {"amount", 1840.5}}});
}

// The customer's active devices after the cursor, in id order, one more than a page.
std::vector<Json> devicePage(const FakeBackend& backend, const std::string& organizationId,
                             const std::string& customerId, const std::optional<std::string>& after) {
  // The cursor comparison is strict, so the device that ended the last page is not repeated. A row
  // without archived_at counts as active, just like one where it is null.
  std::vector<Json> devices = selectRows(backend, "devices", [&](const Json& row) {
    const Json* archived = row.find("archived_at");
    return textOf(row, "service_company_id") == organizationId && textOf(row, "customer_id") == customerId &&
           (archived == nullptr || archived->isNull()) && (!after || textOf(row, "id") > *after);
  });
  // Sorting has to come before the cut, and by the same text order as the cursor comparison;
  // otherwise devices could be skipped or repeated between pages.
  std::sort(devices.begin(), devices.end(),
            [](const Json& a, const Json& b) { return textOf(a, "id") < textOf(b, "id"); });
  // Keeps 51 rows at most. With 120 devices the pages hold 50, 50 and 20; the third call finds 20
  // rows, so it reports no further page.
  if (devices.size() > kPageSize + 1) devices.resize(kPageSize + 1);
  return devices;
}

std::string deviceName(const Json& device) {
  return textOf(device, "manufacturer") + " " + textOf(device, "model");
}

// Scans the device's repair entries once, adding up their costs and keeping the latest date. A
// device without repairs gets a cost of 0 and a null date.
Json analyticsRow(const FakeBackend& backend, const std::string& organizationId, const Json& device) {
  const std::string id = textOf(device, "id");
  double cost = 0;
  std::string last;
  for (const Json& entry : selectRows(backend, "service_history_entries", [&](const Json& row) {
         return textOf(row, "device_id") == id && textOf(row, "event_type") == "repair";
       })) {
    const std::string at = textOf(entry, "event_at");
    // Comparing as text finds the latest date as long as the timestamps share one year-first
    // format. The empty start value sorts before any date.
    if (at > last) last = at;
    // A cost row carries the id of its history entry. An entry without one adds nothing, and
    // several would be summed.
    for (const Json& price : selectRows(backend, "device_repair_costs", [&](const Json& row) {
           return textOf(row, "id") == textOf(entry, "id");
         }))
      cost += price.at("amount").asDouble();
  }
  // History dates are local midnights without a zone; the page states them in UTC.
  Json lastRepair = last.empty() ? Json() : Json(last.substr(0, 10) + "T00:00:00Z");
  // The count comes from recordedRepairsOf and not from the loop above, so changing which entries
  // the loop selects does not change repair_count.
  return Json{{"device_id", id},
              {"device_name", deviceName(device)},
              {"repair_count", recordedRepairsOf(backend, organizationId, "", id)},
              {"total_repair_cost", cost},
              {"last_repair_at", lastRepair}};
}

}  // namespace

LocalArea deviceAnalyticsArea() {
  return {.name = "device_analytics",
          .seed = [](FakeBackend& backend) { backend.setTable("device_repair_costs", demoRepairCosts()); },
          .install =
              [](FakeBackend& backend) {
                // The handlers are called after install has returned, so they capture a copy of
                // this pointer. The backend has to outlive them.
                FakeBackend* b = &backend;
                // Open to owners alone, unlike the records call below, which names no role.
                b->onRpc("get_customer_device_analytics_page", [b](const Json& params, const CallContext& c) {
                  const std::string organization = requiredTextParam(params, "organization_id_input");
                  requireMember(*b, c, organization, {"owner"});
                  const std::string customer = requiredTextParam(params, "customer_id_input");
                  // Membership says nothing about the customer, so the customer is tied to the
                  // organization separately before any device is read.
                  requireCustomerOfOrganization(*b, organization, customer);
                  std::vector<Json> devices = devicePage(*b, organization, customer,
                                                         optionalTextParam(params, "after_device_id_input"));
                  // Has to be read before the resize, which removes the extra row it depends on.
                  const bool more = devices.size() > kPageSize;
                  if (more) devices.resize(kPageSize);
                  kit::JsonArrayBuilder rows;
                  for (const Json& device : devices) rows.push(analyticsRow(*b, organization, device));
                  // nextId is the last device actually returned, the 50th, and not the dropped
                  // 51st, which then opens the next page. back() is evaluated just when there is
                  // more, so an empty page is fine.
                  return Json{{"schemaVersion", 1},
                              {"sourceModule", "device_analytics"},
                              {"organizationId", organization},
                              {"customerId", customer},
                              {"rows", std::move(rows).build()},
                              {"hasMore", more},
                              {"nextId", more ? Json(textOf(devices.back(), "id")) : Json()},
                              {"observedAt", nowIso()}};
                });
                // Pages in the same way as the analytics call, but its cursor parameter is named
                // after_id_input.
                b->onRpc("get_devices_customer_records", [b](const Json& params, const CallContext& c) {
                  const std::string organization = requiredTextParam(params, "organization_id_input");
                  requireMember(*b, c, organization);
                  const std::string customer = requiredTextParam(params, "customer_id_input");
                  requireCustomerOfOrganization(*b, organization, customer);
                  std::vector<Json> devices =
                      devicePage(*b, organization, customer, optionalTextParam(params, "after_id_input"));
                  const bool more = devices.size() > kPageSize;
                  if (more) devices.resize(kPageSize);
                  kit::JsonArrayBuilder records;
                  for (const Json& device : devices) {
                    // The device's id fills both id fields, and status and updated_at are passed
                    // on as stored.
                    records.push(Json{{"id", textOf(device, "id")},
                                      {"sourceRecordId", textOf(device, "id")},
                                      {"title", deviceName(device)},
                                      {"subtitle", "SN: " + textOf(device, "serial_number")},
                                      {"status", device.at("status")},
                                      {"updatedAt", device.at("updated_at")}});
                  }
                  return Json{{"schemaVersion", 1},
                              {"sourceModule", "devices"},
                              {"organizationId", organization},
                              {"customerId", customer},
                              {"records", std::move(records).build()},
                              {"hasMore", more},
                              {"nextId", more ? Json(textOf(devices.back(), "id")) : Json()},
                              {"observedAt", nowIso()}};
                });
              }};
}

}  // namespace talvaris::localbackend
