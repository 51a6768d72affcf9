// Module presets: the two compiled presets with their extensions, the durable catalogue's recipe
// (PresetCatalogDefinition) with its enumerations and wire codes, the validation policy and its issues
// in the order they are checked, a catalogue entry as the backend returns it, the plan-version choice
// and the compiled presets that no durable preset replaces.
//
//   talvaris::module_presets::PresetCatalogPolicy policy(registry);
//   policy.validate(definition);   // PresetCatalogValidationException for the first issue
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/core/write_failure.h"
#include "src/modules/module_presets/model/preset_ids.h"
#include "src/platform/module_preset.h"

namespace talvaris {
class ModuleRegistry;
class TalvarisExtension;
}  // namespace talvaris

namespace talvaris::module_presets {

extern const ModulePresetKey serviceCmmsPresetKey;      // "service_cmms"
extern const ModulePresetKey equipmentRentalPresetKey;  // "equipment_rental"
const ModulePreset& serviceCmmsPreset();
const ModulePreset& equipmentRentalPreset();
// Each preset comes with an extension of its own ("service_cmms_preset", "equipment_rental_preset")
// that depends on the extensions of its modules.
std::shared_ptr<const TalvarisExtension> serviceCmmsPresetExtension();
std::shared_ptr<const TalvarisExtension> equipmentRentalPresetExtension();

enum class PresetCatalogCategory { ready, individual };
enum class PresetCatalogCreationSource { platformOwner, questionnaire, system };
enum class PresetCatalogLifecycle { draft, published, archived };
enum class PresetCatalogVisibility { ownerOnly, selectedOrganizations, publicCatalog };

const char* presetCatalogCode(PresetCatalogCategory value);
const char* presetCatalogCode(PresetCatalogCreationSource value);
const char* presetCatalogCode(PresetCatalogLifecycle value);
const char* presetCatalogCode(PresetCatalogVisibility value);

struct PresetCatalogDefinition {
  ModulePresetKey key;
  std::int64_t versionNumber = 1;
  std::string displayName{};
  std::optional<std::string> description{};
  PresetCatalogCategory category = PresetCatalogCategory::ready;
  PresetCatalogCreationSource creationSource = PresetCatalogCreationSource::platformOwner;
  PresetCatalogLifecycle lifecycle = PresetCatalogLifecycle::draft;
  PresetCatalogVisibility visibility = PresetCatalogVisibility::ownerOnly;
  OrderedKeySet<ModuleKey> moduleKeys{};  // insertion order kept
  std::optional<OrganizationId> sourceOrganizationId{};
  std::optional<QuestionnaireSubmissionId> questionnaireSubmissionId{};
  std::vector<OrganizationId> targetOrganizationIds{};  // distinct, in order
};

struct DurablePresetCatalogEntry {
  DurablePresetId presetId;
  PresetVersionId versionId;
  std::int64_t presetRevision = 0;
  std::int64_t versionRevision = 0;
  bool isCurrentVersion = false;
  PresetCatalogDefinition definition;
  std::optional<kit::DateTime> publishedAt{};
  std::optional<kit::DateTime> versionArchivedAt{};
  std::optional<kit::DateTime> presetArchivedAt{};

  // ReadFailure "badContract" for a missing or unknown code, "contractNotAList" for a list of another
  // kind; a bad key throws its own error, a blank id "...: <column> must not be blank".
  static DurablePresetCatalogEntry fromJson(const kit::Json& row);
  // Not archived, the current version, and a draft.
  bool isEditableDraft() const;
};

// Declared in this order; the policy checks them in its own order (see firstIssue).
enum class PresetCatalogValidationIssue {
  emptyName,
  invalidVersion,
  emptyModuleSet,
  unknownModule,
  missingMandatoryDependency,
  individualMustBeOwnerOnly,
  individualCannotBePublished,
  questionnaireMustBeIndividual,
  questionnaireRequiresSubmissionId,
  publicCatalogRequiresReady,
  draftCannotBePublicCatalog,
  publicCatalogRequiresPublished,
  selectedOrganizationsRequiresTargets,
  ownerOnlyCannotHaveVisibleOrganizations,
  publicCatalogCannotHaveVisibleOrganizations,
};

// The PresetTexts key of the issue's message.
std::string_view presetCatalogValidationKey(PresetCatalogValidationIssue issue);

// An invalid definition: a WriteFailure(invalid) keyed by its issue's message.
class PresetCatalogValidationException : public WriteFailure {
 public:
  explicit PresetCatalogValidationException(PresetCatalogValidationIssue issue)
      : WriteFailure(WriteOutcome::invalid, std::string(presetCatalogValidationKey(issue))), issue_(issue) {}
  PresetCatalogValidationIssue issue() const { return issue_; }

 private:
  PresetCatalogValidationIssue issue_;
};

class PresetCatalogPolicy {
 public:
  explicit PresetCatalogPolicy(std::shared_ptr<const ModuleRegistry> registry)
      : registry_(std::move(registry)) {}
  // The first issue found, or none.
  std::optional<PresetCatalogValidationIssue> firstIssue(const PresetCatalogDefinition& definition) const;
  // Throws PresetCatalogValidationException for the first issue.
  void validate(const PresetCatalogDefinition& definition) const;

 private:
  std::shared_ptr<const ModuleRegistry> registry_;
};

struct CommercialPlanVersionSelection {
  // A ready, published preset version that neither it nor its preset is archived.
  static bool isNewTarget(const DurablePresetCatalogEntry& entry);
  // New targets, plus the version a plan already uses.
  static std::vector<DurablePresetCatalogEntry> choices(
      const std::vector<DurablePresetCatalogEntry>& entries,
      const std::optional<PresetVersionId>& presetVersionId);
};

// The compiled presets whose key no durable entry carries, in their order.
std::vector<ModulePreset> compiledPresetFallbacks(const std::vector<ModulePreset>& compiled,
                                                  const std::vector<DurablePresetCatalogEntry>& durable);

}  // namespace talvaris::module_presets
