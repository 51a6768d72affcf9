// RentalScope: the organization context and sign-in a rentals screen or dialog was built for. Results and
// dialogs of a scope that is no longer current are dropped.
//
//   const talvaris::rentals::RentalScope scope = talvaris::rentals::RentalScope::capture(ref);
//   auto page = co_await store->list(scope.organizationId(), std::nullopt);
//   if (!scope.isCurrent(ref)) co_return;
#pragma once

#include <string>

#include "src/identity/session_state_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::rentals {

struct RentalScope {
  ActiveOrganizationContextSnapshot snapshot{};
  int authEpoch = 0;

  // The live snapshot and epoch, read without subscribing (a kit::Ref or a widget's ref).
  template <class Ref>
  static RentalScope capture(Ref& ref) {
    return RentalScope{.snapshot = ref.read(activeOrganizationContextSnapshotProvider),
                       .authEpoch = ref.read(sessionAuthEpochProvider)};
  }
  // The same snapshot (fingerprint and epoch) and the same auth epoch as now, read without subscribing.
  template <class Ref>
  bool isCurrent(Ref& ref) const {
    return isCurrentWith(ref.read(activeOrganizationContextSnapshotProvider),
                         ref.read(sessionAuthEpochProvider));
  }
  bool isCurrentWith(const ActiveOrganizationContextSnapshot& now, int authEpochNow) const {
    return snapshot == now && authEpoch == authEpochNow;
  }
  // The fingerprint's organization ("" without one).
  std::string organizationId() const;
  std::string profileId() const;

  friend bool operator==(const RentalScope&, const RentalScope&) = default;
};

}  // namespace talvaris::rentals
