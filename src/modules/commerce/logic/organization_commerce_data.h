// The commerce data of the active organization, shared by the commerce page and its catalogue: the owner's
// commerce snapshot, the same restricted to the public offers (the build-system page), and the text shown
// for a refused commerce action.
//
//   kit::Json snapshot = co_await ref.watch(organizationCommerceDataProvider.future());
//   std::optional<std::string_view> key = organizationPriceFailure(error);   // "quoteExpired"
#pragma once

#include <exception>
#include <optional>
#include <string_view>

#include "kit/json/json.h"
#include "kit/state/async_provider.h"
#include "src/modules/commerce/data/commerce_refusals.h"

namespace talvaris::commerce {

// The message of a non-owner or a context without an organization, before any backend call.
inline constexpr std::string_view kOwnerRequired = "Active organization owner required";

// `load` of the active organization when the member is its owner; reloads on a change of the
// organization context or the session auth epoch. Invalidate after every action that changes commerce data.
extern const kit::FutureProvider<kit::Json> organizationCommerceDataProvider;
// The snapshot whose catalogue products are only those whose exact (presetVersionId, priceVersionId) pair is
// public; a snapshot without a catalogue object unchanged.
extern const kit::FutureProvider<kit::Json> organizationBuildSystemDataProvider;

// The snapshot with its catalogue's products filtered to the public pairs.
class PublicOfferPairs;
kit::Json withPublicProductsOnly(const kit::Json& snapshot, const PublicOfferPairs& pairs);

}  // namespace talvaris::commerce
