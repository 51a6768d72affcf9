// Selector options from the directory and the memberships, with the request guards across the await.
#include "src/organizations/active_organization_selector_options.h"

#include <algorithm>
#include <map>

#include "kit/core/errors.h"
#include "src/core/read_failure.h"
#include "src/identity/session_providers.h"
#include "src/organizations/active_organization_directory_request_clock.h"
#include "src/organizations/active_organization_directory_source.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"

namespace talvaris {

// Builds the list of organizations a person can pick by joining two separately loaded replies. The
// coroutine waits for the memberships, fingerprints them, asks for the directory, and then checks
// that user, memberships, session epoch and request ticket still match before it hands both lists
// to the projection. The projection refuses replies that contradict each other, and the
// fingerprint sorts its parts so that a reordered membership list counts as unchanged. The
// providers at the end publish the coroutine and give callers one function that restarts the load.
std::string membershipDirectoryFingerprint(const std::vector<OrganizationMembership>& memberships) {
  std::vector<std::string> parts;
  parts.reserve(memberships.size());
  for (const OrganizationMembership& m : memberships) {
    parts.push_back(m.serviceCompanyId.value() + ":" + std::string(membershipRoleWire(m.role)) + ":" +
                    (m.isActive ? "true" : "false") + ":" + (m.accessScope ? m.accessScope->cacheKey() : ""));
  }
  std::sort(parts.begin(), parts.end());
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "|") + part;
  return joined;
}

std::vector<ActiveOrganizationSelectorOption> projectActiveOrganizationSelectorOptions(
    const std::vector<OrganizationPublicIdentity>& directory,
    const std::vector<OrganizationMembership>& memberships) {
  // The whole directory is checked before any pairing, so a duplicate id is reported as such even
  // when that id also lacks an active membership.
  std::set<OrganizationId> seen;
  for (const OrganizationPublicIdentity& entry : directory) {
    if (!seen.insert(entry.organizationId).second) {
      throw ReadFailure(
          "directoryReplyInvalid",
          "the organization directory holds a duplicate organizationId: " + entry.organizationId.value());
    }
  }
  // The map points into the caller's memberships instead of copying them, which works because the
  // vector is not changed before the function returns.
  std::map<OrganizationId, const OrganizationMembership*> active;
  for (const OrganizationMembership& m : memberships) {
    // Inactive rows are skipped before the duplicate check, so one inactive and one active
    // membership of the same organization are accepted.
    if (!m.isActive) continue;
    if (!active.emplace(m.serviceCompanyId, &m).second) {
      throw ReadFailure(
          "membershipsReplyInvalid",
          "the active memberships hold a duplicate organizationId: " + m.serviceCompanyId.value());
    }
  }
  std::vector<ActiveOrganizationSelectorOption> options;
  options.reserve(directory.size());
  for (const OrganizationPublicIdentity& entry : directory) {
    auto it = active.find(entry.organizationId);
    if (it == active.end()) {
      throw ReadFailure("directoryReplyInvalid",
                        "the organization directory holds an organizationId without an active membership: " +
                            entry.organizationId.value());
    }
    options.push_back({entry, *it->second});
  }
  // Names compare by plain string order, so capitals sort before small letters. The id settles
  // equal names, and since ids are unique by now the result does not depend on reply order.
  std::sort(options.begin(), options.end(), [](const auto& a, const auto& b) {
    if (a.organization.organizationName != b.organization.organizationName)
      return a.organization.organizationName < b.organization.organizationName;
    return a.organization.organizationId < b.organization.organizationId;
  });
  return options;
}

kit::Future<std::vector<ActiveOrganizationSelectorOption>> buildCurrentActiveOrganizationSelectorOptions(
    kit::Ref ref) {
  const std::optional<AppUser> user = ref.watch(currentUserProvider);
  if (!user) co_return std::vector<ActiveOrganizationSelectorOption>{};
  const ProfileId userId = user->id;
  kit::Future<std::vector<OrganizationMembership>> membershipsFuture =
      ref.watch(currentOrganizationMembershipsProvider.future());
  const std::vector<OrganizationMembership> memberships = co_await membershipsFuture;
  // The provider may have gone away during the await, so this check must come before the reads
  // below use ref.
  if (!ref.mounted()) throw kit::StateError(kDirectoryRequestSuperseded);
  if (std::none_of(memberships.begin(), memberships.end(), [](const auto& m) { return m.isActive; })) {
    co_return std::vector<ActiveOrganizationSelectorOption>{};
  }
  const std::string fingerprint = membershipDirectoryFingerprint(memberships);
  // Epoch and ticket are taken before the directory call starts. Taken after it, they would
  // describe the state at the reply and could not reveal a change in between.
  const int epoch = ref.read(sessionAuthEpochProvider);
  std::shared_ptr<ActiveOrganizationDirectoryRequestClock> clock =
      ref.read(activeOrganizationDirectoryRequestClockProvider);
  const ActiveOrganizationDirectoryRequestClock::Ticket ticket = clock->begin();
  std::shared_ptr<ActiveOrganizationDirectorySource> source =
      ref.read(activeOrganizationDirectorySourceProvider);
  const std::vector<OrganizationPublicIdentity> directory = co_await source->fetchForCurrentAccount();
  if (!ref.mounted()) throw kit::StateError(kDirectoryRequestSuperseded);
  // These are read afresh because the user and memberships above date from before the call. A
  // signed-out user, or memberships without a value, count as superseded too.
  const std::optional<AppUser>& current = ref.read(currentUserProvider);
  const kit::AsyncValue<std::vector<OrganizationMembership>>& currentMemberships =
      ref.read(currentOrganizationMembershipsProvider);
  const std::vector<OrganizationMembership>* latest = currentMemberships.valueOrNull();
  if (!current || current->id != userId || !latest ||
      membershipDirectoryFingerprint(*latest) != fingerprint || !sessionEpochIsCurrent(ref, epoch)) {
    throw kit::StateError(kDirectoryRequestSuperseded);
  }
  if (!clock->isCurrent(ticket)) {
    // Only a context switch moves the clock under a live request: ask again instead of failing the switcher.
    ref.invalidateSelf();
    throw kit::StateError(kDirectoryRequestSuperseded);
  }
  co_return projectActiveOrganizationSelectorOptions(directory, *latest);
}

const kit::Provider<std::function<void()>> invalidateActiveOrganizationContextSourcesProvider =
    kit::Provider<std::function<void()>>([](kit::Ref& ref) -> std::function<void()> {
      // The lambda copies ref, so it can be called long after this builder returned; the mounted
      // check turns a call that comes too late into a no-op.
      return [ref] {
        if (!ref.mounted()) return;
        ref.invalidate(resolvedPlatformContextProvider);
        ref.invalidate(currentActiveOrganizationSelectorOptionsProvider);
      };
    }).named("invalidateActiveOrganizationContextSourcesProvider");

const kit::FutureProvider<std::vector<ActiveOrganizationSelectorOption>>
    currentActiveOrganizationSelectorOptionsProvider =
        kit::FutureProvider<std::vector<ActiveOrganizationSelectorOption>>(
            buildCurrentActiveOrganizationSelectorOptions)
            .named("currentActiveOrganizationSelectorOptionsProvider");

}  // namespace talvaris
