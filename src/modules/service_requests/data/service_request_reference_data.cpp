// The form's reference data: per-integration states, the lazy source and the provider per fingerprint.
#include "src/modules/service_requests/data/service_request_reference_data.h"

#include <set>

#include "kit/text/trim.h"
#include "src/modules/customers/data/customer_store.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/devices/data/organization_device_store.h"
#include "src/modules/devices/model/device.h"
#include "src/modules/service_requests/model/service_request_capabilities.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"

namespace talvaris::service_requests {

using State = ServiceRequestReferenceDataState;

// Options passed with any other state are dropped, so the defaulted equality treats two results
// with the same non-loaded states as equal, whatever lists came with them.
ServiceRequestFormReferenceData::ServiceRequestFormReferenceData(
    State customersState, State devicesState, std::vector<ServiceRequestCustomerOption> customers,
    std::vector<ServiceRequestDeviceOption> devices)
    : customersState_(customersState), devicesState_(devicesState) {
  if (customersState == State::loaded) customers_ = std::move(customers);
  if (devicesState == State::loaded) devices_ = std::move(devices);
}

ServiceRequestFormReferenceData ServiceRequestFormReferenceData::notGranted() {
  return ServiceRequestFormReferenceData(State::notGranted, State::notGranted);
}

ServiceRequestFormReferenceData ServiceRequestFormReferenceData::failed() {
  return ServiceRequestFormReferenceData(State::failure, State::failure);
}

ServiceRequestOptionalIntegrationAccess::~ServiceRequestOptionalIntegrationAccess() = default;
OrganizationServiceRequestFormReferenceDataSource::~OrganizationServiceRequestFormReferenceDataSource() =
    default;

// Every part is trimmed before it is tested, so a text of blanks counts as missing. Manufacturer "
// A ", model " " and serial "77" give "A (77)"; with the serial blank too, the result is "A".
std::string serviceRequestDeviceDisplayName(const DeviceId& id, const std::string& manufacturer,
                                            const std::string& model, const std::string& serialNumber) {
  std::string joined;
  for (std::string_view part : {kit::text::trim(manufacturer), kit::text::trim(model)}) {
    if (part.empty()) continue;
    // The separator is added only once something stands before it, so a model without a
    // manufacturer gets no leading blank.
    if (!joined.empty()) joined += ' ';
    joined += part;
  }
  const std::string serial(kit::text::trim(serialNumber));
  // The case with both empty must come first: the next two tests each check one side and rely on
  // the other being filled.
  if (joined.empty() && serial.empty()) return id.value();
  if (joined.empty()) return serial;
  if (serial.empty()) return joined;
  return joined + " (" + serial + ")";
}

// Equal fingerprints must give equal hashes, so only fields that take part in their equality
// belong here. A missing access scope is hashed as an empty string.
std::size_t ActiveOrganizationContextFingerprintHash::operator()(
    const ActiveOrganizationContextFingerprint& fingerprint) const {
  return kit::hashValues(fingerprint.identityId.value(), fingerprint.organizationId.value(),
                         membershipRoleWire(fingerprint.membershipRole),
                         fingerprint.accessScope ? fingerprint.accessScope->cacheKey() : std::string());
}

// Only stores the port and the two factories; no store is created until getForOrganization has
// found its integration granted.
std::shared_ptr<const OptionalIntegrationOrganizationServiceRequestFormReferenceDataSource>
OptionalIntegrationOrganizationServiceRequestFormReferenceDataSource::lazy(
    std::shared_ptr<const ServiceRequestOptionalIntegrationAccess> access, CustomerStoreFactory customers,
    DeviceStoreFactory devices) {
  return std::make_shared<const OptionalIntegrationOrganizationServiceRequestFormReferenceDataSource>(
      std::move(access), std::move(customers), std::move(devices));
}

namespace {

// True: granted, false: not granted, none: the check failed.
kit::Future<std::optional<bool>> resolveAccess(kit::Future<bool> check) {
  // A check that throws while awaited ends as an empty value instead of an exception, so a failed
  // customers check does not stop the devices check.
  std::optional<bool> granted;
  try {
    granted = co_await std::move(check);
  } catch (...) {
    granted.reset();
  }
  co_return granted;
}

// For a granted integration, loaded is provisional: getForOrganization changes it to failure if
// the read that follows throws.
State stateOf(const std::optional<bool>& access) {
  if (!access) return State::failure;
  return *access ? State::loaded : State::notGranted;
}

}  // namespace

kit::Future<ServiceRequestFormReferenceData>
OptionalIntegrationOrganizationServiceRequestFormReferenceDataSource::getForOrganization(
    OrganizationId organizationId) const {
  // Local copies keep the port and the factories alive across the awaits below, independent of the
  // lifetime of this source.
  auto access = access_;
  auto customerFactory = customers_;
  auto deviceFactory = devices_;
  const std::string organization = organizationId.value();
  kit::Future<std::optional<bool>> customersCheck = resolveAccess(access->isCustomersAvailable());
  const std::optional<bool> customersAccess = co_await std::move(customersCheck);
  kit::Future<std::optional<bool>> devicesCheck = resolveAccess(access->isDevicesAvailable());
  const std::optional<bool> devicesAccess = co_await std::move(devicesCheck);
  State customersState = stateOf(customersAccess);
  State devicesState = stateOf(devicesAccess);
  std::vector<ServiceRequestCustomerOption> customers;
  std::set<CustomerId> customerIds;
  // Comparing the optional with true holds only for a granted check; both false and an empty value
  // skip the factory.
  if (customersAccess == true) {
    try {
      std::shared_ptr<const customers::CustomerStore> store = customerFactory();
      kit::Future<std::vector<customers::Customer>> read = store->getForCompany(organizationId, false);
      std::vector<customers::Customer> rows = co_await std::move(read);
      for (const customers::Customer& customer : rows) {
        // A customer of another company is skipped and the rest are kept, unlike the request
        // reader, where one foreign row fails the whole list.
        if (customer.serviceCompanyId != organization) continue;
        customers.push_back({customer.id, customer.name});
        // The ids are collected for the device filter below, which is why customers are read
        // before devices.
        customerIds.insert(customer.id);
      }
    } catch (...) {
      // Also reached when the factory throws or the loop stops halfway. The options and the id set
      // are emptied together so that no partial list remains.
      customers.clear();
      customerIds.clear();
      customersState = State::failure;
    }
  }
  std::vector<ServiceRequestDeviceOption> devices;
  if (devicesAccess == true) {
    // Without loaded customers, devices that have an owner cannot be matched to an option. If the
    // customers read failed, a device without an owner is still offered, one owned by C1 is left
    // out, and the devices state stays loaded.
    const bool customerDevicesOffered = customersAccess == true && customersState == State::loaded;
    try {
      std::shared_ptr<const devices::OrganizationDeviceStore> store = deviceFactory();
      kit::Future<std::vector<devices::Device>> read = store->getForOrganization(organizationId, false);
      std::vector<devices::Device> rows = co_await std::move(read);
      for (const devices::Device& device : rows) {
        const std::optional<CustomerId>& owner = device.customerId;
        // With only C1 loaded, a device of C1 and a device without an owner pass, while a device
        // of C2 is dropped silently.
        if (owner && (!customerDevicesOffered || !customerIds.contains(*owner))) continue;
        devices.push_back({device.id, owner,
                           serviceRequestDeviceDisplayName(device.id, device.manufacturer, device.model,
                                                           device.serialNumber)});
      }
    } catch (...) {
      // Touches the devices alone; customers that were already loaded stay in the result.
      devices.clear();
      devicesState = State::failure;
    }
  }
  ServiceRequestFormReferenceData data(customersState, devicesState, std::move(customers),
                                       std::move(devices));
  co_return data;
}

namespace {

// The fingerprint factory takes a pointer, so a missing context is passed as null.
std::optional<ActiveOrganizationContextFingerprint> referenceFingerprintOf(
    const std::optional<PlatformContext>& context) {
  return ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
}

// Both parameters are taken by value because the coroutine outlives the provider callback, whose
// arguments are references.
kit::Future<ServiceRequestFormReferenceData> loadReferenceData(kit::Ref ref,
                                                               ActiveOrganizationContextFingerprint key) {
  // Watches the fingerprint rather than the whole context, so a context change that leaves the
  // fingerprint equal does not rerun the load. The watch comes before the early return, so a
  // refused result is also recomputed when the active context changes.
  const std::optional<ActiveOrganizationContextFingerprint> active =
      ref.watch(activeOrganizationPlatformContextProvider.select(
          [](const std::optional<PlatformContext>& context) { return referenceFingerprintOf(context); }));
  // Only a member's right waits on the keys; while they load it is not granted, and the build re-runs.
  const CapabilityRights rights = key.membershipRole == MembershipRole::member
                                      ? watchCurrentPersonRightsNow(ref, key, KeysRead::latest)
                                      : CapabilityRights(key.membershipRole, {});
  // An empty active fingerprint never equals the key, so having no active organization also ends
  // here. The source provider is watched only after this test, so a refused context never touches
  // it.
  if (!isOrganizationWorkspaceActor(key.membershipRole) || active != key ||
      !rights.canPerform(service_requests::kViewCapability)) {
    co_return ServiceRequestFormReferenceData::notGranted();
  }
  std::shared_ptr<const OrganizationServiceRequestFormReferenceDataSource> source =
      ref.watch(organizationServiceRequestFormReferenceDataSourceProvider);
  kit::Future<ServiceRequestFormReferenceData> read = source->getForOrganization(key.organizationId);
  ServiceRequestFormReferenceData data = co_await std::move(read);
  // The provider may have been disposed during the await, so this must be tested before ref is
  // used again.
  if (!ref.mounted()) co_return ServiceRequestFormReferenceData::notGranted();
  // Uses read, not watch, since the dependency was registered above. The context is compared once
  // more because it may have changed during the await, and the loaded options would then belong to
  // the earlier one.
  const std::optional<PlatformContext>& now = ref.read(activeOrganizationPlatformContextProvider);
  if (!key.matches(now ? &*now : nullptr)) co_return ServiceRequestFormReferenceData::notGranted();
  co_return data;
}

}  // namespace

const kit::Provider<std::shared_ptr<const OrganizationServiceRequestFormReferenceDataSource>>
    organizationServiceRequestFormReferenceDataSourceProvider =
        kit::portProvider<const OrganizationServiceRequestFormReferenceDataSource>(
            "OrganizationServiceRequestFormReferenceDataSource");

// Each distinct fingerprint has its own entry, so another organization, role or access scope does
// not reuse options loaded for the previous one. Automatic disposal releases entries that are no
// longer listened to.
const kit::FutureProvider<ServiceRequestFormReferenceData>::Family<ActiveOrganizationContextFingerprint,
                                                                   ActiveOrganizationContextFingerprintHash>
    serviceRequestFormReferenceDataProvider =
        kit::FutureProvider<ServiceRequestFormReferenceData>::family<
            ActiveOrganizationContextFingerprint, ActiveOrganizationContextFingerprintHash>(
            [](kit::Ref& ref, const ActiveOrganizationContextFingerprint& key) {
              return loadReferenceData(ref, key);
            })
            .named("serviceRequestFormReferenceDataProvider")
            .autoDispose();

}  // namespace talvaris::service_requests
