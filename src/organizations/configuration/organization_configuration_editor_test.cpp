// The editor's state machine: both generation counters drop overtaken loads and applies, a version
// conflict blocks edits until a reload, and apply needs the very read it was previewed from.
#include "src/organizations/configuration/organization_configuration_editor.h"

#include <gtest/gtest.h>

#include "kit/backend/errors.h"
#include "src/core/kernel_argument_error.h"
#include "src/organizations/configuration/organization_configuration_test_support.h"

namespace talvaris {
namespace {

using Status = OrganizationConfigurationEditorStatus;
using FailureKind = OrganizationConfigurationEditorFailureKind;
using testing::moduleJson;

// Drives the editor through a scripted port and a hand-run loop, checking its state both between
// and after asynchronous steps. The fixture queues one read for the first load, and settle() runs
// the loop until it is idle. Calls such as selectOrganization() start at once, so loading or
// applying can be seen before settle(). Setting hold makes the port keep its reads waiting in
// held, where a test finishes them in the order it needs.
struct EditorFixture : testing::ConfigurationFixture {
  EditorFixture() : ConfigurationFixture(true) {
    // The empty actor has both rights false, so edits of the configured set are refused in these
    // tests, while preferences can be drafted.
    editor = OrganizationConfigurationEditor::create(command, {});
    port->readReplies.push_back(read);
  }
  void settle() { loop.runUntilIdle(); }
  std::shared_ptr<OrganizationConfigurationEditor> editor;
};

TEST(OrganizationConfigurationEditor, SelectingLoadsOnceAndBlankClears) {
  EditorFixture f;
  auto selected = f.editor->selectOrganization(OrganizationId::require(" org-1 "));
  EXPECT_EQ(f.editor->status(), Status::loading);
  f.settle();
  EXPECT_EQ(f.editor->status(), Status::editing);
  EXPECT_EQ(f.port->lastReadId, OrganizationId::require("org-1"));
  EXPECT_EQ(f.editor->organizationName(), "Serwis Północ");
  EXPECT_EQ(f.editor->preferenceOffModuleKeys(), std::vector<std::string>{"rentals"});
  // One selection moves this counter twice: clear() invalidates the reads and reload() does so
  // again. The selection counter moves once.
  EXPECT_EQ(f.editor->readGeneration(), 2);
  EXPECT_EQ(f.editor->selectionGeneration(), 1);

  f.editor->selectOrganization(OrganizationId::require("org-1"));
  f.settle();
  EXPECT_EQ(f.port->reads, 1u) << "already loaded and editing";

  f.editor->selectOrganization(std::nullopt);
  EXPECT_EQ(f.editor->status(), Status::idle);
  EXPECT_EQ(f.editor->organizationId(), std::nullopt);
  EXPECT_EQ(f.editor->selectionGeneration(), 2);
  // organizationId() is none after the clearing, so reload() returns before it asks the port.
  f.editor->reload();
  EXPECT_EQ(f.port->reads, 1u) << "no organization, no load";
}

// Both loads wait in the port at the same time. The first answer is good but carries an outdated
// ticket, so it must neither be adopted nor end the loading state of org-2.
TEST(OrganizationConfigurationEditor, ALoadOvertakenBySelectionLeavesTheNewOrganization) {
  EditorFixture f;
  f.port->hold = true;
  f.editor->selectOrganization(OrganizationId::require("org-1"));
  f.editor->selectOrganization(OrganizationId::require("org-2"));
  ASSERT_EQ(f.port->held.size(), 2u);
  f.port->held[0].complete(*f.read);
  f.settle();
  EXPECT_EQ(f.editor->status(), Status::loading);
  EXPECT_EQ(f.editor->organizationId(), "org-2");
  // The second load holds the latest tickets, so its failure does count. read() stays null because
  // clear() dropped any read at the selection.
  f.port->held[1].completeError(std::make_exception_ptr(kit::StateError("down")));
  f.settle();
  EXPECT_EQ(f.editor->status(), Status::error);
  EXPECT_EQ(f.editor->failure()->message, "Organization configuration could not be read.");
  EXPECT_EQ(f.editor->read(), nullptr);
}

TEST(OrganizationConfigurationEditor, DraftsNormalisedPreferencesAndPreviewsOnlyWhatIsDrafted) {
  EditorFixture f;
  f.editor->selectOrganization(OrganizationId::require("org-1"));
  f.settle();
  // Normalising happens on the way in, so the draft is keyed "devices" and the later lookup with
  // "Devices" finds it.
  f.editor->setModulePreference(false, "  DEVICES ");
  EXPECT_EQ(f.editor->preferenceDraft(), (std::map<std::string, bool>{{"devices", false}}));
  EXPECT_EQ(f.editor->previewModulePreference("reports"), std::nullopt);
  auto preview = f.editor->previewModulePreference("Devices");
  ASSERT_TRUE(preview);
  EXPECT_TRUE(preview->isValid());
  EXPECT_TRUE(f.editor->canApply());
  // The owner's actor may not replace the configured set.
  f.editor->toggleConfiguredModule("reports");
  EXPECT_FALSE(f.editor->configuredModulesDraft().contains("reports"));
  EXPECT_EQ(f.editor->configuredModulesDraftValidation(), std::nullopt);
}

TEST(OrganizationConfigurationEditor, AppliesAndAdoptsTheReadBack) {
  EditorFixture f;
  f.editor->selectOrganization(OrganizationId::require("org-1"));
  f.settle();
  const auto after =
      testing::ConfigurationFixture::readOf("org-1", {moduleJson("devices", true, true, true)}, true, "v-2");
  // Replaces the queued replies after the first load, so that the read following the write returns
  // v-2.
  f.port->readReplies = {after};
  f.editor->setModulePreference(false, "devices");
  f.editor->previewModulePreference("devices");
  auto applied = f.editor->applyPreview();
  EXPECT_EQ(f.editor->status(), Status::applying);
  EXPECT_FALSE(f.editor->canApply()) << "a second apply is refused while one runs";
  f.settle();
  EXPECT_EQ(applied.value(), (OrganizationConfigurationEditorApplyResult{true, true}));
  EXPECT_EQ(f.editor->status(), Status::success);
  EXPECT_EQ(f.editor->read()->configurationVersion(), "v-2");
  EXPECT_FALSE(f.editor->preview());
}

// In the read-back case the write itself succeeds and the read after it fails, hence committed is
// true with status error. The other two fail at the write.
TEST(OrganizationConfigurationEditor, ApplyFailuresKeepThePreviewWithTheirKind) {
  struct Case {
    const char* name;
    std::exception_ptr applyError;
    std::exception_ptr readError;
    OrganizationConfigurationEditorApplyResult result;
    Status status;
    FailureKind kind;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"conflict",
       std::make_exception_ptr(OrganizationConfigurationVersionConflictException()),
       nullptr,
       {false, false},
       Status::versionConflict,
       FailureKind::versionConflict,
       "The configuration changed. Reload before applying the draft."},
      {"read-back",
       nullptr,
       std::make_exception_ptr(kit::StateError("down")),
       {true, false},
       Status::error,
       FailureKind::unavailable,
       "The change was saved, but canonical read-back failed. Reload."},
      {"other",
       std::make_exception_ptr(kit::backend::BackendError(500, "XX000", "boom")),
       nullptr,
       {false, false},
       Status::error,
       FailureKind::unavailable,
       "Organization configuration could not be applied."},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    f.editor->selectOrganization(OrganizationId::require("org-1"));
    f.settle();
    f.editor->setModulePreference(false, "devices");
    f.editor->previewModulePreference("devices");
    // Set after the first load has settled; an earlier readError would make that load fail instead
    // of the read-back.
    f.port->applyError = c.applyError;
    f.port->readError = c.readError;
    auto applied = f.editor->applyPreview();
    f.settle();
    EXPECT_EQ(applied.value(), c.result) << c.name;
    EXPECT_EQ(f.editor->status(), c.status) << c.name;
    ASSERT_TRUE(f.editor->failure()) << c.name;
    EXPECT_EQ(f.editor->failure()->kind, c.kind) << c.name;
    EXPECT_EQ(f.editor->failure()->message, c.message) << c.name;
    // Unlike success, a failure does not pass through adopt(), so the preview is still there.
    EXPECT_TRUE(f.editor->preview()) << c.name;
  }
}

TEST(OrganizationConfigurationEditor, AConflictBlocksEditsUntilAReloadAndResendsTheSameVersion) {
  EditorFixture f;
  f.editor->selectOrganization(OrganizationId::require("org-1"));
  f.settle();
  f.editor->setModulePreference(false, "devices");
  f.editor->previewModulePreference("devices");
  f.port->applyError = std::make_exception_ptr(OrganizationConfigurationVersionConflictException());
  f.editor->applyPreview();
  f.settle();
  // Refused by canEditPreferences(), so neither the draft nor the kept preview changes.
  f.editor->setModulePreference(true, "rentals");
  EXPECT_FALSE(f.editor->preferenceDraft().contains("rentals"));
  EXPECT_TRUE(f.editor->canApply());
  f.editor->applyPreview();
  f.settle();
  ASSERT_EQ(f.port->applied.size(), 2u);
  // The second write comes from the same preview and base read, so it expects the same version; a
  // newer one needs a new read.
  EXPECT_EQ(f.port->applied[1].expectedConfigurationVersion, f.port->applied[0].expectedConfigurationVersion);
  f.editor->reload();
  f.settle();
  EXPECT_EQ(f.editor->status(), Status::editing);
  f.editor->setModulePreference(true, "rentals");
  EXPECT_TRUE(f.editor->preferenceDraft().contains("rentals"));
}

TEST(OrganizationConfigurationEditor, ApplyNeedsTheVeryReadItWasPreviewedFrom) {
  EditorFixture f;
  f.editor->selectOrganization(OrganizationId::require("org-1"));
  f.settle();
  f.editor->setModulePreference(false, "devices");
  f.editor->previewModulePreference("devices");
  // An equal read, but another object.
  f.editor->selectOrganizationFromRead(
      OrganizationId::require("org-1"),
      testing::ConfigurationFixture::readOf("org-1", {moduleJson("devices", true)}, true));
  // The new read passes through adopt(), which drops the preview; a preview made from the old read
  // would also fail the pointer comparison.
  EXPECT_FALSE(f.editor->canApply());
  EXPECT_THROW(f.editor->selectOrganizationFromRead(OrganizationId::require("org-2"), f.read),
               KernelArgumentError);
}

TEST(OrganizationConfigurationEditor, AnApplyOvertakenBySelectionIsCommittedButNotAdopted) {
  EditorFixture f;
  f.editor->selectOrganization(OrganizationId::require("org-1"));
  f.settle();
  f.editor->setModulePreference(false, "devices");
  f.editor->previewModulePreference("devices");
  // Held from here on, after the first load: the write goes through and the read-back waits as
  // held[0]. Selecting org-2 then adds held[1].
  f.port->hold = true;
  auto applied = f.editor->applyPreview();
  f.loop.runUntilIdle();
  f.editor->selectOrganization(OrganizationId::require("org-2"));
  ASSERT_EQ(f.port->held.size(), 2u);
  f.port->held[0].complete(*f.read);  // the read-back of org-1
  f.settle();
  // The command finished without an error, so committed is true, but the selection had made the
  // tickets stale and the org-1 read is not adopted.
  EXPECT_EQ(applied.value(), (OrganizationConfigurationEditorApplyResult{true, false}));
  EXPECT_EQ(f.editor->status(), Status::loading);
  EXPECT_EQ(f.editor->organizationId(), "org-2");
  // reload() keeps the editor alive through self until its read ends, so the last held read is
  // finished as well.
  f.port->held[1].completeError(std::make_exception_ptr(kit::StateError("gone")));
  f.settle();
}

}  // namespace
}  // namespace talvaris
