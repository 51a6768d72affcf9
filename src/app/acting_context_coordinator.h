// ActingContextCoordinator: the one way to switch the context in which a signed-in person acts (personal
// account, organization, platform administration). It writes the surface selection, the administration
// landing and the active-organization selection, each bound to the person's profile id; every switch
// raises its revision and invalidates directory requests in flight.
//
//   auto coordinator = ref.read(talvaris::actingContextCoordinatorProvider);
//   if (!coordinator->selectOrganization(organizationId, profileId, selectableIds)) ...;   // not offered
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "kit/async/request_clock.h"
#include "kit/state/provider.h"
#include "src/app/platform_administration_landing.h"
#include "src/core/ids.h"

namespace talvaris {

struct ActingContextOption;

class ActingContextCoordinator {
 public:
  explicit ActingContextCoordinator(kit::Ref ref) : ref_(std::move(ref)) {}

  // Raised by one on every switch; only grows.
  std::int64_t revision() const { return revisions_.generation(); }

  void selectPersonalAccount(const ProfileId& profileId);
  // False, changing nothing, when the organization is not among the selectable ones.
  bool selectOrganization(const OrganizationId& organizationId, const ProfileId& profileId,
                          const std::set<OrganizationId>& selectableOrganizationIds);
  // Does nothing for a person who is not a platform owner.
  void selectPlatformAdministration(
      bool isPlatformOwner, const ProfileId& profileId,
      PlatformAdministrationSection section = PlatformAdministrationSection::organizations);
  void selectOption(bool isPlatformOwner, const ActingContextOption& option, const ProfileId& profileId,
                    const std::set<OrganizationId>& selectableOrganizationIds);

  // Falls back to no organization (and, from a workspace or portal, to the personal account) when the
  // selection, the active organization or the shown organization left the directory. False without a
  // change when the revision, the epoch, the directory key or the user no longer match.
  bool reconcileActiveOrganizationWithSelectableDirectory(
      std::int64_t revision, int authEpoch, std::int64_t directoryKey, const ProfileId& profileId,
      const std::set<OrganizationId>& selectableOrganizationIds);

 private:
  void bumpRevision();

  kit::Ref ref_;
  kit::RequestClock<> revisions_;
};

// One coordinator per container, for the container's life.
extern const kit::Provider<std::shared_ptr<ActingContextCoordinator>> actingContextCoordinatorProvider;

}  // namespace talvaris
