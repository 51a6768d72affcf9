// CustomerRef: one customer of one organization, as the card's sections and the modules feeding them ask
// for it. Both parts are checked ids; `from` reads them from outside text.
//
//   const CustomerRef customer(customer.serviceCompanyId, customer.id);
//   params.set("customer_id_input", customer.customerId().value());
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "src/core/ids.h"
#include "src/core/kernel_argument_error.h"

namespace talvaris::customers {

class CustomerRef {
 public:
  CustomerRef(OrganizationId organizationId, CustomerId customerId)
      : organizationId_(std::move(organizationId)), customerId_(std::move(customerId)) {}
  // Trimmed; a KernelArgumentError "Empty customer reference" for a blank part.
  static CustomerRef from(std::string_view organizationText, std::string_view customerText) {
    std::optional<OrganizationId> organization = OrganizationId::from(organizationText);
    std::optional<CustomerId> customer = CustomerId::from(customerText);
    if (!organization || !customer) throw KernelArgumentError("", "", "Empty customer reference");
    return CustomerRef(std::move(*organization), std::move(*customer));
  }
  const OrganizationId& organizationId() const { return organizationId_; }
  const CustomerId& customerId() const { return customerId_; }
  friend bool operator==(const CustomerRef&, const CustomerRef&) = default;

 private:
  OrganizationId organizationId_;
  CustomerId customerId_;
};

}  // namespace talvaris::customers
