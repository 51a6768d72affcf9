// The rentals write tracker.
#include "src/modules/rentals/logic/rental_write_tracker.h"

#include "src/identity/session_state_providers.h"

namespace talvaris::rentals {

// Holds the pending writes in a map that is replaced as a whole and never edited in place. `begin`
// and `finish` look up the key's current state, decide, and hand a complete new state to `put`,
// which publishes it. A tracker that is no longer mounted refuses a begin and ignores a finish.
RentalWriteStates RentalWriteTracker::build() {
  return std::make_shared<const std::map<RentalActorKey, RentalWriteState>>();
}

RentalWriteState RentalWriteTracker::stateOf(const RentalActorKey& key) const {
  if (!mounted()) return {};
  const auto& states = *state();
  auto it = states.find(key);
  return it == states.end() ? RentalWriteState{} : it->second;
}

bool RentalWriteTracker::begin(const RentalActorKey& key, const RentalScope& scope,
                               const RentalCommand& command) {
  if (!mounted()) return false;
  RentalWriteState current = stateOf(key);
  if (current.inFlight) return false;
  // The same request id passes, which lets a pending command be re-sent or checked by receipt.
  if (current.command && current.command->requestId != command.requestId) return false;
  const std::optional<RentalScope> firstScope = current.command ? current.scope : std::optional(scope);
  put(key,
      RentalWriteState{
          .command = command, .scope = firstScope, .inFlight = true, .settledCount = current.settledCount});
  return true;
}

void RentalWriteTracker::finish(const RentalActorKey& key, const RentalCommand& command, bool uncertain) {
  if (!mounted()) return;
  const auto& states = *state();
  auto it = states.find(key);
  if (it == states.end()) return;
  // Refers into the map that `put` replaces; the new state is fully built from it before `put`
  // runs.
  const RentalWriteState& current = it->second;
  if (!current.command || current.command->requestId != command.requestId) return;
  put(key, RentalWriteState{.command = uncertain ? current.command : std::nullopt,
                            .scope = uncertain ? current.scope : std::nullopt,
                            .inFlight = false,
                            .settledCount = current.settledCount + 1});
}

void RentalWriteTracker::put(const RentalActorKey& key, RentalWriteState next) {
  // Copying the whole map keeps the states of the other keys.
  auto copy = std::make_shared<std::map<RentalActorKey, RentalWriteState>>(*state());
  (*copy)[key] = std::move(next);
  setState(std::move(copy));
}

// The epoch's value is discarded; watching it is what gets a new tracker made.
const kit::NotifierProvider<RentalWriteTracker> rentalWriteTrackerProvider =
    kit::NotifierProvider<RentalWriteTracker>([](kit::Ref& ref) {
      (void)ref.watch(sessionAuthEpochProvider);
      return std::make_shared<RentalWriteTracker>();
    }).named("rentalWriteTrackerProvider");

}  // namespace talvaris::rentals
