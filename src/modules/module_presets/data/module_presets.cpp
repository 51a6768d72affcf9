// The compiled presets, the catalogue recipe's codes and reader, and the preset policy.
#include "src/modules/module_presets/data/module_presets.h"

#include <array>
#include <cmath>
#include <utility>

#include "kit/json/document.h"
#include "kit/json/member_readers.h"
#include "kit/json/readers.h"
#include "kit/json/wire_names.h"
#include "kit/text/trim.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/read_failure.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris::module_presets {
namespace {

// Opens the error messages built below, as in "platform module preset: version_created_at is not a
// date-time".
constexpr const char* kEntryContext = "platform module preset";

// The contract's refusal, whatever broke.
const kit::json::Refuse& badContract() {
  // Built on the first call and then shared, so the returned reference stays valid for later
  // readers.
  static const kit::json::Refuse refuse = refuseReading("badContract");
  return refuse;
}

// Reads a required text and looks it up in one of the code tables below. A missing member and an
// unlisted code end in the same refusal: a lifecycle of "paused" is in no row of kLifecycles, so
// it is reported as out of range.
template <class Table>
auto codeOrThrow(const kit::Json& row, std::string_view key, const Table& table) {
  const auto value = kit::json::valueOfWire(table, kit::json::requiredText(row, key, badContract()));
  // The refusal has to throw, because the next line dereferences value without another test.
  if (!value) badContract()(key, kit::json::Broken::range);
  return *value;
}

// These four tables serve both directions: codeOrThrow reads rows through them and
// presetCatalogCode writes RPC parameters through them. Changing a spelling changes both. An
// enumerator without a row here is refused when read and is written as an empty text.
constexpr kit::json::WireName<PresetCatalogCategory> kCategories[] = {
    {"ready", PresetCatalogCategory::ready}, {"individual", PresetCatalogCategory::individual}};
constexpr kit::json::WireName<PresetCatalogCreationSource> kSources[] = {
    {"platform_owner", PresetCatalogCreationSource::platformOwner},
    {"questionnaire", PresetCatalogCreationSource::questionnaire},
    {"system", PresetCatalogCreationSource::system}};
constexpr kit::json::WireName<PresetCatalogLifecycle> kLifecycles[] = {
    {"draft", PresetCatalogLifecycle::draft},
    {"published", PresetCatalogLifecycle::published},
    {"archived", PresetCatalogLifecycle::archived}};
constexpr kit::json::WireName<PresetCatalogVisibility> kVisibilities[] = {
    {"owner_only", PresetCatalogVisibility::ownerOnly},
    {"selected_organizations", PresetCatalogVisibility::selectedOrganizations},
    {"public_catalog", PresetCatalogVisibility::publicCatalog}};

// Returning data() as a C string is sound only while the table texts are string literals, which
// end in a zero byte and live as long as the program. A view into the middle of a longer text
// would run past its end.
template <class Table, class E>
const char* codeOf(E value, const Table& table) {
  const std::optional<std::string_view> wire = kit::json::wireOfValue(table, value);
  return wire ? wire->data() : "";
}

// A list (null: empty) of elements in their text form.
std::vector<std::string> textList(const kit::Json& row, std::string_view key) {
  const kit::Json* list = kit::json::optionalArrayMember(row, key, refuseReading("contractNotAList"));
  std::vector<std::string> texts;
  if (list == nullptr) return texts;
  for (const kit::Json& element : list->elements()) texts.push_back(kit::json::textForm(element));
  return texts;
}

// A number cut toward zero; another kind is as absent.
std::int64_t truncatedNumber(const kit::Json& row, std::string_view key) {
  // For example 2.9 becomes 2 and -2.9 becomes -2. Only a number out of range gets its own
  // wording; a preset_revision sent as a text is reported as "is required".
  return kit::json::requiredTruncatedInt(row, key, [](std::string_view column, kit::json::Broken rule) {
    throw kit::FormatError(std::string(kEntryContext) + ": " + std::string(column) +
                           (rule == kit::json::Broken::range ? " is out of range" : " is required"));
  });
}

std::optional<kit::DateTime> optionalDateTime(const kit::Json& row, std::string_view key) {
  // The reason for the refusal is ignored, so every broken value gives the same message with the
  // column's name.
  return rowOptionalDateTime(row, key, [](std::string_view column, kit::json::Broken) {
    throw kit::FormatError(std::string(kEntryContext) + ": " + std::string(column) + " is not a date-time");
  });
}

// Keys are built straight from the literals and are not checked against a module registry here, so
// a misspelt module name goes unnoticed at this point.
ModulePreset compiledPreset(const char* key, const char* nameKey, std::vector<const char*> modules) {
  std::vector<ModuleKey> keys;
  for (const char* module : modules) keys.emplace_back(module);
  return ModulePreset{ModulePresetKey(key), nameKey, OrderedKeySet<ModuleKey>(keys)};
}

// Wraps one preset as an extension that depends on an extension of the same key for each module in
// it. The rental preset therefore gets four dependencies: rentals, resources, customers and
// calendar.
std::shared_ptr<const TalvarisExtension> presetExtension(const char* key, const ModulePreset& preset) {
  std::vector<ExtensionKey> dependencies;
  for (const ModuleKey& module : preset.moduleKeys) dependencies.emplace_back(module.value());
  TalvarisExtension::Contents contents;
  contents.version = "1.0.0";
  contents.dependencies = OrderedKeySet<ExtensionKey>(dependencies);
  contents.modulePresets = {preset};
  return std::make_shared<const TalvarisExtension>(ExtensionKey(key), std::move(contents));
}

}  // namespace

// The preset functions below repeat these texts instead of reading the constants, so the spellings
// must be changed together. In return those functions also work when called during static
// initialisation, before these two objects exist.
const ModulePresetKey serviceCmmsPresetKey("service_cmms");
const ModulePresetKey equipmentRentalPresetKey("equipment_rental");

const ModulePreset& serviceCmmsPreset() {
  // Built once on the first call; later calls return the same object, so callers may keep the
  // reference.
  static const ModulePreset preset =
      compiledPreset("service_cmms", "presetServiceCmmsName",
                     {"customers", "locations", "devices", "service_history", "maintenance",
                      "service_requests", "machine_service_work_orders", "reports", "costs", "calendar"});
  return preset;
}

const ModulePreset& equipmentRentalPreset() {
  static const ModulePreset preset = compiledPreset("equipment_rental", "presetEquipmentRentalName",
                                                    {"rentals", "resources", "customers", "calendar"});
  return preset;
}

// Each call makes a new extension holding its own copy of the preset. The extension key
// "service_cmms_preset" differs from the preset key "service_cmms", and the two must not be
// swapped in lookups.
std::shared_ptr<const TalvarisExtension> serviceCmmsPresetExtension() {
  return presetExtension("service_cmms_preset", serviceCmmsPreset());
}

std::shared_ptr<const TalvarisExtension> equipmentRentalPresetExtension() {
  return presetExtension("equipment_rental_preset", equipmentRentalPreset());
}

const char* presetCatalogCode(PresetCatalogCategory value) {
  return codeOf(value, kCategories);
}
const char* presetCatalogCode(PresetCatalogCreationSource value) {
  return codeOf(value, kSources);
}
const char* presetCatalogCode(PresetCatalogLifecycle value) {
  return codeOf(value, kLifecycles);
}
const char* presetCatalogCode(PresetCatalogVisibility value) {
  return codeOf(value, kVisibilities);
}

// Turns one row into an entry or throws; a half-filled entry never leaves. The four codes are read
// first, so a row with both a bad code and a bad date fails with the contract refusal, not with
// the date message.
DurablePresetCatalogEntry DurablePresetCatalogEntry::fromJson(const kit::Json& row) {
  const PresetCatalogCategory category = codeOrThrow(row, "category", kCategories);
  const PresetCatalogCreationSource source = codeOrThrow(row, "creation_source", kSources);
  const PresetCatalogLifecycle lifecycle = codeOrThrow(row, "lifecycle", kLifecycles);
  const PresetCatalogVisibility visibility = codeOrThrow(row, "visibility", kVisibilities);
  std::vector<ModuleKey> modules;
  for (const std::string& text : textList(row, "module_keys"))
    modules.push_back(moduleKeyFromWire(text, kEntryContext));

  // Braced initialisers run from top to bottom, so a row that lacks both revisions is reported for
  // preset_revision. The stable key is set here, and the rest of the definition is filled in
  // below.
  DurablePresetCatalogEntry entry{
      .presetId = rowId<DurablePresetId>(row, "preset_id", kEntryContext),
      .versionId = rowId<PresetVersionId>(row, "version_id", kEntryContext),
      .presetRevision = truncatedNumber(row, "preset_revision"),
      .versionRevision = truncatedNumber(row, "version_revision"),
      .isCurrentVersion = kit::json::requiredBool(row, "is_current_version", kEntryContext),
      .definition = PresetCatalogDefinition{.key = ModulePresetKey(
                                                kit::json::requiredText(row, "stable_key", kEntryContext))},
      .publishedAt = std::nullopt,
      .versionArchivedAt = std::nullopt,
      .presetArchivedAt = std::nullopt};
  PresetCatalogDefinition& definition = entry.definition;
  // No lower limit is applied here: a version number of 0 is read as it stands and is refused only
  // when PresetCatalogPolicy looks at the definition.
  definition.versionNumber = truncatedNumber(row, "version_number");
  definition.displayName = kit::json::requiredText(row, "display_name", kEntryContext);
  definition.description = kit::json::optionalText(row, "description", kEntryContext);
  definition.sourceOrganizationId =
      rowOptionalId<OrganizationId>(row, "source_organization_id", kEntryContext);
  definition.questionnaireSubmissionId =
      rowOptionalId<QuestionnaireSubmissionId>(row, "questionnaire_submission_id", kEntryContext);
  definition.category = category;
  definition.creationSource = source;
  definition.lifecycle = lifecycle;
  definition.visibility = visibility;
  definition.moduleKeys = OrderedKeySet<ModuleKey>(modules);
  for (const std::string& text : textList(row, "target_organization_ids")) {
    std::optional<OrganizationId> id = OrganizationId::from(text);
    if (!id) {
      throw kit::FormatError(kit::json::memberContext(kEntryContext, "target_organization_ids") +
                             " must not hold a blank id");
    }
    // Drops repeats and keeps the order of first appearance: ids a, b, a become a, b. The scan is
    // linear for each id, so its cost grows with the square of the list.
    bool seen = false;
    for (const OrganizationId& kept : definition.targetOrganizationIds) seen = seen || kept == *id;
    if (!seen) definition.targetOrganizationIds.push_back(std::move(*id));
  }
  // The creation time is required and must parse, but the result is not kept. The check holds the
  // row to its contract.
  const std::string created = kit::json::requiredText(row, "version_created_at", kEntryContext);
  if (!kit::tryParseIso8601(created)) {
    throw kit::FormatError(std::string(kEntryContext) + ": version_created_at is not a date-time");
  }
  // Called only for its refusal of a badly formed member; the value is dropped. Without this call
  // such a row would be accepted.
  kit::json::optionalText(row, "version_created_by", kEntryContext);
  entry.publishedAt = optionalDateTime(row, "published_at");
  entry.versionArchivedAt = optionalDateTime(row, "version_archived_at");
  entry.presetArchivedAt = optionalDateTime(row, "preset_archived_at");
  return entry;
}

// All three conditions are needed: a current draft of an archived preset is not editable, and
// neither is a draft that is no longer the current version.
bool DurablePresetCatalogEntry::isEditableDraft() const {
  return !presetArchivedAt && isCurrentVersion && definition.lifecycle == PresetCatalogLifecycle::draft;
}

std::string_view presetCatalogValidationKey(PresetCatalogValidationIssue issue) {
  using I = PresetCatalogValidationIssue;
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // new issue that has no key yet. The empty text after the switch is reached only by a value
  // outside the cases.
  switch (issue) {
    case I::emptyName:
      return "emptyName";
    case I::invalidVersion:
      return "invalidVersion";
    case I::emptyModuleSet:
      return "emptyModuleSet";
    case I::unknownModule:
      return "unknownModule";
    case I::missingMandatoryDependency:
      return "missingMandatoryDependency";
    case I::individualMustBeOwnerOnly:
      return "individualMustBeOwnerOnly";
    case I::individualCannotBePublished:
      return "individualCannotBePublished";
    case I::questionnaireMustBeIndividual:
      return "questionnaireMustBeIndividual";
    case I::questionnaireRequiresSubmissionId:
      return "questionnaireRequiresSubmissionId";
    case I::publicCatalogRequiresReady:
      return "publicCatalogRequiresReady";
    case I::draftCannotBePublicCatalog:
      return "draftCannotBePublicCatalog";
    case I::publicCatalogRequiresPublished:
      return "publicCatalogRequiresPublished";
    case I::selectedOrganizationsRequiresTargets:
      return "selectedOrganizationsRequiresTargets";
    case I::ownerOnlyCannotHaveVisibleOrganizations:
      return "ownerOnlyCannotHaveVisibleOrganizations";
    case I::publicCatalogCannotHaveVisibleOrganizations:
      return "publicCatalogCannotHaveVisibleOrganizations";
  }
  return "";
}

// Returns the first broken rule, so the order of the checks decides what the user sees. Name,
// version and modules come first, then category and source, then visibility and targets. An empty
// name hides every later issue until it is mended.
std::optional<PresetCatalogValidationIssue> PresetCatalogPolicy::firstIssue(
    const PresetCatalogDefinition& d) const {
  using I = PresetCatalogValidationIssue;
  using V = PresetCatalogVisibility;
  if (kit::text::trim(d.displayName).empty()) return I::emptyName;
  if (d.versionNumber < 1) return I::invalidVersion;
  if (d.moduleKeys.empty()) return I::emptyModuleSet;
  // Runs over all keys before any dependency is looked up. In one merged loop, a known module
  // lacking a dependency could be reported ahead of an unknown module later in the set, and the
  // registry would be asked about dependencies before all keys were known.
  for (const ModuleKey& key : d.moduleKeys) {
    if (!registry_->contains(key)) return I::unknownModule;
  }
  for (const ModuleKey& key : d.moduleKeys) {
    // The closure also takes in indirect dependencies: if A needs B and B needs C, a recipe of A
    // and B is refused for lacking C. Dependencies are reported, not added.
    for (const ModuleKey& dependency : registry_->mandatoryDependencyClosureFor(key)) {
      if (!d.moduleKeys.contains(dependency)) return I::missingMandatoryDependency;
    }
  }
  const bool questionnaire = d.creationSource == PresetCatalogCreationSource::questionnaire;
  const bool individual = d.category == PresetCatalogCategory::individual;
  // Once a questionnaire recipe passes this line it is individual, so the two individual rules
  // below bind it as well: it must be owner only and may not be published.
  if (questionnaire && !individual) return I::questionnaireMustBeIndividual;
  if (questionnaire && !d.questionnaireSubmissionId) {
    return I::questionnaireRequiresSubmissionId;
  }
  if (individual && d.visibility != V::ownerOnly) return I::individualMustBeOwnerOnly;
  // Only the published state is refused; an individual recipe may be a draft or archived.
  if (individual && d.lifecycle == PresetCatalogLifecycle::published) return I::individualCannotBePublished;
  // An individual recipe has already been refused above for this visibility. An archived recipe
  // passes, so a public preset can keep its visibility after it is archived, while a draft cannot
  // have it yet.
  if (d.visibility == V::publicCatalog) {
    if (d.category != PresetCatalogCategory::ready) return I::publicCatalogRequiresReady;
    if (d.lifecycle == PresetCatalogLifecycle::draft) return I::draftCannotBePublicCatalog;
    if (d.lifecycle != PresetCatalogLifecycle::published && d.lifecycle != PresetCatalogLifecycle::archived) {
      return I::publicCatalogRequiresPublished;
    }
  }
  // Targets and visibility must agree: selected organizations needs at least one target, the other
  // two need none. Owner only with two targets is refused, and so is the public catalogue with
  // one.
  const bool targets = !d.targetOrganizationIds.empty();
  if (d.visibility == V::selectedOrganizations && !targets) return I::selectedOrganizationsRequiresTargets;
  if (d.visibility == V::ownerOnly && targets) return I::ownerOnlyCannotHaveVisibleOrganizations;
  if (d.visibility == V::publicCatalog && targets) return I::publicCatalogCannotHaveVisibleOrganizations;
  return std::nullopt;
}

void PresetCatalogPolicy::validate(const PresetCatalogDefinition& definition) const {
  // The exception carries just the first issue; after mending it, a caller has to validate again
  // to learn of the next.
  if (auto issue = firstIssue(definition)) throw PresetCatalogValidationException(*issue);
}

// Neither isCurrentVersion nor visibility is looked at, so an older version that is still
// published counts too. An archive time on either the version or the whole preset rules the entry
// out.
bool CommercialPlanVersionSelection::isNewTarget(const DurablePresetCatalogEntry& entry) {
  return entry.definition.category == PresetCatalogCategory::ready &&
         entry.definition.lifecycle == PresetCatalogLifecycle::published && !entry.versionArchivedAt &&
         !entry.presetArchivedAt;
}

// Keeps the version already selected even when it is no longer open to new plans, so an existing
// choice does not vanish. With version 1 archived, 2 published and 3 a draft, all ready, a
// selection of 1 gives 1 and 2, and no selection gives 2 alone.
std::vector<DurablePresetCatalogEntry> CommercialPlanVersionSelection::choices(
    const std::vector<DurablePresetCatalogEntry>& entries,
    const std::optional<PresetVersionId>& presetVersionId) {
  std::vector<DurablePresetCatalogEntry> kept;
  for (const DurablePresetCatalogEntry& entry : entries) {
    // One condition covers both grounds, so a selected version that is also a new target is listed
    // once. A selected id that matches no entry adds nothing.
    if (isNewTarget(entry) || (presetVersionId && entry.versionId == *presetVersionId)) kept.push_back(entry);
  }
  return kept;
}

// Keeps the compiled presets that have no durable entry under the same key. Modules and names are
// not compared, and the order of the compiled list is kept. With no durable entries all compiled
// presets stay.
std::vector<ModulePreset> compiledPresetFallbacks(const std::vector<ModulePreset>& compiled,
                                                  const std::vector<DurablePresetCatalogEntry>& durable) {
  std::vector<ModulePreset> kept;
  for (const ModulePreset& preset : compiled) {
    bool replaced = false;
    // Lifecycle and archive times play no part: a mere draft with the key "equipment_rental"
    // already replaces the compiled rental preset and leaves the service one.
    for (const DurablePresetCatalogEntry& entry : durable)
      replaced = replaced || entry.definition.key == preset.key;
    if (!replaced) kept.push_back(preset);
  }
  return kept;
}

}  // namespace talvaris::module_presets
