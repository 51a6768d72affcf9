// The public offers as providers: the set of public pairs and whether one pair is public, both read
// again when the session changes.
//
//   const PublicOfferPair pair{.preset = p, .price = q};
//   bool open = co_await ref.watch(publicOfferAvailabilityProvider(pair).future());
#pragma once

#include "kit/state/async_provider.h"
#include "src/modules/commerce/data/public_offer_catalog.h"

namespace talvaris::commerce {

extern const kit::FutureProvider<PublicOfferPairs> publicOfferVersionsProvider;
extern const kit::FutureProvider<bool>::Family<PublicOfferPair, PublicOfferPairHash>
    publicOfferAvailabilityProvider;

}  // namespace talvaris::commerce
