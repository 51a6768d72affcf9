// The project documents section and its metadata dialog as a user meets them: what read-only and an
// exhausted budget leave enabled, where an upload is filed, an unconfirmed upload kept for its retry with
// the same request and bytes while the filters wait, files refused before anything is sent, the save
// dialog's extension, a pending version, a conflict that drops the write, and the dialog's sharing,
// CAD, discard and trimming rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/backend_adapters/testing/document_family_texts.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/project_documents/logic/project_document_providers.h"
#include "src/modules/project_documents/testing/project_document_json.h"
#include "src/modules/project_documents/texts/project_documents_strings.h"
#include "src/modules/project_documents/ui/project_document_metadata_dialog.h"
#include "src/modules/project_documents/ui/project_documents_contributions.h"
#include "src/modules/project_documents/ui/project_documents_section.h"
#include "src/modules/projects/testing/project_work_fakes.h"
#include "src/organizations/scope_record.h"
#include "src/testing/keyed_screen.h"

namespace talvaris::project_documents {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::Json;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using namespace testing;

// Looks the expected text up by key in the English table, matching the "en" locale the testers run
// with, so rewording a string does not break a test.
std::string docText(std::string_view key) {
  return std::string(ProjectDocumentsStrings("en").text(key));
}

// Builds a single complete page: the empty cursor means there is nothing more to load.
ProjectDocumentPage pageWith(std::vector<ProjectDocument> items, Json budget = availableBudget()) {
  return ProjectDocumentPage{
      .budget = OrganizationFileBudget::fromJson(budget), .items = std::move(items), .nextCursor = {}};
}

// Puts version n into document n, so document and version ids can both be derived from the same
// number. The content "plan bytes" is 10 bytes long, which is the size the pending-version test
// expects on screen.
ProjectDocument documentWith(int n, const char* mime, const char* state = "verified",
                             const char* name = "plan.pdf") {
  return ProjectDocument::fromJson(
      withMember(documentJson(n), "currentVersion", versionJson(n, "plan bytes", mime, state, name)));
}

// The documents section over a scripted store and a fake file picker. Change page, uploads or the
// store's handlers first, then call start(), then tap by key and read what the store recorded. The
// handlers capture this, so an instance must stay where it was constructed.
struct DocumentScreens : projects::testing::ProjectWorkTestSources, talvaris::testing::KeyedScreen {
  std::shared_ptr<ScriptedProjectDocumentStore> store = std::make_shared<ScriptedProjectDocumentStore>();
  std::shared_ptr<kit::testing::FakeFilePicker> picker = std::make_shared<kit::testing::FakeFilePicker>();
  // Read again on each list call, so a value set before start() is what the section first loads.
  ProjectDocumentPage page = pageWith({documentOf(1)});
  // Results for the coming uploads, taken from the front. Once the queue is empty an upload
  // succeeds with document 1, so a test queues only the outcomes that differ.
  std::deque<kit::Future<ProjectDocument>> uploads;
  projects::ProjectScope scope;

  DocumentScreens() {
    // The section is shown with specialties on, so their list needs an answer too; by default
    // there are none.
    specialties->listResults.fallback = std::vector<projects::ProjectSpecialty>{};
    store->onList = [this](const ProjectDocumentListQuery&) {
      return kit::Future<ProjectDocumentPage>::ready(page);
    };
    store->onUpload = [this](const ProjectDocumentUpload&) {
      if (uploads.empty()) return kit::Future<ProjectDocument>::ready(documentOf(1));
      kit::Future<ProjectDocument> next = uploads.front();
      uploads.pop_front();
      return next;
    };
    store->onCommand = [](const ProjectDocumentCommand&) {
      return kit::Future<ProjectDocument>::ready(documentOf(1));
    };
  }
  // Puts the store and the picker in place of the real ones, sets the acting role, and builds the
  // section for project 1. The role defaults to owner with no extra grants.
  void start(bool canWrite = true, std::set<std::string> granted = {}, const std::string& role = "owner") {
    std::vector<kit::Override> all = overrides();
    all.push_back(projectDocumentStoreProvider.overrideWithValue(
        std::static_pointer_cast<ProjectDocumentStore>(store)));
    all.push_back(appFilePickerProvider.overrideWithValue(std::static_pointer_cast<kit::FilePicker>(picker)));
    open(
        std::move(all), [&](kit::ui::WidgetTester& t) { actAs(t.container(), role, std::move(granted)); },
        [this, canWrite](kit::ui::WidgetTester& t) {
          // The scope comes from the container that open() creates, so it can be read only here
          // and not before the call.
          scope = readScopeRecord(t.container());
          // A copy for the inner builder, which then does not depend on the fixture's field.
          const projects::ProjectScope captured = scope;
          return [captured, canWrite] {
            return scrolled(
                make<ProjectDocumentsSection>(ProjectDocumentsSectionOptions{.scope = captured,
                                                                             .projectId = projectIdOf(1),
                                                                             .canWrite = canWrite,
                                                                             .showSpecialties = true}));
          };
        });
  }
  // Prepares the answer to the next open-file dialog. Call it before the tap that opens the
  // picker.
  void pick(std::string name, std::string contents) {
    picker->answerOpen(kit::testing::FakeFile{std::move(name), std::move(contents)});
  }
};

// Suffix of the row keys of document 1. Download buttons are the exception: their keys carry the
// version's id.
const std::string kDoc1 = documentUuidOf(1);

TEST(ProjectDocumentsSection, ReadOnlyAndAnExhaustedBudgetLeaveOnlyWhatTheyMay) {
  // In each row the three flags say which groups of buttons must be enabled, and shown is the text
  // key of the expected notice, or null for none. The exhausted budget has 10 of 10 bytes
  // retained: uploads are off, while metadata and archiving, which send no file, stay on.
  const struct {
    const char* name;
    bool canWrite;
    Json budget;
    bool writes;    // kind, metadata
    bool uploads;   // add, add photo, replace
    bool archives;  // archive
    const char* shown;
  } cases[] = {
      {"writable", true, availableBudget(), true, true, true, nullptr},
      {"read-only", false, availableBudget(), false, false, false, "readOnly"},
      {"budget exhausted", true,
       Json{{"status", "exhausted"}, {"limitBytes", 10}, {"retainedBytes", 10}, {"revision", 2}}, true, false,
       true, "quota_exceeded"},
      {"budget unconfigured", true,
       Json{{"status", "unconfigured"}, {"limitBytes", nullptr}, {"retainedBytes", 0}, {"revision", 0}}, true,
       false, true, "quota_unconfigured"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture per case, so no state passes from one row to the next.
    DocumentScreens screens;
    screens.page = pageWith({documentOf(1)}, c.budget);
    screens.start(c.canWrite);
    EXPECT_EQ(screens.enabled("project-documents-add"), c.uploads);
    EXPECT_EQ(screens.enabled("project-documents-add-photo"), c.uploads);
    EXPECT_EQ(screens.enabled("project-document-replace-" + kDoc1), c.uploads);
    EXPECT_EQ(screens.enabled("project-document-metadata-" + kDoc1), c.writes);
    EXPECT_EQ(screens.enabled("project-document-archive-" + kDoc1), c.archives);
    // Reading is not a write: history, download and filters are expected in all four cases,
    // read-only included.
    EXPECT_TRUE(screens.enabled("project-document-history-" + kDoc1));
    EXPECT_TRUE(screens.enabled("project-document-download-" + versionUuidOf(1)));
    EXPECT_TRUE(screens.enabled("project-documents-purpose-offer"));
    if (c.shown) EXPECT_TRUE(screens.shows(docText(c.shown)));
  }
}

TEST(ProjectDocumentsSection, AnUploadIsFiledUnderTheFiltersAndAReplacementUnderNothing) {
  DocumentScreens screens;
  screens.start();
  // Sets the filter before the upload, since the new document is expected to take its purpose from
  // it.
  screens.tap("project-documents-purpose-offer");
  screens.pick("oferta.pdf", "%PDF-1.7 oferta");
  screens.tap("project-documents-add");
  ASSERT_EQ(screens.store->uploads.size(), 1u);
  // A copy, because the second upload is added to the same container and could invalidate a
  // reference.
  const ProjectDocumentUpload added = screens.store->uploads[0];
  EXPECT_EQ(added.purposes, std::set<ProjectDocumentPurpose>{ProjectDocumentPurpose::offer});
  // Revision 0 together with no document id marks a new document. The kind was not chosen, so
  // documentation is the default.
  EXPECT_EQ(added.expectedRevision, 0);
  EXPECT_FALSE(added.documentId);
  EXPECT_EQ(added.kind, ProjectDocumentKind::documentation);
  EXPECT_EQ(added.bytes, "%PDF-1.7 oferta");
  EXPECT_EQ(added.organizationId, kOrg);
  // The upper-case extension checks that the file type is recognised regardless of case.
  screens.pick("plan.DXF", "0\nSECTION\n");
  screens.tap("project-document-replace-" + kDoc1);
  ASSERT_EQ(screens.store->uploads.size(), 2u);
  const ProjectDocumentUpload& replaced = screens.store->uploads[1];
  EXPECT_EQ(replaced.documentId, kDoc1);
  // A replacement names the document and the revision shown in the list, here 2. The offer filter
  // is still on, yet no purposes are sent: replacing the file must not refile the document.
  EXPECT_EQ(replaced.expectedRevision, 2);
  EXPECT_TRUE(replaced.purposes.empty());
  EXPECT_FALSE(replaced.stageId);
  // Two separate uploads need separate request ids. Only a retry reuses one.
  EXPECT_NE(replaced.requestId, added.requestId);
}

TEST(ProjectDocumentsSection, AnUnconfirmedUploadIsResentUnchangedWhileTheFiltersWait) {
  DocumentScreens screens;
  // Only the first upload fails. The retry finds the queue empty and gets the default success.
  screens.uploads.push_back(kit::Future<ProjectDocument>::failed(
      std::make_exception_ptr(ProjectDocumentFailure("project_documents.unconfirmed"))));
  screens.start();
  screens.pick("plan.pdf", "%PDF-1.7 a");
  screens.tap("project-documents-add");
  EXPECT_TRUE(screens.shows(docText("unconfirmed")));
  EXPECT_TRUE(screens.has("project-documents-retry-write"));
  // While the outcome is unknown the filters and new uploads are locked, so the pending request
  // cannot be altered or overtaken. History only reads and stays available.
  EXPECT_FALSE(screens.enabled("project-documents-purpose-offer"));
  EXPECT_FALSE(screens.enabled("project-documents-include-archived"));
  EXPECT_FALSE(screens.enabled("project-documents-add"));
  EXPECT_TRUE(screens.enabled("project-document-history-" + kDoc1));
  screens.tap("project-documents-retry-write");
  ASSERT_EQ(screens.store->uploads.size(), 2u);
  // The same id and the same bytes make the retry a repeat of the first request, not a second
  // upload.
  EXPECT_EQ(screens.store->uploads[1].requestId, screens.store->uploads[0].requestId);
  EXPECT_EQ(screens.store->uploads[1].bytes, screens.store->uploads[0].bytes);
  // Once the retry succeeds the button goes away and the filters open again.
  EXPECT_FALSE(screens.has("project-documents-retry-write"));
  EXPECT_TRUE(screens.enabled("project-documents-purpose-offer"));
}

TEST(ProjectDocumentsSection, FilesThatBreakTheRulesAreRefusedBeforeAnythingIsSent) {
  // The limits depend on the type: 3 MiB (3145728 bytes) passes as a PDF but not as a PNG, and a
  // PNG of 2097152 bytes, exactly 2 MiB, still passes. The last row is 8 MiB plus one byte, 8 *
  // 1048576 + 1 = 8388609. The button matters too: a PDF is refused as a photo whatever its size.
  const struct {
    const char* name;
    const char* button;
    std::string file;
    std::size_t size;
    bool sent;
  } cases[] = {
      {"a 3 MiB PDF", "project-documents-add", "plan.pdf", 3 * 1048576, true},
      {"a 3 MiB PNG", "project-documents-add", "zdjecie.png", 3 * 1048576, false},
      {"a 3 MiB PNG as a photo", "project-documents-add-photo", "zdjecie.png", 3 * 1048576, false},
      {"a PNG of 2 MiB as a photo", "project-documents-add-photo", "zdjecie.png", 2097152, true},
      {"a text file", "project-documents-add", "notes.txt", 10, false},
      {"a PDF as a photo", "project-documents-add-photo", "plan.pdf", 10, false},
      {"an empty file", "project-documents-add", "plan.pdf", 0, false},
      {"a PDF over 8 MiB", "project-documents-add", "plan.pdf", 8388609, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentScreens screens;
    screens.start();
    // The content is just repeated 'x', so the outcome here rests on the name, the size and the
    // button, not on what the bytes look like.
    screens.pick(c.file, std::string(c.size, 'x'));
    screens.tap(c.button);
    EXPECT_EQ(screens.store->uploads.size(), c.sent ? 1u : 0u);
    // A file is either sent or refused with a message, never both and never neither.
    EXPECT_EQ(screens.shows(docText("invalidFile")), !c.sent);
  }
}

TEST(ProjectDocumentsSection, DownloadsOfferTheSafeNamesExtensionAndNeverAPendingVersion) {
  DocumentScreens screens;
  // The name has two dots on purpose: the extension must be taken after the last one, giving "dxf"
  // and not "rev-b.dxf".
  screens.page = pageWith({documentWith(1, "application/dxf", "verified", "part.rev-b.dxf"),
                           documentWith(2, "application/pdf", "pending")});
  screens.store->onDownload = [](const ProjectDocumentVersion& version) {
    return kit::Future<ProjectDocumentDownload>::ready(
        ProjectDocumentDownload{.bytes = "0\nEOF\n", .safeFileName = version.safeFileName});
  };
  screens.start();
  EXPECT_FALSE(screens.enabled("project-document-download-" + versionUuidOf(2)));
  // The save dialog's answer has to be ready before the tap that opens it.
  screens.picker->answerSave("part.rev-b.dxf");
  screens.tap("project-document-download-" + versionUuidOf(1));
  ASSERT_EQ(screens.picker->savedFiles().size(), 1u);
  const kit::SaveFileOptions& save = screens.picker->savedFiles()[0].options;
  EXPECT_EQ(save.suggestedName, "part.rev-b.dxf");
  ASSERT_EQ(save.filters.size(), 1u);
  // One filter with the one extension, so the save dialog offers the type of the file being saved.
  EXPECT_EQ(save.filters[0].extensions, std::vector<std::string>{"dxf"});
  EXPECT_EQ(screens.picker->savedFiles()[0].contents, "0\nEOF\n");
}

TEST(ProjectDocumentsSection, AFailedDownloadOrHistorySaysWhyWithoutReportingADenial) {
  // The cases come from a shared helper, which is given this module's name for its failure codes.
  // Each one names the failure, the text to show and whether it is met through a download or the
  // history.
  for (const talvaris::testing::DocumentReadFailure& c :
       talvaris::testing::documentReadFailures("project_documents")) {
    SCOPED_TRACE(c.name);
    DocumentScreens screens;
    screens.page = pageWith({documentWith(1, "application/pdf", "verified")});
    // One exception shared by both handlers. Both always fail, and c.download picks which of them
    // the tap below reaches.
    const std::exception_ptr failure = std::make_exception_ptr(ProjectDocumentFailure(c.code));
    screens.store->onDownload = [failure](const ProjectDocumentVersion&) {
      return kit::Future<ProjectDocumentDownload>::failed(failure);
    };
    screens.store->onGet = [failure](std::optional<std::int64_t>, const ProjectDocumentId&) {
      return kit::Future<ProjectDocumentDetail>::failed(failure);
    };
    screens.start();
    screens.tap(c.download ? "project-document-download-" + versionUuidOf(1)
                           : "project-document-history-" + kDoc1);
    EXPECT_TRUE(screens.shows(docText(c.shown)));
    // After a failure no file may be saved, and the failure is shown in place without being
    // recorded as a denial.
    EXPECT_TRUE(screens.picker->savedFiles().empty());
    EXPECT_EQ(screens.denials->size(), 0u);
  }
}

TEST(ProjectDocumentsSection, APendingVersionCannotBeDownloaded) {
  DocumentScreens screens;
  screens.page = pageWith({documentWith(2, "application/pdf", "pending")});
  screens.start();
  EXPECT_FALSE(screens.enabled("project-document-download-" + versionUuidOf(2)));
  // Version 2, the 10 bytes of "plan bytes", and the unverified label in place of a finished
  // check.
  EXPECT_TRUE(screens.shows("2 · 10 B · " + docText("unverified")));
}

TEST(ProjectDocumentsSection, AConflictOnArchiveShowsChangedAndDropsTheWrite) {
  DocumentScreens screens;
  // Replaces the fixture's default, under which commands succeed.
  screens.store->onCommand = [](const ProjectDocumentCommand&) {
    return kit::Future<ProjectDocument>::failed(
        std::make_exception_ptr(ProjectDocumentFailure("project_documents.revision_conflict")));
  };
  screens.start();
  screens.tap("project-document-archive-" + kDoc1);
  EXPECT_TRUE(screens.shows(docText("archiveConfirm")));
  // Archiving asks first; the command is sent only after this tap.
  screens.tap("project-document-confirm");
  ASSERT_EQ(screens.store->commands.size(), 1u);
  EXPECT_EQ(screens.store->commands[0].command, "archive");
  // The command carries the revision the user was looking at, which is what lets the store detect
  // a conflict.
  EXPECT_EQ(screens.store->commands[0].expectedRevision, 2);
  EXPECT_TRUE(screens.shows(docText("changed")));
  // Unlike an unconfirmed upload, a conflict has a known outcome: the write did not happen.
  // Nothing is kept for a retry, and the archive button is enabled again so the user can decide
  // anew.
  EXPECT_FALSE(screens.has("project-documents-retry-write"));
  EXPECT_TRUE(screens.enabled("project-document-archive-" + kDoc1));
  EXPECT_EQ(screens.denials->size(), 0u);
}

TEST(ProjectDocumentsSection, AStagesDocumentsOpenInADialogFixedToThatStage) {
  const struct {
    const char* name;
    bool writable;
  } cases[] = {{"a writable stage", true}, {"an archived stage", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentScreens screens;
    // The setup is done by hand instead of through start(), because the screen under test is a
    // button that opens the dialog and not the section itself.
    std::vector<kit::Override> all = screens.overrides();
    all.push_back(projectDocumentStoreProvider.overrideWithValue(
        std::static_pointer_cast<ProjectDocumentStore>(screens.store)));
    all.push_back(
        appFilePickerProvider.overrideWithValue(std::static_pointer_cast<kit::FilePicker>(screens.picker)));
    screens.tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1200, 2400}, .locale = "en", .overrides = all});
    // The acting context has to be set before the scope is read below; otherwise the dialog would
    // be opened with a scope that no longer matches the current record.
    screens.tester->container()
        .read(screens.context.notifier())
        ->setState(projects::testing::projectContext("owner"));
    screens.tester->pump();
    const projects::ProjectScope scope = readScopeRecord(screens.tester->container());
    const projects::ProjectStageRef stage{.itemId = projects::ProjectWorkItemId::require(stageUuidOf(3)),
                                          .title = "Montaż kotłów",
                                          .archived = !c.writable};
    const bool writable = c.writable;
    screens.tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [scope, stage, writable](kit::ui::BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::Builder>([scope, stage, writable](kit::ui::BuildContext& b) -> WidgetPtr {
                kit::ui::BuildContext* at = &b;
                return kit::ui::keyed<material::TextButton>(
                    Key("open"), "open", material::ButtonOptions{.onPressed = [at, scope, stage, writable] {
                      kit::spawn(showStageDocuments(*at, scope, ProjectId::require(projectUuidOf(1)), stage,
                                                    writable));
                    }});
              })});
        }}));
    screens.tester->pumpAndSettle();
    screens.tap("open");
    EXPECT_TRUE(screens.shows(docText("stageDocuments")));
    EXPECT_TRUE(screens.shows("Montaż kotłów"));
    ASSERT_FALSE(screens.store->lists.empty());
    // The stage must reach the store's query, so the list is narrowed there and not only on
    // screen.
    EXPECT_EQ(screens.store->lists.back().stageId, stageUuidOf(3));
    // The stage is fixed here, so there must be no filter to change it.
    EXPECT_FALSE(screens.has("project-documents-stage-filter"));
    // The writable argument alone separates the two cases, and it has to reach the section's
    // buttons.
    EXPECT_EQ(screens.enabled("project-documents-add"), c.writable);
    screens.tap("stage-documents-close");
    // The close button vanishing shows that the whole dialog has been popped.
    EXPECT_FALSE(screens.has("stage-documents-close"));
  }
}

// --- The metadata dialog --------------------------------------------------------------------------------

struct MetadataScreens : talvaris::testing::KeyedScreen {
  // Two nested optionals tell three states apart. The outer one is empty while the dialog is open,
  // the inner one is empty when it closed without an answer, and otherwise it holds the payload.
  // Hence *answer asks "closed?", **answer asks "saved?" and ***answer is the JSON. It is shared
  // so that the completion callback can write to it independently of the fixture.
  std::shared_ptr<std::optional<std::optional<Json>>> answer =
      std::make_shared<std::optional<std::optional<Json>>>();

  void start(ProjectDocument document,
             std::optional<std::vector<projects::ProjectSpecialty>> specialties = std::nullopt) {
    // Returns with the dialog already open. Specialties left out means that the form has no
    // specialty rows.
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1000, 1400}, .locale = "en"});
    auto result = answer;
    tester->pumpWidget(make<material::MaterialApp>(material::MaterialAppOptions{
        .home = [document, specialties, result](kit::ui::BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::Builder>([document, specialties,
                                              result](kit::ui::BuildContext& c) -> WidgetPtr {
                kit::ui::BuildContext* at = &c;
                return kit::ui::keyed<material::TextButton>(
                    Key("open"), "open",
                    material::ButtonOptions{.onPressed = [at, document, specialties, result] {
                      kit::Future<std::optional<Json>> shown = showProjectDocumentMetadataDialog(
                          *at,
                          ProjectDocumentMetadataOptions{.document = document, .specialties = specialties},
                          nullptr);
                      // Runs when the dialog closes and fills the outer optional, also when the
                      // dialog was left without saving.
                      shown.onComplete(
                          [result](const kit::Future<std::optional<Json>>& done) { *result = done.value(); });
                    }});
              })});
        }}));
    tester->pumpAndSettle();
    tap("open");
  }
};

TEST(ProjectDocumentMetadataDialog, AnAgreementIsNotSharedAndACadFileOffersNoSharing) {
  MetadataScreens dialog;
  // Starts out shared, so that the false in the payload can only come from choosing the agreement
  // kind.
  dialog.start(ProjectDocument::fromJson(withMember(documentJson(1), "sharedWithAssignees", true)));
  EXPECT_TRUE(dialog.enabled("project-document-share-assignees"));
  ASSERT_TRUE(dialog.tester->tap(find::byKey(Key("project-document-kind"))));
  dialog.tester->pumpAndSettle();
  // Looks only inside the open menu, so the same word elsewhere on the screen cannot be tapped by
  // mistake.
  ASSERT_TRUE(dialog.tester->tap(
      find::descendant(find::byType<material::DropdownMenu>(), find::text(docText("agreement")))));
  dialog.tester->pumpAndSettle();
  // The row is still there but disabled; for the CAD file below it is missing altogether.
  EXPECT_FALSE(dialog.enabled("project-document-share-assignees"));
  dialog.tap("project-document-metadata-save");
  ASSERT_TRUE(*dialog.answer);
  ASSERT_TRUE(**dialog.answer);
  EXPECT_EQ((***dialog.answer)["sharedWithAssignees"], Json(false));
  EXPECT_EQ((***dialog.answer)["kind"], Json("agreement"));

  MetadataScreens cad;
  cad.start(documentWith(2, "model/step", "verified", "kolektor.step"));
  EXPECT_FALSE(cad.has("project-document-share-assignees"));
  cad.tap("project-document-metadata-save");
  ASSERT_TRUE(*cad.answer && **cad.answer);
  // Although the CAD form has no sharing row, its payload still states the value, and it is false.
  EXPECT_EQ((***cad.answer)["sharedWithAssignees"], Json(false));
}

TEST(ProjectDocumentMetadataDialog, AChangedFormAsksBeforeItIsDiscardedAndSavesTheTitleTrimmed) {
  MetadataScreens dialog;
  dialog.start(documentOf(1));
  ASSERT_TRUE(dialog.tester->enterText(find::semanticsId("project-document-title"), "  Plan nowy  "));
  dialog.tester->pump();
  // The first cancel only shows the hint, and the answer stays empty. The second one closes the
  // dialog with no payload.
  dialog.tap("project-document-metadata-cancel");
  EXPECT_TRUE(dialog.shows(docText("discardHint")));
  EXPECT_FALSE(*dialog.answer);
  dialog.tap("project-document-metadata-cancel");
  ASSERT_TRUE(*dialog.answer);
  EXPECT_FALSE(**dialog.answer);

  MetadataScreens saving;
  saving.start(documentOf(1));
  ASSERT_TRUE(saving.tester->enterText(find::semanticsId("project-document-title"), "  Plan nowy  "));
  saving.tester->pump();
  saving.tap("project-document-metadata-save");
  ASSERT_TRUE(*saving.answer && **saving.answer);
  // Compares the whole object, so it also proves what is left out: the stage and the purposes,
  // which were not touched, and the specialties, which were not offered.
  EXPECT_EQ(***saving.answer,
            (Json{{"title", "Plan nowy"}, {"kind", "documentation"}, {"sharedWithAssignees", false}}));

  // A title of spaces is empty after trimming. Saving is refused with a message and the dialog
  // stays open, so the outer optional remains empty.
  MetadataScreens blank;
  blank.start(documentOf(1));
  ASSERT_TRUE(blank.tester->enterText(find::semanticsId("project-document-title"), "   "));
  blank.tester->pump();
  blank.tap("project-document-metadata-save");
  EXPECT_FALSE(*blank.answer);
  EXPECT_TRUE(blank.shows(docText("invalid")));
}

// Two purposes and two specialties chosen, then one of each taken back: the save carries exactly the
// other of each.
TEST(ProjectDocumentMetadataDialog, TakingBackOneOfTwoChoicesSavesTheOther) {
  // Specialties of project 1 that differ only in number and name, none of them marked archived, so
  // both boxes can be ticked.
  auto specialty = [](int n, const char* name) {
    return projects::ProjectSpecialty{
        .specialtyId = projects::ProjectSpecialtyId::require(specialtyUuidOf(n)),
        .organizationId = documentsOrg(),
        .projectId = projectIdOf(1),
        .name = name};
  };
  MetadataScreens dialog;
  // Passing a list is what makes the form show the specialty boxes and the payload carry
  // specialtyIds.
  dialog.start(documentOf(1), std::vector<projects::ProjectSpecialty>{specialty(1, "Elektryka"),
                                                                      specialty(2, "Hydraulika")});
  // Project on, offer on, project off: {project}, then {project, offer}, then {offer}. Taking back
  // the first choice and not the latest would expose an erase that removes the wrong entry.
  for (const char* key : {"project-document-purpose-project", "project-document-purpose-offer",
                          "project-document-purpose-project"})
    dialog.tap(key);
  const std::string first = "project-document-specialty-" + specialtyUuidOf(1);
  const std::string second = "project-document-specialty-" + specialtyUuidOf(2);
  // The same pattern with the boxes: 1, then 1 and 2, then only 2. A tap on a ticked box has to
  // remove its own id and leave the other.
  for (const std::string& key : {first, second, first}) dialog.tap(key);
  dialog.tap("project-document-metadata-save");
  ASSERT_TRUE(*dialog.answer && **dialog.answer);
  EXPECT_EQ((***dialog.answer)["purposes"], Json::array({"offer"}));
  EXPECT_EQ((***dialog.answer)["specialtyIds"], Json::array({specialtyUuidOf(2)}));
}

}  // namespace
}  // namespace talvaris::project_documents
