// The people of an organization: the records the owner sees (members, customers, other owners), the
// port that lists them and replaces one member's capabilities and relationship as a compare-and-set,
// and the coordinator that binds every call to the active-organization snapshot and the acting owner.
//
//   auto coordinator = ref.read(talvaris::organizationPeopleCoordinatorProvider);
//   auto list = co_await coordinator->list(organizationId, profileId);
//   if (list.outcome == talvaris::OrganizationPeopleOutcome::ready) show(list.people);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/people/organization_membership_id.h"
#include "src/platform/membership_role.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

enum class OrganizationPeopleOutcome {
  ready,
  forbidden,
  invalid,
  needsLogin,
  failure,
  updated,
  conflict,
  invalidCapabilities,
  contextChanged,  // client only: the context or the acting owner changed, or another organization replied
};

// "OrganizationPeopleOutcome." + the value's name, for diagnostics.
std::string organizationPeopleOutcomeName(OrganizationPeopleOutcome outcome);

struct OrganizationPersonRecord {
  OrganizationMembershipId membershipId;
  ProfileId profileId;
  std::string displayName{};             // "" when missing
  std::string email{};                   // "" when missing
  std::string roleKey{};                 // any non-blank text, shown as it is when no role knows it
  std::optional<MembershipRole> role{};  // the role the text names
  std::optional<std::string> relationship{};
  bool isActive = false;
  std::optional<CustomerId> customerId{};
  std::set<std::string> capabilityKeys{};
  std::optional<std::int64_t> contextEpoch{};      // set by the coordinator
  std::optional<OrganizationId> organizationId{};  // set by the coordinator

  // Read under exactly this organization and epoch.
  bool belongsToRead(const OrganizationId& organization, std::int64_t epoch) const {
    return contextEpoch == epoch && organizationId == organization;
  }
  friend bool operator==(const OrganizationPersonRecord&, const OrganizationPersonRecord&) = default;
};

struct OrganizationPeopleListResult {
  OrganizationPeopleOutcome outcome = OrganizationPeopleOutcome::failure;
  std::optional<OrganizationId> organizationId{};  // ready: the requested id
  std::vector<OrganizationPersonRecord> people{};
};

struct OrganizationMemberCapabilitiesReplaceResult {
  OrganizationPeopleOutcome outcome = OrganizationPeopleOutcome::failure;
  std::optional<OrganizationMembershipId> membershipId{};
  std::optional<OrganizationId> organizationId{};
  // What the backend holds now, when it says (offered for reloading after a conflict).
  std::optional<std::string> relationship{};
  std::set<std::string> capabilityKeys{};
};

struct OrganizationMemberCapabilitiesReplacement {
  OrganizationId organizationId;
  OrganizationMembershipId membershipId;
  std::set<std::string> capabilityKeys{};
  std::set<std::string> expectedCapabilityKeys{};
  std::string relationship{};  // wire value: "employee", "collaborator", "subcontractor"
  std::optional<std::string> expectedRelationship{};
};

// The reply readers of the source (kept apart for tests and the fuzz corpus).
std::optional<OrganizationPersonRecord> organizationPersonFromJson(const kit::Json& element);
OrganizationPeopleListResult organizationPeopleListFromJson(const kit::Json& reply,
                                                            const OrganizationId& requestedOrganizationId);
OrganizationMemberCapabilitiesReplaceResult organizationMemberCapabilitiesReplaceFromJson(
    const kit::Json& reply);

// Neither operation throws: every failure is an outcome.
class OrganizationPeopleSource {
 public:
  virtual ~OrganizationPeopleSource() = default;
  virtual kit::Future<OrganizationPeopleListResult> list(OrganizationId organizationId) = 0;
  virtual kit::Future<OrganizationMemberCapabilitiesReplaceResult> replaceMemberCapabilities(
      OrganizationMemberCapabilitiesReplacement replacement) = 0;
};

class SupabaseOrganizationPeopleSource final : public OrganizationPeopleSource {
 public:
  explicit SupabaseOrganizationPeopleSource(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<OrganizationPeopleListResult> list(OrganizationId organizationId) override;
  // The expected keys and relationship make it a compare-and-set; the backend answers conflict.
  kit::Future<OrganizationMemberCapabilitiesReplaceResult> replaceMemberCapabilities(
      OrganizationMemberCapabilitiesReplacement replacement) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// Ties the source to the active-organization snapshot and the acting owner: a call under another
// context is not made, a reply that arrives after the context moved is contextChanged.
class OrganizationPeopleCoordinator {
 public:
  explicit OrganizationPeopleCoordinator(kit::Ref ref) : ref_(std::move(ref)) {}

  // The records carry the snapshot's epoch and the requested organization; an older list answers
  // contextChanged once a newer one has started.
  kit::Future<OrganizationPeopleListResult> list(OrganizationId organizationId, ProfileId profileId);
  // Nothing while another replacement runs. On updated the signed-in person's capability keys are read
  // again.
  kit::Future<std::optional<OrganizationMemberCapabilitiesReplaceResult>> replaceMemberCapabilities(
      OrganizationMemberCapabilitiesReplacement replacement, ActiveOrganizationContextSnapshot originSnapshot,
      ProfileId profileId);

  bool busy() const { return busy_; }

 private:
  bool sameOwnerContext(const ActiveOrganizationContextSnapshot& snapshot,
                        const OrganizationId& organizationId, const ProfileId& profileId) const;
  bool isCurrent(const ActiveOrganizationContextSnapshot& snapshot) const;

  kit::Ref ref_;
  bool busy_ = false;
  kit::RequestClock<> listLoads_;
};

extern const kit::Provider<std::shared_ptr<OrganizationPeopleSource>> organizationPeopleSourceProvider;
extern const kit::Provider<std::shared_ptr<OrganizationPeopleCoordinator>>
    organizationPeopleCoordinatorProvider;

}  // namespace talvaris
