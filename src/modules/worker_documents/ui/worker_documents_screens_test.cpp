// The worker documents section and its metadata dialog as a user meets them: what an archived worker, an
// archived position and the budget leave enabled, a batch of files that becomes one position with its
// files, an unconfirmed file of a batch resent with its request and bytes, files refused before anything
// is sent, the two archive questions, a conflict that drops the write, a pending version, and the
// dialog's discard and trimming rules.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/backend_adapters/testing/document_family_texts.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/worker_documents/logic/worker_documents_providers.h"
#include "src/modules/worker_documents/testing/worker_document_json.h"
#include "src/modules/worker_documents/texts/worker_documents_strings.h"
#include "src/modules/worker_documents/ui/worker_documents_section.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/organizations/scope_record.h"
#include "src/testing/keyed_screen.h"
#include "src/testing/screen_action.h"

namespace talvaris::worker_documents {
namespace {

namespace find = kit::ui::find;
using kit::Json;
using kit::ui::make;
using namespace testing;

// Gives the English text the screen is expected to show. The copy into a std::string outlives the
// temporary strings object.
std::string text(std::string_view key) {
  return std::string(WorkerDocumentsStrings("en").text(key));
}

// Passing std::nullopt leaves page.budget unset, which the section treats differently from an
// exhausted budget: it shows no budget line.
WorkerDocumentPage pageWith(std::vector<WorkerDocument> documents,
                            std::optional<Json> budget = availableBudget()) {
  WorkerDocumentPage page;
  if (budget) page.budget = OrganizationFileBudget::fromJson(*budget);
  page.documents = std::move(documents);
  return page;
}

// Document n with its version in the given state.
WorkerDocument documentWith(int n, const char* state, std::optional<std::string> parent = std::nullopt) {
  // The content is 11 bytes long, which is the "11 B" a row shows for it.
  return WorkerDocument::fromJson(withMember(workerDocumentJson(n, kOrg, 1, std::move(parent)),
                                             "currentVersion",
                                             versionJson(n, "umowa bytes", "application/pdf", state)));
}

// Document 1, the position most tests act on; document 11 is filed under it.
const std::string kPosition = documentUuidOf(1);

// Fixture of this file. onList reads `top` and `inside` on each call, so a test sets them before
// start() to shape the first screen. The callbacks capture `this`, so an instance must not be
// moved.
struct WorkerDocumentScreens : workforce::testing::WorkforceTestSources, talvaris::testing::KeyedScreen {
  std::shared_ptr<ScriptedWorkerDocumentStore> store = std::make_shared<ScriptedWorkerDocumentStore>();
  std::shared_ptr<kit::testing::FakeFilePicker> picker = std::make_shared<kit::testing::FakeFilePicker>();
  // A listing without a parent gets `top`, one with a parent gets `inside`, whichever parent it
  // names. Other filters of the query, such as archived documents, are ignored.
  WorkerDocumentPage top = pageWith({workerDocumentOf(1)});
  WorkerDocumentPage inside = pageWith({workerDocumentOf(11, kPosition)});
  // Scripted upload results, used from the front before the default answers apply.
  std::deque<kit::Future<WorkerDocument>> uploads;
  int uploadCount = 0;

  WorkerDocumentScreens() {
    store->onList = [this](const WorkerDocumentListQuery& query) {
      return kit::Future<WorkerDocumentPage>::ready(query.parentDocumentId ? inside : top);
    };
    // By default each upload stores document 100 + n, filed as sent.
    store->onUpload = [this](const WorkerDocumentUpload& sent) {
      // Counted before the queue is looked at, so scripted answers use up numbers too: after two
      // scripted uploads, the third is stored as document 103.
      ++uploadCount;
      if (!uploads.empty()) {
        kit::Future<WorkerDocument> next = uploads.front();
        uploads.pop_front();
        return next;
      }
      // An upload that names a document is a replacement, and the answer is document 1 whatever id
      // was sent.
      if (sent.documentId) return kit::Future<WorkerDocument>::ready(workerDocumentOf(1));
      // The answer repeats the parent it was sent with. Three files added at the top thus come
      // back as 101 without a parent, then 102 and 103 under 101.
      return kit::Future<WorkerDocument>::ready(workerDocumentOf(
          100 + uploadCount,
          sent.parentDocumentId ? std::optional(sent.parentDocumentId->value()) : std::nullopt));
    };
    store->onCommand = [](const WorkerDocumentCommand&) {
      return kit::Future<WorkerDocument>::ready(workerDocumentOf(1));
    };
  }
  // `active` goes to the section's option only; the worker in the role card stays the same in both
  // cases.
  void start(bool active = true) {
    std::vector<kit::Override> all = overrides();
    all.push_back(
        workerDocumentStoreProvider.overrideWithValue(std::static_pointer_cast<WorkerDocumentStore>(store)));
    all.push_back(appFilePickerProvider.overrideWithValue(std::static_pointer_cast<kit::FilePicker>(picker)));
    all.push_back(
        workforce::workerRoleCardProvider.overrideWith([](kit::Ref&, const workforce::WorkerRoleCardKey&) {
          return kit::Future<workforce::WorkerRoleCard>::ready(
              workforce::WorkerRoleCard{.worker = workforce::testing::workerOf(1)});
        }));
    // The scope is read from the container once that exists, and the inner function keeps it, so
    // rebuilds use the same scope.
    open(std::move(all), nullptr, [active](kit::ui::WidgetTester& t) {
      const projects::ProjectScope scope = readScopeRecord(t.container());
      return [scope, active] {
        return scrolled(make<WorkerDocumentsSection>(WorkerDocumentsSectionOptions{
            .scope = scope, .workerId = workerIdOf(1), .workerActive = active}));
      };
    });
  }
  // Queue the files before tapping the add button, since the picker answers as soon as the section
  // asks it. A replacement picks a single file and takes its answer from answerOpen() instead.
  void pickMany(std::vector<kit::testing::FakeFile> files) { picker->answerOpenMany(std::move(files)); }
};

TEST(WorkerDocumentsSection, AnArchivedWorkerAnArchivedPositionAndTheBudgetLeaveOnlyWhatTheyMay) {
  // Full to the last byte: 10 retained of a limit of 10.
  const Json exhausted{{"status", "exhausted"}, {"limitBytes", 10}, {"retainedBytes", 10}, {"revision", 2}};
  // The columns are separate because the conditions differ: an archived worker blocks all changes,
  // while an exhausted or absent budget blocks just what sends new bytes. Names and archiving stay
  // available there.
  const struct {
    const char* name;
    bool active;
    std::optional<Json> budget;
    bool writes;    // kind, metadata
    bool uploads;   // add, replace
    bool archives;  // archive
    const char* budgetText;
  } cases[] = {
      {"writable", true, availableBudget(), true, true, true, nullptr},
      {"an archived worker", false, availableBudget(), false, false, false, nullptr},
      {"budget exhausted", true, exhausted, true, false, true, "quota_exceeded"},
      {"no budget", true, std::nullopt, true, false, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkerDocumentScreens screens;
    screens.top = pageWith({workerDocumentOf(1)}, c.budget);
    screens.start(c.active);
    EXPECT_EQ(screens.enabled("worker-documents-add"), c.uploads);
    EXPECT_EQ(screens.enabled("worker-document-replace-" + kPosition), c.uploads);
    EXPECT_EQ(screens.enabled("worker-document-metadata-" + kPosition), c.writes);
    EXPECT_EQ(screens.enabled("worker-document-archive-" + kPosition), c.archives);
    // The read-only note follows the worker's state and not the budget, so the two budget rows
    // must not show it.
    EXPECT_EQ(screens.has("worker-documents-read-only"), !c.active);
    EXPECT_EQ(screens.has("worker-documents-budget"), c.budget.has_value());
    // Only the exhausted budget has a message of its own; an absent one disables the uploads
    // without this text.
    if (c.budgetText) EXPECT_TRUE(screens.shows(text(c.budgetText)));
    // Reading stays open.
    EXPECT_TRUE(screens.enabled("worker-document-history-" + kPosition));
    EXPECT_TRUE(screens.enabled("worker-document-download-" + versionUuidOf(1)));
    EXPECT_TRUE(screens.enabled("worker-document-open-" + kPosition));
  }

  // Here the worker is active and the position is archived, so the lock seen below comes from the
  // position alone.
  WorkerDocumentScreens archived;
  archived.top = pageWith(
      {WorkerDocument::fromJson(withMember(workerDocumentJson(1), "archivedAt", "2026-12-01T08:00:00Z"))});
  archived.inside = pageWith({workerDocumentOf(11, kPosition)});
  archived.start();
  archived.tap("worker-documents-include-archived");
  archived.tap("worker-document-open-" + kPosition);
  EXPECT_TRUE(archived.shows(text("backToPositions")));
  // File 11 is not archived itself. It is locked because the position it lies in is archived.
  EXPECT_FALSE(archived.enabled("worker-documents-add"));
  EXPECT_FALSE(archived.enabled("worker-document-metadata-" + documentUuidOf(11)));
  EXPECT_FALSE(archived.enabled("worker-document-archive-" + documentUuidOf(11)));
  EXPECT_TRUE(archived.has("worker-documents-read-only"));
}

TEST(WorkerDocumentsSection, ThreeFilesAtTheTopBecomeOnePositionWithTwoFiles) {
  WorkerDocumentScreens screens;
  screens.start();
  screens.pickMany({{"umowa.pdf", "%PDF umowa"}, {"aneks.pdf", "%PDF aneks"}, {"skan.png", "png bytes"}});
  screens.tap("worker-documents-add");
  // All three are sent from one tap. The later two need the id of the first, so the first answer
  // has to be in before they can go.
  ASSERT_EQ(screens.store->uploads.size(), 3u);
  const std::vector<WorkerDocumentUpload> sent = screens.store->uploads;
  // The first file has no parent and becomes the position. It is stored as document 101, that is
  // 100 plus upload number 1, and the next two name it as their parent.
  EXPECT_FALSE(sent[0].parentDocumentId);
  EXPECT_EQ(sent[0].bytes, "%PDF umowa");
  EXPECT_EQ(sent[0].kind, WorkerDocumentKind::agreement);
  EXPECT_EQ(sent[0].expectedRevision, 0);
  EXPECT_EQ(sent[1].parentDocumentId, documentUuidOf(101));
  EXPECT_EQ(sent[2].parentDocumentId, documentUuidOf(101));
  EXPECT_EQ(sent[2].fileName, "skan.png");
  // Each file has its own request id, so resending one of them cannot be mistaken for another.
  EXPECT_NE(sent[0].requestId, sent[1].requestId);
  EXPECT_NE(sent[1].requestId, sent[2].requestId);
  EXPECT_TRUE(screens.shows(WorkerDocumentsStrings("en").batchSaved(3, 3)));

  // Inside an open position every file lands under it.
  screens.tap("worker-document-open-" + kPosition);
  EXPECT_TRUE(screens.shows(text("addFiles")));
  // The kind is chosen for a position, so the choice disappears once one is open.
  EXPECT_FALSE(screens.has("worker-documents-kind"));
  screens.pickMany({{"a.pdf", "%PDF a"}, {"b.pdf", "%PDF b"}});
  screens.tap("worker-documents-add");
  // The store keeps the earlier uploads: three from the top plus two from here, which are entries
  // 3 and 4.
  ASSERT_EQ(screens.store->uploads.size(), 5u);
  // Inside a position the first file gets no special role; both go under the open one and no new
  // position is made.
  EXPECT_EQ(screens.store->uploads[3].parentDocumentId, kPosition);
  EXPECT_EQ(screens.store->uploads[4].parentDocumentId, kPosition);
}

TEST(WorkerDocumentsSection, AnUnconfirmedFileOfABatchIsResentWithItsRequestAndBytesThenTheRest) {
  WorkerDocumentScreens screens;
  // Two answers are scripted: the first file is stored as 101, the second stays unconfirmed.
  // Whatever is sent after that gets the default answer.
  screens.uploads.push_back(kit::Future<WorkerDocument>::ready(workerDocumentOf(101)));
  screens.uploads.push_back(kit::Future<WorkerDocument>::failed(
      std::make_exception_ptr(WorkerDocumentFailure("worker_documents.unconfirmed"))));
  screens.start();
  screens.pickMany({{"1.pdf", "%PDF 1"}, {"2.pdf", "%PDF 2"}, {"3.pdf", "%PDF 3"}});
  screens.tap("worker-documents-add");
  // The batch stops at the unconfirmed file, so the third has not been sent yet.
  ASSERT_EQ(screens.store->uploads.size(), 2u);
  EXPECT_TRUE(screens.shows(text("unconfirmed")));
  EXPECT_TRUE(screens.shows(WorkerDocumentsStrings("en").batchSaved(1, 3)));
  // While a write is unconfirmed, the section locks adding, the archive filter and opening a
  // position, so the pending file keeps its place and its request.
  EXPECT_FALSE(screens.enabled("worker-documents-add"));
  EXPECT_FALSE(screens.enabled("worker-documents-include-archived"));
  EXPECT_FALSE(screens.enabled("worker-document-open-" + kPosition));
  screens.tap("worker-documents-retry-write");
  // Two earlier uploads, the resent second file and then the third, all from one tap on retry.
  ASSERT_EQ(screens.store->uploads.size(), 4u);
  const std::vector<WorkerDocumentUpload> sent = screens.store->uploads;
  // The same request id marks it as the same write, in case the first attempt did reach the store.
  EXPECT_EQ(sent[2].requestId, sent[1].requestId);
  // The bytes come from the first pick: the test queues no second answer for the picker.
  EXPECT_EQ(sent[2].bytes, "%PDF 2");
  EXPECT_EQ(sent[2].parentDocumentId, documentUuidOf(101));
  EXPECT_EQ(sent[3].bytes, "%PDF 3");
  EXPECT_NE(sent[3].requestId, sent[2].requestId);
  EXPECT_FALSE(screens.has("worker-documents-retry-write"));
  // The count goes on from 1 of 3 to 3 of 3, so the resumed files belong to the same batch.
  EXPECT_TRUE(screens.shows(WorkerDocumentsStrings("en").batchSaved(3, 3)));
}

TEST(WorkerDocumentsSection, FilesOverTheirLimitAreRefusedBeforeAnythingIsSent) {
  // The limit depends on the type. 2 MiB is 2097152 bytes, so the PNG is one byte over, while a
  // PDF four times that size passes at exactly 8 MiB. The upper-case extension is accepted, and an
  // empty file is refused.
  const struct {
    const char* name;
    std::string file;
    std::size_t size;
    int sent;
    const char* error;
  } cases[] = {
      {"a PNG of 2 MiB + 1", "skan.png", 2097153, 0, "invalidFile"},
      {"a PDF of 8 MiB", "umowa.PDF", 8388608, 1, nullptr},
      {"an empty PDF", "pusty.pdf", 0, 0, "invalidFile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkerDocumentScreens screens;
    screens.start();
    // The content is just the letter x, so the outcome here rests on the name and the size.
    screens.pickMany({{c.file, std::string(c.size, 'x')}});
    screens.tap("worker-documents-add");
    EXPECT_EQ(screens.store->uploads.size(), static_cast<std::size_t>(c.sent));
    if (c.error) {
      EXPECT_TRUE(screens.shows(text(c.error)));
      // A refused file was never sent, so there is nothing to resend and no retry is offered.
      EXPECT_FALSE(screens.has("worker-documents-retry-write"));
    }
  }
}

TEST(WorkerDocumentsSection, AReplacementIsANewVersionOfThatDocumentUnderNoParent) {
  WorkerDocumentScreens screens;
  screens.start();
  // A replacement takes exactly one file, so it uses the single-file picker; the multi-file one
  // must stay unused.
  screens.picker->answerOpen(kit::testing::FakeFile{"umowa-v2.pdf", "%PDF v2"});
  screens.tap("worker-document-replace-" + kPosition);
  ASSERT_EQ(screens.store->uploads.size(), 1u);
  EXPECT_EQ(screens.store->uploads[0].documentId, kPosition);
  // The revision comes from the row on screen, unlike the 0 of a new document, so the store can
  // notice that the document has changed since.
  EXPECT_EQ(screens.store->uploads[0].expectedRevision, 2);
  EXPECT_FALSE(screens.store->uploads[0].parentDocumentId);
  EXPECT_TRUE(screens.picker->openManyRequests().empty());
  // Cancelling the picker sends nothing and shows nothing.
  screens.picker->answerOpen(std::nullopt);
  screens.tap("worker-document-replace-" + kPosition);
  EXPECT_EQ(screens.store->uploads.size(), 1u);
  EXPECT_FALSE(screens.has("worker-documents-error"));
}

TEST(WorkerDocumentsSection, ArchivingAPositionAndAFileAskDifferentQuestions) {
  // The command is the same for both rows; only the question differs, because archiving a position
  // also concerns the files in it.
  const struct {
    const char* name;
    bool inside;
    const char* command;
    const char* question;
  } cases[] = {
      {"a position", false, "archive", "archivePosition"},
      {"a file of a position", true, "archive", "archiveConfirm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkerDocumentScreens screens;
    screens.start();
    // Starts as the position; the second row opens that position and acts on file 11 inside it.
    std::string id = kPosition;
    if (c.inside) {
      screens.tap("worker-document-open-" + kPosition);
      id = documentUuidOf(11);
    }
    screens.tap(std::string("worker-document-") + c.command + "-" + id);
    EXPECT_TRUE(screens.shows(text(c.question)));
    screens.tap("worker-document-confirm-cancel");
    // The command is sent after the confirmation, so cancelling leaves nothing behind.
    EXPECT_TRUE(screens.store->commands.empty());
  }
  WorkerDocumentScreens restoring;
  // An archived document offers restore in place of archive. Restoring asks the general question,
  // even for a position.
  restoring.top = pageWith(
      {WorkerDocument::fromJson(withMember(workerDocumentJson(1), "archivedAt", "2026-12-01T08:00:00Z"))});
  restoring.start();
  restoring.tap("worker-document-restore-" + kPosition);
  EXPECT_TRUE(restoring.shows(text("archiveConfirm")));
  restoring.tap("worker-document-confirm");
  ASSERT_EQ(restoring.store->commands.size(), 1u);
  EXPECT_EQ(restoring.store->commands[0].command, "restore");
  // Restore sends an empty object as its payload; the document and its revision are enough.
  EXPECT_EQ(restoring.store->commands[0].payload, Json::object());
}

TEST(WorkerDocumentsSection, AConflictOnArchiveShowsChangedAndDropsTheWrite) {
  WorkerDocumentScreens screens;
  // Replaces the fixture's default answer, which accepts each command.
  screens.store->onCommand = [](const WorkerDocumentCommand&) {
    return kit::Future<WorkerDocument>::failed(
        std::make_exception_ptr(WorkerDocumentFailure("worker_documents.revision_conflict")));
  };
  screens.start();
  screens.tap("worker-document-archive-" + kPosition);
  screens.tap("worker-document-confirm");
  ASSERT_EQ(screens.store->commands.size(), 1u);
  // Revision 2 is what the row was loaded with; the conflict means the store no longer holds that
  // revision.
  EXPECT_EQ(screens.store->commands[0].expectedRevision, 2);
  EXPECT_TRUE(screens.shows(text("changed")));
  // Unlike an unconfirmed write, a conflict has a definite answer. Resending the same revision
  // would fail again, so the write is dropped and the row can be used anew.
  EXPECT_FALSE(screens.has("worker-documents-retry-write"));
  EXPECT_TRUE(screens.enabled("worker-document-archive-" + kPosition));
  // A conflict says nothing about rights, so it must not be reported as a denial.
  EXPECT_TRUE(screens.denials->empty());
}

TEST(WorkerDocumentsSection, ADeniedWriteIsReportedSoTheRightsAreReadAgain) {
  WorkerDocumentScreens screens;
  screens.store->onCommand = [](const WorkerDocumentCommand&) {
    return kit::Future<WorkerDocument>::failed(
        std::make_exception_ptr(WorkerDocumentFailure("worker_documents.access_denied")));
  };
  screens.start();
  screens.tap("worker-document-archive-" + kPosition);
  screens.tap("worker-document-confirm");
  EXPECT_TRUE(screens.shows(text("denied")));
  // Reported exactly once. The message alone would leave the screen working with rights that no
  // longer hold.
  EXPECT_EQ(screens.denials->size(), 1u);
}

TEST(WorkerDocumentsSection, AFailedDownloadOrHistorySaysWhyWithoutReportingADenial) {
  for (const talvaris::testing::DocumentReadFailure& c :
       talvaris::testing::documentReadFailures("worker_documents")) {
    SCOPED_TRACE(c.name);
    WorkerDocumentScreens screens;
    // The version is verified, because the download button of an unverified one is disabled and
    // the tap would do nothing.
    screens.top = pageWith({documentWith(1, "verified")});
    // Both reads fail with the same exception; the tap below decides which of them is made.
    const std::exception_ptr failure = std::make_exception_ptr(WorkerDocumentFailure(c.code));
    screens.store->onDownload = [failure](const WorkerDocumentVersion&) {
      return kit::Future<WorkerDocumentDownload>::failed(failure);
    };
    screens.store->onGet = [failure](std::optional<std::int64_t>, const WorkerDocumentId&) {
      return kit::Future<WorkerDocumentDetail>::failed(failure);
    };
    screens.start();
    screens.tap(c.download ? "worker-document-download-" + versionUuidOf(1)
                           : "worker-document-history-" + kPosition);
    EXPECT_TRUE(screens.shows(text(c.shown)));
    // The failure comes before anything is written, so no file may have been saved.
    EXPECT_TRUE(screens.picker->savedFiles().empty());
    // A refused read, unlike a refused write, leaves the denial list empty even when its code
    // speaks of access.
    EXPECT_TRUE(screens.denials->empty());
  }
}

TEST(WorkerDocumentsSection, APendingVersionCannotBeDownloadedAndAVerifiedOneIsSavedUnderItsName) {
  WorkerDocumentScreens screens;
  // Two rows that differ in state, so one screen shows both the enabled and the disabled button.
  screens.top = pageWith({documentWith(1, "verified"), documentWith(2, "pending")});
  screens.store->onDownload = [](const WorkerDocumentVersion& version) {
    return kit::Future<WorkerDocumentDownload>::ready(
        WorkerDocumentDownload{.bytes = "umowa bytes", .safeFileName = version.safeFileName});
  };
  screens.start();
  EXPECT_FALSE(screens.enabled("worker-document-download-" + versionUuidOf(2)));
  // The size is that of "umowa bytes", 11 bytes. The row stays visible with its state named; only
  // the download is blocked.
  EXPECT_TRUE(screens.shows("2 · 11 B · " + text("unverified")));
  // Queued before the tap, because the section asks for the target as part of the download.
  screens.picker->answerSave("umowa.pdf");
  screens.tap("worker-document-download-" + versionUuidOf(1));
  ASSERT_EQ(screens.picker->savedFiles().size(), 1u);
  // The suggested name is the safeFileName of the download, and the filter is narrowed to the
  // extension of that type.
  EXPECT_EQ(screens.picker->savedFiles()[0].options.suggestedName, "umowa.pdf");
  EXPECT_EQ(screens.picker->savedFiles()[0].options.filters[0].extensions, std::vector<std::string>{"pdf"});
  EXPECT_EQ(screens.picker->savedFiles()[0].contents, "umowa bytes");
}

TEST(WorkerDocumentsSection, TheMetadataDialogRefusesABlankNameTrimsAndAsksBeforeDiscarding) {
  WorkerDocumentScreens screens;
  screens.start();
  screens.tap("worker-document-metadata-" + kPosition);
  // Three spaces are not an empty text, so this shows that the name is trimmed before it is
  // checked.
  ASSERT_TRUE(screens.tester->enterText(find::semanticsId("worker-document-title"), "   "));
  screens.tester->pump();
  screens.tap("worker-document-metadata-save");
  EXPECT_TRUE(screens.shows(text("invalid")));
  EXPECT_TRUE(screens.store->commands.empty());
  // With unsaved text the first cancel shows the hint and keeps the dialog open; the second one
  // closes it without sending anything.
  screens.tap("worker-document-metadata-cancel");
  EXPECT_TRUE(screens.shows(text("discardHint")));
  screens.tap("worker-document-metadata-cancel");
  EXPECT_FALSE(screens.has("worker-document-metadata-save"));
  EXPECT_TRUE(screens.store->commands.empty());

  screens.tap("worker-document-metadata-" + kPosition);
  ASSERT_TRUE(screens.tester->enterText(find::semanticsId("worker-document-title"), "  Umowa o pracę  "));
  screens.tester->pump();
  screens.tap("worker-document-metadata-save");
  ASSERT_EQ(screens.store->commands.size(), 1u);
  EXPECT_EQ(screens.store->commands[0].command, "metadata");
  // The payload carries the kind as well as the title, although only the title was edited. The
  // spaces around the name are gone, the ones inside it stay.
  EXPECT_EQ(screens.store->commands[0].payload, (Json{{"title", "Umowa o pracę"}, {"kind", "agreement"}}));
}

// The metadata save sends one command with the trimmed title; while it is unanswered the button is off and
// a second press sends nothing.
TEST(WorkerDocumentsSection, TheMetadataSaveSendsOneCommandWhileItIsUnanswered) {
  WorkerDocumentScreens screens;
  // Never completed in this test, so the command stays unanswered for as long as the presses go
  // on.
  kit::Completer<WorkerDocument> pending;
  screens.store->onCommand = [&](const WorkerDocumentCommand&) { return pending.future(); };
  screens.start();
  screens.tap("worker-document-metadata-" + kPosition);
  ASSERT_TRUE(screens.tester->enterText(find::semanticsId("worker-document-title"), "  Umowa o pracę  "));
  screens.tester->pump();
  // The helper reads the number of commands through the callback at each press, so a second press
  // that sent another command would be seen.
  ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
      *screens.tester, {.button = find::byKey("worker-document-metadata-save"),
                        .calls = [&] { return screens.store->commands.size(); }}));
  // The one command that was sent already carries the trimmed title.
  EXPECT_EQ(screens.store->commands[0].payload["title"], Json("Umowa o pracę"));
  EXPECT_EQ(screens.store->commands.size(), 1u);
}

}  // namespace
}  // namespace talvaris::worker_documents
