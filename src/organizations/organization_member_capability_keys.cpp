// The capability keys read and the decisions built on them.
#include "src/organizations/organization_member_capability_keys.h"

#include "kit/state/provider_container.h"
#include "src/identity/session_state_providers.h"
#include "src/organizations/organization_member_capabilities_source.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/organization_member_capability_session_provider.h"
#include "src/organizations/platform_context_providers.h"
#include "src/organizations/watched_member_capability_keys.h"
#include "src/platform/membership_role.h"

namespace talvaris {

namespace {

// Reads the active organization's capability keys for a member and turns them, together with the
// role, into yes-or-no answers. The provider's builder binds the session to the auth epoch and
// context snapshot, registers the read with the coordinator, and hands back keys only if nothing
// moved during the await. The synchronous checks go through decide or decideIn, which take the
// keys resolved for the UI, while the awaited forms wait for the provider's future and then
// compare the scope again. A role other than member is judged without keys, so the builder gives
// it an empty set and makes no request.
std::optional<MembershipRole> activeRole(const std::optional<PlatformContext>& context) {
  if (!context || !context->activeMembership()) return std::nullopt;
  return context->activeMembership()->role;
}

// Settles the tracked request when the read ends, however it ends.
struct SettleGuard {
  // Shared ownership keeps the coordinator alive across the await, until the destructor has
  // reported.
  std::shared_ptr<OrganizationMemberCapabilityRefreshCoordinator> coordinator;
  std::int64_t generation;
  ~SettleGuard() { coordinator->acknowledgeSettled(generation); }
};

}  // namespace

// Only the values obtained with watch re-run this build: epoch, refresh tick, snapshot and source.
// The tick's value is discarded because its change alone is the request to read again.
kit::Future<std::set<std::string>> buildCurrentOrganizationMemberCapabilityKeys(kit::Ref ref) {
  auto coordinator = ref.read(organizationMemberCapabilityRefreshCoordinatorProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  (void)ref.watch(organizationMemberCapabilityRefreshTickProvider);
  // Copied, not referenced, so that after the await the read can still be checked against the
  // context it started in. The organizationId reference below points into this copy.
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  auto session = ref.read(organizationMemberCapabilitySessionProvider);
  auto source = ref.watch(organizationMemberCapabilitiesSourceProvider);
  auto tracker = ref.read(activeOrganizationContextSnapshotProvider.notifier());
  // Done before the role check, so the session also follows a move into a context where no keys
  // are read.
  session->syncFromAuthEpoch(epoch);
  session->bindContext(epoch, snapshot);
  if (!snapshot.fingerprint || snapshot.fingerprint->membershipRole != MembershipRole::member)
    co_return std::set<std::string>{};
  const OrganizationId& organizationId = snapshot.fingerprint->organizationId;
  // The guard is created before the await, so each later throw or return settles this generation.
  // The early return above begins no request and needs no guard.
  SettleGuard settle{coordinator, coordinator->beginTrackedRequest()};
  OrganizationMemberCapabilitiesReadResult result = co_await source->readForOrganization(organizationId);
  // The epoch is read afresh and compared with the one captured before the await. The mounted
  // check comes first because ref must not be read once it is gone.
  if (!ref.mounted() ||
      !session->canApply(ref.read(sessionAuthEpochProvider), snapshot, epoch, settle.generation, *tracker)) {
    throw OrganizationMemberCapabilitiesStaleException();
  }
  using Outcome = OrganizationMemberCapabilitiesReadOutcome;
  switch (result.outcome) {
    case Outcome::ready:
      break;
    case Outcome::forbidden:
    case Outcome::needsLogin:
      session->applyDenial();
      throw OrganizationMemberCapabilitiesDeniedException();
    case Outcome::invalid:
    case Outcome::failure:
      throw OrganizationMemberCapabilitiesReadFailure(result.refusal);
  }
  // A reply for another organization is refused before applyReady, so its keys never reach the
  // session.
  if (result.organizationId != organizationId) throw OrganizationMemberCapabilitiesReadFailure();
  co_return session->applyReady(std::move(result.capabilityKeys));
}

// Asks next to be settled but previous only to have a value. With key "b", a move from {"a"} to
// {"a", "b"} gives true, the reverse gives false, and {"b"} to {"b", "c"} gives none.
std::optional<bool> capabilityKeyChange(const kit::AsyncValue<std::set<std::string>>* previous,
                                        const kit::AsyncValue<std::set<std::string>>& next,
                                        std::string_view key) {
  if (previous == nullptr || !previous->hasValue() || next.isLoading() || next.hasError())
    return std::nullopt;
  auto holds = [key](const kit::AsyncValue<std::set<std::string>>& value) {
    const std::set<std::string>* keys = value.valueOrNull();
    return keys != nullptr && keys->contains(std::string(key));
  };
  const bool had = holds(*previous);
  const bool has = holds(next);
  if (had == has) return std::nullopt;
  return has;
}

// With {"a"} confirmed, a settled read of {"a", "b"} gives both keys, a running or failed read
// gives {"a"}, and a denial gives none. Without a snapshot the confirmed keys are taken with no
// context check; without an epoch the session's own is used.
std::optional<std::set<std::string>> resolvedOrganizationMemberCapabilityKeysForUi(
    const kit::AsyncValue<std::set<std::string>>& keys, const OrganizationMemberCapabilitySession& session,
    const ActiveOrganizationContextSnapshot* snapshot, std::optional<int> epoch) {
  std::optional<std::set<std::string>> confirmed;
  if (!snapshot) {
    confirmed = session.confirmedKeys();
  } else if (session.isConfirmedFor(epoch.value_or(session.authEpoch()), *snapshot)) {
    confirmed = session.confirmedKeys();
  }
  // Errors are handled before values, so a value still carried beside an error is not returned as
  // current.
  if (keys.hasError()) {
    try {
      std::rethrow_exception(keys.error());
    } catch (const OrganizationMemberCapabilitiesDeniedException&) {
      return std::nullopt;
    } catch (...) {
      return confirmed;
    }
  }
  if (confirmed) {
    if (!keys.hasValue() || keys.isLoading()) return confirmed;
    return *keys.valueOrNull();
  }
  // With nothing confirmed for this context, only a settled value counts; one kept during a reload
  // is not used.
  if (keys.isLoading() || !keys.hasValue()) return std::nullopt;
  return *keys.valueOrNull();
}

namespace {

// Look maps a provider to its value, so the same decision serves reading and watching. Keys are
// looked up only for a member; an absent role compares unequal to member and gets an empty set.
template <class Look>
bool decide(const Look& look, const std::string& key) {
  const std::optional<MembershipRole> role = activeRole(look(activeOrganizationPlatformContextProvider));
  const std::set<std::string> keys =
      role == MembershipRole::member ? resolvedMemberCapabilityKeys(look) : std::set<std::string>{};
  return CapabilityRights(role, keys).canPerform(key);
}

// In a scope the asker holds: the scope's role, and no once another scope is active. The snapshot (kept
// in step with the context by its listener) is read rather than the context, so handlers that run while
// the context notifies may ask.
template <class Look>
bool decideIn(const Look& look, const ActiveOrganizationContextFingerprint& scope, const std::string& key) {
  // With no active organization the fingerprint is empty, which differs from any scope and so also
  // answers no.
  if (look(activeOrganizationContextSnapshotProvider).fingerprint != scope) return false;
  const std::set<std::string> keys = scope.membershipRole == MembershipRole::member
                                         ? resolvedMemberCapabilityKeys(look)
                                         : std::set<std::string>{};
  return CapabilityRights(scope.membershipRole, keys).canPerform(key);
}

// The returned callable keeps a reference to the reader, so it must not outlive it; the callers
// here use it within one expression.
template <class Reader>
auto reading(Reader& reader) {
  return [&reader](const auto& provider) -> decltype(auto) { return reader.read(provider); };
}

auto watching(const kit::Ref& ref) {
  return [&ref](const auto& provider) -> decltype(auto) { return ref.watch(provider); };
}

}  // namespace

std::set<std::string> watchResolvedOrganizationMemberCapabilityKeys(const kit::Ref& ref) {
  return watchResolvedMemberCapabilityKeys(ref);
}

bool currentPersonCanPerform(const kit::Ref& ref, const std::string& key) {
  return decide(reading(ref), key);
}

bool currentPersonCanPerformIn(const kit::Ref& ref, const ActiveOrganizationContextFingerprint& scope,
                               const std::string& key) {
  return decideIn(reading(ref), scope, key);
}

bool currentPersonCanPerform(kit::ProviderContainer& container, const std::string& key) {
  return decide(reading(container), key);
}

bool currentPersonCanPerformIn(kit::ProviderContainer& container,
                               const ActiveOrganizationContextFingerprint& scope, const std::string& key) {
  return decideIn(reading(container), scope, key);
}

const kit::Provider<bool>::Family<std::string> currentPersonCanPerformProvider =
    kit::Provider<bool>::family<std::string>([](kit::Ref& ref, const std::string& key) {
      return decide(watching(ref), key);
    }).named("currentPersonCanPerformProvider");

// Scope and key are taken by value because the coroutine may suspend, and a caller's references
// could be dead by the time it resumes.
kit::Future<bool> awaitCurrentPersonCanPerform(kit::Ref ref, ActiveOrganizationContextFingerprint scope,
                                               std::string key) {
  if (scope.membershipRole != MembershipRole::member) co_return currentPersonCanPerformIn(ref, scope, key);
  bool confirmedOnly = false;
  std::set<std::string> keys;
  try {
    kit::Future<std::set<std::string>> asking =
        ref.read(currentOrganizationMemberCapabilityKeysProvider.future());
    keys = co_await std::move(asking);
  } catch (const OrganizationMemberCapabilitiesStaleException&) {
    // Only a flag is set here, so that the mounted check below runs before ref is used again.
    confirmedOnly = true;
  } catch (const OrganizationMemberCapabilitiesReadFailure&) {
    confirmedOnly = true;
  } catch (...) {
    co_return false;
  }
  if (!ref.mounted()) co_return false;
  // The synchronous check compares the scope itself, so this path may return ahead of the
  // comparison below.
  if (confirmedOnly) co_return currentPersonCanPerformIn(ref, scope, key);
  if (ref.read(activeOrganizationContextSnapshotProvider).fingerprint != scope) co_return false;
  co_return CapabilityRights(scope.membershipRole, std::move(keys)).canPerform(key);
}

// Callers may pass an empty set for roles other than member, so those roles have to be decided by
// the role alone.
bool CapabilityRights::canPerform(const std::string& key) const {
  return personCanPerformOrganizationCapability(key, granted_, role_);
}

namespace {

// A denial withdraws the keys read before it.
bool deniedRead(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OrganizationMemberCapabilitiesDeniedException&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Nothing is caught, so a failed read reaches the caller as its exception, while a scope that
// changed during the await gives empty rights. Non-members await the provider too, but the builder
// makes no request for them.
kit::Future<CapabilityRights> rightsIn(kit::Ref ref, ActiveOrganizationContextFingerprint scope, bool watch) {
  kit::Future<std::set<std::string>> reading =
      watch ? ref.watch(currentOrganizationMemberCapabilityKeysProvider.future())
            : ref.read(currentOrganizationMemberCapabilityKeysProvider.future());
  std::set<std::string> keys = co_await std::move(reading);
  if (!ref.mounted() || ref.read(activeOrganizationContextSnapshotProvider).fingerprint != scope)
    co_return CapabilityRights{};
  co_return CapabilityRights(scope.membershipRole, std::move(keys));
}

}  // namespace

kit::Future<CapabilityRights> watchCurrentPersonRightsIn(kit::Ref ref,
                                                         ActiveOrganizationContextFingerprint scope) {
  return rightsIn(std::move(ref), std::move(scope), true);
}

kit::Future<CapabilityRights> readCurrentPersonRightsIn(kit::Ref ref,
                                                        ActiveOrganizationContextFingerprint scope) {
  return rightsIn(std::move(ref), std::move(scope), false);
}

// If {"a"} is kept beside a plain read failure, latest still grants "a" and settled grants
// nothing; after a denial both grant nothing. Under latest even an owner has no rights until the
// provider holds a value, which may be the empty set.
CapabilityRights currentPersonRightsOver(const kit::AsyncValue<std::set<std::string>>& keys,
                                         const ActiveOrganizationContextSnapshot& snapshot,
                                         const ActiveOrganizationContextFingerprint& scope, KeysRead read) {
  if (snapshot.fingerprint != scope) return {};
  if (read == KeysRead::settled) {
    if (keys.isLoading() || keys.hasError()) return {};
    return CapabilityRights(scope.membershipRole,
                            keys.hasValue() ? keys.requireValue() : std::set<std::string>{});
  }
  if (!keys.hasValue() || (keys.hasError() && deniedRead(keys.error()))) return {};
  return CapabilityRights(scope.membershipRole, keys.requireValue());
}

const kit::FutureProvider<std::set<std::string>> currentOrganizationMemberCapabilityKeysProvider =
    kit::FutureProvider<std::set<std::string>>(buildCurrentOrganizationMemberCapabilityKeys)
        .named("currentOrganizationMemberCapabilityKeysProvider");

}  // namespace talvaris
