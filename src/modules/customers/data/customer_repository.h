// CustomerRepository: an organization's customers from the table `customers`, newest first.
//
//   talvaris::customers::CustomerRepository customers(client);
//   std::vector<talvaris::customers::Customer> active = co_await customers.getForCompany(" org-1 ");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/customers/model/customer.h"

namespace kit::backend {
class Client;
}

namespace talvaris::customers {

// Every operation checks the organization id first (a KernelArgumentError "nie może być pusty" for a blank
// one, before any call) and sends it trimmed. Rows are read strictly: a malformed row, or a row of another
// organization, refuses the whole reply with a kit::FormatError. Backend errors pass unchanged.
class CustomerRepository {
 public:
  explicit CustomerRepository(std::shared_ptr<kit::backend::Client> client) : client_(std::move(client)) {}

  // archived false: "archived_at" is null; true: it is set.
  kit::Future<std::vector<Customer>> getForCompany(OrganizationId organizationId,
                                                   bool archived = false) const;
  kit::Future<std::vector<Customer>> getForOrganization(OrganizationId organizationId,
                                                        bool archived = false) const;
  kit::Future<std::vector<Customer>> getForCompanyIncludingArchived(OrganizationId organizationId) const;
  kit::Future<std::optional<Customer>> getByIdForOrganization(CustomerId customerId,
                                                              OrganizationId organizationId,
                                                              bool includeArchived = false) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::customers
