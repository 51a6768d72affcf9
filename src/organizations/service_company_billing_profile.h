// ServiceCompanyBillingProfile: the legal name, tax number, contacts and address an organization's invoices
// and payment orders carry.
#pragma once

#include <optional>
#include <string>

#include "src/core/ids.h"
#include "src/shared/values/postal_address.h"

namespace talvaris {

struct ServiceCompanyBillingProfile {
  OrganizationId serviceCompanyId;
  std::string legalName;
  std::optional<std::string> taxNumber;
  std::optional<std::string> billingEmail;
  std::optional<std::string> billingPhone;
  std::optional<std::string> addressLine1;
  std::optional<PostalAddress> addressComponents;
  std::optional<std::string> addressLine2;
  std::optional<std::string> postalCode;
  std::optional<std::string> city;
  std::string countryCode;
  std::optional<std::string> contactName;
};

}  // namespace talvaris
