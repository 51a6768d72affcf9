// Readers of the commercial configuration's rows.
#include "src/commerce/commercial_configuration_rows.h"

#include "kit/core/errors.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris {
namespace {

// Absent or null gives none; a fraction or another kind fails.
using kit::json::optionalBool;
using kit::json::optionalInt;

// A count: null, an integer, or {status, remaining} whose remaining is null or an integer (null is 0).
std::int64_t remainingOf(const kit::Json& reply, std::string_view key) {
  // The subject puts the programme's key into each message, so a bad beta value reads "commercial
  // program availability: beta is not a count".
  const std::string subject = "commercial program availability: " + std::string(key);
  const kit::json::Refuse notACount = kit::json::refuseWith(subject + " is not a count");
  // A null pointer means there is no value to read, so the programme counts as having nothing
  // remaining instead of failing the reply.
  const kit::Json* value = rowValue(reply, key, subject);
  if (value == nullptr) return 0;
  // Whatever is not an object must be an integer. A text or a list therefore ends in the "is not a
  // count" refusal.
  if (!value->isObject()) return kit::json::intValue(value, notACount);
  (void)kit::json::optionalText(*value, "status", kit::json::refuseWith(subject + ".status is not a text"));
  // An object without a usable count gives 0, while {"remaining": 5} gives 5. The status text is
  // checked just before but has no influence on the number.
  return kit::json::optionalInt(*value, "remaining", notACount).value_or(0);
}

}  // namespace

bool CommercialBasePlan::canDeleteUnused() const {
  // Only these two exact texts pass. "published" and any unknown status are refused, whatever the
  // publication history says.
  if ((publicationStatus != "draft" && publicationStatus != "archived")) return false;
  // Comparing the optional with false holds only when a stored false is present. An empty optional
  // does not equal false, so a plan with unknown history goes on to the stricter test below.
  if (everPublished == false) return true;
  // Here the negation asks whether the optional is empty, not whether it holds false. With unknown
  // history only a draft at revision 1 qualifies: revision 2 or an archived plan gives false, and
  // so does a stored true.
  return !everPublished && publicationStatus == "draft" && revision == 1;
}

std::optional<ModuleDistributionMode> CommercialModuleDefinition::distributionMode() const {
  // The comparisons are exact and case-sensitive, so "Public" would match none of them.
  if (visibility == "origin_only") return ModuleDistributionMode::originOnly;
  if (visibility == "selected_organizations") return ModuleDistributionMode::selectedOrganizations;
  if (visibility == "public") return ModuleDistributionMode::publicCatalog;
  // An unknown visibility is not an error. The text stays in the field and callers have to handle
  // the empty result.
  return std::nullopt;
}

CommercialBasePlan commercialBasePlanFromRow(const kit::Json& row, std::string_view context) {
  // The id is read first, so a row without a usable one fails before any other column is looked
  // at.
  CommercialBasePlan plan{.id = rowId<CommercialBasePlanId>(row, "id", context)};
  plan.revision = rowTruncatedInt(row, "revision", context);
  plan.code = rowText(row, "code", context);
  plan.name = rowText(row, "name", context);
  // A null status becomes "draft", the same default as the member's. Such a plan then passes the
  // status test of canDeleteUnused.
  plan.publicationStatus = rowOptionalText(row, "publication_status", context).value_or("draft");
  // Absent must stay distinct from false, because canDeleteUnused applies a stricter rule when the
  // history is unknown. Defaulting to false here would let more plans be deleted.
  plan.everPublished = optionalBool(row, "ever_published", context);
  plan.presetVersionId = rowOptionalId<PresetVersionId>(row, "preset_version_id", context);
  plan.publicDescription = rowOptionalText(row, "public_description", context);
  plan.targetAudience = rowOptionalText(row, "target_audience", context);
  plan.basePrice = rowOptionalDecimal(row, "base_price", context);
  plan.currency = rowOptionalText(row, "currency", context);
  plan.billingPeriod = rowOptionalText(row, "billing_period", context);
  // The included users and the limits below stay empty when the column is null. Reading them as 0
  // would turn "no value" into a limit of nothing.
  plan.includedOrganizationUsers = optionalInt(row, "included_organization_users", context);
  plan.additionalUserPrice = rowOptionalDecimal(row, "additional_user_price", context);
  plan.pricingModel = rowOptionalText(row, "pricing_model", context);
  plan.maxActiveOrganizationUsers = optionalInt(row, "max_active_organization_users", context);
  plan.maxActiveEmployees = optionalInt(row, "max_active_employees", context);
  plan.maxActiveDevices = optionalInt(row, "max_active_devices", context);
  plan.maxActiveResources = optionalInt(row, "max_active_resources", context);
  plan.maxActiveProjects = optionalInt(row, "max_active_projects", context);
  plan.resourceCapacityConfigured = rowBoolOr(row, "resource_capacity_configured", context, false);
  plan.maxActiveCustomers = optionalInt(row, "max_active_customers", context);
  plan.reportingLevel = rowOptionalText(row, "reporting_level", context);
  plan.publicCta = rowOptionalText(row, "public_cta", context);
  plan.displayOrder = rowIntOr(row, "display_order", context, 0);
  plan.effectiveFrom = rowOptionalDateTime(row, "effective_from", context);
  return plan;
}

CommercialAccessProgram commercialAccessProgramFromRow(const kit::Json& row, std::string_view context) {
  // Designated initializers must follow the order of declaration, and the struct declares the
  // revision before the id. A row without a revision counts as revision 1.
  CommercialAccessProgram program{
      .commerceRevision = rowOptionalTruncatedInt(row, "commerce_revision", context).value_or(1),
      .id = rowId<CommercialAccessProgramId>(row, "id", context)};
  program.programKey = rowText(row, "program_key", context);
  program.name = rowText(row, "name", context);
  program.status = rowText(row, "status", context);
  // This number has no fallback, unlike the duration on the next line, which may be absent.
  program.maxApprovedOrganizations = rowInt(row, "max_approved_organizations", context);
  program.durationMonths = optionalInt(row, "duration_months", context);
  program.betaFullAccess = rowBoolOr(row, "beta_full_access", context, false);
  program.finalPrice = rowOptionalDecimal(row, "final_price", context);
  program.currency = rowOptionalText(row, "currency", context);
  program.publicDescription = rowOptionalText(row, "public_description", context);
  return program;
}

CommercialModuleDefinition commercialModuleDefinitionFromRow(const kit::Json& row, std::string_view context) {
  CommercialModuleDefinition m{.id = rowId<CatalogModuleId>(row, "id", context)};
  m.moduleKey = rowText(row, "module_key", context);
  m.name = rowText(row, "name", context);
  m.description = rowOptionalText(row, "description", context);
  m.category = rowOptionalText(row, "category", context);
  m.generalPrice = rowOptionalDecimal(row, "general_price", context);
  m.currency = rowOptionalText(row, "currency", context);
  m.billingPeriod = rowOptionalText(row, "billing_period", context);
  m.isFree = rowBoolOr(row, "is_free", context, false);
  m.displayOrder = rowIntOr(row, "display_order", context, 0);
  // The fallbacks from here to the reuse policy repeat the struct's member defaults, so a change
  // to one needs the same change in the other. A null visibility, for example, reads as
  // "selected_organizations", and distributionMode then gives selectedOrganizations rather than
  // none.
  m.moduleType = rowOptionalText(row, "module_type", context).value_or("standard");
  m.lifecycleStatus = rowOptionalText(row, "lifecycle_status", context).value_or("planned");
  m.visibility = rowOptionalText(row, "visibility", context).value_or("selected_organizations");
  m.commercialModel = rowOptionalText(row, "commercial_model", context).value_or("included");
  m.reusePolicy = rowOptionalText(row, "reuse_policy", context).value_or("multi_organization");
  // A blank origin is no origin: the distribution rules treat both as a missing one.
  if (std::optional<std::string> origin = rowOptionalText(row, "origin_service_company_id", context))
    m.originServiceCompanyId = OrganizationId::from(*origin);
  m.implementationCost = rowOptionalDecimal(row, "implementation_cost", context);
  m.scopeDescription = rowOptionalText(row, "scope_description", context);
  m.version = rowOptionalText(row, "version", context);
  m.distributionTargetMatched = rowBoolOr(row, "distribution_target_matched", context, false);
  // No context is passed, as this reader has no failure to describe: an unreadable time leaves the
  // module looking unarchived.
  m.archivedAt = rowDateTimeIfAny(row, "archived_at");
  return m;
}

CommercialProgramAvailability commercialProgramAvailabilityFromJson(const kit::Json& reply) {
  // Checked before the keys are read, so a list or a null reply fails as a whole instead of
  // counting as zero places.
  if (!reply.isObject()) throw kit::FormatError("commercial program availability is not an object");
  // The values are positional and both are integers, so swapping them would still compile.
  // {"beta": {"remaining": 3}, "early_access": 7} gives 3 and 7. Braced values are evaluated left
  // to right, so a bad beta is reported first.
  return {remainingOf(reply, "beta"), remainingOf(reply, "early_access")};
}

PlatformModuleDistributionTarget platformModuleDistributionTargetFromJson(const kit::Json& row,
                                                                          std::string_view context) {
  PlatformModuleDistributionTarget target{rowId<CatalogModuleId>(row, "module_id", context),
                                          rowId<OrganizationId>(row, "service_company_id", context)};
  // The result is dropped on purpose of the check alone: a value that is not a text still fails
  // the row.
  rowOptionalText(row, "created_by_profile_id", context);
  if (row["created_at"].isString()) kit::tryParseIso8601(row["created_at"].asString());
  return target;
}

PlatformTechnicalCatalogRegistryEntry platformTechnicalCatalogRegistryEntryFromJson(
    const kit::Json& row, std::string_view context) {
  // The first three members are all texts filled by position, so their order here must match the
  // struct's declaration.
  PlatformTechnicalCatalogRegistryEntry entry{
      rowText(row, "technical_key", context), rowText(row, "item_kind", context),
      rowText(row, "technical_module_type", context), rowDateTimeIfAny(row, "retired_at")};
  rowText(row, "contract_version", context);  // checked, not kept
  return entry;
}

}  // namespace talvaris
