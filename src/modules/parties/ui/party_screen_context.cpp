// The party screens' context check, read or watched.
#include "src/modules/parties/ui/party_screen_context.h"

#include "kit/ui/consumer.h"
#include "src/identity/session_providers.h"

namespace talvaris::parties {

namespace {

// No signed-in user never matches, so signing out ends a scope that names a profile.
bool userIs(const std::optional<AppUser>& user, const ProfileId& profileId) {
  return user && user->id == profileId;
}

}  // namespace

bool PartyScreenContext::holds(kit::ui::WidgetRef& ref) const {
  // Checked first; a changed record ends the scope whoever is signed in.
  if (!scopeRecordIsCurrent(ref, record)) return false;
  return !profileId || userIs(ref.read(currentUserProvider), *profileId);
}

bool PartyScreenContext::watchedHolds(kit::ui::WidgetRef& ref) const {
  // Watches before comparing, so a later change of the record rebuilds the caller.
  if (!(watchScopeRecord(ref) == record)) return false;
  return !profileId || userIs(ref.watch(currentUserProvider), *profileId);
}

}  // namespace talvaris::parties
