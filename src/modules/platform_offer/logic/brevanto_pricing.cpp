// The variant list's rows, the editor's seed, checks and save request, and the save behind a second factor.
#include "src/modules/platform_offer/logic/brevanto_pricing.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/money/decimal.h"
#include "kit/text/trim.h"
#include "kit/text/uuid_text.h"
#include "kit/text/whole_number.h"
#include "src/modules/platform_offer/data/brevanto_price_amounts.h"
#include "src/modules/platform_offer/data/brevanto_price_authoring_source.h"
#include "src/modules/platform_offer/texts/brevanto_texts.h"

namespace talvaris::platform_offer {
namespace {

// Builds list rows from the authoring JSON, seeds an editor draft from it, and turns the edited
// draft into a save request that is sent after an identity check. Building rows throws where a
// required object is missing, while seeding falls back to defaults for many fields it cannot read.
// Amounts and rates are typed as decimal text and sent as integer hundredths, with hundredthsText
// and hundredthsOf converting between the two. productPriceRequest yields either an error key or a
// request, and sendProductPrice takes the latter.
constexpr std::size_t kMaxWholeDigits = 7;
constexpr std::int64_t kMaxRate = 10000;  // 100 %
constexpr std::int64_t kMaxPeople = 5000;

const kit::Json& mapAt(const kit::Json& value, std::string_view context) {
  return kit::json::asObject(value, context);
}

std::optional<std::string> textAt(const kit::Json& value) {
  if (value.isString()) return std::string(value.asString());
  return std::nullopt;
}

const kit::Json& firstPrice(const kit::Json& definition) {
  const kit::Json& prices = kit::json::asArray(definition["prices"], "product price prices");
  if (prices.empty()) throw kit::FormatError("a product price has no price");
  return mapAt(prices[0], "product price");
}

// The period's own unit wins; without it the desktop variant decides, and a variant other than
// "annual" counts as a month.
std::string periodOf(const kit::Json& definition) {
  if (const std::optional<std::string> unit = textAt(definition["period"]["unit"])) return *unit;
  return definition["desktop"]["variant"] == kit::Json("annual") ? "year" : "month";
}

// Integers are tried first so that a count prints as plain digits; a value that is neither number
// nor text gives an empty text.
std::string numberText(const kit::Json& value) {
  if (const std::optional<std::int64_t> whole = kit::json::intIfWithin(value)) return std::to_string(*whole);
  if (value.isNumber()) return kit::json::decimalValue(value, "product price number").toString();
  return textAt(value).value_or("");
}

}  // namespace

const kit::Json& brevantoTiers(const kit::Json& authoring) {
  return mapAt(mapAt(authoring, "price authoring")["contract"]["tiers"], "price authoring tiers");
}

// Falls back from the asked language to English and then to the key itself, so an untranslated
// tier still has a label.
std::string brevantoTierName(const kit::Json& authoring, const std::string& key,
                             std::string_view languageCode) {
  const kit::Json& names = brevantoTiers(authoring)[key]["names"];
  if (const std::optional<std::string> name = textAt(names[std::string(languageCode)])) return *name;
  if (const std::optional<std::string> name = textAt(names["en"])) return *name;
  return key;
}

std::vector<std::string> brevantoPaidTiers(const kit::Json& authoring) {
  std::vector<std::string> paid;
  for (const kit::JsonMember& tier : brevantoTiers(authoring).members()) {
    const kit::Json& rank = tier.value["rank"];
    // A tier with rank 0 or without a numeric rank is not paid. The contract's order is kept, and
    // the seed relies on it when it takes the first one.
    if (rank.isNumber() && kit::json::decimalValue(rank, "tier rank") > kit::Decimal(0))
      paid.push_back(std::string(tier.key));
  }
  return paid;
}

std::vector<BrevantoPriceRow> brevantoPriceRows(const kit::Json& authoring, std::string_view languageCode) {
  std::vector<BrevantoPriceRow> rows;
  const kit::Json& prices = authoring["productPrices"];
  if (prices.isNull()) return rows;
  for (const kit::Json& entry : kit::json::asArray(prices, "product prices").elements()) {
    const kit::Json& definition =
        mapAt(mapAt(entry, "product price")["definition"], "product price definition");
    const kit::Json& desktop = mapAt(definition["desktop"], "product price desktop");
    const kit::Json& price = firstPrice(definition);
    const std::string tier = textAt(desktop["productPolicy"]["tier"]).value_or("");
    const std::string period =
        brevantoText(languageCode, periodOf(definition) == "year" ? "periodYearly" : "periodMonthly");
    const std::string buyer = brevantoText(
        languageCode, entry["buyer"] == kit::Json("person") ? "buyerPerson" : "buyerOrganization");
    const kit::Json& modes = definition["providerModes"];
    const std::string mode = modes.isArray() && !modes.empty() ? textAt(modes[0]).value_or("") : "";
    // With amountMinor 19900, currency PLN, mode test and revision 3 the subtitle reads "199.00
    // PLN · test · r3". The whole entry goes along because the editor's seed and the save request
    // read from it.
    rows.push_back(BrevantoPriceRow{.title = buyer + " · " + brevantoTierName(authoring, tier, languageCode) +
                                             " · " + numberText(desktop["seatCount"]) + " · " + period,
                                    .subtitle = brevantoPriceAmount(price).fixedText(2) + " " +
                                                textAt(price["currency"]).value_or("") + " · " + mode +
                                                " · r" + numberText(entry["revision"]),
                                    .entry = entry});
  }
  return rows;
}

std::string hundredthsText(std::int64_t minor) {
  return kit::Decimal::fromUnits(minor, 2).fixedText(2);
}

// Accepts a comma or a point: "12,5" becomes "12.5", splits into 12 and 5, and gives 1250. Signs,
// inner spaces, ".5" and "12." give no value.
std::optional<std::int64_t> hundredthsOf(std::string_view typed) {
  std::string text(kit::text::trim(typed));
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  const auto digits = [](const std::string& part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The digit check and the length limit also keep std::stoll from throwing; the largest result is
  // 999999999, for 9999999.99.
  if (whole.empty() || whole.size() > kMaxWholeDigits || !digits(whole)) return std::nullopt;
  if (point != std::string::npos && (fraction.empty() || fraction.size() > 2 || !digits(fraction)))
    return std::nullopt;
  // A single decimal digit means tenths, so "5" is padded to "50" before it is read.
  const std::int64_t cents =
      fraction.empty() ? 0 : std::stoll(fraction.size() == 1 ? fraction + "0" : fraction);
  return std::stoll(whole) * 100 + cents;
}

ProductPriceDraft ProductPriceDraft::seed(const kit::Json& authoring, const std::optional<kit::Json>& entry) {
  ProductPriceDraft draft;
  const std::vector<std::string> paid = brevantoPaidTiers(authoring);
  // Without a paid tier the draft's tier stays unset, and productPriceRequest then answers
  // "invalid".
  if (!paid.empty()) draft.tier = paid.front();
  if (!entry) return draft;
  const kit::Json& definition = (*entry)["definition"];
  const kit::Json& desktop = definition["desktop"];
  const kit::Json& tax = definition["prices"][0]["taxCalculation"];
  draft.buyer = textAt((*entry)["buyer"]).value_or("person");
  // The entry's own tier replaces the default even when it is not among the paid ones.
  if (const std::optional<std::string> tier = textAt(desktop["productPolicy"]["tier"])) draft.tier = *tier;
  draft.period = periodOf(definition);
  draft.basis = textAt(tax["basis"]).value_or("gross");
  draft.mode = textAt(definition["providerModes"][0]).value_or("test");
  if (desktop["seatCount"].isNumber()) draft.seatCount = numberText(desktop["seatCount"]);
  draft.unitRate = definition["quantityPricing"] == kit::Json("per_named_seat_v1");
  draft.testPersonId = textAt(definition["audiencePersonId"]).value_or("");
  if (const std::optional<kit::Decimal> entered = brevantoEnteredAmount(tax))
    draft.amount = entered->fixedText(2);
  // Basis points are hundredths of a percent, so 2300 is shown as "23.00", which hundredthsOf
  // reads back as 2300.
  if (const std::optional<std::int64_t> rate = kit::json::intIfWithin(tax["rateBasisPoints"]))
    draft.vatRate = hundredthsText(*rate);
  return draft;
}

bool ProductPriceDraft::showsUnitRate() const {
  // A seat count that is not a whole number compares unequal to 1, so the choice stays hidden.
  return isOrganization() && kit::text::typedWholeNumber(seatCount) == 1;
}

ProductPriceCheck productPriceRequest(const ProductPriceDraft& draft, const kit::Json& authoring,
                                      const std::optional<kit::Json>& entry, bool publish) {
  const std::optional<std::int64_t> amount = hundredthsOf(draft.amount);
  const std::optional<std::int64_t> rate = hundredthsOf(draft.vatRate);
  // A personal price is always for one person, so whatever the seat count field holds cannot make
  // it invalid.
  const std::optional<std::int64_t> people =
      draft.isOrganization() ? kit::text::typedWholeNumber(draft.seatCount) : std::optional<std::int64_t>(1);
  // The order matters: each value is tested for presence before it is dereferenced. An amount of 0
  // is refused but a rate of 0 passes; a rate of "100" gives 10000 and passes, "100.01" gives
  // 10001 and does not.
  if (!amount || *amount < 1 || !rate || *rate > kMaxRate || !people || *people < 1 || *people > kMaxPeople ||
      !draft.tier) {
    return {.errorKey = "invalid"};
  }
  const std::string testPerson(kit::text::trim(draft.testPersonId));
  // Only a personal price in test mode needs a person's id; it is checked in the trimmed form that
  // is sent later.
  if (!draft.isOrganization() && draft.mode == "test" && !kit::isLowerCaseUuid(testPerson))
    return {.errorKey = "invalid"};
  // An existing price stays with its own key. A new price, or an entry without a readable key id,
  // has none and takes the first release in the list.
  const std::optional<std::string> key =
      entry ? textAt((*entry)["definition"]["desktop"]["keyId"]) : std::optional<std::string>();
  const kit::Json* release = nullptr;
  const kit::Json& releases = authoring["technicalReleases"];
  for (const kit::Json& candidate : releases.elements()) {
    if (!candidate.isObject()) continue;
    if (!key || textAt(candidate["keyId"]) == key) {
      release = &candidate;
      break;
    }
  }
  // This is also reached when releases exist but none carries the key of the price being edited.
  if (!release) return {.errorKey = "noIssuer"};
  const kit::Json& revision = entry ? (*entry)["revision"] : kit::Json(nullptr);
  kit::JsonObjectBuilder parameters;
  parameters.set("tier_input", *draft.tier);
  parameters.set("period_input", draft.period);
  parameters.set(
      "price_input",
      kit::Json{{"currency", "PLN"},
                {"priceInput",
                 kit::Json{{"enteredMinor", *amount}, {"basis", draft.basis}, {"rateBasisPoints", *rate}}}});
  parameters.set("provider_mode_input", draft.mode);
  // Sends the revision the edited entry was loaded with; a new price sends 0.
  parameters.set("expected_revision_input", kit::json::intIfWithin(revision).value_or(0));
  parameters.set("publish_input", publish);
  std::string rpc = "save_my_brevanto_personal_price";
  // A personal price names the release by its id, an organization price by its key id, and the
  // parameter sets differ accordingly.
  if (!draft.isOrganization()) {
    parameters.set("release_id_input", (*release)["id"]);
    parameters.set("audience_person_id_input",
                   draft.mode == "test" ? kit::Json(testPerson) : kit::Json(nullptr));
  } else {
    parameters.set("seat_count_input", *people);
    parameters.set("key_id_input", (*release)["keyId"]);
    // The seat count is checked again because the unit rate flag can still be set after the count
    // was changed from 1.
    rpc = draft.unitRate && *people == 1 ? "save_my_brevanto_organization_unit_price"
                                         : "save_my_brevanto_organization_price";
  }
  return {.request = ProductPriceRequest{.rpc = std::move(rpc), .parameters = parameters.build()}};
}

kit::Future<ProductPriceSaveResult> sendProductPrice(ProductPriceRequest request, ProductPriceCalls calls) {
  if (!calls.isCurrent()) co_return ProductPriceSaveResult{};
  kit::Future<bool> verifying = calls.verifyIdentity();
  bool verified = false;
  // A verification that throws counts as not verified, so the save call is not made.
  try {
    verified = co_await std::move(verifying);
  } catch (...) {
  }
  // The wait may have outlasted the editor's state, so currency is checked again before anything
  // is written.
  if (!verified || !calls.isCurrent()) co_return ProductPriceSaveResult{};
  std::exception_ptr failure;
  try {
    kit::Future<kit::Json> saving = calls.callRpc(request.rpc, request.parameters);
    co_await std::move(saving);
  } catch (...) {
    failure = std::current_exception();
  }
  // The failure is held back until this check, so a run that is no longer current reports neither
  // success nor error, even though its call was made.
  if (!calls.isCurrent()) co_return ProductPriceSaveResult{};
  if (!failure) co_return ProductPriceSaveResult{.outcome = ProductPriceOutcome::saved};
  co_return ProductPriceSaveResult{.outcome = ProductPriceOutcome::failed,
                                   .errorKey = brevantoSaveFailureKey(failure)};
}

}  // namespace talvaris::platform_offer
