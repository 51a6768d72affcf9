// The customer portal's calls: the seven portal reads and a customer's new service request. Every call is
// for the caller's own customer membership: another customer's id, a staff member or a stranger is
// refused with 42501.
#include <algorithm>

#include "kit/backend/errors.h"
#include "kit/crypto/uuid.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// The pair that later lookups filter on. For the reads it comes from requirePortalCustomer, for a
// new request from the membership itself, so by the time a PortalCaller exists the caller's right
// to that customer has been settled.
struct PortalCaller {
  std::string organization;
  std::string customer;
};

// The caller acting as the customer named in the parameters.
PortalCaller requirePortalCustomer(const FakeBackend& backend, const Json& params, const CallContext& call) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string customer = requiredTextParam(params, "customer_id_input");
  // Only the customer role passes here, so staff are refused even when they name a customer of
  // their own organization.
  const MembershipOf membership = requireMember(backend, call, organization, {"customer"});
  // The customer id in the parameters is a claim to be checked, not a source: it has to equal the
  // one on the membership. With a membership for customer A, asking for B ends here, before any
  // portal row is read.
  if (membership.customerId != customer) refuse("42501", "not this customer's portal");
  return {organization, customer};
}

// A row without the column and a row holding null both count as active; any other value marks it
// archived.
bool portalRowArchived(const Json& row) {
  const Json* archived = row.find("archived_at");
  return archived && !archived->isNull();
}

// Cuts a stored row down to the named columns, so a column that is not listed, such as a device's
// archived_at, never reaches the portal. A listed column the row lacks is sent as null, which
// keeps the same keys on every row.
Json portalProject(const Json& row, std::initializer_list<const char*> columns) {
  kit::JsonObjectBuilder out;
  for (const char* column : columns) {
    const Json* value = row.find(column);
    out.set(column, value ? *value : Json());
  }
  return std::move(out).build();
}

// Keeps the order of the rows, so a caller that needs sorting sorts first. No rows give an empty
// array, not null.
Json portalListOf(const std::vector<Json>& rows, std::initializer_list<const char*> columns) {
  kit::JsonArrayBuilder list;
  for (const Json& row : rows) list.push(portalProject(row, columns));
  return std::move(list).build();
}

// Shared by the device list and the single device call, so both answer with the same shape.
constexpr std::initializer_list<const char*> kPortalDeviceColumns{"id",
                                                                  "customer_id",
                                                                  "location_id",
                                                                  "manufacturer",
                                                                  "model",
                                                                  "serial_number",
                                                                  "inventory_number",
                                                                  "installation_date",
                                                                  "warranty_until",
                                                                  "status",
                                                                  "notes",
                                                                  "created_at",
                                                                  "updated_at"};

// The one place that decides which devices a portal customer has. The single device lookup, the
// schedules, the history and the device check of a new request all go through it, so an archived
// device disappears from each of them at once.
std::vector<Json> portalCustomerDevices(const FakeBackend& backend, const PortalCaller& caller) {
  return selectRows(backend, "devices", [&](const Json& row) {
    return textOf(row, "service_company_id") == caller.organization &&
           textOf(row, "customer_id") == caller.customer && !portalRowArchived(row);
  });
}

std::vector<std::string> portalDeviceIdsOf(const std::vector<Json>& devices) {
  std::vector<std::string> ids;
  for (const Json& device : devices) ids.push_back(textOf(device, "id"));
  return ids;
}

// Takes device ids that were already narrowed to the caller's customer and does no ownership check
// of its own. An empty id list matches no plan and gives an empty array.
Json portalScheduleOf(const FakeBackend& backend, const std::vector<std::string>& deviceIds) {
  std::vector<Json> plans = selectRows(backend, "maintenance_plans", [&](const Json& row) {
    const Json* active = row.find("is_active");
    // Only a boolean true counts as active: a missing column, null or the text "true" leaves the
    // plan out.
    return active && active->isBool() && active->asBool() &&
           std::find(deviceIds.begin(), deviceIds.end(), textOf(row, "device_id")) != deviceIds.end();
  });
  // The dates are compared as text, which is date order only while they are written year first
  // with padded zeros: "2025-02-10" comes before "2025-10-02". Plans due on the same date may come
  // out in either order.
  std::sort(plans.begin(), plans.end(), [](const Json& a, const Json& b) {
    return textOf(a, "next_due_date") < textOf(b, "next_due_date");
  });
  kit::JsonArrayBuilder items;
  for (const Json& plan : plans)
    items.push(Json{{"plan_id", textOf(plan, "id")},
                    {"device_id", textOf(plan, "device_id")},
                    {"title", textOf(plan, "title")},
                    {"next_due_date", textOf(plan, "next_due_date")}});
  return std::move(items).build();
}

// The customer's device of the parameters, or none.
std::optional<Json> portalCustomerDevice(const FakeBackend& backend, const PortalCaller& caller,
                                         const Json& params) {
  const std::string id = requiredTextParam(params, "device_id_input");
  // Searching the customer's own list instead of the whole table makes an unknown id, an archived
  // device and another customer's device look alike: each gives none. The reads turn that into an
  // empty list, a new request into a refusal.
  for (const Json& device : portalCustomerDevices(backend, caller))
    if (textOf(device, "id") == id) return device;
  return std::nullopt;
}

// The demo devices carry the organization under both names: the portal's device choices filter on
// organization_id.
void addPortalOrganizationColumn(FakeBackend& backend) {
  // Works on rows that are already there, so the devices have to be seeded before this runs;
  // without the table there is nothing to fill.
  if (!backend.hasTable("devices")) return;
  // Picks rows that lack the column altogether. One that has it, even as null, stays as it is, so
  // a second run changes nothing.
  updateRows(
      backend, "devices", [](const Json& row) { return row.find("organization_id") == nullptr; },
      [](Json row) {
        // Read before the row is moved into withColumn, since its content can't be relied on
        // afterwards.
        const std::string org = textOf(row, "service_company_id");
        return withColumn(std::move(row), "organization_id", Json(org));
      });
}

void installCustomerPortalRpcs(FakeBackend& backend) {
  // The handlers keep this pointer, not a copy, so they read and write the live tables; the
  // backend must stay at the same address for as long as they can be called.
  FakeBackend* b = &backend;
  backend.onRpc("get_customer_portal_customer", [b](const Json& params, const CallContext& call) {
    const PortalCaller caller = requirePortalCustomer(*b, params, call);
    return portalListOf(
        selectRows(*b, "customers",
                   [&](const Json& row) {
                     return textOf(row, "id") == caller.customer &&
                            textOf(row, "service_company_id") == caller.organization;
                   }),
        {"id", "service_company_id", "name", "nip", "email", "phone", "address", "created_at", "updated_at"});
  });
  backend.onRpc("get_customer_portal_devices", [b](const Json& params, const CallContext& call) {
    // The membership check is an argument of the lookup, so it has to succeed before any device is
    // selected.
    return portalListOf(portalCustomerDevices(*b, requirePortalCustomer(*b, params, call)),
                        kPortalDeviceColumns);
  });
  backend.onRpc("get_customer_portal_device", [b](const Json& params, const CallContext& call) {
    std::optional<Json> device = portalCustomerDevice(*b, requirePortalCustomer(*b, params, call), params);
    // One device is still answered as a list, of one element or of none.
    return device ? Json::array({portalProject(*device, kPortalDeviceColumns)}) : Json::array({});
  });
  backend.onRpc("get_customer_portal_locations", [b](const Json& params, const CallContext& call) {
    const PortalCaller caller = requirePortalCustomer(*b, params, call);
    return portalListOf(
        selectRows(*b, "customer_locations",
                   [&](const Json& row) { return textOf(row, "customer_id") == caller.customer; }),
        {"id", "customer_id", "name", "address", "contact_person", "contact_phone", "notes", "created_at",
         "updated_at"});
  });
  backend.onRpc("get_customer_portal_maintenance_schedule", [b](const Json& params, const CallContext& call) {
    return portalScheduleOf(
        *b, portalDeviceIdsOf(portalCustomerDevices(*b, requirePortalCustomer(*b, params, call))));
  });
  backend.onRpc("get_customer_portal_device_maintenance_schedule", [b](const Json& params,
                                                                       const CallContext& call) {
    std::optional<Json> device = portalCustomerDevice(*b, requirePortalCustomer(*b, params, call), params);
    if (!device) return Json::array({});
    // A list of one id lets a single device share the filter, order and shape of the full
    // schedule.
    return portalScheduleOf(*b, {textOf(*device, "id")});
  });
  backend.onRpc("get_customer_portal_device_service_history", [b](const Json& params,
                                                                  const CallContext& call) {
    // This check is what guards the history: the entries below are matched by device id alone.
    std::optional<Json> device = portalCustomerDevice(*b, requirePortalCustomer(*b, params, call), params);
    if (!device) return Json::array({});
    const std::string id = textOf(*device, "id");
    std::vector<Json> entries = selectRows(*b, "service_history_entries",
                                           [&](const Json& row) { return textOf(row, "device_id") == id; });
    // Newest first, the reverse of the schedule's order, again by comparing text.
    std::sort(entries.begin(), entries.end(),
              [](const Json& x, const Json& y) { return textOf(x, "event_at") > textOf(y, "event_at"); });
    return portalListOf(entries, {"id", "device_id", "work_order_id", "event_type", "title", "description",
                                  "performed_by", "work_order_report_id", "event_at", "created_at"});
  });
  // The customer comes from the caller's membership, never from the parameters.
  backend.onRpc("create_service_request_for_customer", [b](const Json& params, const CallContext& call) {
    const std::string organization = requiredTextParam(params, "organization_id_input");
    const MembershipOf membership = requireMember(*b, call, organization, {"customer"});
    // A customer role without a customer would pass the role check and file a request that belongs
    // to nobody.
    if (membership.customerId.empty()) refuse("42501", "no customer scope");
    const PortalCaller caller{organization, membership.customerId};
    const std::string title = requiredTextParam(params, "title_input");
    const std::string description = requiredTextParam(params, "description_input");
    const std::string priority = requiredTextParam(params, "priority_input");
    // Compared exactly, so "urgent" or "High" is refused with 22023.
    if (priority != "low" && priority != "normal" && priority != "high" && priority != "critical")
      refuse("22023", "unknown priority");
    // Stays null when the parameter is missing or null, and is stored that way: a request need not
    // name a device.
    Json device;
    const Json* given = params.find("device_id_input");
    if (given && !given->isNull()) {
      // The type is tested first, so the lookup only runs on a string. Both failures give the same
      // 22023, which doesn't tell whether the device exists.
      if (!given->isString() || !portalCustomerDevice(*b, caller, params))
        refuse("22023", "device of another owner");
      device = Json(textOf(params, "device_id_input"));
    }
    const std::string id = kit::uuidV4();
    // Taken once, so created_at and updated_at of a new request are equal.
    const std::string now = nowIso();
    // Comes after every check, so a refused call leaves no row behind.
    appendRow(*b, "service_requests",
              Json{{"id", id},
                   {"organization_id", organization},
                   {"customer_id", caller.customer},
                   {"device_id", device},
                   {"title", title},
                   {"description", description},
                   {"priority", priority},
                   {"status", "new"},
                   {"due_date", Json()},
                   {"created_at", now},
                   {"updated_at", now}});
    return Json(id);
  });
}

}  // namespace

LocalArea customerPortalArea() {
  return {
      .name = "customer_portal", .seed = addPortalOrganizationColumn, .install = installCustomerPortalRpcs};
}

}  // namespace talvaris::localbackend
