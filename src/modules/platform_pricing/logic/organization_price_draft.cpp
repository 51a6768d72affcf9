// The organization price version draft: its opening, defaults, checks and payload.
#include "src/modules/platform_pricing/logic/organization_price_draft.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"

namespace talvaris::platform_pricing {
namespace {

using commerce::PriceFieldError;

// Builds, keeps and checks the editable draft of one organization price version. open fills the
// members from the family's first version or from a new family's defaults, with bindVariant,
// pickCurrency and initializeNewPrice as its steps. basePrice and presetTotal derive amounts from
// those members, and draftState writes them as one JSON value. payload checks them in a fixed
// order, throws at the first failure and only then builds the result. For a plan variant, the
// pinned or the current plan revision decides both the limits and the revision sent.
kit::Json optionalText(const std::optional<std::string>& text) {
  return text ? kit::Json(*text) : kit::Json();
}

// None becomes JSON null, which in a limits map reads as unlimited.
kit::Json optionalInteger(const std::optional<std::int64_t>& value) {
  return value ? kit::Json(*value) : kit::Json();
}

// Accepts a whole decimal number only: "12" and "+12" give 12, while "", "12a", " 12" and a number
// too large for 64 bits give none.
std::optional<std::int64_t> integerText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  // std::from_chars doesn't take a leading plus sign, so it is stepped over here.
  const auto [at, error] = std::from_chars(text.data() + (text[0] == '+' ? 1 : 0), end, value);
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

// When there is no number the text is empty, which integerText reads back as none.
std::string limitText(const kit::Json& value) {
  const std::optional<std::int64_t> number = kit::json::intIfWithin(value);
  return number ? std::to_string(*number) : std::string();
}

void addOnce(std::vector<std::string>& list, const std::string& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Takes its own copy, so sorting doesn't disturb the order in the draft.
kit::Json sortedList(std::vector<std::string> values) {
  std::sort(values.begin(), values.end());
  kit::JsonArrayBuilder list;
  for (std::string& value : values) list.push(std::move(value));
  return std::move(list).build();
}

kit::Json textList(const std::vector<std::string>& values) {
  kit::JsonArrayBuilder list;
  for (const std::string& value : values) list.push(value);
  return std::move(list).build();
}

// Skips elements that aren't text and keeps the first of any duplicates, in the stored order.
std::vector<std::string> textsOf(const kit::Json& value) {
  std::vector<std::string> texts;
  for (const kit::Json& element : value.elements()) {
    if (element.isString()) addOnce(texts, std::string(element.asString()));
  }
  return texts;
}

// For gaps that aren't tied to one field; those use PriceFieldError. Being noreturn, it lets a
// caller dereference an optional after `if (!value) incomplete();`.
[[noreturn]] void incomplete() {
  throw kit::StateError("the organization price draft is incomplete");
}

// Multiplies the three amounts and copies the other members as they are; an amount that is missing
// stays missing. With factor 3, an amountMinor of 1230 becomes 3690.
kit::Json scaled(const kit::Json& price, std::int64_t factor) {
  kit::JsonObjectBuilder copy(price);
  for (const char* key : {"amountMinor", "netAmountMinor", "taxAmountMinor"}) {
    if (const std::optional<std::int64_t> units = kit::json::intIfWithin(price[key]))
      copy.set(key, *units * factor);
  }
  return copy.build();
}

}  // namespace

OrganizationPriceDraft OrganizationPriceDraft::open(OrganizationPriceInputs inputs) {
  OrganizationPriceDraft draft;
  draft.in = std::move(inputs);
  // `in` and, below, `d` refer to members of the draft itself, so the draft's own methods called
  // further down work on the same data.
  const OrganizationPriceInputs& in = draft.in;
  const bool newFamily = !in.family.has_value();
  if (in.family) {
    const std::vector<kit::Json> versions = rowsOf((*in.family)["versions"]);
    if (!versions.empty()) draft.version = versions.front();
  }
  draft.d = mapOf(draft.version["definition"]);
  const kit::Json& d = draft.d;
  draft.baseData = in.administration;
  draft.free = textAt(d, "chargeMode") == "free";
  draft.modes = textsOf(d["providerModes"]);
  draft.keys = textsOf(d["moduleKeys"]);
  draft.limits = mapOf(d["limits"]);
  // A stored version without maxEmployees is read as unlimited, as variantLimits does for a pinned
  // plan. A new family gets no such default.
  if (!newFamily && !draft.limits.contains("maxEmployees")) {
    draft.limits = kit::JsonObjectBuilder(draft.limits).set("maxEmployees", nullptr).build();
  }
  if (in.family) {
    draft.familyCode = textAt(*in.family, "code").value_or("");
  } else {
    std::string id = in.requestId ? in.requestId() : std::string();
    // The dashes are dropped: a request id of "1b2c-3d" gives the code "organization_1b2c3d".
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    draft.familyCode = "organization_" + id;
  }

  // Kind, configuration source and modules.
  draft.kind = textAt(d, "kind");
  // The stored kind wins, then the one asked for, then a guess from the initial ids. Later steps
  // branch on the kind, so it is settled before them.
  if (!draft.kind) draft.kind = in.kind;
  if (!draft.kind && in.initialModuleKey) draft.kind = "module";
  if (!draft.kind && in.initialPresetVersionId && in.initialBasePlanId) draft.kind = "preset_variant";
  // A new add-on starts by following the active plan's period; a stored one does so only when its
  // definition says so.
  draft.inheritPeriod = draft.addon() && (newFamily || textAt(d, "periodPolicy") == "inherit_active_plan");
  const kit::Json source = mapOf(d["configurationSource"]);
  draft.configurationVersionId = textAt(source, "versionId");
  if (const std::optional<std::int64_t> revision = kit::json::intIfWithin(source["revision"]))
    draft.configurationRevision = *revision;
  if (newFamily && in.initialModuleKey) addOnce(draft.keys, *in.initialModuleKey);

  // The starting price.
  kit::Json initial = kit::Json::object({{"currency", "PLN"}});
  const kit::Json composition = mapOf(d["priceComposition"]);
  const std::vector<kit::Json> storedPrices = rowsOf(d["prices"]);
  const auto plnRow = [&]() -> std::optional<kit::Json> {
    for (const kit::Json& row : storedPrices) {
      if (textAt(row, "currency") == "PLN") return row;
    }
    return std::nullopt;
  };
  // This tests the stored kind, not draft.kind, so a new variant starts from the bare PLN entry.
  // For a variant the entry holds the surcharge on the preset's base price, not the total.
  if (textAt(d, "kind") == "preset_variant") {
    const kit::Json surcharge = mapOf(composition["usageSurcharge"]);
    if (!surcharge.empty()) {
      initial = surcharge;
    } else if (std::optional<kit::Json> row = plnRow()) {
      // With no stored surcharge only the tax settings are carried over. The row's amounts and
      // enteredMinor are left behind, so that a full price isn't taken for a surcharge.
      const kit::Json calculation =
          kit::JsonObjectBuilder(mapOf((*row)["taxCalculation"])).remove("enteredMinor").build();
      initial = kit::Json::object(
          {{"currency", "PLN"}, {"taxBehavior", (*row)["taxBehavior"]}, {"taxCalculation", calculation}});
    }
  } else if (std::optional<kit::Json> row = plnRow()) {
    initial = *row;
  }
  draft.prices.push_back(PriceEntry::from(initial));
  for (const kit::Json& row : rowsOf(d["annualPrices"])) {
    // emplace keeps the first PLN row if there are several.
    if (textAt(row, "currency") == "PLN") draft.annualPrices.emplace("PLN", PriceEntry::from(row));
  }

  // Plan variant, visibility, targets.
  draft.billingModel = textAt(d, "billingModel");
  draft.presetVersionId = textAt(draft.version, "presetVersionId");
  if (!draft.presetVersionId) draft.presetVersionId = in.initialPresetVersionId;
  draft.basePlanId = textAt(draft.version, "basePlanId");
  if (!draft.basePlanId) draft.basePlanId = in.initialBasePlanId;
  draft.presetBasePriceVersionId = textAt(d, "presetBasePriceVersionId");
  // A version that names no base price takes the current one. currentPresetBase reads baseData and
  // presetVersionId, so both must be set by now.
  if (!draft.presetBasePriceVersionId) {
    if (std::optional<kit::Json> base = draft.currentPresetBase()) {
      draft.presetBasePriceVersionId = textAt(*base, "versionId");
    }
  }
  if (newFamily && draft.kind == "preset_variant" && in.initialPresetVersionId) {
    for (const PresetChoice& preset : in.presets) {
      if (preset.versionId == *in.initialPresetVersionId) draft.keys = preset.moduleKeys;
    }
  }
  // Read before bindVariant, which leaves the limits alone when this is set; otherwise the plan's
  // limits would replace the overridden ones.
  draft.limitOverride = d["variantLimitOverride"].isObject();
  if (draft.kind == "preset_variant") draft.bindVariant();
  draft.visibility =
      draft.kind == "individual" ? std::optional<std::string>("private") : textAt(d, "visibility");
  if (newFamily && in.initialModuleKey) {
    for (const CommercialModuleDefinition& module : in.modules) {
      if (module.moduleKey == *in.initialModuleKey) {
        // Any module visibility other than "public" becomes "private". initializeNewPrice fills in
        // a visibility only when none is set, so this choice stands.
        draft.visibility = module.visibility == "public" ? "public" : "private";
      }
    }
  }
  // A linked intake takes precedence over the organization and intake stored in the version.
  if (in.linkedIntake) {
    draft.targetOrganizationId = in.linkedIntake->second;
    draft.intakeId = in.linkedIntake->first;
  } else {
    draft.targetOrganizationId = textAt(draft.version, "organizationId");
    draft.intakeId = textAt(draft.version, "intakeId");
  }
  const kit::Json period = mapOf(d["period"]);
  draft.periodUnit = textAt(period, "unit");
  draft.baseChargePolicy = textAt(d, "baseChargePolicy");
  // Read after bindVariant, which may have replaced the limits.
  draft.reportingLevel = textAt(draft.limits, "reportingLevel");
  for (const char* key : kOrganizationLimitKeys) {
    // A null limit is unlimited and any other value limited; a missing key gets no mode, which
    // payload refuses unless the price is an add-on.
    if (draft.limits.contains(key))
      draft.limitModes[key] = draft.limits[key].isNull() ? "unlimited" : "limited";
  }
  // For the remaining kinds the draft ends here, even for a new family: no periodCount field and
  // none of the defaults below.
  if (!draft.focusedPrice() && !draft.addon() && draft.kind != "individual") return draft;
  const std::optional<std::int64_t> periods = kit::json::intIfWithin(period["count"]);
  draft.fields.field("periodCount",
                     periods ? std::optional<std::string>(std::to_string(*periods)) : std::nullopt);
  if (newFamily) {
    // Comes last because it reads the kind, keys, visibility, preset and plan settled above.
    draft.initializeNewPrice();
  } else if (draft.free) {
    draft.pickCurrency();
  }
  return draft;
}

// The pointer leads into in.basePlans, so it holds only while that list is unchanged. An id that
// isn't in the list gives null, just as no id does.
const CommercialBasePlan* OrganizationPriceDraft::selectedPlan() const {
  if (!basePlanId) return nullptr;
  for (const CommercialBasePlan& plan : in.basePlans) {
    if (plan.id.value() == *basePlanId) return &plan;
  }
  return nullptr;
}

std::optional<kit::Json> OrganizationPriceDraft::currentPresetBase() const {
  for (const kit::Json& row : rowsOf(baseData["presetBasePrices"])) {
    // The first test matters: two missing ids compare equal, so without it a row lacking a
    // presetVersionId would match a draft lacking one.
    if (presetVersionId && textAt(row, "presetVersionId") == presetVersionId) return row;
  }
  return std::nullopt;
}

// The pin holds while the chosen plan is the one stored in the version. Choosing another plan
// lifts it, and choosing the first one again restores it.
bool OrganizationPriceDraft::hasPinnedVariant() const {
  return in.family.has_value() && basePlanId && textAt(version, "basePlanId") == basePlanId;
}

std::optional<std::int64_t> OrganizationPriceDraft::pinnedVariantRevision() const {
  return kit::json::intIfWithin(mapOf(d["basePlanSource"])["revision"]);
}

// Offers the newer revision only for a pinned plan that isn't archived and belongs to the draft's
// preset version. Pinned at 3 with the plan at 5 gives true; pinned at 5 gives false.
bool OrganizationPriceDraft::canAdoptVariantRevision() const {
  const CommercialBasePlan* plan = selectedPlan();
  if (!hasPinnedVariant() || plan == nullptr || plan->publicationStatus == "archived") return false;
  if (!plan->presetVersionId || plan->presetVersionId->value() != presetVersionId.value_or("")) return false;
  const std::optional<std::int64_t> pinned = pinnedVariantRevision();
  return pinned && *pinned < plan->revision;
}

// With revision 3 pinned and the plan at 5, this is 3 until adoptVariantRevision is set and 5
// afterwards. A plan that isn't pinned gives its current revision.
std::optional<std::int64_t> OrganizationPriceDraft::variantRevision() const {
  if (hasPinnedVariant() && !adoptVariantRevision) return pinnedVariantRevision();
  const CommercialBasePlan* plan = selectedPlan();
  if (plan == nullptr) return std::nullopt;
  return plan->revision;
}

kit::Json OrganizationPriceDraft::variantLimits() const {
  if (hasPinnedVariant() && !adoptVariantRevision) {
    // The null is set first so that a stored maxEmployees replaces it.
    kit::JsonObjectBuilder pinned(kit::Json::object({{"maxEmployees", nullptr}}));
    for (const kit::JsonMember& member : mapOf(d["limits"]).members()) pinned.set(member.key, member.value);
    return pinned.build();
  }
  const CommercialBasePlan* plan = selectedPlan();
  if (plan == nullptr) return kit::Json::object();
  kit::JsonObjectBuilder limits;
  limits.set("maxDevices", optionalInteger(plan->maxActiveDevices));
  limits.set("maxCustomers", optionalInteger(plan->maxActiveCustomers));
  limits.set("maxUsers", optionalInteger(plan->maxActiveOrganizationUsers));
  limits.set("maxEmployees", optionalInteger(plan->maxActiveEmployees));
  // These two are left out when the plan doesn't set them, since a null would mean unlimited;
  // payload copies them only when present.
  if (plan->resourceCapacityConfigured) limits.set("maxResources", optionalInteger(plan->maxActiveResources));
  if (plan->maxActiveProjects) limits.set("maxProjects", *plan->maxActiveProjects);
  limits.set("includedUsers", optionalInteger(plan->includedOrganizationUsers));
  limits.set("reportingLevel", optionalText(plan->reportingLevel));
  return limits.build();
}

void OrganizationPriceDraft::bindVariant() {
  // Overridden limits belong to the draft and must not be replaced by the plan's.
  if (!basePlanId || limitOverride) return;
  limits = variantLimits();
  reportingLevel = textAt(limits, "reportingLevel");
  for (const char* key : kOrganizationLimitKeys) {
    if (!limits.contains(key)) {
      // Drops a mode left from a previously chosen plan that had this limit.
      limitModes.erase(key);
      continue;
    }
    limitModes[key] = limits[key].isNull() ? "unlimited" : "limited";
    // Only fields that exist already are updated; none is created here.
    if (fields.has(key)) fields.set(key, limitText(limits[key]));
  }
  if (fields.has("includedUsers")) fields.set("includedUsers", limitText(limits["includedUsers"]));
}

void OrganizationPriceDraft::pickCurrency() {
  // Only the currency changes; amounts are not converted.
  for (PriceEntry& price : prices) price.currency = "PLN";
}

void OrganizationPriceDraft::initializeNewPrice() {
  billingModel = "recurring";
  periodUnit = "month";
  fields.set("periodCount", "1");
  baseChargePolicy = addon() ? "every_purchase" : "incremental_same_currency";
  addOnce(modes, "test");
  if (kind != "individual" && !visibility) {
    const PresetChoice* preset = nullptr;
    for (const PresetChoice& choice : in.presets) {
      if (presetVersionId && choice.versionId == *presetVersionId) preset = &choice;
    }
    // Private only when the preset is known and not in the public catalogue; with no preset found
    // the price is public.
    visibility = preset == nullptr || preset->publicCatalogue ? "public" : "private";
  }
  if (prices.empty()) prices.push_back(PriceEntry::pln());
  pickCurrency();
  if (!focusedPrice()) return;
  std::string name;
  if (focusedModulePrice()) {
    // The name in moduleNames comes before the one in the module's own definition.
    auto known = in.moduleNames.find(keys.front());
    if (known != in.moduleNames.end()) {
      name = known->second;
    } else {
      for (const CommercialModuleDefinition& module : in.modules) {
        if (module.moduleKey == keys.front()) name = module.name;
      }
    }
  } else if (const CommercialBasePlan* plan = selectedPlan()) {
    name = plan->name;
  }
  // Each language starts with the same name, which is empty when no module or plan was found.
  for (const char* language : kPriceLanguages) fields.set(std::string("name_") + language, name);
}

kit::Json OrganizationPriceDraft::basePrice() const {
  const kit::Json composition = mapOf(d["priceComposition"]);
  // While the draft keeps the base price its version was composed with, the amounts stored in the
  // version are used, so a later change to the preset's prices doesn't alter them. Otherwise the
  // current row in baseData applies.
  const bool stored =
      presetBasePriceVersionId && textAt(composition, "presetBasePriceVersionId") == presetBasePriceVersionId;
  kit::Json monthly;
  kit::Json annual;
  if (stored) {
    const kit::Json source = mapOf(composition["presetBaseSource"]);
    monthly = mapOf(source["monthly"]);
    annual = mapOf(source["annual"]);
  } else {
    const std::optional<kit::Json> base = currentPresetBase();
    monthly = base ? mapOf((*base)["price"]) : kit::Json::object();
    annual = base ? mapOf((*base)["annualPrice"]) : kit::Json::object();
  }
  // A stored composition without a monthly source falls back to its `preset` amounts, which are
  // not scaled by the period.
  if (monthly.empty()) return stored ? mapOf(composition["preset"]) : kit::Json::object();
  // A period count that is empty or not a number counts as 1.
  const std::int64_t count = integerText(fields.text("periodCount")).value_or(1);
  // For 2 years, an annual price of 10000 gives 20000. Without one, a monthly 1000 is taken 24
  // times and gives 24000.
  if (periodUnit == "year" && !annual.empty()) return scaled(annual, count);
  if (periodUnit == "year") return scaled(monthly, count * 12);
  return scaled(monthly, count);
}

std::optional<PricePreview> OrganizationPriceDraft::presetTotal() const {
  const kit::Json base = basePrice();
  // A total needs a base price and exactly one surcharge entry; it is also none while that entry
  // has no preview.
  if (base.empty() || prices.size() != 1) return std::nullopt;
  const std::optional<PricePreview> surcharge = pricePreview(prices.front(), true);
  if (!surcharge) return std::nullopt;
  const auto amount = [&base](const char* key) {
    // An amount missing from the base counts as zero.
    return kit::Money::ofMinor(kit::json::intIfWithin(base[key]).value_or(0), kit::Currency::of("PLN"));
  };
  // Net, tax and gross are each added on their own: a base gross of 12300 and a surcharge of 2460
  // give 14760.
  return PricePreview{.net = amount("netAmountMinor") + surcharge->net,
                      .tax = amount("taxAmountMinor") + surcharge->tax,
                      .gross = amount("amountMinor") + surcharge->gross};
}

kit::Json OrganizationPriceDraft::draftState() const {
  kit::JsonArrayBuilder priceStates;
  for (const PriceEntry& price : prices) priceStates.push(price.draftState());
  kit::JsonObjectBuilder annual;
  for (const auto& [currency, price] : annualPrices) annual.set(currency, price.draftState());
  kit::JsonObjectBuilder modesByKey;
  for (const auto& [key, mode] : limitModes) modesByKey.set(key, mode);
  kit::JsonObjectBuilder state;
  state.set("fields", fields.draftState());
  state.set("free", free);
  state.set("kind", optionalText(kind));
  state.set("model", optionalText(billingModel));
  state.set("preset", optionalText(presetVersionId));
  state.set("plan", optionalText(basePlanId));
  state.set("target", optionalText(targetOrganizationId));
  state.set("intake", optionalText(intakeId));
  state.set("period", optionalText(periodUnit));
  state.set("basePolicy", optionalText(baseChargePolicy));
  state.set("visibility", optionalText(visibility));
  // Keys and modes are sorted so that the same choices give the same state whatever order they
  // were picked in.
  state.set("keys", sortedList(keys));
  state.set("modes", sortedList(modes));
  state.set("prices", std::move(priceStates).build());
  state.set("annual", annual.build());
  state.set("limitOverride", limitOverride);
  state.set("limits", limits);
  state.set("reporting", optionalText(reportingLevel));
  state.set("limitModes", modesByKey.build());
  state.set("configuration", optionalText(configurationVersionId));
  state.set("inheritPeriod", inheritPeriod);
  state.set("publish", reviewPublish);
  state.set("presetBaseVersion", optionalText(presetBasePriceVersionId));
  return state.build();
}

kit::Json OrganizationPriceDraft::payload() {
  const bool newFamily = !in.family.has_value();
  // 1. The target organization of a private price.
  if (visibility == "private") {
    if (!targetOrganizationId) throw PriceFieldError("required", "targetOrganization");
    // Organizations that aren't ready or don't include the target raise the general error, since
    // the field itself is filled in.
    if (!in.organizationsReady || !in.organizations.contains(*targetOrganizationId)) incomplete();
  }
  // 2. Required values.
  const auto require = [](bool missing, const char* field) {
    if (missing) throw PriceFieldError("required", field);
  };
  // Only the name in the interface language is required; it stands in for the others further down.
  require(fields.text("name_" + in.language).empty(), "names");
  require(!kind, "kind");
  require(!free && !billingModel, "model");
  require(!free && !periodUnit, "periodUnit");
  // A count that isn't a whole number is reported as missing too.
  require(!free && !integerText(fields.text("periodCount")), "periodCount");
  // Asked for a free price as well, although the definition then gets a fixed policy.
  require(!baseChargePolicy, "basePolicy");
  require(!addon() && !reportingLevel, "reportingLevel");
  require(!visibility, "visibility");
  require(keys.empty(), "modules");
  require(!free && modes.empty(), "environments");
  require(!free && prices.empty(), "prices");
  const bool variant = kind == "preset_variant";
  // 3.-8.
  if (variant && !free && (!presetBasePriceVersionId || basePrice().empty())) {
    throw PriceFieldError("presetBasePriceMissing", "presetBasePrice");
  }
  if (variant && (!basePlanId || !presetVersionId)) throw PriceFieldError("required", "planVariant");
  // Only a new individual price must name its configuration; a stored one may be saved without it.
  if (kind == "individual" && newFamily && (!configurationVersionId || !configurationRevision)) {
    throw PriceFieldError("required", "configurationSource");
  }
  bool intakeMatches = false;
  for (const kit::Json& row : rowsOf(in.administration["linkedIndividualIntakes"])) {
    // The organization and the intake id must match in the same row. Without an intakeId nothing
    // matches, even a row that has no id.
    if (intakeId && textAt(row, "organizationId") == targetOrganizationId && textAt(row, "id") == intakeId) {
      intakeMatches = true;
    }
  }
  if (kind == "individual" && !intakeMatches) throw PriceFieldError("individualIntakeRequired", "intake");
  if (variant && limitOverride) {
    // Characters, not bytes: a reason of four letters with Polish marks is still four.
    std::size_t characters = 0;
    // In UTF-8 each byte after a character's first has the form 10xxxxxx and isn't counted: "żółw"
    // has seven bytes but four characters, so it is refused.
    for (unsigned char c : fields.text("overrideReason")) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    if (characters < 5) throw PriceFieldError("required", "overrideReason");
  }
  if (!free && kind != "module" && baseChargePolicy == "new_period_only") {
    throw PriceFieldError("wholeProductChargePolicy", "basePolicy");
  }
  // 9. A complete draft.
  const bool complete =
      (free || (billingModel && periodUnit)) && (addon() || reportingLevel) && !keys.empty() &&
      (free || (!modes.empty() && !prices.empty())) && (!variant || (basePlanId && presetVersionId)) &&
      (kind != "individual" || (visibility == "private" && targetOrganizationId && intakeMatches));
  bool limitModesChosen = true;
  for (const char* key : kOrganizationLimitKeys)
    limitModesChosen = limitModesChosen && limitModes.contains(key);
  // Catches what the checks above leave open, such as a limit without a mode or an individual
  // price that isn't private.
  if (!complete || (!addon() && !limitModesChosen)) {
    if (kind == "individual" && !intakeMatches) throw PriceFieldError("individualIntakeRequired", "intake");
    incomplete();
  }
  // 10.-11. Currencies.
  if (!free) {
    std::vector<std::string> currencies;
    for (const PriceEntry& price : prices) {
      // A missing currency differs from "PLN" and throws before the dereference. As PLN is the
      // only one accepted, a second price fails as a duplicate.
      if (price.currency != "PLN" ||
          std::find(currencies.begin(), currencies.end(), *price.currency) != currencies.end()) {
        throw PriceFieldError("priceCurrencyRequired", "currencies");
      }
      currencies.push_back(*price.currency);
    }
    for (const auto& [currency, annual] : annualPrices) {
      // An annual price needs a main price in the same currency, so the main ones are collected
      // first.
      if (!annualSupported() ||
          std::find(currencies.begin(), currencies.end(), currency) == currencies.end()) {
        throw PriceFieldError("priceAnnualCurrencyMismatch", "currencies");
      }
    }
  }
  // 12.-14. Included users and limits.
  const kit::Json planLimits = variantLimits();
  std::optional<std::int64_t> includedUsers;
  if (addon()) {
    // An add-on takes its limits from the plan, so no field is read and 1 merely passes the range
    // check below.
    includedUsers = 1;
  } else if (variant && !limitOverride) {
    if (const std::optional<std::int64_t> users = kit::json::intIfWithin(planLimits["includedUsers"]))
      includedUsers = *users;
  } else {
    includedUsers = integerText(fields.text("includedUsers"));
  }
  if (!includedUsers) throw PriceFieldError("variantLimitsIncomplete", "includedUsers");
  kit::Json computedLimits = kit::Json::object();
  if (variant && !limitOverride) {
    computedLimits = planLimits;
  } else if (!addon()) {
    kit::JsonObjectBuilder built;
    for (const char* key : kOrganizationLimitKeys) {
      // The mode exists for each key: the completeness check has refused a draft without one.
      if (limitModes[key] == "unlimited") {
        built.set(key, nullptr);
        continue;
      }
      const std::optional<std::int64_t> value = integerText(fields.text(key));
      if (!value) incomplete();
      built.set(key, *value);
    }
    for (const char* key : {"maxResources", "maxProjects"}) {
      // These two have no mode in this loop's list, so they come from the chosen plan; without a
      // plan nothing is copied.
      if (planLimits.contains(key)) built.set(key, planLimits[key]);
    }
    built.set("includedUsers", *includedUsers);
    built.set("reportingLevel", optionalText(reportingLevel));
    computedLimits = built.build();
  }
  const std::optional<std::int64_t> maxUsers = kit::json::intIfWithin(computedLimits["maxUsers"]);
  // With maxUsers 5, six included users are refused. An unlimited or missing maxUsers sets no
  // upper bound.
  if (*includedUsers < 1 || (maxUsers && *maxUsers < *includedUsers)) incomplete();

  // 15. The payload.
  const bool inheritsPeriod = addon() && inheritPeriod;
  kit::JsonObjectBuilder names;
  kit::JsonObjectBuilder descriptions;
  const std::string uiName = fields.text("name_" + in.language);
  for (const char* language : kPriceLanguages) {
    const std::string name = fields.text(std::string("name_") + language);
    // An empty name takes the interface language's name, while an empty description stays empty.
    names.set(language, name.empty() ? uiName : name);
    descriptions.set(language, fields.text(std::string("description_") + language));
  }
  kit::JsonObjectBuilder definition;
  definition.set("names", names.build());
  definition.set("descriptions", descriptions.build());
  definition.set("kind", *kind);
  definition.set("currencyPolicy", "global_pln_v1");
  if (variant && !free) definition.set("presetBasePriceVersionId", *presetBasePriceVersionId);
  if (kind == "individual" && configurationVersionId) {
    definition.set("configurationVersionId", *configurationVersionId);
    definition.set("configurationRevision", optionalInteger(configurationRevision));
  }
  definition.set("moduleKeys", textList(keys));
  // A free price may have no billing model, which the required checks allow, so the optional is
  // read only when the price isn't free.
  definition.set("billingModel", free ? std::string("one_time") : *billingModel);
  definition.set("baseChargePolicy", free ? std::string("every_purchase") : *baseChargePolicy);
  // A free or plan-following price always sends one month, whatever the period fields hold.
  if (free || inheritsPeriod) {
    definition.set("period", kit::Json::object({{"unit", "month"}, {"count", 1}}));
  } else {
    definition.set("period", kit::Json::object({{"unit", *periodUnit},
                                                {"count", *integerText(fields.text("periodCount"))}}));
  }
  if (free) definition.set("chargeMode", "free");
  if (inheritsPeriod) definition.set("periodPolicy", "inherit_active_plan");
  if (!free && !annualPrices.empty()) {
    kit::JsonArrayBuilder annual;
    for (auto& [currency, price] : annualPrices) annual.push(priceInput(price, false));
    definition.set("annualPrices", std::move(annual).build());
  }
  if (addon()) {
    definition.set("limitsPolicy", "inherit_plan");
  } else {
    definition.set("limits", computedLimits);
  }
  if (variant) definition.set("variantPlanRevision", optionalInteger(variantRevision()));
  if (variant && adoptVariantRevision) definition.set("adoptVariantRevision", true);
  if (variant && limitOverride) {
    definition.set("variantLimitOverride",
                   kit::Json::object({{"sourceRevision", optionalInteger(variantRevision())},
                                      {"reason", fields.text("overrideReason")}}));
  }
  kit::JsonArrayBuilder priceInputs;
  if (!free) {
    for (PriceEntry& price : prices) {
      // A variant is exempt: its amount is a surcharge on the base price, so zero is not refused
      // here.
      if (freeSupported() && !variant && price.currency) {
        // Zero is a free offer here: say so before the entry's own checks.
        if (commerce::priceMinor(price.amount, "PLN") == 0) {
          throw PriceFieldError("organizationFreePriceUnavailable", "amount");
        }
      }
      priceInputs.push(priceInput(price, variant));
    }
  }
  definition.set("prices", std::move(priceInputs).build());
  definition.set("visibility", *visibility);
  // A free price sends no environments, even if some were chosen.
  definition.set("providerModes", free ? kit::Json::array() : textList(modes));

  kit::JsonObjectBuilder payload;
  payload.set("family_id_input", in.family ? optionalText(textAt(*in.family, "id")) : kit::Json());
  payload.set("code_input", familyCode);
  payload.set("base_plan_id_input", variant ? optionalText(basePlanId) : kit::Json());
  // A target organization left over from a private choice isn't sent with a public price; likewise
  // the intake is sent only for an individual one.
  payload.set("organization_id_input",
              visibility == "private" ? optionalText(targetOrganizationId) : kit::Json());
  payload.set("intake_id_input", kind == "individual" ? optionalText(intakeId) : kit::Json());
  // Always false: the wish to publish goes out in review_publish instead.
  payload.set("publish_input", false);
  payload.set("review_publish", reviewPublish);
  payload.set("definition_input", definition.build());
  return payload.build();
}

}  // namespace talvaris::platform_pricing
