// The public system catalogue reader and its pairs.
#include "src/modules/commerce/data/public_offer_catalog.h"

#include <chrono>
#include <functional>

#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::commerce {
namespace {

// Applies to each catalogue read separately, and every availability question makes its own read.
constexpr auto kCatalogTimeout = std::chrono::seconds(12);

}  // namespace

// Uses the same two ids that equality compares, so equal pairs always hash alike, as the unordered
// set requires.
std::size_t PublicOfferPairHash::operator()(const PublicOfferPair& pair) const {
  return kit::hashValues(pair.preset.value(), pair.price.value());
}

kit::Future<kit::Json> readPublicSystemCatalog(std::shared_ptr<kit::backend::Client> client) {
  return kit::timeout(client->rpc("get_public_system_catalog_v1"), kCatalogTimeout);
}

// All or nothing: the first bad entry throws, so a caller never gets a partial list.
PublicOfferPairs publicOfferSelections(const kit::Json& reply) {
  const kit::Json& version = reply["schemaVersion"];
  // The kind is tested before asInt, so a version sent as the text "1" is refused, not converted.
  if (!reply.isObject() || version.kind() != kit::Json::Kind::integer || version.asInt() != 1 ||
      !reply["presets"].isArray()) {
    throw kit::FormatError("Invalid public catalog");
  }
  PublicOfferPairs pairs;
  for (const kit::Json& preset : reply["presets"].elements()) {
    const std::optional<PresetVersionId> presetId =
        preset.isObject() && preset["presetVersionId"].isString()
            ? PresetVersionId::from(preset["presetVersionId"].asString())
            : std::nullopt;
    // An empty offers list is accepted and simply adds no pairs.
    if (!presetId || !preset["offers"].isArray()) throw kit::FormatError("Invalid public preset");
    for (const kit::Json& offer : preset["offers"].elements()) {
      const std::optional<PriceVersionId> priceId =
          offer.isObject() && offer["priceVersionId"].isString()
              ? PriceVersionId::from(offer["priceVersionId"].asString())
              : std::nullopt;
      if (!priceId) throw kit::FormatError("Invalid public offer");
      PublicOfferPair pair{*presetId, *priceId};
      // Uniqueness is per pair across the whole catalogue: one price under two presets is fine,
      // the same price twice under one preset throws. The set takes its copy before the move below
      // empties the local pair.
      if (!pairs.index_.insert(pair).second) throw kit::FormatError("Duplicate public selection");
      pairs.ordered_.push_back(std::move(pair));
    }
  }
  return pairs;
}

SupabasePublicOfferAvailabilitySource::SupabasePublicOfferAvailabilitySource(
    std::shared_ptr<kit::backend::Client> client)
    : client_(std::move(client)) {}

kit::Future<bool> SupabasePublicOfferAvailabilitySource::contains(PublicOfferSelection selection) {
  // The copy lives in the coroutine's frame, so the client survives the wait even if this source
  // is destroyed meanwhile.
  auto client = client_;
  const kit::Json reply = co_await readPublicSystemCatalog(client);
  // A malformed catalogue throws here and fails the future; it is not reported as false.
  co_return publicOfferSelections(reply).contains({selection.presetVersionId, selection.priceVersionId});
}

const kit::Provider<std::shared_ptr<PublicOfferAvailabilitySource>> publicOfferAvailabilitySourceProvider =
    kit::Provider<std::shared_ptr<PublicOfferAvailabilitySource>>([](kit::Ref& ref) {
      return std::shared_ptr<PublicOfferAvailabilitySource>(
          std::make_shared<SupabasePublicOfferAvailabilitySource>(ref.watch(backendClientProvider)));
    }).named("publicOfferAvailabilitySourceProvider");

}  // namespace talvaris::commerce
