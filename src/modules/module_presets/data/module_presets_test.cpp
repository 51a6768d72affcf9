// The compiled presets, the catalogue entry reader, the preset policy's issues in order, the plan
// version choice, the fallbacks and the durable catalogue's wire calls.
#include "src/modules/module_presets/data/module_presets.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/read_failure.h"
#include "src/core/write_failure.h"
#include "src/l10n/testing/keyed_failure_text.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/module_presets/texts/presets_keyed_texts.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris::module_presets {
namespace {

using kit::Json;
using I = PresetCatalogValidationIssue;
using testing::FaultOutcome;

// Follows preset data from a catalogue row to the write call, against a fake backend. entryRow
// supplies one valid row, which the reader tests override column by column and the plan version
// and repository tests turn into entries. recipe and registry do the same for the policy: each
// case edits a fresh valid definition and checks it against a small module graph. The fixture
// records the parameters of the writes and lets a test swap the replies. A changed default in the
// shared row or recipe therefore shifts the starting point of many cases, and failures are
// compared as PresetTexts("pl") renders them.
Json entryRow(Json extra = Json::object()) {
  kit::JsonObjectBuilder row(Json{{"preset_id", "pr-1"},
                                  {"version_id", "v-1"},
                                  {"preset_revision", 2.9},
                                  {"version_revision", 5},
                                  {"is_current_version", true},
                                  {"category", "ready"},
                                  {"creation_source", "platform_owner"},
                                  {"lifecycle", "published"},
                                  {"visibility", "public_catalog"},
                                  {"module_keys", Json::array({"customers", "devices", "customers"})},
                                  {"stable_key", "service_cmms"},
                                  {"version_number", 3},
                                  {"display_name", "Serwis"},
                                  {"description", nullptr},
                                  {"source_organization_id", nullptr},
                                  {"questionnaire_submission_id", nullptr},
                                  {"target_organization_ids", Json::array({})},
                                  {"version_created_at", "2026-05-01T10:00:00Z"},
                                  {"version_created_by", nullptr},
                                  {"published_at", "2026-05-02T10:00:00Z"},
                                  {"version_archived_at", nullptr},
                                  {"preset_archived_at", nullptr}});
  // Overrides are applied after the defaults, so a member of extra replaces the column of the same
  // name and leaves the rest valid. A case then fails for the column it names and not for another
  // one.
  for (const kit::JsonMember& m : extra.members()) row.set(m.key, m.value);
  return row.build();
}

// An empty string means that the row was accepted, which lets a case table hold successes and
// failures in one column. The catch-all passes on whatever was thrown, so a failure with a message
// key and a plain contract error both become comparable text.
std::string entryFailure(const Json& row) {
  try {
    DurablePresetCatalogEntry::fromJson(row);
    return "";
  } catch (...) {
    return testing::keyedFailureText(PresetTexts("pl"), std::current_exception());
  }
}

// A repository call's failure as its row reads in Polish.
template <class T>
std::string presetFailure(testing::StoreTestWorld& world, const kit::Future<T>& future) {
  // The future has to be settled before it is asked for its error; a call still pending has no
  // error yet and would read as a success.
  world.settle(future);
  return future.hasError() ? testing::keyedFailureText(PresetTexts("pl"), future.error()) : "";
}

// Each required column of a catalogue entry, missing, refuses the entry (never a default).
TEST(DurablePresetCatalogEntry, EveryRequiredColumnMustBeThere) {
  // The four code columns share this one message, which does not name the column; the other
  // required columns name theirs.
  const std::string badContract = "Nieprawidłowy kontrakt trwałego presetu.";
  std::vector<kit::testing::RequiredMember> members;
  for (const char* code : {"category", "creation_source", "lifecycle", "visibility"})
    members.emplace_back(code, badContract);
  // version_created_at is required here although DurablePresetCatalogEntry has no field for it:
  // the reader checks the column and does not hand it on.
  for (const char* column :
       {"preset_id", "version_id", "preset_revision", "version_revision", "is_current_version", "stable_key",
        "version_number", "display_name", "version_created_at"})
    members.emplace_back(column, std::string("platform module preset: ") + column + " is required");
  kit::testing::expectMembersRequired(entryRow(), members, [](const Json& row) { return entryFailure(row); });
}

// Pins what other code relies on in the compiled presets: their keys, the text key of the name and
// the extension's dependency list, by which presetExtensionsSupportedBy decides whether a preset
// is offered.
TEST(ModulePresets, CompiledPresetsAndTheirExtensions) {
  EXPECT_EQ(serviceCmmsPreset().key.value(), "service_cmms");
  EXPECT_EQ(serviceCmmsPreset().moduleKeys.size(), 10u);
  EXPECT_EQ(equipmentRentalPreset().displayNameKey, "presetEquipmentRentalName");
  const auto extension = equipmentRentalPresetExtension();
  EXPECT_EQ(extension->key().value(), "equipment_rental_preset");
  EXPECT_EQ(extension->version(), "1.0.0");
  // The keys are copied into a vector so that their order is compared too; reordering the modules
  // of the rental preset's extension fails this test even if the set stays the same.
  std::vector<std::string> dependencies;
  for (const ExtensionKey& key : extension->dependencies()) dependencies.push_back(key.value());
  EXPECT_EQ(dependencies, (std::vector<std::string>{"rentals", "resources", "customers", "calendar"}));
  // The extension contributes just its preset. The modules come from the extensions it depends on,
  // so it must not define any itself.
  ASSERT_EQ(extension->modulePresets().size(), 1u);
  EXPECT_TRUE(extension->modules().empty());
}

TEST(DurablePresetCatalogEntry, ReadsTheRowAndRefusesForeignCodes) {
  const DurablePresetCatalogEntry entry = DurablePresetCatalogEntry::fromJson(entryRow());
  // The row holds 2.9, and the reader cuts off the fraction instead of rounding to 3 or refusing
  // the number.
  EXPECT_EQ(entry.presetRevision, 2) << "truncated";
  // The row lists customers, devices, customers; the ordered set keeps two keys.
  EXPECT_EQ(entry.definition.moduleKeys.size(), 2u) << "duplicates collapse";
  EXPECT_TRUE(entry.publishedAt.has_value());
  // The default row is the current version and is not archived, so its published lifecycle alone
  // makes it uneditable. Changing only the lifecycle to draft in the next check is enough to turn
  // the answer.
  EXPECT_FALSE(entry.isEditableDraft());
  EXPECT_TRUE(DurablePresetCatalogEntry::fromJson(entryRow(Json{{"lifecycle", "draft"}})).isEditableDraft());

  struct Case {
    const char* name;
    Json extra;
    const char* failure;
  };
  // An empty failure text marks a row that must be read. Null targets count as no targets, while
  // an object in their place is refused. Numbers are cut toward zero, so -2.5 becomes -2, but must
  // first fit a signed 64-bit integer: -9.3e18 lies below its minimum of about -9.22e18 and is
  // refused, as is 1.8e70 at the other end. The visibility code must be spelled as the catalogue
  // spells it, so public does not pass for public_catalog.
  const std::vector<Case> cases = {
      {"module catalogue visibility", Json{{"visibility", "public"}},
       "Nieprawidłowy kontrakt trwałego presetu."},
      {"null category", Json{{"category", nullptr}}, "Nieprawidłowy kontrakt trwałego presetu."},
      {"module keys as text", Json{{"module_keys", "customers"}}, "Oczekiwano listy w kontrakcie presetu."},
      {"null targets", Json{{"target_organization_ids", nullptr}}, ""},
      {"targets as object", Json{{"target_organization_ids", Json::object()}},
       "Oczekiwano listy w kontrakcie presetu."},
      {"bad created at", Json{{"version_created_at", "yesterday"}},
       "platform module preset: version_created_at is not a date-time"},
      {"a version number beyond the integers", Json{{"version_number", 1.8e70}},
       "platform module preset: version_number is out of range"},
      {"a revision beyond the integers", Json{{"preset_revision", -9.3e18}},
       "platform module preset: preset_revision is out of range"},
      {"a negative real truncates toward zero", Json{{"version_revision", -2.5}}, ""},
      {"a blank preset id", Json{{"preset_id", " "}}, "platform module preset: preset_id must not be blank"},
      {"a blank version id", Json{{"version_id", ""}},
       "platform module preset: version_id must not be blank"},
      {"a blank source organization", Json{{"source_organization_id", "\t"}},
       "platform module preset: source_organization_id must not be blank"},
      {"a blank questionnaire submission", Json{{"questionnaire_submission_id", " "}},
       "platform module preset: questionnaire_submission_id must not be blank"},
      {"a blank target organization", Json{{"target_organization_ids", Json::array({"org-1", " "})}},
       "platform module preset: target_organization_ids must not hold a blank id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entryFailure(entryRow(c.extra)), c.failure);
  }
  // Only the refusal is checked, not its wording, because the key type throws its own error for a
  // malformed key.
  EXPECT_NE(entryFailure(entryRow(Json{{"stable_key", "Bad Key"}})), "");

  // Ids are trimmed before duplicates are removed. " org-1" and "org-1 " both become org-1, so
  // three targets end as two, in the order in which they first appear. Removing duplicates before
  // trimming would keep org-1 twice.
  const DurablePresetCatalogEntry padded = DurablePresetCatalogEntry::fromJson(
      entryRow(Json{{"preset_id", " pr-1 "},
                    {"version_id", "v-1\n"},
                    {"source_organization_id", " org-9"},
                    {"target_organization_ids", Json::array({" org-1", "org-2", "org-1 "})}}));
  EXPECT_EQ(padded.presetId, "pr-1");
  EXPECT_EQ(padded.versionId, "v-1");
  EXPECT_EQ(padded.definition.sourceOrganizationId, OrganizationId::require("org-9"));
  EXPECT_EQ(padded.definition.targetOrganizationIds,
            (std::vector<OrganizationId>{OrganizationId::require("org-1"), OrganizationId::require("org-2")}))
      << "trimmed ids collapse";
}

// The module graph of the policy cases is a chain: devices needs locations, and locations needs
// customers. rentals stands alone, and boats, which one case uses, is left out on purpose to be
// unknown.
std::shared_ptr<const ModuleRegistry> registry() {
  // Every module gets the same name key, since the cases here depend on module keys and
  // dependencies only.
  auto def = [](const std::string& key,
                std::vector<ModuleKey> deps = {}) -> std::shared_ptr<const TalvarisModule> {
    return std::make_shared<const TalvarisModuleDefinition>(
        "moduleName", ModuleKey(key),
        TalvarisModuleDefinition::Options{.dependencies = OrderedKeySet<ModuleKey>(deps)});
  };
  return std::make_shared<const ModuleRegistry>(std::vector<std::shared_ptr<const TalvarisModule>>{
      def("customers"), def("locations", {ModuleKey("customers")}), def("devices", {ModuleKey("locations")}),
      def("rentals")});
}

// The smallest definition the policy accepts. The struct's defaults supply version 1, a ready
// category, the platform owner as source, a draft lifecycle and owner-only visibility; customers
// has no dependencies, so one module is a complete set.
PresetCatalogDefinition recipe() {
  PresetCatalogDefinition d{.key = ModulePresetKey("serwis")};
  d.displayName = "Serwis";
  d.moduleKeys = OrderedKeySet<ModuleKey>({ModuleKey("customers")});
  return d;
}

// A definition can break several rules at once, and the policy reports one of them. Cases with
// more than one fault fix the checking order; the others isolate a single rule.
TEST(PresetCatalogPolicy, TheFirstIssueInCheckingOrderWins) {
  using Cat = PresetCatalogCategory;
  using Src = PresetCatalogCreationSource;
  using Life = PresetCatalogLifecycle;
  using Vis = PresetCatalogVisibility;
  struct Case {
    const char* name;
    // The edit changes a fresh recipe in place, and an issue of nullopt means that the edited
    // definition must still be valid.
    std::function<void(PresetCatalogDefinition&)> edit;
    std::optional<I> issue;
  };
  const std::vector<Case> cases = {
      {"valid owner-only draft", [](auto&) {}, std::nullopt},
      {"blank name and no modules",
       [](auto& d) {
         // Both the name and the module set are wrong, and the name is reported, so it is checked
         // first. A single space counts as an empty name.
         d.displayName = " ";
         d.moduleKeys = {};
       },
       I::emptyName},
      {"version 0", [](auto& d) { d.versionNumber = 0; }, I::invalidVersion},
      {"no modules", [](auto& d) { d.moduleKeys = {}; }, I::emptyModuleSet},
      {"unregistered module", [](auto& d) { d.moduleKeys = OrderedKeySet<ModuleKey>({ModuleKey("boats")}); },
       I::unknownModule},
      {"transitive dependency missing",
       [](auto& d) {
         // devices finds its locations in the set, but locations does not find customers. A
         // dependency must be selected explicitly; the policy does not add it.
         d.moduleKeys = OrderedKeySet<ModuleKey>({ModuleKey("devices"), ModuleKey("locations")});
       },
       I::missingMandatoryDependency},
      {"whole closure",
       [](auto& d) {
         // The same set with customers added passes, although each module stands before the one it
         // needs: the order of the keys does not matter.
         d.moduleKeys =
             OrderedKeySet<ModuleKey>({ModuleKey("devices"), ModuleKey("locations"), ModuleKey("customers")});
       },
       std::nullopt},
      {"questionnaire of a ready preset", [](auto& d) { d.creationSource = Src::questionnaire; },
       I::questionnaireMustBeIndividual},
      {"questionnaire without submission, wrong visibility too",
       [](auto& d) {
         // The definition lacks a submission id and is also an individual preset outside
         // owner-only visibility. The submission id is reported, so the questionnaire rules come
         // before the rule on individual visibility.
         d.creationSource = Src::questionnaire;
         d.category = Cat::individual;
         d.visibility = Vis::publicCatalog;
       },
       I::questionnaireRequiresSubmissionId},
      {"individual in selected organizations",
       [](auto& d) {
         // There are no target organizations either, so the rule on missing targets is broken as
         // well; the rule for individual presets is checked before it.
         d.category = Cat::individual;
         d.visibility = Vis::selectedOrganizations;
       },
       I::individualMustBeOwnerOnly},
      {"individual published",
       [](auto& d) {
         // Visibility stays owner-only, otherwise individualMustBeOwnerOnly could be reported in
         // place of the publishing rule.
         d.category = Cat::individual;
         d.lifecycle = Life::published;
       },
       I::individualCannotBePublished},
      {"ready draft in public catalogue", [](auto& d) { d.visibility = Vis::publicCatalog; },
       I::draftCannotBePublicCatalog},
      {"ready archived in public catalogue",
       [](auto& d) {
         // An archived preset may keep its public visibility. The case before this one differs
         // only in being a draft and is refused.
         d.visibility = Vis::publicCatalog;
         d.lifecycle = Life::archived;
       },
       std::nullopt},
      {"selected organizations without targets", [](auto& d) { d.visibility = Vis::selectedOrganizations; },
       I::selectedOrganizationsRequiresTargets},
      {"owner-only with targets",
       [](auto& d) { d.targetOrganizationIds = {OrganizationId::require("org-1")}; },
       I::ownerOnlyCannotHaveVisibleOrganizations},
      {"public with targets",
       [](auto& d) {
         // The lifecycle has to be published here: a draft in the public catalogue is an issue of
         // its own and could hide the one about targets.
         d.visibility = Vis::publicCatalog;
         d.lifecycle = Life::published;
         d.targetOrganizationIds = {OrganizationId::require("org-1")};
       },
       I::publicCatalogCannotHaveVisibleOrganizations},
  };
  const PresetCatalogPolicy policy(registry());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new recipe, because an edit left over from the previous case would
    // add a second fault.
    PresetCatalogDefinition d = recipe();
    c.edit(d);
    EXPECT_EQ(policy.firstIssue(d), c.issue);
    // An issue that a case expects must also have a row in the Polish table, since the exception
    // carries only the key and the message is looked up from it.
    if (c.issue) EXPECT_TRUE(PresetTexts("pl").contains(presetCatalogValidationKey(*c.issue)));
  }
  PresetCatalogDefinition blank = recipe();
  blank.displayName = "";
  // validate reports by throwing, so returning normally has to reach FAIL, or the checks in the
  // handler would be skipped unnoticed.
  try {
    policy.validate(blank);
    FAIL();
  } catch (const PresetCatalogValidationException& e) {
    // The exception gives the issue for code that branches on it, and the kind and key of a
    // WriteFailure for code that only shows the message.
    EXPECT_EQ(e.issue(), I::emptyName);
    EXPECT_EQ(e.kind(), WriteOutcome::invalid);
    EXPECT_EQ(talvaris::testing::keyedFailureText(PresetTexts("pl"), std::current_exception()),
              "Nazwa presetu katalogowego jest wymagana.");
  }
}

TEST(CommercialPlanVersionSelection, KeepsThePlansVersionAndNewTargetsOnly) {
  // Only the version id, lifecycle and archive time vary. The category stays ready and the preset
  // itself is not archived, so these three columns decide whether an entry is a new target.
  auto entry = [](const char* version, const char* lifecycle, Json archived) {
    return DurablePresetCatalogEntry::fromJson(
        entryRow(Json{{"version_id", version}, {"lifecycle", lifecycle}, {"version_archived_at", archived}}));
  };
  // v-old is archived and thus no new target, but the plan already uses it and it stays. v-new is
  // published and not archived. v-draft and v-gone fail on their lifecycle and are not the plan's
  // version, so they drop out.
  const std::vector<DurablePresetCatalogEntry> entries = {
      entry("v-old", "published", "2026-06-01T00:00:00Z"), entry("v-new", "published", nullptr),
      entry("v-draft", "draft", nullptr), entry("v-gone", "archived", "2026-06-01T00:00:00Z")};
  std::vector<std::string> kept;
  for (const auto& e : CommercialPlanVersionSelection::choices(entries, PresetVersionId::require("v-old")))
    kept.push_back(e.versionId.value());
  EXPECT_EQ(kept, (std::vector<std::string>{"v-old", "v-new"}));
  // All four entries carry the stable key service_cmms, so the compiled preset of that key gives
  // way and only the rental preset is left.
  const auto fallbacks = compiledPresetFallbacks({serviceCmmsPreset(), equipmentRentalPreset()}, entries);
  ASSERT_EQ(fallbacks.size(), 1u);
  EXPECT_EQ(fallbacks[0].key, equipmentRentalPresetKey);
}

// Connects the repository to a fake backend. The handlers read the reply members at the time of
// the call, so a test sets a reply first and then calls.
struct CatalogueFixture : ::testing::Test {
  testing::StoreTestWorld world;
  // Members are initialized in declaration order, so world must stay above the repository that is
  // built from its client.
  SupabaseDurablePresetCatalogRepository repository{world.client};
  // Holds the latest parameters under each call's name; a repeated call overwrites the earlier
  // ones, and a missing name means that the call was not made since the last clear.
  std::map<std::string, Json> sent;
  Json listReply = Json::array({entryRow()});
  Json nextVersionReply = Json("v-2");
  void SetUp() override {
    for (const char* rpc : {"create_platform_module_preset_draft", "update_platform_module_preset_draft",
                            "publish_platform_module_preset_version", "archive_platform_module_preset",
                            "archive_platform_module_preset_version", "issue_commerce_step_up_grant",
                            "execute_commerce_command"}) {
      // rpc is captured by value because the handler outlives the loop variable; the pointer
      // itself stays valid as it refers to a string literal.
      world.fake->onRpc(rpc, [this, rpc](const Json& p, const auto&) {
        sent[rpc] = p;
        return Json("g-1");
      });
    }
    // The list and next-version calls answer from the members and do not write to sent, so an
    // assertion on sent says nothing about them.
    world.fake->onRpc("list_platform_module_presets_for_owner",
                      [this](const Json&, const auto&) { return listReply; });
    world.fake->onRpc("create_next_platform_module_preset_version",
                      [this](const Json&, const auto&) { return nextVersionReply; });
  }
  DurablePresetCatalogEntry entry(Json extra = Json::object()) {
    return DurablePresetCatalogEntry::fromJson(entryRow(extra));
  }
};

TEST_F(CatalogueFixture, ListsAndRefusesAnythingButAList) {
  EXPECT_EQ(testing::settledValue(world, repository.listPresets()).size(), 1u);
  // An empty array is a valid empty catalogue. An object is refused, because reading it as empty
  // would make a malformed reply look like a catalogue without presets.
  listReply = Json::array({});
  EXPECT_TRUE(testing::settledValue(world, repository.listPresets()).empty());
  listReply = Json::object();
  EXPECT_EQ(presetFailure(world, repository.listPresets()), "Nieprawidłowa odpowiedź katalogu presetów.");
}

TEST_F(CatalogueFixture, WritesCarryTheRevisionsTheyWereMadeFrom) {
  // The source, the category and the submission id are set together, since the policy accepts a
  // questionnaire preset only as an individual one with a submission.
  PresetCatalogDefinition questionnaire = recipe();
  questionnaire.creationSource = PresetCatalogCreationSource::questionnaire;
  questionnaire.category = PresetCatalogCategory::individual;
  questionnaire.questionnaireSubmissionId = QuestionnaireSubmissionId::require("sub-1");
  testing::settledValue(world, repository.createDraft(questionnaire));
  EXPECT_EQ(sent["create_platform_module_preset_draft"]["creation_source_input"], Json("questionnaire"));
  EXPECT_EQ(sent["create_platform_module_preset_draft"]["questionnaire_submission_id_input"], Json("sub-1"));
  EXPECT_EQ(sent["create_platform_module_preset_draft"]["module_keys_input"], Json::array({"customers"}));

  PresetCatalogDefinition system = recipe();
  system.creationSource = PresetCatalogCreationSource::system;
  // Clearing drops the record of the draft created above; without it the check for an empty map
  // could not show that a system preset is refused before any call goes out.
  sent.clear();
  EXPECT_EQ(testing::settledFailure(world, repository.createDraft(system)),
            "System presets can only be created by a controlled migration.");
  EXPECT_TRUE(sent.empty());

  // The entry was read with preset revision 2.9, cut to 2, and version revision 5. An update sends
  // both as the expected revisions, so the backend can tell what state the edit started from.
  testing::settledValue(world, repository.updateDraft(entry(), recipe()));
  const Json update = sent["update_platform_module_preset_draft"];
  EXPECT_EQ(update["expected_preset_revision_input"], Json(2));
  EXPECT_EQ(update["expected_version_revision_input"], Json(5));
  // The stable key, category and source are not part of an update, even though the recipe passed
  // in holds values for them.
  for (const char* never : {"stable_key_input", "category_input", "creation_source_input"}) {
    EXPECT_FALSE(update.contains(never)) << never;
  }

  // Archiving a preset from a version that is not current is refused locally: the failure is of
  // the blocked kind and no archive call is recorded.
  const kit::Future<void> archived = repository.archivePreset(entry(Json{{"is_current_version", false}}));
  EXPECT_EQ(presetFailure(world, archived), "Preset można archiwizować tylko z jego bieżącej wersji.");
  EXPECT_EQ(writeFailureKeyOf(archived.error(), WriteOutcome::blocked), "archiveOnlyCurrentVersion");
  EXPECT_FALSE(sent.contains("archive_platform_module_preset"));

  // The deletion first asks for a grant tied to the exact command. The target is version v-1 with
  // its own revision 5, while the preset revision 2 travels among the parameters. The whole object
  // is compared, so an added or renamed parameter fails the test too.
  testing::settledValue(world, repository.deleteUnusedVersion(entry()));
  EXPECT_EQ(sent["issue_commerce_step_up_grant"],
            (Json{{"command_input", "preset.delete_unused_version"},
                  {"target_input", "v-1"},
                  {"expected_revision_input", 5},
                  {"parameters_input", Json{{"preset_id_input", "pr-1"},
                                            {"version_id_input", "v-1"},
                                            {"expected_preset_revision_input", 2}}}}));
}

TEST_F(CatalogueFixture, ANewVersionIdMustBeATextThatIsNotBlank) {
  EXPECT_EQ(testing::settledValue(world, repository.createNextVersion(entry())), "v-2");
  // Padding is trimmed from a new id, as it is from the ids in a row, so " v-3 " is returned as
  // v-3.
  nextVersionReply = Json(" v-3 ");
  EXPECT_EQ(testing::settledValue(world, repository.createNextVersion(entry())), "v-3");
  // Empty text, blanks and a number all fail under the same key; the number 7 is not converted to
  // text.
  for (Json bad : {Json(""), Json("  "), Json(7)}) {
    nextVersionReply = bad;
    const kit::Future<PresetVersionId> created = repository.createNextVersion(entry());
    EXPECT_EQ(presetFailure(world, created), "Nieprawidłowy identyfikator nowej wersji.");
    EXPECT_EQ(failureKeyOf(created.error()), "newVersionIdInvalid");
  }
}

TEST_F(CatalogueFixture, CallsRunTheFaultMatrix) {
  // The list call reads its reply, so an object in place of the array has to end as
  // catalogReplyInvalid.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/list_platform_module_presets_for_owner",
       .foreignReply = Json::object(),
       .call = [&] { return testing::discard(repository.listPresets()); }},
      testing::passThroughFaults(testing::failsWithCode<ReadFailure>("catalogReplyInvalid")));
  // Archiving a version ignores the reply, so an array nobody expects still counts as success.
  testing::runStoreFaultMatrix(world,
                               {.method = "POST",
                                .path = "/rest/v1/rpc/archive_platform_module_preset_version",
                                .foreignReply = Json::array({}),
                                .call = [&] { return repository.archiveVersion(entry()); }},
                               testing::passThroughFaults(FaultOutcome::succeeds()));
}

// The remaining writes read no reply (a new version only its id); the deletion goes through the commerce
// gateway, which repeats a lost answer once.
TEST_F(CatalogueFixture, TheRemainingWritesRunTheFaultMatrix) {
  using testing::StoreFault;
  // Shared by the writes that do not look at the reply: a foreign reply is a success for them, and
  // the other faults are passed on.
  const auto noReply = testing::passThroughFaults(FaultOutcome::succeeds());
  auto rpc = [](const char* name) { return std::string("/rest/v1/rpc/") + name; };
  // The deletion makes two calls. The fixture answers the grant, and the faults hit the command
  // that follows. Its timeout and malformed reply end as successes, unlike in the other rows,
  // because the gateway's second attempt gets a proper answer.
  testing::runStoreFaultMatrix(
      world, {
                 {{.name = "draft",
                   .method = "POST",
                   .path = rpc("create_platform_module_preset_draft"),
                   .foreignReply = Json::object(),
                   .call = [&] { return repository.createDraft(recipe()); }},
                  noReply},
                 {{.name = "draft update",
                   .method = "POST",
                   .path = rpc("update_platform_module_preset_draft"),
                   .foreignReply = Json::object(),
                   .call = [&] { return repository.updateDraft(entry(), recipe()); }},
                  noReply},
                 {{.name = "next version",
                   .method = "POST",
                   .path = rpc("create_next_platform_module_preset_version"),
                   .foreignReply = Json("v-9"),
                   .call = [&] { return testing::discard(repository.createNextVersion(entry())); }},
                  noReply},
                 {{.name = "publish",
                   .method = "POST",
                   .path = rpc("publish_platform_module_preset_version"),
                   .foreignReply = Json::object(),
                   .call =
                       [&] {
                         // An organization is passed along because selected-organizations
                         // visibility without a target is an issue under the policy.
                         return repository.publishVersion(entry(),
                                                          PresetCatalogVisibility::selectedOrganizations,
                                                          {OrganizationId::require("org-1")});
                       }},
                  noReply},
                 {{.name = "preset archive",
                   .method = "POST",
                   .path = rpc("archive_platform_module_preset"),
                   .foreignReply = Json::object(),
                   .call = [&] { return repository.archivePreset(entry()); }},
                  noReply},
                 {{.name = "unused version deletion",
                   .method = "POST",
                   .path = rpc("execute_commerce_command"),
                   .foreignReply = Json::object(),
                   .call = [&] { return repository.deleteUnusedVersion(entry()); }},
                  testing::withOutcomes(noReply, {{StoreFault::timeout, FaultOutcome::succeeds()},
                                                  {StoreFault::malformedJson, FaultOutcome::succeeds()}})},
             });
}

}  // namespace
}  // namespace talvaris::module_presets
