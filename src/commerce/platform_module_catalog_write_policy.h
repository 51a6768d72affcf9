// The write model of one module catalogue entry and the policy every catalogue write passes: the draft is
// checked against the product's module and preset registries, rule by rule, and normalised.
//
//   talvaris::PlatformModuleCatalogWritePolicy policy(modules, presets);
//   talvaris::PlatformModuleCatalogWriteDraft draft = policy.validateOrThrow(
//       talvaris::PlatformModuleCatalogWriteDraft::fromCatalogValues(values, targets));
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/commerce/commercial_configuration_rows.h"
#include "src/core/write_failure.h"

namespace talvaris {

class ModuleRegistry;
class ModulePresetRegistry;

struct PlatformModuleCatalogWriteDraft {
  std::optional<CatalogModuleId> id{};  // none: a new entry
  std::string moduleKey{};
  std::string name{};
  std::optional<std::string> description{};
  std::optional<std::string> category{};
  std::string moduleType{};
  std::string lifecycleStatus{};
  std::string visibility{};
  std::string commercialModel{};
  std::string reusePolicy{};
  std::optional<OrganizationId> originServiceCompanyId{};
  std::optional<kit::Decimal> generalPrice{};
  std::optional<kit::Decimal> implementationCost{};
  std::optional<std::string> currency{};
  std::optional<std::string> billingPeriod{};
  bool isFree = false;
  std::optional<std::string> scopeDescription{};
  std::optional<std::string> version{};
  std::int64_t displayOrder = 0;
  std::optional<kit::DateTime> archivedAt{};
  std::vector<OrganizationId> targetOrganizationIds{};

  // Values keyed by column name; a value of a wrong kind is a kit::FormatError. A blank "id" or
  // "origin_service_company_id" reads as none.
  static PlatformModuleCatalogWriteDraft fromCatalogValues(
      const kit::Json& values, std::vector<OrganizationId> targets,
      std::optional<CatalogModuleId> catalogId = std::nullopt);
  static PlatformModuleCatalogWriteDraft fromDefinition(const CommercialModuleDefinition& definition,
                                                        std::vector<OrganizationId> targets);
  PlatformModuleCatalogWriteDraft copyWith(std::optional<kit::DateTime> archived,
                                           std::optional<std::string> newVisibility = std::nullopt) const;
};

enum class PlatformModuleCatalogWriteIssue {
  emptyName,
  invalidModuleKey,
  unknownModuleType,
  unknownLifecycle,
  unknownVisibility,
  unknownCommercialModel,
  unknownReusePolicy,
  invalidTargets,
  keyMatchesModuleAndPreset,
  presetIsNotCommercialModule,
  customCannotBePublic,
  draftCannotBePublic,
  unpublishedWithoutImplementation,
  moduleTypeMismatch,
  presetRequiresStandardType,
  publicCannotHaveOrigin,
  publicCannotHaveTargets,
  originOnlyRequiresOrigin,
  originOnlyCannotHaveTargets,
};

struct PlatformModuleCatalogWriteDecision {
  bool accepted = false;
  std::optional<PlatformModuleCatalogWriteDraft> draft{};  // accepted: normalised
  std::optional<PlatformModuleCatalogWriteIssue> issue{};  // refused
  std::string key{};                                       // refused: its CommerceTexts row
};

// A refused draft: a WriteFailure(invalid) keyed by the refusal's CommerceTexts row.
class PlatformModuleCatalogWriteValidationException : public WriteFailure {
 public:
  explicit PlatformModuleCatalogWriteValidationException(std::string key)
      : WriteFailure(WriteOutcome::invalid, std::move(key)) {}
};

class PlatformModuleCatalogWritePolicy {
 public:
  PlatformModuleCatalogWritePolicy(std::shared_ptr<const ModuleRegistry> modules,
                                   std::shared_ptr<const ModulePresetRegistry> presets)
      : modules_(std::move(modules)), presets_(std::move(presets)) {}
  PlatformModuleCatalogWriteDecision validate(const PlatformModuleCatalogWriteDraft& draft) const;
  // The normalised draft, or PlatformModuleCatalogWriteValidationException for the first refusal.
  PlatformModuleCatalogWriteDraft validateOrThrow(const PlatformModuleCatalogWriteDraft& draft) const;

 private:
  std::shared_ptr<const ModuleRegistry> modules_;
  std::shared_ptr<const ModulePresetRegistry> presets_;
};

}  // namespace talvaris
