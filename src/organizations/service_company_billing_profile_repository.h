// ServiceCompanyBillingProfileRepository: an organization's one billing profile over two RPCs.
//
//   talvaris::ServiceCompanyBillingProfileRepository profiles(client);
//   std::optional<talvaris::ServiceCompanyBillingProfile> p = co_await profiles.getForOrganization("org-1");
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/organizations/service_company_billing_profile.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

// The inputs of a save, sent as the caller gives them (the caller trims and validates).
struct BillingProfileSave {
  OrganizationId organizationId;
  std::string legalName;
  std::optional<std::string> taxNumber{};
  std::optional<std::string> billingEmail{};
  std::optional<std::string> billingPhone{};
  std::optional<std::string> addressLine1{};
  std::optional<std::string> addressLine2{};
  std::optional<std::string> postalCode{};
  std::optional<std::string> city{};
  std::string countryCode;
  std::optional<std::string> contactName{};
  std::optional<PostalAddress> postalAddress{};
};

// A blank organization id is a KernelArgumentError "Organization ID cannot be empty." before any call. The
// reply must be a list whose first element is the profile of the requested organization, else a StateError
// "Billing profile organization does not match the requested organization.".
class ServiceCompanyBillingProfileRepository {
 public:
  explicit ServiceCompanyBillingProfileRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  // Nothing when the organization has no profile yet.
  kit::Future<std::optional<ServiceCompanyBillingProfile>> getForOrganization(
      OrganizationId organizationId) const;
  // The stored profile; an empty reply is a StateError "Nie udało się zapisać profilu rozliczeniowego.".
  kit::Future<ServiceCompanyBillingProfile> saveForOrganization(BillingProfileSave save) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris
