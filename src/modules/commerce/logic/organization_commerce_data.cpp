// The organization's commerce providers and the refusal texts.
#include "src/modules/commerce/logic/organization_commerce_data.h"

#include "kit/core/errors.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/commerce/data/commerce_refusal_messages.h"
#include "src/modules/commerce/data/organization_commerce_source.h"
#include "src/modules/commerce/data/public_offer_catalog.h"
#include "src/modules/commerce/logic/catalog_display.h"
#include "src/modules/commerce/logic/public_offer_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/membership_role.h"

namespace talvaris::commerce {
namespace {

// Supplies the owner's commerce snapshot, and a copy of it whose catalogue holds only public
// products. The first provider takes the organization from the active context and asks the source
// for its data. The second builds on the first: it awaits that snapshot and the set of public
// pairs, then hands both to withPublicProductsOnly, which makes no calls of its own. Changes of
// context or session therefore reach the second provider through the first.
kit::Future<kit::Json> buildOrganizationCommerceData(kit::Ref ref) {
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  // The value is not used; watching it makes a new session reload the data even when the
  // organization stays the same.
  ref.watch(sessionAuthEpochProvider);
  // The missing fingerprint is tested first because the role check dereferences it.
  if (!snapshot.fingerprint || snapshot.fingerprint->membershipRole != MembershipRole::owner) {
    throw kit::StateError(std::string(kOwnerRequired));
  }
  const std::shared_ptr<OrganizationCommerceSource> source = ref.watch(organizationCommerceSourceProvider);
  co_return co_await source->load(snapshot.fingerprint->organizationId);
}

kit::Future<kit::Json> buildOrganizationBuildSystemData(kit::Ref ref) {
  // Both watches come before the first co_await, so both dependencies are registered while the
  // snapshot is still pending.
  kit::Future<kit::Json> commerce = ref.watch(organizationCommerceDataProvider.future());
  kit::Future<PublicOfferPairs> publicPairs = ref.watch(publicOfferVersionsProvider.future());
  const kit::Json snapshot = co_await commerce;
  const PublicOfferPairs pairs = co_await publicPairs;
  co_return withPublicProductsOnly(snapshot, pairs);
}

// A product without both versions is never public.
bool isPublic(const kit::Json& product, const PublicOfferPairs& pairs) {
  // A missing or non-string id ends as nullopt below, so such a product is filtered out without an
  // error.
  const kit::Json& presetText = product["presetVersionId"];
  const kit::Json& priceText = product["priceVersionId"];
  const std::optional<PresetVersionId> preset =
      presetText.isString() ? PresetVersionId::from(presetText.asString()) : std::nullopt;
  const std::optional<PriceVersionId> price =
      priceText.isString() ? PriceVersionId::from(priceText.asString()) : std::nullopt;
  return preset && price && pairs.contains({*preset, *price});
}

}  // namespace

kit::Json withPublicProductsOnly(const kit::Json& snapshot, const PublicOfferPairs& pairs) {
  const kit::Json& catalog = snapshot["catalog"];
  if (!catalog.isObject()) return snapshot;
  std::vector<kit::Json> kept;
  for (kit::Json& product : catalogRows(catalog["products"])) {
    // The check must come before the move, since a moved-from row can no longer be read.
    if (isPublic(product, pairs)) kept.push_back(std::move(product));
  }
  // The builders start from the existing objects, so other keys such as "currentSnapshotId"
  // survive. A catalogue without products comes out with an empty array.
  kit::JsonObjectBuilder filteredCatalog(catalog);
  filteredCatalog.set("products", kit::Json::array(std::move(kept)));
  kit::JsonObjectBuilder copy(snapshot);
  copy.set("catalog", filteredCatalog.build());
  return copy.build();
}

const kit::FutureProvider<kit::Json> organizationCommerceDataProvider =
    kit::FutureProvider<kit::Json>(buildOrganizationCommerceData)
        .named("organizationCommerceDataProvider")
        .autoDispose();

const kit::FutureProvider<kit::Json> organizationBuildSystemDataProvider =
    kit::FutureProvider<kit::Json>(buildOrganizationBuildSystemData)
        .named("organizationBuildSystemDataProvider")
        .autoDispose();

}  // namespace talvaris::commerce
