// What the service-request form offers: the organization's customers and devices, each from an optional
// integration that may be not granted (module off or no access), loaded or failed. A device of a customer
// is offered only when that customer is among the loaded options. The composition binds the source and the
// availability port; screens read serviceRequestFormReferenceDataProvider with their own fingerprint.
//
//   const kit::AsyncValue<ServiceRequestFormReferenceData>& data =
//       ref.watch(talvaris::service_requests::serviceRequestFormReferenceDataProvider(fingerprint));
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/reference_data_state.h"

namespace talvaris {
namespace customers {
class CustomerStore;
}  // namespace customers
namespace devices {
class OrganizationDeviceStore;
}  // namespace devices
}  // namespace talvaris

namespace talvaris::service_requests {

using ServiceRequestReferenceDataState = ReferenceDataState;

struct ServiceRequestCustomerOption {
  CustomerId id;
  std::string displayName;
  friend bool operator==(const ServiceRequestCustomerOption&, const ServiceRequestCustomerOption&) = default;
};

struct ServiceRequestDeviceOption {
  DeviceId id;
  std::optional<CustomerId> customerId;  // none for the organization's own devices
  std::string displayName;
  friend bool operator==(const ServiceRequestDeviceOption&, const ServiceRequestDeviceOption&) = default;
};

class ServiceRequestFormReferenceData {
 public:
  // The options count only in state loaded; otherwise the lists are empty whatever was passed.
  ServiceRequestFormReferenceData(ServiceRequestReferenceDataState customersState,
                                  ServiceRequestReferenceDataState devicesState,
                                  std::vector<ServiceRequestCustomerOption> customers = {},
                                  std::vector<ServiceRequestDeviceOption> devices = {});
  static ServiceRequestFormReferenceData notGranted();
  static ServiceRequestFormReferenceData failed();

  const std::vector<ServiceRequestCustomerOption>& customers() const { return customers_; }
  const std::vector<ServiceRequestDeviceOption>& devices() const { return devices_; }
  ServiceRequestReferenceDataState customersState() const { return customersState_; }
  ServiceRequestReferenceDataState devicesState() const { return devicesState_; }
  friend bool operator==(const ServiceRequestFormReferenceData&,
                         const ServiceRequestFormReferenceData&) = default;

 private:
  ServiceRequestReferenceDataState customersState_;
  ServiceRequestReferenceDataState devicesState_;
  std::vector<ServiceRequestCustomerOption> customers_;
  std::vector<ServiceRequestDeviceOption> devices_;
};

// Whether the customers and devices modules are usable now (the composition reads the module access).
class ServiceRequestOptionalIntegrationAccess {
 public:
  virtual ~ServiceRequestOptionalIntegrationAccess();
  virtual kit::Future<bool> isCustomersAvailable() const = 0;
  virtual kit::Future<bool> isDevicesAvailable() const = 0;
};

class OrganizationServiceRequestFormReferenceDataSource {
 public:
  virtual ~OrganizationServiceRequestFormReferenceDataSource();
  virtual kit::Future<ServiceRequestFormReferenceData> getForOrganization(
      OrganizationId organizationId) const = 0;
};

// Asks the access port first and obtains a store only for a granted integration.
class OptionalIntegrationOrganizationServiceRequestFormReferenceDataSource final
    : public OrganizationServiceRequestFormReferenceDataSource {
 public:
  using CustomerStoreFactory = std::function<std::shared_ptr<const customers::CustomerStore>()>;
  using DeviceStoreFactory = std::function<std::shared_ptr<const devices::OrganizationDeviceStore>()>;
  static std::shared_ptr<const OptionalIntegrationOrganizationServiceRequestFormReferenceDataSource> lazy(
      std::shared_ptr<const ServiceRequestOptionalIntegrationAccess> access, CustomerStoreFactory customers,
      DeviceStoreFactory devices);
  OptionalIntegrationOrganizationServiceRequestFormReferenceDataSource(
      std::shared_ptr<const ServiceRequestOptionalIntegrationAccess> access, CustomerStoreFactory customers,
      DeviceStoreFactory devices)
      : access_(std::move(access)), customers_(std::move(customers)), devices_(std::move(devices)) {}
  kit::Future<ServiceRequestFormReferenceData> getForOrganization(
      OrganizationId organizationId) const override;

 private:
  std::shared_ptr<const ServiceRequestOptionalIntegrationAccess> access_;
  CustomerStoreFactory customers_;
  DeviceStoreFactory devices_;
};

// Manufacturer and model joined by a blank, then " (" + serial + ")"; the serial alone, the joined text
// alone, or the id when all three are blank.
std::string serviceRequestDeviceDisplayName(const DeviceId& id, const std::string& manufacturer,
                                            const std::string& model, const std::string& serialNumber);

struct ActiveOrganizationContextFingerprintHash {
  std::size_t operator()(const ActiveOrganizationContextFingerprint& fingerprint) const;
};

// Unbound it fails with "OrganizationServiceRequestFormReferenceDataSource requires a product composition
// override.".
extern const kit::Provider<std::shared_ptr<const OrganizationServiceRequestFormReferenceDataSource>>
    organizationServiceRequestFormReferenceDataSourceProvider;
// Per fingerprint: not granted unless the fingerprint is the active one and may view service requests
// (a member's keys watched, so the data follows them); a context change during the read gives not granted.
extern const kit::FutureProvider<ServiceRequestFormReferenceData>::Family<
    ActiveOrganizationContextFingerprint, ActiveOrganizationContextFingerprintHash>
    serviceRequestFormReferenceDataProvider;

}  // namespace talvaris::service_requests
