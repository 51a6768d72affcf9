// The snapshot tracker follows the active organization's platform context.
#include "src/organizations/active_organization_context_snapshot.h"

#include "src/organizations/platform_context_providers.h"

namespace talvaris {

ActiveOrganizationContextSnapshot ActiveOrganizationContextSnapshotTracker::build() {
  // Read once, with later changes arriving through the listener. A rebuild would put the epoch
  // back to 0, and an old capture could then match again.
  const std::optional<PlatformContext>& initial = ref().read(activeOrganizationPlatformContextProvider);
  ref().listen(activeOrganizationPlatformContextProvider, [this](const std::optional<PlatformContext>& next) {
    std::optional<ActiveOrganizationContextFingerprint> fingerprint =
        ActiveOrganizationContextFingerprint::tryFrom(next ? &*next : nullptr);
    const ActiveOrganizationContextSnapshot& current = state();
    // A context that differs only outside the fingerprint causes no new state and no notification.
    if (fingerprint == current.fingerprint) return;
    // The epoch never goes back: organization A, then none, then A again gives 1, 2, 3, so a
    // capture from the first stay does not match the third.
    setState(ActiveOrganizationContextSnapshot{std::move(fingerprint), current.epoch + 1});
  });
  return ActiveOrganizationContextSnapshot{
      ActiveOrganizationContextFingerprint::tryFrom(initial ? &*initial : nullptr), 0};
}

const kit::NotifierProvider<ActiveOrganizationContextSnapshotTracker>
    activeOrganizationContextSnapshotProvider =
        kit::NotifierProvider<ActiveOrganizationContextSnapshotTracker>().named(
            "activeOrganizationContextSnapshotProvider");

}  // namespace talvaris
