// The programme offer's rules.
#include "src/modules/platform_admin/logic/program_offer.h"

#include <algorithm>

#include "kit/money/money.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/core/text_table.h"
#include "src/modules/platform_admin/texts/platform_service_strings.h"
#include "src/platform/module_offer_dependency_validator.h"

namespace talvaris::platform_admin {
namespace {

std::string trimmed(std::string_view text) {
  return std::string(kit::text::trim(text));
}

std::string upper(std::string_view text) {
  return kit::text::toUpper(kit::text::trim(text));
}

// An absent price becomes an empty field, not "0". offerPriceRefusal later refuses the empty text
// as "offerInvalidNumber", so a gap in the terms has to be filled in by hand.
std::string decimalText(const std::optional<kit::Decimal>& value) {
  return value ? value->toString() : std::string();
}

std::string countText(const std::optional<std::int64_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

// The separator depends on the text built so far, so {"devices", "rentals"} gives "devices,
// rentals" and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + key;
  return text;
}

}  // namespace

// Builds the state that the other functions here read. Filtering comes first, then the selection,
// then the defaults, because applyDefaults looks up the selected programme and plan in the
// filtered lists. The arguments are taken by value so that kept entries can be moved out of them.
ProgramOfferState ProgramOfferState::opened(std::vector<CommercialAccessProgram> programs,
                                            std::vector<CommercialBasePlan> plans,
                                            std::vector<CommercialModuleDefinition> modules,
                                            std::optional<RecruitmentApplicationId> applicationId,
                                            std::optional<OrganizationId> companyId) {
  ProgramOfferState offer;
  for (CommercialAccessProgram& program : programs)
    if (program.status == "active") offer.activePrograms.push_back(std::move(program));
  // Drops archived plans and nothing else, so a draft plan stays selectable.
  for (CommercialBasePlan& plan : plans)
    if (plan.publicationStatus != "archived") offer.availablePlans.push_back(std::move(plan));
  offer.modules = std::move(modules);
  offer.applicationId = std::move(applicationId);
  offer.companyId = std::move(companyId);
  // With no active programme the key stays unset, and selectedProgram then finds nothing. The plan
  // below works the same way.
  if (!offer.activePrograms.empty()) offer.programKey = offer.activePrograms.front().programKey;
  if (!offer.availablePlans.empty()) offer.planId = offer.availablePlans.front().id.value();
  offer.applyDefaults();
  return offer;
}

// The result points into activePrograms of this object, so it is valid only while that vector is
// unchanged. An unset key equals no programme key and gives null, which callers must check.
const CommercialAccessProgram* ProgramOfferState::selectedProgram() const {
  for (const CommercialAccessProgram& program : activePrograms)
    if (programKey == program.programKey) return &program;
  return nullptr;
}

const CommercialBasePlan* ProgramOfferState::selectedPlan() const {
  for (const CommercialBasePlan& plan : availablePlans)
    if (planId == plan.id.value()) return &plan;
  return nullptr;
}

// Overwrites what was typed in the seven fields set below. Called on opening and after a change of
// programme or plan, once the new key or id is stored.
void ProgramOfferState::applyDefaults() {
  // Leaves the form as it was: empty when beta is selected on opening, or with the previous
  // programme's values after a switch. Neither matters for price, currency, period and months,
  // since offerRequest sends fixed beta values for them.
  if (isBeta()) return;
  const CommercialAccessProgram* program = selectedProgram();
  const CommercialBasePlan* plan = selectedPlan();
  std::optional<kit::Decimal> price = program ? program->finalPrice : std::nullopt;
  // The test is for presence, not for zero: a programme price of 0 is kept, and the plan's price
  // steps in only when the programme has none.
  if (!price && plan) price = plan->basePrice;
  form.finalPrice = decimalText(price);
  // Price and currency fall back separately. A programme with a price but no currency therefore
  // shows its own price with the plan's currency.
  std::optional<std::string> currency = program ? program->currency : std::nullopt;
  if (!currency && plan) currency = plan->currency;
  form.currency = upper(currency.value_or(""));
  form.billingPeriod = plan ? plan->billingPeriod.value_or("") : "";
  form.durationMonths = program && program->durationMonths ? std::to_string(*program->durationMonths) : "12";
  // A limit the plan does not set leaves the field empty, and offerLimitRefusal refuses an empty
  // field until a number is typed.
  form.maxUsers = plan ? countText(plan->maxActiveOrganizationUsers) : "";
  form.maxCustomers = plan ? countText(plan->maxActiveCustomers) : "";
  form.maxDevices = plan ? countText(plan->maxActiveDevices) : "";
}

void ProgramOfferState::selectProgram(const std::string& key) {
  programKey = key;
  applyDefaults();
}

void ProgramOfferState::selectPlan(const std::string& id) {
  planId = id;
  applyDefaults();
}

// Decides in one place what counts as offered: the preset checks, the price checks, the dependency
// check and the request all go through it. It filters afresh on each call and returns copies, so
// hold the result in a variable before keeping references into it.
std::vector<CommercialModuleDefinition> ProgramOfferState::availableModules() const {
  std::vector<CommercialModuleDefinition> offered;
  for (const CommercialModuleDefinition& module : modules) {
    const std::string& key = module.moduleKey;
    if (key == "service_cmms" || key == "cmms_core" || key == "work_orders") continue;
    if (module.archivedAt) continue;
    const std::string& life = module.lifecycleStatus;
    if (life == "planned" || life == "internal" || life == "archived") continue;
    // Two optionals are compared, and two empty ones are equal. A custom module made for "o-1"
    // passes for company "o-1"; one without an origin passes only when the offer has no company
    // either.
    if (module.moduleType == "custom" && module.originServiceCompanyId != companyId) continue;
    offered.push_back(module);
  }
  return offered;
}

// The result points into the catalogue passed in, which must outlive it. Null covers several cases
// alike: no plan, a plan without a preset version, no catalogue, or no usable entry.
const DurablePresetCatalogEntry* offerPlanPreset(const ProgramOfferState& offer,
                                                 const std::vector<DurablePresetCatalogEntry>* catalogue) {
  const CommercialBasePlan* plan = offer.selectedPlan();
  if (!plan || !plan->presetVersionId || !catalogue) return nullptr;
  for (const DurablePresetCatalogEntry& entry : *catalogue) {
    // An entry with the right version that is a draft or archived does not end the search; the
    // loop goes on and reaches null if no later entry qualifies.
    if (entry.versionId != *plan->presetVersionId) continue;
    if (entry.definition.lifecycle == module_presets::PresetCatalogLifecycle::published &&
        !entry.versionArchivedAt && !entry.presetArchivedAt)
      return &entry;
  }
  return nullptr;
}

// Matches the preset's module keys to the ids of available modules. A key without a match adds
// nothing here; offerMissingPresetKeys reports it instead.
std::set<std::string> offerRequiredModuleIds(const ProgramOfferState& offer,
                                             const DurablePresetCatalogEntry* preset) {
  std::set<std::string> ids;
  if (!preset) return ids;
  for (const CommercialModuleDefinition& module : offer.availableModules()) {
    for (const ModuleKey& key : preset->definition.moduleKeys)
      if (key.value() == module.moduleKey) ids.insert(module.id.value());
  }
  return ids;
}

std::vector<std::string> offerMissingPresetKeys(const ProgramOfferState& offer,
                                                const DurablePresetCatalogEntry* preset) {
  std::vector<std::string> missing;
  if (!preset) return missing;
  // Taken once before the loop, since the call filters and copies the whole module list.
  const std::vector<CommercialModuleDefinition> available = offer.availableModules();
  for (const ModuleKey& key : preset->definition.moduleKeys) {
    const bool carried =
        std::any_of(available.begin(), available.end(),
                    [&](const CommercialModuleDefinition& m) { return m.moduleKey == key.value(); });
    if (!carried) missing.push_back(key.value());
  }
  return missing;
}

std::optional<kit::Decimal> offerNumber(std::string_view text) {
  return kit::Decimal::parseTyped(kit::text::trim(text));
}

// Accepts an optional sign followed by digits and nothing else: " 12 " is 12 and "+5" is 5, while
// "1.5" and "" read as none.
std::optional<std::int64_t> offerInteger(std::string_view text) {
  const std::string_view t = kit::text::trim(text);
  if (t.empty()) return std::nullopt;
  std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
  // With a sign alone, i is 1 and so is the size; without this check the digit loop would have
  // nothing to reject and std::stoll would throw on "-".
  if (i == t.size() || t.size() > 19) return std::nullopt;
  for (std::size_t j = i; j < t.size(); ++j)
    if (t[j] < '0' || t[j] > '9') return std::nullopt;
  return std::stoll(std::string(t));
}

// A typed price wins even for a free module. A module's general price is not filled in here: an
// empty field on a priced module gives none, meaning no agreed price.
std::optional<kit::Decimal> offerModulePrice(const CommercialModuleDefinition& module,
                                             std::string_view typed) {
  if (std::optional<kit::Decimal> price = offerNumber(typed)) return price;
  if (module.isFree) return kit::Decimal(0);
  return std::nullopt;
}

// The order of the checks sets which message appears: unreadable, then negative, then too many
// decimals, so "-1,555" is reported as negative.
std::optional<std::string> offerPriceRefusal(std::string_view text, std::string_view currency) {
  const std::optional<kit::Decimal> value = offerNumber(text);
  if (!value) return "offerInvalidNumber";
  if (value->isNegative()) return "offerNegative";
  const std::string code = upper(currency);
  // "12,555" has scale 3 and is refused for PLN with 2 digits. With an empty currency the
  // precision check is skipped; offerFormValid catches that through offerRequiredRefusal.
  if (kit::isCurrencyCodeText(code) && value->scale() > kit::currencyDigits(code)) return "offerTooPrecise";
  return std::nullopt;
}

std::optional<std::string> offerRequiredRefusal(std::string_view text) {
  if (kit::text::trim(text).empty()) return "offerRequired";
  return std::nullopt;
}

std::optional<std::string> offerMonthsRefusal(std::string_view text) {
  const std::optional<std::int64_t> value = offerInteger(text);
  if (!value) return "offerInvalidInteger";
  if (*value <= 0) return "offerPositive";
  return std::nullopt;
}

// Zero is a valid limit, unlike a duration, which offerMonthsRefusal requires to be at least 1.
std::optional<std::string> offerLimitRefusal(std::string_view text) {
  const std::optional<std::int64_t> value = offerInteger(text);
  if (!value) return "offerInvalidInteger";
  if (*value < 0) return "offerNegative";
  return std::nullopt;
}

std::optional<std::string> offerModulePriceRefusal(const ProgramOfferState& offer,
                                                   const CommercialModuleDefinition& module) {
  const std::string id = module.id.value();
  // A module that comes in through the preset without being ticked is not checked, so its empty
  // price does not block the form.
  if (!offer.form.selectedModuleIds.count(id)) return std::nullopt;
  const auto typed = offer.form.modulePrices.find(id);
  const std::string text = typed == offer.form.modulePrices.end() ? "" : trimmed(typed->second);
  // An empty price is checked only when nothing can stand in for it, and then it fails as
  // "offerInvalidNumber". A price that was typed is checked even for a free module.
  if (!text.empty() || (!module.isFree && !module.generalPrice))
    return offerPriceRefusal(text, offer.form.currency);
  return std::nullopt;
}

bool offerFormValid(const ProgramOfferState& offer) {
  if (offer.isBeta()) return true;
  const ProgramOfferForm& f = offer.form;
  if (offerPriceRefusal(f.finalPrice, f.currency) || offerRequiredRefusal(f.currency) ||
      offerRequiredRefusal(f.billingPeriod) || offerMonthsRefusal(f.durationMonths) ||
      offerLimitRefusal(f.maxUsers) || offerLimitRefusal(f.maxCustomers) || offerLimitRefusal(f.maxDevices))
    return false;
  // Walks the available modules rather than the ticked ids, so a tick left on a module that is no
  // longer offered cannot make the form invalid.
  for (const CommercialModuleDefinition& module : offer.availableModules())
    if (offerModulePriceRefusal(offer, module)) return false;
  return true;
}

// Stops at the first problem, in the order preset, preset modules, dependencies. Modules of the
// preset must be known to exist before their ids are added to the selection for the dependency
// check.
std::optional<std::string> offerSummaryRefusal(const ProgramOfferState& offer,
                                               const std::vector<DurablePresetCatalogEntry>* catalogue,
                                               const ModuleOfferDependencyValidator& validator,
                                               const PlatformOperationsTexts& texts) {
  const DurablePresetCatalogEntry* preset = offerPlanPreset(offer, catalogue);
  // Beta skips the preset checks but not the dependency check; if its plan does name a usable
  // preset, those modules still count as selected below.
  if (!offer.isBeta()) {
    if (!preset) return std::string(texts.text("offerNoPreset"));
    const std::vector<std::string> missing = offerMissingPresetKeys(offer, preset);
    if (!missing.empty())
      return fillPlaceholder(texts.text("offerMissingPresetItems"), "keys", joined(missing));
  }
  std::map<std::string, std::string> items;
  for (const CommercialModuleDefinition& module : offer.availableModules())
    items[module.id.value()] = module.moduleKey;
  // Works on a copy so that the preset's modules count as selected without being written into the
  // form's ticks.
  std::set<std::string> effective = offer.form.selectedModuleIds;
  for (const std::string& id : offerRequiredModuleIds(offer, preset)) effective.insert(id);
  const OfferModuleDependencyValidation result =
      validator.validate(items, std::vector<std::string>(effective.begin(), effective.end()));
  // Reported before unticked dependencies, because a module without a catalogue entry cannot be
  // ticked by the operator.
  if (!result.unavailableDependencyKeys.empty())
    return fillPlaceholder(texts.text("offerMissingDependencies"), "keys",
                           joined(result.unavailableDependencyKeys));
  if (!result.missingDependencies.empty()) {
    std::vector<std::string> keys;
    // Two selected modules may lack the same dependency. The linear search names it once and keeps
    // the order in which the validator reported it.
    for (const OfferModuleMissingDependency& missing : result.missingDependencies)
      if (std::find(keys.begin(), keys.end(), missing.dependencyKey) == keys.end())
        keys.push_back(missing.dependencyKey);
    return fillPlaceholder(texts.text("offerSelectRequired"), "keys", joined(keys));
  }
  return std::nullopt;
}

std::vector<CommercialModuleDefinition> offerSelectedModules(const ProgramOfferState& offer,
                                                             const DurablePresetCatalogEntry* preset) {
  const std::set<std::string> required = offerRequiredModuleIds(offer, preset);
  std::vector<CommercialModuleDefinition> selected;
  // Going through the available modules yields one entry per module even if it is both ticked and
  // required, and drops ticked ids that are no longer offered.
  for (const CommercialModuleDefinition& module : offer.availableModules()) {
    const std::string id = module.id.value();
    if (offer.form.selectedModuleIds.count(id) || required.count(id)) selected.push_back(module);
  }
  return selected;
}

// Does no checking of its own: a field that does not read becomes an empty optional. Call
// offerFormValid and offerSummaryRefusal first, and pass the preset that offerPlanPreset returns
// for the same offer.
CommercialProgramOfferRequest offerRequest(const ProgramOfferState& offer,
                                           const DurablePresetCatalogEntry* preset) {
  const ProgramOfferForm& f = offer.form;
  const bool beta = offer.isBeta();
  // The beta terms replace the price, currency, period and months, but the three limits and the
  // note still come from the form. The revisions are those of the programme and plan held in this
  // offer, so the request states which versions the terms were based on.
  CommercialProgramOfferRequest request{
      .applicationId = offer.applicationId,
      .basePlanId = CommercialBasePlanId::require(offer.planId.value_or("")),
      .billingPeriod = beta ? std::string("program") : trimmed(f.billingPeriod),
      .currency = beta ? std::string("PLN") : upper(f.currency),
      .durationMonths = beta ? std::optional<std::int64_t>(36) : offerInteger(f.durationMonths),
      .expectedPlanRevision =
          offer.selectedPlan() ? std::optional<std::int64_t>(offer.selectedPlan()->revision) : std::nullopt,
      .expectedProgramRevision = offer.selectedProgram()
                                     ? std::optional<std::int64_t>(offer.selectedProgram()->commerceRevision)
                                     : std::nullopt,
      .finalPrice = beta ? std::optional<kit::Decimal>(kit::Decimal(0)) : offerNumber(f.finalPrice),
      .maxCustomers = offerInteger(f.maxCustomers),
      .maxDevices = offerInteger(f.maxDevices),
      .maxUsers = offerInteger(f.maxUsers),
      .organizationId = offer.companyId,
      .ownerNote = trimmed(f.ownerNote),
      .programKey = offer.programKey.value_or("")};
  // moduleIds and modulePrices are parallel lists: the price at index i belongs to the id at index
  // i. Each pass must therefore append to both, even when the price is none.
  for (const CommercialModuleDefinition& module : offerSelectedModules(offer, preset)) {
    request.moduleIds.push_back(module.id);
    const auto typed = f.modulePrices.find(module.id.value());
    request.modulePrices.push_back(
        offerModulePrice(module, typed == f.modulePrices.end() ? "" : typed->second));
  }
  return request;
}

}  // namespace talvaris::platform_admin
