// The programme offer's rules: the beta terms, defaults on a programme switch, the modules offered, the
// preset behind a plan and the summary's checks, prices read exactly with their currency's digits, and the
// command's values.
#include "src/modules/platform_admin/logic/program_offer.h"

#include <gtest/gtest.h>

#include "src/modules/platform_admin/testing/module_set_composition.h"
#include "src/modules/platform_admin/texts/platform_service_strings.h"
#include "src/platform/module_offer_dependency_validator.h"

namespace talvaris::platform_admin {
namespace {

// The beta programme gets no terms of its own. The others have a lower-case currency, so that the
// upper-casing in the defaults shows, and revision 4 against the plan's 7, so that mixing the two
// up would fail.
CommercialAccessProgram program(const char* key, const char* status = "active") {
  CommercialAccessProgram p{.commerceRevision = 4,
                            .id = CommercialAccessProgramId::require(std::string("pr-") + key)};
  p.programKey = key;
  p.name = std::string("Program ") + key;
  p.status = status;
  if (std::string(key) != "beta") {
    p.finalPrice = kit::Decimal::parse("1490");
    p.currency = "eur";
    p.durationMonths = 24;
  }
  return p;
}

// A null preset leaves the plan without a preset version. Price and currency differ from those of
// program(), which makes it visible which of the two a default came from.
CommercialBasePlan plan(const char* id, const char* status = "published", const char* preset = "pv-1") {
  CommercialBasePlan l{.id = CommercialBasePlanId::require(id), .revision = 7};
  l.name = std::string("Plan ") + id;
  l.publicationStatus = status;
  if (preset) l.presetVersionId = PresetVersionId::require(preset);
  l.basePrice = kit::Decimal::parse("249");
  l.currency = "PLN";
  l.billingPeriod = "monthly";
  l.maxActiveOrganizationUsers = 10;
  l.maxActiveCustomers = 50;
  l.maxActiveDevices = 200;
  return l;
}

// By default neither free nor priced, which is the one combination where a ticked module needs a
// typed price. A price or origin left out stays absent instead of becoming 0 or an empty id.
CommercialModuleDefinition module(const char* id, const char* key, bool free = false,
                                  std::optional<const char*> price = {}, const char* life = "published",
                                  const char* type = "standard", std::optional<const char*> origin = {}) {
  CommercialModuleDefinition m{
      .id = CatalogModuleId::require(id), .moduleKey = key, .name = std::string("Moduł ") + key};
  m.isFree = free;
  if (price) m.generalPrice = kit::Decimal::parse(*price);
  m.lifecycleStatus = life;
  m.moduleType = type;
  if (origin) m.originServiceCompanyId = OrganizationId::require(*origin);
  return m;
}

// The archived flag sets the version's archive date; the date on the preset itself stays unset.
DurablePresetCatalogEntry presetEntry(const char* version, module_presets::PresetCatalogLifecycle life,
                                      std::vector<const char*> keys, bool archived = false) {
  DurablePresetCatalogEntry entry{.presetId = module_presets::DurablePresetId::require("ps-1"),
                                  .versionId = PresetVersionId::require(version),
                                  .definition = {.key = ModulePresetKey(std::string("service"))}};
  entry.definition.lifecycle = life;
  std::vector<ModuleKey> moduleKeys;
  for (const char* key : keys) moduleKeys.push_back(ModuleKey(std::string(key)));
  entry.definition.moduleKeys = OrderedKeySet<ModuleKey>(moduleKeys);
  if (archived) entry.versionArchivedAt = kit::DateTime::utc(2026, 1, 1);
  return entry;
}

// Covers the three price situations: customers and rentals have a general price, devices is free,
// and maintenance has neither. The order matters, because requests list modules in it.
std::vector<CommercialModuleDefinition> catalogue() {
  return {module("m-cust", "customers", false, "30"), module("m-dev", "devices", true),
          module("m-maint", "maintenance"), module("m-rent", "rentals", false, "15")};
}

// pl-1 is selected since it comes first, and it names preset version pv-1. pl-2 is a draft without
// a preset and stays in the list, as only archived plans are removed.
ProgramOfferState opened(std::vector<CommercialAccessProgram> programs,
                         std::optional<OrganizationId> company = {},
                         std::vector<CommercialModuleDefinition> modules = catalogue()) {
  return ProgramOfferState::opened(std::move(programs), {plan("pl-1"), plan("pl-2", "draft", nullptr)},
                                   std::move(modules), RecruitmentApplicationId::require("app-1"),
                                   std::move(company));
}

std::vector<std::string> ids(const std::vector<CommercialModuleDefinition>& modules) {
  std::vector<std::string> found;
  for (const CommercialModuleDefinition& m : modules) found.push_back(m.id.value());
  return found;
}

// The unusable programme and plan are placed first on purpose: picking the front entry before
// filtering would select "old" and "pl-0".
TEST(ProgramOffer, OpensOnTheFirstActiveProgrammeAndPlanWithTheirDefaults) {
  const ProgramOfferState offer = ProgramOfferState::opened(
      {program("old", "draft"), program("early_access")}, {plan("pl-0", "archived"), plan("pl-1")}, {}, {},
      OrganizationId::require("o-1"));
  EXPECT_EQ(offer.programKey, std::optional<std::string>("early_access"));
  EXPECT_EQ(offer.planId, std::optional<std::string>("pl-1"));
  EXPECT_EQ(offer.form.finalPrice, "1490");
  // The programme's "eur" arrives in upper case, and wins over the plan's PLN.
  EXPECT_EQ(offer.form.currency, "EUR");
  EXPECT_EQ(offer.form.billingPeriod, "monthly");
  EXPECT_EQ(offer.form.durationMonths, "24");
  EXPECT_EQ(offer.form.maxUsers, "10");
  EXPECT_EQ(offer.form.maxCustomers, "50");
  EXPECT_EQ(offer.form.maxDevices, "200");
  // Without programme terms the plan's price and currency, and 12 months.
  CommercialAccessProgram bare = program("early_access");
  // With the three programme terms removed, price and currency fall back to the plan's 249 and
  // PLN, while the months fall back to the fixed 12, as a plan supplies no duration here.
  bare.finalPrice.reset();
  bare.currency.reset();
  bare.durationMonths.reset();
  const ProgramOfferState planOnly = ProgramOfferState::opened({bare}, {plan("pl-1")}, {}, {}, {});
  EXPECT_EQ(planOnly.form.finalPrice, "249");
  EXPECT_EQ(planOnly.form.currency, "PLN");
  EXPECT_EQ(planOnly.form.durationMonths, "12");
}

// Goes to beta and back, as the two directions differ: entering beta leaves the typed 999 alone,
// and returning overwrites it with the programme's 1490.
TEST(ProgramOffer, AProgrammeSwitchReappliesTheDefaultsAndKeepsTicksAndNote) {
  ProgramOfferState offer = opened({program("early_access"), program("beta")});
  offer.form.finalPrice = "999";
  offer.form.ownerNote = "Witamy";
  offer.form.selectedModuleIds = {"m-rent"};
  offer.selectProgram("beta");
  EXPECT_TRUE(offer.isBeta());
  EXPECT_EQ(offer.form.finalPrice, "999") << "the beta programme sets nothing";
  offer.selectProgram("early_access");
  EXPECT_EQ(offer.form.finalPrice, "1490");
  // The defaults write neither the note nor the ticks, so both survive the two switches.
  EXPECT_EQ(offer.form.ownerNote, "Witamy");
  EXPECT_EQ(offer.form.selectedModuleIds, std::set<std::string>{"m-rent"});
}

// One module for each reason to be left out, next to the ones that stay. The same list is read
// once with a company and once without, since that changes which custom modules match.
TEST(ProgramOffer, OffersNoExcludedPlannedArchivedOrOtherOrganizationsModules) {
  std::vector<CommercialModuleDefinition> modules = {
      module("m-1", "customers"),
      module("m-2", "work_orders"),
      module("m-3", "cmms_core"),
      module("m-4", "service_cmms"),
      module("m-5", "devices", false, {}, "planned"),
      module("m-6", "rentals", false, {}, "internal"),
      module("m-7", "inventory", false, {}, "archived"),
      module("m-8", "own_custom", false, {}, "published", "custom", "o-1"),
      module("m-9", "their_custom", false, {}, "published", "custom", "o-2"),
      module("m-10", "shared_custom", false, {}, "published", "custom"),
  };
  // Its lifecycle is still "published", so the archive date alone has to exclude it.
  CommercialModuleDefinition archived = module("m-11", "projects");
  archived.archivedAt = kit::DateTime::utc(2026, 2, 1);
  modules.push_back(archived);
  // For o-1 the plain module and the company's own custom one remain. m-10 has no origin, which
  // does not equal o-1, so it is left out.
  EXPECT_EQ(
      ids(opened({program("early_access")}, OrganizationId::require("o-1"), modules).availableModules()),
      (std::vector<std::string>{"m-1", "m-8"}));
  // Without a company the result turns round: the missing origin of m-10 equals the missing
  // company, while m-8 and m-9 belong to someone.
  EXPECT_EQ(ids(opened({program("early_access")}, std::nullopt, modules).availableModules()),
            (std::vector<std::string>{"m-1", "m-10"}));
}

TEST(ProgramOffer, ReadsPricesExactlyWithTheCurrencysDigits) {
  struct Case {
    const char* typed;
    const char* currency;
    std::optional<std::string> refusal;
  };
  // The decimals allowed follow the currency: "12,555" fails for PLN, "12.5" fails for JPY with no
  // decimals, and "1.234" passes for BHD with three. The lower-case "pln" shows that the code is
  // normalised first, and the empty currency that no precision is enforced without one.
  const std::vector<Case> cases = {
      {"12,50", "PLN", std::nullopt},       {" 12.5 ", "pln", std::nullopt},
      {"0", "PLN", std::nullopt},           {"-1", "PLN", "offerNegative"},
      {"abc", "PLN", "offerInvalidNumber"}, {"", "PLN", "offerInvalidNumber"},
      {"12,555", "PLN", "offerTooPrecise"}, {"12.5", "JPY", "offerTooPrecise"},
      {"1.234", "BHD", std::nullopt},       {"12,555", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.currency);
    EXPECT_EQ(offerPriceRefusal(c.typed, c.currency), c.refusal);
  }
  // Comma and point give the same value, and the trailing zero makes no difference to equality.
  EXPECT_EQ(offerNumber("12,50"), kit::Decimal::parse("12.5"));
  EXPECT_EQ(offerMonthsRefusal("0"), std::optional<std::string>("offerPositive"));
  EXPECT_EQ(offerMonthsRefusal("1.5"), std::optional<std::string>("offerInvalidInteger"));
  // Months and limits part at zero: 0 months is refused, a limit of 0 is accepted, and -1 is
  // refused as negative. An empty limit counts as unreadable, not as unlimited.
  EXPECT_EQ(offerLimitRefusal("-1"), std::optional<std::string>("offerNegative"));
  EXPECT_EQ(offerLimitRefusal(""), std::optional<std::string>("offerInvalidInteger"));
  EXPECT_EQ(offerLimitRefusal("0"), std::nullopt);
  EXPECT_EQ(offerRequiredRefusal("  "), std::optional<std::string>("offerRequired"));
}

// Ticks one module of each price kind and leaves rentals unticked, then changes typed prices to
// move the whole form between invalid and valid.
TEST(ProgramOffer, ChecksATickedModulesPriceUnlessItIsFreeOrGenerallyPriced) {
  ProgramOfferState offer = opened({program("early_access")});
  offer.form.selectedModuleIds = {"m-cust", "m-dev", "m-maint"};
  const std::vector<CommercialModuleDefinition> modules = offer.availableModules();
  // Returns a text of its own for an unknown id; an empty result would look like a price that
  // passed.
  const auto refusal = [&](const char* id) {
    for (const CommercialModuleDefinition& m : modules)
      if (m.id.value() == id) return offerModulePriceRefusal(offer, m);
    return std::optional<std::string>("no module");
  };
  EXPECT_EQ(refusal("m-cust"), std::nullopt) << "generally priced: an empty price passes";
  EXPECT_EQ(refusal("m-dev"), std::nullopt) << "free";
  EXPECT_EQ(refusal("m-maint"), std::optional<std::string>("offerInvalidNumber")) << "neither";
  EXPECT_EQ(refusal("m-rent"), std::nullopt) << "not ticked";
  // A general price excuses an empty field, not a wrong one: once something is typed it is
  // checked.
  offer.form.modulePrices["m-cust"] = "-3";
  EXPECT_EQ(refusal("m-cust"), std::optional<std::string>("offerNegative"));
  EXPECT_FALSE(offerFormValid(offer));
  // Both changes are needed for a valid form: clearing customers falls back on its general price,
  // and maintenance, which has none, gets a typed 7. Devices has no entry in the price map at all
  // and passes as free.
  offer.form.modulePrices["m-cust"] = "";
  offer.form.modulePrices["m-maint"] = "7";
  EXPECT_TRUE(offerFormValid(offer));
}

// Each case breaks one condition of the summary and expects the full message. The texts are loaded
// for "pl", so the expected strings depend on the Polish wording and must change along with it.
TEST(ProgramOffer, TheSummaryNeedsAPublishedPresetItsModulesAndTheirDependencies) {
  // The dependencies come from the composed module registry, not from the cases. They rely on
  // maintenance requiring devices there.
  const auto registry = testing::moduleSetComposition()->moduleRegistry();
  const ModuleOfferDependencyValidator validator{ModuleDependencyContract(registry)};
  const PlatformOperationsTexts texts("pl");
  using Life = module_presets::PresetCatalogLifecycle;
  // The preset carries customers, so that module counts as selected in the cases below without
  // being ticked.
  const std::vector<DurablePresetCatalogEntry> published = {
      presetEntry("pv-1", Life::published, {"customers"})};
  struct Case {
    const char* name;
    std::vector<DurablePresetCatalogEntry> catalogue;
    // False passes a null catalogue, which stands for one not loaded yet and gives the same
    // message as a version that cannot be used.
    bool loaded;
    std::set<std::string> ticked;
    std::vector<CommercialModuleDefinition> modules;
    std::optional<std::string> refusal;
  };
  const std::string noPreset = "Plan nie wskazuje dostępnej, opublikowanej wersji presetu.";
  // The two maintenance cases differ in the module list alone. Without a devices entry the message
  // names missing catalogue entries; with one it asks the operator to select devices. Ticking
  // devices as well clears the refusal. In the rentals case the module exists but is planned, so
  // it does not count as available.
  const std::vector<Case> cases = {
      {"a draft version", {presetEntry("pv-1", Life::draft, {"customers"})}, true, {}, catalogue(), noPreset},
      {"an archived version",
       {presetEntry("pv-1", Life::published, {"customers"}, true)},
       true,
       {},
       catalogue(),
       noPreset},
      {"a missing version",
       {presetEntry("pv-9", Life::published, {"customers"})},
       true,
       {},
       catalogue(),
       noPreset},
      {"the catalogue not loaded", published, false, {}, catalogue(), noPreset},
      {"a preset module without an entry",
       {presetEntry("pv-1", Life::published, {"customers", "rentals"})},
       true,
       {},
       {module("m-cust", "customers"), module("m-rent", "rentals", false, {}, "planned")},
       "Brakuje pozycji katalogowych modułów presetu: rentals."},
      {"a dependency without an entry",
       published,
       true,
       {"m-dev"},
       {module("m-cust", "customers"), module("m-dev", "devices")},
       std::nullopt},
      {"a dependency offered by nothing",
       published,
       true,
       {"m-maint"},
       {module("m-cust", "customers"), module("m-maint", "maintenance")},
       "Brakuje wpisów katalogowych wymaganych modułów: devices."},
      {"a dependency not ticked",
       published,
       true,
       {"m-maint"},
       catalogue(),
       "Wybierz wymagane moduły: devices."},
      {"all there", published, true, {"m-maint", "m-dev"}, catalogue(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramOfferState offer = opened({program("early_access")}, std::nullopt, c.modules);
    // Set after opening, since opened() starts with no ticks.
    offer.form.selectedModuleIds = c.ticked;
    EXPECT_EQ(offerSummaryRefusal(offer, c.loaded ? &c.catalogue : nullptr, validator, texts), c.refusal);
  }
  // The beta programme needs no preset.
  ProgramOfferState beta = opened({program("beta")});
  // A null catalogue stops any other programme with the missing-preset message. With nothing
  // ticked and no preset the dependency check has nothing to object to either.
  EXPECT_EQ(offerSummaryRefusal(beta, nullptr, validator, texts), std::nullopt);
}

// Two modules come from the preset and two from ticks, with no overlap, so the request has to
// merge both sources.
TEST(ProgramOffer, PresetModulesAreTickedUncheckedAndSentWithTheirPrices) {
  using Life = module_presets::PresetCatalogLifecycle;
  const std::vector<DurablePresetCatalogEntry> entries = {
      presetEntry("pv-1", Life::published, {"customers", "maintenance"})};
  ProgramOfferState offer = opened({program("early_access")});
  offer.form.selectedModuleIds = {"m-dev", "m-rent"};
  offer.form.modulePrices = {{"m-dev", ""}, {"m-rent", "12,50"}, {"m-maint", ""}};
  offer.form.ownerNote = "  Witamy  ";
  // Points into entries, which therefore stays in scope until the request has been built.
  const DurablePresetCatalogEntry* preset = offerPlanPreset(offer, &entries);
  ASSERT_NE(preset, nullptr);
  EXPECT_TRUE(offerFormValid(offer)) << "maintenance has no price but is ticked by the preset only";
  const CommercialProgramOfferRequest request = offerRequest(offer, preset);
  std::vector<std::string> sent;
  for (const CatalogModuleId& id : request.moduleIds) sent.push_back(id.value());
  // The order is that of catalogue(), with preset and ticked modules interleaved, not one group
  // after the other.
  EXPECT_EQ(sent, (std::vector<std::string>{"m-cust", "m-dev", "m-maint", "m-rent"}));
  ASSERT_EQ(request.modulePrices.size(), 4u);
  // Prices are matched by index with the ids above. Customers has a general price of 30 but no
  // typed one, and the 30 is not copied into the request.
  EXPECT_EQ(request.modulePrices[0], std::nullopt) << "priced, empty: no agreed price";
  EXPECT_EQ(request.modulePrices[1], kit::Decimal(0)) << "free, empty: 0";
  EXPECT_EQ(request.modulePrices[2], std::nullopt);
  // The typed "12,50" replaces the general price of 15 for rentals.
  EXPECT_EQ(request.modulePrices[3], kit::Decimal::parse("12.5"));
  EXPECT_EQ(request.finalPrice, kit::Decimal::parse("1490"));
  EXPECT_EQ(request.currency, std::optional<std::string>("EUR"));
  EXPECT_EQ(request.durationMonths, std::optional<std::int64_t>(24));
  EXPECT_EQ(request.expectedPlanRevision, std::optional<std::int64_t>(7));
  EXPECT_EQ(request.expectedProgramRevision, std::optional<std::int64_t>(4));
  // The note was typed with spaces around it and is sent trimmed.
  EXPECT_EQ(request.ownerNote, std::optional<std::string>("Witamy"));
  EXPECT_EQ(request.applicationId, RecruitmentApplicationId::require("app-1"));
  EXPECT_FALSE(request.organizationId.has_value());
}

// The form is filled with values that contradict the beta terms, so a field read from it by
// mistake would show up as 999 or EUR.
TEST(ProgramOffer, TheBetaProgrammeSendsItsFixedTerms) {
  ProgramOfferState offer = opened({program("beta")}, OrganizationId::require("o-1"));
  offer.form.finalPrice = "999";
  offer.form.currency = "EUR";
  offer.form.maxUsers = "";
  offer.form.maxCustomers = "5";
  const CommercialProgramOfferRequest request = offerRequest(offer, nullptr);
  EXPECT_EQ(request.finalPrice, kit::Decimal(0));
  EXPECT_EQ(request.currency, std::optional<std::string>("PLN"));
  EXPECT_EQ(request.billingPeriod, std::optional<std::string>("program"));
  EXPECT_EQ(request.durationMonths, std::optional<std::int64_t>(36));
  // Limits are not among the fixed terms: the empty field is sent as no limit value and the typed
  // 5 goes through.
  EXPECT_EQ(request.maxUsers, std::nullopt);
  EXPECT_EQ(request.maxCustomers, std::optional<std::int64_t>(5));
  EXPECT_EQ(request.programKey, "beta");
  EXPECT_EQ(request.organizationId, OrganizationId::require("o-1"));
}

}  // namespace
}  // namespace talvaris::platform_admin
