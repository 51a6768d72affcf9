// The party screens' context check, read or watched.
#include "src/modules/parties/ui/party_screen_context.h"

#include "kit/ui/consumer.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"

namespace talvaris::parties {

namespace {

template <class Look>
bool contextHolds(const PartyScreenContext& scope, Look look) {
  if (!(look(activeOrganizationContextSnapshotProvider) == scope.record.snapshot)) return false;
  if (look(sessionAuthEpochProvider) != scope.record.epoch) return false;
  if (!scope.profileId) return true;
  const std::optional<AppUser>& user = look(currentUserProvider);
  return user && user->id == *scope.profileId;
}

}  // namespace

bool PartyScreenContext::holds(kit::ui::WidgetRef& ref) const {
  return contextHolds(*this, [&ref](const auto& provider) -> decltype(auto) { return ref.read(provider); });
}

bool PartyScreenContext::watchedHolds(kit::ui::WidgetRef& ref) const {
  return contextHolds(*this, [&ref](const auto& provider) -> decltype(auto) { return ref.watch(provider); });
}

}  // namespace talvaris::parties
