// The commercial configuration's values read from the backend: base plans, access programmes, catalogue
// modules, the programmes' public availability, a module's distribution targets and the technical
// catalogue registry. Readers are lenient where a column says so (defaults for null) and strict otherwise.
//
//   talvaris::CommercialBasePlan plan = talvaris::commercialBasePlanFromRow(row,
//   "subscription_base_plans[0]"); if (plan.canDeleteUnused()) offerDelete();
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/money/decimal.h"
#include "kit/time/date_time.h"
#include "src/commerce/commerce_ids.h"

namespace talvaris {

// A base plan as stored, filled by commercialBasePlanFromRow. The id has no default and must be
// given on construction, while the other members start from the values used for an empty column.
// Optional members keep "not set" apart from zero or an empty text.
struct CommercialBasePlan {
  CommercialBasePlanId id;
  // Goes back with a save as the revision the plan was read at. It also decides canDeleteUnused
  // when the publication history is unknown: 1 still allows deletion, 2 does not.
  std::int64_t revision = 0;
  std::string code{};
  std::string name{};
  std::string publicationStatus = "draft";  // "draft", "published", "archived"
  // Has three states: published before, never published, and unknown when empty. Code that treats
  // empty as false loses the stricter rule for unknown history.
  std::optional<bool> everPublished{};
  std::optional<PresetVersionId> presetVersionId{};
  std::optional<std::string> publicDescription{};
  std::optional<std::string> targetAudience{};
  // Prices are decimals rather than floating-point numbers, which cannot hold an amount such as
  // 0.10 exactly. Empty means no price is set, which is not the same as a price of 0.
  std::optional<kit::Decimal> basePrice{};
  std::optional<std::string> currency{};
  std::optional<std::string> billingPeriod{};
  std::optional<std::int64_t> includedOrganizationUsers{};
  std::optional<kit::Decimal> additionalUserPrice{};
  std::optional<std::string> pricingModel{};
  // For this limit and the others below, empty means that the row gave no number. Check for a
  // value before comparing, since 0 is a number like any other.
  std::optional<std::int64_t> maxActiveOrganizationUsers{};
  std::optional<std::int64_t> maxActiveEmployees{};
  std::optional<std::int64_t> maxActiveDevices{};
  std::optional<std::int64_t> maxActiveResources{};
  std::optional<std::int64_t> maxActiveProjects{};
  // A plain flag, unlike the limits: a null column reads as false, so "not configured" and "not
  // stated" cannot be told apart here.
  bool resourceCapacityConfigured = false;
  std::optional<std::int64_t> maxActiveCustomers{};
  std::optional<std::string> reportingLevel{};
  std::optional<std::string> publicCta{};
  std::int64_t displayOrder = 0;
  std::optional<kit::DateTime> effectiveFrom{};

  // A draft or archived plan that was never published.
  bool canDeleteUnused() const;
};

// An access programme with its terms. The revision is declared before the id, and the reader's
// designated initializers depend on that order, so swapping the two members breaks its
// compilation.
struct CommercialAccessProgram {
  // The default of 1 matches what the reader uses for a row without a revision.
  std::int64_t commerceRevision = 1;
  CommercialAccessProgramId id;
  std::string programKey{};  // "beta" names the beta programme
  std::string name{};
  std::string status{};
  std::int64_t maxApprovedOrganizations = 0;
  // Empty when the row states no duration, which must not be taken for 0 months.
  std::optional<std::int64_t> durationMonths{};
  // Read from its own column, not derived from the programme key, so neither value can be inferred
  // from the other.
  bool betaFullAccess = false;
  std::optional<kit::Decimal> finalPrice{};
  std::optional<std::string> currency{};
  std::optional<std::string> publicDescription{};
};

// The closed form of a module's visibility text. The last name differs from its text "public"
// because that word is reserved in C++. Adding a mode also means adding its text to
// distributionMode, or it will never be returned.
enum class ModuleDistributionMode { originOnly, selectedOrganizations, publicCatalog };

// A catalogue module. Type, lifecycle, visibility, commercial model and reuse policy stay texts,
// so a row with a value unknown to this code can still be read and shown.
struct CommercialModuleDefinition {
  CatalogModuleId id;
  std::string moduleKey{};
  std::string name{};
  std::optional<std::string> description{};
  std::optional<std::string> category{};
  std::optional<kit::Decimal> generalPrice{};
  std::optional<std::string> currency{};
  std::optional<std::string> billingPeriod{};
  // Independent of the general price: the reader does not reconcile them, so a row can be marked
  // free and still carry a price.
  bool isFree = false;
  std::int64_t displayOrder = 0;
  std::string moduleType = "standard";
  std::string lifecycleStatus = "planned";
  // With this default a freshly built module has the mode selectedOrganizations, the same as a row
  // whose visibility is null.
  std::string visibility = "selected_organizations";
  std::string commercialModel = "included";
  std::string reusePolicy = "multi_organization";
  std::optional<OrganizationId> originServiceCompanyId{};  // a blank text reads as none
  std::optional<kit::Decimal> implementationCost{};
  std::optional<std::string> scopeDescription{};
  std::optional<std::string> version{};
  bool distributionTargetMatched = false;
  std::optional<kit::DateTime> archivedAt{};  // an unreadable text counts as none

  // "origin_only", "selected_organizations", "public"; anything else none.
  std::optional<ModuleDistributionMode> distributionMode() const;
};

// The places left in the two publicly offered programmes. Zero covers both a programme that
// reports 0 and one that reports nothing, so callers cannot tell these apart.
struct CommercialProgramAvailability {
  std::int64_t betaRemaining = 0;
  std::int64_t earlyAccessRemaining = 0;
};

// Pairs one module with one organization, so a module meant for two organizations needs two of
// these. Both ids are required, and a row lacking either fails.
struct PlatformModuleDistributionTarget {
  CatalogModuleId moduleId;
  OrganizationId organizationId;
};

// An entry of the technical registry. The row's contract version is checked by the reader but has
// no member here, so it cannot be recovered from this value.
struct PlatformTechnicalCatalogRegistryEntry {
  std::string technicalKey{};
  std::string itemKind{};
  std::string technicalModuleType{};
  // Empty for an entry that is not retired, and also when the time could not be read.
  std::optional<kit::DateTime> retiredAt{};
};

// The context names the row in failure messages, so pass the table with the index, as in
// "subscription_base_plans[0]". A null status is accepted, but a missing id, code or name fails
// the row.
CommercialBasePlan commercialBasePlanFromRow(const kit::Json& row, std::string_view context);

// The columns a base plan's save writes, in the command's order; its parameters are these with "_input".
// The projects limit comes after them and only when the values name it.
inline constexpr const char* kCommercialBasePlanSavedColumns[] = {"preset_version_id",
                                                                  "code",
                                                                  "name",
                                                                  "public_description",
                                                                  "target_audience",
                                                                  "publication_status",
                                                                  "pricing_model",
                                                                  "base_price",
                                                                  "currency",
                                                                  "billing_period",
                                                                  "included_organization_users",
                                                                  "additional_user_price",
                                                                  "max_active_organization_users",
                                                                  "max_active_employees",
                                                                  "resource_capacity_configured",
                                                                  "max_active_resources",
                                                                  "max_active_customers",
                                                                  "max_active_devices",
                                                                  "reporting_level",
                                                                  "public_cta",
                                                                  "display_order",
                                                                  "effective_from"};
// Kept apart from the array so that a loop over the saved columns does not send it. The reader
// treats it like the other limits, so a plan read from the backend does carry the value.
inline constexpr const char* kCommercialBasePlanProjectsColumn = "max_active_projects";
CommercialAccessProgram commercialAccessProgramFromRow(const kit::Json& row, std::string_view context);
// Nulls in the classifying columns become the member defaults, so a sparse row gives a usable
// module. The id, key and name have no such fallback.
CommercialModuleDefinition commercialModuleDefinitionFromRow(const kit::Json& row, std::string_view context);
// Takes the whole reply instead of one row of a list, so it needs no context: its messages name
// the programme themselves.
CommercialProgramAvailability commercialProgramAvailabilityFromJson(const kit::Json& reply);
PlatformModuleDistributionTarget platformModuleDistributionTargetFromJson(const kit::Json& row,
                                                                          std::string_view context);
// Fails when the key, kind, module type or contract version is missing, but not over an unreadable
// retirement time.
PlatformTechnicalCatalogRegistryEntry platformTechnicalCatalogRegistryEntryFromJson(const kit::Json& row,
                                                                                    std::string_view context);

}  // namespace talvaris
