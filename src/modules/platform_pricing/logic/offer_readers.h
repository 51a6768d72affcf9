// The readers every pricing screen shares over the backend's price families: maps and rows that tolerate
// absence but not a wrong type, the three versions of a family (published, draft, withdrawn), amounts in
// a currency's major unit, and the product name, description, label and price text of a definition.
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

#include "kit/json/json.h"

namespace talvaris::platform_pricing {

class PricingTexts;

// None reads as an empty object; an object as itself; anything else is a kit::FormatError.
kit::Json mapOf(const kit::Json& value);
// None reads as no rows; every element of an array through mapOf; anything else is a kit::FormatError.
std::vector<kit::Json> rowsOf(const kit::Json& value);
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

// Minor units in the currency's major unit, by its digits: 1234 PLN "12.34", 5 "0.05", 500 JPY "500",
// 1234 of a three-digit currency "1.234". A code that is not three capital letters counts two digits.
std::string majorText(std::int64_t minor, std::string_view currency);
// The same with the digits a reply states.
std::string majorTextWithDigits(std::int64_t minor, int digits);

// The names entry of the language, else "en", else `offerNamedProductUnavailable`.
std::string offerProductName(const kit::Json& definition, const PricingTexts& texts);
// The descriptions entry the same way; none when both are missing.
std::optional<std::string> offerDescription(const kit::Json& definition, const PricingTexts& texts);
// The names entry of the language, else "en", else the text `draft` (the publication preview's title).
std::string offerLabel(const kit::Json& definition, const PricingTexts& texts);
// Free, no definition (not published), credits per execution, the prices joined by " · ", or "not set".
std::string offerPriceText(const kit::Json* definition, const PricingTexts& texts);
// One price row in the language's currency format with its ISO code ("12,50 PLN", "500 JPY").
std::string offerMoneyText(std::int64_t minor, std::string_view currency, std::string_view language);
// The same with the digits a reply states (a preview of exponent 3: "1,234 KWD").
std::string offerMoneyText(std::int64_t minor, std::string_view currency, std::string_view language,
                           int digits);

}  // namespace talvaris::platform_pricing
