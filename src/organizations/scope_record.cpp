// The scope record and its currency test.
#include "src/organizations/scope_record.h"

#include "kit/state/provider_container.h"
#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/platform/membership_role.h"

namespace talvaris {

// Pairs a session epoch with the active-organization snapshot, so that work can later tell whether
// it still runs under the scope it began with. scopeRecordIsCurrent reads a new record and
// compares it whole, so a changed epoch makes a scope stale even when the organization is the
// same. Organization and role come from the optional fingerprint; matching, keying and hashing
// each handle a record without one.
const OrganizationId* ScopeRecord::organization() const {
  return snapshot.fingerprint ? &snapshot.fingerprint->organizationId : nullptr;
}

std::optional<MembershipRole> ScopeRecord::role() const {
  if (!snapshot.fingerprint) return std::nullopt;
  return snapshot.fingerprint->membershipRole;
}

bool scopeRecordHolds(const ScopeRecord& scope, const OrganizationId& organization) {
  const OrganizationId* id = scope.organization();
  return id != nullptr && *id == organization;
}

bool scopeRecordHolds(const ScopeRecord& scope, std::string_view organizationId) {
  const OrganizationId* id = scope.organization();
  return id != nullptr && *id == organizationId;
}

// The numeric epochs come first, so a "|" inside the organization could not shift the other parts.
// The role is not in the key.
std::string scopeRecordKey(const ScopeRecord& scope) {
  const OrganizationId* id = scope.organization();
  return std::to_string(scope.epoch) + "|" + std::to_string(scope.snapshot.epoch) + "|" +
         (id ? id->value() : std::string());
}

// Uses only values that == compares, so equal records hash alike; parts left out can only cause
// collisions.
std::size_t ScopeRecordHash::operator()(const ScopeRecord& scope) const {
  const OrganizationId* organization = scope.organization();
  return kit::hashValues(scope.epoch, scope.snapshot.epoch,
                         organization ? organization->value() : std::string(),
                         scope.role() ? static_cast<int>(*scope.role()) : -1);
}

ScopeRecord watchScopeRecord(const kit::Ref& ref) {
  return ScopeRecord{.epoch = ref.watch(sessionAuthEpochProvider),
                     .snapshot = ref.watch(activeOrganizationContextSnapshotProvider)};
}

ScopeRecord readScopeRecord(const kit::Ref& ref) {
  return ScopeRecord{.epoch = ref.read(sessionAuthEpochProvider),
                     .snapshot = ref.read(activeOrganizationContextSnapshotProvider)};
}

bool scopeRecordIsCurrent(const kit::Ref& ref, const ScopeRecord& scope) {
  return readScopeRecord(ref) == scope;
}

ScopeRecord readScopeRecord(kit::ProviderContainer& container) {
  return ScopeRecord{.epoch = container.read(sessionAuthEpochProvider),
                     .snapshot = container.read(activeOrganizationContextSnapshotProvider)};
}

bool scopeRecordIsCurrent(kit::ProviderContainer& container, const ScopeRecord& scope) {
  return readScopeRecord(container) == scope;
}

}  // namespace talvaris
