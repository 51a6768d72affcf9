// OrganizationMemberCapabilitiesSource: reads the capability keys the owner granted the signed-in member
// in one organization (RPC list_my_organization_capabilities_for_current_identity), strictly.
//
//   auto result = co_await source->readForOrganization("org-1");
//   if (result.outcome == talvaris::OrganizationMemberCapabilitiesReadOutcome::ready)
//   use(result.capabilityKeys);
#pragma once
#include <memory>
#include <set>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

enum class OrganizationMemberCapabilitiesReadOutcome { ready, forbidden, needsLogin, invalid, failure };

struct OrganizationMemberCapabilitiesReadResult {
  OrganizationMemberCapabilitiesReadOutcome outcome = OrganizationMemberCapabilitiesReadOutcome::failure;
  std::string organizationId{};            // ready only
  std::set<std::string> capabilityKeys{};  // ready only
};

// The reply read strictly against the asked organization; every violation is the outcome failure.
OrganizationMemberCapabilitiesReadResult parseOrganizationMemberCapabilitiesRead(
    const kit::Json& body, const std::string& organizationId);

class OrganizationMemberCapabilitiesSource {
 public:
  virtual ~OrganizationMemberCapabilitiesSource() = default;
  virtual kit::Future<OrganizationMemberCapabilitiesReadResult> readForOrganization(
      std::string organizationId) = 0;
};

class SupabaseOrganizationMemberCapabilitiesSource final : public OrganizationMemberCapabilitiesSource {
 public:
  explicit SupabaseOrganizationMemberCapabilitiesSource(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<OrganizationMemberCapabilitiesReadResult> readForOrganization(
      std::string organizationId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// Always the outcome failure (no backend client).
class EmptyOrganizationMemberCapabilitiesSource final : public OrganizationMemberCapabilitiesSource {
 public:
  kit::Future<OrganizationMemberCapabilitiesReadResult> readForOrganization(std::string) override {
    return kit::Future<OrganizationMemberCapabilitiesReadResult>::ready({});
  }
};

extern const kit::Provider<std::shared_ptr<OrganizationMemberCapabilitiesSource>>
    organizationMemberCapabilitiesSourceProvider;

}  // namespace talvaris
