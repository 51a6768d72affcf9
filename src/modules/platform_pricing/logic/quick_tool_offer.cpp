// The quick tool offer draft.
#include "src/modules/platform_pricing/logic/quick_tool_offer.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "kit/text/whole_number.h"
#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/platform/request_ids.h"

namespace talvaris::platform_pricing {
namespace {

// Opens an offer draft from a stored family or from nothing, answers the editor's questions about
// it, and turns the edited values into the save payload. QuickToolOfferDraft::open copies the
// first stored version into definition_ and sets the public fields, which the editor then changes;
// the queries combine both. payload validates the typed texts and lays them over the stored
// definition, or over a newly built one. It does not repeat the checks of saveRefusal, so a caller
// has to ask that first. These languages are the ones a new offer must be named in.
constexpr const char* kLanguages[] = {"pl", "en", "de"};

bool blank(const std::string& text) {
  return kit::text::trim(text).empty();
}

// A missing language reads as empty text, so callers treat it like a blank name.
std::string named(const std::map<std::string, std::string>& names, const std::string& language) {
  const auto found = names.find(language);
  return found == names.end() ? std::string() : found->second;
}

// Replaces the first "{count}", whose length is the 7 below: a template "{count} runs" with 50
// gives "50 runs". The payload recognizes generated names by building them again, so after a
// change to this text the stored names no longer match and are kept as custom ones.
std::string packName(const std::string& language, std::int64_t units) {
  std::string text = PricingTexts(language).text("creditPackName");
  const std::size_t at = text.find("{count}");
  if (at != std::string::npos) text.replace(at, 7, std::to_string(units));
  return text;
}

std::string numberText(const kit::Json& value) {
  const std::optional<std::int64_t> number = kit::json::intIfWithin(value);
  return number ? std::to_string(*number) : std::string();
}

}  // namespace

QuickToolOfferDraft QuickToolOfferDraft::open(QuickOfferInputs inputs) {
  QuickToolOfferDraft draft;
  draft.inputs_ = std::move(inputs);
  // Refers to the draft's own copy, because the parameter has been moved from.
  const QuickOfferInputs& in = draft.inputs_;
  if (in.family) {
    const std::vector<kit::Json> versions = rowsOf((*in.family)["versions"]);
    // The first entry is taken as the newest, so versions must arrive newest first. With no family
    // or no versions, version_ stays an empty object and the reads below fall back to their
    // defaults.
    if (!versions.empty()) draft.version_ = versions.front();
  }
  draft.definition_ = mapOf(draft.version_["definition"]);
  draft.existingPrices_ = rowsOf(draft.definition_["prices"]);
  std::map<std::string, PriceEntry> prices;
  // A repeated currency keeps its last row here; compatible refuses such a family by looking at
  // existingPrices_, which still holds both rows.
  for (const kit::Json& row : draft.existingPrices_)
    prices[textAt(row, "currency").value_or("")] = PriceEntry::from(row);
  const auto pln = prices.find("PLN");
  // Held by shared_ptr, so copies of the draft share one price entry while their modes and other
  // fields are separate.
  draft.price = std::make_shared<PriceEntry>(pln == prices.end() ? PriceEntry::pln() : pln->second);
  const kit::Json& modes = draft.definition_["providerModes"];
  if (!modes.isNull()) {
    for (const kit::Json& mode : modes.elements()) draft.modes.insert(std::string(mode.asString()));
  }
  // A new offer starts in the test environment only.
  if (!in.family) draft.modes.insert("test");
  if (draft.recurring()) {
    draft.unitExpiry = textAt(draft.definition_, "unitExpiry");
    const kit::Json period = mapOf(draft.definition_["period"]);
    draft.periodUnit = textAt(period, "unit").value_or("month");
    const std::optional<std::int64_t> count = integerAt(period, "count");
    // A period of 3 months opens as a custom cycle, a count of 1 or a missing count as a fixed
    // one.
    draft.customCycle = count && *count != 1;
  }
  return draft;
}

// Tells whether the units are typed in. A one-time tool family with unitsPerPack 10 asks for them,
// one with 1 does not, and payload then uses 1 without reading the field.
bool QuickToolOfferDraft::quantity() const {
  return inputs_.creditPack || recurring() || (inputs_.family && definition_["unitsPerPack"] != kit::Json(1));
}

// The stored key wins over the one passed in; compatible compares the two separately.
std::optional<std::string> QuickToolOfferDraft::capability() const {
  if (!inputs_.family) return inputs_.capabilityKey;
  const kit::Json& key = definition_["capabilityKey"];
  return key.isString() ? std::optional<std::string>(std::string(key.asString())) : std::nullopt;
}

bool QuickToolOfferDraft::backendReady() const {
  return inputs_.administration["currencySettings"].isObject();
}

bool QuickToolOfferDraft::saleAllowed() const {
  if (inputs_.creditPack) return true;
  const std::optional<std::string> key = capability();
  for (const kit::Json& row : rowsOf(inputs_.administration["capabilities"])) {
    // The test on key matters: without it, a draft with no capability would equal a row with no
    // capabilityKey, since two empty optionals compare equal.
    if (key && textAt(row, "capabilityKey") == key && flagAt(row, "enabled") &&
        flagAt(row, "publicSaleAllowed"))
      return true;
  }
  return false;
}

// Checks the billing model first, then the needs of a new offer, then the stored shape of a
// family. The later branches rely on the earlier returns, as the family is dereferenced after the
// new-offer branch has left.
bool QuickToolOfferDraft::compatible() const {
  const std::string& billing = inputs_.billingModel;
  if (billing != "one_time" && billing != "recurring" && billing != "credits") return false;
  if (inputs_.creditPack && billing == "credits") return false;
  if (!inputs_.family) {
    if (inputs_.creditPack) return true;
    const std::optional<std::string> key = capability();
    if (!key || blank(*key)) return false;
    // A new tool offer needs a name in every language of the list, because payload writes all of
    // them.
    return std::none_of(std::begin(kLanguages), std::end(kLanguages),
                        [&](const char* language) { return blank(named(inputs_.toolNames, language)); });
  }
  const kit::Json& family = *inputs_.family;
  if (family["id"].isNull() || !family["code"].isString() || version_.empty()) return false;
  if (definition_["kind"] != kit::Json(inputs_.creditPack ? "credit_pack" : "capability_units")) return false;
  if (definition_["billingModel"] != kit::Json(billing)) return false;
  std::set<std::string> currencies;
  for (const kit::Json& row : existingPrices_) {
    // The insert fails on a currency already seen. Rows without a currency share the empty key, so
    // two of those are refused as well.
    if (!currencies.insert(textAt(row, "currency").value_or("")).second) return false;
  }
  if (!inputs_.creditPack) {
    // A credit cost applies to a single run, so a stored pack of several units does not fit this
    // editor.
    if (billing == "credits" && definition_["unitsPerPack"] != kit::Json(1)) return false;
    if (!capability()) return false;
    // Without a requested key any stored capability is accepted; with one, the two must be equal.
    if (inputs_.capabilityKey && inputs_.capabilityKey != capability()) return false;
  }
  // An empty set passes here, so a family without an environment can still be opened; payload
  // refuses it until one is chosen.
  return std::all_of(modes.begin(), modes.end(),
                     [](const std::string& m) { return m == "test" || m == "live"; });
}

// A family with just a EUR row counts as missing PLN, one with no prices at all does not.
bool QuickToolOfferDraft::plnMissing() const {
  return money() && !existingPrices_.empty() &&
         std::none_of(existingPrices_.begin(), existingPrices_.end(),
                      [](const kit::Json& row) { return textAt(row, "currency") == "PLN"; });
}

std::string QuickToolOfferDraft::titleKey() const {
  if (recurring()) return inputs_.creditPack ? "quickRecurringCreditPack" : "quickRecurringToolPrice";
  if (inputs_.creditPack) return "quickCreditPack";
  return inputs_.billingModel == "credits" ? "quickToolCreditCost" : "quickToolPrice";
}

// A family is labelled from its stored definition. For a new tool the language of the texts is
// tried first, then English.
std::optional<std::string> QuickToolOfferDraft::name(const PricingTexts& texts) const {
  if (inputs_.family) return offerLabel(definition_, texts);
  if (inputs_.creditPack) return std::nullopt;
  for (const std::string& language : {texts.language(), std::string("en")}) {
    const std::string name = named(inputs_.toolNames, language);
    if (!name.empty()) return name;
  }
  return std::nullopt;
}

std::string QuickToolOfferDraft::frequency() const {
  // Custom outranks the unit, so 3 months and 2 years both show as custom.
  if (customCycle) return "priceCycleCustom";
  return periodUnit == "year" ? "priceCycleYearly" : "priceCycleMonthly";
}

void QuickToolOfferDraft::chooseFrequency(const std::string& cycle, EditorFields& fields) {
  customCycle = cycle == "priceCycleCustom";
  // Leaves the unit and the typed count alone, so they become the starting point of the custom
  // cycle.
  if (customCycle) return;
  periodUnit = cycle == "priceCycleYearly" ? "year" : "month";
  // The count has to go back to 1 with a fixed cycle; otherwise a 3 left over from a custom one
  // would still be sent.
  fields.set("periodCount", "1");
}

std::string QuickToolOfferDraft::initialUnits() const {
  return numberText(definition_["unitsPerPack"]);
}

std::string QuickToolOfferDraft::initialPeriodCount() const {
  const std::optional<std::int64_t> count = kit::json::intIfWithin(mapOf(definition_["period"])["count"]);
  return count ? std::to_string(*count) : std::string("1");
}

std::string QuickToolOfferDraft::initialCreditCost() const {
  return numberText(definition_["creditCost"]);
}

// A snapshot of what the user can edit. The modes come out of a set in sorted order, so the order
// in which they were switched on makes no difference to it.
kit::Json QuickToolOfferDraft::draftState(const EditorFields& fields) const {
  kit::JsonArrayBuilder sorted;
  for (const std::string& mode : modes) sorted.push(mode);
  return kit::Json::object({{"fields", fields.draftState()},
                            {"price", price->draftState()},
                            {"modes", std::move(sorted).build()},
                            {"publish", reviewPublish},
                            {"periodUnit", periodUnit},
                            {"unitExpiry", unitExpiry ? kit::Json(*unitExpiry) : kit::Json()},
                            {"customCycle", customCycle}});
}

// The first refusal wins: shape, then pricing service, then sale approval, which matters just when
// a publish review is requested.
std::optional<std::string> QuickToolOfferDraft::saveRefusal() const {
  if (!compatible()) return "quickOfferUnsupported";
  if (!backendReady()) return "basePriceBackendRequired";
  if (reviewPublish && !saleAllowed()) return "noSale";
  return std::nullopt;
}

// Accepts 1 to 1000000 inclusive, so "0" and "1000001" are refused. The error names the field by
// the quantity flag, and unitsInvalid is raised for units alone.
std::int64_t QuickToolOfferDraft::positiveInteger(const std::string& text, bool quantity) {
  const std::optional<std::int64_t> value = kit::text::typedWholeNumber(text, 7);
  if (value && *value >= 1 && *value <= 1'000'000) return *value;
  if (quantity) unitsInvalid = true;
  throw commerce::PriceFieldError("priceCreditsInvalid", quantity ? "units" : "creditCost");
}

// A stored code is reused. A new one is made once and remembered, so saving the same draft again
// sends the same code; the id "a1-b2" gives "tool_a1b2" for a tool.
std::string QuickToolOfferDraft::code() {
  if (inputs_.family) {
    const kit::Json& stored = (*inputs_.family)["code"];
    if (stored.isString()) return std::string(stored.asString());
  }
  if (!generatedCode_) {
    std::string id = inputs_.requestId ? inputs_.requestId() : randomRequestId();
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    generatedCode_ = std::string(inputs_.creditPack ? "credit_pack" : "tool") + "_" + id;
  }
  return *generatedCode_;
}

// All input is checked before the definition is built, and the first failure is thrown:
// environments, units, period, expiry, then credit cost or price. A stored definition_ is not
// modified.
kit::Json QuickToolOfferDraft::payload(const EditorFields& fields) {
  if (modes.empty() || std::any_of(modes.begin(), modes.end(),
                                   [](const std::string& m) { return m != "test" && m != "live"; }))
    throw kit::StateError("a sale environment is required");
  const std::int64_t units = quantity() ? positiveInteger(fields.text("units"), true) : 1;
  std::optional<std::int64_t> periodCount;
  if (recurring()) {
    periodCount = kit::text::typedWholeNumber(fields.text("periodCount"), 7);
    if ((periodUnit != "month" && periodUnit != "year") || !periodCount || *periodCount < 1 ||
        *periodCount > 12)
      throw commerce::PriceFieldError("required", "periodCount");
    // An expiry not yet chosen is refused too, since an empty optional differs from both texts.
    if (unitExpiry != "never" && unitExpiry != "period_end")
      throw commerce::PriceFieldError("required", "unitExpiry");
  }
  std::optional<std::int64_t> creditCost;
  // Credit cost and price both hang on money(), so exactly one of them is filled from here on.
  if (!money()) creditCost = positiveInteger(fields.text("creditCost"), false);
  std::optional<kit::Json> priced;
  if (money()) priced = priceInput(*price, false);

  kit::JsonObjectBuilder definition;
  if (inputs_.family) {
    // Starting from the stored definition carries over the fields this editor does not touch, such
    // as visibility or audiencePersonId.
    definition = kit::JsonObjectBuilder(definition_);
  } else {
    kit::JsonObjectBuilder names;
    for (const char* language : kLanguages) {
      names.set(language, inputs_.creditPack
                              ? packName(language, units)
                              : std::string(kit::text::trim(named(inputs_.toolNames, language))));
    }
    definition.set("names", names.build());
    definition.set("kind", inputs_.creditPack ? "credit_pack" : "capability_units");
    definition.set("billingModel", inputs_.billingModel);
    definition.set("capabilityKey",
                   inputs_.creditPack || !capability() ? kit::Json() : kit::Json(*capability()));
    definition.set("unitsPerPack", units);
    definition.set("unitExpiry", kit::Json());
    definition.set("creditCost", creditCost ? kit::Json(*creditCost) : kit::Json());
    definition.set("prices", kit::Json::array());
    definition.set("visibility", "public");
    definition.set("audiencePersonId", kit::Json());
    definition.set("period", kit::Json());
  }
  // Set again outside the branch because a family's stored count must give way to the typed one.
  definition.set("unitsPerPack", units);
  if (recurring()) {
    definition.set("period", kit::Json::object({{"unit", periodUnit}, {"count", *periodCount}}));
    definition.set("unitExpiry", *unitExpiry);
  }
  const std::optional<std::int64_t> stored = kit::json::intIfWithin(definition_["unitsPerPack"]);
  // With 50 stored and 100 typed, a name equal to the generated text for 50 is rebuilt for 100,
  // while a hand-written name stays as it is.
  if (inputs_.family && inputs_.creditPack && stored && *stored != units) {
    // Only the names still generated from the old count follow the new one.
    kit::JsonObjectBuilder renamed(mapOf(definition_["names"]));
    for (const char* language : kLanguages) {
      if (textAt(mapOf(definition_["names"]), language) == packName(language, *stored))
        renamed.set(language, packName(language, units));
    }
    definition.set("names", renamed.build());
  }
  if (priced) {
    // The list is replaced by this one entry, so stored rows in other currencies do not reach the
    // new version.
    definition.set("prices", kit::Json::array({*priced}));
  } else {
    // The dereference holds because no price means money() was false, and creditCost was parsed in
    // that case.
    definition.set("creditCost", *creditCost);
  }
  kit::JsonArrayBuilder sorted;
  for (const std::string& mode : modes) sorted.push(mode);
  definition.set("providerModes", std::move(sorted).build());
  definition.set("currencyPolicy", "global_pln_v1");
  const kit::Json familyId = inputs_.family ? (*inputs_.family)["id"] : kit::Json();
  // A null family id goes with a new family. The wish to publish travels in review_publish, as
  // publish_input is fixed to false. code() runs this late so that refused input generates no id.
  return kit::Json::object({{"family_id_input", familyId},
                            {"code_input", code()},
                            {"publish_input", false},
                            {"review_publish", reviewPublish},
                            {"definition_input", definition.build()}});
}

}  // namespace talvaris::platform_pricing
