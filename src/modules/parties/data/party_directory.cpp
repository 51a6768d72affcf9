// The directory providers.
#include "src/modules/parties/data/party_directory.h"

#include "kit/core/errors.h"

namespace talvaris::parties {

// Defines a directory provider that throws when read until a binding replaces it, and a second one
// that hands out the same object through its narrower base class.
const kit::Provider<std::shared_ptr<PartyDirectory>> partyDirectoryProvider =
    kit::Provider<std::shared_ptr<PartyDirectory>>([](kit::Ref&) -> std::shared_ptr<PartyDirectory> {
      throw kit::StateError("PartyDirectory requires composition binding");
    }).named("partyDirectoryProvider");

const kit::Provider<std::shared_ptr<VerifiedPartyLinkDirectory>> partyIdentityVerificationDirectoryProvider =
    kit::Provider<std::shared_ptr<VerifiedPartyLinkDirectory>>(
        [](kit::Ref& ref) -> std::shared_ptr<VerifiedPartyLinkDirectory> {
          // The returned pointer shares ownership of the one directory; no second object is made.
          return ref.watch(partyDirectoryProvider);
        })
        .named("partyIdentityVerificationDirectoryProvider");

}  // namespace talvaris::parties
