// ScopeRecord: the session auth epoch and the active-organization snapshot a screen, dialog or load began
// under. It is current while both still equal the live values; a record is also the natural key part of a
// loader family, so a new session or organization gives new keys. Every module that guards with a scope
// uses this one record.
//
//   const talvaris::ScopeRecord scope = talvaris::watchScopeRecord(ref);   // in build, or read once
//   auto page = co_await store->list(*scope.organization(), ...);   // null: no organization
//   if (!talvaris::scopeRecordIsCurrent(ref, scope)) throw
//   talvaris::StaleActiveOrganizationContextException();
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "src/core/ids.h"
#include "src/identity/session_state_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/membership_role.h"

namespace kit {
class ProviderContainer;
class Ref;
}  // namespace kit
namespace kit::ui {
class WidgetRef;
}  // namespace kit::ui

namespace talvaris {

struct ScopeRecord {
  int epoch = 0;
  ActiveOrganizationContextSnapshot snapshot{};

  friend bool operator==(const ScopeRecord&, const ScopeRecord&) = default;
  // The scope's organization; null without a fingerprint (points into the record).
  const OrganizationId* organization() const;
  // The membership role; none without a fingerprint.
  std::optional<MembershipRole> role() const;
};

// Whether a row of this organization belongs to the record's organization; never for a record without one.
bool scopeRecordHolds(const ScopeRecord& scope, const OrganizationId& organization);
bool scopeRecordHolds(const ScopeRecord& scope, std::string_view organizationId);
// "epoch|snapshot epoch|organization" ("" without one): a widget or loader key part that changes with the
// record.
std::string scopeRecordKey(const ScopeRecord& scope);

struct ScopeRecordHash {
  std::size_t operator()(const ScopeRecord& scope) const;
};

// The live record, subscribed (rebuilds on a change) or read once.
ScopeRecord watchScopeRecord(const kit::Ref& ref);
ScopeRecord readScopeRecord(const kit::Ref& ref);
// True only while the snapshot and the epoch read now (not watched) equal the record's.
bool scopeRecordIsCurrent(const kit::Ref& ref, const ScopeRecord& scope);
// The same from a screen (WidgetRef::container()).
ScopeRecord readScopeRecord(kit::ProviderContainer& container);
bool scopeRecordIsCurrent(kit::ProviderContainer& container, const ScopeRecord& scope);
// The same from a screen's WidgetRef (templates, so that this package needs no ui).
template <std::same_as<kit::ui::WidgetRef> Screen>
ScopeRecord watchScopeRecord(Screen& ref) {
  return ScopeRecord{.epoch = ref.watch(sessionAuthEpochProvider),
                     .snapshot = ref.watch(activeOrganizationContextSnapshotProvider)};
}
template <std::same_as<kit::ui::WidgetRef> Screen>
bool scopeRecordIsCurrent(Screen& ref, const ScopeRecord& scope) {
  return scopeRecordIsCurrent(ref.container(), scope);
}

}  // namespace talvaris
