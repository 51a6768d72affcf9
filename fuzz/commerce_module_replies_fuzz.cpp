// The organization commerce module's replies from any input (reply statuses, then replies between NUL
// bytes): the commerce view, a receipt, a checkout, the renewal's cancellation and change, a prepared
// offer, an order, the order services' invoice context and support state and the public catalogue each
// settle with a value or a failure the sources document; a checkout address it accepts is https on the
// checkout host alone.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/commerce/data/order_service_source.h"
#include "src/modules/commerce/data/organization_commerce_source.h"
#include "src/modules/commerce/data/public_offer_catalog.h"

namespace {

using talvaris::fuzz::require;
using talvaris::fuzz::requireStoreOutcome;
namespace commerce = talvaris::commerce;

constexpr const char* kCheckoutHost = "checkout.stripe.com";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 11);
  commerce::SupabaseOrganizationCommerceRepository source(backend.client(), kCheckoutHost);
  commerce::SupabaseOrderServiceSource services(backend.client());
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  const talvaris::SubscriptionOrderId order = talvaris::SubscriptionOrderId::require("o-1");
  requireStoreOutcome(backend, source.load(organization));
  requireStoreOutcome(backend, source.receipt(order));
  // An address that is not the checkout host's is refused with a StateError.
  const auto checkout = requireStoreOutcome<kit::StateError>(backend, source.checkout(order));
  if (checkout.hasValue()) {
    require(checkout.value().scheme == "https" && checkout.value().host == kCheckoutHost &&
                checkout.value().userInfo.empty() && checkout.value().effectivePort() == 443,
            "a checkout opens only https on the checkout host");
  }
  requireStoreOutcome(backend,
                      source.cancelRenewal(talvaris::CommerceContractId::require("k-1"), "req-1", 3));
  requireStoreOutcome(backend, source.updateRenewal({"devices"}, organization, "req-2", 3));
  requireStoreOutcome(backend, source.prepareCatalogOffer(commerce::CatalogOfferRequest{
                                   .currency = "PLN",
                                   .organizationId = organization,
                                   .priceVersionId = talvaris::PriceVersionId::require("pv-1"),
                                   .renewalRevision = 2,
                                   .requestId = "req-3"}));
  requireStoreOutcome(backend, source.createOrder(commerce::OfferCommand{
                                   .offerId = talvaris::CommerceOfferId::require("of-1"),
                                   .revision = 1,
                                   .calculation = kit::Json{{"totalMinor", 100}},
                                   .requestId = "req-4"}));
  requireStoreOutcome(backend, services.invoiceContext(order));
  requireStoreOutcome(backend, services.supportState(order));
  requireStoreOutcome(backend, commerce::readPublicSystemCatalog(backend.client()));
  return 0;
}
