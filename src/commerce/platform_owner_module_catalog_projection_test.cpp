// The operator catalogue's join: which source wins, the mirror and type flags, groups, names, working
// offers, an order independent of the inputs', the filter, the labels and the mirror row parser.
#include "src/commerce/platform_owner_module_catalog_projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "kit/core/errors.h"
#include "src/organizations/service_company.h"
#include "src/platform/module_preset_registry.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::owner_catalog_test {
namespace {

using kit::Json;
using Group = PlatformOwnerCatalogGroup;

// Holds both registries by shared pointer because the projection takes them by reference, so
// whoever calls project must keep this value alive until that call returns.
struct Registries {
  std::shared_ptr<const ModuleRegistry> modules;
  std::shared_ptr<const ModulePresetRegistry> presets;
};

// Modules customers, devices, calendar; the preset service_cmms of customers and devices.
Registries registries() {
  std::vector<std::shared_ptr<const TalvarisModule>> list;
  // The three modules share one placeholder name and are built without a module type. The tests
  // expect "standard" as their technical type, and the display names they check come from the
  // definitions or the fallback names, not from here.
  for (const char* key : {"customers", "devices", "calendar"}) {
    list.push_back(std::make_shared<const TalvarisModuleDefinition>("moduleName", ModuleKey(key)));
  }
  auto modules = std::make_shared<const ModuleRegistry>(list);
  // The preset registry is built on the module registry, so the modules have to exist first. The
  // preset names two of the three keys and leaves calendar out.
  auto presets = std::make_shared<const ModulePresetRegistry>(
      modules,
      std::vector<ModulePreset>{{ModulePresetKey("service_cmms"), "presetName",
                                 OrderedKeySet<ModuleKey>({ModuleKey("customers"), ModuleKey("devices")})}});
  return {modules, presets};
}

// The id is derived from the key, so "devices" becomes "def-devices" and two definitions of one
// key share an id unless a test overwrites it. The module type and the archive time keep their
// defaults, which the tests rely on as "standard" and not archived.
CommercialModuleDefinition definition(const std::string& key, const std::string& lifecycle = "active",
                                      std::int64_t order = 0) {
  CommercialModuleDefinition d{.id = CatalogModuleId::require("def-" + key)};
  d.moduleKey = key;
  d.name = "Oferta " + key;
  d.lifecycleStatus = lifecycle;
  d.visibility = "public";
  d.displayOrder = order;
  return d;
}

// The defaults describe an entry that agrees with the standard modules from registries(), so a
// test spells out just the part that should disagree. A retired entry gets a fixed time, and any
// other entry gets none.
PlatformTechnicalCatalogRegistryEntry mirrored(const std::string& key, const std::string& kind = "module",
                                               const std::string& type = "standard", bool retired = false) {
  return {key, kind, type, retired ? kit::tryParseIso8601("2026-02-01T00:00:00Z") : std::nullopt};
}

ServiceCompany organization(const std::string& id, const std::string& name) {
  ServiceCompany company{.id = OrganizationId::require(id)};
  company.name = name;
  return company;
}

// The first argument is the id of a commercial definition, such as "def-devices", not the module
// key "devices".
PlatformModuleDistributionTarget target(std::string_view module, std::string_view organization) {
  return {CatalogModuleId::require(module), OrganizationId::require(organization)};
}

// The tests fill this with designated initialisers, which C++ requires in declaration order, so
// reordering the fields breaks every test that names them.
struct Inputs {
  std::vector<ServiceCompany> organizations;
  std::vector<CommercialModuleDefinition> definitions;
  std::vector<PlatformModuleDistributionTarget> targets;
  std::vector<PlatformTechnicalCatalogRegistryEntry> mirror;
};

// Builds fresh registries for each call and keeps them in a local until the projection returns.
// The snapshot holds its items by value, so it may outlive them.
PlatformOwnerModuleCatalogSnapshot project(const Inputs& in) {
  const Registries r = registries();
  return PlatformOwnerModuleCatalogProjection{}.project(in.organizations, in.definitions, *r.modules,
                                                        *r.presets, in.targets, in.mirror);
}

// Returns a reference into the snapshot, so callers keep the snapshot in a named local while they
// use the item. An absent key throws, which fails the test there instead of comparing against a
// made-up item. With duplicates the first match is returned, so uniqueness needs its own check.
const PlatformOwnerModuleCatalogItem& itemOf(const PlatformOwnerModuleCatalogSnapshot& s,
                                             const std::string& key) {
  for (const PlatformOwnerModuleCatalogItem& item : s.items()) {
    if (item.key == key) return item;
  }
  throw std::out_of_range(key);
}

TEST(PlatformOwnerCatalogProjection, FlagsAndGroupsPerKey) {
  // Calendar is a standard module in code but is sold as an integration. That leaves it
  // technically ready, yet the commercial type mismatch alone keeps it from being a working offer.
  CommercialModuleDefinition integration = definition("calendar");
  integration.moduleType = "integration";
  // A name of blanks counts as no name, so the item is expected to show "Szkic Zla_Nazwa". The
  // beta lifecycle would otherwise make it an offer, which shows that the lack of an
  // implementation is what makes it a draft.
  CommercialModuleDefinition blankName = definition("Zla_Nazwa", "beta");
  blankName.name = "   ";
  CommercialModuleDefinition custom = definition("custom_reports");
  custom.moduleType = "custom";
  // The keys come from three sources: three modules and one preset in code, two keys known from
  // definitions alone, and one known from the mirror alone, which makes seven items. Neither
  // custom_reports nor Zla_Nazwa has a mirror entry, and still neither is expected to be flagged
  // as missing, because there is no code for the mirror to reflect.
  const Inputs in{
      .organizations = {},
      .definitions = {definition("devices"), integration, blankName, custom,
                      definition("service_cmms", "internal")},
      .targets = {},
      .mirror = {mirrored("customers", "preset", "core"), mirrored("devices"), mirrored("calendar"),
                 mirrored("service_cmms", "preset"), mirrored("mirror_only", "module", "core")}};
  const PlatformOwnerModuleCatalogSnapshot snapshot = project(in);
  // The rows below fill these fields by position, and the thirteen flags are plain booleans, so a
  // swapped pair still compiles. Take service_cmms: preset, implemented, definition, draft and
  // ready are true and the rest false. It is a draft through its internal lifecycle, yet its group
  // stays technicalPresets.
  struct Case {
    const char* key;
    Group group;
    bool module, preset, implemented, definition, draft, ready, missing, retired, kindMismatch, typeMismatch,
        commercialMismatch, codeOnly, working;
    const char* moduleType;
    const char* displayName;
  };
  const Case cases[] = {
      // A preset kind for a module: a kind mismatch, and no type mismatch though the type differs too.
      {"customers", Group::technicalWithoutCommercial, true, false, true, false, false, false, false, false,
       true, false, false, true, false, "standard", "Klienci"},
      {"devices", Group::readyGeneralModules, true, false, true, true, false, true, false, false, false,
       false, false, false, true, "standard", "Oferta devices"},
      {"calendar", Group::readyGeneralModules, true, false, true, true, false, true, false, false, false,
       false, true, false, false, "integration", "Oferta calendar"},
      // Not a valid key: not implemented, no error, a draft whatever its lifecycle.
      {"Zla_Nazwa", Group::draftsWithoutImplementation, false, false, false, true, true, false, false, false,
       false, false, false, false, false, "standard", "Szkic Zla_Nazwa"},
      {"custom_reports", Group::draftsWithoutImplementation, false, false, false, true, true, false, false,
       false, false, false, false, false, false, "custom", "Oferta custom_reports"},
      {"service_cmms", Group::technicalPresets, false, true, true, true, true, true, false, false, false,
       false, false, false, false, "standard", "Oferta service_cmms"},
      // Only in the mirror: no flag at all, the fallback name.
      {"mirror_only", Group::draftsWithoutImplementation, false, false, false, false, false, false, false,
       false, false, false, false, false, false, "standard", "Szkic mirror_only"},
  };
  // The loop looks up expected keys and would not notice a surplus item, so the total is compared
  // first.
  EXPECT_EQ(snapshot.items().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const PlatformOwnerModuleCatalogItem& item = itemOf(snapshot, c.key);
    EXPECT_EQ(item.group, c.group);
    EXPECT_EQ(item.isModule, c.module);
    EXPECT_EQ(item.isPreset, c.preset);
    EXPECT_EQ(item.isImplemented, c.implemented);
    EXPECT_EQ(item.hasCommercialDefinition, c.definition);
    EXPECT_EQ(item.isDraft, c.draft);
    EXPECT_EQ(item.isTechnicallyReady, c.ready);
    // Checked against the same column as readiness, since the two flags are expected to agree in
    // each of these cases.
    EXPECT_EQ(item.isCompliant, c.ready);
    EXPECT_EQ(item.mirrorMissing, c.missing);
    EXPECT_EQ(item.mirrorRetired, c.retired);
    EXPECT_EQ(item.mirrorKindMismatch, c.kindMismatch);
    EXPECT_EQ(item.mirrorTypeMismatch, c.typeMismatch);
    EXPECT_EQ(item.commercialTypeMismatch, c.commercialMismatch);
    EXPECT_EQ(item.codeWithoutDefinition, c.codeOnly);
    EXPECT_EQ(item.isWorkingOffer(), c.working);
    EXPECT_EQ(item.moduleType, c.moduleType);
    EXPECT_EQ(item.displayName, c.displayName);
    // The technical type comes from code and not from the mirror or the definition: calendar stays
    // "standard" although it is sold as an integration, and mirror_only has none although its
    // mirror entry says "core".
    EXPECT_EQ(item.technicalModuleType,
              c.implemented ? std::optional<std::string>("standard") : std::nullopt);
  }
}

// The definition is active and the module exists in code in each case, so the mirror entries are
// the one thing that varies. Any single disagreement with them is enough to take readiness away.
TEST(PlatformOwnerCatalogProjection, TheMirrorDecidesReadiness) {
  struct Case {
    const char* name;
    std::vector<PlatformTechnicalCatalogRegistryEntry> mirror;
    bool missing, retired, kindMismatch, typeMismatch, ready;
  };
  const Case cases[] = {
      {"no entry", {}, true, false, false, false, false},
      {"a matching entry", {mirrored("devices")}, false, false, false, false, true},
      {"retired", {mirrored("devices", "module", "standard", true)}, false, true, false, false, false},
      {"another type", {mirrored("devices", "module", "core")}, false, false, false, true, false},
      {"the last entry wins",
       {mirrored("devices", "preset"), mirrored("devices")},
       false,
       false,
       false,
       false,
       true},
      {"the last entry wins, a mismatch",
       {mirrored("devices"), mirrored("devices", "preset")},
       false,
       false,
       true,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlatformOwnerModuleCatalogSnapshot snapshot = project(
        {.organizations = {}, .definitions = {definition("devices")}, .targets = {}, .mirror = c.mirror});
    const PlatformOwnerModuleCatalogItem& item = itemOf(snapshot, "devices");
    EXPECT_EQ(item.mirrorMissing, c.missing);
    EXPECT_EQ(item.mirrorRetired, c.retired);
    EXPECT_EQ(item.mirrorKindMismatch, c.kindMismatch);
    EXPECT_EQ(item.mirrorTypeMismatch, c.typeMismatch);
    EXPECT_EQ(item.isTechnicallyReady, c.ready);
    // With an active definition of the matching type, nothing but readiness is left to decide, so
    // a working offer must follow it exactly.
    EXPECT_EQ(item.isWorkingOffer(), c.ready);
  }
}

TEST(PlatformOwnerCatalogProjection, WorkingOffersNeedAnOfferLifecycleWithoutArchival) {
  struct Case {
    const char* lifecycle;
    bool archived;
    bool working;
    bool draft;
  };
  // Draft is not the opposite of working. An archived beta and the archived lifecycle are neither,
  // while planned and internal are drafts even though the module is implemented and mirrored.
  const Case cases[] = {{"active", false, true, false},   {"beta", false, true, false},
                        {"beta", true, false, false},     {"planned", false, false, true},
                        {"internal", false, false, true}, {"archived", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lifecycle) + (c.archived ? " archived" : ""));
    CommercialModuleDefinition d = definition("devices", c.lifecycle);
    // The archive time is separate from the lifecycle text, so a definition can still say "beta"
    // and be out of offer.
    if (c.archived) d.archivedAt = kit::tryParseIso8601("2026-03-01T00:00:00Z");
    const PlatformOwnerModuleCatalogSnapshot snapshot =
        project({.organizations = {}, .definitions = {d}, .targets = {}, .mirror = {mirrored("devices")}});
    const PlatformOwnerModuleCatalogItem& item = itemOf(snapshot, "devices");
    EXPECT_EQ(item.isWorkingOffer(), c.working);
    EXPECT_EQ(item.isDraft, c.draft);
    // The group follows the draft flag, not the offer: an archived definition stays among the
    // ready modules, and a planned one moves to the drafts despite its code.
    EXPECT_EQ(item.group, c.draft ? Group::draftsWithoutImplementation : Group::readyGeneralModules);
  }
}

TEST(PlatformOwnerCatalogProjection, FirstDefinitionWinsAndTargetsAreNamed) {
  CommercialModuleDefinition first = definition("devices");
  first.visibility = "selected_organizations";
  first.originServiceCompanyId = OrganizationId::require("o-1");
  // The second definition differs in lifecycle, order, id and name, so any value leaking from it
  // would show. An order of -5 in place of 0, for instance, would reveal that it had won.
  CommercialModuleDefinition second = definition("devices", "planned", -5);
  second.id = CatalogModuleId::require("def-devices-2");
  second.name = "Druga";
  // Organization o-2 is listed twice and the later name is expected. Target o-9 matches no
  // organization, so its id stands in for the name. The target of def-devices-2 belongs to the
  // losing definition and must not reach the item.
  const Inputs in{
      .organizations = {organization("o-1", "Serwis A"), organization("o-2", "Stara nazwa"),
                        organization("o-2", "Chłodnictwo B")},
      .definitions = {first, second},
      .targets = {target("def-devices", "o-2"), target("def-devices-2", "o-1"), target("def-devices", "o-9")},
      .mirror = {mirrored("devices")}};
  const PlatformOwnerModuleCatalogSnapshot snapshot = project(in);
  const PlatformOwnerModuleCatalogItem& item = itemOf(snapshot, "devices");
  EXPECT_EQ(item.displayName, "Oferta devices");
  EXPECT_EQ(item.displayOrder, 0);
  EXPECT_EQ(item.targetOrganizationIds,
            (std::vector<OrganizationId>{OrganizationId::require("o-2"), OrganizationId::require("o-9")}));
  EXPECT_EQ(item.targetOrganizationNames, (std::vector<std::string>{"Chłodnictwo B", "o-9"}));
  EXPECT_EQ(item.originOrganizationName, "Serwis A");
  // itemOf stops at the first match, so a second devices item would go unnoticed without this
  // count.
  EXPECT_EQ(std::count_if(snapshot.items().begin(), snapshot.items().end(),
                          [](const auto& i) { return i.key == "devices"; }),
            1);
  // The two targets of def-devices are not adjacent in the input, yet they land in one group,
  // placed first because that id appears first.
  const auto groups = groupPlatformModuleDistributionTargets(in.targets);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].first.value(), "def-devices");
  EXPECT_EQ(groups[0].second.size(), 2u);
  EXPECT_EQ(groups[1].first.value(), "def-devices-2");
}

TEST(PlatformOwnerCatalogProjection, TheOrderDoesNotDependOnTheInputs) {
  Inputs in{.organizations = {},
            .definitions = {definition("zeta", "active", 1), definition("alpha", "active", 1),
                            definition("devices", "active", 2), definition("beta_mod", "active", -1)},
            .targets = {},
            .mirror = {mirrored("calendar"), mirrored("devices"), mirrored("gamma")}};
  auto keysOf = [](const PlatformOwnerModuleCatalogSnapshot& snapshot) {
    std::vector<std::string> keys;
    for (const PlatformOwnerModuleCatalogItem& item : snapshot.items()) keys.push_back(item.key);
    return keys;
  };
  const std::vector<std::string> expected = keysOf(project(in));
  // Orders run -1, 0, 1, 2. Keys without a definition count as 0, so calendar, customers, gamma
  // and service_cmms sit between beta_mod and alpha. Within order 1 the key decides, which puts
  // alpha before zeta although zeta was given first.
  EXPECT_EQ(expected, (std::vector<std::string>{"beta_mod", "calendar", "customers", "gamma", "service_cmms",
                                                "alpha", "zeta", "devices"}));
  // A fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937 random(7);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // No key occurs twice in either list. With duplicates, shuffling would change which entry
    // wins, and the result could then rightly differ.
    std::shuffle(in.definitions.begin(), in.definitions.end(), random);
    std::shuffle(in.mirror.begin(), in.mirror.end(), random);
    EXPECT_EQ(keysOf(project(in)), expected);
  }
}

TEST(PlatformOwnerCatalogProjection, TheFilter) {
  CommercialModuleDefinition integration = definition("calendar", "beta");
  integration.moduleType = "integration";
  integration.visibility = "selected_organizations";
  CommercialModuleDefinition custom = definition("custom_reports", "planned");
  custom.moduleType = "custom";
  custom.visibility = "origin_only";
  const PlatformOwnerModuleCatalogSnapshot snapshot =
      project({.organizations = {},
               .definitions = {definition("devices"), integration, custom},
               .targets = {},
               .mirror = {mirrored("devices"), mirrored("calendar"), mirrored("customers")}});
  using D = PlatformOwnerCatalogDistributionFilter;
  using K = PlatformOwnerCatalogKindFilter;
  // Gives a shown name to devices alone and an empty one to the rest, so a hit on "maszyny" can
  // come from nowhere but this callback: neither the key nor "Oferta devices" contains it.
  auto shown = [](const PlatformOwnerModuleCatalogItem& item) {
    return item.key == "devices" ? std::string("Maszyny i urządzenia") : std::string();
  };
  struct Case {
    const char* name;
    D distribution;
    K kind;
    std::optional<std::string> lifecycle;
    const char* search;
    std::vector<std::string> keys;
  };
  // Customers has no definition, so it passes the module filter but drops out as soon as a
  // distribution is asked for, having no visibility to compare. The preset service_cmms is not
  // counted as a module, although its type is standard too. The search ignores case and outer
  // blanks.
  const Case cases[] = {
      {"everything",
       D::all,
       K::all,
       std::nullopt,
       "",
       {"calendar", "custom_reports", "customers", "devices", "service_cmms"}},
      {"modules of the standard type", D::all, K::modules, std::nullopt, "", {"customers", "devices"}},
      {"integrations", D::all, K::integrations, std::nullopt, "", {"calendar"}},
      {"custom", D::all, K::custom, std::nullopt, "", {"custom_reports"}},
      {"drafts", D::all, K::drafts, std::nullopt, "", {"custom_reports"}},
      {"public only: no definition, no visibility", D::publicCatalog, K::all, std::nullopt, "", {"devices"}},
      {"selected", D::selectedOrganizations, K::all, std::nullopt, "", {"calendar"}},
      {"origin only", D::originOnly, K::all, std::nullopt, "", {"custom_reports"}},
      {"a lifecycle", D::all, K::all, "beta", "", {"calendar"}},
      {"an empty lifecycle is none",
       D::all,
       K::all,
       "",
       "",
       {"calendar", "custom_reports", "customers", "devices", "service_cmms"}},
      {"a fallback name in upper case with blanks",
       D::all,
       K::all,
       std::nullopt,
       "  KLIENCI ",
       {"customers"}},
      {"the shown name only", D::all, K::all, std::nullopt, "maszyny", {"devices"}},
      {"by key", D::all, K::all, std::nullopt, "SERVICE_", {"service_cmms"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> keys;
    for (const PlatformOwnerModuleCatalogItem& item :
         snapshot.filter(shown, c.distribution, c.kind, c.lifecycle, c.search))
      keys.push_back(item.key);
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(PlatformOwnerCatalogProjection, LabelsAndFallbackNames) {
  const std::pair<const char*, const char*> names[] = {
      {"customers", "Klienci"},
      {"service_requests", "Zgłoszenia serwisowe"},
      {"service_cmms", "Preset CMMS serwisowy"},
      {"device_analytics", "Analityka urządzeń"},
      {"rentals", "Szkic rentals"},
  };
  for (const auto& [key, name] : names) EXPECT_EQ(platformOwnerCatalogFallbackName(key), name) << key;
  // The lifecycle is matched exactly, so "Active" with a capital is unknown. That is a different
  // label from the one for no lifecycle at all.
  const std::pair<std::optional<std::string>, const char*> labels[] = {
      {"planned", "Planowany"},    {"internal", "Wewnętrzny"},     {"beta", "Beta"},
      {"active", "Aktywny"},       {"archived", "Zarchiwizowany"}, {std::nullopt, "Brak cyklu"},
      {"Active", "Nieznany cykl"},
  };
  for (const auto& [status, label] : labels) EXPECT_EQ(platformOwnerCatalogLifecycleLabel(status), label);
}

TEST(PlatformOwnerCatalogProjection, TheMirrorRowParserRefusesAMissingOrNonTextContractVersion) {
  // The retirement time is unreadable on purpose: it is expected to be read as not retired,
  // whereas a bad contract version refuses the whole row.
  const Json good{{"technical_key", "devices"},
                  {"item_kind", "module"},
                  {"technical_module_type", "standard"},
                  {"contract_version", "1"},
                  {"retired_at", "not a time"}};
  // Parsing this row first shows that it is otherwise acceptable, so the refusals below are due to
  // the version alone.
  EXPECT_FALSE(platformTechnicalCatalogRegistryEntryFromJson(good, "mirror[0]").retiredAt.has_value());
  // The number 1 is refused although the text "1" is accepted, so there is no conversion. A null
  // is tried here and an absent key after the loop, since a reader could treat the two
  // differently.
  for (const Json& version : {Json(1), Json(true), Json(nullptr)}) {
    SCOPED_TRACE(::testing::PrintToString(version));
    EXPECT_THROW(platformTechnicalCatalogRegistryEntryFromJson(
                     kit::JsonObjectBuilder(good).set("contract_version", version).build(), "mirror[0]"),
                 kit::FormatError);
  }
  EXPECT_THROW(platformTechnicalCatalogRegistryEntryFromJson(
                   kit::JsonObjectBuilder(good).remove("contract_version").build(), "mirror[0]"),
               kit::FormatError);
}

}  // namespace
}  // namespace talvaris::owner_catalog_test
