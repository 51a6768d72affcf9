// The tool session snapshot and its port.
#include "src/tools/platform/catalogue/talvaris_tool_session.h"

#include "kit/text/trim.h"
#include "src/identity/current_platform_identity_provider.h"
#include "src/identity/session_state_providers.h"

namespace talvaris {

namespace {

// Watches all three inputs, so a change in any one of them derives a new snapshot. Snapshots that
// come out equal are dropped later, by the fingerprint comparison in `update`.
const kit::Provider<ToolSessionSnapshot> toolSessionSnapshotProvider =
    kit::Provider<ToolSessionSnapshot>([](kit::Ref& ref) {
      const bool initialized = ref.watch(sessionInitializedProvider);
      const int epoch = ref.watch(sessionAuthEpochProvider);
      const auto& identity = ref.watch(currentPlatformIdentityProvider);
      return talvarisToolSessionSnapshot(epoch, identity, initialized);
    }).named("toolSessionSnapshotProvider");

}  // namespace

ToolSessionSnapshot talvarisToolSessionSnapshot(
    std::int64_t epoch, const kit::AsyncValue<std::optional<PlatformIdentity>>& identity, bool initialized) {
  // Loading is the starting answer and has no subject, but it already carries the epoch as its
  // revision.
  ToolSessionSnapshot snapshot{ToolSessionStatus::loading, std::nullopt, epoch};
  // This test comes before the error and value tests because a reload can still hold the previous
  // person: with "p-1" kept from before, the result is loading, not signedIn.
  if (!initialized || identity.isLoading()) return snapshot;
  if (identity.hasError()) {
    snapshot.status = ToolSessionStatus::error;
    return snapshot;
  }
  snapshot.status = ToolSessionStatus::inactive;
  const std::optional<PlatformIdentity>* person = identity.valueOrNull();
  // Two levels can be empty: the pointer is null when there is no value, and the optional is empty
  // when nobody is signed in. Both stay inactive.
  if (person && *person) {
    std::string id(kit::text::trim((*person)->id.value()));
    if (!id.empty()) {
      snapshot.status = ToolSessionStatus::signedIn;
      snapshot.subject = std::move(id);
    }
  }
  return snapshot;
}

void TalvarisToolSessionAdapter::update(const ToolSessionSnapshot& snapshot) {
  if (snapshot.fingerprint() == current_.fingerprint()) return;
  // `current_` must be set before `add`: the stream delivers synchronously, so a listener that
  // calls `current()` would otherwise read the old snapshot.
  current_ = snapshot;
  changes_.add(current_);
}

void TalvarisToolSessionAdapter::dispose() {
  changes_.close();
}

const kit::Provider<std::shared_ptr<ToolSessionPort>> talvarisToolSessionPortProvider =
    kit::Provider<std::shared_ptr<ToolSessionPort>>([](kit::Ref& ref) -> std::shared_ptr<ToolSessionPort> {
      auto adapter = std::make_shared<TalvarisToolSessionAdapter>();
      std::weak_ptr<TalvarisToolSessionAdapter> weak = adapter;
      // `fireImmediately` hands over the present snapshot during this build, so the port is filled
      // before anyone receives it. The listener holds the adapter weakly and does nothing once it
      // is gone.
      ref.listen(
          toolSessionSnapshotProvider,
          [weak](const ToolSessionSnapshot& next) {
            if (auto live = weak.lock()) live->update(next);
          },
          kit::ListenOptions{.fireImmediately = true});
      ref.onDispose([adapter] { adapter->dispose(); });
      return adapter;
    }).named("talvarisToolSessionPortProvider");

}  // namespace talvaris
