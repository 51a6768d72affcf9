// PersonalAccountHomePage: the personal account's root screen: who is signed in and the organizations
// the person belongs to, split into owned and other ones, with enter, invite (owned cards, when the
// invite dialog is bound) and create organization.
//
//   make<PersonalAccountHomePage>()
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/ui/consumer.h"
#include "src/platform/membership_role.h"
#include "src/platform/organization_public_identity.h"
#include "src/platform/platform_identity.h"

namespace talvaris {
struct ActiveOrganizationSelectorOption;
}  // namespace talvaris

namespace talvaris::personal_account {

struct PersonalAccountOrganizationCard {
  OrganizationId organizationId;
  std::string organizationName{};
  MembershipRole membershipRole = MembershipRole::member;
  std::string statusKey{};  // "Aktywna", "Nieaktywna" or "organizationUnavailable"
  bool canEnter = false;
  std::optional<OrganizationLogoReference> logo{};
  friend bool operator==(const PersonalAccountOrganizationCard&,
                         const PersonalAccountOrganizationCard&) = default;
};

struct PersonalAccountHubProjection {
  std::string displayName{};
  std::string email{};
  std::vector<PersonalAccountOrganizationCard> ownedCards{};
  std::vector<PersonalAccountOrganizationCard> otherCards{};
};

// Active memberships only, in the directory's order; owner cards apart from the others.
PersonalAccountHubProjection projectPersonalAccountHub(
    const PlatformIdentity& identity, const std::vector<ActiveOrganizationSelectorOption>& options);
PersonalAccountOrganizationCard personalAccountCardFromOption(const ActiveOrganizationSelectorOption& option);
// The ids of available organizations with an active membership whose role may act (owner, member,
// customer); with `ownerOnly` only the owned ones.
std::vector<OrganizationId> personalAccountSelectableIds(
    const std::vector<ActiveOrganizationSelectorOption>& options, bool ownerOnly = false);

inline constexpr int kOrganizationNameMaxLength = 160;

class PersonalAccountHomePage final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris::personal_account
