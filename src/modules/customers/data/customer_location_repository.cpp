// CustomerLocationRepository over the table `customer_locations`.
#include "src/modules/customers/data/customer_location_repository.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/row_reader.h"
#include "src/modules/customers/data/customer_rows.h"

namespace talvaris::customers {
namespace {

// Each operation here is one request on the locations table, and rows that come back pass through
// customerLocationFromRow, so both reads parse alike. Every method copies client_ into a local
// before it awaits: the copy lives in the coroutine frame and keeps the client alive if the
// repository goes away while the request is pending.
constexpr const char* kLocationsContext = "customer_locations";

}  // namespace

kit::Future<std::vector<CustomerLocation>> CustomerLocationRepository::getForCustomers(
    std::vector<CustomerId> customerIds) const {
  auto client = client_;
  // Duplicates collapse before the filter is built: c-new, c-old, c-new sends in.(c-new,c-old).
  const std::vector<std::string> ids = distinctIds(customerIds);
  if (ids.empty()) co_return std::vector<CustomerLocation>{};
  kit::backend::FilterBuilder query =
      client->from("customer_locations").select().in("customer_id", jsonTexts(ids));
  query.order("created_at", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return rowsOf(result.data, kLocationsContext, [](const kit::Json& row, const std::string& context) {
    return customerLocationFromRow(row, context);
  });
}

kit::Future<std::optional<CustomerLocation>> CustomerLocationRepository::getById(
    CustomerLocationId locationId) const {
  auto client = client_;
  kit::backend::QueryResult result = co_await client->from("customer_locations")
                                         .select()
                                         .eq("id", locationId.value())
                                         .maybeSingle()
                                         .execute();
  // maybeSingle leaves the data null when no row matched, which is a normal answer here and not an
  // error.
  if (result.data.isNull()) co_return std::nullopt;
  co_return customerLocationFromRow(result.data, kLocationsContext);
}

kit::Future<void> CustomerLocationRepository::addLocation(CustomerLocation location) const {
  auto client = client_;
  co_await client->from("customer_locations").insert(customerLocationRecord(location)).execute();
}

kit::Future<void> CustomerLocationRepository::updateLocation(CustomerLocation location) const {
  auto client = client_;
  // Both filters must match: the id picks the row, the stamp proves it is unchanged since it was
  // read. select() asks for the written row, the sole evidence that something matched.
  kit::backend::QueryResult result = co_await client->from("customer_locations")
                                         .update(customerLocationRecord(location))
                                         .eq("id", location.id.value())
                                         .eq("updated_at", versionStamp(location.updatedAt))
                                         .select()
                                         .maybeSingle()
                                         .execute();
  // A deleted row and a newer updated_at both end here; the reply does not tell them apart.
  if (result.data.isNull()) throw kit::StateError("Location update not confirmed");
}

kit::Future<void> CustomerLocationRepository::deleteLocation(CustomerLocationId locationId) const {
  auto client = client_;
  co_await client->from("customer_locations").deleteRows().eq("id", locationId.value()).execute();
}

}  // namespace talvaris::customers
