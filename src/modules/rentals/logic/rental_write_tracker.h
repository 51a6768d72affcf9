// RentalWriteTracker: at most one write per member and organization, kept while its outcome is unknown.
// `begin` takes the write (refused while one is in flight or another is pending); `finish` settles it,
// keeping the command when the outcome is uncertain so that it can be re-sent under the same request id
// or checked by its receipt. The tracker lives in the root scope and is made anew, empty, at every change
// of the session auth epoch; a finish sent to a replaced tracker changes nothing.
//
//   std::shared_ptr<RentalWriteTracker> tracker = ref.read(rentalWriteTrackerProvider.notifier());
//   if (!tracker->begin(key, scope, command)) return;
//   ... send ...
//   tracker->finish(key, command, /*uncertain=*/timedOut);
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/state/notifier_provider.h"
#include "src/modules/rentals/model/rental_scope.h"
#include "src/modules/rentals/model/rentals_store.h"

namespace talvaris::rentals {

// Whose write: the active context's organization and profile (none without one).
struct RentalActorKey {
  std::optional<OrganizationId> organizationId{};
  std::optional<ProfileId> profileId{};
  static RentalActorKey of(const RentalScope& scope) {
    const OrganizationId* organization = scope.organization();
    return {organization ? std::optional<OrganizationId>(*organization) : std::nullopt,
            rentalScopeProfileId(scope)};
  }
  friend auto operator<=>(const RentalActorKey&, const RentalActorKey&) = default;
};

struct RentalWriteState {
  std::optional<RentalCommand> command{};  // pending: set at begin, kept while uncertain
  std::optional<RentalScope> scope{};      // the scope of the pending command's first attempt
  bool inFlight = false;                   // a send or receipt check runs
  std::int64_t settledCount = 0;           // finished attempts
};

// One immutable map per change, so that watchers see each change.
using RentalWriteStates = std::shared_ptr<const std::map<RentalActorKey, RentalWriteState>>;

class RentalWriteTracker final : public kit::Notifier<RentalWriteStates> {
 public:
  RentalWriteStates build() override;

  // The key's state, or the empty one.
  RentalWriteState stateOf(const RentalActorKey& key) const;
  // False while the key is in flight or holds a command with another request id; otherwise the command
  // becomes pending and in flight (keeping an earlier attempt's scope).
  bool begin(const RentalActorKey& key, const RentalScope& scope, const RentalCommand& command);
  // Nothing for a replaced tracker, an unknown key or another request id; otherwise not in flight, the
  // command and scope kept when uncertain, dropped when not, and one more settled attempt.
  void finish(const RentalActorKey& key, const RentalCommand& command, bool uncertain);

 private:
  void put(const RentalActorKey& key, RentalWriteState state);
};

// Kept while nothing watches it; rebuilt empty at every auth epoch change.
extern const kit::NotifierProvider<RentalWriteTracker> rentalWriteTrackerProvider;

}  // namespace talvaris::rentals
