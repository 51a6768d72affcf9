// The rules of the personal commerce panel that need no screen: its sections and the six slots a load
// fills, the check of each section's reply, the money format of minor units, the discount code rule, the
// currency an offer card selects and the history quota's figures.
//
//   personalMoney(personalAmount(Json(250), "PLN", Json()), "en");   // "PLN 2.50"
//   isPersonalDiscountCode("SPRING");               // true
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/intl/money_format.h"
#include "kit/json/json.h"
#include "src/modules/personal_commerce/data/personal_commerce_readers.h"
#include "src/modules/personal_commerce/data/personal_panel_amounts.h"
#include "src/tools/platform/personal_backend/personal_commerce_ids.h"

namespace talvaris::personal_commerce {

enum class PersonalToolCommerceSection { offers, credits, orders, wallet, history, subscriptions, ledger };
inline constexpr PersonalToolCommerceSection kPersonalCommerceSections[] = {
    PersonalToolCommerceSection::offers,  PersonalToolCommerceSection::credits,
    PersonalToolCommerceSection::orders,  PersonalToolCommerceSection::wallet,
    PersonalToolCommerceSection::history, PersonalToolCommerceSection::subscriptions,
    PersonalToolCommerceSection::ledger};
// "offers", "credits", ... (element keys and names).
std::string_view sectionName(PersonalToolCommerceSection section);
// The texts key of the section's chip.
std::string_view sectionChipKey(PersonalToolCommerceSection section);

// What one load yields; a load fills only its section's slots.
struct PersonalCommerceSlots {
  kit::Json catalog = kit::Json{{"skus", kit::Json::array()}};
  kit::Json wallet = kit::Json::object();
  std::vector<kit::Json> history{};
  std::vector<kit::Json> orders{};
  std::vector<kit::Json> subscriptions{};
  kit::Json quota = kit::Json::object();  // {"unavailable": true} when the quota could not be read
  // The offers and orders with their amounts, read once the reply passed checkSectionReply.
  PersonalPanelAmounts amounts{};
};

// The offers a section lists: every credit pack for credits, else the tool's units paid with money.
PersonalOfferFilter sectionOfferFilter(PersonalToolCommerceSection section,
                                       const std::optional<std::string>& toolKey);

// kit::FormatError naming the key when a key the section's lists read as text or number has another kind.
void checkSectionReply(PersonalToolCommerceSection section, const PersonalCommerceSlots& slots,
                       const std::optional<std::string>& toolKey);

// An amount of a personal order or price on screen: the language's currency pattern with its symbol.
inline constexpr kit::intl::AmountFormat kPersonalAmountShown{.currency = kit::intl::AmountCurrency::symbol};
// An amount read by personalAmount under kPersonalAmountShown, a code ICU does not know after the number
// with the amount's own digits; "—" for none.
std::string personalMoney(const std::optional<PersonalAmount>& amount, std::string_view language);

// ^[A-Za-z0-9][A-Za-z0-9_-]{2,47}$
bool isPersonalDiscountCode(std::string_view code);

// The currency an offer card shows: `wanted` when it is one of the prices', else the region's, else the
// group's default, else the first; none without prices.
std::optional<std::string> selectedOfferCurrency(const std::vector<std::string>& currencies,
                                                 const std::optional<std::string>& wanted,
                                                 const std::optional<std::string>& regionCurrency,
                                                 const std::optional<std::string>& defaultCurrency);

// Bytes in MiB with two decimals and a point, whatever the language: 1048576 -> "1.00".
std::string historyMegabytes(const kit::Json& bytes);
// records >= maxRecords or bytes >= maxBytes.
bool historyQuotaFull(const kit::Json& quota);

// A number as written in JSON ("12", "12.5"); other values as their JSON text.
std::string plainNumber(const kit::Json& value);

// The orders list's hint under a status: "orderPaidFulfilled", "orderPendingNote", "orderSafeRetry" or none.
std::optional<std::string_view> orderHintKey(const kit::Json& status);

// A name from a names object: the language's, else "en", else empty.
std::string localizedName(const kit::Json& names, std::string_view language);

}  // namespace talvaris::personal_commerce
