// CustomerStore: the read port over an organization's customers, and its adapter over CustomerRepository.
//
//   auto store = ref.read(talvaris::customers::customerStoreProvider);
//   std::vector<talvaris::customers::Customer> active = co_await store->getForCompany(organizationId);
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/modules/customers/model/customer.h"

namespace talvaris::customers {

class CustomerRepository;

class CustomerStore {
 public:
  virtual ~CustomerStore();
  // archived false: the active customers; true: the archived ones. Newest first.
  virtual kit::Future<std::vector<Customer>> getForCompany(OrganizationId organizationId,
                                                           bool archived = false) const = 0;
  virtual kit::Future<std::vector<Customer>> getForOrganization(OrganizationId organizationId,
                                                                bool archived = false) const = 0;
  // An archived customer only with includeArchived.
  virtual kit::Future<std::optional<Customer>> getByIdForOrganization(CustomerId customerId,
                                                                      OrganizationId organizationId,
                                                                      bool includeArchived = false) const = 0;
};

class RepositoryCustomerStore final : public CustomerStore {
 public:
  explicit RepositoryCustomerStore(std::shared_ptr<const CustomerRepository> repository)
      : repository_(std::move(repository)) {}
  kit::Future<std::vector<Customer>> getForCompany(OrganizationId organizationId,
                                                   bool archived) const override;
  kit::Future<std::vector<Customer>> getForOrganization(OrganizationId organizationId,
                                                        bool archived) const override;
  kit::Future<std::optional<Customer>> getByIdForOrganization(CustomerId customerId,
                                                              OrganizationId organizationId,
                                                              bool includeArchived) const override;

 private:
  std::shared_ptr<const CustomerRepository> repository_;
};

// Each a store over the application's backend client: the customers workspace's, the locations
// module's and the devices module's.
extern const kit::Provider<std::shared_ptr<const CustomerStore>> customerStoreProvider;
extern const kit::Provider<std::shared_ptr<const CustomerStore>> locationsCustomerStoreProvider;
extern const kit::Provider<std::shared_ptr<const CustomerStore>> devicesCustomerStoreProvider;

}  // namespace talvaris::customers
