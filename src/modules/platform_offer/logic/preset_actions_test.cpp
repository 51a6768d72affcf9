// The preset catalogue's actions without screens: the menu of each kind of version as a table, when the
// menu is enabled, the visibilities offered, and the runs of the actions against a recording repository
// (what is written, what is re-read, which message shows, the busy flag).
#include "src/modules/platform_offer/logic/preset_actions.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "src/modules/platform_offer/testing/offer_fakes.h"

namespace talvaris::platform_offer {
namespace {

using module_presets::DurablePresetCatalogEntry;
using module_presets::PresetCatalogCategory;
using testing::EntrySpec;
using testing::FakePresetRepository;
using testing::presetEntry;
using testing::ScriptedActionHost;
using Lifecycle = module_presets::PresetCatalogLifecycle;
using A = PresetAction;

// Tables check the rules that need no run, then ActionRun drives runPresetAction on a manual event
// loop with a scripted host and a recording repository. Each table row starts from presetEntry's
// defaults, a ready, current draft whose version id is "v-1", and names only what differs. The
// host's steps and the repository's writes are compared as whole lists, so an extra, missing or
// reordered call fails as well as a wrong one. The host's answers must be set before the run
// starts, because a run goes straight through to its end.
TEST(PresetActionMenu, EachKindOfVersionOffersItsActions) {
  struct Row {
    const char* name;
    EntrySpec spec;
    std::vector<PresetAction> menu;
    bool enabled;
  };
  // The menu and the enabled flag are separate results. The published current version of an
  // archived preset still lists nextVersion while hasPresetActions is false, so testing the menu
  // for emptiness would not give the same answer.
  const std::vector<Row> rows{
      {"never published, archived, not current",
       {.current = false, .lifecycle = Lifecycle::archived},
       {A::deleteUnusedVersion},
       true},
      {"a version of an archived preset, published and current",
       {.lifecycle = Lifecycle::published, .published = true, .presetArchived = true},
       {A::nextVersion},
       false},
      {"an older published version",
       {.current = false, .lifecycle = Lifecycle::published, .published = true},
       {A::archiveVersion},
       true},
      {"the published current version",
       {.lifecycle = Lifecycle::published, .published = true},
       {A::nextVersion, A::archivePreset},
       true},
      {"its draft successor",
       {.number = 2},
       {A::edit, A::publish, A::deleteUnusedVersion, A::archivePreset},
       true},
      {"an individual draft: no publication",
       {.category = PresetCatalogCategory::individual},
       {A::edit, A::deleteUnusedVersion, A::archivePreset},
       true},
      {"an archived version that was published",
       {.current = false, .lifecycle = Lifecycle::archived, .published = true},
       {},
       false},
      {"a draft of an archived preset", {.presetArchived = true}, {A::deleteUnusedVersion}, true},
  };
  for (const Row& row : rows) {
    // Adds the row's name to any failure below, since the expectations share the same lines for
    // the whole table.
    SCOPED_TRACE(row.name);
    const DurablePresetCatalogEntry entry = presetEntry(row.spec);
    EXPECT_EQ(presetActionMenu(entry), row.menu);
    EXPECT_EQ(hasPresetActions(entry), row.enabled);
  }
}

TEST(PresetActionMenu, TheDeclarationOrderIsTheIndexAndTheMenuListsDeleteFirst) {
  // The enum puts archivePreset before deleteUnusedVersion, while the menus above list deletion
  // first. Sorting a menu by enum value would therefore change what is shown.
  EXPECT_EQ(static_cast<int>(A::archivePreset), 4);
  EXPECT_EQ(static_cast<int>(A::deleteUnusedVersion), 5);
  EXPECT_EQ(textForm(A::nextVersion), "PresetAction.nextVersion");
  // The text keys do not follow the enumerator names, so they cannot be built from textForm.
  EXPECT_EQ(presetActionTextKey(A::deleteUnusedVersion), "offerDeletePermanently");
  EXPECT_EQ(presetActionTextKey(A::archivePreset), "offerPresetArchive");
}

TEST(PresetActionMenu, APublicationOffersSelectedOrganizationsOnlyWithTargetsAndPublicOnlyForReady) {
  using V = module_presets::PresetCatalogVisibility;
  EXPECT_EQ(publishVisibilityChoices(presetEntry({})), (std::vector<V>{V::ownerOnly, V::publicCatalog}));
  // One target is enough to add selectedOrganizations. Its place between the other two matters,
  // because vectors compare element by element in order.
  EXPECT_EQ(publishVisibilityChoices(presetEntry({.targets = {"org-1"}})),
            (std::vector<V>{V::ownerOnly, V::selectedOrganizations, V::publicCatalog}));
  EXPECT_EQ(publishVisibilityChoices(presetEntry({.category = PresetCatalogCategory::individual})),
            (std::vector<V>{V::ownerOnly}));
}

TEST(PresetCardLines, TargetsAreSortedAndNamelessOnesSayUnavailable) {
  const std::vector<OrganizationId> ids{OrganizationId::require("org-b"), OrganizationId::require("org-a"),
                                        OrganizationId::require("org-c")};
  // The labels follow the sorted ids: org-a has its name trimmed to "Alfa", org-b has a blank name
  // and org-c has no name at all, so both give "?". Keeping the input order would give "?, Alfa,
  // ?" instead.
  EXPECT_EQ(targetOrganizationLabels(ids, {{"org-a", " Alfa "}, {"org-b", "  "}}, "?"), "Alfa, ?, ?");
}

TEST(PresetPrices, TheCatalogueMustHoldTheListOfPriceFamilies) {
  struct Row {
    const char* name;
    kit::Json reply;
    bool accepted;
  };
  // The key has to be present and hold an array; an empty array is enough. The object under the
  // right key and the bare array show that neither half of the rule suffices alone.
  const std::vector<Row> rows{
      {"a list", kit::Json{{"organizationPriceFamilies", kit::Json::array()}}, true},
      {"no list", kit::Json{{"tools", kit::Json::array()}}, false},
      {"another kind", kit::Json{{"organizationPriceFamilies", kit::Json::object()}}, false},
      {"not an object", kit::Json::array(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.accepted) {
      // An accepted reply comes back unchanged, not reduced to its price list.
      EXPECT_EQ(requireOrganizationPriceCatalog(row.reply), row.reply);
    } else {
      try {
        requireOrganizationPriceCatalog(row.reply);
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test on its own.
        ADD_FAILURE() << "accepted";
      } catch (const kit::StateError& e) {
        EXPECT_STREQ(e.what(), "Invalid organization price catalog");
      }
    }
  }
  kit::ManualEventLoop loop;
  // The reader throws before it has returned a future. The error must still arrive through the
  // returned future, so callers have a single failure path to handle.
  kit::Future<kit::Json> thrown =
      readOrganizationPrices([]() -> kit::Future<kit::Json> { throw kit::StateError("x"); });
  loop.runUntilIdle();
  EXPECT_TRUE(thrown.hasError());
}

// Use a new one for each case, because the fakes collect steps, writes and messages. The loop is
// the first member, so it is built before the host and repository and destroyed after them.
struct ActionRun {
  kit::ManualEventLoop loop;
  std::shared_ptr<ScriptedActionHost> host = std::make_shared<ScriptedActionHost>();
  std::shared_ptr<FakePresetRepository> repository = std::make_shared<FakePresetRepository>();
  void run(const DurablePresetCatalogEntry& entry, PresetAction action) {
    kit::Future<void> done = runPresetAction(host, repository, entry, action);
    loop.runUntilIdle();
    // A failed assertion here leaves only this helper, not the calling test, whose own
    // expectations still run. The future must also end without an error: a failed write or read is
    // reported as a message on the host, not as an exception.
    ASSERT_TRUE(done.isReady());
    EXPECT_FALSE(done.hasError());
  }
};

TEST(PresetActionRun, EachActionWritesThenReadsAgain) {
  using V = module_presets::PresetCatalogVisibility;
  struct Row {
    const char* name;
    EntrySpec spec;
    PresetAction action;
    // An empty value plays the dismissed choice; the rows whose action asks for no visibility
    // leave it empty too.
    std::optional<V> visibility;
    bool confirmed;
    std::vector<std::string> writes;
    std::vector<std::string> steps;
  };
  // Targets are sent in the entry's order, org-2 before org-1, unlike the sorted labels of the
  // card. Questions are asked inside the busy span, so a dismissed or refused one must still end
  // with "busy:0", but without a refresh because nothing was written. Edit has neither busy step.
  const std::vector<Row> rows{
      {"publish to the targets",
       {.targets = {"org-2", "org-1"}},
       A::publish,
       V::selectedOrganizations,
       false,
       {"publishVersion:v-1:selected_organizations:org-2,org-1,"},
       {"busy:1", "visibility", "refresh", "busy:0"}},
      {"publish to the public catalogue sends no targets",
       {.targets = {"org-1"}},
       A::publish,
       V::publicCatalog,
       false,
       {"publishVersion:v-1:public_catalog:"},
       {"busy:1", "visibility", "refresh", "busy:0"}},
      {"a dismissed visibility choice writes nothing",
       {},
       A::publish,
       std::nullopt,
       false,
       {},
       {"busy:1", "visibility", "busy:0"}},
      {"archive a version",
       {.current = false, .lifecycle = Lifecycle::published, .published = true},
       A::archiveVersion,
       std::nullopt,
       false,
       {"archiveVersion:v-1"},
       {"busy:1", "refresh", "busy:0"}},
      {"archive the preset",
       {},
       A::archivePreset,
       std::nullopt,
       false,
       {"archivePreset:v-1"},
       {"busy:1", "refresh", "busy:0"}},
      {"a refused deletion question or factor deletes nothing",
       {},
       A::deleteUnusedVersion,
       std::nullopt,
       false,
       {},
       {"busy:1", "confirm", "busy:0"}},
      {"a confirmed deletion",
       {},
       A::deleteUnusedVersion,
       std::nullopt,
       true,
       {"deleteUnusedVersion:v-1"},
       {"busy:1", "confirm", "refresh", "busy:0"}},
      {"edit opens the editor without the busy flag", {}, A::edit, std::nullopt, false, {}, {"editor:v-1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ActionRun run;
    run.host->visibility = row.visibility;
    run.host->deletionConfirmed = row.confirmed;
    run.run(presetEntry(row.spec), row.action);
    EXPECT_EQ(run.repository->writes, row.writes);
    EXPECT_EQ(run.host->steps, row.steps);
    // A completed action and a cancelled one are both silent; messages are left for failures.
    EXPECT_TRUE(run.host->messages.empty());
  }
}

TEST(PresetActionRun, ANextVersionOpensTheNewVersionWhileBusyOnlyAfterARead) {
  {
    ActionRun run;
    // The acting entry is "v-1", so the editor step expected below can only name the entry
    // supplied here for after the refresh.
    run.host->afterRefresh = {presetEntry({.version = "v-next", .number = 2})};
    run.run(presetEntry({.lifecycle = Lifecycle::published, .published = true}), A::nextVersion);
    EXPECT_EQ(run.repository->writes, (std::vector<std::string>{"createNextVersion:v-1"}));
    // The ":busy" suffix shows that the editor opens before the flag is released, with "busy:0"
    // last.
    EXPECT_EQ(run.host->steps,
              (std::vector<std::string>{"busy:1", "refresh", "editor:v-next:busy", "busy:0"}));
  }
  {
    ActionRun run;
    run.host->refreshSucceeds = false;
    // The successor is supplied here as well, so the absent editor step comes from the failed
    // refresh and not from a missing entry.
    run.host->afterRefresh = {presetEntry({.version = "v-next", .number = 2})};
    run.run(presetEntry({.lifecycle = Lifecycle::published, .published = true}), A::nextVersion);
    EXPECT_EQ(run.host->steps, (std::vector<std::string>{"busy:1", "refresh", "busy:0"}));
    EXPECT_EQ(run.host->messages, (std::vector<std::string>{"offerPresetSavedReadFailed"}));
  }
}

TEST(PresetActionRun, AFailedWriteIsUnconfirmedAndAFailedReadSaysSavedButNotRead) {
  {
    ActionRun run;
    run.repository->failing = {"archivePreset"};
    run.run(presetEntry({}), A::archivePreset);
    // After a failed write there is no refresh, yet the busy flag is still released.
    EXPECT_EQ(run.host->steps, (std::vector<std::string>{"busy:1", "busy:0"}));
    EXPECT_EQ(run.host->messages, (std::vector<std::string>{"offerPresetUnconfirmed"}));
  }
  {
    ActionRun run;
    run.host->refreshSucceeds = false;
    run.run(presetEntry({}), A::archivePreset);
    // The write went through and only the re-read failed, so the message differs from that of a
    // failed write.
    EXPECT_EQ(run.host->messages, (std::vector<std::string>{"offerPresetSavedReadFailed"}));
    EXPECT_FALSE(run.host->isBusy);
  }
}

TEST(PresetActionRun, WhileBusyAnotherActionDoesNothingButEditStillOpens) {
  ActionRun run;
  // Set directly on the host, so no "busy:1" step is recorded and the list starts empty.
  run.host->isBusy = true;
  run.run(presetEntry({}), A::archivePreset);
  EXPECT_TRUE(run.repository->writes.empty());
  // The empty list also rules out a "busy:0", which would release a flag that belongs to the
  // action already running.
  EXPECT_TRUE(run.host->steps.empty());
  run.run(presetEntry({}), A::edit);
  EXPECT_EQ(run.host->steps, (std::vector<std::string>{"editor:v-1:busy"}));
}

}  // namespace
}  // namespace talvaris::platform_offer
