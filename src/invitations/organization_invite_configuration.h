// What the person invite dialog offers in one organization: its configured and enabled module keys (the
// capabilities it may propose) and its customers (for a portal invitation).
//
//   auto config = co_await ref.read(talvaris::organizationInviteConfigurationSourceProvider)->fetch(orgId);
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

struct OrganizationInviteCustomerOption {
  CustomerId id;
  std::string name;  // empty when the row has none
  std::optional<std::string> email{};
  friend bool operator==(const OrganizationInviteCustomerOption&,
                         const OrganizationInviteCustomerOption&) = default;
};

struct OrganizationInviteConfiguration {
  std::set<std::string> configuredModuleKeys{};
  std::set<std::string> enabledModuleKeys{};
  std::vector<OrganizationInviteCustomerOption> customers{};
};

// One option per row that is an object with an id (text or number, not blank): names turned into text,
// the e-mail kept only as text.
std::vector<OrganizationInviteCustomerOption> parseOrganizationInviteCustomers(const kit::Json& rows);

class OrganizationInviteConfigurationSource {
 public:
  virtual ~OrganizationInviteConfigurationSource() = default;
  // Any failure of its calls fails the fetch.
  virtual kit::Future<OrganizationInviteConfiguration> fetch(OrganizationId organizationId) = 0;
};

class SupabaseOrganizationInviteConfigurationSource final : public OrganizationInviteConfigurationSource {
 public:
  explicit SupabaseOrganizationInviteConfigurationSource(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<OrganizationInviteConfiguration> fetch(OrganizationId organizationId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

extern const kit::Provider<std::shared_ptr<OrganizationInviteConfigurationSource>>
    organizationInviteConfigurationSourceProvider;

}  // namespace talvaris
