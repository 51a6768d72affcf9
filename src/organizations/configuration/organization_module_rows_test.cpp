// The module rows of a resolution, the impact of one switch and the rows' reason and status texts.
#include <gtest/gtest.h>

#include "src/organizations/configuration/organization_configuration_test_support.h"
#include "src/organizations/configuration/organization_module_change_impact.h"
#include "src/organizations/configuration/organization_module_labels.h"

namespace talvaris {
namespace {

using Reason = OrganizationModuleAvailabilityReason;
using testing::moduleJson;

// Sends the entries through the whole chain: reply JSON, parsed read, resolver, then projection
// with preference changes allowed. The rows are returned by value and so outlive the fixture. An
// empty list would bring in the fixture's default modules instead of none.
OrganizationModuleConfigurationSnapshot rowsOf(std::vector<kit::Json> modules,
                                               std::optional<std::string> updating = std::nullopt) {
  testing::ConfigurationFixture f(false, std::move(modules));
  const OrganizationModuleEffectiveResolver resolver(f.registry);
  const auto resolution = resolver.resolve({}, f.read->resolutionSnapshot());
  return OrganizationModuleConfigurationProjection(f.registry)
      .project({.canChangePreferences = true, .updatingModuleKey = updating}, resolution);
}

TEST(OrganizationModuleConfigurationProjection, RowsFollowTheRegistryAndLockWhileUpdating) {
  const auto rows =
      rowsOf({moduleJson("customers", true), moduleJson("devices", true), moduleJson("rentals", true)});
  // reports is not in the reply but still gets a row, because rows come from the registry.
  ASSERT_EQ(rows.items.size(), 4u);
  // reports declares only devices; customers comes from the closure.
  EXPECT_EQ(rows["reports"]->allDependencies,
            OrderedKeySet<ModuleKey>({ModuleKey("devices"), ModuleKey("customers")}));
  EXPECT_TRUE(rows["devices"]->canToggle);
  EXPECT_FALSE(rows["customers"]->canToggle) << "not writable and not configuration-entitled";
  // Only devices is being updated, yet all four rows must lock, including the two that the reply
  // does not mention.
  const auto locked = rowsOf({moduleJson("customers", true), moduleJson("devices", true)}, "devices");
  for (const auto& item : locked.items) EXPECT_FALSE(item.canToggle) << item.moduleKey.value();
}

TEST(OrganizationModuleChangeImpactCalculator, CountsEffectiveDependentsOnly) {
  // devices needs customers and can work with rentals; reports needs devices.
  const auto rows = rowsOf({moduleJson("customers", true), moduleJson("devices", true),
                            moduleJson("reports", true), moduleJson("rentals", true)});
  // devices needs customers directly and reports needs it through devices, so both are named.
  auto impact = OrganizationModuleChangeImpactCalculator::evaluate(false, ModuleKey("customers"), rows);
  EXPECT_TRUE(impact.allowed);
  EXPECT_EQ(impact.mandatoryDependents,
            OrderedKeySet<ModuleKey>({ModuleKey("devices"), ModuleKey("reports")}));
  // Optional integrations are not passed on: devices lists rentals, but reports, which needs
  // devices, is not counted.
  impact = OrganizationModuleChangeImpactCalculator::evaluate(false, ModuleKey("rentals"), rows);
  EXPECT_FALSE(impact.hasMandatoryImpact());
  EXPECT_EQ(impact.optionalDependents, OrderedKeySet<ModuleKey>({ModuleKey("devices")}));

  // The fourth argument turns the preference of devices off. That leaves reports without its
  // dependency, so neither row is effective and customers has no dependents left to report.
  const auto offDevices = rowsOf({moduleJson("customers", true), moduleJson("devices", true, true, true),
                                  moduleJson("reports", true), moduleJson("rentals", true)});
  impact = OrganizationModuleChangeImpactCalculator::evaluate(false, ModuleKey("customers"), offDevices);
  EXPECT_FALSE(impact.hasMandatoryImpact()) << "rows that are not effective never count";

  // customers is neither entitled nor configured here, so devices may not be turned on and the
  // impact names what it lacks.
  const auto noCustomers = rowsOf({moduleJson("customers", false, false), moduleJson("devices", true)});
  impact = OrganizationModuleChangeImpactCalculator::evaluate(true, ModuleKey("devices"), noCustomers);
  EXPECT_FALSE(impact.allowed);
  EXPECT_EQ(impact.missingDependencies, OrderedKeySet<ModuleKey>({ModuleKey("customers")}));
  // A key the registry does not know has no row, which leaves the impact at its default of not
  // allowed.
  EXPECT_FALSE(OrganizationModuleChangeImpactCalculator::evaluate(true, ModuleKey("ghosts"), rows).allowed);
}

// Rows are built by hand because no module of the test registry lists the same key both as a
// dependency and as an optional integration.
TEST(OrganizationModuleChangeImpactCalculator, AMandatoryAndOptionalDependentCountsAsMandatory) {
  OrganizationModuleConfigurationSnapshot rows{.organizationId = OrganizationId::require("org-1")};
  OrganizationModuleConfigurationItem a{.moduleKey = ModuleKey("a")};
  // b must be effective, or it would be skipped before its sets are looked at. a can stay
  // ineffective, since turning off does not check the switched row's own state.
  OrganizationModuleConfigurationItem b{.moduleKey = ModuleKey("b"), .effective = true};
  b.allDependencies = OrderedKeySet<ModuleKey>({ModuleKey("a")});
  b.optionalIntegrations = OrderedKeySet<ModuleKey>({ModuleKey("a")});
  rows.items = {a, b};
  const auto impact = OrganizationModuleChangeImpactCalculator::evaluate(false, ModuleKey("a"), rows);
  EXPECT_EQ(impact.mandatoryDependents.size(), 1u);
  EXPECT_TRUE(impact.optionalDependents.empty());
}

TEST(OrganizationModuleLabels, ReasonAndStatusPerLanguage) {
  // Sets only the fields the reason text reads besides missingDependencies; effective stays false
  // unless a test sets it.
  auto row = [](Reason reason, bool recorded = false, bool internal = false) {
    OrganizationModuleConfigurationItem item{.moduleKey = ModuleKey("devices")};
    item.availabilityReason = reason;
    item.preferenceRecorded = recorded;
    item.internallyEnabled = internal;
    return item;
  };
  // a_key gets the name that sorts last, so the expected "Klienci, Zlecenia" holds only if the
  // label sorts by name and not by key.
  const auto nameOf = [](const ModuleKey& key) {
    return key.value() == "a_key" ? std::string("Zlecenia") : std::string("Klienci");
  };
  auto missing = row(Reason::missingMandatoryDependency);
  missing.missingDependencies = OrderedKeySet<ModuleKey>({ModuleKey("a_key"), ModuleKey("b_key")});
  using Kind = OrganizationModuleAssignmentKind;
  struct Case {
    const char* language;
    OrganizationModuleConfigurationItem row;
    Kind kind;
    std::string text;
  };
  // The first row is both recorded and internally enabled, which shows that the internal text wins
  // over the recorded one. "fr" stands for any language without a column of its own and must give
  // German. commercialBlock shares its text with the internal set, even under a commercial
  // assignment.
  const std::vector<Case> cases = {
      {"en", row(Reason::available, true, true), Kind::internal,
       "In the set without paid access. You can turn this area on or off."},
      {"pl", row(Reason::available, true), Kind::commercial,
       "Włączony w firmie. Wyłączenie nie usuwa istniejących danych."},
      {"en", row(Reason::available), Kind::commercial,
       "On by default — no separate preference record. Turning it off does not delete existing data."},
      {"fr", row(Reason::preferenceOff), Kind::commercial,
       "In der Firma ausgeschaltet. Daten und historische Verknüpfungen bleiben."},
      {"pl", row(Reason::commercialBlock), Kind::commercial,
       "W zestawie bez płatnego dostępu. Możesz włączyć lub wyłączyć ten obszar."},
      {"pl", missing, Kind::commercial, "Brak obowiązkowej zależności: Klienci, Zlecenia."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(organizationModuleReasonLabel(c.language, c.row, c.kind, nameOf), c.text);
  // The status text ignores the reason, so effective has to be set explicitly here; the second
  // check leaves it false.
  auto effective = row(Reason::available);
  effective.effective = true;
  EXPECT_EQ(organizationModuleStatusLabel("de", effective), "In dieser Organisation verfügbar");
  EXPECT_EQ(organizationModuleStatusLabel("en", row(Reason::preferenceOff)),
            "Not available in this organization");
}

}  // namespace
}  // namespace talvaris
