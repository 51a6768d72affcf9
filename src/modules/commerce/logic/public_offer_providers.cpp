// The public offer providers over the shared backend client.
#include "src/modules/commerce/logic/public_offer_providers.h"

#include "src/core/backend_client_provider.h"
#include "src/identity/session_state_providers.h"

namespace talvaris::commerce {
namespace {

// Answers which preset and price versions are public, either as a whole set parsed from one
// catalogue read or as a yes or no for a single pair. The two providers share no result: the set
// comes through the backend client, the single answer from the availability source. Both watch the
// session auth epoch without using its value, so a new session makes them ask again.
kit::Future<PublicOfferPairs> buildPublicOfferVersions(kit::Ref ref) {
  ref.watch(sessionAuthEpochProvider);
  const std::shared_ptr<kit::backend::Client> client = ref.watch(backendClientProvider);
  const kit::Json reply = co_await readPublicSystemCatalog(client);
  co_return publicOfferSelections(reply);
}

kit::Future<bool> buildPublicOfferAvailability(kit::Ref ref, PublicOfferPair pair) {
  ref.watch(sessionAuthEpochProvider);
  const std::shared_ptr<PublicOfferAvailabilitySource> source =
      ref.watch(publicOfferAvailabilitySourceProvider);
  // The pair was taken by value, so its ids can be moved. Designated initializers must follow the
  // declaration order, hence price before preset.
  PublicOfferSelection selection{.priceVersionId = std::move(pair.price),
                                 .presetVersionId = std::move(pair.preset)};
  co_return co_await source->contains(std::move(selection));
}

}  // namespace

const kit::FutureProvider<PublicOfferPairs> publicOfferVersionsProvider =
    kit::FutureProvider<PublicOfferPairs>(buildPublicOfferVersions)
        .named("publicOfferVersionsProvider")
        .autoDispose();

const kit::FutureProvider<bool>::Family<PublicOfferPair, PublicOfferPairHash>
    publicOfferAvailabilityProvider =
        kit::FutureProvider<bool>::family<PublicOfferPair, PublicOfferPairHash>(buildPublicOfferAvailability)
            .named("publicOfferAvailabilityProvider")
            .autoDispose();

}  // namespace talvaris::commerce
