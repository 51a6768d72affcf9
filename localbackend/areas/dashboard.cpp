// The dashboard area of the local stand-in backend: the three snapshot metrics of the organization
// dashboard (active customers, active devices, recorded repairs), counted over the other areas' tables.
#include <string>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// A row is active when archived_at is missing or null; any other value, even an empty string,
// counts as archived. The pointer is tested first because a missing column has no value to ask.
bool active(const Json& row) {
  const Json* archived = row.find("archived_at");
  return archived == nullptr || archived->isNull();
}

// Builds the one reply shape that the three metrics share, so only the id, the organization and
// the count differ between them. asOf is taken when the reply is built, so two calls over the same
// rows can differ there.
Json metric(const std::string& metricId, const std::string& organizationId, std::int64_t count) {
  return Json{{"schemaVersion", 1},     {"metricId", metricId},
              {"definitionVersion", 1}, {"organizationId", organizationId},
              {"unit", "count"},        {"scope", "snapshot"},
              {"period", nullptr},      {"asOf", nowIso()},
              {"status", "ready"},      {"count", count}};
}

// Counts by collecting the matching rows and taking their number. It fits only tables that name
// their owner in service_company_id and mark archiving in archived_at.
std::int64_t activeRowsOf(const FakeBackend& backend, const char* table, const std::string& organizationId) {
  return static_cast<std::int64_t>(selectRows(backend, table, [&](const Json& row) {
                                     return textOf(row, "service_company_id") == organizationId &&
                                            active(row);
                                   }).size());
}

}  // namespace

// Repairs of the organization's devices, archived ones included (their history stays).
std::int64_t recordedRepairsOf(const FakeBackend& backend, const std::string& organizationId,
                               const std::string& customerId, const std::string& deviceId) {
  // An entry's organization and customer are looked up through its device. With two repairs on a
  // device of this organization and one on a device of another, the result is 2.
  std::int64_t count = 0;
  for (const Json& entry : selectRows(backend, "service_history_entries", [](const Json& row) {
         return textOf(row, "event_type") == "repair";
       })) {
    const std::string device = textOf(entry, "device_id");
    // An empty deviceId means every device. Skipping here saves the search through the devices
    // table for entries that cannot count.
    if (!deviceId.empty() && device != deviceId) continue;
    // The customer comes from the device's row as it is now, so a device moved to another customer
    // takes its earlier repairs along. An entry whose device has no row is not counted.
    const bool ours = !selectRows(backend, "devices", [&](const Json& row) {
                         return textOf(row, "id") == device &&
                                textOf(row, "service_company_id") == organizationId &&
                                (customerId.empty() || textOf(row, "customer_id") == customerId);
                       }).empty();
    if (ours) ++count;
  }
  return count;
}

// Seeds nothing, since the counts are read from tables that other areas fill; without those areas'
// rows there is nothing to count.
LocalArea dashboardArea() {
  return {
      .name = "dashboard",
      .seed = [](FakeBackend&) {},
      .install =
          [](FakeBackend& backend) {
            // The handlers run after this function has returned, so each keeps its own copy of the
            // pointer, and the backend must outlive them.
            FakeBackend* b = &backend;
            b->onRpc("get_customers_dashboard_metric_v1", [b](const Json& params, const CallContext& c) {
              const std::string organization = requiredTextParam(params, "organization_id_input");
              // Membership is checked before anything is counted, so a refused caller learns no
              // number.
              requireMember(*b, c, organization);
              return metric("customers.active_count", organization,
                            activeRowsOf(*b, "customers", organization));
            });
            b->onRpc("get_devices_dashboard_metric_v1", [b](const Json& params, const CallContext& c) {
              const std::string organization = requiredTextParam(params, "organization_id_input");
              requireMember(*b, c, organization);
              return metric("devices.active_count", organization, activeRowsOf(*b, "devices", organization));
            });
            b->onRpc("get_device_analytics_dashboard_metric_v1",
                     [b](const Json& params, const CallContext& c) {
                       const std::string organization = requiredTextParam(params, "organization_id_input");
                       // The role list narrows this metric to owners; a plain member, who may read
                       // the other two, is refused with 42501.
                       requireMember(*b, c, organization, {"owner"});
                       // The two empty strings switch off the customer and device filters, which
                       // leaves the repairs of the whole organization.
                       return metric("device_analytics.recorded_repairs", organization,
                                     recordedRepairsOf(*b, organization, "", ""));
                     });
          }};
}

}  // namespace talvaris::localbackend
