// The device reference data and labels, legacy and optional-integration.
#include "src/modules/devices/data/device_reference_data.h"

#include <set>

#include "src/modules/customers/data/customer_location_store.h"
#include "src/modules/customers/data/customer_store.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::devices {

namespace {

// Keeps a refused module apart from a check that failed, because the form data reports the two as
// different states.
enum class AccessAnswer { granted, notGranted, failure };

// Turns a failing check into an answer, so callers can branch on it without a try block of their
// own. An error raised while awaiting becomes failure and is not passed on.
kit::Future<AccessAnswer> resolveAccess(kit::Future<bool> check) {
  bool granted = false;
  bool failed = false;
  try {
    granted = co_await check;
  } catch (...) {
    failed = true;
  }
  if (failed) co_return AccessAnswer::failure;
  co_return granted ? AccessAnswer::granted : AccessAnswer::notGranted;
}

// Reads the customers and keeps those whose service company is the requested organization, in the
// store's order. Both sources below start from this list, so a customer of another company reaches
// neither the options nor the labels. A store error is passed on to the caller.
kit::Future<std::vector<customers::Customer>> organizationCustomers(
    std::shared_ptr<const customers::CustomerStore> store, OrganizationId organizationId) {
  std::vector<customers::Customer> read = co_await store->getForOrganization(organizationId);
  std::vector<customers::Customer> own;
  for (customers::Customer& customer : read) {
    // Moving out of read is fine because the vector is local and not used after the loop.
    if (customer.serviceCompanyId == organizationId) own.push_back(std::move(customer));
  }
  co_return own;
}

class TalvarisDeviceOptionalIntegrationAccess final : public DeviceOptionalIntegrationAccess {
 public:
  // Holds a provider reference, not a decision, so each question below looks up module access at
  // the time of the call.
  explicit TalvarisDeviceOptionalIntegrationAccess(kit::Ref ref) : ref_(std::move(ref)) {}
  kit::Future<bool> isCustomersAvailable() const override {
    return allowed(ref_, customers::customersModuleKey);
  }
  kit::Future<bool> isLocationsAvailable() const override {
    return allowed(ref_, customers::locationsModuleKey);
  }

 private:
  // Static and with its arguments by value: the coroutine keeps its own copies across the await
  // and does not need the access object to outlive it. A failing lookup surfaces through the
  // future, where resolveAccess() turns it into an answer.
  static kit::Future<bool> allowed(kit::Ref ref, ModuleKey key) {
    ModuleAccessDecision decision = co_await ref.read(currentModuleAccessProvider(key).future());
    co_return decision.isAllowed();
  }
  kit::Ref ref_;
};

}  // namespace

std::string DeviceFormCustomerOption::toString() const {
  return "DeviceFormCustomerOption(id: " + id.value() + ", displayName: " + displayName + ")";
}

std::string DeviceFormLocationOption::toString() const {
  return "DeviceFormLocationOption(id: " + id.value() + ", customerId: " + customerId.value() +
         ", displayName: " + displayName + ")";
}

// Enforces that a list has entries only when its state is loaded. Callers may pass leftovers
// together with another state; they are dropped here, so readers never see partial data marked as
// failed or not granted.
DeviceFormReferenceData::DeviceFormReferenceData(Parts parts) : parts_(std::move(parts)) {
  if (parts_.customersState != DeviceFormReferenceDataState::loaded) parts_.customers.clear();
  if (parts_.locationsState != DeviceFormReferenceDataState::loaded) parts_.locations.clear();
}

// An empty result can mean that the customer has no locations or that they were not loaded; a
// caller who needs the difference has to look at the locations state.
std::vector<DeviceFormLocationOption> DeviceFormReferenceData::locationsForCustomer(
    const CustomerId& customerId) const {
  std::vector<DeviceFormLocationOption> result;
  if (parts_.locationsState != DeviceFormReferenceDataState::loaded) return result;
  for (const DeviceFormLocationOption& option : parts_.locations) {
    if (option.customerId == customerId) result.push_back(option);
  }
  return result;
}

// Unless the customers were loaded the list is empty, so this returns false for every id. False
// therefore does not prove that the customer does not exist.
bool DeviceFormReferenceData::hasCustomer(const CustomerId& customerId) const {
  for (const DeviceFormCustomerOption& option : parts_.customers) {
    if (option.id == customerId) return true;
  }
  return false;
}

// An absent id and an id without a label both give nullopt, so the caller needs one fallback for
// both. The map is keyed by the id's string value.
std::optional<std::string> DeviceReferenceLabels::customerNameFor(
    const std::optional<CustomerId>& customerId) const {
  if (!customerId) return std::nullopt;
  auto it = customerNames_.find(customerId->value());
  if (it == customerNames_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> DeviceReferenceLabels::locationNameFor(
    const std::optional<CustomerLocationId>& locationId) const {
  if (!locationId) return std::nullopt;
  auto it = locationNames_.find(locationId->value());
  if (it == locationNames_.end()) return std::nullopt;
  return it->second;
}

DeviceOptionalIntegrationAccess::~DeviceOptionalIntegrationAccess() = default;
OrganizationDeviceFormReferenceDataSource::~OrganizationDeviceFormReferenceDataSource() = default;
OrganizationDeviceReferenceLabelsSource::~OrganizationDeviceReferenceLabelsSource() = default;

kit::Future<DeviceFormReferenceData> LegacyCustomerBoundOrganizationDeviceFormReferenceDataSource::read(
    OrganizationId organizationId, bool includeLocations) const {
  // Local copies of the shared pointers keep the stores alive in the coroutine frame. After the
  // first await nothing is read through this, so the source may be released while a read is
  // running.
  auto customers = customers_;
  auto locations = locations_;
  std::vector<customers::Customer> own = co_await organizationCustomers(customers, organizationId);
  DeviceFormReferenceData::Parts parts;
  std::set<CustomerId> ids;
  std::vector<CustomerId> idList;
  for (const customers::Customer& customer : own) {
    parts.customers.push_back({customer.id, customer.name});
    // The store is asked once per customer id, in order of first appearance: records c-1, c-2, c-1
    // give the id list c-1, c-2. The set is used again below to filter the locations.
    if (ids.insert(customer.id).second) idList.push_back(customer.id);
  }
  if (!includeLocations) {
    // Without permission the location store is not called, and the state says so, which keeps an
    // empty list from being taken for "no locations".
    parts.locationsState = DeviceFormReferenceDataState::notGranted;
    co_return DeviceFormReferenceData(std::move(parts));
  }
  // With no customers there is nothing to look up, so the location store is not asked with an
  // empty id list.
  if (own.empty()) co_return DeviceFormReferenceData();
  bool failed = false;
  try {
    // This await is inside the try block, unlike the customer read above: a failure here costs the
    // locations only, whereas a failed customer read fails the whole call.
    std::vector<customers::CustomerLocation> sites = co_await locations->getForCustomers(idList);
    for (const customers::CustomerLocation& site : sites) {
      // Locations whose customer is not among the organization's own are dropped, even if the
      // store returns them.
      if (ids.contains(site.customerId)) parts.locations.push_back({site.id, site.customerId, site.name});
    }
  } catch (...) {
    failed = true;
  }
  if (failed) {
    // Entries gathered before the error are discarded, so the result holds either the full list or
    // none. The customers stay in it.
    parts.locations.clear();
    parts.locationsState = DeviceFormReferenceDataState::failure;
  }
  co_return DeviceFormReferenceData(std::move(parts));
}

kit::Future<DeviceReferenceLabels> LegacyCustomerBoundOrganizationDeviceReferenceLabelsSource::read(
    OrganizationId organizationId, bool includeLocations) const {
  auto customers = customers_;
  auto locations = locations_;
  std::vector<customers::Customer> own = co_await organizationCustomers(customers, organizationId);
  std::map<std::string, std::string> customerNames;
  std::vector<CustomerId> idList;
  for (const customers::Customer& customer : own) {
    // The check must come before the assignment below, which adds the key. Customers with the same
    // id are requested once, and the last name read is the one kept.
    if (!customerNames.contains(customer.id.value())) idList.push_back(customer.id);
    customerNames[customer.id.value()] = customer.name;
  }
  // Labels without location names are a valid result; the location store is skipped when there is
  // no customer to ask about or no permission.
  if (own.empty() || !includeLocations) co_return DeviceReferenceLabels(std::move(customerNames));
  std::map<std::string, std::string> locationNames;
  bool failed = false;
  try {
    std::vector<customers::CustomerLocation> sites = co_await locations->getForCustomers(idList);
    for (const customers::CustomerLocation& site : sites) {
      if (customerNames.contains(site.customerId.value())) locationNames[site.id.value()] = site.name;
    }
  } catch (...) {
    failed = true;
  }
  // On failure the partly filled location map is left out, while the customer names are still
  // returned.
  if (failed) co_return DeviceReferenceLabels(std::move(customerNames));
  co_return DeviceReferenceLabels(std::move(customerNames), std::move(locationNames));
}

kit::Future<DeviceFormReferenceData>
OptionalIntegrationOrganizationDeviceFormReferenceDataSource::getForOrganization(
    OrganizationId organizationId) const {
  auto legacy = legacy_;
  auto access = access_;
  // Customers are checked first because the locations hang on them: without access to customers
  // neither store is read and the location check is not made.
  AccessAnswer customers = co_await resolveAccess(access->isCustomersAvailable());
  if (customers == AccessAnswer::notGranted) {
    co_return DeviceFormReferenceData(
        DeviceFormReferenceData::Parts{.customersState = DeviceFormReferenceDataState::notGranted,
                                       .locationsState = DeviceFormReferenceDataState::notGranted});
  }
  // Only the customers are marked as failed; the locations count as not granted because their
  // access was never asked for.
  if (customers == AccessAnswer::failure) {
    co_return DeviceFormReferenceData(
        DeviceFormReferenceData::Parts{.customersState = DeviceFormReferenceDataState::failure,
                                       .locationsState = DeviceFormReferenceDataState::notGranted});
  }
  AccessAnswer locations = co_await resolveAccess(access->isLocationsAvailable());
  std::optional<DeviceFormReferenceData> read;
  try {
    // Locations are requested only on a clear grant. A failed check is treated like a refusal for
    // the read, and the difference is restored in the state below.
    read = co_await legacy->read(organizationId, locations == AccessAnswer::granted);
  } catch (...) {
    read.reset();
  }
  // Reached when the read threw. The customers are marked as failed, and the locations too, unless
  // access to them had been refused, in which case that reason is kept.
  if (!read) {
    co_return DeviceFormReferenceData(DeviceFormReferenceData::Parts{
        .customersState = DeviceFormReferenceDataState::failure,
        .locationsState = locations == AccessAnswer::notGranted ? DeviceFormReferenceDataState::notGranted
                                                                : DeviceFormReferenceDataState::failure});
  }
  DeviceFormReferenceData::Parts parts{.customers = read->customers(), .locations = read->locations()};
  // The read knows only whether locations were wanted, so its state counts only after a grant. For
  // example, if the location check failed, the read ran without locations and reported notGranted;
  // the result must say failure instead.
  parts.locationsState = locations == AccessAnswer::granted      ? read->locationsState()
                         : locations == AccessAnswer::notGranted ? DeviceFormReferenceDataState::notGranted
                                                                 : DeviceFormReferenceDataState::failure;
  co_return DeviceFormReferenceData(std::move(parts));
}

kit::Future<DeviceReferenceLabels>
OptionalIntegrationOrganizationDeviceReferenceLabelsSource::getForOrganization(
    OrganizationId organizationId) const {
  auto legacy = legacy_;
  auto access = access_;
  // Labels have no state to carry a reason, so a refused and a failed check end alike, with no
  // names at all.
  if (co_await resolveAccess(access->isCustomersAvailable()) != AccessAnswer::granted) {
    co_return DeviceReferenceLabels();
  }
  // The location check runs after the customer check has passed. If it is refused or fails, the
  // customer names are still read.
  bool locations = co_await resolveAccess(access->isLocationsAvailable()) == AccessAnswer::granted;
  std::optional<DeviceReferenceLabels> read;
  try {
    read = co_await legacy->read(organizationId, locations);
  } catch (...) {
    read.reset();
  }
  // A failed read gives empty labels and not an error, so a screen that shows devices can go on
  // without the names.
  co_return read ? std::move(*read) : DeviceReferenceLabels();
}

const kit::Provider<std::shared_ptr<const DeviceOptionalIntegrationAccess>>
    deviceOptionalIntegrationAccessProvider =
        kit::Provider<std::shared_ptr<const DeviceOptionalIntegrationAccess>>([](kit::Ref& ref) {
          return std::shared_ptr<const DeviceOptionalIntegrationAccess>(
              std::make_shared<TalvarisDeviceOptionalIntegrationAccess>(ref));
        }).named("deviceOptionalIntegrationAccessProvider");

// The store-reading source is wrapped in the one that checks access, and only the wrapper is
// handed out. Consumers thus cannot read names past the module check.
const kit::Provider<std::shared_ptr<const OrganizationDeviceReferenceLabelsSource>>
    organizationDeviceReferenceLabelsSourceProvider =
        kit::Provider<std::shared_ptr<const OrganizationDeviceReferenceLabelsSource>>([](kit::Ref& ref) {
          auto legacy = std::make_shared<const LegacyCustomerBoundOrganizationDeviceReferenceLabelsSource>(
              ref.watch(customers::devicesCustomerStoreProvider),
              ref.watch(customers::devicesCustomerLocationStoreProvider));
          return std::shared_ptr<const OrganizationDeviceReferenceLabelsSource>(
              std::make_shared<OptionalIntegrationOrganizationDeviceReferenceLabelsSource>(
                  legacy, ref.watch(deviceOptionalIntegrationAccessProvider)));
        }).named("organizationDeviceReferenceLabelsSourceProvider");

// Built the same way as the labels source and on the same access provider, so replacing that
// provider affects the form data and the labels together.
const kit::Provider<std::shared_ptr<const OrganizationDeviceFormReferenceDataSource>>
    organizationDeviceFormReferenceDataSourceProvider =
        kit::Provider<std::shared_ptr<const OrganizationDeviceFormReferenceDataSource>>([](kit::Ref& ref) {
          auto legacy = std::make_shared<const LegacyCustomerBoundOrganizationDeviceFormReferenceDataSource>(
              ref.watch(customers::devicesCustomerStoreProvider),
              ref.watch(customers::devicesCustomerLocationStoreProvider));
          return std::shared_ptr<const OrganizationDeviceFormReferenceDataSource>(
              std::make_shared<OptionalIntegrationOrganizationDeviceFormReferenceDataSource>(
                  legacy, ref.watch(deviceOptionalIntegrationAccessProvider)));
        }).named("organizationDeviceFormReferenceDataSourceProvider");

}  // namespace talvaris::devices
