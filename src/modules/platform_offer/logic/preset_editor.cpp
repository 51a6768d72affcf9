// The module preset editor's rules and save.
#include "src/modules/platform_offer/logic/preset_editor.h"

#include <algorithm>

#include "kit/text/trim.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/platform/module_registry.h"

namespace talvaris::platform_offer {

using module_presets::DurablePresetCatalogEntry;
using module_presets::PresetCatalogCategory;
using module_presets::PresetCatalogDefinition;
using module_presets::PresetCatalogVisibility;

// Turns the editor's draft into a recipe and saves it. PresetEditorDraft::of fills the draft, the
// choose and toggle methods change it in memory, and savePresetDraft has presetDefinitionOf build
// the recipe, checks it against the preset policy and only then calls the repository.
// normalizePresetKey supplies a new preset's key and decides whether the key counts as empty. Pass
// the same entry to PresetEditorDraft::of and savePresetDraft, because its presence there selects
// the update and keeps the stored identity.
std::string normalizePresetKey(std::string_view text) {
  const std::string_view trimmed = kit::text::trim(text);
  std::string out;
  bool inRun = false;
  for (const char raw : trimmed) {
    // The ranges are compared by hand, so the result does not depend on the locale, and a byte of
    // a multi-byte letter, negative where char is signed, simply fails the test below.
    const char c = (raw >= 'A' && raw <= 'Z') ? static_cast<char>(raw - 'A' + 'a') : raw;
    const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (keep) {
      out.push_back(c);
      inRun = false;
    } else if (!inRun) {
      // "_" and every other character (each byte of a multi-byte letter included) join one run.
      out.push_back('_');
      inRun = true;
    }
  }
  // Runs are already collapsed, so at most one "_" stands at each end. For "_" alone this line
  // empties the string, which is why the next one tests for empty again.
  if (!out.empty() && out.front() == '_') out.erase(out.begin());
  if (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

PresetEditorDraft PresetEditorDraft::of(const std::optional<DurablePresetCatalogEntry>& entry,
                                        PresetCatalogCategory category,
                                        const OrderedKeySet<ModuleKey>& initialModules) {
  PresetEditorDraft draft{.category = category};
  if (entry) {
    const PresetCatalogDefinition& recipe = entry->definition;
    draft.keyText = recipe.key.value();
    draft.name = recipe.displayName;
    draft.description = recipe.description.value_or("");
    draft.category = recipe.category;
    draft.visibility = recipe.visibility;
    draft.modules = recipe.moduleKeys;
    draft.organizations = recipe.targetOrganizationIds;
  }
  // Runs for a new draft too, where the recipe part is empty and only the initial modules remain.
  // The list is built first and the set made from it, with the recipe's own keys ahead.
  std::vector<ModuleKey> keys = draft.modules.items();
  keys.insert(keys.end(), initialModules.begin(), initialModules.end());
  draft.modules = OrderedKeySet<ModuleKey>(keys);
  return draft;
}

void PresetEditorDraft::chooseCategory(PresetCatalogCategory chosen) {
  category = chosen;
  // Visibility is assigned directly here, so the targets have to be cleared here too. Going back
  // to ready restores neither.
  if (chosen == PresetCatalogCategory::individual) {
    visibility = PresetCatalogVisibility::ownerOnly;
    organizations.clear();
  }
}

void PresetEditorDraft::chooseVisibility(PresetCatalogVisibility chosen) {
  visibility = chosen;
  if (chosen != PresetCatalogVisibility::selectedOrganizations) organizations.clear();
}

void PresetEditorDraft::toggleModule(const ModuleKey& key) {
  std::vector<ModuleKey> keys = modules.items();
  const auto found = std::find(keys.begin(), keys.end(), key);
  if (found == keys.end()) {
    keys.push_back(key);
  } else {
    keys.erase(found);
  }
  modules = OrderedKeySet<ModuleKey>(keys);
}

// A new id goes to the end, so the targets keep the order in which they were ticked, and
// presetDefinitionOf copies them in that order.
void PresetEditorDraft::toggleOrganization(const OrganizationId& id) {
  const auto found = std::find(organizations.begin(), organizations.end(), id);
  if (found == organizations.end()) {
    organizations.push_back(id);
  } else {
    organizations.erase(found);
  }
}

std::variant<PresetCatalogDefinition, std::string> presetDefinitionOf(
    const PresetEditorDraft& draft, const std::optional<DurablePresetCatalogEntry>& entry) {
  const std::string name(kit::text::trim(draft.name));
  // The name stands in only for a blank typed key. A typed "ąę" is not blank, so it normalizes to
  // an empty key and is refused, even when the name would give a good one.
  const std::string keySource = kit::text::trim(draft.keyText).empty() ? name : std::string(draft.keyText);
  const std::string key = normalizePresetKey(keySource);
  if (name.empty() || key.empty()) return std::string("presetNameKeyRequired");
  const std::string description(kit::text::trim(draft.description));
  // For an edited entry the category comes from the entry, so chooseCategory on its draft affects
  // the save only through the visibility and targets it changes. The lifecycle is draft in both
  // cases.
  PresetCatalogDefinition recipe{
      .key = entry ? entry->definition.key : ModulePresetKey(key),
      .versionNumber = entry ? entry->definition.versionNumber : 1,
      .displayName = name,
      .description = description.empty() ? std::nullopt : std::optional<std::string>(description),
      .category = entry ? entry->definition.category : draft.category,
      .creationSource = entry ? entry->definition.creationSource
                              : module_presets::PresetCatalogCreationSource::platformOwner,
      .lifecycle = module_presets::PresetCatalogLifecycle::draft,
      .visibility = draft.visibility,
      .moduleKeys = draft.modules,
      .sourceOrganizationId = entry ? entry->definition.sourceOrganizationId : std::nullopt,
      .questionnaireSubmissionId = entry ? entry->definition.questionnaireSubmissionId : std::nullopt,
      .targetOrganizationIds = draft.organizations};
  return recipe;
}

// The parameters are taken by value because this is a coroutine: its frame must own them across
// the co_await, when the caller's objects may be gone.
kit::Future<PresetSaveResult> savePresetDraft(
    PresetEditorDraft draft, std::optional<DurablePresetCatalogEntry> entry,
    std::shared_ptr<const ModuleRegistry> registry,
    std::shared_ptr<module_presets::DurablePresetCatalogRepository> repository,
    std::function<void()> beforeCall) {
  std::variant<PresetCatalogDefinition, std::string> made = presetDefinitionOf(draft, entry);
  if (const std::string* error = std::get_if<std::string>(&made))
    co_return PresetSaveResult{.errorKey = *error};
  const PresetCatalogDefinition recipe = std::get<PresetCatalogDefinition>(std::move(made));
  // Only the first issue is reported, as a key such as "presetIssue_emptyModuleSet".
  if (const auto issue = module_presets::PresetCatalogPolicy(registry).firstIssue(recipe)) {
    co_return PresetSaveResult{.errorKey = "presetIssue_" +
                                           std::string(module_presets::presetCatalogValidationKey(*issue))};
  }
  // Calling an empty std::function would throw, and the default argument is empty. The call stands
  // outside the try, so an exception from it fails the future instead of becoming a save error.
  if (beforeCall) beforeCall();
  // Covers both the call itself and the awaited result. The reason is dropped, so every failure of
  // the repository gives the same key.
  try {
    if (entry) {
      co_await repository->updateDraft(*entry, recipe);
    } else {
      co_await repository->createDraft(recipe);
    }
  } catch (...) {
    co_return PresetSaveResult{.errorKey = "presetSaveUnconfirmed"};
  }
  co_return PresetSaveResult{.saved = true};
}

}  // namespace talvaris::platform_offer
