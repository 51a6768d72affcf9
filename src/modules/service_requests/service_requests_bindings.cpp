// The service-request integrations: module availability over the access decisions, the option stores
// and the backend adapters of the organization's ports.
#include "src/modules/service_requests/service_requests_bindings.h"

#include "kit/async/future.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/customers/data/customer_repository.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/service_requests/data/service_request_writer.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::service_requests {
namespace {

// Connects the organization side of service requests to the backend and to the access decisions of
// the customers and devices modules. The access object turns each question into a read of
// currentModuleAccessProvider, and integrationAllowed reduces the decision to a bool. The read
// store and the writer are built straight on the backend client. The form's reference-data source
// instead gets the access object and two callbacks, which read the option store providers only
// when they are called.
kit::Future<bool> integrationAllowed(kit::Future<ModuleAccessDecision> decision) {
  // The future is a by-value parameter, so it lives in the coroutine frame while this waits; a
  // reference could dangle by the time the decision arrives. Nothing is caught here, so an error
  // passes on to the returned future.
  const ModuleAccessDecision answered = co_await std::move(decision);
  co_return answered.isAllowed();
}

// Keeps a Ref and no decision, so an answer is not remembered between two questions. Both
// questions share allowed() and differ only in the module key.
class TalvarisServiceRequestOptionalIntegrationAccess final : public ServiceRequestOptionalIntegrationAccess {
 public:
  explicit TalvarisServiceRequestOptionalIntegrationAccess(kit::Ref ref) : ref_(std::move(ref)) {}
  kit::Future<bool> isCustomersAvailable() const override { return allowed(customers::customersModuleKey); }
  kit::Future<bool> isDevicesAvailable() const override { return allowed(customers::devicesModuleKey); }

 private:
  kit::Future<bool> allowed(const ModuleKey& key) const {
    // ref_ is const inside this const method; the local copy gives a non-const Ref to read
    // through.
    kit::Ref ref = ref_;
    return integrationAllowed(ref.read(currentModuleAccessProvider(key).future()));
  }
  kit::Ref ref_;
};

}  // namespace

const kit::Provider<std::shared_ptr<const ServiceRequestOptionalIntegrationAccess>>
    serviceRequestOptionalIntegrationAccessProvider =
        kit::Provider<std::shared_ptr<const ServiceRequestOptionalIntegrationAccess>>([](kit::Ref& ref) {
          // The cast to the interface pointer makes the lambda return exactly the provider's value
          // type.
          return std::shared_ptr<const ServiceRequestOptionalIntegrationAccess>(
              std::make_shared<TalvarisServiceRequestOptionalIntegrationAccess>(ref));
        }).named("serviceRequestOptionalIntegrationAccessProvider");

const kit::Provider<std::shared_ptr<const customers::CustomerStore>> serviceRequestCustomerStoreProvider =
    kit::Provider<std::shared_ptr<const customers::CustomerStore>>([](kit::Ref& ref) {
      // The store shares ownership of the repository it wraps, so the repository lives as long as
      // the store does.
      return std::shared_ptr<const customers::CustomerStore>(
          std::make_shared<customers::RepositoryCustomerStore>(
              std::make_shared<const customers::CustomerRepository>(ref.watch(backendClientProvider))));
    }).named("serviceRequestCustomerStoreProvider");

const kit::Provider<std::shared_ptr<const devices::OrganizationDeviceStore>>
    serviceRequestOrganizationDeviceStoreProvider =
        kit::Provider<std::shared_ptr<const devices::OrganizationDeviceStore>>([](kit::Ref& ref) {
          return std::shared_ptr<const devices::OrganizationDeviceStore>(
              std::make_shared<devices::SupabaseOrganizationDeviceStore>(ref.watch(backendClientProvider)));
        }).named("serviceRequestOrganizationDeviceStoreProvider");

std::vector<kit::Override> serviceRequestProviderOverrides() {
  return {
      organizationServiceRequestReadStoreProvider.overrideWith([](kit::Ref& ref) {
        return std::shared_ptr<const OrganizationServiceRequestReadStore>(
            std::make_shared<SupabaseOrganizationServiceRequestReadStore>(ref.watch(backendClientProvider),
                                                                          ServiceRequestReadRowMapper{}));
      }),
      organizationServiceRequestWriterProvider.overrideWith([](kit::Ref& ref) {
        return std::shared_ptr<const OrganizationServiceRequestWriter>(
            std::make_shared<SupabaseOrganizationServiceRequestWriter>(ref.watch(backendClientProvider)));
      }),
      organizationServiceRequestFormReferenceDataSourceProvider.overrideWith([](kit::Ref& ref) {
        // The two callbacks below outlive this call, so they capture a copy of the Ref; capturing
        // the parameter by reference would leave them dangling. They are mutable so that read can
        // be called on the captured copy.
        kit::Ref lazyRef = ref;
        // The option stores are passed as callbacks and not as values: reading them here would
        // build both stores even when neither module is granted.
        return std::shared_ptr<const OrganizationServiceRequestFormReferenceDataSource>(
            OptionalIntegrationOrganizationServiceRequestFormReferenceDataSource::lazy(
                ref.watch(serviceRequestOptionalIntegrationAccessProvider),
                [lazyRef]() mutable { return lazyRef.read(serviceRequestCustomerStoreProvider); },
                [lazyRef]() mutable { return lazyRef.read(serviceRequestOrganizationDeviceStoreProvider); }));
      })};
}

}  // namespace talvaris::service_requests
