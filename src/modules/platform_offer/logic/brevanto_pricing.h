// The desktop product's price authoring: the feature tiers, the rows of the variant list, the variant
// editor's draft (seeded from a variant or new), the hundredths parsing, the save request with its checks and
// its RPC, and the save itself behind a second factor while the card that opened it still holds.
//
//   ProductPriceDraft draft = ProductPriceDraft::seed(authoring, entry);
//   ProductPriceCheck check = productPriceRequest(draft, authoring, entry, /*publish=*/true);
//   ProductPriceSaveResult result = co_await sendProductPrice(*check.request, calls);
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"

namespace talvaris::platform_offer {

// The reply's "contract" / "tiers" map (kit::FormatError when it is not one).
const kit::Json& brevantoTiers(const kit::Json& authoring);
// The tier's name in `languageCode`, else its "en" name, else the key.
std::string brevantoTierName(const kit::Json& authoring, const std::string& key,
                             std::string_view languageCode);
// The tiers whose rank is above 0, in the map's order.
std::vector<std::string> brevantoPaidTiers(const kit::Json& authoring);

struct BrevantoPriceRow {
  std::string title;     // "Osoba · Pro · 1 · miesiąc"
  std::string subtitle;  // "199.00 PLN · live · r3"
  kit::Json entry;
};
// One row per variant of "productPrices", in the reply's order; kit::FormatError for a variant without
// its definition, desktop part or first price.
std::vector<BrevantoPriceRow> brevantoPriceRows(const kit::Json& authoring, std::string_view languageCode);

// Hundredths with two decimals and a point: 19900 "199.00", 5 "0.05".
std::string hundredthsText(std::int64_t minor);
// "12,50" and "12.5" are 1250; 1 to 7 digits, then optionally a point and 1 or 2 digits; else none.
std::optional<std::int64_t> hundredthsOf(std::string_view typed);

struct ProductPriceDraft {
  std::string buyer = "person";
  std::optional<std::string> tier{};
  std::string period = "month";
  std::string basis = "gross";
  std::string mode = "test";
  std::string amount{};
  std::string vatRate{};
  std::string seatCount = "1";
  std::string testPersonId{};
  bool unitRate = false;

  // A variant's values, or a new variant's: a person, the first paid tier, monthly, gross, test, one
  // named person and empty amount, VAT and test person.
  static ProductPriceDraft seed(const kit::Json& authoring, const std::optional<kit::Json>& entry);
  bool isOrganization() const { return buyer != "person"; }
  // The per-person switch shows only for an organization whose named people parse as 1.
  bool showsUnitRate() const;
};

struct ProductPriceRequest {
  std::string rpc;
  kit::Json parameters;
};
struct ProductPriceCheck {
  std::optional<ProductPriceRequest> request{};
  std::string errorKey{};  // "invalid" or "noIssuer" without a request
};
ProductPriceCheck productPriceRequest(const ProductPriceDraft& draft, const kit::Json& authoring,
                                      const std::optional<kit::Json>& entry, bool publish);

// What the card hands the editor: whether it still holds, the RPC call and the second factor.
struct ProductPriceCalls {
  std::function<bool()> isCurrent;
  std::function<kit::Future<kit::Json>(std::string, kit::Json)> callRpc;
  std::function<kit::Future<bool>()> verifyIdentity;
};
enum class ProductPriceOutcome { saved, failed, dropped };
struct ProductPriceSaveResult {
  ProductPriceOutcome outcome = ProductPriceOutcome::dropped;
  std::string errorKey{};  // for failed: "conflict" (PT409), "refused" (another backend error), "saveFailed"
};
// The second factor, then the RPC, while `isCurrent` holds before and after each wait; a refused factor
// or a card that no longer holds sends nothing further and is dropped.
kit::Future<ProductPriceSaveResult> sendProductPrice(ProductPriceRequest request, ProductPriceCalls calls);
}  // namespace talvaris::platform_offer
