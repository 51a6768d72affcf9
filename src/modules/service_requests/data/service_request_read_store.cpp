// The strict service-request row reader and the read store over the table `service_requests`.
#include "src/modules/service_requests/data/service_request_read_store.h"

#include "kit/backend/client.h"
#include "kit/text/trim.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris::service_requests {

namespace {

// All refusals in this reader end here, so a caller learns that a row was bad but not which column
// or rule. Because it never returns, the code after a check such as `if (!priority) refuseRow();`
// may use the value without another test.
[[noreturn]] void refuseRow() {
  throw ServiceRequestReadFailure();
}

// Has the shape of the error callback that the shared row readers take. Both arguments are
// ignored, so a broken id and a broken timestamp surface as the same failure.
[[noreturn]] void refuseColumn(std::string_view, kit::json::Broken) {
  refuseRow();
}

// A plain calendar day gives local midnight of that day; a date-time is read as such.
std::optional<kit::DateTime> optionalRowDueDate(const kit::Json& row) {
  // An absent key and a JSON null differ here: without the key the row is refused, while null is a
  // valid request with no due date.
  const kit::Json* value = row.find("due_date");
  if (value == nullptr) refuseRow();
  if (value->isNull()) return std::nullopt;
  if (!value->isString()) refuseRow();
  const std::string_view text = value->asString();
  try {
    // The length alone picks the parser, and the text is not trimmed first. "2024-05-01" has 10
    // characters and becomes local midnight of that day; "2024-05-01T08:30:00Z" has 20 and goes to
    // the date-time parser.
    if (text.size() == 10) {
      kit::Date day = kit::parseIsoDate(text);
      return kit::DateTime::local(day.year(), day.month(), day.day());
    }
    return kit::parseIso8601(text);
  } catch (const std::exception&) {
    refuseRow();
  }
}

}  // namespace

ServiceRequestReadModel ServiceRequestReadRowMapper::mapRow(const kit::Json& row,
                                                            const OrganizationId& organizationId) const {
  if (!row.isObject()) refuseRow();
  ServiceRequestReadModel request{
      .id = rowId<ServiceRequestId>(row, "id", refuseColumn),
      .organizationId = rowId<OrganizationId>(row, "organization_id", refuseColumn),
      .customerId = rowNullableId<CustomerId>(row, "customer_id", refuseColumn),
      .deviceId = rowNullableId<DeviceId>(row, "device_id", refuseColumn)};
  // The query already filters by organization; this compares the returned row itself, so a row
  // that came back under another id is never handed on.
  if (request.organizationId != organizationId) refuseRow();
  request.title = rowTrimmedText(row, "title", refuseColumn);
  request.description = rowTrimmedText(row, "description", refuseColumn);
  // An unknown wire value refuses the row instead of falling back to a default. A new priority or
  // status must therefore be known to these converters before it is stored, or a list containing
  // it fails as a whole.
  std::optional<ServiceRequestPriority> priority =
      serviceRequestPriorityFromWire(rowTrimmedText(row, "priority", refuseColumn));
  if (!priority) refuseRow();
  request.priority = *priority;
  std::optional<ServiceRequestStatus> status =
      serviceRequestStatusFromWire(rowTrimmedText(row, "status", refuseColumn));
  if (!status) refuseRow();
  request.status = *status;
  request.dueDate = optionalRowDueDate(row);
  request.createdAt = rowDateTime(row, "created_at", refuseColumn);
  request.updatedAt = rowDateTime(row, "updated_at", refuseColumn);
  return request;
}

std::vector<ServiceRequestReadModel> ServiceRequestReadRowMapper::mapList(
    const kit::Json& reply, const OrganizationId& organizationId) const {
  if (!reply.isArray()) refuseRow();
  std::vector<ServiceRequestReadModel> requests;
  requests.reserve(reply.size());
  // An exception from one row discards those already mapped: if the seventh of ten is bad, the
  // caller gets a failure, not six or nine requests. An empty array gives an empty list.
  for (const kit::Json& row : reply.elements()) requests.push_back(mapRow(row, organizationId));
  return requests;
}

std::optional<ServiceRequestReadModel> ServiceRequestReadRowMapper::mapSingle(
    const kit::Json& reply, const OrganizationId& organizationId) const {
  if (reply.isNull()) return std::nullopt;
  if (!reply.isObject()) refuseRow();
  return mapRow(reply, organizationId);
}

OrganizationServiceRequestReadStore::~OrganizationServiceRequestReadStore() = default;

// The builder is taken by value so that it lives in the coroutine frame while the query is
// awaited.
kit::Future<kit::Json> guardedServiceRequestRead(kit::backend::FilterBuilder query) {
  bool failed = false;
  kit::Json data;
  try {
    kit::backend::QueryResult result = co_await query.execute();
    data = std::move(result.data);
  } catch (...) {
    failed = true;
  }
  // Whatever was caught is dropped, and the one failure type is thrown after the handler has
  // ended. Mapping happens later, in the callers.
  if (failed) throw ServiceRequestReadFailure();
  co_return data;
}

kit::Future<std::vector<ServiceRequestReadModel>>
SupabaseOrganizationServiceRequestReadStore::getForOrganization(OrganizationId organizationId) const {
  // The members are copied into the coroutine frame, so nothing after the await reads `this` and
  // the store may be released while the query is running.
  auto client = client_;
  const ServiceRequestReadRowMapper mapper = mapper_;
  const std::string organization = organizationId.value();
  kit::backend::FilterBuilder query =
      client->from("service_requests").select(kServiceRequestColumns).eq("organization_id", organization);
  // The mapper keeps the reply's order, so the newest-first promise rests on this line alone.
  query.order("created_at", {.ascending = false});
  kit::Json reply = co_await guardedServiceRequestRead(std::move(query));
  co_return mapper.mapList(reply, organizationId);
}

kit::Future<std::optional<ServiceRequestReadModel>>
SupabaseOrganizationServiceRequestReadStore::getByIdForOrganization(OrganizationId organizationId,
                                                                    ServiceRequestId requestId) const {
  auto client = client_;
  const ServiceRequestReadRowMapper mapper = mapper_;
  const std::string organization = organizationId.value();
  // Both filters matter: with the id alone, a request of another organization would be found and
  // then refused by the mapper, giving a failure where the caller expects none.
  kit::backend::FilterBuilder query = client->from("service_requests")
                                          .select(kServiceRequestColumns)
                                          .eq("id", requestId.value())
                                          .eq("organization_id", organization);
  // Asks for one object or null, the two shapes mapSingle accepts; it refuses an array.
  query.maybeSingle();
  kit::Json reply = co_await guardedServiceRequestRead(std::move(query));
  co_return mapper.mapSingle(reply, organizationId);
}

const kit::Provider<std::shared_ptr<const OrganizationServiceRequestReadStore>>
    organizationServiceRequestReadStoreProvider =
        kit::portProvider<const OrganizationServiceRequestReadStore>("OrganizationServiceRequestReadStore");

}  // namespace talvaris::service_requests
