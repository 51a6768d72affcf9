// Test values of the module catalogue: a context of profile p1 and a catalogue snapshot whose modules
// cover every availability the offer shows.
//
//   TalvarisCatalogSnapshot snapshot =
//       talvaris::module_catalog::testing::demoCatalogSnapshot(OrganizationId::require("org-1"));
#pragma once

#include <string>
#include <vector>

#include "src/commerce/talvaris_catalog_rules.h"
#include "src/platform/membership_role.h"
#include "src/platform/platform_context.h"
#include "src/platform/texts/module_display_names.h"

namespace talvaris::module_catalog::testing {

// Acting in `organization` with `role`; also an owner of the other of org-1 and org-2.
inline PlatformContext catalogContext(const std::string& organization, const std::string& role) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  const OrganizationId org = OrganizationId::require(organization);
  return PlatformContext(identity,
                         {{org, membershipRoleFromWire(role).value(), true, std::nullopt},
                          {OrganizationId::require(organization == "org-1" ? "org-2" : "org-1"),
                           MembershipRole::owner, true, std::nullopt}},
                         org);
}

// Customers active, devices free (with a catalogue price), service requests included, projects on quote (with
// catalogue prices), calendar enabled without a dependency, costs waiting for dependencies, rentals by
// subscription.
inline TalvarisCatalogSnapshot demoCatalogSnapshot(OrganizationId organizationId) {
  using Status = ModuleCatalogTechnicalStatus;
  struct Offered {
    const char* key;
    Status status;
    bool free;
    const char* model;
  };
  const Offered offered[] = {
      {"customers", Status::enabled, false, "included"},
      {"devices", Status::notEnabledReady, true, "included"},
      {"service_requests", Status::notEnabledReady, false, "included"},
      {"projects", Status::notEnabledReady, false, "custom_quote"},
      {"calendar", Status::enabledMissingDependencies, false, "subscription"},
      {"costs", Status::notEnabledMissingDependencies, false, "one_time"},
      {"rentals", Status::notEnabledReady, false, "subscription"},
  };
  ModuleCatalogSnapshot catalog{.organizationId = std::move(organizationId), .modules = {}, .presets = {}};
  std::vector<TalvarisModuleCatalogItem> items;
  for (const Offered& o : offered) {
    ModuleCatalogEntry entry{ModuleKey(o.key), displayNameKeyForModuleKey(o.key), o.status};
    catalog.modules.push_back(entry);
    CommercialModuleDefinition d{.id = CatalogModuleId::require(std::string("id-") + o.key)};
    d.moduleKey = o.key;
    d.name = o.key;
    d.lifecycleStatus = "active";
    d.visibility = "public";
    d.isFree = o.free;
    d.commercialModel = o.model;
    if (std::string(o.key) == "devices") d.generalPrice = kit::Decimal::parse("49");
    if (std::string(o.key) == "projects") {
      d.generalPrice = kit::Decimal::parse("1200.5");
      d.implementationCost = kit::Decimal::parse("300");
      d.currency = "PLN";
      d.billingPeriod = "monthly";
    }
    items.push_back({entry, d});
  }
  return TalvarisCatalogSnapshot(catalog, std::move(items));
}

}  // namespace talvaris::module_catalog::testing
