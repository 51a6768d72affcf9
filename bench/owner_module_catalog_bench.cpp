// The operator's module catalogue: 1,000 commercial definitions, 1,000 mirror rows and 5,000 distribution
// targets parsed from their replies (the bare JSON parse and the row readers), against the projection of
// those values over a product-sized registry and 200 organizations. The projection may cost at most
// twice the parse: compare ParseRows with Project in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/json/document.h"
#include "src/commerce/commercial_configuration_rows.h"
#include "src/commerce/platform_owner_module_catalog_projection.h"
#include "src/organizations/service_company.h"
#include "src/platform/module_preset_registry.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_module.h"

namespace {

using kit::Json;

// Compares the cost of reading a module catalogue with the cost of projecting it. replies() makes
// three JSON texts whose rows refer to each other through shared keys and ids, and parse() turns
// them into typed values. ParseRows times parse() on those texts; Project runs it once outside the
// clock and times only the projection over the values, a registry and a list of organizations. The
// size constants feed both the texts and the registry side, so the ids on the two sides match only
// while both use them.
constexpr int kDefinitions = 1000;
constexpr int kMirror = 1000;
constexpr int kTargets = 5000;
constexpr int kOrganizations = 200;
// These keys name the first 19 definitions and also every module in Project's registry, so exactly
// those definitions have a registered module behind them.
const char* const kProductKeys[] = {"customers",
                                    "locations",
                                    "devices",
                                    "service_history",
                                    "maintenance",
                                    "service_requests",
                                    "machine_service_work_orders",
                                    "inventory",
                                    "calendar",
                                    "technicians",
                                    "projects",
                                    "costs",
                                    "finance",
                                    "customer_cases",
                                    "resources",
                                    "rentals",
                                    "reports",
                                    "device_analytics",
                                    "customer_portal"};

// Gives each index its own key: 0 is customers, 18 is customer_portal, and from 19 on it is
// draft_module_19 and so forth. Definitions and mirror rows both take their keys from here, which
// is what lets them be matched.
std::string keyOf(int i) {
  return i < static_cast<int>(std::size(kProductKeys)) ? kProductKeys[i]
                                                       : "draft_module_" + std::to_string(i);
}

// Kept as compact text rather than as trees, so that ParseRows pays for the JSON parse as well as
// for the row readers.
struct Replies {
  std::string definitions, mirror, targets;
};

Replies replies() {
  kit::JsonArrayBuilder definitions, mirror, targets;
  for (int i = 0; i < kDefinitions; ++i) {
    // The remainders mix the cases: row 0 is free, custom, planned and limited to selected
    // organizations, while row 1 is paid, standard, active and public. display_order repeats every
    // 40 rows, so 25 definitions share each value and the order alone can't tell them apart.
    definitions.push(Json{{"id", "def-" + std::to_string(i)},
                          {"module_key", keyOf(i)},
                          {"name", "Moduł " + std::to_string(i)},
                          {"description", "Opis modułu katalogu numer " + std::to_string(i)},
                          {"category", "standard"},
                          {"general_price", 99.5 + i},
                          {"currency", "PLN"},
                          {"billing_period", "monthly"},
                          {"is_free", i % 7 == 0},
                          {"display_order", i % 40},
                          {"module_type", i % 11 == 0 ? "custom" : "standard"},
                          {"lifecycle_status", i % 3 == 0 ? "planned" : "active"},
                          {"visibility", i % 2 == 0 ? "selected_organizations" : "public"},
                          {"commercial_model", "subscription"},
                          {"reuse_policy", "multi_organization"},
                          {"origin_service_company_id", nullptr},
                          {"archived_at", nullptr}});
  }
  for (int i = 0; i < kMirror; ++i) {
    // With as many mirror rows as definitions, every definition key has one mirror row. Every 50th
    // row is retired, 20 in all, starting with customers at row 0.
    mirror.push(Json{{"technical_key", keyOf(i)},
                     {"item_kind", "module"},
                     {"technical_module_type", "standard"},
                     {"contract_version", "1"},
                     {"retired_at", i % 50 == 0 ? Json("2026-01-01T00:00:00Z") : Json(nullptr)}});
  }
  for (int i = 0; i < kTargets; ++i) {
    // 7 and 1,000 share no factor, so the targets reach every definition, five times each. The
    // organization repeats every 200 rows, so row 1 and row 1001 both pair def-7 with org-1: the
    // 5,000 rows hold 1,000 different pairs.
    targets.push(Json{{"module_id", "def-" + std::to_string((i * 7) % kDefinitions)},
                      {"service_company_id", "org-" + std::to_string(i % kOrganizations)},
                      {"created_by_profile_id", nullptr},
                      {"created_at", "2026-01-01T10:00:00Z"}});
  }
  return {kit::json::compact(definitions.build()), kit::json::compact(mirror.build()),
          kit::json::compact(targets.build())};
}

struct Values {
  std::vector<talvaris::CommercialModuleDefinition> definitions;
  std::vector<talvaris::PlatformTechnicalCatalogRegistryEntry> mirror;
  std::vector<talvaris::PlatformModuleDistributionTarget> targets;
};

// Parses all three texts before reading any row. The trees are locals and are freed on return, so
// ParseRows times that too, along with freeing the values.
Values parse(const Replies& r) {
  Values v;
  const Json definitions = kit::json::parseStrict(r.definitions, "definitions");
  const Json mirror = kit::json::parseStrict(r.mirror, "mirror");
  const Json targets = kit::json::parseStrict(r.targets, "targets");
  v.definitions.reserve(definitions.size());
  for (const Json& row : definitions.elements())
    v.definitions.push_back(talvaris::commercialModuleDefinitionFromRow(row, "d"));
  for (const Json& row : mirror.elements())
    v.mirror.push_back(talvaris::platformTechnicalCatalogRegistryEntryFromJson(row, "m"));
  for (const Json& row : targets.elements())
    v.targets.push_back(talvaris::platformModuleDistributionTargetFromJson(row, "t"));
  return v;
}

void ParseRows(benchmark::State& state) {
  const Replies r = replies();
  for (auto _ : state) {
    Values v = parse(r);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(ParseRows)->Unit(benchmark::kMillisecond);

void Project(benchmark::State& state) {
  const Values v = parse(replies());
  std::vector<std::shared_ptr<const talvaris::TalvarisModule>> modules;
  for (const char* key : kProductKeys) {
    // Every module has the same name; only the key tells them apart.
    modules.push_back(
        std::make_shared<const talvaris::TalvarisModuleDefinition>("moduleName", talvaris::ModuleKey(key)));
  }
  // One registry serves both sides: the preset registry shares ownership of it and the projection
  // gets a reference. The preset list is empty, so presets add no entries of their own to the
  // work.
  auto registry = std::make_shared<const talvaris::ModuleRegistry>(modules);
  const talvaris::ModulePresetRegistry presets(registry, {});
  std::vector<talvaris::ServiceCompany> organizations;
  for (int i = 0; i < kOrganizations; ++i) {
    organizations.push_back(
        talvaris::ServiceCompany{.id = talvaris::OrganizationId::require("org-" + std::to_string(i)),
                                 .name = "Organizacja " + std::to_string(i)});
  }
  for (auto _ : state) {
    talvaris::PlatformOwnerModuleCatalogSnapshot snapshot =
        talvaris::PlatformOwnerModuleCatalogProjection{}.project(organizations, v.definitions, *registry,
                                                                 presets, v.targets, v.mirror);
    // Expects one item per definition. The registry and mirror keys are all definition keys too,
    // so they bring in no key of their own; changing kMirror or kProductKeys can break that.
    if (snapshot.items().size() != kDefinitions) state.SkipWithError("unexpected item count");
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(Project)->Unit(benchmark::kMillisecond);

}  // namespace
