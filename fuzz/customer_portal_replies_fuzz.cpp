// The customer portal's reads from any input (reply statuses, then replies between NUL bytes): each portal
// read over a backend answered from the input settles with a value or a FormatError, the denial, a history
// row's unknown type (StateError), the backend's error or the transport's; the customer's service-request
// store with rows of that customer or its read failure; the request writer and the device choices always
// with a result, the loaded choices all the customer's.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/http/client.h"
#include "src/modules/customer_portal/data/customer_portal_read_repository.h"
#include "src/modules/customer_portal/data/portal_service_request_ports.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/service_requests/data/service_request_reference_data.h"

namespace {

using talvaris::fuzz::require;

constexpr const char* kOrganization = "org-1";
constexpr const char* kCustomer = "c-1";

// Rethrows the stored error so that the catch list can sort it by type. The empty handlers are the
// complete list of accepted failures: an exception of another type matches none of them, leaves
// through the fuzz entry point and ends the run as a crash. A call without an error returns at
// once, and its value is not looked at here.
template <class T>
void requirePortalOutcome(const kit::Future<T>& call) {
  if (!call.hasError()) return;
  try {
    std::rethrow_exception(call.error());
  } catch (const kit::FormatError&) {
  } catch (const kit::StateError&) {  // a history row of an unknown type
  } catch (const talvaris::customer_portal::CustomerPortalReadDeniedException&) {
  } catch (const kit::backend::BackendError&) {
  } catch (const kit::http::HttpError&) {
  }
}

// Narrower than requirePortalOutcome: the request store has a failure type of its own, so a
// FormatError or a BackendError that comes through unwrapped is not caught here and ends the run.
template <class T>
void requireRequestsOutcome(const kit::Future<T>& call) {
  if (!call.hasError()) return;
  try {
    std::rethrow_exception(call.error());
  } catch (const talvaris::service_requests::ServiceRequestReadFailure&) {
  }
}

// Both ids are compared, since a row of the right customer under another organization would be out
// of scope too. An empty list passes.
void requireCustomersRows(const std::vector<talvaris::service_requests::ServiceRequestReadModel>& rows) {
  for (const talvaris::service_requests::ServiceRequestReadModel& row : rows) {
    require(row.organizationId == kOrganization, "a request row is the organization's");
    require(row.customerId == kCustomer, "a request row is the customer's");
  }
}

// Stands in for the integration lookup with answers that are ready at once. Customers are always
// available; only the devices answer varies, so one flag picks the path the device choices take.
class DevicesAvailable final : public talvaris::service_requests::ServiceRequestOptionalIntegrationAccess {
 public:
  explicit DevicesAvailable(bool available) : available_(available) {}
  kit::Future<bool> isCustomersAvailable() const override { return kit::Future<bool>::ready(true); }
  kit::Future<bool> isDevicesAvailable() const override { return kit::Future<bool>::ready(available_); }

 private:
  bool available_;
};

// Each read is settled before the next one starts, so no two portal reads wait on the backend
// together. The values are not inspected; only the kind of failure matters.
void readPortal(const std::vector<std::string_view>& parts) {
  // Part 0 scripts the statuses and parts 1 to 4 are the replies. Seven reads follow but only four
  // replies exist, so the first three are queued a second time to make seven.
  talvaris::fuzz::ScriptedBackend backend(
      parts[0], {parts[1], parts[2], parts[3], parts[4], parts[1], parts[2], parts[3]});
  const talvaris::customer_portal::CustomerPortalReadRepository portal(backend.client());
  const auto organization = talvaris::OrganizationId::require(kOrganization);
  const auto customer = talvaris::CustomerId::require(kCustomer);
  const auto device = talvaris::DeviceId::require("d-1");
  auto one = portal.getCustomer(organization, customer);
  requirePortalOutcome(backend.settle(one));
  auto devices = portal.getDevices(organization, customer);
  requirePortalOutcome(backend.settle(devices));
  auto oneDevice = portal.getDevice(organization, customer, device);
  requirePortalOutcome(backend.settle(oneDevice));
  auto locations = portal.getLocations(organization, customer);
  requirePortalOutcome(backend.settle(locations));
  auto schedule = portal.getMaintenanceSchedule(organization, customer);
  requirePortalOutcome(backend.settle(schedule));
  auto deviceSchedule = portal.getDeviceMaintenanceSchedule(organization, customer, device);
  requirePortalOutcome(backend.settle(deviceSchedule));
  auto history = portal.getDeviceServiceHistory(organization, customer, device);
  requirePortalOutcome(backend.settle(history));
}

void readRequests(const std::vector<std::string_view>& parts) {
  // Four calls share this backend: the list, the single request, the create and the device
  // choices. Five replies are queued for them, with part 2 used twice.
  talvaris::fuzz::ScriptedBackend backend(parts[0], {parts[1], parts[2], parts[3], parts[4], parts[2]});
  const talvaris::customer_portal::SupabaseCustomerServiceRequestReadStore store(backend.client());
  auto list = store.listForCustomer(talvaris::OrganizationId::require(kOrganization),
                                    talvaris::CustomerId::require(kCustomer));
  requireRequestsOutcome(backend.settle(list));
  // Rows exist only when the read succeeded; after an accepted failure there is nothing to
  // compare.
  if (list.hasValue()) requireCustomersRows(list.value());
  auto one = store.getByIdForCustomer(talvaris::OrganizationId::require(kOrganization),
                                      talvaris::CustomerId::require(kCustomer),
                                      talvaris::ServiceRequestId::require("sr-1"));
  requireRequestsOutcome(backend.settle(one));
  // Two layers are tested: hasValue() says the read succeeded, and the optional inside says
  // whether a request was found. Not finding one is a valid answer. The single row is wrapped in a
  // list to reuse the same check.
  if (one.hasValue() && one.value()) requireCustomersRows({*one.value()});

  const talvaris::customer_portal::SupabaseCustomerServiceRequestWriter writer(backend.client());
  auto created = writer.create({.organizationId = talvaris::OrganizationId::require(kOrganization),
                                .deviceId = talvaris::DeviceId::from("d-1"),
                                .title = "Awaria",
                                .description = "Pompa"});
  // Stricter than for the reads: even a refused or malformed reply has to arrive as a value, so an
  // error of any type fails here.
  require(backend.settle(created).hasValue(), "the writer answers every reply with a result");

  // The lowest bit of the first status byte decides whether devices are available: '1' is 0x31 and
  // gives true, '2' is 0x32 and gives false, and an empty part gives false. The fuzzer can
  // therefore reach both settings without an extra input byte.
  const talvaris::customer_portal::SupabaseCustomerServiceRequestDeviceReferenceSource choices(
      backend.client(), std::make_shared<DevicesAvailable>(!parts[0].empty() && (parts[0][0] & 1) != 0));
  auto devices = choices.getForCustomer(talvaris::OrganizationId::require(kOrganization),
                                        talvaris::CustomerId::require(kCustomer));
  require(backend.settle(devices).hasValue(), "the device choices never fail");
  // Calling value() relies on the check just above having passed. An empty list of choices is
  // accepted.
  for (const talvaris::service_requests::ServiceRequestDeviceOption& option : devices.value().devices()) {
    require(option.customerId == kCustomer, "a device choice is the customer's");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Both functions index parts 0 to 4 without looking at the size, so they depend on getting five
  // entries here. The entries are views and own no bytes.
  std::vector<std::string_view> parts = talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 5);
  readPortal(parts);
  // Builds its own backend from the same parts, so its script starts from the beginning whatever
  // the portal reads used up.
  readRequests(parts);
  return 0;
}
