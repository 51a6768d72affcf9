// The operator's payment ledger and the desktop product's price authoring from any JSON: each reader maps
// the reply or refuses it with a FormatError; the editor seeded from any variant builds its request or
// names its error.
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/modules/platform_admin/logic/subscription_payments.h"
#include "src/modules/platform_offer/logic/brevanto_pricing.h"

using talvaris::fuzz::refusedOnlyAsFormatError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<kit::Json> reply = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!reply) return 0;
  const kit::Json& value = *reply;
  refusedOnlyAsFormatError([&] {
    const talvaris::platform_admin::PaymentLedger ledger = talvaris::platform_admin::paymentLedgerOf(value);
    for (const auto& order : ledger.orders) (void)talvaris::platform_admin::paymentOrderActions(order);
  });
  for (const char* language : {"pl", "de", "fr"}) {
    refusedOnlyAsFormatError([&] { (void)talvaris::platform_offer::brevantoPriceRows(value, language); });
  }
  refusedOnlyAsFormatError([&] {
    using talvaris::platform_offer::ProductPriceDraft;
    const kit::Json& prices = value["productPrices"];
    std::optional<kit::Json> entry;
    if (prices.isArray() && !prices.empty()) entry = prices[0];
    const ProductPriceDraft draft = ProductPriceDraft::seed(value, entry);
    const auto check = talvaris::platform_offer::productPriceRequest(draft, value, entry, true);
    talvaris::fuzz::require(check.request.has_value() != !check.errorKey.empty(), "a request or an error");
  });
  (void)talvaris::platform_admin::paymentDueDaysOf(talvaris::fuzz::asText(data, size));
  (void)talvaris::platform_offer::hundredthsOf(talvaris::fuzz::asText(data, size));
  return 0;
}
