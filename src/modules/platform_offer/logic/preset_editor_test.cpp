// The preset editor's rules without the page: the stable key, the category and visibility choices and the
// save: local checks and the policy before any call, the recipe of a new or an edited draft, a refusal.
#include "src/modules/platform_offer/logic/preset_editor.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "src/modules/platform_admin/testing/module_set_composition.h"
#include "src/modules/platform_offer/testing/offer_fakes.h"

namespace talvaris::platform_offer {
namespace {

using module_presets::DurablePresetCatalogEntry;
using module_presets::PresetCatalogCategory;
using module_presets::PresetCatalogVisibility;
using testing::presetEntry;

// Checks the key and the draft's choices directly, then saves through EditorRun, which drives
// savePresetDraft against a recording repository and a registry taken from a test module set.
// draftOf prepares new drafts, while the edit cases start from presetEntry. Refused drafts are
// checked by the absence of writes and of the beforeCall callback, successful ones by the recipe
// the repository received. Each save uses a new EditorRun, because writes, recipes and the
// callback count add up.
TEST(PresetKey, TheKeyIsNormalizedWithoutTransliteration) {
  // In " Mój Klucz " the outer spaces are trimmed first, and the bytes of "ó" form one run, hence
  // a single "_" between "m" and "j". "__a__b__" collapses to "_a_b_" before its ends are cut,
  // giving "a_b". Text without a usable character ends as an empty key, which the save refuses.
  const std::vector<std::pair<std::string, std::string>> rows{{"Serwis maszyn", "serwis_maszyn"},
                                                              {" Mój Klucz ", "m_j_klucz"},
                                                              {"Mój klucz--2", "m_j_klucz_2"},
                                                              {"ąę", ""},
                                                              {"__a__b__", "a_b"},
                                                              {"Klucz_1", "klucz_1"},
                                                              {"_", ""}};
  for (const auto& [text, key] : rows) {
    SCOPED_TRACE(text);
    EXPECT_EQ(normalizePresetKey(text), key);
  }
}

TEST(PresetEditorDraft, IndividualForcesOwnerOnlyAndOwnerOnlyEmptiesTheTargets) {
  PresetEditorDraft draft = PresetEditorDraft::of(std::nullopt, PresetCatalogCategory::ready, {});
  draft.chooseVisibility(PresetCatalogVisibility::selectedOrganizations);
  // Gives the category change below a target to remove; without it the check for empty
  // organizations would prove nothing.
  draft.toggleOrganization(OrganizationId::require("org-1"));
  draft.chooseCategory(PresetCatalogCategory::individual);
  EXPECT_EQ(draft.visibility, PresetCatalogVisibility::ownerOnly);
  EXPECT_TRUE(draft.organizations.empty());
  draft.chooseCategory(PresetCatalogCategory::ready);  // nothing comes back
  EXPECT_EQ(draft.visibility, PresetCatalogVisibility::ownerOnly);
  // The second way to lose the targets: the visibility changes while the category stays ready.
  draft.chooseVisibility(PresetCatalogVisibility::selectedOrganizations);
  draft.toggleOrganization(OrganizationId::require("org-1"));
  draft.chooseVisibility(PresetCatalogVisibility::ownerOnly);
  EXPECT_TRUE(draft.organizations.empty());
}

struct EditorRun {
  kit::ManualEventLoop loop;
  std::shared_ptr<testing::FakePresetRepository> repository =
      std::make_shared<testing::FakePresetRepository>();
  int beforeCalls = 0;
  // Leaving out the entry saves a new preset. The callback captures this object, so the loop is
  // drained before returning, and value() is read only after that.
  PresetSaveResult save(const PresetEditorDraft& draft, std::optional<DurablePresetCatalogEntry> entry = {}) {
    kit::Future<PresetSaveResult> saving = savePresetDraft(
        draft, std::move(entry), platform_admin::testing::moduleSetComposition()->moduleRegistry(),
        repository, [this] { ++beforeCalls; });
    loop.runUntilIdle();
    return saving.value();
  }
};

PresetEditorDraft draftOf(std::string key, std::string name, std::vector<std::string> modules) {
  PresetEditorDraft draft = PresetEditorDraft::of(std::nullopt, PresetCatalogCategory::ready, {});
  draft.keyText = std::move(key);
  draft.name = std::move(name);
  // Modules are added by toggling, so naming one twice would remove it again.
  for (const std::string& m : modules) draft.toggleModule(ModuleKey(m));
  return draft;
}

TEST(PresetEditorSave, LocalChecksAndThePolicyStopBeforeAnyCall) {
  struct Row {
    const char* name;
    PresetEditorDraft draft;
    std::string error;
  };
  // draftOf leaves the draft owner only, so this row's visibility is changed beforehand and no
  // organization is ticked.
  PresetEditorDraft targetless = draftOf("", "Serwis", {"customers"});
  targetless.chooseVisibility(PresetCatalogVisibility::selectedOrganizations);
  // The first two rows fail in presetDefinitionOf, the rest in the policy. A typed key does not
  // replace a missing name, and a name of "ąę" is present but yields no key. "devices" alone is
  // refused, while the next test saves it together with "customers".
  const std::vector<Row> rows{
      {"no name", draftOf("klucz", "  ", {"customers"}), "presetNameKeyRequired"},
      {"a name of letters outside a-z only", draftOf("", "ąę", {"customers"}), "presetNameKeyRequired"},
      {"no module", draftOf("", "Serwis", {}), "presetIssue_emptyModuleSet"},
      {"a missing dependency", draftOf("", "Serwis", {"devices"}), "presetIssue_missingMandatoryDependency"},
      {"a module the registry does not know", draftOf("", "Serwis", {"customers", "fleet"}),
       "presetIssue_unknownModule"},
      {"selected organizations without one", targetless, "presetIssue_selectedOrganizationsRequiresTargets"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EditorRun run;
    const PresetSaveResult result = run.save(row.draft);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.errorKey, row.error);
    EXPECT_TRUE(run.repository->writes.empty());
    // The callback must not have run either: it marks the point where the checks are over and the
    // repository call begins.
    EXPECT_EQ(run.beforeCalls, 0);
  }
}

TEST(PresetEditorSave, ANewPresetTakesItsKeyFromTheNameOrTheTypedKey) {
  // The name is "Serwis maszyn" in both cases, so the second one shows that a typed key wins over
  // the name.
  for (const auto& [typed, key] : std::vector<std::pair<std::string, std::string>>{
           {"", "serwis_maszyn"}, {" Mój Klucz ", "m_j_klucz"}}) {
    SCOPED_TRACE(typed);
    EditorRun run;
    PresetEditorDraft draft = draftOf(typed, "Serwis maszyn", {"customers", "devices"});
    // A description of spaces only is stored as no description, not as an empty text.
    draft.description = "  ";
    const PresetSaveResult result = run.save(draft);
    EXPECT_TRUE(result.saved);
    // Asserted, not merely expected, because the next line reads the first element.
    ASSERT_EQ(run.repository->recipes.size(), 1u);
    const module_presets::PresetCatalogDefinition& recipe = run.repository->recipes[0];
    EXPECT_EQ(run.repository->writes, (std::vector<std::string>{"createDraft"}));
    EXPECT_EQ(recipe.key.value(), key);
    EXPECT_EQ(recipe.versionNumber, 1);
    EXPECT_EQ(recipe.description, std::nullopt);
    EXPECT_EQ(recipe.creationSource, module_presets::PresetCatalogCreationSource::platformOwner);
    EXPECT_EQ(run.beforeCalls, 1);
  }
}

TEST(PresetEditorSave, AnEditedDraftKeepsItsIdentityAndGainsTheCardsModule) {
  EditorRun run;
  DurablePresetCatalogEntry entry =
      presetEntry({.version = "v-2", .number = 2, .category = PresetCatalogCategory::individual});
  // These values differ from what a new draft would get, platformOwner and no source organization,
  // so the checks below can tell kept values from freshly made ones.
  entry.definition.creationSource = module_presets::PresetCatalogCreationSource::questionnaire;
  entry.definition.questionnaireSubmissionId = module_presets::QuestionnaireSubmissionId::require("qs-1");
  entry.definition.sourceOrganizationId = OrganizationId::require("org-1");
  PresetEditorDraft draft = PresetEditorDraft::of(entry, PresetCatalogCategory::ready,
                                                  OrderedKeySet<ModuleKey>{ModuleKey("rentals")});
  draft.keyText = "inny_klucz";  // ignored for an existing draft
  // Changes the draft's category but not the saved one, which is expected to stay individual
  // below.
  draft.chooseCategory(PresetCatalogCategory::ready);
  const PresetSaveResult result = run.save(draft, entry);
  EXPECT_TRUE(result.saved);
  ASSERT_EQ(run.repository->recipes.size(), 1u);
  const module_presets::PresetCatalogDefinition& recipe = run.repository->recipes[0];
  EXPECT_EQ(run.repository->writes, (std::vector<std::string>{"updateDraft:v-2"}));
  EXPECT_EQ(recipe.key.value(), "serwis");
  EXPECT_EQ(recipe.versionNumber, 2);
  EXPECT_EQ(recipe.category, PresetCatalogCategory::individual);
  EXPECT_EQ(recipe.creationSource, module_presets::PresetCatalogCreationSource::questionnaire);
  EXPECT_EQ(recipe.sourceOrganizationId, OrganizationId::require("org-1"));
  // "customers" comes from the entry's own recipe and "rentals" from the initial modules given to
  // the draft.
  EXPECT_EQ(recipe.moduleKeys, (OrderedKeySet<ModuleKey>{ModuleKey("customers"), ModuleKey("rentals")}));
}

TEST(PresetEditorSave, ARefusedUpdateIsUnconfirmed) {
  EditorRun run;
  run.repository->failing = {"updateDraft"};
  const DurablePresetCatalogEntry entry = presetEntry({});
  // The draft is unchanged from its entry and passes the local checks, so the refusal can only
  // come from the repository.
  const PresetSaveResult result =
      run.save(PresetEditorDraft::of(entry, PresetCatalogCategory::ready, {}), entry);
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(result.errorKey, "presetSaveUnconfirmed");
  // The callback has run although the save failed, which places the failure after the checks.
  EXPECT_EQ(run.beforeCalls, 1);
}

}  // namespace
}  // namespace talvaris::platform_offer
