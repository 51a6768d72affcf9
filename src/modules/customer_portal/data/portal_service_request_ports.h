// What the portal's service-request screens reach the backend through: the customer-scoped read store, the
// writer of a customer's new request, the customer's device choices, their backend adapters and
// providers, and portalCustomerFingerprint (the acting context when it is a usable customer context).
//
//   auto fp = talvaris::customer_portal::portalCustomerFingerprint(contextOrNull);
//   auto rows = co_await store->listForCustomer(fp->organizationId.value(), customerId);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/service_requests/data/service_request_reference_data.h"
#include "src/modules/service_requests/data/service_request_writer.h"
#include "src/modules/service_requests/model/service_request.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class PlatformContext;
}  // namespace talvaris

namespace talvaris::customer_portal {

// The backend takes the customer from the caller's membership: no customer id, no due date.
struct CreateCustomerServiceRequestCommand {
  OrganizationId organizationId;
  std::optional<DeviceId> deviceId{};
  std::string title{};
  std::string description{};
  service_requests::ServiceRequestPriority priority = service_requests::ServiceRequestPriority::normal;
};

class CustomerServiceRequestDeviceReferenceData {
 public:
  static CustomerServiceRequestDeviceReferenceData loaded(
      std::vector<service_requests::ServiceRequestDeviceOption> devices) {
    return CustomerServiceRequestDeviceReferenceData(
        service_requests::ServiceRequestReferenceDataState::loaded, std::move(devices));
  }
  static CustomerServiceRequestDeviceReferenceData notGranted() {
    return CustomerServiceRequestDeviceReferenceData(
        service_requests::ServiceRequestReferenceDataState::notGranted, {});
  }
  static CustomerServiceRequestDeviceReferenceData failure() {
    return CustomerServiceRequestDeviceReferenceData(
        service_requests::ServiceRequestReferenceDataState::failure, {});
  }
  service_requests::ServiceRequestReferenceDataState state() const { return state_; }
  // Empty unless loaded.
  const std::vector<service_requests::ServiceRequestDeviceOption>& devices() const { return devices_; }
  friend bool operator==(const CustomerServiceRequestDeviceReferenceData&,
                         const CustomerServiceRequestDeviceReferenceData&) = default;

 private:
  CustomerServiceRequestDeviceReferenceData(service_requests::ServiceRequestReferenceDataState state,
                                            std::vector<service_requests::ServiceRequestDeviceOption> devices)
      : state_(state), devices_(std::move(devices)) {}
  service_requests::ServiceRequestReferenceDataState state_{};
  std::vector<service_requests::ServiceRequestDeviceOption> devices_{};
};

class CustomerServiceRequestReadStore {
 public:
  virtual ~CustomerServiceRequestReadStore();
  // Newest first.
  virtual kit::Future<std::vector<service_requests::ServiceRequestReadModel>> listForCustomer(
      OrganizationId organizationId, CustomerId customerId) const = 0;
  virtual kit::Future<std::optional<service_requests::ServiceRequestReadModel>> getByIdForCustomer(
      OrganizationId organizationId, CustomerId customerId, ServiceRequestId requestId) const = 0;
};

class CustomerServiceRequestWriter {
 public:
  virtual ~CustomerServiceRequestWriter();
  // Success or failure; never blocked, never throws for input or backend problems.
  virtual kit::Future<service_requests::ServiceRequestWriteResult> create(
      CreateCustomerServiceRequestCommand command) const = 0;
};

class CustomerServiceRequestDeviceReferenceSource {
 public:
  virtual ~CustomerServiceRequestDeviceReferenceSource();
  // Never fails: a problem is the failure form.
  virtual kit::Future<CustomerServiceRequestDeviceReferenceData> getForCustomer(
      OrganizationId organizationId, CustomerId customerId) const = 0;
};

// Every backend, row or scope
// problem is ServiceRequestReadFailure.
class SupabaseCustomerServiceRequestReadStore final : public CustomerServiceRequestReadStore {
 public:
  SupabaseCustomerServiceRequestReadStore(std::shared_ptr<kit::backend::Client> client,
                                          service_requests::ServiceRequestReadRowMapper mapper = {})
      : client_(std::move(client)), mapper_(mapper) {}
  kit::Future<std::vector<service_requests::ServiceRequestReadModel>> listForCustomer(
      OrganizationId organizationId, CustomerId customerId) const override;
  kit::Future<std::optional<service_requests::ServiceRequestReadModel>> getByIdForCustomer(
      OrganizationId organizationId, CustomerId customerId, ServiceRequestId requestId) const override;

 private:
  std::shared_ptr<kit::backend::Client> client_{};
  service_requests::ServiceRequestReadRowMapper mapper_{};
};

// create_service_request_for_customer; the reply must be the new id (a UUID). Codes map with
// serviceRequestWriteFailureCodeFor.
class SupabaseCustomerServiceRequestWriter final : public CustomerServiceRequestWriter {
 public:
  explicit SupabaseCustomerServiceRequestWriter(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<service_requests::ServiceRequestWriteResult> create(
      CreateCustomerServiceRequestCommand command) const override;

 private:
  std::shared_ptr<kit::backend::Client> client_{};
};

// Asks whether the devices module is usable first; then reads the customer's active devices (ids strictly),
// named as serviceRequestDeviceDisplayName names them ("<manufacturer> <model> (<serial>)", blank parts
// left out) and sorted by that name and id.
class SupabaseCustomerServiceRequestDeviceReferenceSource final
    : public CustomerServiceRequestDeviceReferenceSource {
 public:
  SupabaseCustomerServiceRequestDeviceReferenceSource(
      std::shared_ptr<kit::backend::Client> client,
      std::shared_ptr<const service_requests::ServiceRequestOptionalIntegrationAccess> access)
      : client_(std::move(client)), access_(std::move(access)) {}
  kit::Future<CustomerServiceRequestDeviceReferenceData> getForCustomer(OrganizationId organizationId,
                                                                        CustomerId customerId) const override;

 private:
  std::shared_ptr<kit::backend::Client> client_{};
  std::shared_ptr<const service_requests::ServiceRequestOptionalIntegrationAccess> access_{};
};

// The context's fingerprint when its role is "customer" and its scope names a non-blank customer.
std::optional<ActiveOrganizationContextFingerprint> portalCustomerFingerprint(const PlatformContext* context);
std::optional<ActiveOrganizationContextFingerprint> portalCustomerFingerprint(
    const std::optional<PlatformContext>& context);
// The scope's customer id, trimmed; none when absent or blank.
std::optional<CustomerId> portalCustomerIdOf(const ActiveOrganizationContextFingerprint& fingerprint);

// Unbound the read store and the writer fail with "... requires a product composition override."; the
// device source answers not granted.
extern const kit::Provider<std::shared_ptr<const CustomerServiceRequestReadStore>>
    customerServiceRequestReadStoreProvider;
extern const kit::Provider<std::shared_ptr<const CustomerServiceRequestWriter>>
    customerServiceRequestWriterProvider;
extern const kit::Provider<std::shared_ptr<const CustomerServiceRequestDeviceReferenceSource>>
    customerServiceRequestDeviceReferenceSourceProvider;

}  // namespace talvaris::customer_portal
