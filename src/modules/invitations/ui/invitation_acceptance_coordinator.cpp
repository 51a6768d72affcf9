// Previewing and accepting access invitations.
#include "src/modules/invitations/ui/invitation_acceptance_coordinator.h"

#include <set>

#include "kit/async/helpers.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/acting_context_options.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris::invitations {

namespace {

// Runs the preview, acceptance and opening of an invited organization for one person in one
// session. Each operation notes the session epoch before its first wait and compares person and
// epoch again afterwards, so an answer meant for someone else is dropped. Waits go through
// withinLimit, which turns a timeout into the lookup failure. The in-flight marker and the attempt
// clock together keep a second acceptance out and let an overtaken one finish without disturbing
// its successor.
template <class T>
kit::Future<T> withinLimit(kit::Future<T> future) {
  try {
    co_return co_await kit::timeout(future, kInvitationAcceptanceTimeLimit);
  } catch (const kit::TimeoutError&) {
    throw AccessInvitationLookupFailure(AccessInvitationFailureReason::service);
  }
}

}  // namespace

// The id alone is not enough: the same person in a later session has a different epoch and must
// not receive answers from the earlier one.
bool AccessInvitationAcceptanceCoordinator::samePerson(const ProfileId& profileId, int epoch) const {
  const std::optional<AppUser> user = ref_.read(currentUserProvider);
  return user && user->id == profileId && sessionEpochIsCurrent(ref_, epoch);
}

// Both the memberships and the sources behind the active organization are dropped, so the joined
// organization shows up on the next read. The provider may hold an empty function, hence the test
// before the call.
void AccessInvitationAcceptanceCoordinator::refreshOrganizationCatalog() {
  ref_.invalidate(currentOrganizationMembershipsProvider);
  if (const std::function<void()>& invalidate = ref_.read(invalidateActiveOrganizationContextSourcesProvider))
    invalidate();
}

kit::Future<AccessInvitationAcceptancePreview> AccessInvitationAcceptanceCoordinator::preview(
    std::string material, ProfileId profileId) {
  const int epoch = ref_.read(sessionAuthEpochProvider);
  std::shared_ptr<AccessInvitationAcceptanceSource> source =
      ref_.read(accessInvitationAcceptanceSourceProvider);
  kit::Future<AccessInvitationAcceptancePreview> call = source->preview(material);
  AccessInvitationAcceptancePreview preview = co_await withinLimit(call);
  // A stale answer is replaced by a fresh preview object, so no organization name or role from the
  // dropped reply reaches the caller.
  if (!samePerson(profileId, epoch)) {
    AccessInvitationAcceptancePreview stale;
    stale.outcome = AccessInvitationAcceptanceOutcome::invalid;
    co_return stale;
  }
  if (preview.outcome == AccessInvitationAcceptanceOutcome::alreadyMember) refreshOrganizationCatalog();
  co_return preview;
}

// A marker left by another person or an earlier epoch does not count: while p1's call is pending,
// p2 can sign in and accept.
bool AccessInvitationAcceptanceCoordinator::isAccepting() const {
  if (!inFlight_) return false;
  return samePerson(inFlight_->profileId, inFlight_->epoch);
}

kit::Future<std::optional<AccessInvitationAcceptanceResult>> AccessInvitationAcceptanceCoordinator::accept(
    std::string material, ProfileId profileId) {
  const int epoch = ref_.read(sessionAuthEpochProvider);
  // The epoch was read just above, so what this tests is whether profileId is still the signed-in
  // person. Nothing has been sent yet if it is not.
  if (!samePerson(profileId, epoch)) co_return std::nullopt;
  if (isAccepting()) throw AccessInvitationAcceptanceBusy();
  const kit::RequestClock<>::Ticket attempt = attempts_.begin();
  inFlight_ = InFlight{.epoch = epoch, .profileId = profileId};
  std::shared_ptr<AccessInvitationAcceptanceSource> source =
      ref_.read(accessInvitationAcceptanceSourceProvider);
  std::optional<AccessInvitationAcceptanceResult> result;
  std::exception_ptr failure;
  // The exception is held back so that the marker is released on failure too; otherwise the same
  // person would stay busy for the rest of the session.
  try {
    kit::Future<AccessInvitationAcceptanceResult> call = source->accept(material);
    result = co_await withinLimit(call);
  } catch (...) {
    failure = std::current_exception();
  }
  // If p1's attempt 1 ends after p2 has started attempt 2, attempt 1 is no longer the latest and
  // p2's marker stays.
  if (inFlight_ && attempts_.isLatest(attempt)) inFlight_.reset();  // no newer attempt took the marker
  if (failure) std::rethrow_exception(failure);
  if (!samePerson(profileId, epoch)) co_return std::nullopt;
  if (result->outcome == AccessInvitationAcceptanceOutcome::accepted ||
      result->outcome == AccessInvitationAcceptanceOutcome::alreadyMember) {
    refreshOrganizationCatalog();
  }
  co_return result;
}

// Loads in order of dependence: memberships, platform context, then selector options. Each of the
// three waits has its own 12 s limit, so up to 36 s can pass before the selection starts. A failed
// or late load throws; a changed person or session gives false.
kit::Future<bool> AccessInvitationAcceptanceCoordinator::openOrganization(OrganizationId organizationId,
                                                                          ProfileId profileId) {
  const int epoch = ref_.read(sessionAuthEpochProvider);
  if (!samePerson(profileId, epoch)) co_return false;
  kit::Future<std::vector<OrganizationMembership>> memberships =
      ref_.read(currentOrganizationMembershipsProvider.future());
  co_await withinLimit(memberships);
  kit::Future<std::optional<PlatformContext>> context = ref_.read(resolvedPlatformContextProvider.future());
  co_await withinLimit(context);
  if (!samePerson(profileId, epoch)) co_return false;
  // Invalidated only after the first two loads, so the options are computed anew rather than taken
  // from before the person joined.
  ref_.invalidate(currentActiveOrganizationSelectorOptionsProvider);
  kit::Future<std::vector<ActiveOrganizationSelectorOption>> options =
      ref_.read(currentActiveOrganizationSelectorOptionsProvider.future());
  co_await withinLimit(options);
  if (!samePerson(profileId, epoch)) co_return false;
  // Only options that stand for an organization and carry an id count as selectable; the set goes
  // along with the request, and the selection's answer is returned as it is.
  std::set<OrganizationId> selectable;
  for (const ActingContextOption& option : ref_.read(currentActingContextOptionsViewProvider).options) {
    if (option.kind == ActingContextKind::organization && option.organizationId)
      selectable.insert(*option.organizationId);
  }
  co_return ref_.read(actingContextCoordinatorProvider)
      ->selectOrganization(organizationId, profileId, selectable);
}

const kit::Provider<std::shared_ptr<AccessInvitationAcceptanceCoordinator>>
    accessInvitationAcceptanceCoordinatorProvider =
        kit::Provider<std::shared_ptr<AccessInvitationAcceptanceCoordinator>>([](kit::Ref& ref) {
          return std::make_shared<AccessInvitationAcceptanceCoordinator>(ref);
        }).named("accessInvitationAcceptanceCoordinatorProvider");

}  // namespace talvaris::invitations
