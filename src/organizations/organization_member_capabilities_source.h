// OrganizationMemberCapabilitiesSource: reads the capability keys the owner granted the signed-in member
// in one organization (RPC list_my_organization_capabilities_for_current_identity), strictly.
//
//   auto result = co_await source->readForOrganization(organizationId);
//   if (result.outcome == talvaris::OrganizationMemberCapabilitiesReadOutcome::ready)
//   use(result.capabilityKeys);
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

enum class OrganizationMemberCapabilitiesReadOutcome { ready, forbidden, needsLogin, invalid, failure };

struct OrganizationMemberCapabilitiesReadResult {
  OrganizationMemberCapabilitiesReadOutcome outcome = OrganizationMemberCapabilitiesReadOutcome::failure;
  std::optional<OrganizationId> organizationId{};  // ready only
  std::set<std::string> capabilityKeys{};          // ready only
  std::string refusal{};                           // failure: what the reply broke, when it was read
};

// The reply read strictly against the asked organization; every violation is the outcome failure, and a
// capability key the catalogue does not know (or one that is empty or not text) refuses the whole reply
// with the key named in `refusal`.
OrganizationMemberCapabilitiesReadResult parseOrganizationMemberCapabilitiesRead(
    const kit::Json& body, const OrganizationId& organizationId);

class OrganizationMemberCapabilitiesSource {
 public:
  virtual ~OrganizationMemberCapabilitiesSource() = default;
  virtual kit::Future<OrganizationMemberCapabilitiesReadResult> readForOrganization(
      OrganizationId organizationId) = 0;
};

class SupabaseOrganizationMemberCapabilitiesSource final : public OrganizationMemberCapabilitiesSource {
 public:
  explicit SupabaseOrganizationMemberCapabilitiesSource(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<OrganizationMemberCapabilitiesReadResult> readForOrganization(
      OrganizationId organizationId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// Always the outcome failure (no backend client).
class EmptyOrganizationMemberCapabilitiesSource final : public OrganizationMemberCapabilitiesSource {
 public:
  kit::Future<OrganizationMemberCapabilitiesReadResult> readForOrganization(OrganizationId) override {
    return kit::Future<OrganizationMemberCapabilitiesReadResult>::ready({});
  }
};

extern const kit::Provider<std::shared_ptr<OrganizationMemberCapabilitiesSource>>
    organizationMemberCapabilitiesSourceProvider;

}  // namespace talvaris
