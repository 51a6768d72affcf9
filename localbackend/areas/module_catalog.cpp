// The module catalogue an organization browses: the commercial definitions visible to it, with the flag
// that says whether it is one of a definition's distribution targets, and demo definitions of every kind
// with server mirror entries of every finding the operator's catalogue reports.
// The catalogue's table and its targets belong to the commercial area; this area adds rows to them.
#include <string>

#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kModuleCatalog = "platform_module_catalog";
constexpr const char* kDistributionTargets = "platform_module_distribution_targets";
constexpr const char* kTechnicalRegistry = "platform_technical_catalog_registry";

bool targets(const FakeBackend& backend, const Json& definitionId, const std::string& organizationId) {
  for (const Json& target : backend.rows(kDistributionTargets).elements()) {
    if (target["module_id"] == definitionId && textOf(target, "service_company_id") == organizationId)
      return true;
  }
  return false;
}

// Definitions that are offered (beta or active, not archived) and distributed to the organization: public
// ones, its own origin-only ones and those that name it as a target. The module type is not judged here.
Json visibleFor(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireMember(backend, context, organization);
  kit::JsonArrayBuilder rows;
  for (const Json& row : backend.rows(kModuleCatalog).elements()) {
    const std::string lifecycle = textOf(row, "lifecycle_status");
    if (!row["archived_at"].isNull() || (lifecycle != "beta" && lifecycle != "active")) continue;
    const std::string visibility = textOf(row, "visibility");
    const bool matched = targets(backend, row["id"], organization);
    const bool distributed =
        visibility == "public" ||
        (visibility == "origin_only" && textOf(row, "origin_service_company_id") == organization) ||
        (visibility == "selected_organizations" && matched);
    if (!distributed) continue;
    rows.push(withColumn(row, "distribution_target_matched", Json(matched)));
  }
  return std::move(rows).build();
}

struct DemoDefinition {
  const char* id;
  const char* key;
  const char* name;
  const char* description;
  const char* moduleType;
  const char* lifecycle;
  const char* visibility;
  const char* model;
  bool free;
  Json price;
  Json origin;
  Json archivedAt;
};

void seedModuleCatalog(FakeBackend& backend) {
  const DemoDefinition definitions[] = {
      {"b3100000-0000-4000-8000-000000000001", "calendar", "Kalendarz",
       "Terminy przeglądów, zleceń i wynajmów.", "standard", "active", "public", "included", true,
       Json(nullptr), Json(nullptr), Json(nullptr)},
      {"b3100000-0000-4000-8000-000000000002", "costs", "Koszty", nullptr, "standard", "active", "public",
       "included", false, Json(nullptr), Json(nullptr), Json(nullptr)},
      {"b3100000-0000-4000-8000-000000000003", "projects", "Projekty",
       "Projekty z dokumentacją, częściami i planem prac.", "standard", "beta", "public", "custom_quote",
       false, Json(1200.5), Json(nullptr), Json(nullptr)},
      {"b3100000-0000-4000-8000-000000000004", "rentals", "Wynajem", nullptr, "standard", "active",
       "selected_organizations", "subscription", false, Json(99), Json(nullptr), Json(nullptr)},
      {"b3100000-0000-4000-8000-000000000005", "customer_cases", "Sprawy klientów", nullptr, "custom",
       "active", "origin_only", "custom_quote", false, Json(nullptr), Json(demo::kSecondOrganizationId),
       Json(nullptr)},
      {"b3100000-0000-4000-8000-000000000006", "device_analytics", "Analityka na zamówienie", nullptr,
       "custom", "active", "public", "custom_quote", false, Json(nullptr), Json(nullptr), Json(nullptr)},
      {"b3100000-0000-4000-8000-000000000007", "finance", "Finanse", nullptr, "standard", "active", "public",
       "subscription", false, Json(49), Json(nullptr), Json("2026-01-15T08:00:00Z")},
      // An extension: a commercial definition of an integration no module of the application implements.
      {"b3100000-0000-4000-8000-000000000009", "accounting_sync", "Synchronizacja księgowości",
       "Przesyła faktury do systemu księgowego.", "integration", "active", "selected_organizations",
       "subscription", true, Json(nullptr), Json(nullptr), Json(nullptr)},
  };
  int order = 10;
  for (const DemoDefinition& d : definitions) {
    appendRow(backend, kModuleCatalog,
              Json{{"id", d.id},
                   {"module_key", d.key},
                   {"name", d.name},
                   {"description", d.description ? Json(d.description) : Json(nullptr)},
                   {"category", "standard"},
                   {"module_type", d.moduleType},
                   {"lifecycle_status", d.lifecycle},
                   {"visibility", d.visibility},
                   {"commercial_model", d.model},
                   {"reuse_policy", "multi_organization"},
                   {"is_free", d.free},
                   {"general_price", d.price},
                   {"currency", d.price.isNull() ? Json(nullptr) : Json("PLN")},
                   {"billing_period", d.price.isNull() ? Json(nullptr) : Json("monthly")},
                   {"origin_service_company_id", d.origin},
                   {"archived_at", d.archivedAt},
                   {"display_order", order++},
                   {"revision", 1}});
  }
  appendRow(backend, kDistributionTargets,
            Json{{"module_id", "b3100000-0000-4000-8000-000000000004"},
                 {"service_company_id", demo::kOrganizationId}});
  // The operator's view: a definition without code for one organization, and the server mirror's entries of
  // each finding: matching, retired, of the wrong kind, of another technical type, and a key only the mirror
  // knows.
  appendRow(backend, kModuleCatalog,
            Json{{"id", "b3100000-0000-4000-8000-000000000008"},
                 {"module_key", "serwis_kotlow"},
                 {"name", "Serwis kotłów gazowych"},
                 {"description", "Moduł przygotowywany dla jednej organizacji."},
                 {"category", "standard"},
                 {"module_type", "custom"},
                 {"lifecycle_status", "planned"},
                 {"visibility", "selected_organizations"},
                 {"commercial_model", "custom_quote"},
                 {"reuse_policy", "single_organization"},
                 {"is_free", false},
                 {"origin_service_company_id", demo::kOrganizationId},
                 {"archived_at", nullptr},
                 {"display_order", order},
                 {"revision", 1}});
  appendRow(backend, kDistributionTargets,
            Json{{"module_id", "b3100000-0000-4000-8000-000000000008"},
                 {"service_company_id", demo::kOrganizationId}});
  const struct {
    const char* key;
    const char* kind;
    const char* type;
    bool retired;
  } mirror[] = {{"calendar", "module", "standard", false},     {"costs", "module", "standard", true},
                {"projects", "preset", "standard", false},     {"rentals", "module", "integration", false},
                {"legacy_kiosk", "module", "standard", false}, {"old_fleet", "module", "standard", true}};
  for (const auto& entry : mirror) {
    appendRow(backend, kTechnicalRegistry,
              Json{{"technical_key", entry.key},
                   {"item_kind", entry.kind},
                   {"technical_module_type", entry.type},
                   {"contract_version", "1"},
                   {"retired_at", entry.retired ? Json("2026-01-10T08:00:00Z") : Json(nullptr)}});
  }
}

void installModuleCatalog(FakeBackend& backend) {
  onAreaRpc(backend, "get_visible_platform_modules_for_organization", visibleFor);
}

}  // namespace

LocalArea moduleCatalogArea() {
  return {.name = "module_catalog", .seed = seedModuleCatalog, .install = installModuleCatalog};
}

}  // namespace talvaris::localbackend
