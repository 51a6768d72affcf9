// The capability keys read and the decisions built on them.
#include "src/organizations/organization_member_capability_keys.h"

#include "kit/text/trim.h"
#include "src/identity/session_state_providers.h"
#include "src/organizations/organization_member_capabilities_source.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/organization_member_capability_session_provider.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris {

namespace {

std::optional<std::string> activeRole(const std::optional<PlatformContext>& context) {
  if (!context || !context->activeMembership()) return std::nullopt;
  return context->activeMembership()->role;
}

// Settles the tracked request when the read ends, however it ends.
struct SettleGuard {
  std::shared_ptr<OrganizationMemberCapabilityRefreshCoordinator> coordinator;
  std::int64_t generation;
  ~SettleGuard() { coordinator->acknowledgeSettled(generation); }
};

}  // namespace

kit::Future<std::set<std::string>> buildCurrentOrganizationMemberCapabilityKeys(kit::Ref ref) {
  auto coordinator = ref.read(organizationMemberCapabilityRefreshCoordinatorProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  (void)ref.watch(organizationMemberCapabilityRefreshTickProvider);
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  auto session = ref.read(organizationMemberCapabilitySessionProvider);
  auto source = ref.watch(organizationMemberCapabilitiesSourceProvider);
  auto tracker = ref.read(activeOrganizationContextSnapshotProvider.notifier());
  session->syncFromAuthEpoch(epoch);
  session->bindContext(epoch, snapshot);
  if (!snapshot.fingerprint || snapshot.fingerprint->membershipRole != "member")
    co_return std::set<std::string>{};
  const OrganizationId& organizationId = snapshot.fingerprint->organizationId;
  SettleGuard settle{coordinator, coordinator->beginTrackedRequest()};
  OrganizationMemberCapabilitiesReadResult result = co_await source->readForOrganization(organizationId);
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
      throw OrganizationMemberCapabilitiesReadFailure();
  }
  if (result.organizationId != organizationId) throw OrganizationMemberCapabilitiesReadFailure();
  co_return session->applyReady(std::move(result.capabilityKeys));
}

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

std::optional<std::set<std::string>> resolvedOrganizationMemberCapabilityKeysForUi(
    const kit::AsyncValue<std::set<std::string>>& keys, const OrganizationMemberCapabilitySession& session,
    const ActiveOrganizationContextSnapshot* snapshot, std::optional<int> epoch) {
  std::optional<std::set<std::string>> confirmed;
  if (!snapshot) {
    confirmed = session.confirmedKeys();
  } else if (session.isConfirmedFor(epoch.value_or(session.authEpoch()), *snapshot)) {
    confirmed = session.confirmedKeys();
  }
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
  if (keys.isLoading() || !keys.hasValue()) return std::nullopt;
  return *keys.valueOrNull();
}

std::set<std::string> readResolvedOrganizationMemberCapabilityKeys(const kit::Ref& ref) {
  const auto& keys = ref.read(currentOrganizationMemberCapabilityKeysProvider);
  const ActiveOrganizationContextSnapshot snapshot = ref.read(activeOrganizationContextSnapshotProvider);
  auto session = ref.read(organizationMemberCapabilitySessionProvider);
  return resolvedOrganizationMemberCapabilityKeysForUi(keys, *session, &snapshot,
                                                       ref.read(sessionAuthEpochProvider))
      .value_or(std::set<std::string>{});
}

std::set<std::string> watchResolvedOrganizationMemberCapabilityKeys(const kit::Ref& ref) {
  const auto& keys = ref.watch(currentOrganizationMemberCapabilityKeysProvider);
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  auto session = ref.watch(organizationMemberCapabilitySessionProvider);
  return resolvedOrganizationMemberCapabilityKeysForUi(keys, *session, &snapshot,
                                                       ref.watch(sessionAuthEpochProvider))
      .value_or(std::set<std::string>{});
}

bool currentPersonCanPerformOrganizationCapability(const kit::Ref& ref, const std::string& key, bool) {
  const std::optional<std::string> role = activeRole(ref.read(activeOrganizationPlatformContextProvider));
  const std::set<std::string> keys =
      role == "member" ? readResolvedOrganizationMemberCapabilityKeys(ref) : std::set<std::string>{};
  return personCanPerformOrganizationCapability(key, keys, role);
}

bool watchCurrentPersonCanPerform(const kit::Ref& ref, const std::string& key, bool) {
  const std::optional<std::string> role = activeRole(ref.watch(activeOrganizationPlatformContextProvider));
  const std::set<std::string> keys =
      role == "member" ? watchResolvedOrganizationMemberCapabilityKeys(ref) : std::set<std::string>{};
  return personCanPerformOrganizationCapability(key, keys, role);
}

kit::Future<bool> awaitWorkspacePersonCanPerform(kit::Ref ref,
                                                 ActiveOrganizationContextFingerprint fingerprint,
                                                 std::string key) {
  if (kit::text::trim(fingerprint.membershipRole) != "member") {
    co_return personCanPerformOrganizationCapability(key, readResolvedOrganizationMemberCapabilityKeys(ref),
                                                     fingerprint.membershipRole);
  }
  bool allowed = false;
  try {
    kit::Future<bool> asking = awaitCurrentPersonCanPerformOrganizationCapability(
        ref, key, std::optional<std::string>(fingerprint.membershipRole));
    allowed = co_await std::move(asking);
  } catch (...) {
    allowed = false;
  }
  co_return allowed;
}

const kit::Provider<bool>::Family<std::string> currentPersonCanPerformProvider =
    kit::Provider<bool>::family<std::string>([](kit::Ref& ref, const std::string& key) {
      return watchCurrentPersonCanPerform(ref, key);
    }).named("currentPersonCanPerformProvider");

kit::Future<bool> awaitCurrentPersonCanPerformOrganizationCapability(kit::Ref ref, std::string key,
                                                                     std::optional<std::string> role, bool) {
  std::set<std::string> keys;
  bool fallBack = false;
  try {
    keys = co_await ref.read(currentOrganizationMemberCapabilityKeysProvider.future());
  } catch (const OrganizationMemberCapabilitiesStaleException&) {
    fallBack = true;
  } catch (const OrganizationMemberCapabilitiesReadFailure&) {
    fallBack = true;
  } catch (const OrganizationMemberCapabilitiesDeniedException&) {
    keys.clear();
  }
  if (fallBack)
    keys = ref.mounted() ? readResolvedOrganizationMemberCapabilityKeys(ref) : std::set<std::string>{};
  co_return personCanPerformOrganizationCapability(key, keys, role);
}

const kit::FutureProvider<std::set<std::string>> currentOrganizationMemberCapabilityKeysProvider =
    kit::FutureProvider<std::set<std::string>>(buildCurrentOrganizationMemberCapabilityKeys)
        .named("currentOrganizationMemberCapabilityKeysProvider");

}  // namespace talvaris
