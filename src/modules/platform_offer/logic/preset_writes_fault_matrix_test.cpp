// The preset catalogue's writes over the backend through the fault matrix: every refusal, time-out or
// strange reply of a version action ends in the catalogue's "unconfirmed" message, and of an editor save in
// its "unconfirmed" text.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_admin/testing/module_set_composition.h"
#include "src/modules/platform_offer/logic/preset_actions.h"
#include "src/modules/platform_offer/logic/preset_editor.h"
#include "src/modules/platform_offer/testing/offer_fakes.h"
#include "src/platform/platform_composition.h"

namespace talvaris::platform_offer {
namespace {

using kit::Json;
using module_presets::PresetCatalogLifecycle;
using talvaris::testing::FaultOutcome;

// What the catalogue showed after the action: its messages, joined.
kit::Future<void> actionShown(std::shared_ptr<module_presets::DurablePresetCatalogRepository> repository,
                              module_presets::DurablePresetCatalogEntry entry, PresetAction action,
                              bool confirm) {
  // The coroutine takes its arguments by value, so the repository pointer and the entry stay alive
  // across each suspension, even though the calling lambdas hold references. The host is scripted
  // before the action starts, because the action asks it for the visibility and the confirmation
  // while it runs.
  auto host = std::make_shared<testing::ScriptedActionHost>();
  host->visibility = module_presets::PresetCatalogVisibility::ownerOnly;
  host->deletionConfirmed = confirm;
  co_await runPresetAction(host, repository, std::move(entry), action);
  std::string shown;
  // Joined without a separator, so a second message, even the same key again, gives a text
  // different from the single key the row expects.
  for (const std::string& message : host->messages) shown += message;
  // The matrix's calls return no value, so the observed text leaves as a thrown StoreAnswer, which
  // the row's expected outcome is matched against.
  throw talvaris::testing::StoreAnswer(shown);
}

// The editor's counterpart of actionShown: without an entry it saves a new draft, with one it
// updates that entry's draft. No host is involved, since the save reports its outcome in its
// result.
kit::Future<void> editorShown(std::shared_ptr<module_presets::DurablePresetCatalogRepository> repository,
                              std::optional<module_presets::DurablePresetCatalogEntry> entry) {
  PresetEditorDraft draft = PresetEditorDraft::of(entry, module_presets::PresetCatalogCategory::ready, {});
  // Set for both rows, because the create row has no entry from which a name or a module could
  // come.
  draft.name = "Serwis";
  draft.modules = OrderedKeySet<ModuleKey>{ModuleKey("customers")};
  // The entry is moved here, so the draft has to be built from it first, as above.
  const PresetSaveResult result = co_await savePresetDraft(
      draft, std::move(entry), platform_admin::testing::moduleSetComposition()->moduleRegistry(), repository);
  throw talvaris::testing::StoreAnswer(result.errorKey);
}

TEST(PresetWrites, EveryActionAndSaveRunsThroughTheFaultMatrix) {
  // One world serves both matrix runs, so the replies registered below hold for each row.
  talvaris::testing::StoreTestWorld world;
  // These calls are answered with null. The deletion row aims its faults at the grant request, but
  // execute_commerce_command needs an answer as well.
  for (const char* rpc : {"publish_platform_module_preset_version", "archive_platform_module_preset_version",
                          "archive_platform_module_preset", "create_platform_module_preset_draft",
                          "update_platform_module_preset_draft", "execute_commerce_command"}) {
    world.fake->onRpc(rpc, [](const Json&, const auto&) { return Json(nullptr); });
  }
  // Unlike the writes above, this one returns an id, so its ordinary reply is a string and null
  // counts as a strange reply.
  world.fake->onRpc("create_next_platform_module_preset_version",
                    [](const Json&, const auto&) { return Json("f1000000-0000-4000-8000-000000000001"); });
  world.fake->onRpc("issue_commerce_step_up_grant",
                    [](const Json&, const auto&) { return Json("f2000000-0000-4000-8000-000000000001"); });
  auto repository = std::make_shared<module_presets::SupabaseDurablePresetCatalogRepository>(world.client);
  const auto draft = testing::presetEntry({});
  const auto published =
      testing::presetEntry({.lifecycle = PresetCatalogLifecycle::published, .published = true});
  // Published but no longer current, for archiving a single version; the other two entries keep
  // the spec's default of being current.
  const auto older = testing::presetEntry(
      {.current = false, .lifecycle = PresetCatalogLifecycle::published, .published = true});
  // The writes' replies carry no organization's data: no case of another organization's row.
  const auto cases = [](const char* failed) {
    return talvaris::testing::everyFault(FaultOutcome::answers(failed), false);
  };
  // The default expected key fits the catalogue's actions, which answer through the host's
  // messages; the editor rows pass their own key. The calls passed in capture the test's locals by
  // reference, so they may run only while this test is still in progress.
  const auto row = [&](const char* name, const char* rpc, std::function<kit::Future<void>()> call,
                       const char* failed = "offerPresetUnconfirmed") {
    // The path is the fixed prefix plus the call's name, so
    // "publish_platform_module_preset_version" is faulted at
    // "/rest/v1/rpc/publish_platform_module_preset_version". A name that differs from the request
    // the action sends would put the fault on a call that never happens.
    return talvaris::testing::StoreFaultRow{{.name = name,
                                             .method = "POST",
                                             .path = std::string("/rest/v1/rpc/") + rpc,
                                             .foreignReply = Json(nullptr),
                                             .call = std::move(call)},
                                            cases(failed)};
  };
  // Only the deletion row passes true, as confirmDeletion answers with that value; with false the
  // action would be told that the operator declined.
  talvaris::testing::runStoreFaultMatrix(
      world, {row("publish", "publish_platform_module_preset_version",
                  [&] { return actionShown(repository, draft, PresetAction::publish, false); }),
              row("archive a version", "archive_platform_module_preset_version",
                  [&] { return actionShown(repository, older, PresetAction::archiveVersion, false); }),
              row("archive the preset", "archive_platform_module_preset",
                  [&] { return actionShown(repository, draft, PresetAction::archivePreset, false); }),
              row("delete an unused version", "issue_commerce_step_up_grant",
                  [&] { return actionShown(repository, draft, PresetAction::deleteUnusedVersion, true); }),
              row(
                  "create a draft", "create_platform_module_preset_draft",
                  [&] { return editorShown(repository, std::nullopt); }, "presetSaveUnconfirmed"),
              row(
                  "update a draft", "update_platform_module_preset_draft",
                  [&] { return editorShown(repository, draft); }, "presetSaveUnconfirmed")});
  // A next version needs its new id: a reply without one is unconfirmed too.
  talvaris::testing::runStoreFaultMatrix(
      world, {{{.name = "next version",
                .method = "POST",
                .path = "/rest/v1/rpc/create_next_platform_module_preset_version",
                .foreignReply = Json(nullptr),
                .call = [&] { return actionShown(repository, published, PresetAction::nextVersion, false); }},
               talvaris::testing::everyFault(FaultOutcome::answers("offerPresetUnconfirmed"), false)}});
}

}  // namespace
}  // namespace talvaris::platform_offer
