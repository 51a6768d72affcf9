// DeviceRepository over the table `devices`.
#include "src/modules/devices/data/device_repository.h"

#include <utility>

#include "kit/backend/client.h"
#include "src/backend_adapters/row_reader.h"
#include "src/modules/devices/data/device_rows.h"

namespace talvaris::devices {
namespace {

// Reads devices through queries on one table and turns the rows into Device values with
// deviceFromRow. Both list methods share one coroutine and differ only in the archive filter,
// while the location check searches the active list in memory. This constant is the context handed
// to the row readers, and it opens their failure texts, as in "devices: customer_id must not be
// blank".
constexpr const char* kDevicesContext = "devices";

// Owns its share of the client, so a pending read does not depend on the repository staying alive.
kit::Future<std::vector<Device>> readDevicesOfCustomers(std::shared_ptr<kit::backend::Client> client,
                                                        std::vector<CustomerId> customerIds,
                                                        ArchiveFilter archive) {
  // Ids c-1, c-2, c-1 are sent as c-1, c-2.
  const std::vector<std::string> ids = distinctIds(customerIds);
  if (ids.empty()) co_return std::vector<Device>{};
  kit::backend::FilterBuilder query = client->from("devices").select().in("customer_id", jsonTexts(ids));
  applyArchiveFilter(query, archive);
  // PostgreSQL puts nulls first in a descending order unless told otherwise.
  query.order("created_at", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return rowsOf(result.data, kDevicesContext, [](const kit::Json& row, const std::string& context) {
    return deviceFromRow(row, context);
  });
}

}  // namespace

kit::Future<std::vector<Device>> DeviceRepository::getForCustomers(
    std::vector<CustomerId> customerIds) const {
  return readDevicesOfCustomers(client_, std::move(customerIds), ArchiveFilter::active);
}

kit::Future<std::vector<Device>> DeviceRepository::getForCustomersIncludingArchived(
    std::vector<CustomerId> customerIds) const {
  return readDevicesOfCustomers(client_, std::move(customerIds), ArchiveFilter::any);
}

kit::Future<std::optional<Device>> DeviceRepository::getById(DeviceId deviceId) const {
  // The coroutine does not keep the repository alive, so it holds its own share of the client
  // across the suspension.
  auto client = client_;
  kit::backend::FilterBuilder query = client->from("devices").select().eq("id", deviceId.value());
  applyArchiveFilter(query, ArchiveFilter::active);
  kit::backend::QueryResult result = co_await query.maybeSingle().execute();
  if (result.data.isNull()) co_return std::nullopt;
  co_return deviceFromRow(result.data, kDevicesContext);
}

kit::Future<bool> DeviceRepository::hasActiveDeviceAtLocation(CustomerId customerId,
                                                              CustomerLocationId locationId) const {
  // g++ 12 cannot keep a braced list alive across a coroutine's suspension: name the vector first.
  std::vector<CustomerId> customerIds{customerId};
  const std::vector<Device> devices = co_await getForCustomers(std::move(customerIds));
  for (const Device& device : devices) {
    // A device without a location never equals the id asked for.
    if (device.locationId == locationId) co_return true;
  }
  co_return false;
}

}  // namespace talvaris::devices
