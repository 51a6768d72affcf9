// The portal's service-request ports over the backend.
#include "src/modules/customer_portal/data/portal_service_request_ports.h"

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "kit/text/uuid_text.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/kernel_argument_error.h"
#include "src/platform/membership_role.h"
#include "src/platform/platform_context.h"

namespace talvaris::customer_portal {

namespace {

// Second check on the customer, made on the mapped row after the query has already filtered by
// customer. A request without a customer is refused as well, so a row of unclear ownership never
// reaches the caller.
void requireCustomer(const service_requests::ServiceRequestReadModel& request, const CustomerId& customerId) {
  if (!request.customerId || *request.customerId != customerId)
    throw service_requests::ServiceRequestReadFailure();
}

// A device row's text column: present, a text, not blank.
std::string deviceRowText(const kit::Json& row, const char* column) {
  // The callback only picks the wording: a blank id gives "empty id", any other broken rule gives
  // "invalid id". It throws in both cases, so no unusable text is returned.
  return rowTrimmedText(row, column, [](std::string_view key, kit::json::Broken rule) {
    throw kit::FormatError((rule == kit::json::Broken::blank ? "empty " : "invalid ") + std::string(key));
  });
}

// A part of a device's name: null or blank is left out of the name, any other non-text is refused.
std::string deviceRowLabel(const kit::Json& row, const char* column) {
  // Null becomes an empty text and "  " is trimmed to one, so both drop out of the name. A number
  // in model fails with "invalid model".
  return trimmedText(rowNullableText(row, column, kit::json::refuseWith(std::string("invalid ") + column))
                         .value_or(std::string()));
}

// Reads the devices of one customer and turns any problem into the failure form. The parameters
// are taken by value because the coroutine still needs them after it has been suspended;
// references to a caller's objects could dangle by then.
kit::Future<CustomerServiceRequestDeviceReferenceData> readCustomerDevices(
    std::shared_ptr<kit::backend::Client> client, OrganizationId organizationId, CustomerId customerId) {
  std::vector<service_requests::ServiceRequestDeviceOption> options;
  try {
    // These references point at the coroutine's own copies of the ids, so they stay valid across
    // the await below.
    const std::string& organization = organizationId.value();
    const std::string& customer = customerId.value();
    kit::backend::FilterBuilder query = client->from("devices")
                                            .select("id,customer_id,manufacturer,model,serial_number")
                                            .eq("organization_id", organization)
                                            .eq("customer_id", customer);
    // Leaves archived devices out, so they cannot be chosen for a new request.
    query.isNull("archived_at");
    kit::backend::QueryResult result = co_await query.execute();
    // Unlike an empty list, which loads as no devices, a reply of another shape is an error.
    if (!result.data.isArray()) throw kit::FormatError("devices reply is not a list");
    for (const kit::Json& row : result.data.elements()) {
      if (!row.isObject()) throw kit::FormatError("invalid device row");
      const std::string id = deviceRowText(row, "id");
      const std::string owner = deviceRowText(row, "customer_id");
      const std::string manufacturer = deviceRowLabel(row, "manufacturer");
      const std::string model = deviceRowLabel(row, "model");
      const std::string serial = deviceRowLabel(row, "serial_number");
      // The owner is compared again although the query filters on it. One foreign row makes the
      // whole answer a failure instead of being skipped.
      if (owner != customer) throw kit::FormatError("device outside customer scope");
      DeviceId device = DeviceId::require(id);
      // The name has to be built before the next statement, which moves device into the option.
      std::string name =
          service_requests::serviceRequestDeviceDisplayName(device, manufacturer, model, serial);
      options.push_back({std::move(device), CustomerId::require(owner), std::move(name)});
    }
  } catch (...) {
    // Devices gathered before the error are dropped, so the caller gets a full list or none.
    co_return CustomerServiceRequestDeviceReferenceData::failure();
  }
  // Sorts by name and settles equal names by id, which keeps the order the same from read to read:
  // two devices with the same name and the ids "d-1" and "d-2" stay in that order. The comparison
  // is plain text order, not that of a language, so "Zeta" comes before "alfa".
  std::sort(options.begin(), options.end(), [](const auto& a, const auto& b) {
    if (a.displayName != b.displayName) return a.displayName < b.displayName;
    return a.id < b.id;
  });
  co_return CustomerServiceRequestDeviceReferenceData::loaded(std::move(options));
}

// Decides between three answers: no access object or a "no" gives not granted, an error while
// asking gives failure, and only a "yes" leads to the devices query. Not granted and failure must
// stay apart, because the caller can tell them by state().
kit::Future<CustomerServiceRequestDeviceReferenceData> customerDevicesIfAvailable(
    std::shared_ptr<kit::backend::Client> client,
    std::shared_ptr<const service_requests::ServiceRequestOptionalIntegrationAccess> access,
    OrganizationId organizationId, CustomerId customerId) {
  bool available = false;
  try {
    if (access) available = co_await access->isDevicesAvailable();
  } catch (...) {
    co_return CustomerServiceRequestDeviceReferenceData::failure();
  }
  if (!available) co_return CustomerServiceRequestDeviceReferenceData::notGranted();
  kit::Future<CustomerServiceRequestDeviceReferenceData> read =
      readCustomerDevices(std::move(client), std::move(organizationId), std::move(customerId));
  co_return co_await std::move(read);
}

// Sends the create call and reduces every ending to a write result, so no exception leaves it.
kit::Future<service_requests::ServiceRequestWriteResult> sendCustomerCreate(
    std::shared_ptr<kit::backend::Client> client, kit::Json params) {
  // Starts as a failure, so a reply that is not a UUID text, such as null or a number, ends as
  // unavailable without a branch of its own.
  service_requests::ServiceRequestWriteResult result =
      service_requests::ServiceRequestWriteFailure{WriteOutcome::unavailable};
  try {
    kit::Future<kit::Json> call = client->rpc("create_service_request_for_customer", std::move(params));
    const kit::Json reply = co_await std::move(call);
    // Spaces around the id are tolerated. The id itself is only checked, not passed on to the
    // caller.
    if (reply.isString() && kit::isUuid(kit::text::trim(reply.asString())))
      result = service_requests::ServiceRequestWriteSuccess{};
  } catch (const kit::backend::BackendError& e) {
    result = service_requests::ServiceRequestWriteFailure{
        service_requests::serviceRequestWriteFailureCodeFor(e.code())};
  } catch (...) {
    result = service_requests::ServiceRequestWriteFailure{WriteOutcome::unavailable};
  }
  co_return result;
}

// The stand-by device source used when nothing else is bound. It answers at once and needs no
// client.
class NotGrantedCustomerServiceRequestDeviceReferenceSource final
    : public CustomerServiceRequestDeviceReferenceSource {
 public:
  kit::Future<CustomerServiceRequestDeviceReferenceData> getForCustomer(OrganizationId,
                                                                        CustomerId) const override {
    return kit::Future<CustomerServiceRequestDeviceReferenceData>::ready(
        CustomerServiceRequestDeviceReferenceData::notGranted());
  }
};

}  // namespace

// Defined here rather than in the header, which gives each interface one home for its virtual
// table on platforms that place it with the first non-inline virtual function.
CustomerServiceRequestReadStore::~CustomerServiceRequestReadStore() = default;
CustomerServiceRequestWriter::~CustomerServiceRequestWriter() = default;
CustomerServiceRequestDeviceReferenceSource::~CustomerServiceRequestDeviceReferenceSource() = default;

kit::Future<std::vector<service_requests::ServiceRequestReadModel>>
SupabaseCustomerServiceRequestReadStore::listForCustomer(OrganizationId organizationId,
                                                         CustomerId customerId) const {
  // The client and the mapper are copied into the coroutine before the first await, since the
  // coroutine does not keep the store alive. Using client_ or mapper_ after the await would read a
  // store that may be gone.
  auto client = client_;
  const service_requests::ServiceRequestReadRowMapper mapper = mapper_;
  kit::backend::FilterBuilder query = client->from("service_requests")
                                          .select(service_requests::kServiceRequestColumns)
                                          .eq("organization_id", organizationId.value())
                                          .eq("customer_id", customerId.value());
  query.order("created_at", {.ascending = false});
  kit::Json reply = co_await service_requests::guardedServiceRequestRead(std::move(query));
  std::vector<service_requests::ServiceRequestReadModel> requests = mapper.mapList(reply, organizationId);
  // One request of another customer, or of none, fails the whole list.
  for (const service_requests::ServiceRequestReadModel& request : requests)
    requireCustomer(request, customerId);
  co_return requests;
}

// Filters by id, organization and customer together, so a request of another customer looks the
// same as one that does not exist: both give no value.
kit::Future<std::optional<service_requests::ServiceRequestReadModel>>
SupabaseCustomerServiceRequestReadStore::getByIdForCustomer(OrganizationId organizationId,
                                                            CustomerId customerId,
                                                            ServiceRequestId requestId) const {
  auto client = client_;
  const service_requests::ServiceRequestReadRowMapper mapper = mapper_;
  kit::backend::FilterBuilder query = client->from("service_requests")
                                          .select(service_requests::kServiceRequestColumns)
                                          .eq("id", requestId.value())
                                          .eq("organization_id", organizationId.value())
                                          .eq("customer_id", customerId.value());
  query.maybeSingle();
  kit::Json reply = co_await service_requests::guardedServiceRequestRead(std::move(query));
  // Null is the normal answer for no match and must be handled before the object check, which
  // would turn it into a failure.
  if (reply.isNull()) co_return std::nullopt;
  if (!reply.isObject()) throw service_requests::ServiceRequestReadFailure();
  std::optional<service_requests::ServiceRequestReadModel> found = mapper.mapSingle(reply, organizationId);
  // The mapper may give no value, so the customer is checked only when there is a request.
  if (found) requireCustomer(*found, customerId);
  co_return found;
}

// An ordinary function, not a coroutine: the input is checked during the call, and a title of "  "
// gives an invalid result without anything being sent.
kit::Future<service_requests::ServiceRequestWriteResult> SupabaseCustomerServiceRequestWriter::create(
    CreateCustomerServiceRequestCommand command) const {
  const std::string title(kit::text::trim(command.title));
  const std::string description(kit::text::trim(command.description));
  if (title.empty() || description.empty())
    return kit::Future<service_requests::ServiceRequestWriteResult>::ready(
        service_requests::ServiceRequestWriteFailure{WriteOutcome::invalid});
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", command.organizationId.value());
  // The device parameter is sent in either case; without a device its value is an empty kit::Json.
  params.set("device_id_input", command.deviceId ? kit::Json(command.deviceId->value()) : kit::Json());
  params.set("title_input", title);
  params.set("description_input", description);
  params.set("priority_input", std::string(service_requests::serviceRequestPriorityWire(command.priority)));
  // The client is handed over as its own shared pointer, so the call can finish even if this
  // writer is destroyed meanwhile.
  return sendCustomerCreate(client_, std::move(params).build());
}

kit::Future<CustomerServiceRequestDeviceReferenceData>
SupabaseCustomerServiceRequestDeviceReferenceSource::getForCustomer(OrganizationId organizationId,
                                                                    CustomerId customerId) const {
  return customerDevicesIfAvailable(client_, access_, std::move(organizationId), std::move(customerId));
}

// Gives a fingerprint only if the role is customer and the scope yields a customer id. Whoever
// holds a result can therefore rely on portalCustomerIdOf returning a value for it.
std::optional<ActiveOrganizationContextFingerprint> portalCustomerFingerprint(
    const PlatformContext* context) {
  std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      ActiveOrganizationContextFingerprint::tryFrom(context);
  if (!fingerprint || fingerprint->membershipRole != MembershipRole::customer) return std::nullopt;
  if (!portalCustomerIdOf(*fingerprint)) return std::nullopt;
  return fingerprint;
}

std::optional<ActiveOrganizationContextFingerprint> portalCustomerFingerprint(
    const std::optional<PlatformContext>& context) {
  // The pointer refers to the caller's optional and is used only during this call.
  return portalCustomerFingerprint(context ? &*context : nullptr);
}

// The scope may be absent, so it is checked before its customer id is asked for.
std::optional<CustomerId> portalCustomerIdOf(const ActiveOrganizationContextFingerprint& fingerprint) {
  if (!fingerprint.accessScope) return std::nullopt;
  return fingerprint.accessScope->customerId();
}

// The extern declarations in the header give these const objects external linkage. Without them a
// const at namespace scope would be private to this source file and other files could not link to
// it.
const kit::Provider<std::shared_ptr<const CustomerServiceRequestReadStore>>
    customerServiceRequestReadStoreProvider =
        kit::portProvider<const CustomerServiceRequestReadStore>("CustomerServiceRequestReadStore");
const kit::Provider<std::shared_ptr<const CustomerServiceRequestWriter>>
    customerServiceRequestWriterProvider =
        kit::portProvider<const CustomerServiceRequestWriter>("CustomerServiceRequestWriter");
// Unlike the two providers above, this one has a working default, so a product without devices
// needs no binding and its device choice simply reads as not granted.
const kit::Provider<std::shared_ptr<const CustomerServiceRequestDeviceReferenceSource>>
    customerServiceRequestDeviceReferenceSourceProvider =
        kit::Provider<std::shared_ptr<const CustomerServiceRequestDeviceReferenceSource>>([](kit::Ref&) {
          return std::shared_ptr<const CustomerServiceRequestDeviceReferenceSource>(
              std::make_shared<NotGrantedCustomerServiceRequestDeviceReferenceSource>());
        }).named("customerServiceRequestDeviceReferenceSourceProvider");

}  // namespace talvaris::customer_portal
