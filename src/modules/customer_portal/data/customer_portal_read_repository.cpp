// CustomerPortalReadRepository over the portal RPCs.
#include "src/modules/customer_portal/data/customer_portal_read_repository.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"
#include "src/modules/customers/data/customer_rows.h"
#include "src/modules/devices/data/device_rows.h"
#include "src/modules/service_history/data/service_history_rows.h"

namespace talvaris::customer_portal {
namespace {

// The reply's objects; a reply that is not a list is empty.
kit::Future<kit::Json> portalRows(std::shared_ptr<kit::backend::Client> client, std::string rpc,
                                  OrganizationId organizationId, CustomerId customerId,
                                  std::optional<DeviceId> deviceId) {
  // Reads portal data by sending ids to an RPC and mapping the rows of the reply to domain values.
  // Every public method goes through portalRows, which builds the parameters, translates refusals
  // and checks the shape of the reply before any row is mapped. List methods then pass the rows
  // through readAll, while the two single-value methods take the first row or return nullopt. The
  // RPC name doubles as the context for errors, so a bad row can be traced to its call.
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("customer_id_input", customerId.value());
  // Left out entirely, not sent as null, when the call covers the whole customer.
  if (deviceId) params.set("device_id_input", deviceId->value());
  kit::Json reply;
  try {
    reply = co_await client->rpc(rpc, params.build());
  } catch (const kit::backend::BackendError& error) {
    // Just these two codes become the denied exception, so callers can tell a refusal from other
    // failures; the rest is rethrown as it was.
    if (error.code() == "42501" || error.code() == "PGRST301") throw CustomerPortalReadDeniedException();
    throw;
  }
  // A null reply, for example, becomes an empty array, so getCustomer returns nullopt and
  // getDevices an empty list.
  if (!reply.isArray()) co_return kit::Json::array();
  // Checks the whole reply up front. If the third element is a string, the error names the RPC
  // followed by [2], even for methods that read just the first row.
  for (std::size_t i = 0; i < reply.size(); ++i)
    kit::json::asObject(reply[i], rpc + "[" + std::to_string(i) + "]");
  co_return reply;
}

// Fields are read in the order written, so a row with several bad fields fails on the device id
// first and on the plan id last.
CustomerMaintenanceScheduleItem scheduleItemFromRow(const kit::Json& row, std::string_view context) {
  CustomerMaintenanceScheduleItem item{.deviceId = rowId<DeviceId>(row, "device_id", context),
                                       .title = rowText(row, "title", context),
                                       .nextDueDate = rowDay(row, "next_due_date", context)};
  // The plan id has to be valid although the item does not keep it; a row without a proper one is
  // rejected.
  validateText(row, "plan_id", context);
  return item;
}

// Takes any callable with a row and a context, so plain functions and lambdas share the same loop.
template <class Read>
auto readAll(const kit::Json& rows, const std::string& rpc, Read read) {
  return rowsOf(rows, rpc, read);
}

}  // namespace

// No rows means nullopt, not an error. Rows after the first are not mapped.
kit::Future<std::optional<customers::Customer>> CustomerPortalReadRepository::getCustomer(
    OrganizationId organizationId, CustomerId customerId) const {
  const std::string rpc = "get_customer_portal_customer";
  const kit::Json rows = co_await portalRows(client_, rpc, organizationId, customerId, std::nullopt);
  if (rows.empty()) co_return std::nullopt;
  co_return customers::customerFromRow(rows[0], rpc);
}

kit::Future<std::vector<devices::Device>> CustomerPortalReadRepository::getDevices(
    OrganizationId organizationId, CustomerId customerId) const {
  const std::string rpc = "get_customer_portal_devices";
  const kit::Json rows = co_await portalRows(client_, rpc, organizationId, customerId, std::nullopt);
  co_return readAll(rows, rpc, [](const kit::Json& row, const std::string& context) {
    return devices::deviceFromRow(row, context);
  });
}

// Unlike getDevices it sends the device id too, and an empty reply gives nullopt.
kit::Future<std::optional<devices::Device>> CustomerPortalReadRepository::getDevice(
    OrganizationId organizationId, CustomerId customerId, DeviceId deviceId) const {
  const std::string rpc = "get_customer_portal_device";
  const kit::Json rows = co_await portalRows(client_, rpc, organizationId, customerId, deviceId);
  if (rows.empty()) co_return std::nullopt;
  co_return devices::deviceFromRow(rows[0], rpc);
}

kit::Future<std::vector<customers::CustomerLocation>> CustomerPortalReadRepository::getLocations(
    OrganizationId organizationId, CustomerId customerId) const {
  const std::string rpc = "get_customer_portal_locations";
  const kit::Json rows = co_await portalRows(client_, rpc, organizationId, customerId, std::nullopt);
  co_return readAll(rows, rpc, [](const kit::Json& row, const std::string& context) {
    // The false keeps the structured address out of the mapping, as portal locations do not carry
    // one.
    return customers::customerLocationFromRow(row, context, false);
  });
}

kit::Future<std::vector<CustomerMaintenanceScheduleItem>>
CustomerPortalReadRepository::getMaintenanceSchedule(OrganizationId organizationId,
                                                     CustomerId customerId) const {
  const std::string rpc = "get_customer_portal_maintenance_schedule";
  const kit::Json rows = co_await portalRows(client_, rpc, organizationId, customerId, std::nullopt);
  co_return readAll(rows, rpc, scheduleItemFromRow);
}

// Shares the row mapper with the customer-wide schedule, so both return items of the same form;
// the RPC and the added device id are what differ.
kit::Future<std::vector<CustomerMaintenanceScheduleItem>>
CustomerPortalReadRepository::getDeviceMaintenanceSchedule(OrganizationId organizationId,
                                                           CustomerId customerId, DeviceId deviceId) const {
  const std::string rpc = "get_customer_portal_device_maintenance_schedule";
  const kit::Json rows = co_await portalRows(client_, rpc, organizationId, customerId, deviceId);
  co_return readAll(rows, rpc, scheduleItemFromRow);
}

kit::Future<std::vector<service_history::ServiceHistoryEntry>>
CustomerPortalReadRepository::getDeviceServiceHistory(OrganizationId organizationId, CustomerId customerId,
                                                      DeviceId deviceId) const {
  const std::string rpc = "get_customer_portal_device_service_history";
  const kit::Json rows = co_await portalRows(client_, rpc, organizationId, customerId, deviceId);
  co_return readAll(rows, rpc, [](const kit::Json& row, const std::string& context) {
    // The dialect tells the shared mapper to read the portal's form of a history row.
    return service_history::serviceHistoryEntryFromRow(row, context,
                                                       service_history::ServiceHistoryRowDialect::portal);
  });
}

}  // namespace talvaris::customer_portal
