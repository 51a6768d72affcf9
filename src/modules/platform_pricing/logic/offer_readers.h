// The readers every pricing screen shares over the backend's price families (maps, rows and amounts are
// read by data/pricing_values.h and data/price_amounts.h): a member's text or integer, the three versions
// of a family (published, draft, withdrawn), and the product name, description, label and price text of a
// definition.
//
//   const kit::Json family = rowsOf(administration["organizationPriceFamilies"]).front();
//   std::optional<kit::Json> draft = draftOfferVersion(family);
//   std::string price = offerPriceText(&(*draft)["definition"], "en");   // "123.45 PLN · 500 JPY"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/intl/money_format.h"
#include "kit/json/json.h"
#include "kit/money/money.h"
#include "src/modules/platform_pricing/data/price_amounts.h"
#include "src/modules/platform_pricing/data/pricing_values.h"

namespace talvaris::platform_pricing {

class PricingTexts;

// The text at `key`, none when absent or null; another type is a kit::FormatError.
std::optional<std::string> textAt(const kit::Json& map, std::string_view key);
// The integer at `key`, none when absent or null; another type is a kit::FormatError.
std::optional<std::int64_t> integerAt(const kit::Json& map, std::string_view key);
// Only JSON true counts.
bool flagAt(const kit::Json& map, std::string_view key);

// When `listed`: the first version whose id is publishedVersionId.
std::optional<kit::Json> publishedOfferVersion(const kit::Json& family);
// The first (latest) version when its id is not publishedVersionId.
std::optional<kit::Json> draftOfferVersion(const kit::Json& family);
// When not `listed`: the first version whose id is publishedVersionId.
std::optional<kit::Json> withdrawnOfferVersion(const kit::Json& family);

// The integer of minor units at `key` in `currency` (offerCurrency), none when absent or null; another
// type is a kit::FormatError. Edited as kit::intl::formatAmount(amount, "") writes it: 1234 PLN "12.34",
// 500 JPY "500", 1234 KWD "1.234".
std::optional<kit::Money> moneyAt(const kit::Json& map, std::string_view key, std::string_view currency);
// An offer's amount: the language's decimal pattern with the currency's digits and then the code ("1234,50
// PLN" in Polish, "1,234.50 PLN" in English, "500 JPY"). kOfferNumberShown writes the number alone, for a
// code that follows as a reply gives it.
inline constexpr kit::intl::AmountFormat kOfferAmountShown{.currency = kit::intl::AmountCurrency::codeAfter,
                                                           .languagePattern = true};
inline constexpr kit::intl::AmountFormat kOfferNumberShown{.languagePattern = true};

// The names entry of the language, else "en", else `offerNamedProductUnavailable`.
std::string offerProductName(const kit::Json& definition, const PricingTexts& texts);
// The descriptions entry the same way; none when both are missing.
std::optional<std::string> offerDescription(const kit::Json& definition, const PricingTexts& texts);
// The names entry of the language, else "en", else the text `draft` (the publication preview's title).
std::string offerLabel(const kit::Json& definition, const PricingTexts& texts);
// Free, no definition (not published), credits per execution, the prices (kOfferNumberShown and the code)
// joined by " · ", or "not set".
std::string offerPriceText(const kit::Json* definition, const PricingTexts& texts);

}  // namespace talvaris::platform_pricing
